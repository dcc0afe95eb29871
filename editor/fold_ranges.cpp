/*
 * Keeps a list of fold ranges in order through single inserts, bulk replacement and line edits,
 * and answers which ranges touch given lines or lie inside one another. A change to the lines or
 * the membership ends in Touch, which just marks the nesting index stale; the next search that
 * needs it rebuilds it whole through EnsureIndex. Fold flags and hints take no part in the index,
 * so changing them leaves it valid. The binary searches rely on the ComesBefore order, so code
 * that writes Y or Y2 must restore that order before it returns.
 */
#include "editor/fold_ranges.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace palimpa {

namespace {

// Room for a usual parse's ranges without regrowth.
constexpr size_t kInitialCapacity = 4000;

// The column takes no part in the order. Ranges with equal lines compare false both ways, as the
// standard sorts and searches require of equal keys.
bool ComesBefore(const TKwSynRange& A, const TKwSynRange& B) { return A.Y != B.Y ? A.Y < B.Y : A.Y2 > B.Y2; }

std::string LinesText(int32_t AY, int32_t AY2) { return std::to_string(AY + 1) + ".." + std::to_string(AY2 + 1); }

}  // namespace

// The checks run before a record exists, so Insert, which calls this first, leaves both the list
// and the hint buffer untouched when it throws.
TKwSynRange TKwSynRange::Create(int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple) {
  if (AX <= 0) throw std::invalid_argument("Incorrect range with x<=0: " + LinesText(AY, AY2));
  if (AY < 0) throw std::invalid_argument("Incorrect range with y<0: " + LinesText(AY, AY2));
  if (AY2 < AY) throw std::invalid_argument("Incorrect range with y>y2: " + LinesText(AY, AY2));
  TKwSynRange r;
  r.X = AX;
  r.Y = AY;
  r.Y2 = AY2;
  r.WithStaple = AWithStaple;
  return r;
}

std::string TKwSynRange::GetText() const { return LinesText(Y, Y2); }

TKwSynRanges::TKwSynRanges() { FItems.reserve(kInitialCapacity); }

void TKwSynRanges::Clear() {
  FItems.clear();
  FHints.clear();
  ++FGeneration;
  Touch();
}

// The indexes of later ranges drop by one. The hint's bytes stay in FHints, and the generation is
// not raised, since the list was not replaced.
void TKwSynRanges::Delete(int N) {
  if (!IsIndexValid(N)) return;
  FItems.erase(FItems.begin() + N);
  Touch();
}

// Looks up the record by its address, not its values: a copy of a listed range gives -1.
int TKwSynRanges::IndexOf(const TKwSynRange* ARange) const {
  if (ARange == nullptr || FItems.empty()) return -1;
  const TKwSynRange* first = FItems.data();
  if (ARange < first || ARange >= first + FItems.size()) return -1;
  return static_cast<int>(ARange - first);
}

// With AY2 = INT32_MIN the key sorts after every range starting on AY, so the result is the number
// of ranges with Y <= AY. ForEachSpanning and FindRanges use it that way to get an end bound.
int TKwSynRanges::PlaceOf(int32_t AY, int32_t AY2) const {
  TKwSynRange key;
  key.Y = AY;
  key.Y2 = AY2;
  const auto it = std::upper_bound(FItems.begin(), FItems.end(), key, ComesBefore);
  return static_cast<int>(it - FItems.begin());
}

// Hints are kept as offsets because appending may move the buffer. Bytes of replaced hints are not
// reclaimed until Clear or Assign.
uint32_t TKwSynRanges::StoreHint(std::string_view AHint) {
  const auto start = static_cast<uint32_t>(FHints.size());
  FHints.append(AHint);
  return start;
}

int TKwSynRanges::Add(int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple, std::string_view AHint) {
  return Insert(Count(), AX, AY, AY2, AWithStaple, AHint);
}

int TKwSynRanges::Insert(int AIndex, int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple, std::string_view AHint) {
  TKwSynRange r = TKwSynRange::Create(AX, AY, AY2, AWithStaple);
  r.HintStart = StoreHint(AHint);
  r.HintLength = static_cast<uint32_t>(AHint.size());
  int at = std::clamp(AIndex, 0, Count());
  // The list is already in order, so comparing with the two neighbours is enough. Adding 4..8 at
  // the end of 2..9, 4..6 fails here, since the longer range goes first, and PlaceOf gives index
  // 1.
  const bool fitsBefore = at == 0 || !ComesBefore(r, FItems[static_cast<size_t>(at - 1)]);
  const bool fitsAfter = at == Count() || !ComesBefore(FItems[static_cast<size_t>(at)], r);
  if (!fitsBefore || !fitsAfter) at = PlaceOf(r.Y, r.Y2);
  FItems.insert(FItems.begin() + at, r);
  Touch();
  return at;
}

