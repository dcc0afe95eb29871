// Cell offsets and pixel hit-testing over CellWalk.
#include "text/cell_widths.h"

#include <algorithm>
#include <limits>

#include "text/cell_walk.h"
#include "text/char_boundary.h"
#include "text/string_settings.h"

namespace palimpa {

int TabCellCount(int tabSize, int pos) {
  if (pos > MaxTabColumn) return 1;
  tabSize = std::max(tabSize, 1);
  const int before = ((pos - 1) % tabSize + tabSize) % tabSize;  // cells past the last stop
  return tabSize - before;
}

void CalcCharCellOffsets(std::u16string_view s, std::vector<int64_t>& offsets, int tabSize, int startColumn) {
  offsets.resize(s.size());
  CellWalk walk(s, tabSize, startColumn);
  for (int64_t& offset : offsets) offset = walk.Next();
}

std::vector<int64_t> CalcCharCellOffsets(std::u16string_view s, int tabSize, int startColumn) {
  std::vector<int64_t> offsets;
  CalcCharCellOffsets(s, offsets, tabSize, startColumn);
  return offsets;
}

int CharIndexFromPixel(std::u16string_view s, int pixelX, int charWidth, int tabSize, bool allowVirtual,
                       bool& afterEnd) {
  afterEnd = false;
  charWidth = std::max(charWidth, 1);
  if (s.empty()) return allowVirtual ? std::max(pixelX / charWidth + 1, 1) : 1;
  CellWalk walk(s, tabSize, 0);
  int64_t prevPx = 0;
  for (size_t i = 1; !walk.AtEnd(); ++i) {
    int64_t px = walk.Next() * charWidth / 100;
    // A surrogate pair is one character: a click lands before or after it,
    // by the middle of both its units.
    const bool pair = IsInsidePair(s, static_cast<int64_t>(i));
    if (pair) px = walk.Next() * charWidth / 100;
    if (pixelX < (prevPx + px) / 2) return static_cast<int>(i);
    prevPx = px;
    if (pair) ++i;
  }
  afterEnd = true;
  const int64_t length = static_cast<int64_t>(s.size());
  if (!allowVirtual) return static_cast<int>(length + 1);
  // A click right of the last character's middle but left of its end is not
  // a cell before it: no negative excess.
  const int64_t excess = std::max<int64_t>((pixelX - prevPx) / charWidth, 0);
  return static_cast<int>(std::min<int64_t>(length + excess + 1, std::numeric_limits<int>::max()));
}

void CharsFittingColumns(std::u16string_view s, int tabSize, int cells, int& count, int& cellsUsed) {
  count = 0;
  cellsUsed = 0;
  if (s.empty() || cells <= 0) return;
  const int64_t limit = int64_t{cells} * 100;
  CellWalk walk(s, tabSize, 0);
  while (!walk.AtEnd()) {
    const int64_t end = walk.Next();
    if (end >= limit) break;
    ++count;
    cellsUsed = static_cast<int>(end / 100);
  }
}

}  // namespace palimpa
