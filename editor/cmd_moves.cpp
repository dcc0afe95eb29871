// Caret movement and scrolling commands: by characters, rows, pages and
// words, to line and text edges, keyboard column selection, extending carets,
// the last editing position, and scrolling by lines. Folded lines are
// skipped by vertical moves. A character outside the Basic Multilingual
// Plane is one step, never two: no move lands inside a surrogate pair.
#include <algorithm>
#include <cstdint>

#include "editor/command_runner.h"
#include "editor/commands.h"
#include "editor/text_view.h"
#include "editor/word_boundaries.h"
#include "text/char_boundary.h"
#include "text/tabs_indent.h"

namespace palimpa {

// ---- Left and right ----

int TKwCommandRunner::DoCmdCaretLeft(bool ASelecting) {
  if (!ASelecting) {
    if (FOptions.OptKeyLeftRightSwapSel && FModel.CollapseSelectionToEdge(true)) return cOutcomeShowLeftmost;
    FModel.DoSelectNone();
  }
  const TKwStrings& s = Strings();
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (c.PosX > 0) {
      c.PosX = FModel.SnapToChar(c.PosX - 1, c.PosY, false);
    } else if (c.PosY > 0 && !FOptions.OptCaretVirtual && s.IsIndexValid(c.PosY - 1)) {
      // Over folded lines to the end of the shown text above.
      const int line = FModel.NextShownLine(c.PosY - 1, false);
      if (FModel.IsLineFolded(line)) continue;
      c.PosY = line;
      c.PosX = s.GetLineLength(line);
      const int fold = s.GetLineFoldFrom(line, FModel.EditorIndex);
      if (fold > 0) c.PosX = std::min(c.PosX, fold - 1);
    }
  }
  return cOutcomeShowLeftmost;
}

int TKwCommandRunner::DoCmdCaretRight(bool ASelecting) {
  if (!ASelecting) {
    if (FOptions.OptKeyLeftRightSwapSel && FModel.CollapseSelectionToEdge(false)) return cOutcomeShowRightmost;
    FModel.DoSelectNone();
  }
  const TKwStrings& s = Strings();
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (!s.IsIndexValid(c.PosY)) continue;
    const bool atFold = FModel.IsPosHiddenInView(c.PosX + 1, c.PosY);
    if (!atFold && (FOptions.OptCaretVirtual || c.PosX < s.GetLineLength(c.PosY))) {
      c.PosX = FModel.SnapToChar(c.PosX + 1, c.PosY, true);
    } else if (c.PosY < s.Count() - 1) {
      // From a fold mark (or the line end) over the folded lines.
      const int line = FModel.NextShownLine(c.PosY + 1, true);
      if (FModel.IsLineFolded(line)) continue;
      c.PosY = line;
      c.PosX = 0;
    }
  }
  return cOutcomeShowRightmost;
}

// ---- Up and down ----

int TKwCommandRunner::CaretRowOf(int AX, int AY) const {
  int from, to;
  Rows().WrapInfo.FindIndexesOfLineNumber(AY, from, to);
  if (from < 0) return -1;
  // The same choice of row as the caret's pixel position makes at a wrap
  // point.
  const bool preferLeft = FOptions.OptCaretPreferLeftSide || View().VerticalMove();
  for (int i = from; i < to; ++i) {
    const TKwSynWrapItem item = Rows().WrapInfo.Items(i);
    if (item.NFinal != cWrapItemMiddle) return i;
    const int end = item.NCharIndex - 1 + item.NLength;
    if (AX < end || (AX == end && !preferLeft)) return i;
  }
  return to;
}

