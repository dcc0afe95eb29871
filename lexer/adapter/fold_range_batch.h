// The fold ranges of one parse as the lexer adapter hands them to each
// editor in one piece: kept by value, sorted by first line (of ranges that
// start on one line, the one reaching furthest first), each with the index
// of the innermost range around it and a children index, so that the
// editor's folding needs no allocation per range and no search for nesting.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

struct TKwFoldRangeItem {
  int32_t X = 1;   // 1-based column of the range's start on its first line
  int32_t Y = 0;   // first line
  int32_t Y2 = 0;  // last line, >= Y
  bool WithStaple = false;
  // The innermost range whose lines hold this one's (Y <= Y, Y2 >= Y2 and
  // earlier in the order), -1 at the top.
  int32_t Parent = -1;
  // The hint's UTF-8 bytes in the batch's hint text (length 0: no hint).
  uint32_t HintStart = 0;
  uint32_t HintLength = 0;
};

class TKwFoldRangeBatch {
 public:
  void Clear();
  // Ranges come in any order; X >= 1, 0 <= Y <= Y2 (the adapter checks).
  void Add(int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple, std::string_view AHint);
  // Sorts and builds the nesting; after the last Add, before reading.
  void Finish();

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  const TKwFoldRangeItem& Item(int AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }
  const std::vector<TKwFoldRangeItem>& Items() const { return FItems; }
  std::string_view Hint(int AIndex) const;
  // The ranges directly inside range AParent (-1: the top-level ranges), in
  // order.
  std::span<const int32_t> Children(int AParent) const;

 private:
  std::vector<TKwFoldRangeItem> FItems;
  std::string FHints;
  // Children of range k (slot k + 1; slot 0 the top level) are
  // FChildren[FChildStart[slot] .. FChildStart[slot + 1]).
  std::vector<int32_t> FChildStart;
  std::vector<int32_t> FChildren;
};

}  // namespace palimpa
