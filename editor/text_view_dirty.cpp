// Repainting what changed: after a command the text view asks its host to
// refresh only the rows whose picture changed, and repaints only those rows
// into its picture. Everything else (layout, scrolling, colours that may
// change anywhere) repaints the whole picture as before.
//
// Which rows changed: the lines the buffer reported as edited; every line
// from the first one that was added, deleted or re-wrapped to another number
// of rows down to the bottom (the rows below it moved); the lines that
// carry carets or selections, both as the last paint showed them and as they
// are now (current-line colours, selections, caret cells, gutter marks); the
// rows whose look changed without their text (colours of a new parse, an
// opened comment recolouring the rows below it, fold marks, the folding
// band), found by comparing each row's look with the one last painted; and
// the rows of every staple that was painted and is no longer, or is new.
#include <algorithm>
#include <cstring>

#include "editor/line_change_hub.h"
#include "editor/row_cells.h"
#include "editor/syn_edit.h"
#include "editor/text_view.h"

namespace palimpa {

namespace {

// More bands than this are painted as the one band around them all.
constexpr size_t kMaxBands = 16;

// Adds a line span to a list kept sorted and merged.
void AddSpan(std::vector<TKwLineSpan>& AList, int32_t AFrom, int32_t ATo) {
  if (AFrom > ATo) return;
  // Spans come mostly in order (edits walk the carets), so the common case
  // is joining the last one.
  if (!AList.empty() && AFrom <= AList.back().To + 1 && ATo >= AList.back().From - 1) {
    AList.back().From = std::min(AList.back().From, AFrom);
    AList.back().To = std::max(AList.back().To, ATo);
    return;
  }
  AList.push_back({AFrom, ATo});
}

// Sorts and merges spans in place.
void MergeSpans(std::vector<TKwLineSpan>& AList) {
  std::sort(AList.begin(), AList.end(), [](const auto& A, const auto& B) { return A.From < B.From; });
  size_t n = 0;
  for (const TKwLineSpan& s : AList) {
    if (n > 0 && s.From <= AList[n - 1].To + 1)
      AList[n - 1].To = std::max(AList[n - 1].To, s.To);
    else
      AList[n++] = s;
  }
  AList.resize(n);
}

// Folds values into a 64-bit key (FNV-1a over the values' bytes).
class TLookHash {
 public:
  template <class T>
  void Add(const T& AValue) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &AValue, sizeof(T));
    for (unsigned char b : bytes) FValue = (FValue ^ b) * 0x100000001B3ull;
  }
  uint64_t Value() const { return FValue; }

 private:
  uint64_t FValue = 0xCBF29CE484222325ull;
};

bool SameStaple(const TKwStapleShape& A, const TKwStapleShape& B) { return A.Rect == B.Rect && A.Color == B.Color; }

}  // namespace

