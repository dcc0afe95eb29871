// The fold ranges of one editor: blocks of lines the user can collapse to
// their first line. Ranges are kept by value in one vector, ordered by first
// line (of ranges starting on one line, the one reaching furthest first),
// with their hints in one shared buffer, so a parse's thousands of ranges
// cost no allocation each. A nesting index (parent and children of every
// range) and a search tree over the last lines are built in one pass when
// first needed after a change, so the line lookups stay logarithmic.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

struct TKwSynRange {
  int32_t X = 1;   // 1-based column of the range's start on its first line, >= 1
  int32_t Y = 0;   // first line, >= 0
  int32_t Y2 = 0;  // last line, >= Y
  bool Folded = false;
  bool WithStaple = false;
  // The hint's UTF-8 bytes in the owning list's hint buffer (length 0: the
  // default "...").
  uint32_t HintStart = 0;
  uint32_t HintLength = 0;

  // Checks the fields as the range constructor does; throws
  // std::invalid_argument with the range's text on the first failure.
  static TKwSynRange Create(int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple);
  bool IsSimple() const { return Y == Y2; }
  bool IsLineInside(int32_t ALine) const { return Y <= ALine && ALine <= Y2; }
  // The lines 1-based, "Y+1..Y2+1".
  std::string GetText() const;
};

enum TKwRangeLineMode : int {
  cLineModeAll = 0,
  cLineModeContaining = 1,  // Y <= ALine1 and Y2 >= ALine2
  cLineModeCrossing = 2,    // Y <= ALine2 and Y2 >= ALine1
  cLineModeOthers = 3,      // every range but the given one
};

class TKwSynRanges {
 public:
  TKwSynRanges();

  // ---- The list ----
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsIndexValid(int N) const { return N >= 0 && N < Count(); }
  const TKwSynRange& Items(int N) const { return FItems[static_cast<size_t>(N)]; }
  std::span<const TKwSynRange> All() const { return FItems; }
  void Clear();
  void Delete(int N);  // an invalid index is ignored
  int IndexOf(const TKwSynRange* ARange) const;
  // A new range (checked as by TKwSynRange::Create) at its place in the
  // order; returns its index. Adding in the order (the adapter's way) costs
  // O(1) each.
  int Add(int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple, std::string_view AHint);
  // Inserts at AIndex when that keeps the order, else at the range's place.
  int Insert(int AIndex, int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple, std::string_view AHint);

  // ---- Bulk ----
  // Takes a whole parse's ranges: records whose HintStart/HintLength point
  // into AHints. Records in any order are sorted (stably) first; a record
  // breaking X >= 1, 0 <= Y <= Y2, or with a hint outside AHints, is left
  // out. Folded flags are taken as they come.
  void Assign(std::vector<TKwSynRange>&& ARanges, std::string&& AHints);
  // Follows lines inserted into or deleted from the text, so that ranges
  // stay on their lines until new ones come: ADelta > 0 lines were inserted
  // at ALine, ADelta < 0 lines ALine .. ALine - ADelta - 1 were deleted.
  // Ranges below move; a range holding the change grows or shrinks (one
  // that loses all its lines but one becomes simple and unfolded).
  void ShiftLines(int32_t ALine, int32_t ADelta);
  // Changes whenever the list is replaced (Clear, Assign).
  uint64_t Generation() const { return FGeneration; }

  // ---- Range state ----
  std::string_view Hint(int N) const;
  void SetHint(int N, std::string_view AHint);
  void SetFolded(int N, bool AFolded) { FItems[static_cast<size_t>(N)].Folded = AFolded; }
  void SetAllFolded(bool AFolded);
  int FoldedCount() const;

  // ---- Relations (the list's own rules) ----
  // R2 starts at or before R1 (as (Y, X) positions) and R2.Y2 >= R1.Y2 - 1.
  static bool IsRangeInsideOther(const TKwSynRange& R1, const TKwSynRange& R2);
  // Equal X and Y with Y2 differing by at most 1 (or the same object).
  static bool IsRangesSame(const TKwSynRange& R1, const TKwSynRange& R2);

  // ---- Searches (simple ranges are never found) ----
  // Indexes in list order; ARange -1 for none. ALineMode outside 0..3 throws
  // std::invalid_argument("unknown LineMode").
  std::vector<int> FindRanges(int ALine1, int ALine2, int ARange, bool AOnlyFolded, bool ATopLevelOnly,
                              int ALineMode) const;
  // The first range that is not simple and starts on the line, -1 if none.
  int FindRangeWithPlusAtLine(int ALine) const;
  // Calls AVisit(index) for each range, not simple, with Y <= AMaxY and
  // Y2 >= AMinY2, in list order: O(log R) plus the ranges found.
  template <class AFunc>
  void ForEachSpanning(int AMaxY, int AMinY2, AFunc&& AVisit) const;

  // ---- Nesting index ----
  // The innermost range holding range N (IsRangeInsideOther, not the same
  // range), -1 at the top; simple ranges are outside the index (-1, no
  // children).
  int Parent(int N) const;
  // The ranges directly inside range AParent (-1: the top-level ranges), in
  // list order.
  std::span<const int32_t> Children(int AParent) const;
  // Depth in the nesting: 0 for a top-level range.
  int Depth(int N) const;

 private:
  void Touch() { FIndexValid = false; }
  void EnsureIndex() const;
  void BuildIndex() const;
  // Index at which a range (Y, Y2) goes to keep the order (after equal keys).
  int PlaceOf(int32_t AY, int32_t AY2) const;
  uint32_t StoreHint(std::string_view AHint);

  // Invariant: ordered by Y ascending, then Y2 descending; equal keys keep
  // the order they came in.
  std::vector<TKwSynRange> FItems;
  std::string FHints;
  uint64_t FGeneration = 0;

  // Built by BuildIndex when FIndexValid is false; mutable because the
  // searches build it lazily.
  mutable bool FIndexValid = false;
  mutable std::vector<int32_t> FParent;
  // Children of range k are FChildren[FChildStart[k + 1] .. FChildStart[k + 2]);
  // slot 0 holds the top level.
  mutable std::vector<int32_t> FChildStart;
  mutable std::vector<int32_t> FChildren;
  // Max of Y2 over every node of a complete binary tree on the list (leaves
  // from FTreeBase), INT32_MIN for simple ranges and padding.
  mutable std::vector<int32_t> FMaxY2;
  mutable int FTreeBase = 1;
};

template <class AFunc>
void TKwSynRanges::ForEachSpanning(int AMaxY, int AMinY2, AFunc&& AVisit) const {
  EnsureIndex();
  if (FItems.empty()) return;
  // Ranges with Y <= AMaxY form a prefix of the list.
  const int end = PlaceOf(AMaxY, INT32_MIN);
  if (end <= 0) return;
  // Iterative descent in list order over nodes whose Y2 maximum reaches AMinY2.
  struct TFrame {
    int Node, Lo, Hi;
  };
  TFrame stack[64];
  int top = 0;
  stack[top++] = {1, 0, FTreeBase};
  while (top > 0) {
    const TFrame f = stack[--top];
    if (f.Lo >= end || FMaxY2[static_cast<size_t>(f.Node)] < AMinY2) continue;
    if (f.Hi - f.Lo == 1) {
      AVisit(f.Lo);
      continue;
    }
    const int mid = (f.Lo + f.Hi) / 2;
    stack[top++] = {f.Node * 2 + 1, mid, f.Hi};
    stack[top++] = {f.Node * 2, f.Lo, mid};
  }
}

}  // namespace palimpa