// Walks the rows from ARow instead of searching from the top of the view for
// every caret, so that moving many carets stays linear. The rules are those
// of a click at the target pixel: a point in a gap goes to the row below it
// when moving down and to the row above it when moving up; past the last row
// it is the end of the text, above the first row the first row.
TPoint TKwCommandRunner::VerticalMoveTarget(int ARow, int APixelX, int64_t ADeltaY, bool& AEndOfWrapped) const {
  AEndOfWrapped = false;
  const int lh = std::max(1, View().CharSize.Y);
  const TKwSynGaps& gaps = FModel.GetGaps();
  // Rows are looked at one by one (a big document's rows past them may not
  // be built yet).
  const TKwSynWrapInfo& rows = Rows().WrapInfo;
  auto gapBelow = [&](int ARowIndex) -> int64_t {
    const TKwSynWrapItem item = Rows().WrapInfo.Items(ARowIndex);
    if (item.NFinal != cWrapItemFinal) return 0;
    const TKwSynGapItem* gap = gaps.Find(item.NLineIndex, -1);
    return gap ? gap->Size : 0;
  };
  int landing = -1;
  int64_t top = 0;  // top of row r, relative to the top of ARow
  int r = ARow;
  if (ADeltaY >= 0) {
    while (rows.HasRow(r)) {
      int64_t bottom = top + lh;
      if (ADeltaY < bottom) {
        landing = r;
        break;
      }
      bottom += gapBelow(r);
      if (ADeltaY < bottom) {
        landing = rows.HasRow(r + 1) ? r + 1 : r;
        break;
      }
      top = bottom;
      ++r;
    }
    if (landing < 0) {
      const TKwSynWrapItem last = rows.Items(rows.Count() - 1);
      return {last.NCharIndex - 1 + last.NLength, last.NLineIndex};
    }
  } else {
    while (ADeltaY < top && r > 0) {
      const int64_t gapTop = top - gapBelow(r - 1);
      --r;
      if (ADeltaY >= gapTop) break;  // inside the gap: the row above it
      top = gapTop - lh;
    }
    landing = r;
  }
  const TKwSynWrapItem item = Rows().WrapInfo.Items(landing);
  const int px =
      static_cast<int>(std::clamp<int64_t>((int64_t(View().ScrollHorz.NPos) - item.NIndent) * View().CharSize.X +
                                               std::max(APixelX, View().RectMain.Left) - View().RectMain.Left,
                                           INT32_MIN, INT32_MAX));
  bool afterEnd = false;
  const int x = View().ColumnAtPixelInRow(landing, px, afterEnd);
  // A row cut at a fold mark ends its line's shown text: the caret may stand
  // at its end.
  AEndOfWrapped = afterEnd && item.NFinal == cWrapItemMiddle;
  return {x, item.NLineIndex};
}

int TKwCommandRunner::DoCmdCaretUpDown(bool ADown, int ALines, bool AKeepRelative) {
  View().SetVerticalMove(true);
  const TKwStrings& s = Strings();
  FHost.UpdateWrapInfo();
  View().RefreshCaretCoords(false);
  const int oldRow = AKeepRelative ? View().GetFirstCaretRow() : 0;
  if (FOptions.OptKeyUpDownNavigateWrapped) {
    for (int i = 0; i < Carets.Count(); ++i) {
      TKwCaretItem& c = *Carets.Items(i);
      if (FModel.IsPosHiddenInView(c.PosX, c.PosY)) {
        c.PosX = 0;
        c.PosY = FModel.NextShownLine(c.PosY, ADown);
        continue;
      }
      const int row = CaretRowOf(c.PosX, c.PosY);
      if (row < 0) continue;
      const int x = FOptions.OptKeyUpDownKeepColumn && c.SavedX > 0 ? c.SavedX : c.CoordX;
      const int64_t dy = int64_t(ADown ? ALines : -ALines) * View().CharSize.Y;
      bool endOfWrapped = false;
      TPoint p = VerticalMoveTarget(row, x, dy, endOfWrapped);
      // Right of a row that continues: stay on that row, not at the start
      // of the next one.
      if (endOfWrapped && p.X > 0) p.X = FModel.SnapToChar(p.X - 1, p.Y, false);
      c.PosX = p.X;
      c.PosY = p.Y;
    }
  } else {
    const int count = s.Count();
    for (int i = 0; i < Carets.Count(); ++i) {
      TKwCaretItem& c = *Carets.Items(i);
      int64_t line = c.PosY;
      do line += ADown ? ALines : -ALines;
      while (line >= 0 && line < count && FModel.IsLineHiddenInView(static_cast<int>(line), false));
      if (line < 0)
        line = FModel.FirstShownLine();
      else if (line >= count)
        line = FModel.LastShownLine();
      c.PosY = static_cast<int>(line);
      // The same column on another line may fall inside a pair there.
      c.PosX = FModel.SnapToChar(c.PosX, c.PosY, false);
    }
  }
  if (AKeepRelative) View().RestoreFirstCaretRow(oldRow);
  return ADown ? cOutcomeShowLast : cOutcomeShowFirst;
}

// ---- Line and text edges ----