uint64_t TKwTextView::RowLookKey(int ARow, const TKwSynWrapItem& AItem, int AY) {
  const TKwStrings& s = FModel.GetStrings();
  const int line = AItem.NLineIndex;
  TLookHash h;
  h.Add(line);
  h.Add(AItem.NCharIndex);
  h.Add(AItem.NLength);
  h.Add(AItem.NIndent);
  h.Add(static_cast<int>(AItem.NFinal));
  const bool lineWithCaret = FModel.Carets.IsLineListed(line);
  bool colorForced = false;
  TColor entire = GetColorTextBG();
  DoCalcLineEntireColor(line, AY, colorForced, entire, lineWithCaret);
  h.Add(entire);
  h.Add(colorForced);
  // The row's characters as the paint takes them (those scrolled off to the
  // left dropped whole).
  const std::u16string& lineText = PaintLineText(line);
  const size_t from = std::min<size_t>(lineText.size(), static_cast<size_t>(std::max(0, AItem.NCharIndex - 1)));
  const std::u16string_view piece = std::u16string_view(lineText).substr(from, static_cast<size_t>(AItem.NLength));
  if (!piece.empty()) {
    int skipped = 0, skippedCells = 0;
    if (AItem.NCharIndex <= 1 && ScrollHorz.NPos > 0)
      skipped = CharsStartingBefore(piece, FEdit.OptTabSize(), ScrollHorz.NPos, FCellOffsets, skippedCells);
    h.Add(skipped);
    if (AItem.NIndent > 0) {
      TColor indentColor = GetColorTextBG();
      DoCalcPosColor(AItem.NCharIndex - 1, line, indentColor);
      h.Add(indentColor);
    }
    TColor afterEol = clNone;
    DoCalcLineHilite(AItem, FLookParts, skipped, cRowPartsCharsMax, entire, colorForced, afterEol);
    h.Add(afterEol);
    for (int i = 0; i < TKwLineParts::cMaxParts && FLookParts[i].Len != 0; ++i) {
      const TKwLinePart& p = FLookParts[i];
      h.Add(p.Offset);
      h.Add(p.Len);
      h.Add(p.ColorFont);
      h.Add(p.ColorBG);
      h.Add(p.ColorBorder);
      h.Add(static_cast<uint8_t>(p.FontBold | p.FontItalic << 1 | p.FontStrikeOut << 2));
      h.Add(static_cast<int>(p.BorderUp));
      h.Add(static_cast<int>(p.BorderDown));
      h.Add(static_cast<int>(p.BorderLeft));
      h.Add(static_cast<int>(p.BorderRight));
    }
  } else if (FEdit.OptShowFullHilite) {
    TColor c = clNone;
    DoCalcPosColor(0, line, c);
    h.Add(c);
  }
  h.Add(s.GetLineSeparator(line));
  // The separator of hidden lines is drawn on the top pixel line of a row
  // and the bottom one of the row above it.
  h.Add(FEdit.IsHiddenBlockBeforeRow(ARow));
  h.Add(FEdit.IsHiddenBlockBeforeRow(ARow + 1));
  if (AItem.NFinal == cWrapItemCollapsed) {
    h.Add(s.GetLineFoldFrom(line, FModel.EditorIndex));
    const std::string mark = FEdit.GetFoldMarkText(line);
    for (char ch : mark) h.Add(ch);
  }
  h.Add(FMargins.FoldBandState(ARow));
  return h.Value();
}

void TKwTextView::NoteRowLook(int ARow, uint64_t AKey) {
  const int i = ARow - ScrollVert.NPos;
  if (i < 0) return;
  if (static_cast<size_t>(i) >= FRowLooks.size()) FRowLooks.resize(static_cast<size_t>(i) + 1, 0);
  FRowLooks[static_cast<size_t>(i)] = AKey;
}

void TKwTextView::LookChangedLines(std::vector<TKwLineSpan>& AOut) {
  const TKwSynWrapInfo& rows = FRows.WrapInfo;
  const TKwStrings& s = FModel.GetStrings();
  if (FEdit.AdapterHilite) FEdit.AdapterHilite->EditorBeforeCalcColors(FEdit);
  FPaintLineIndex = -1;  // the text may have changed since the last picture
  // Rows in the order and at the heights the paint gives them.
  int y = RectMain.Top;
  for (size_t i = 0; i < FRowLooks.size() && y <= RectMain.Bottom; ++i) {
    const int row = ScrollVert.NPos + static_cast<int>(i);
    if (!rows.HasRow(row)) break;
    const TKwSynWrapItem item = rows.Items(row);
    if (item.NLineIndex >= FMovedFrom || !s.IsIndexValid(item.NLineIndex)) break;
    if (RowLookKey(row, item, y) != FRowLooks[i]) AddSpan(AOut, item.NLineIndex, item.NLineIndex);
    y += CharSize.Y;
    if (item.NFinal == cWrapItemFinal)
      if (const TKwSynGapItem* gap = s.Gaps().Find(item.NLineIndex, -1)) y += gap->Size;
  }
}

