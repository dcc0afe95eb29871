// Geometry of the text view: text positions to pixels and back over the
// wrap rows and the gaps between lines, caret and marker coordinates, the
// page in view, scrolling a position into view, and columns of carets.
#include <algorithm>
#include <cstdlib>

#include "editor/line_slice.h"
#include "editor/plain_ascii.h"
#include "editor/syn_edit.h"
#include "editor/text_storage.h"
#include "editor/text_view.h"
#include "text/string_proc.h"

namespace palimpa {

namespace {
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
// Characters of a row converted at first to find a click in it.
constexpr size_t kClickPieceMin = 1024;
}  // namespace

int TKwTextView::GetVisibleLines() const { return RectMain.Height() / std::max(1, CharSize.Y); }

int TKwTextView::GetVisibleColumns() const { return RectMain.Width() / std::max(1, CharSize.X); }

int TKwTextView::LineTop() const {
  const int r = ScrollVert.NPos;
  return FRows.WrapInfo.HasRow(r) ? FRows.WrapInfo.LineOfRow(r) : 0;
}

void TKwTextView::SetLineTopRow(int ALine) {
  const TKwSynWrapInfo& rows = FRows.WrapInfo;
  int from, to;
  rows.FindIndexesOfLineNumber(ALine, from, to);
  if (from < 0) {
    // Folded away: the first row at or after the line.
    from = rows.FirstRowFromLine(ALine);
    if (!rows.HasRow(from)) return;
  }
  ScrollVert.NPos = from;
}

int TKwTextView::GetFirstCaretRow() const {
  if (FModel.Carets.Count() == 0) return 0;
  return (FModel.Carets.Items(0)->CoordY - RectMain.Top) / std::max(1, CharSize.Y);
}

void TKwTextView::RestoreFirstCaretRow(int AOldRow) {
  RefreshCaretCoords(false);
  const int64_t pos = int64_t(ScrollVert.NPos) + (GetFirstCaretRow() - int64_t(AOldRow));
  ScrollVert.NPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, INT32_MAX));
}

void TKwTextView::ScrollByOffset(int ADeltaX, int ADeltaY) {
  auto move = [](TKwSynScrollInfo& AInfo, int ADelta) {
    const int64_t pos = std::min<int64_t>(int64_t(AInfo.NPos) + ADelta, AInfo.NPosLast);
    AInfo.NPos = static_cast<int32_t>(std::max<int64_t>(pos, 0));
  };
  move(ScrollHorz, ADeltaX);
  move(ScrollVert, ADeltaY);
}

int TKwTextView::RowPixelWidth(std::u16string_view APiece) const {
  if (APiece.empty()) return 0;
  CalcCharCellOffsets(APiece, FCellOffsets, FEdit.OptTabSize(), 0);
  if (FCellOffsets.empty()) return 0;
  return ClampToInt(FCellOffsets.back() * CharSize.X / 100);
}

