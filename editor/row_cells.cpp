// Cell widths of row text, walked in slices.
#include "editor/row_cells.h"

#include <algorithm>

#include "text/cell_widths.h"

namespace palimpa {

int64_t PieceWidthInHundredths(std::u16string_view APiece, int ATabSize, std::vector<int64_t>& AScratch) {
  constexpr size_t kSlice = 1 << 14;
  int64_t total = 0;
  for (size_t from = 0; from < APiece.size(); from += kSlice) {
    AScratch.clear();
    // Tab stops continue from the cell where the previous slice ended.
    const int64_t startColumn = total / 100;
    // Beyond this the cast to int would overflow, so the walk ends with the width summed so far.
    if (startColumn > INT32_MAX) break;
    CalcCharCellOffsets(APiece.substr(from, kSlice), AScratch, ATabSize, static_cast<int>(startColumn));
    total += AScratch.back();
  }
  return total;
}

// The character that crosses the limit is still counted. With characters of 200 hundredths and
// ACells 3, the starts are 0 and 200, so the result is 2 characters and 4 cells used. ACells of 0
// or less gives 0 for both.
int CharsStartingBefore(std::u16string_view APiece, int ATabSize, int ACells, std::vector<int64_t>& AScratch,
                        int& ACellsUsed) {
  constexpr size_t kSlice = 1 << 14;
  const int64_t limit = int64_t(ACells) * 100;
  int64_t start = 0;
  size_t count = 0;
  while (count < APiece.size() && start < limit) {
    AScratch.clear();
    CalcCharCellOffsets(APiece.substr(count, kSlice), AScratch, ATabSize, static_cast<int>(start / 100));
    const int64_t base = start;
    for (size_t i = 0; i < AScratch.size() && start < limit; ++i) {
      // Offsets are ends relative to the slice, so base is fixed before the loop.
      start = base + AScratch[i];
      ++count;
    }
  }
  ACellsUsed = static_cast<int>(std::min<int64_t>((start + 99) / 100, INT32_MAX));
  return static_cast<int>(count);
}

}  // namespace palimpa