void TKwTextView::Connect() {
  FLineChanges.Reset();
  FLineChanges =
      TKwLineChangeHub::Attach(FModel.GetStrings())->Subscribe([this](int32_t ALine, TKwLineChangeKind AKind) {
        OnLineChanged(ALine, AKind);
      });
  FAllChanged = true;
}

void TKwTextView::OnLineChanged(int32_t ALine, TKwLineChangeKind AKind) {
  switch (AKind) {
    case cLineChangeEdited:
      // Only lines in view matter; an edit elsewhere that moves rows shows
      // through the rows it moved.
      if (ALine >= FPainted.TopLine && ALine <= FPainted.BottomLine) AddSpan(FChangedLines, ALine, ALine);
      break;
    case cLineChangeAdded:
    case cLineChangeDeleted:
      NoteRowsMoved(ALine);
      break;
    default:
      FAllChanged = true;
      break;
  }
}

void TKwTextView::ForgetChanges() {
  FChangedLines.clear();
  FAskedBands.clear();
  FMovedFrom = INT32_MAX;
  FAllChanged = false;
  FRowsPending = false;
}

void TKwTextView::CaretLinesInView(int ATop, int ABottom, std::vector<TKwLineSpan>& AOut) const {
  auto add = [&](int32_t AFrom, int32_t ATo) {
    AFrom = std::max<int32_t>(AFrom, ATop);
    ATo = std::min<int32_t>(ATo, ABottom);
    if (AFrom <= ATo) AddSpan(AOut, AFrom, ATo);
  };
  const TKwCarets& carets = FModel.Carets;
  for (int i = 0; i < carets.Count(); ++i) {
    const TKwCaretItem& c = *carets.Items(i);
    const int32_t a = c.HasAnchor() ? std::min(c.PosY, c.EndY) : c.PosY;
    const int32_t b = c.HasAnchor() ? std::max(c.PosY, c.EndY) : c.PosY;
    add(a, b);
  }
  if (!FModel.IsSelRectEmpty()) add(FModel.SelRect.Top, FModel.SelRect.Bottom);
}

bool TKwTextView::SameLayoutAsPainted() const {
  const TPaintedLayout& p = FPainted;
  return p.Valid && p.CharSize == CharSize && p.RectMain == RectMain && p.RectGutter == RectGutter &&
         p.ScrollHorz == ScrollHorz.NPos && p.ScrollVert == ScrollVert.NPos && p.ClientWidth == FEdit.ClientWidth() &&
         p.ClientHeight == FEdit.ClientHeight();
}

void TKwTextView::RememberPaintedState() {
  FPainted.Valid = true;
  FPainted.CharSize = CharSize;
  FPainted.RectMain = RectMain;
  FPainted.RectGutter = RectGutter;
  FPainted.ScrollHorz = ScrollHorz.NPos;
  FPainted.ScrollVert = ScrollVert.NPos;
  FPainted.ClientWidth = FEdit.ClientWidth();
  FPainted.ClientHeight = FEdit.ClientHeight();
  FPainted.TopLine = LineTop();
  FPainted.BottomLine = LineBottom;
  FPaintedCaretLines.clear();
  CaretLinesInView(FPainted.TopLine, FPainted.BottomLine, FPaintedCaretLines);
  MergeSpans(FPaintedCaretLines);
  ForgetChanges();
}