TPixelPoint TKwTextView::CaretPosToClientPos(TPoint APos) const {
  int from, to;
  FRows.WrapInfo.FindIndexesOfLineNumber(APos.Y, from, to);
  if (from < 0) return {-1, -1};
  // At a wrap point the caret goes to the next row's start when preferring
  // the left side, else to the end of this row.
  const bool preferLeft = FEdit.OptCaretPreferLeftSide || FVerticalMove;
  int row = to;
  TKwSynWrapItem item{};
  for (int i = from; i <= to; ++i) {
    item = FRows.WrapInfo.Items(i);
    if (item.NFinal == cWrapItemMiddle) {
      const int end = item.NCharIndex - 1 + item.NLength;
      if (APos.X > end || (APos.X == end && preferLeft)) continue;
    }
    row = i;
    break;
  }
  if (row == to) item = FRows.WrapInfo.Items(to);
  const int n = std::max(0, APos.X - (item.NCharIndex - 1));
  const int m = std::min(n, item.NLength);
  int64_t x = 0;
  // Only the row's characters before the caret are converted and measured:
  // a huge line costs no more than the part left of the caret.
  if (m > 0) {
    const std::string_view utf8 = FModel.GetStrings().GetLineUtf8(APos.Y);
    const size_t start = static_cast<size_t>(item.NCharIndex - 1);
    // Plain ASCII (the commonest case, and many carets' case) is counted
    // in its bytes, without converting or measuring.
    const int cells =
        ExtraSpecialChars.empty() && start + static_cast<size_t>(m) <= utf8.size() && IsAsciiPrefix(utf8, start)
            ? PlainAsciiCells(utf8.substr(start, static_cast<size_t>(m)), FEdit.OptTabSize())
            : -1;
    x = cells >= 0 ? ClampToInt(int64_t(cells) * CharSize.X)
                   : RowPixelWidth(LineSliceUtf16(utf8, start, static_cast<size_t>(m)));
  }
  if (n > item.NLength) x += int64_t(n - item.NLength) * CharSize.X;  // virtual space
  x += (int64_t(item.NIndent) - ScrollHorz.NPos) * CharSize.X;
  int64_t y = (int64_t(row) - ScrollVert.NPos) * CharSize.Y;
  if (FRows.WrapInfo.HasRow(ScrollVert.NPos))
    y += FModel.GetGaps().SizeOfGapsForLines(FRows.WrapInfo.LineOfRow(ScrollVert.NPos), APos.Y - 1);
  return {ClampToInt(x + RectMain.Left), ClampToInt(y + RectMain.Top)};
}

int TKwTextView::ColumnAtPixelInRow(int ARow, int APx, bool& AAfterEnd) const {
  const TKwSynWrapItem item = FRows.WrapInfo.Items(ARow);
  const std::string_view utf8 = FModel.GetStrings().GetLineUtf8(item.NLineIndex);
  const size_t start = static_cast<size_t>(std::max(0, item.NCharIndex - 1));
  const size_t length = static_cast<size_t>(std::max(0, item.NLength));
  const bool final = item.NFinal == cWrapItemFinal;
  // The row is converted from its start in growing pieces until the click
  // lands inside one: on a huge row only the part up to the pointer is read.
  size_t piece = std::max<size_t>(kClickPieceMin, size_t(std::max(0, APx)) / size_t(std::max(1, CharSize.X)) * 2);
  for (;;) {
    piece = std::min(piece, length);
    const std::u16string text = LineSliceUtf16(utf8, start, piece);
    const bool whole = piece >= length || text.size() < piece;
    const int index =
        CharIndexFromPixel(text, APx, CharSize.X, FEdit.OptTabSize(), FEdit.OptCaretVirtual && final, AAfterEnd);
    // A character's width depends on the one after it (combining marks):
    // the answer holds once that one is in the piece too.
    if (whole || (!AAfterEnd && static_cast<size_t>(index) < text.size())) return index - 1 + item.NCharIndex - 1;
    piece *= 2;
  }
}

