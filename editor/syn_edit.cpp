// The editor object: construction, the shared text buffer, events, the
// update cycle, whole-object operations, the modes and the option writers.
#include "editor/syn_edit.h"

#include <algorithm>
#include <stdexcept>

#include "editor/command_runner.h"
#include "editor/commands.h"
#include "editor/completion_popup.h"
#include "editor/display_rows.h"
#include "editor/edit_model.h"
#include "editor/folding.h"
#include "editor/margin_view.h"
#include "editor/minimap_view.h"
#include "editor/mouse_input.h"
#include "editor/text_view.h"
#include "editor/view_scroller.h"
#include "platform/base/manual_timer.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Falls back to a hand-driven timer when the platform offers no timer factory. The caller sets
// OnTimer afterwards, so a timer made enabled has no handler until then.
std::unique_ptr<TTimer> MakeTimer(const TPlatformServices& S, int AInterval, bool AEnabled) {
  std::unique_ptr<TTimer> t = S.Timers ? S.Timers() : std::make_unique<TManualTimer>();
  t->SetInterval(AInterval);
  t->SetEnabled(AEnabled);
  return t;
}

// Blink interval limits in milliseconds.
constexpr int kBlinkMin = 300, kBlinkMax = 2000;

}  // namespace

// What the command runner reaches of the editor.
class TKwSynEdit::TCommandHost final : public TKwCommandHost {
 public:
  // Only stores the reference, because the editor is still being constructed when this runs. The
  // accessors below follow the editor's pointers at the time of each call.
  explicit TCommandHost(TKwSynEdit& AEdit) : FEdit(AEdit) {}
  TKwEditModel& Model() override { return *FEdit.FModel; }
  TKwDisplayRows& Rows() override { return *FEdit.FRows; }
  TKwTextView& View() override { return *FEdit.FView; }
  // The editor derives from TKwEditorOptions, so it is handed out as its own option set.
  const TKwEditorOptions& Options() const override { return FEdit; }
  TClipboard* Clipboard() const override { return FEdit.Clipboard(); }
  bool OneLine() const override { return FEdit.OneLine(); }
  void DoCommand(int ACmd, std::u16string_view AText) override { FEdit.DoCommand(ACmd, AText); }
  void UpdateWrapInfo() override { FEdit.UpdateWrapInfo(); }
  int GetPageLines() const override { return FEdit.GetPageLines(); }
  void DoGotoCaret(int AEdge) override { FEdit.DoGotoCaret(AEdge); }
  void ZoomByFontStep(bool AIn) override { FEdit.ZoomByFontStep(AIn); }
  void DoFoldAllRanges(bool AFold) override { FEdit.DoFoldAllRanges(AFold); }
  void FoldToLevel(int ALevel) override { FEdit.FoldToLevel(ALevel); }
  void ToggleMode(int ACmd) override { FEdit.ToggleMode(ACmd); }

 private:
  TKwSynEdit& FEdit;
};

// What the mouse input reaches of the editor besides its public face.
class TKwSynEdit::TMouseHost final : public TKwMouseHost {
 public:
  // Like the command host, made inside the editor's initialiser list, so it must do no more than
  // keep the reference.
  explicit TMouseHost(TKwSynEdit& AEdit) : FEdit(AEdit) {}
  TKwSynEdit& Edit() override { return FEdit; }
  void Beep() override {
    // Without a beep service the request is silently dropped.
    if (FEdit.FServices.Beep) FEdit.FServices.Beep();
  }
  // The drag manager's current threshold wins, so a change to it counts from the next call; the
  // class default serves only when there is no manager.
  int DragDistance() const override {
    return FEdit.FServices.DragManager ? FEdit.FServices.DragManager->DefaultThreshold
                                       : TDragManager::cDefaultThreshold;
  }
  int WheelScrollLines() const override {
    // Three lines per notch when the platform does not tell its own setting.
    return FEdit.FServices.WheelScrollLines ? FEdit.FServices.WheelScrollLines() : 3;
  }
  void Popup(TPopupMenu& AMenu, TPixelPoint AScreenPos) override {
    PopupMenuAt(FEdit.FServices.PopupMenu, AMenu, AScreenPos);
  }
  TShiftState KeyboardModifiers() const override {
    return FEdit.FServices.KeyboardModifiers ? FEdit.FServices.KeyboardModifiers() : 0;
  }
  void ClearVerticalMove() override { FEdit.FView->SetVerticalMove(false); }

