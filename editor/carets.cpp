// Caret items and the caret list: sorting, joining and the lookups that rely
// on the sorted order.
#include "editor/carets.h"

#include <algorithm>

namespace palimpa {

bool IsPosSorted(int X1, int Y1, int X2, int Y2, bool AAllowEqual) {
  if (Y1 != Y2) return Y1 < Y2;
  if (X1 != X2) return X1 < X2;
  return AAllowEqual;
}

void MinMaxPos(int X1, int Y1, int X2, int Y2, bool AMax, int& X, int& Y) {
  // A tie goes to the second position for the maximum, the first otherwise.
  const bool firstBefore = IsPosSorted(X1, Y1, X2, Y2, false);
  const bool equal = X1 == X2 && Y1 == Y2;
  bool takeSecond = AMax ? (firstBefore || equal) : !(firstBefore || equal);
  X = takeSecond ? X2 : X1;
  Y = takeSecond ? Y2 : Y1;
}

int GetPosRelativeToRange(int X, int Y, int X1, int Y1, int X2, int Y2) {
  if (IsPosSorted(X, Y, X1, Y1, false)) return 0;
  if (IsPosSorted(X, Y, X2, Y2, false)) return 1;
  return 2;
}

void TKwCaretItem::GetRange(int& X1, int& Y1, int& X2, int& Y2, bool& ASelected) const {
  X1 = PosX;
  Y1 = PosY;
  X2 = EndX;
  Y2 = EndY;
  ASelected = IsSelection();
  if (ASelected && IsPosSorted(X2, Y2, X1, Y1, false)) {
    std::swap(X1, X2);
    std::swap(Y1, Y2);
  }
}

void TKwCaretItem::GetSelLines(int& AFrom, int& ATo, bool AAllowNoSelection) const {
  int x1, y1, x2, y2;
  bool sel;
  GetRange(x1, y1, x2, y2, sel);
  if (!sel) {
    AFrom = ATo = AAllowNoSelection ? PosY : -1;
    return;
  }
  AFrom = y1;
  ATo = y2;
  if (x2 == 0 && y2 > y1) --ATo;
}

void TKwCaretItem::SelectToPoint(int AX, int AY) {
  if (EndX < 0) EndX = PosX;
  if (EndY < 0) EndY = PosY;
  PosX = AX;
  PosY = AY;
}

namespace {

struct TRangeOf {
  TPoint Start, End;  // End excluded; equal to Start for a caret without selection
  bool Selected;
};

TRangeOf RangeOf(const TKwCaretItem& C) {
  TRangeOf r;
  C.GetRange(r.Start.X, r.Start.Y, r.End.X, r.End.Y, r.Selected);
  if (!r.Selected) r.End = r.Start = {C.PosX, C.PosY};
  return r;
}

bool PosLess(TPoint A, TPoint B) { return IsPosSorted(A.X, A.Y, B.X, B.Y, false); }
bool InRange(TPoint P, const TRangeOf& R) { return !PosLess(P, R.Start) && PosLess(P, R.End); }

// Join test of a later caret B against an earlier caret A; on a join AOut gets
// the joined caret.
bool JoinPair(const TKwCaretItem& A, const TKwCaretItem& B, TKwCaretItem& AOut) {
  const TRangeOf ra = RangeOf(A), rb = RangeOf(B);
  if (!ra.Selected && !rb.Selected) return false;
  if (ra.Selected && !rb.Selected) {
    if (!InRange({B.PosX, B.PosY}, ra)) return false;
    AOut = A;
    return true;
  }
  if (!ra.Selected) {
    if (!InRange({A.PosX, A.PosY}, rb)) return false;
    AOut = B;
    return true;
  }
  // Both selected: touching selections join too.
  if (PosLess(rb.End, ra.Start) || PosLess(ra.End, rb.Start)) return false;
  const TPoint start = PosLess(rb.Start, ra.Start) ? rb.Start : ra.Start;
  const TPoint end = PosLess(ra.End, rb.End) ? rb.End : ra.End;
  AOut = B;
  const bool forward = IsPosSorted(B.EndX, B.EndY, B.PosX, B.PosY, false);
  const TPoint pos = forward ? end : start, anchor = forward ? start : end;
  AOut.PosX = pos.X;
  AOut.PosY = pos.Y;
  AOut.EndX = anchor.X;
  AOut.EndY = anchor.Y;
  return true;
}

bool CaretLess(const TKwCaretItem& A, const TKwCaretItem& B) {
  return A.PosY != B.PosY ? A.PosY < B.PosY : A.PosX < B.PosX;
}

}  // namespace

void TKwCarets::Delete(int N) {
  if (!IsIndexValid(N)) return;
  FList.erase(FList.begin() + N);
  DoChanged();
}

void TKwCarets::DeleteOnSameLines() {
  if (FList.size() < 2) return;
  size_t kept = 1;
  int prevLine = FList[0].PosY;  // of the caret before, deleted or not
  for (size_t i = 1; i < FList.size(); ++i) {
    const int line = FList[i].PosY;
    if (line != prevLine) {
      if (kept != i) FList[kept] = FList[i];
      ++kept;
    }
    prevLine = line;
  }
  if (kept == FList.size()) return;
  FList.resize(kept);
  DoChanged();
}

void TKwCarets::Add(int APosX, int APosY, int AEndX, int AEndY) {
  if (!ManyAllowed && !FList.empty()) return;
  if (OneLine) {
    APosY = 0;
    if (AEndY > 0) AEndY = 0;
  }
  TKwCaretItem item;
  item.PosX = APosX;
  item.PosY = APosY;
  item.EndX = AEndX;
  item.EndY = AEndY;
  FList.push_back(item);
  DoChanged();
}

void TKwCarets::Sort() {
  // Most calls come after carets were appended to a sorted list: sort only
  // the unsorted tail and merge it in (linear for a short tail).
  auto tail = std::is_sorted_until(FList.begin(), FList.end(), CaretLess);
  if (tail != FList.end()) {
    std::stable_sort(tail, FList.end(), CaretLess);
    std::inplace_merge(FList.begin(), tail, FList.end(), CaretLess);
  }
  JoinSorted();
  DoChanged();
}

// The kept carets FList[0, w) form a stack whose ranges are ordered and
// disjoint. A new caret is joined with the top as long as they join, so a
// selection that covers several earlier carets swallows all of them. Each
// caret is pushed and popped at most once: linear time.
void TKwCarets::JoinSorted() {
  size_t w = 0;
  for (size_t i = 0; i < FList.size(); ++i) {
    // Plain carets (no selections on either side) only join when they coincide.
    if (w > 0 && !FList[i].IsSelection() && !FList[w - 1].IsSelection()) {
      if (FList[i].PosX != FList[w - 1].PosX || FList[i].PosY != FList[w - 1].PosY) FList[w++] = FList[i];
      continue;
    }
    TKwCaretItem cur = FList[i];
    bool original = true;
    for (;;) {
      if (w == 0) {
        FList[w++] = cur;
        break;
      }
      const TKwCaretItem& top = FList[w - 1];
      if (original && top.PosX == cur.PosX && top.PosY == cur.PosY) break;  // drop the later one
      TKwCaretItem joined;
      if (!JoinPair(top, cur, joined)) {
        FList[w++] = cur;
        break;
      }
      --w;
      cur = joined;
      original = false;
    }
  }
  FList.resize(w);
}

void TKwCarets::Assign(const TKwCarets& AOther) {
  if (&AOther == this) {  // clearing first would lose every caret
    DoChanged();
    return;
  }
  Clear();
  auto notify = std::move(OnCaretChanged);
  for (const auto& c : AOther.FList) Add(c.PosX, c.PosY, c.EndX, c.EndY);
  OnCaretChanged = std::move(notify);
  DoChanged();
}

int TKwCarets::IndexOfPosXY(int AX, int AY, bool AUseEndXY) const {
  if (!AUseEndXY) {
    TKwCaretItem key;
    key.PosX = AX;
    key.PosY = AY;
    auto it = std::lower_bound(FList.begin(), FList.end(), key, CaretLess);
    if (it != FList.end() && it->PosX == AX && it->PosY == AY) return static_cast<int>(it - FList.begin());
    return -1;
  }
  for (size_t i = 0; i < FList.size(); ++i) {
    const auto& c = FList[i];
    const bool useEnd = c.EndY >= 0;
    const int x = useEnd ? c.EndX : c.PosX, y = useEnd ? c.EndY : c.PosY;
    if (y > AY) return -1;
    if (x == AX && y == AY) return static_cast<int>(i);
  }
  return -1;
}

int TKwCarets::IndexOfFirstFromLine(int ALine) const {
  auto it = std::partition_point(FList.begin(), FList.end(), [ALine](const TKwCaretItem& c) { return c.PosY < ALine; });
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

int TKwCarets::IndexOfLeftRight(bool ALeft) const {
  int best = -1;
  for (int i = 0; i < Count(); ++i) {
    const int x = FList[i].PosX;
    if (best < 0 || (ALeft ? x <= FList[best].PosX : x >= FList[best].PosX)) best = i;
  }
  return best;
}

bool TKwCarets::IsLineListed(int ALine) const {
  const int n = IndexOfFirstFromLine(ALine);
  return n >= 0 && FList[n].PosY == ALine;
}

bool TKwCarets::IsSelection() const {
  return std::any_of(FList.begin(), FList.end(), [](const TKwCaretItem& c) { return c.IsSelection(); });
}

int TKwCarets::IndexOfCaretSelectingPos(int AX, int AY) const {
  // After Sort the range starts rise with the positions and the ranges are
  // disjoint, so only the last caret starting at or before the point can hold it.
  const TPoint p{AX, AY};
  auto it = std::partition_point(FList.begin(), FList.end(),
                                 [p](const TKwCaretItem& c) { return !PosLess(p, RangeOf(c).Start); });
  if (it == FList.begin()) return -1;
  --it;
  const TRangeOf r = RangeOf(*it);
  return r.Selected && InRange(p, r) ? static_cast<int>(it - FList.begin()) : -1;
}

bool TKwCarets::IsPosSelected(int AX, int AY) const { return IndexOfCaretSelectingPos(AX, AY) >= 0; }

TPoint TKwCarets::GetCaretPosByEdge(int AEdge) const {
  if (FList.empty()) return {0, 0};
  int n = 0;
  switch (AEdge) {
    case 0:
      n = 0;
      break;
    case 1:
      n = Count() - 1;
      break;
    case 2:
      n = IndexOfLeftRight(true);
      break;
    case 3:
      n = IndexOfLeftRight(false);
      break;
    default:
      return {0, 0};
  }
  return {FList[n].PosX, FList[n].PosY};
}

void TKwCarets::SaveToArray(TKwPointArray& APoints) const {
  APoints.clear();
  APoints.reserve(FList.size() * 2);
  for (const auto& c : FList) {
    APoints.push_back({c.PosX, c.PosY});
    APoints.push_back({c.EndX, c.EndY});
  }
}

void TKwCarets::LoadFromArray(const TKwPointArray& APoints) {
  Clear();
  auto notify = std::move(OnCaretChanged);  // one notification for the whole load
  for (size_t i = 0; i + 1 < APoints.size(); i += 2)
    Add(APoints[i].X, APoints[i].Y, APoints[i + 1].X, APoints[i + 1].Y);
  OnCaretChanged = std::move(notify);
  DoChanged();
}

void TKwCarets::UpdateSavedX(bool AValue) {
  for (auto& c : FList) {
    if (!AValue)
      c.SavedX = 0;
    else if (c.SavedX == 0)
      c.SavedX = c.CoordX;
  }
}

void TKwCarets::ClampToLine(int ALine) {
  // A buffer without lines gives -1 here; carets still stay on line 0, the
  // line that typing creates, instead of an index no line ever has.
  ALine = std::max(ALine, 0);
  bool changed = false;
  for (auto& c : FList) {
    if (c.PosY > ALine) c.PosY = ALine, changed = true;
    if (c.EndY > ALine) c.EndY = ALine, changed = true;
  }
  if (changed) DoChanged();
}

}  // namespace palimpa