TPoint TKwTextView::ClientPosToCaretPos(TPixelPoint APos, TKwPosDetails& ADetails, TKwGapClickMode AGapMode) const {
  ADetails = {};
  TPoint result{0, -1};
  if (CharSize.X <= 0 || CharSize.Y <= 0) return result;
  const int lh = CharSize.Y;
  APos.X = std::max(APos.X, RectMain.Left);
  int64_t y = RectMain.Top;
  int r = ScrollVert.NPos;
  auto valid = [&](int ARow) { return FRows.WrapInfo.HasRow(ARow); };
  if (APos.Y < RectMain.Top && valid(r)) {
    const int k = static_cast<int>(std::min<int64_t>((RectMain.Top - int64_t(APos.Y)) / lh + 1, r));
    r -= k;
    y -= int64_t(k) * lh;
  }
  bool rowEnd = false;
  const TKwSynGaps& gaps = FModel.GetGaps();
  while (valid(r)) {
    y += lh;
    if (APos.Y < y) break;
    const TKwSynWrapItem item = FRows.WrapInfo.Items(r);
    if (item.NFinal == cWrapItemFinal) {
      if (const TKwSynGapItem* gap = gaps.Find(item.NLineIndex, -1)) {
        y += gap->Size;
        if (APos.Y < y) {
          const int gapTop = static_cast<int>(y - gap->Size);
          ADetails.OnGapItem = gap;
          const int left = gap->Bitmap ? GetCenteredLeft(RectMain, gap->Bitmap.get()) : RectMain.Left;
          ADetails.OnGapPos = {APos.X - left, APos.Y - gapTop};
          if (AGapMode == cGapClickLineEndAbove)
            rowEnd = true;
          else if (AGapMode == cGapClickNextLine && valid(r + 1))
            ++r;
          break;
        }
      }
    }
    ++r;
  }
  if (valid(r)) {
    const TKwSynWrapItem item = FRows.WrapInfo.Items(r);
    result.Y = item.NLineIndex;
    if (rowEnd) {
      result.X = item.NCharIndex - 1 + item.NLength;
    } else {
      const int px = ClampToInt((int64_t(ScrollHorz.NPos) - item.NIndent) * CharSize.X + APos.X - RectMain.Left);
      bool afterEnd = false;
      result.X = ColumnAtPixelInRow(r, px, afterEnd);
      ADetails.EndOfWrappedLine = afterEnd && item.NFinal == cWrapItemMiddle;
    }
  } else if (r >= 0 && FRows.WrapInfo.Count() > 0) {  // below the last row (all are built now)
    const TKwSynWrapItem last = FRows.WrapInfo.Items(FRows.WrapInfo.Count() - 1);
    result = {last.NCharIndex - 1 + last.NLength, last.NLineIndex};
  } else if (r < 0) {
    result = {0, 0};
  }
  return result;
}

void TKwTextView::RefreshCaretCoords(bool AOnlyLast) {
  const TKwStrings& s = FModel.GetStrings();
  auto place = [&](int X, int Y, int32_t& ACoordX, int32_t& ACoordY) {
    if (s.IsPosFolded(X, Y, FModel.EditorIndex)) {
      ACoordX = ACoordY = -1;
      return;
    }
    const TPixelPoint p = CaretPosToClientPos({X, Y});
    ACoordX = p.X;
    ACoordY = p.Y;
  };
  for (int i = AOnlyLast ? std::max(0, FModel.Carets.Count() - 1) : 0; i < FModel.Carets.Count(); ++i) {
    TKwCaretItem* c = FModel.Carets.Items(i);
    place(c->PosX, c->PosY, c->CoordX, c->CoordY);
  }
  for (auto& m : FModel.Markers.Raw()) place(m.PosX, m.PosY, m.CoordX, m.CoordY);
}

bool TKwTextView::HasCaretOnRow(int ALine, int ACoordY) const {
  for (int i = FModel.Carets.IndexOfFirstFromLine(ALine); i >= 0 && i < FModel.Carets.Count(); ++i) {
    const TKwCaretItem* c = FModel.Carets.Items(i);
    if (c->PosY != ALine) break;
    if (c->CoordY == ACoordY) return true;
  }
  return false;
}

void TKwTextView::ScrollRowNearBottom(int ARow, int AIndentVert) {
  const int lh = CharSize.Y;
  int64_t room = int64_t(RectMain.Height()) - lh;
  if (ARow <= 0 || room <= 0) return;
  const int whole = RectMain.Height() / lh;
  const TKwSynGaps& gaps = FModel.GetGaps();
  for (int i = 0; i < whole;) {
    const int e = ARow - i - 1;
    if (e < 0) {
      ScrollVert.NPos = 0;
      return;
    }
    room -= lh;
    const TKwSynWrapItem item = FRows.WrapInfo.Items(e);
    if (item.NFinal == cWrapItemFinal)
      if (const TKwSynGapItem* gap = gaps.Find(item.NLineIndex, -1)) room -= gap->Size;
    if (room < 0) {
      ScrollVert.NPos = e + 1;
      return;
    }
    ++i;
    if (room < int64_t(lh) * (AIndentVert + 1)) {
      ScrollVert.NPos = e;
      return;
    }
  }
}