 private:
  TKwSynEdit& FEdit;
};

// Members are initialised in the order the class declares them, not in the order written here. The
// collaborators must stay declared before the public references that bind into them, and
// FMouseInput before the views that take its State. FServices is declared near the end and is not
// yet built while the collaborators are, which is why they get AServices.
TKwSynEdit::TKwSynEdit(const TPlatformServices& AServices)
    : FModel(std::make_unique<TKwEditModel>(*this)),
      FFolding(std::make_unique<TKwFolding>(*FModel, *this)),
      FRows(std::make_unique<TKwDisplayRows>(*FModel, *this, AServices.Timers)),
      FMouseHost(std::make_unique<TMouseHost>(*this)),
      FMouseInput(std::make_unique<TKwMouseInput>(*FMouseHost)),
      FMargins(std::make_unique<TKwMarginView>(*this, *FModel, FMouseInput->State)),
      FMinimap(std::make_unique<TKwMinimapView>(*this, *FRows, FMouseInput->State)),
      FView(std::make_unique<TKwTextView>(*this, *FModel, *FRows, *FMargins, AServices, FMouseInput->State)),
      FScroller(std::make_unique<TKwViewScroller>(*this, *FView, *FRows)),
      FCommandHost(std::make_unique<TCommandHost>(*this)),
      FCommands(std::make_unique<TKwCommandRunner>(*FCommandHost)),
      Carets(FModel->Carets),
      Markers(FModel->Markers),
      Attribs(FModel->Attribs),
      MarkedRange(FModel->MarkedRange),
      HiliteCache(FView->HiliteCache),
      WrapInfo(FRows->WrapInfo),
      Gutter(FMargins->Gutter),
      FoldRanges(FFolding->FoldRanges),
      EditorIndex(FModel->EditorIndex),
      CharSize(FView->CharSize),
      CharSizeMinimap(FMinimap->CharSizeMinimap),
      TextOffset(FView->TextOffset),
      RectMain(FView->RectMain),
      RectMinimap(FView->RectMinimap),
      RectMicromap(FView->RectMicromap),
      RectGutter(FView->RectGutter),
      RectRuler(FView->RectRuler),
      ScrollHorz(FView->ScrollHorz),
      ScrollVert(FView->ScrollVert),
      ScrollHorzMinimap(FMinimap->ScrollHorzMinimap),
      ScrollVertMinimap(FMinimap->ScrollVertMinimap),
      ScrollbarsUpdating(FScroller->ScrollbarsUpdating),
      LineBottom(FView->LineBottom),
      WrapUpdateNeeded(FRows->WrapUpdateNeeded),
      WrapColumn(FRows->WrapColumn),
      LastVisibleColumns(FRows->LastVisibleColumns),
      MinimapWidth(FMinimap->MinimapWidth),
      PaintFlags(FView->PaintFlags),
      PaintLocked(FView->PaintLocked),
      SelRect(FModel->SelRect),
      OverwriteMode(FModel->OverwriteMode),
      ColumnSelStart(FModel->ColumnSelStart),
      ColumnSelEnd(FModel->ColumnSelEnd),
      RepeatCmdCode(FCommands->RepeatCmdCode),
      RepeatCmdText(FCommands->RepeatCmdText),
      FServices(AServices) {
  // The bars get their windows as children of the editor's (HostChanged),
  // never windows of their own.
  TPlatformServices barServices = FServices;
  barServices.Hosts = nullptr;
  ScrollbarVert = std::make_unique<TKwScroll>(barServices);
  ScrollbarVert->SetKind(sbVertical);
  ScrollbarVert->IndentBorder = ScrollbarBorderSize;
  // The bar reports back to the scroller, which is declared before the bars and therefore outlives
  // them.
  ScrollbarVert->OnChange = [this](TKwScroll* ABar) { FScroller->OnCustomScrollbarChange(*ABar); };
  ScrollbarHorz = std::make_unique<TKwScroll>(barServices);
  ScrollbarHorz->SetKind(sbHorizontal);
  ScrollbarHorz->IndentCorner = ScrollbarWidth;  // leaves the corner under the vertical bar free
  ScrollbarHorz->IndentBorder = ScrollbarBorderSize;
  ScrollbarHorz->OnChange = [this](TKwScroll* ABar) { FScroller->OnCustomScrollbarChange(*ABar); };
  // Blinking starts at once; the two scrolling timers below are created disabled and tick only
  // after being enabled.
  FTimerBlink = MakeTimer(FServices, 600, true);
  FTimerBlink->OnTimer = [this] { FView->BlinkCarets(); };
  FTimerScroll = MakeTimer(FServices, 80, false);
  FTimerScroll->OnTimer = [this] { FMouseInput->DragScrollTick(); };
  FTimerNiceScroll = MakeTimer(FServices, 200, false);
  FTimerNiceScroll->OnTimer = [this] { FMouseInput->NiceScrollTick(); };

  BuildPopupTextDefault();
  FView->Connect();
  FFolding->Connect();
  // Once the last rows of a big document are built the scroll range is
  // exact: the next paint shows it.
  FRows->OnRowsComplete = [this] { Update(false, false); };
  // The model is built before the folding object that owns the ranges, so it can get its pointer
  // to them only now.
  FModel->FoldRanges = &FoldRanges;
  // Folding is likewise built before the rows, so the link from refolded lines to the wrap table
  // is made here, when both exist.
  FFolding->OnLinesRefolded = [this](int32_t AFrom, int32_t ATo) { FRows->NoteLinesRefolded(AFrom, ATo); };
}

