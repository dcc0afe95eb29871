// The editor object: construction, the shared text buffer, events, the
// update cycle, whole-object operations and the option writers.
#include "editor/syn_edit.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/manual_timer.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

std::unique_ptr<TTimer> MakeTimer(const TPlatformServices& S, int AInterval, bool AEnabled) {
  std::unique_ptr<TTimer> t = S.Timers ? S.Timers() : std::make_unique<TManualTimer>();
  t->SetInterval(AInterval);
  t->SetEnabled(AEnabled);
  return t;
}

// Sizes of the gutter bands at creation: bookmarks, numbers, states,
// folding, separator (hidden), empty.
constexpr int kGutterBandSizes[] = {16, 10, 3, 14, 1, 2};

// Blink interval limits in milliseconds.
constexpr int kBlinkMin = 300, kBlinkMax = 2000;

}  // namespace

TKwSynEdit::TKwSynEdit(const TPlatformServices& AServices)
    : FModel(std::make_unique<TKwEditModel>(*this)),
      FRows(std::make_unique<TKwDisplayRows>(*FModel, *this)),
      Carets(FModel->Carets),
      Markers(FModel->Markers),
      Attribs(FModel->Attribs),
      MarkedRange(FModel->MarkedRange),
      WrapInfo(FRows->WrapInfo),
      EditorIndex(FModel->EditorIndex),
      WrapUpdateNeeded(FRows->WrapUpdateNeeded),
      WrapColumn(FRows->WrapColumn),
      LastVisibleColumns(FRows->LastVisibleColumns),
      SelRect(FModel->SelRect),
      OverwriteMode(FModel->OverwriteMode),
      ColumnSelStart(FModel->ColumnSelStart),
      ColumnSelEnd(FModel->ColumnSelEnd),
      FServices(AServices) {
  // The bars get their windows as children of the editor's (HostChanged),
  // never windows of their own.
  TPlatformServices barServices = FServices;
  barServices.Hosts = nullptr;
  ScrollbarVert = std::make_unique<TKwScroll>(barServices);
  ScrollbarVert->SetKind(sbVertical);
  ScrollbarVert->IndentBorder = ScrollbarBorderSize;
  ScrollbarVert->OnChange = [this](TKwScroll* ABar) { OnCustomScrollbarChange(*ABar); };
  ScrollbarHorz = std::make_unique<TKwScroll>(barServices);
  ScrollbarHorz->SetKind(sbHorizontal);
  ScrollbarHorz->IndentCorner = ScrollbarWidth;  // leaves the corner under the vertical bar free
  ScrollbarHorz->IndentBorder = ScrollbarBorderSize;
  ScrollbarHorz->OnChange = [this](TKwScroll* ABar) { OnCustomScrollbarChange(*ABar); };
  FTimerBlink = MakeTimer(FServices, 600, true);
  FTimerBlink->OnTimer = [this] {
    CaretVisible = !CaretVisible;
    DoPaintCaretBlink();
  };
  FTimerScroll = MakeTimer(FServices, 80, false);
  FTimerNiceScroll = MakeTimer(FServices, 200, false);

  PopupTextDefault = std::make_unique<TPopupMenu>();

  for (int size : kGutterBandSizes) Gutter.Add(size);
  Gutter.Items(GutterBandSeparator)->Visible = false;
  Gutter.Update();
}

TKwSynEdit::~TKwSynEdit() { StopBlinking(); }

// ---- Text buffer ----

void TKwSynEdit::SetStringsExternal(std::shared_ptr<TKwStrings> AStrings) {
  if (!FModel->SetStringsExternal(std::move(AStrings))) return;
  FRows->Connect();
  WrapInfo.Clear();
  SetWrapFullRebuildNeeded();
  Update(true, true);
}

