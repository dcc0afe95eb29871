// Part of a stored line in UTF-16 without converting the whole line: caret
// geometry on a huge line needs only the characters of one row, or of one
// row's prefix.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace palimpa {

// The units [AFrom, AFrom + ACount) of Utf8ToUtf16(AUtf8) (fewer at the
// end of the line). Converts from a point where decoding can restart near
// AFrom, counting the units before it without converting them.
std::u16string LineSliceUtf16(std::string_view AUtf8, size_t AFrom, size_t ACount);

// Column AX of a stored line moved out of a surrogate pair, as
// SnapToCharBoundary (text/char_boundary.h) does on UTF-16 text: only the two
// units around AX are converted, and none when the bytes before AX are ASCII.
int SnapLineColumn(std::string_view AUtf8, int AX, bool AToEnd);

}  // namespace palimpa