TKwSynEdit::~TKwSynEdit() {
  // Done in the body, while the members still exist: the blink handler uses FView, and the
  // completion code is handed a reference to this editor.
  StopBlinking();
  CompletionEditorDestroyed(*this);
}

// ---- Text buffer ----

void TKwSynEdit::LoadFromFile(const std::string& AFileName) {
  TKwStrings& target = GetStrings();
  // Load aside first, so that a failure leaves the document untouched.
  TKwStrings fresh;
  // The detection, encoding and progress settings belong to the document, so the temporary buffer
  // takes them over; otherwise the file would be read with default settings.
  fresh.DetectEncoding = target.DetectEncoding;
  fresh.DetectFallbackUtf8 = target.DetectFallbackUtf8;
  fresh.AnsiCodePage = target.AnsiCodePage;
  fresh.Encoding = target.Encoding;
  fresh.Utf8TestSizeKb = target.Utf8TestSizeKb;
  fresh.ProgressMinBytes = target.ProgressMinBytes;
  fresh.ProgressStepPercent = target.ProgressStepPercent;
  if (target.OnLoadProgress)
    fresh.OnLoadProgress = [&target](TKwStrings& ASender) {
      // The percentage is copied before the handler runs, and the handler gets the document as
      // sender, so a listener sees progress on the buffer it knows and not on the temporary one.
      target.LoadPercent = ASender.LoadPercent;
      target.OnLoadProgress(target);
    };
  fresh.LoadFromFile(AFileName);

  // Past this point the file has been read, and the view's state for the old text can be dropped.
  StopBlinking();
  Carets.Clear();
  // An end of -1, -1 means that the caret has no selection.
  Carets.Add(0, 0, -1, -1);
  // The ranges were the old text's; the next parse brings the new ones.
  FoldRanges.Clear();
  // These rows describe lines of the old text. The table is emptied and marked for a full rebuild,
  // as patching it by changed lines would have no valid base.
  WrapInfo.Clear();
  SetWrapFullRebuildNeeded();
  ScrollHorz.Reset();
  ScrollVert.Reset();
  // Holds the paint lock while the text is swapped. Both ways out call EndUpdate once, since a
  // missed call would leave PaintLocked above 0 for good.
  BeginUpdate();
  try {
    target.AdoptLoadedText(fresh);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  // Set only after the text was adopted, so that a failed load keeps the old name.
  FileName = AFileName;
  Update(false, true);
  RestartBlinking();
  // The events come last, when text, caret and file name already agree, because handlers may read
  // all of them.
  DoEventChange();
  DoEventCarets();
}

void TKwSynEdit::SaveToFile(const std::string& AFileName) {
  TKwStrings& s = GetStrings();
  bool changed = false;
  // The call stands left of || on purpose: with the operands swapped, a change made by the first
  // step would short-circuit the second and skip the trimming.
  if (OptSavingForceFinalEol) changed = s.EnsureLastLineEnd() || changed;
  if (OptSavingTrimSpaces) changed = s.TrimLines(1) || changed;
  // The clean-up edits the text itself, so the view and listeners learn of it before the file is
  // written. When nothing was altered, no change event is raised.
  if (changed) {
    Update(true, true);
    DoEventChange();
  }
  s.SaveToFile(AFileName);
  // Reached only if writing did not throw; after a failure the editor keeps its former name.
  FileName = AFileName;
  DoEventState();
  Update(false, true);
}

// The carets go back to the start because their old positions may lie outside the new text.
// DoEventChange is not called here, unlike in LoadFromFile.
void TKwSynEdit::SetText(std::u16string_view AText) {
  GetStrings().SetTextString(AText);
  DoCaretSingle(0, 0);
  Update(true, true);
}

// Clearing the flag stops early: the undo marks stay and no event is raised. Only setting it
// continues below.
void TKwSynEdit::SetModified(bool AValue) {
  TKwStrings& S = GetStrings();
  S.SetModified(AValue);
  if (!AValue) return;
  // The text now differs from the file in a way the undo history does not
  // hold (text put back from a session, a new encoding): undoing to an older
  // "unmodified" point must not clear the flag, or the tab would close
  // without asking and the change would be lost.
  S.UndoList().DeleteUnmodifiedMarks();
  S.RedoList().DeleteUnmodifiedMarks();
  DoEventChange();
}

// While OptAllowReadOnly is off the call is ignored both ways, so it cannot lift an existing
// read-only state either. The flag is stored in the buffer, and views that share the buffer share
// it.
void TKwSynEdit::SetReadOnly(bool AValue) {
  if (OptAllowReadOnly) GetStrings().ReadOnly = AValue;
}

// The flag is kept in three places, the view, its buffer and the caret list, which must agree.
// Passing false resets just these flags: the options switched off below are not restored.
void TKwSynEdit::SetOneLine(bool AValue) {
  FOneLine = AValue;
  GetStrings().OneLine = AValue;
  Carets.OneLine = AValue;
  if (!AValue) return;
  OptGutterVisible = false;
  OptRulerVisible = false;
  SetOptMinimapVisible(false);
  OptCaretVirtual = false;
  // Goes through the writer, not the field, so that extra carets are also reduced to one.
  SetOptCaretManyAllowed(false);
  OptUnprintedVisible = false;
  OptAllowScrollbarVert = false;
  OptAllowScrollbarHorz = false;
  OptAllowZooming = false;
  // From here on SetReadOnly has no effect on this editor.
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
  // The fold ranges follow the lines the change inserted or deleted before
  // anyone looks at them (the adapter hands new ones over from here).
  FFolding->FlushLineShifts();
  if (AdapterHilite) {
    // Cached rows still hold colours for the old text, so they are dropped before the adapter
    // reacts.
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
  FView->EnsureBitmap(false);
  // The rows depend on the width only while wrapping; the update after the
  // paint's layout rebuilds them when the visible columns changed.
  FView->NoteHorzClampDue();
  PaintFlags |= cPaintFlagBitmap | cPaintFlagScrollbars | cPaintFlagCaretCoords;
  // Without a window only the flags are set, and the next paint does the work. With one, the
  // layout is redone now, and passing the current top line keeps that line on top at the new size.
  if (Host() && Host()->HandleAllocated()) LayOutNow(LineTop());
}

// Frees the off-screen picture of a hidden editor; becoming visible needs no action here.
void TKwSynEdit::ShowingChanged(bool AShowing) {
  if (!AShowing) FView->ReleaseBitmap();
}

// Focus matters to this repaint only when the current line is highlighted just while focused;
// DoExit mirrors it.
void TKwSynEdit::DoEnter() {
  if (OptShowCurLineOnlyFocused) Update();
}

void TKwSynEdit::DoExit() {
  if (OptShowCurLineOnlyFocused) Update();
}

// Arrow keys are claimed whatever the options say, as they move the carets. Tab and Return depend
// on WantTabs and WantReturns, and can so be left to the surrounding form.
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
  if (AUpdateWrapInfo) {
    WrapUpdateNeeded = true;
    FView->NoteLayoutChanged();
  }
  PaintFlags |= cPaintFlagScrollbars;
  if (AUpdateCaretsCoords) PaintFlags |= cPaintFlagCaretCoords;
  Invalidate();
}

void TKwSynEdit::UpdateRecolored() {
  // Folds restored by the new ranges re-split their rows first, so the rows
  // asked for are the ones the paint will find.
  UpdateWrapInfo();
  // A false result means that single rows could not be picked out, and the whole view is
  // repainted.
  if (!FView->InvalidateChangedRows()) Update();
}

// The flag is set even without a window, so the first paint after one appears does not reuse an
// old picture.
void TKwSynEdit::Invalidate() {
  PaintFlags |= cPaintFlagBitmap;
  if (Host()) Host()->Invalidate();
}

// Calls nest through a counter. After two BeginUpdate calls the first EndUpdate leaves PaintLocked
// at 1 and requests nothing; the second reaches 0 and repaints.
void TKwSynEdit::BeginUpdate() {
  ++PaintLocked;
  Invalidate();
}

void TKwSynEdit::EndUpdate() {
  // The counter stops at 0, so a surplus call cannot make a later BeginUpdate ineffective.
  if (PaintLocked > 0) --PaintLocked;
  if (PaintLocked == 0) Invalidate();
}

void TKwSynEdit::InvalidateHiliteCache() { FView->InvalidateHiliteCache(); }

// The width left for gutter, text and maps: the editor's own vertical bar covers part of the
// window and is taken off. Without a window 300 is assumed, and the result is at least 1 even when
// the bar is wider than the window.
int TKwSynEdit::ClientWidth() const {
  int w = Host() ? Host()->ClientWidth() : 300;
  if (FScroller->CustomScrollbarVisible(sbVertical)) w -= ScrollbarWidth;
  return std::max(w, 1);
}

// Same rule for the height, with 200 as the assumed size; ScrollbarWidth is the thickness of the
// horizontal bar here.
int TKwSynEdit::ClientHeight() const {
  int h = Host() ? Host()->ClientHeight() : 200;
  if (FScroller->CustomScrollbarVisible(sbHorizontal)) h -= ScrollbarWidth;
  return std::max(h, 1);
}

// ---- Scrolling and pages ----

int TKwSynEdit::LineTop() const { return FView->LineTop(); }

// Does nothing before the window exists. ALine is a text line, and its row is looked up in the
// wrap table, hence the layout first; the -1 there leaves the scroll position alone.
void TKwSynEdit::SetLineTop(int ALine) {
  if (!Host() || !Host()->HandleAllocated()) return;
  LayOutNow(-1);  // the wrap table must be current
  FView->SetLineTopRow(ALine);
  Update(false, true);
}

// Stored without a range check at this point.
void TKwSynEdit::SetColumnLeft(int AValue) {
  ScrollHorz.NPos = AValue;
  Update(false, true);
}

int TKwSynEdit::GetVisibleLines() const { return FView->GetVisibleLines(); }

int TKwSynEdit::GetVisibleColumns() const { return FView->GetVisibleColumns(); }

// With 20 visible lines the modes give 20, 19 and 10. With one visible line the last two would
// give 0, which the final max raises to 1.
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

// ---- Marked lines, links ----

void TKwSynEdit::SetMarkedLines(int AFrom, int ATo) {
  MarkedRange.Clear();
  if (AFrom >= 0 && AFrom <= ATo) {
    MarkedRange.Add(0, AFrom);
    MarkedRange.Add(0, ATo);
  }
}

void TKwSynEdit::GetMarkedLines(int& AFrom, int& ATo) const {
  // Exactly two markers stand for a range; any other count is reported as -1, -1.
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
  // Other attributes can share this list, so the tag decides. A link that runs over several lines
  // is refused, because the text is cut from one line only.
  if (!m || m->Tag != cMarkerTagLink || m->LenY > 0) return {};
  const std::u16string line = GetStrings().GetLine(AY);
  // The marker may be older than the text. Starting beyond the end of the line would make substr
  // throw; a length that is too long is simply cut.
  if (m->PosX >= static_cast<int>(line.size())) return {};
  return line.substr(m->PosX, m->LenX);
}

// ---- Modes ----

void TKwSynEdit::ToggleMode(int ACmd) {
  auto toggleBand = [this](int ABand) {
    // The item may be missing from the gutter, in which case the toggle does nothing.
    if (TKwGutterItem* band = Gutter.Items(ABand)) band->Visible = !band->Visible;
  };
  switch (ACmd) {
    case cCmdToggleInsertOverwriteMode:
      OverwriteMode = !OverwriteMode;
      break;
    case cCmdToggleReadOnlyMode:
      // Uses the writer, so the command has no effect while OptAllowReadOnly is off.
      SetReadOnly(!ReadOnly());
      break;
    case cCmdToggleWordWrapMode:
      // Stored as it is: a margin mode is switched off and comes back as
      // plain wrapping.
      FOptWrapMode = FOptWrapMode == cWrapOff ? cWrapOn : cWrapOff;
      // As with the option: wrapped rows start at the view's left edge, so a
      // view scrolled sideways would show none of their text.
      if (FOptWrapMode != cWrapOff) ScrollHorz.NPos = 0;
      SetWrapFullRebuildNeeded();
      break;
    case cCmdToggleUnprintedCharsEnableAll:
      OptUnprintedVisible = !OptUnprintedVisible;
      break;
    case cCmdToggleUnprintedCharsSpacesTabs:
      OptUnprintedSpaces = !OptUnprintedSpaces;
      break;
    case cCmdToggleUnprintedCharsEnds:
      OptUnprintedEnds = !OptUnprintedEnds;
      break;
    case cCmdToggleUnprintedCharsEndDetails:
      OptUnprintedEndsDetails = !OptUnprintedEndsDetails;
      break;
    case cCmdToggleShowLineNumbers:
      toggleBand(GutterBandNumbers);
      break;
    case cCmdToggleShowFoldingBar:
      toggleBand(GutterBandFolding);
      break;
    case cCmdToggleShowRuler:
      OptRulerVisible = !OptRulerVisible;
      break;
    case cCmdToggleShowMiniMap:
      SetOptMinimapVisible(!OptMinimapVisible());
      break;
    case cCmdToggleShowMicroMap:
      SetOptMicromapVisible(!OptMicromapVisible());
      break;
    default:
      break;
  }
}

// Zooming out stops at 6 points (a size below 7 does not shrink), so that
// the text stays legible.
void TKwSynEdit::ZoomByFontStep(bool AIn) {
  if (!OptAllowZooming) return;
  if (!AIn && Font.Size < 7) return;
  // Read before the size changes: a new font size can wrap lines differently, and the old top row
  // would then belong to another line.
  const int top = LineTop();
  Font.Size += AIn ? 1 : -1;
  SetLineTop(top);
  Update(false, true);
}

// ---- Option writers ----

void TKwSynEdit::SetOptTabSize(int AValue) {
  // Limited before the comparison, so that 100 counts as 64 and causes no rebuild when 64 is
  // already set.
  AValue = std::clamp(AValue, 1, 64);
  if (AValue == FOptTabSize) return;
  FOptTabSize = AValue;
  SetWrapFullRebuildNeeded();
}

void TKwSynEdit::SetOptWrapMode(TKwSynWrapMode AValue) {
  if (AValue == FOptWrapMode) return;
  // The text line on top is remembered, not the row, since row numbers change with the mode.
  const int top = LineTop();
  FOptWrapMode = AValue;
  SetWrapFullRebuildNeeded();
  if (AValue != cWrapOff) ScrollHorz.NPos = 0;
  Update(false, true);
  if (Host() && Host()->HandleAllocated()) {
    // The rows must be built for the new mode before the line can be turned into a row again.
    // Without a window this is skipped and only the flags remain.
    LayOutNow(-1);
    FView->SetLineTopRow(top);
  }
  // Needed a second time because the scroll position moved after the layout above.
  Update(false, true);
}

void TKwSynEdit::SetOptWrapIndented(bool AValue) {
  if (AValue == FOptWrapIndented) return;
  FOptWrapIndented = AValue;
  // The indent affects continuation rows only, so with wrapping off the table stays valid.
  if (FOptWrapMode != cWrapOff) SetWrapFullRebuildNeeded();
}

void TKwSynEdit::SetOptMarginRight(int AValue) {
  // Margins under 20 columns become 20. The wrap table depends on this value in margin mode alone,
  // but the view is repainted in any mode.
  AValue = std::max(AValue, 20);
  if (AValue == FOptMarginRight) return;
  FOptMarginRight = AValue;
  if (FOptWrapMode == cWrapAtMargin) SetWrapFullRebuildNeeded();
  Update(false, true);
}

// Wider or narrower characters change how many columns fit, so the rows are split anew. As in the
// tab size writer, no Update is called here.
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

// The minimap shares the width with the text, so showing or hiding it can change where lines wrap.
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

// Replaces the whole list from space-separated columns: "80 x 0 +100" gives 80 and 100. An empty
// string, or one without usable numbers, leaves no margins. Repeated spaces produce empty pieces,
// which are skipped.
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
    // At most nine digits are accepted, so that the value fits the int it is cast to below.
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
  // Out-of-range values are moved to the nearest limit: 100 becomes 300 and 5000 becomes 2000. The
  // timer itself stores the setting, and OptCaretBlinkTime reads it back from there.
  FTimerBlink->SetInterval(std::clamp(AValue, kBlinkMin, kBlinkMax));
}