int TKwCommandRunner::DoCmdCaretHome() {
  const TKwStrings& s = Strings();
  const bool byRows = FOptions.OptKeyHomeEndNavigateWrapped && FOptions.OptWrapMode() != cWrapOff;
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (!s.IsIndexValid(c.PosY)) continue;
    int w = 0;
    if (byRows) {
      const int row = CaretRowOf(c.PosX, c.PosY);
      if (row >= 0) w = Rows().WrapInfo.Items(row).NCharIndex - 1;
    }
    const int n = FOptions.OptKeyHomeToNonSpace ? LeadingBlanksCount(s.GetLine(c.PosY)) : 0;
    if (w > 0 && w < c.PosX)
      c.PosX = w;
    else if (n > 0 && n < c.PosX)
      c.PosX = n;
    else
      c.PosX = 0;
  }
  return cOutcomeShowLeftmost;
}

int TKwCommandRunner::DoCmdCaretEnd() {
  const TKwStrings& s = Strings();
  const bool byRows = FOptions.OptKeyHomeEndNavigateWrapped && FOptions.OptWrapMode() != cWrapOff;
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (!s.IsIndexValid(c.PosY)) continue;
    const std::u16string line = s.GetLine(c.PosY);
    const int len = static_cast<int>(line.size());
    int w = 0;
    if (byRows) {
      // The last column of the caret's screen row, when the line goes on.
      const int row = CaretRowOf(c.PosX, c.PosY);
      if (row >= 0) {
        const TKwSynWrapItem item = Rows().WrapInfo.Items(row);
        const int rowEnd = item.NCharIndex - 1 + item.NLength;
        if (item.NFinal == cWrapItemMiddle && rowEnd < len) w = PrevCharColumn(line, rowEnd);
      }
    }
    const int n = FOptions.OptKeyEndToNonSpace ? LastNonBlankPos(line) : 0;
    if (w > 0 && c.PosX < w)
      c.PosX = w;
    else if (n > 0 && c.PosX < n)
      c.PosX = n;
    else
      c.PosX = len;
  }
  return cOutcomeShowRightmost;
}

int TKwCommandRunner::DoCmdGotoTextBegin() {
  FModel.DoCaretSingleAtPos(0, 0, false);
  View().ScrollHorz.NPos = 0;
  View().ScrollVert.NPos = 0;
  return cOutcomeShowFirst;
}

int TKwCommandRunner::DoCmdGotoTextEnd() {
  FHost.UpdateWrapInfo();
  if (Rows().WrapInfo.Count() > 0) {
    const int line = Rows().WrapInfo.LineOfRow(Rows().WrapInfo.Count() - 1);
    FModel.DoCaretSingleAtPos(Strings().GetLineLength(line), line, false);
  }
  return cOutcomeShowFirst;
}

int TKwCommandRunner::DoCmdGotoWord(bool ARight) {
  const TKwStrings& s = Strings();
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (!s.IsIndexValid(c.PosY)) continue;
    const std::u16string line = s.GetLine(c.PosY);
    const int len = static_cast<int>(line.size());
    const int x = c.PosX;
    if (x == 0 && !ARight) {
      if (c.PosY > 0) {
        --c.PosY;
        c.PosX = s.GetLineLength(c.PosY);
      }
    } else if (x >= len && ARight) {
      if (c.PosY < s.Count() - 1) {
        ++c.PosY;
        c.PosX = LeadingBlanksCount(s.GetLine(c.PosY));
      }
    } else if (x <= len) {
      c.PosX = SnapToCharBoundary(line, SeekWordBoundary(line, x, ARight, true, FOptions.OptWordChars), ARight);
    } else {
      c.PosX = len;
    }
  }
  return ARight ? cOutcomeShowLast : cOutcomeShowFirst;
}

// ---- Keyboard column selection ----

void TKwCommandRunner::GetColumnSelectPoints(TPoint& P1, TPoint& P2) const {
  P1 = P2 = {0, 0};
  const TKwCaretItem* c = Carets.Items(0);
  if (!c) return;
  const TKwStrings& s = Strings();
  auto expanded = [&](int AX, int ALine) -> TPoint {
    const std::u16string line = s.IsIndexValid(ALine) ? s.GetLine(ALine) : std::u16string();
    return {CharIndexToColumn(line, AX, FOptions.OptTabSize()), ALine};
  };
  P2 = expanded(c->PosX, c->PosY);
  P1 = c->HasAnchor() ? expanded(c->EndX, c->EndY) : P2;
}

