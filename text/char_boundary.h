// Columns between whole characters. Columns count UTF-16 units, so a
// character outside the Basic Multilingual Plane takes two columns (a
// surrogate pair). The column between its two units is no place for a caret,
// an insertion or the edge of a deletion: either half alone stands for no
// character, and a line holding one is stored as a broken sequence.
//
// Every caret move, edit and hit test lands on a boundary through these:
// the caret commands, the range edits of the text buffer, the column
// conversions and the pixel-to-column search that clicks use.
#pragma once

#include <cstdint>
#include <string_view>

namespace palimpa {

constexpr bool IsHighSurrogate(char16_t ACh) { return ACh >= 0xD800 && ACh <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t ACh) { return ACh >= 0xDC00 && ACh <= 0xDFFF; }

// Column AX of AText lies between the two units of a surrogate pair.
constexpr bool IsInsidePair(std::u16string_view AText, int64_t AX) {
  return AX > 0 && AX < static_cast<int64_t>(AText.size()) && IsHighSurrogate(AText[static_cast<size_t>(AX - 1)]) &&
         IsLowSurrogate(AText[static_cast<size_t>(AX)]);
}

// AX itself, or, when it lies inside a pair, the pair's start (AToEnd false)
// or its end. Columns past the end (virtual space) are boundaries.
constexpr int SnapToCharBoundary(std::u16string_view AText, int AX, bool AToEnd) {
  if (!IsInsidePair(AText, AX)) return AX;
  return AToEnd ? AX + 1 : AX - 1;
}

// The column one character right of AX (one unit past the end).
constexpr int NextCharColumn(std::u16string_view AText, int AX) {
  return IsInsidePair(AText, int64_t(AX) + 1) ? AX + 2 : AX + 1;
}

// The column one character left of AX.
constexpr int PrevCharColumn(std::u16string_view AText, int AX) {
  return IsInsidePair(AText, int64_t(AX) - 1) ? AX - 2 : AX - 1;
}

}  // namespace palimpa