void TKwTextView::DoShowPos(TPoint APos, int AIndentHorz, int AIndentVert) {
  if (FModel.GetStrings().IsPosFolded(APos.X, APos.Y, FModel.EditorIndex)) return;
  FEdit.UpdateWrapInfo();
  const TPixelPoint p = CaretPosToClientPos(APos);
  const int V = std::abs(AIndentVert);
  bool changed = false;
  if (p.Y < RectMain.Top) {
    const int row = FRows.WrapInfo.FindIndexOfCaretPos(APos.X, APos.Y);
    if (row < 0) return;
    ScrollVert.NPos = std::max(0, row - V);
    changed = true;
  } else if (int64_t(p.Y) + CharSize.Y > RectMain.Bottom) {
    const int row = FRows.WrapInfo.FindIndexOfCaretPos(APos.X, APos.Y);
    if (row < 0) return;
    if (AIndentVert < 0)
      ScrollVert.NPos = std::max(0, row - V);
    else
      ScrollRowNearBottom(row, V);
    changed = true;
  }
  if (p.X < RectMain.Left) {
    const int d = (RectMain.Left - p.X) / CharSize.X + AIndentHorz + 1;
    ScrollHorz.NPos = std::max(0, ScrollHorz.NPos - d);
    changed = true;
  } else if (p.X > RectMain.Right - CharSize.X) {
    const int d = (p.X - RectMain.Right) / CharSize.X + AIndentHorz + 2;
    ScrollHorz.NPos = ClampToInt(int64_t(ScrollHorz.NPos) + d);
    changed = true;
  }
  if (!changed) return;
  FEdit.UpdateScrollbars();
  RefreshCaretCoords(false);
  FEdit.Update(false, true);
}

// Walks the wrap rows between the two ends directly (no pixel search from the
// top for every row) and keeps the first caret's cell column on each row.
void TKwTextView::AddCaretsColumnToPoint(int AX, int AY) {
  FModel.DoCaretSingleAsIs();
  FEdit.UpdateWrapInfo();
  const TKwCaretItem first = *FModel.Carets.Items(0);
  const int r1 = FRows.WrapInfo.FindIndexOfCaretPos(first.PosX, first.PosY);
  const int r2 = FRows.WrapInfo.FindIndexOfCaretPos(AX, AY);
  FModel.Carets.Clear();
  if (r1 < 0 || r2 < 0) {
    FModel.Carets.Add(AX, AY, -1, -1);
    FModel.Carets.DoChanged();
    return;
  }
  // The first caret's x within its line, independent of horizontal scrolling.
  const TPixelPoint p1 = CaretPosToClientPos({first.PosX, first.PosY});
  const int64_t lineX = int64_t(p1.X) - RectMain.Left + int64_t(ScrollHorz.NPos) * CharSize.X;
  const int from = std::min(r1, r2), to = std::max(r1, r2);
  auto notify = std::move(FModel.Carets.OnCaretChanged);
  int lastLine = -1;
  for (int r = from; r <= to; ++r) {
    const TKwSynWrapItem item = FRows.WrapInfo.Items(r);
    if (item.NLineIndex == lastLine) continue;
    bool afterEnd = false;
    const int px = ClampToInt(lineX - int64_t(item.NIndent) * CharSize.X);
    FModel.Carets.Add(ColumnAtPixelInRow(r, px, afterEnd), item.NLineIndex, -1, -1);
    lastLine = item.NLineIndex;
  }
  FModel.Carets.OnCaretChanged = std::move(notify);
  if (FModel.Carets.Count() == 0) FModel.Carets.Add(AX, AY, -1, -1);
  FModel.Carets.DoChanged();
}

}  // namespace palimpa