bool TKwTextView::LineBand(int32_t ALine, int& ATop, int& ABottom) const {
  const TKwSynWrapInfo& rows = FRows.WrapInfo;
  int from, to;
  rows.FindIndexesOfLineNumber(ALine, from, to);
  const int top = ScrollVert.NPos;
  if (from < 0 || !rows.HasRow(top)) return false;
  const int lh = CharSize.Y;
  const TKwSynGaps& gaps = FModel.GetGaps();
  const int topLine = rows.LineOfRow(top);
  int64_t y = RectMain.Top + (int64_t(from) - top) * lh;
  if (ALine > topLine) y += gaps.SizeOfGapsForLines(topLine, ALine - 1);
  int64_t bottom = y + (int64_t(to) - from + 1) * lh;
  if (const TKwSynGapItem* gap = gaps.Find(ALine, -1)) bottom += gap->Size;
  ATop = static_cast<int>(std::clamp<int64_t>(y, RectMain.Top, RectMain.Bottom));
  ABottom = static_cast<int>(std::clamp<int64_t>(bottom, RectMain.Top, RectMain.Bottom));
  return ATop < ABottom;
}

const std::vector<TRect>& TKwTextView::ChangedBands() {
  std::vector<TRect>& bands = FBandsScratch;
  bands.clear();
  const int top = FPainted.TopLine, bottom = FPainted.BottomLine;
  // Rows moved at or above the top line: every row in view shows another one.
  if (FAllChanged || FMovedFrom < top) return bands;
  std::vector<TKwLineSpan>& lines = FLinesScratch;
  lines.assign(FChangedLines.begin(), FChangedLines.end());
  lines.insert(lines.end(), FPaintedCaretLines.begin(), FPaintedCaretLines.end());
  CaretLinesInView(top, bottom, lines);
  LookChangedLines(lines);
  MergeSpans(lines);
  const int width = FEdit.ClientWidth();
  auto addBand = [&](int ATop, int ABottom) {
    if (ATop < ABottom) bands.push_back({0, ATop, width, ABottom});
  };
  // Staples painted and gone, or new: the rows they cross (their bottom edge
  // may lean one pixel further down).
  CollectStaples(RectMain, CharSize, ScrollHorz, LineBottom, FStaplesScratch);
  auto addStaplesMissingIn = [&](const std::vector<TKwStapleShape>& AFrom, const std::vector<TKwStapleShape>& AIn) {
    for (const TKwStapleShape& a : AFrom)
      if (std::none_of(AIn.begin(), AIn.end(), [&](const TKwStapleShape& B) { return SameStaple(a, B); }))
        addBand(std::max(a.Rect.Top, RectMain.Top), std::min(a.Rect.Bottom + 2, RectMain.Bottom));
  };
  addStaplesMissingIn(FPaintedStaples, FStaplesScratch);
  addStaplesMissingIn(FStaplesScratch, FPaintedStaples);
  for (const TKwLineSpan& s : lines) {
    if (s.From >= FMovedFrom) break;
    for (int32_t line = s.From; line <= std::min(s.To, FMovedFrom - 1); ++line) {
      int a, b;
      if (LineBand(line, a, b)) addBand(a, b);
    }
  }
  if (FMovedFrom <= bottom) {
    // From the first moved line down to the bottom of the control.
    int a = RectMain.Top, b = 0;
    if (!LineBand(FMovedFrom, a, b)) a = RectMain.Top;
    addBand(a, FEdit.ClientHeight());
  }
  // Carets inverted on the picture go with the rows they stand on.
  if (FCaretsDrawn) addBand(FDrawnCarets.Top, FDrawnCarets.Bottom);
  std::sort(bands.begin(), bands.end(), [](const TRect& A, const TRect& B) { return A.Top < B.Top; });
  size_t n = 0;
  for (const TRect& b : bands) {
    if (n > 0 && b.Top <= bands[n - 1].Bottom)
      bands[n - 1].Bottom = std::max(bands[n - 1].Bottom, b.Bottom);
    else
      bands[n++] = b;
  }
  bands.resize(n);
  if (bands.size() > kMaxBands) {
    TRect all = bands.front();
    all.Bottom = bands.back().Bottom;
    bands.assign(1, all);
  }
  // Nothing in view changed: the carets' cells still get their repaint.
  if (bands.empty()) bands.push_back({0, RectMain.Top, width, RectMain.Top});
  return bands;
}

