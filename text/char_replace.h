// Character replacement and truncation on UTF-16 texts.
#pragma once

#include <string>
#include <string_view>

namespace palimpa {

// With ShowUnprintable on, every control character becomes replacement;
// otherwise s is returned unchanged.
std::u16string ReplaceCtrlChars(std::u16string_view s, char16_t replacement);
// Every special character becomes "?".
std::u16string MaskSpecialChars(std::u16string_view s);
// Every CR and LF becomes a space.
std::u16string EolCharsToSpaces(std::u16string_view s);
// Each unit with its two bytes swapped (UTF-16 of the other byte order).
std::u16string SwapBytes(std::u16string_view s);
// s is cut before the first occurrence of sub (unchanged without one).
void TruncateAtText(std::u16string& s, std::u16string_view sub);
// s is cut at the first LF, then at the first CR.
void TruncateAtLineBreak(std::u16string& s);

}  // namespace palimpa
