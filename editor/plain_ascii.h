// Shortcuts for the commonest lines, plain ASCII: their UTF-16 columns are
// their bytes and every printable character takes one cell, so rows and
// caret positions on them need no conversion and no measuring.
#pragma once

#include <string_view>

namespace palimpa {

// The cells of UTF-8 text of printable ASCII and tabs (tabs counted from
// cell 0), or -1 for any other text.
int PlainAsciiCells(std::string_view AUtf8, int ATabSize);

// True when the first ACount bytes of AUtf8 (all there are when fewer) are
// ASCII, so that they are as many UTF-16 units.
bool IsAsciiPrefix(std::string_view AUtf8, size_t ACount);

}  // namespace palimpa
