// The cell model of a line: tab stops, the width of every character in
// hundredths of a cell, and the conversions between characters, cells and
// pixels used by painting and hit-testing. Character indexes are 1-based.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace palimpa {

// Cells taken by a tab starting at the 1-based cell column pos: 1 beyond
// MaxTabColumn, else up to the next multiple of tabSize. A tab size below 1
// counts as 1.
int TabCellCount(int tabSize, int pos);

// offsets[i] := the total width of the first i+1 characters, in hundredths of
// a cell; startColumn is the cell column (from 0) before the first character.
// 64-bit: a long line of wide characters passes 2^31 hundredths.
void CalcCharCellOffsets(std::u16string_view s, std::vector<int64_t>& offsets, int tabSize, int startColumn = 0);
std::vector<int64_t> CalcCharCellOffsets(std::u16string_view s, int tabSize, int startColumn = 0);

// The 1-based character index at which a click at pixelX lands (left of a
// character's middle lands before it; a surrogate pair is one character, so
// the result never falls inside one). afterEnd tells that it lies beyond the
// last character; allowVirtual then counts whole cells past the end. A char
// width below 1 counts as 1.
int CharIndexFromPixel(std::u16string_view s, int pixelX, int charWidth, int tabSize, bool allowVirtual,
                       bool& afterEnd);

// count := the leading characters that end before cells; cellsUsed := the
// whole cells they take.
void CharsFittingColumns(std::u16string_view s, int tabSize, int cells, int& count, int& cellsUsed);

}  // namespace palimpa
