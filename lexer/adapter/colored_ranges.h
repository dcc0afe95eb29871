// Coloured stretches of text that the lexer adapter lays under the tokens'
// own colours (block ranges highlighted by the caret position, sub-lexer
// backgrounds), and the index that answers the colour lookups of painting
// in logarithmic time.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/graphics.h"

namespace palimpa {

class TvdTagBlockCondition;

struct TKwRangeColored {
  int32_t Pos = 0;     // first offset in the buffer text
  int32_t PosEnd = 0;  // exclusive end
  // The first and last token of the block range it comes from; -1 for a
  // sub-lexer background.
  int32_t Token1 = -1;
  int32_t Token2 = -1;
  TColor Color = clNone;                 // the background
  TvdTagBlockCondition* Rule = nullptr;  // the block rule; nil for a sub-lexer background
  // Shown in the view with EditorIndex 0 / 1.
  std::array<bool, 2> Active{};
};

// What one view asks of the coloured ranges, answered by binary search:
//  - the background at an offset: the colour of the last range in list
//    order that is active, paints a background (no rule, or a rule that
//    highlights its whole range) and holds the offset;
//  - the bound range of a token: the first range in list order that is
//    active, highlights its bounds and begins or ends with the token.
// Built from the list when the ranges or their active flags change.
class TKwColoredRangeIndex {
 public:
  void Build(const std::vector<TKwRangeColored>& ARanges, int AEdIndex);
  void Clear();
  // ADefault when no range gives a background there.
  TColor ColorAt(int32_t AOffset, TColor ADefault) const;
  // The index of the range in the list, -1 when none.
  int BoundRangeOfToken(int32_t AToken) const;
  bool Empty() const { return FStarts.empty() && FBounds.empty(); }

 private:
  // Segment k covers [FStarts[k], FStarts[k + 1]) (the last one to the end
  // of the text) and has the background FColors[k], clNone for none.
  std::vector<int32_t> FStarts;
  std::vector<TColor> FColors;
  // (token, range index) sorted by token, the first range of each token.
  std::vector<std::pair<int32_t, int32_t>> FBounds;
};

}  // namespace palimpa