bool TKwTextView::InvalidateChangedRows() {
  TControlHost* host = FEdit.Host();
  // Colours of the application's handlers, and whatever paints over the
  // text, may change anywhere: all of it then. (The adapter's colours, fold
  // marks, the folding band and staples are compared with what was painted.)
  const bool rowsOnly = FBitmap && host && FPainted.Valid && !(PaintFlags & cPaintFlagBitmap) && PaintLocked == 0 &&
                        !FEdit.OnCalcHilite && !FEdit.OnBeforeCalcHilite && !FEdit.OnDrawEditor &&
                        !FEdit.OptShowCurColumn && !FEdit.OptMinimapVisible() && !FEdit.OptMicromapVisible() &&
                        FEdit.OptTextHint.empty() && !FEdit.TimerNiceScroll().Enabled() && SameLayoutAsPainted();
  if (!rowsOnly) return false;
  const std::vector<TRect>& bands = ChangedBands();
  if (bands.empty()) return false;
  PaintFlags |= cPaintFlagScrollbars | cPaintFlagCaretCoords;
  for (const TRect& b : bands)
    if (!b.IsEmpty()) {
      host->InvalidateRect(b);
      FAskedBands.push_back(b);
    }
  // The paint works the rows out again: more may change before it comes.
  FRowsPending = true;
  return true;
}

void TKwTextView::DoPaintBands(TCanvas& C, TKwPaintFlags AFlags) {
  LayoutRects(C);
  FEdit.UpdateWrapInfo();
  std::vector<TRect> bands = ChangedBands();  // a copy: painting may ask again
  if (!SameLayoutAsPainted() || bands.empty()) {
    // The layout moved since the rows were asked for: all of it.
    if (FEdit.Host()) FEdit.Host()->Invalidate();
    DoPaintAllTo(C, AFlags, -1);
    RememberPaintedState();
    return;
  }
  std::erase_if(bands, [](const TRect& B) { return B.IsEmpty(); });
  // Rows that changed after the host was asked (a parse, folds) are asked
  // for now, so that the screen gets them too.
  if (TControlHost* host = FEdit.Host())
    for (const TRect& b : bands)
      if (std::none_of(FAskedBands.begin(), FAskedBands.end(), [&](const TRect& A) {
            return A.Top <= b.Top && b.Bottom <= A.Bottom && A.Left <= b.Left && b.Right <= A.Right;
          }))
        host->InvalidateRect(b);
  UpdateLinksAttribs();
  const TColor textBG = GetColorTextBG();
  const int32_t scrollVert = ScrollVert.NPos;
  for (const TRect& band : bands) {
    C.SetClipRect(band);
    C.FillRect(band, textBG);
    FFilledWith = textBG;
    FPaintBand = band;
    DoPaintTextTo(C, RectMain, CharSize, FEdit.OptGutterVisible, true, ScrollHorz, ScrollVert, -1);
    DoPaintMargins(C);
    if (FEdit.OptBorderVisible) C.FrameRect({0, 0, FEdit.ClientWidth(), FEdit.ClientHeight()}, FEdit.Colors.BorderLine);
  }
  FPaintBand = {};
  C.ResetClipRect();
  if (ScrollVert.NPos != scrollVert) {
    // The text got shorter than the view: the rows in view moved.
    if (FEdit.Host()) FEdit.Host()->Invalidate();
    DoPaintAllTo(C, AFlags, -1);
    RememberPaintedState();
    return;
  }
  if (AFlags & cPaintFlagCaretCoords) RefreshCaretCoords(false);
  for (const TRect& band : bands) {
    C.SetClipRect(band);
    DoPaintMarkers(C);
    // The composition stands on caret rows, which are among the bands.
    if (!FEdit.ImePreedit().empty()) DoPaintImePreedit(C, band);
  }
  C.ResetClipRect();
  // The carets stood on rows of the bands: the picture shows none now.
  FCaretsDrawn = false;
  RememberPaintedState();
}

}  // namespace palimpa