void TKwSynEdit::SetOptScrollbarsNewArrowsKind(TKwScrollArrowsKind AValue) {
  if (AValue == FOptScrollbarsNewArrowsKind) return;
  FOptScrollbarsNewArrowsKind = AValue;
  // Each bar keeps its own copy of the arrow style, so both must be told.
  ScrollbarVert->SetKindArrows(AValue);
  ScrollbarHorz->SetKindArrows(AValue);
}

void TKwSynEdit::SetOptCaretManyAllowed(bool AValue) {
  if (AValue == Carets.ManyAllowed) return;
  Carets.ManyAllowed = AValue;
  // Extra carets may exist from before, and forbidding new ones does not remove them.
  if (!AValue) DoCaretSingleAsIs();
}

void TKwSynEdit::StopBlinking() { FTimerBlink->SetEnabled(false); }

// Checks the option itself, so callers can pair it with StopBlinking without knowing whether
// blinking is wanted.
void TKwSynEdit::RestartBlinking() {
  if (FOptCaretBlinkEnabled) FTimerBlink->SetEnabled(true);
}

// The timer is paused around the change. If blinking is switched off, RestartBlinking leaves it
// stopped and only the shape changes; the two writers below work alike.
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
  // Must be stored before RestartBlinking reads it: switching off then ends with the timer
  // stopped, switching on with it running.
  FOptCaretBlinkEnabled = AValue;
  StopBlinking();
  RestartBlinking();
}

void TKwSynEdit::SetOptFoldEnabled(bool AValue) {
  if (AValue == FOptFoldEnabled) return;
  FOptFoldEnabled = AValue;
  if (!AValue) {
    // Unfolding comes before clearing, as it needs the ranges to know which lines to show again;
    // without them, folded lines could stay hidden.
    DoCommand(cCmdFoldingUnfoldAll, u"");
    FoldRanges.Clear();
  }
  // Folding decides which lines get rows, so the wrap table is updated too.
  Update(true, true);
}

void TKwSynEdit::SetOptShowURLsRegex(std::u16string_view AValue) {
  if (AValue == FOptShowURLsRegex) return;
  FOptShowURLsRegex = AValue;
  // The existing finder was built from the previous expression, so it is reset after the new one
  // is stored.
  FView->ResetLinkFinder();
}

}  // namespace palimpa