void TKwSynRanges::Assign(std::vector<TKwSynRange>&& ARanges, std::string&& AHints) {
  FItems = std::move(ARanges);
  FHints = std::move(AHints);
  // A record that breaks the range rules is left out rather than let it
  // break the order and the searches.
  std::erase_if(FItems, [&](const TKwSynRange& r) {
    // The sum is made in size_t so that, where that is 64 bits wide, a large start plus a length
    // cannot wrap round and pass the test. FHints must already hold the new buffer at this point.
    return r.X < 1 || r.Y < 0 || r.Y2 < r.Y || r.HintStart + static_cast<size_t>(r.HintLength) > FHints.size();
  });
  if (!std::is_sorted(FItems.begin(), FItems.end(), ComesBefore))
    std::stable_sort(FItems.begin(), FItems.end(), ComesBefore);
  ++FGeneration;
  Touch();
}

void TKwSynRanges::ShiftLines(int32_t ALine, int32_t ADelta) {
  if (ADelta == 0 || FItems.empty()) return;
  if (ADelta > 0) {
    // Inserting at 5 by 2 turns 3..8 into 3..10, and inserting at 3 turns it into 5..10. Lines
    // keep their relative order, so no sorting is needed here.
    for (TKwSynRange& r : FItems) {
      if (r.Y >= ALine) r.Y += ADelta;
      if (r.Y2 >= ALine) r.Y2 += ADelta;
    }
  } else {
    const int32_t last = ALine - ADelta - 1;  // the last line deleted
    // A start inside the deleted lines moves to the first line after the cut, an end inside them
    // to the line before it. Deleting 5..7 (ALine 5, ADelta -3) turns 3..6 into 3..4 and 6..10
    // into 5..7.
    auto map = [&](int32_t AY, int32_t AInside) { return AY > last ? AY + ADelta : AY >= ALine ? AInside : AY; };
    for (TKwSynRange& r : FItems) {
      r.Y = map(r.Y, ALine);
      // A range lying wholly in the deleted lines would end before it starts: 5..6 maps to 5 and
      // 4, and the maximum makes it 5..5.
      r.Y2 = std::max(r.Y, map(r.Y2, ALine - 1));
      if (r.IsSimple()) r.Folded = false;
    }
    // Ranges that started in the deleted lines now start on one line: the
    // order by last line may need mending there.
    if (!std::is_sorted(FItems.begin(), FItems.end(), ComesBefore))
      std::stable_sort(FItems.begin(), FItems.end(), ComesBefore);
  }
  Touch();
}

std::string_view TKwSynRanges::Hint(int N) const {
  const TKwSynRange& r = Items(N);
  // The returned view points into FHints, so it must not be kept across a call that adds a hint or
  // replaces the buffer.
  if (r.HintLength == 0 || r.HintStart + static_cast<size_t>(r.HintLength) > FHints.size()) return {};
  return std::string_view(FHints).substr(r.HintStart, r.HintLength);
}

void TKwSynRanges::SetHint(int N, std::string_view AHint) {
  // N is not checked here, so the caller must pass a valid index.
  TKwSynRange& r = FItems[static_cast<size_t>(N)];
  r.HintStart = StoreHint(AHint);
  r.HintLength = static_cast<uint32_t>(AHint.size());
}

void TKwSynRanges::SetAllFolded(bool AFolded) {
  // One-line ranges have nothing to hide and stay unfolded even when folding all.
  for (TKwSynRange& r : FItems) r.Folded = AFolded && !r.IsSimple();
}

int TKwSynRanges::FoldedCount() const {
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const TKwSynRange& r) { return r.Folded; }));
}

bool TKwSynRanges::IsRangeInsideOther(const TKwSynRange& R1, const TKwSynRange& R2) {
  const bool startsBefore = R2.Y < R1.Y || (R2.Y == R1.Y && R2.X <= R1.X);
  // The end may fall one line short: 5..10 counts as inside 3..9. A range also counts as inside
  // itself, which is why callers test IsRangesSame as well.
  return startsBefore && R2.Y2 >= R1.Y2 - 1;
}