namespace {

// Copies the lines of a loaded buffer into another one (which other views may
// share), with their ends, as one block of bytes.
void TransferLoadedText(const TKwStrings& ASource, TKwStrings& ADest) {
  size_t bytes = 0;
  for (int32_t i = 0; i < ASource.Count(); ++i) bytes += ASource.GetLineUtf8(i).size();
  std::string arena;
  arena.reserve(bytes);
  for (int32_t i = 0; i < ASource.Count(); ++i) arena += ASource.GetLineUtf8(i);
  ADest.StartLoading();
  const char* p = ADest.AdoptArena(std::move(arena));
  ADest.ReserveLines(static_cast<size_t>(ASource.Count()));
  for (int32_t i = 0; i < ASource.Count(); ++i) {
    const uint32_t n = static_cast<uint32_t>(ASource.GetLineUtf8(i).size());
    ADest.AppendLoadedLine(p, n, ASource.GetLineEnd(i));
    p += n;
  }
  ADest.FinishLoading();
  ADest.Encoding = ASource.Encoding;
  ADest.BomForUtf8 = ASource.BomForUtf8;
  ADest.BomForUtf16 = ASource.BomForUtf16;
  ADest.DefaultLineEnd = ASource.DefaultLineEnd;
}

}  // namespace

void TKwSynEdit::LoadFromFile(const std::string& AFileName) {
  TKwStrings& target = GetStrings();
  // Load aside first, so that a failure leaves the document untouched.
  TKwStrings fresh;
  fresh.DetectEncoding = target.DetectEncoding;
  fresh.DetectFallbackUtf8 = target.DetectFallbackUtf8;
  fresh.AnsiCodePage = target.AnsiCodePage;
  fresh.Encoding = target.Encoding;
  fresh.Utf8TestSizeKb = target.Utf8TestSizeKb;
  fresh.ProgressMinBytes = target.ProgressMinBytes;
  fresh.ProgressStepPercent = target.ProgressStepPercent;
  if (target.OnLoadProgress)
    fresh.OnLoadProgress = [&target](TKwStrings& ASender) {
      target.LoadPercent = ASender.LoadPercent;
      target.OnLoadProgress(target);
    };
  fresh.LoadFromFile(AFileName);

  StopBlinking();
  Carets.Clear();
  Carets.Add(0, 0, -1, -1);
  WrapInfo.Clear();
  SetWrapFullRebuildNeeded();
  ScrollHorz.Reset();
  ScrollVert.Reset();
  BeginUpdate();
  try {
    TransferLoadedText(fresh, target);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  FileName = AFileName;
  Update(false, true);
  RestartBlinking();
  DoEventChange();
  DoEventCarets();
}

void TKwSynEdit::SaveToFile(const std::string& AFileName) {
  TKwStrings& s = GetStrings();
  bool changed = false;
  if (OptSavingForceFinalEol) changed = s.EnsureLastLineEnd() || changed;
  if (OptSavingTrimSpaces) changed = s.TrimLines(1) || changed;
  if (changed) {
    Update(true, true);
    DoEventChange();
  }
  s.SaveToFile(AFileName);
  FileName = AFileName;
  DoEventState();
  Update(false, true);
}

void TKwSynEdit::SetText(std::u16string_view AText) {
  GetStrings().SetTextString(AText);
  DoCaretSingle(0, 0);
  Update(true, true);
}

void TKwSynEdit::SetModified(bool AValue) {
  GetStrings().SetModified(AValue);
  if (AValue) DoEventChange();
}

void TKwSynEdit::SetReadOnly(bool AValue) {
  if (OptAllowReadOnly) GetStrings().ReadOnly = AValue;
}

void TKwSynEdit::SetOneLine(bool AValue) {
  FOneLine = AValue;
  GetStrings().OneLine = AValue;
  Carets.OneLine = AValue;
  if (!AValue) return;
  OptGutterVisible = false;
  OptRulerVisible = false;
  SetOptMinimapVisible(false);
  OptCaretVirtual = false;
  SetOptCaretManyAllowed(false);
  OptUnprintedVisible = false;
  OptAllowScrollbarVert = false;
  OptAllowScrollbarHorz = false;
  OptAllowZooming = false;
  OptAllowReadOnly = false;
  OptMouseNiceScroll = false;
  OptMouseDragDrop = false;
  SetOptWrapMode(cWrapOff);
  SetOptMarginRight(1000);
  SetOptUndoLimit(200);
}

// ---- Events ----

void TKwSynEdit::DoEventCarets() {
  if (AdapterHilite) AdapterHilite->EditorCaretsMoved(*this);
  Events.CaretsMoved.Raise(*this);
  if (OnChangeCaretPos) OnChangeCaretPos(*this);
}

void TKwSynEdit::DoEventScroll() {
  if (AdapterHilite) AdapterHilite->EditorScrolled(*this);
  Events.Scrolled.Raise(*this);
  if (OnScroll) OnScroll(*this);
}

void TKwSynEdit::DoEventChange() {
  if (AdapterHilite) {
    InvalidateHiliteCache();
    AdapterHilite->EditorTextChanged(*this);
  }
  Events.Changed.Raise(*this);
  if (OnChange) OnChange(*this);
}

void TKwSynEdit::DoEventState() {
  if (OnChangeState) OnChangeState(*this);
}

std::u16string TKwSynEdit::DoGetText() { return GetStrings().GetTextString(); }

// ---- Platform handlers ----

void TKwSynEdit::Resize() {
  EnsureBitmap();
  SetWrapFullRebuildNeeded();
  PaintFlags |= cPaintFlagBitmap | cPaintFlagScrollbars | cPaintFlagCaretCoords;
  if (Host() && Host()->HandleAllocated()) DoPaint(LineTop());
}

void TKwSynEdit::DoEnter() {
  if (OptShowCurLineOnlyFocused) Update();
}

void TKwSynEdit::DoExit() {
  if (OptShowCurLineOnlyFocused) Update();
}

bool TKwSynEdit::WantsKey(uint16_t AKey, TShiftState) {
  switch (AKey) {
    case VK_TAB:
      return WantTabs;
    case VK_RETURN:
      return WantReturns;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

// ---- Update cycle ----

void TKwSynEdit::Update(bool AUpdateWrapInfo, bool AUpdateCaretsCoords) {
  if (AUpdateWrapInfo) WrapUpdateNeeded = true;
  PaintFlags |= cPaintFlagScrollbars;
  if (AUpdateCaretsCoords) PaintFlags |= cPaintFlagCaretCoords;
  Invalidate();
}

void TKwSynEdit::Invalidate() {
  PaintFlags |= cPaintFlagBitmap;
  if (Host()) Host()->Invalidate();
}

void TKwSynEdit::BeginUpdate() {
  ++PaintLocked;
  Invalidate();
}

void TKwSynEdit::EndUpdate() {
  if (PaintLocked > 0) --PaintLocked;
  if (PaintLocked == 0) Invalidate();
}

void TKwSynEdit::InvalidateHiliteCache() {
  ++FHiliteCacheResets;
  HiliteCache.Clear();
}

int TKwSynEdit::ClientWidth() const {
  int w = Host() ? Host()->ClientWidth() : 300;
  if (CustomScrollbarVisible(sbVertical)) w -= ScrollbarWidth;
  return std::max(w, 1);
}

int TKwSynEdit::ClientHeight() const {
  int h = Host() ? Host()->ClientHeight() : 200;
  if (CustomScrollbarVisible(sbHorizontal)) h -= ScrollbarWidth;
  return std::max(h, 1);
}

// ---- Scrolling and pages ----

int TKwSynEdit::LineTop() const {
  const int r = ScrollVert.NPos;
  return r >= 0 && r < WrapInfo.Count() ? WrapInfo.LineOfRow(r) : 0;
}

void TKwSynEdit::SetLineTop(int ALine) {
  if (!Host() || !Host()->HandleAllocated()) return;
  DoPaint(-1);  // the wrap table must be current
  SetLineTopRow(ALine);
  Update(false, true);
}

void TKwSynEdit::SetLineTopRow(int ALine) {
  int from, to;
  WrapInfo.FindIndexesOfLineNumber(ALine, from, to);
  if (from < 0) {
    // Folded away: the first row at or after the line.
    from = WrapInfo.FirstRowFromLine(ALine);
    if (from >= WrapInfo.Count()) return;
  }
  ScrollVert.NPos = from;
}

void TKwSynEdit::SetColumnLeft(int AValue) {
  ScrollHorz.NPos = AValue;
  Update(false, true);
}

int TKwSynEdit::GetVisibleLines() const { return RectMain.Height() / std::max(1, CharSize.Y); }

int TKwSynEdit::GetVisibleColumns() const { return RectMain.Width() / std::max(1, CharSize.X); }

int TKwSynEdit::GetPageLines() const {
  const int v = GetVisibleLines();
  int n;
  switch (OptKeyPageUpDownSize) {
    case cPageSizeFull:
      n = v;
      break;
    case cPageSizeFullMinus1:
      n = v - 1;
      break;
    case cPageSizeHalf:
      n = v / 2;
      break;
    default:
      throw std::runtime_error("Unknown pagesize");
  }
  // A page move always moves: tiny editors still page by one line.
  return std::max(1, n);
}

int TKwSynEdit::GetFirstCaretRow() const {
  if (Carets.Count() == 0) return 0;
  return (Carets.Items(0)->CoordY - RectMain.Top) / std::max(1, CharSize.Y);
}

void TKwSynEdit::RestoreFirstCaretRow(int AOldRow) {
  RefreshCaretCoords();
  const int64_t pos = int64_t(ScrollVert.NPos) + (GetFirstCaretRow() - int64_t(AOldRow));
  ScrollVert.NPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, INT32_MAX));
}

// ---- Marked lines, links ----

void TKwSynEdit::SetMarkedLines(int AFrom, int ATo) {
  MarkedRange.Clear();
  if (AFrom >= 0 && AFrom <= ATo) {
    MarkedRange.Add(0, AFrom);
    MarkedRange.Add(0, ATo);
  }
}

void TKwSynEdit::GetMarkedLines(int& AFrom, int& ATo) const {
  if (MarkedRange.Count() != 2) {
    AFrom = ATo = -1;
    return;
  }
  AFrom = MarkedRange.Items(0)->PosY;
  ATo = MarkedRange.Items(1)->PosY;
}

std::u16string TKwSynEdit::GetLinkAtPos(int AX, int AY) {
  if (!GetStrings().IsIndexValid(AY)) return {};
  const TKwMarkerItem* m = Attribs.FindAt(AX, AY);
  if (!m || m->Tag != cMarkerTagLink || m->LenY > 0) return {};
  const std::u16string line = GetStrings().GetLine(AY);
  if (m->PosX >= static_cast<int>(line.size())) return {};
  return line.substr(m->PosX, m->LenX);
}

// ---- Wrap table ----

void TKwSynEdit::UpdateWrapInfo() {
  if (FRows->Update(GetVisibleColumns())) InvalidateHiliteCache();
}

void TKwSynEdit::BuildWrapItemsForLine(int ALine, int AIndentMaximal, std::vector<TKwSynWrapItem>& AItems) const {
  FRows->BuildWrapItemsForLine(ALine, AIndentMaximal, GetVisibleColumns(), AItems);
}

// ---- Option writers ----

void TKwSynEdit::SetOptTabSize(int AValue) {
  AValue = std::clamp(AValue, 1, 64);
  if (AValue == FOptTabSize) return;
  FOptTabSize = AValue;
  SetWrapFullRebuildNeeded();
}

void TKwSynEdit::SetOptWrapMode(TKwSynWrapMode AValue) {
  if (AValue == FOptWrapMode) return;
  const int top = LineTop();
  FOptWrapMode = AValue;
  SetWrapFullRebuildNeeded();
  if (AValue != cWrapOff) ScrollHorz.NPos = 0;
  Update(false, true);
  if (Host() && Host()->HandleAllocated()) {
    DoPaint(-1);
    SetLineTopRow(top);
  }
  Update(false, true);
}

void TKwSynEdit::SetOptWrapIndented(bool AValue) {
  if (AValue == FOptWrapIndented) return;
  FOptWrapIndented = AValue;
  if (FOptWrapMode != cWrapOff) SetWrapFullRebuildNeeded();
}

void TKwSynEdit::SetOptMarginRight(int AValue) {
  AValue = std::max(AValue, 20);
  if (AValue == FOptMarginRight) return;
  FOptMarginRight = AValue;
  if (FOptWrapMode == cWrapAtMargin) SetWrapFullRebuildNeeded();
  Update(false, true);
}

void TKwSynEdit::SetOptCharSpacingX(int AValue) {
  if (AValue == CharSpacing.X) return;
  CharSpacing.X = AValue;
  SetWrapFullRebuildNeeded();
}

void TKwSynEdit::SetOptCharSpacingY(int AValue) {
  if (AValue == CharSpacing.Y) return;
  CharSpacing.Y = AValue;
  SetWrapFullRebuildNeeded();
}

void TKwSynEdit::SetOptMinimapVisible(bool AValue) {
  if (AValue == FOptMinimapVisible) return;
  FOptMinimapVisible = AValue;
  SetWrapFullRebuildNeeded();
}

void TKwSynEdit::SetOptMicromapVisible(bool AValue) {
  if (AValue == FOptMicromapVisible) return;
  FOptMicromapVisible = AValue;
  SetWrapFullRebuildNeeded();
}

void TKwSynEdit::SetOptMarginString(std::string_view AValue) {
  Margins.clear();
  size_t i = 0;
  while (i < AValue.size()) {
    const size_t sp = AValue.find(' ', i);
    const std::string_view piece = AValue.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
    i = sp == std::string_view::npos ? AValue.size() : sp + 1;
    // Not a number counts as 0; only columns above 1 are margins. A sign
    // may lead ("+5" is 5; "-5" is no margin).
    int64_t v = 0;
    std::string_view digits = piece;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
      negative = digits[0] == '-';
      digits.remove_prefix(1);
    }
    bool number = !digits.empty() && digits.size() <= 9 && !negative;
    for (char c : digits) {
      if (c < '0' || c > '9')
        number = false;
      else
        v = v * 10 + (c - '0');
    }
    if (number && v > 1) Margins.push_back(static_cast<int>(v));
  }
}