int TKwCommandRunner::DoCmdColumnSelectMove(TKwColumnSelectKind AKind) {
  if (Carets.Count() == 0) return 0;
  if (FModel.IsSelRectEmpty() || FModel.ColumnSelStart.X < 0) {
    TPoint p1, p2;
    GetColumnSelectPoints(p1, p2);
    FModel.DoCaretSingleAsIs();
    FModel.DoSelectNone();
    FModel.ColumnSelStart = p1;
    FModel.ColumnSelEnd = p2;
  }
  const TKwStrings& s = Strings();
  const int steps = AKind == cColumnSelPageUp || AKind == cColumnSelPageDown ? FHost.GetPageLines() : 1;
  int res = 0;
  switch (AKind) {
    case cColumnSelLeft:
    case cColumnSelRight: {
      const std::u16string line =
          s.IsIndexValid(FModel.ColumnSelEnd.Y) ? s.GetLine(FModel.ColumnSelEnd.Y) : std::u16string();
      int index = ColumnToCharIndex(line, FModel.ColumnSelEnd.X, FOptions.OptTabSize());
      if (AKind == cColumnSelRight)
        index = NextCharColumn(line, index);
      else if (index > 0)
        index = PrevCharColumn(line, index);
      FModel.ColumnSelEnd.X = CharIndexToColumn(line, index, FOptions.OptTabSize());
      res = AKind == cColumnSelRight ? cOutcomeKeepBlock | cOutcomeShowRightmost
                                     : cOutcomeKeepBlock | cOutcomeShowLeftmost;
      break;
    }
    case cColumnSelUp:
    case cColumnSelPageUp:
      for (int k = 0; k < steps && FModel.ColumnSelEnd.Y > 0; ++k)
        FModel.ColumnSelEnd.Y = FModel.NextShownLine(FModel.ColumnSelEnd.Y - 1, false);
      break;
    case cColumnSelDown:
    case cColumnSelPageDown:
      for (int k = 0; k < steps && FModel.ColumnSelEnd.Y < s.Count() - 1; ++k)
        FModel.ColumnSelEnd.Y = FModel.NextShownLine(FModel.ColumnSelEnd.Y + 1, true);
      break;
  }
  if (res == 0)
    res = FModel.ColumnSelEnd.Y < FModel.ColumnSelStart.Y ? cOutcomeKeepBlock | cOutcomeShowFirst
                                                          : cOutcomeKeepBlock | cOutcomeShowLast;
  FModel.DoSelectColumnBlock(FModel.ColumnSelStart, FModel.ColumnSelEnd);
  return res;
}

int TKwCommandRunner::DoCmdColumnSelectToEdge(bool AToEnd) {
  if (Carets.Count() == 0 || FModel.IsSelRectEmpty() || FModel.ColumnSelStart.X < 0) return 0;
  if (AToEnd) {
    const TKwStrings& s = Strings();
    int widest = 0;
    const int from = std::min(FModel.ColumnSelStart.Y, FModel.ColumnSelEnd.Y),
              to = std::max(FModel.ColumnSelStart.Y, FModel.ColumnSelEnd.Y);
    for (int y = std::max(from, 0); y <= to && y < s.Count(); ++y)
      widest = std::max(widest, CharIndexToColumn(s.GetLine(y), s.GetLineLength(y), FOptions.OptTabSize()));
    FModel.ColumnSelEnd.X = widest;
  } else {
    FModel.ColumnSelEnd.X = 0;
  }
  FModel.DoSelectColumnBlock(FModel.ColumnSelStart, FModel.ColumnSelEnd);
  return cOutcomeKeepBlock | cOutcomeShowLast;
}

// ---- Scrolling, carets, last editing position ----

int TKwCommandRunner::DoCmdScrollLines(int ADelta) {
  View().ScrollByOffset(0, ADelta);
  return cOutcomeScrolled;
}

int TKwCommandRunner::DoCmdCancelCarets() {
  FModel.DoCaretSingleAsIs();
  FModel.DoSelectNone();
  return cOutcomeShowFirst;
}

int TKwCommandRunner::DoCmdGotoLastEditingPos() {
  Strings().RestoreCarets();
  FHost.DoGotoCaret(0);
  return cOutcomeShowFirst;
}

int TKwCommandRunner::DoCmdCaretsExtend(bool ADown, int ALines) {
  FModel.ExtendCaretsVertically(ADown, ALines);
  return cOutcomeCarets;
}

}  // namespace palimpa
