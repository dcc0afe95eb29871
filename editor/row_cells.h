// Cell widths of the text of one row, measured in slices so that a huge
// unwrapped line needs no offset per character at once: shared by painting,
// the scroll range and the link search around the characters in view.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace palimpa {

// A row draws at most this many characters.
inline constexpr int kRowCharsMax = 999;

// The width of a row's text in hundredths of a cell.
int64_t PieceWidthInHundredths(std::u16string_view APiece, int ATabSize, std::vector<int64_t>& AScratch);

// The leading characters that start left of cell column ACells, and the
// cell where they end (rounded up).
int CharsStartingBefore(std::u16string_view APiece, int ATabSize, int ACells, std::vector<int64_t>& AScratch,
                        int& ACellsUsed);

}  // namespace palimpa