bool TKwSynRanges::IsRangesSame(const TKwSynRange& R1, const TKwSynRange& R2) {
  if (&R1 == &R2) return true;
  // The tolerance does not chain: with equal starts, ends 8 and 9 are the same, and so are 9 and
  // 10, but 8 and 10 are not.
  return R1.X == R2.X && R1.Y == R2.Y && std::abs(R1.Y2 - R2.Y2) <= 1;
}

void TKwSynRanges::EnsureIndex() const {
  if (!FIndexValid) BuildIndex();
}

void TKwSynRanges::BuildIndex() const {
  const int n = Count();
  FParent.assign(static_cast<size_t>(n), -1);
  // Parents: ranges still open at a range's first line sit on a stack; the
  // innermost of them that holds the range is its parent. A range ending
  // before the first line can hold no later range, so it leaves the stack.
  std::vector<int32_t> open;
  for (int i = 0; i < n; ++i) {
    const TKwSynRange& r = FItems[static_cast<size_t>(i)];
    if (r.IsSimple()) continue;
    while (!open.empty() && FItems[static_cast<size_t>(open.back())].Y2 < r.Y) open.pop_back();
    // The walk goes from the innermost open range outwards, because ranges may overlap without
    // nesting: with 0..20 and 2..6 open, 4..12 skips the second and gets the first as its parent.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      const TKwSynRange& p = FItems[static_cast<size_t>(*it)];
      if (IsRangeInsideOther(r, p) && !IsRangesSame(r, p)) {
        FParent[static_cast<size_t>(i)] = *it;
        break;
      }
    }
    open.push_back(i);
  }
  // Children lists in list order, one block per parent (slot 0: the top).
  FChildStart.assign(static_cast<size_t>(n) + 2, 0);
  // Counts go one slot past the parent's own, so that the running sum turns them into block
  // starts. For 0..9, 1..4, 6..8 the counts 0,1,2,0,0 become 0,1,3,3,3, and range 0 owns positions
  // 1 and 2.
  for (int i = 0; i < n; ++i)
    if (!FItems[static_cast<size_t>(i)].IsSimple())
      ++FChildStart[static_cast<size_t>(FParent[static_cast<size_t>(i)] + 2)];
  for (size_t s = 1; s < FChildStart.size(); ++s) FChildStart[s] += FChildStart[s - 1];
  FChildren.assign(static_cast<size_t>(FChildStart.back()), 0);
  // A working copy is advanced while filling, as FChildStart itself must keep the block starts for
  // Children.
  std::vector<int32_t> fill(FChildStart.begin(), FChildStart.end() - 1);
  for (int i = 0; i < n; ++i)
    if (!FItems[static_cast<size_t>(i)].IsSimple())
      FChildren[static_cast<size_t>(fill[static_cast<size_t>(FParent[static_cast<size_t>(i)] + 1)]++)] = i;
  // The search tree over the last lines.
  FTreeBase = 1;
  while (FTreeBase < n) FTreeBase *= 2;
  FMaxY2.assign(static_cast<size_t>(FTreeBase) * 2, INT32_MIN);
  // Three ranges ending at 9, 4 and 8 give FTreeBase 4 and leaves 9, 4, 8, INT32_MIN. One-line
  // ranges keep INT32_MIN, which is how ForEachSpanning passes them by.
  for (int i = 0; i < n; ++i) {
    const TKwSynRange& r = FItems[static_cast<size_t>(i)];
    if (!r.IsSimple()) FMaxY2[static_cast<size_t>(FTreeBase + i)] = r.Y2;
  }
  // Runs downwards so that both children of a node are final before their maximum is taken.
  for (int k = FTreeBase - 1; k >= 1; --k)
    FMaxY2[static_cast<size_t>(k)] =
        std::max(FMaxY2[static_cast<size_t>(2 * k)], FMaxY2[static_cast<size_t>(2 * k + 1)]);
  FIndexValid = true;
}

int TKwSynRanges::Parent(int N) const {
  EnsureIndex();
  return IsIndexValid(N) ? FParent[static_cast<size_t>(N)] : -1;
}

std::span<const int32_t> TKwSynRanges::Children(int AParent) const {
  EnsureIndex();
  // The span points into the index, so it holds only until the index is next rebuilt.
  if (AParent < -1 || AParent >= Count()) return {};
  const auto slot = static_cast<size_t>(AParent + 1);
  return std::span<const int32_t>(FChildren).subspan(static_cast<size_t>(FChildStart[slot]),
                                                     static_cast<size_t>(FChildStart[slot + 1] - FChildStart[slot]));
}

