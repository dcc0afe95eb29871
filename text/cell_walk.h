// Internal to the cell procedures: walks a line character by character and
// gives each character's end offset in hundredths of a cell, so callers can
// stop as soon as they know their answer (long lines are not measured whole).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "text/cell_widths.h"
#include "text/char_classes.h"

namespace palimpa {

class CellWalk {
 public:
  // startColumn: the cell column (from 0) before the first character.
  CellWalk(std::u16string_view s, int tabSize, int startColumn)
      : Text(s),
        TabSize(std::max(tabSize, 1)),
        Pos(startColumn),
        Extra(ExtraSpecialChars),
        Unprintable(ShowUnprintable),
        // Negative settings would make offsets fall; widths never do.
        FullWidth(std::max(FullWidthCharPercent, 0)),
        SpecialSmall(std::max(SpecialCharPercentSmall, 0)),
        SpecialLarge(std::max(SpecialCharPercentLarge, 0)),
        MaxTab(MaxTabColumn) {}

  bool AtEnd() const { return Index >= Text.size(); }

  // The end offset of the next character; only while !AtEnd().
  int64_t Next() {
    const char16_t ch = Text[Index];
    const uint8_t flags = CharClassTable[ch];
    ++Pos;
    int64_t width = 100;
    if (!(Unprintable && (flags & cCharClassControl))) {
      if ((flags & cCharClassSpecial) || Extra.Contains(ch))
        width = ch <= 255 ? SpecialSmall : SpecialLarge;
      else if (flags & cCharClassFullWidth)
        width = FullWidth;
    }
    int64_t multiplier = 1;
    if (ch == u'\t') {
      const int64_t cells = Pos > MaxTab ? 1 : TabCellCount(TabSize, static_cast<int>(Pos));
      multiplier = cells;
      Pos += cells - 1;
    }
    // A combining mark carries the width; the base before it takes no room.
    if (Index + 1 < Text.size() && (CharClassTable[Text[Index + 1]] & cCharClassCombining)) multiplier = 0;
    Offset += multiplier * width;
    ++Index;
    return Offset;
  }

 private:
  std::u16string_view Text;
  size_t Index = 0;
  int TabSize;
  int64_t Pos;  // 1-based cell column of the last character walked
  int64_t Offset = 0;
  CharSetTest Extra;
  bool Unprintable;
  int64_t FullWidth, SpecialSmall, SpecialLarge;
  int64_t MaxTab;
};

}  // namespace palimpa
