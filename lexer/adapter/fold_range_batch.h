// The fold ranges of one parse as the lexer adapter hands them to each
// editor in one piece: records by value in the editor's own form, with
// their hints in one buffer, so that a parse's thousands of ranges reach an
// editor's fold range list by one bulk assignment and cost no allocation
// each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/fold_ranges.h"

namespace palimpa {

class TKwFoldRangeBatch {
 public:
  void Clear();
  // Room for ACount ranges with AHintChars of hints in all.
  void Reserve(size_t ACount, size_t AHintChars) {
    FItems.reserve(ACount);
    FHints.reserve(AHintChars);
  }
  // Ranges come in any order. A range the editor's list would refuse
  // (X < 1, Y < 0, Y2 < Y) is left out: false.
  bool Add(int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple, std::string_view AHint);

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  const std::vector<TKwSynRange>& Items() const { return FItems; }
  const std::string& Hints() const { return FHints; }
  // Whether ARanges holds exactly the batch's ranges, in the batch's order
  // (the fold state aside).
  bool SameAs(const TKwSynRanges& ARanges) const;
  // Replaces ATarget's ranges with a copy of the batch (the list sorts them
  // into its order); nothing is folded.
  void AssignTo(TKwSynRanges& ATarget) const;

 private:
  std::vector<TKwSynRange> FItems;
  std::string FHints;
};

}  // namespace palimpa