int TKwSynRanges::Depth(int N) const {
  int depth = 0;
  // The first Parent call brings the index up to date, so FParent can then be read directly. A
  // parent stands earlier in the list than its child, so the loop ends.
  for (int p = Parent(N); p >= 0; p = FParent[static_cast<size_t>(p)]) ++depth;
  return depth;
}

int TKwSynRanges::FindRangeWithPlusAtLine(int ALine) const {
  TKwSynRange key;
  key.Y = ALine;
  key.Y2 = INT32_MAX;
  // First range with Y >= ALine.
  auto it = std::lower_bound(FItems.begin(), FItems.end(), key, ComesBefore);
  // Of several ranges starting on the line, the one reaching furthest comes first and is returned.
  // This needs just the list order, not the index.
  for (; it != FItems.end() && it->Y == ALine; ++it)
    if (!it->IsSimple()) return static_cast<int>(it - FItems.begin());
  return -1;
}

std::vector<int> TKwSynRanges::FindRanges(int ALine1, int ALine2, int ARange, bool AOnlyFolded, bool ATopLevelOnly,
                                          int ALineMode) const {
  if (ALineMode < cLineModeAll || ALineMode > cLineModeOthers) throw std::invalid_argument("unknown LineMode");
  std::vector<int> found;
  const TKwSynRange* outer = IsIndexValid(ARange) ? &Items(ARange) : nullptr;
  auto consider = [&](int i) {
    const TKwSynRange& r = FItems[static_cast<size_t>(i)];
    if (r.IsSimple() || (AOnlyFolded && !r.Folded)) return;
    if (ALineMode == cLineModeOthers && i == ARange) return;
    if (outer != nullptr && (IsRangesSame(*outer, r) || !IsRangeInsideOther(r, *outer))) return;
    found.push_back(i);
  };
  if (ALineMode == cLineModeContaining) {
    ForEachSpanning(ALine1, ALine2, consider);
  } else if (ALineMode == cLineModeCrossing) {
    ForEachSpanning(ALine2, ALine1, consider);
  } else {
    // The remaining modes take no account of ALine1 and ALine2.
    int from = 0, to = Count();
    if (outer != nullptr) {
      // A range inside the outer one starts on its lines (or the line after
      // its last, by the one-line tolerance).
      TKwSynRange key;
      key.Y = outer->Y;
      key.Y2 = INT32_MAX;
      from = static_cast<int>(std::lower_bound(FItems.begin(), FItems.end(), key, ComesBefore) - FItems.begin());
      to = PlaceOf(outer->Y2 + 1, INT32_MIN);
    }
    for (int i = from; i < to; ++i) consider(i);
  }
  // The filter below needs found in list order, which both the tree descent and the index loop
  // give.
  if (!ATopLevelOnly || found.size() < 2) return found;
  // Drop every range lying inside an earlier found one. Earlier ranges on
  // earlier lines all start before it, so their furthest last line decides;
  // earlier ranges on its own line are compared one by one.
  std::vector<int> kept;
  kept.reserve(found.size());
  int32_t maxY2Before = INT32_MIN;
  size_t lineStart = 0;  // first found position on the current line
  for (size_t k = 0; k < found.size(); ++k) {
    const TKwSynRange& r = FItems[static_cast<size_t>(found[k])];
    // Ends are merged into the maximum only when the line changes, since on one line the columns
    // also decide what is inside.
    if (k > 0 && FItems[static_cast<size_t>(found[k - 1])].Y != r.Y) {
      for (size_t j = lineStart; j < k; ++j)
        maxY2Before = std::max(maxY2Before, FItems[static_cast<size_t>(found[j])].Y2);
      lineStart = k;
    }
    // Of 1..10, 3..11 and 5..20, the second is dropped because 10 >= 11 - 1, and the third is kept
    // because 11 < 19. Dropped ranges count towards the maximum too.
    bool inside = maxY2Before >= r.Y2 - 1 && maxY2Before != INT32_MIN;
    for (size_t j = lineStart; j < k && !inside; ++j)
      inside = IsRangeInsideOther(r, FItems[static_cast<size_t>(found[j])]);
    if (!inside) kept.push_back(found[k]);
  }
  return kept;
}

}  // namespace palimpa
