// The word-wrap break search: where a line is cut when wrapped at a width.
#pragma once

#include <string_view>

namespace palimpa {

// How many characters of s go into the first row when the line is wrapped
// at width cells. Breaks fall between two characters that are not both
// word characters (extraWordChars and WrapPunctuation count as word
// characters), never inside the leading blanks or a surrogate pair (a high
// surrogate ending s counts as cut from its pair); with noSpaceAtStart no row
// starts with a space or tab. For a non-empty s the result is always within
// 1..length, so a wrap loop always advances and never passes the end.
int FindWrapPos(std::u16string_view s, int width, int tabSize, std::u16string_view extraWordChars, bool noSpaceAtStart);

}  // namespace palimpa