void TKwSynEdit::SetOptCaretBlinkTime(int AValue) {
  FTimerBlink->SetInterval(std::clamp(AValue, kBlinkMin, kBlinkMax));
}

void TKwSynEdit::SetOptScrollbarsNewArrowsKind(TKwScrollArrowsKind AValue) {
  if (AValue == FOptScrollbarsNewArrowsKind) return;
  FOptScrollbarsNewArrowsKind = AValue;
  ScrollbarVert->SetKindArrows(AValue);
  ScrollbarHorz->SetKindArrows(AValue);
}

void TKwSynEdit::SetOptCaretManyAllowed(bool AValue) {
  if (AValue == Carets.ManyAllowed) return;
  Carets.ManyAllowed = AValue;
  if (!AValue) DoCaretSingleAsIs();
}

void TKwSynEdit::StopBlinking() { FTimerBlink->SetEnabled(false); }

void TKwSynEdit::RestartBlinking() {
  if (FOptCaretBlinkEnabled) FTimerBlink->SetEnabled(true);
}

void TKwSynEdit::SetOptCaretShape(TKwSynCaretShape AValue) {
  if (AValue == FOptCaretShape) return;
  StopBlinking();
  FOptCaretShape = AValue;
  RestartBlinking();
}

void TKwSynEdit::SetOptCaretShapeOvr(TKwSynCaretShape AValue) {
  if (AValue == FOptCaretShapeOvr) return;
  StopBlinking();
  FOptCaretShapeOvr = AValue;
  RestartBlinking();
}

void TKwSynEdit::SetOptCaretShapeRO(TKwSynCaretShape AValue) {
  if (AValue == FOptCaretShapeRO) return;
  StopBlinking();
  FOptCaretShapeRO = AValue;
  RestartBlinking();
}

void TKwSynEdit::SetOptCaretBlinkEnabled(bool AValue) {
  if (AValue == FOptCaretBlinkEnabled) return;
  FOptCaretBlinkEnabled = AValue;
  StopBlinking();
  RestartBlinking();
}

void TKwSynEdit::SetOptFoldEnabled(bool AValue) {
  if (AValue == FOptFoldEnabled) return;
  FOptFoldEnabled = AValue;
  SetWrapFullRebuildNeeded();
}

void TKwSynEdit::SetOptShowURLsRegex(std::u16string_view AValue) {
  if (AValue == FOptShowURLsRegex) return;
  FOptShowURLsRegex = AValue;
  FLinkFinder.reset();
  FLinkState = cLinkNotCompiled;
}

}  // namespace palimpa
