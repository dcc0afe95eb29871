// UTF-8 <-> UTF-16 conversion for the lexer engine's 8-bit strings (names,
// tags, sub-lexer expressions), which hold UTF-8, and an ASCII-caseless
// comparison of them.
#pragma once

#include <string>
#include <string_view>

namespace palimpa::lexutf {

// Invalid UTF-8 bytes become U+FFFD.
std::u16string FromUtf8(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
bool IsValidUtf8(std::string_view bytes);

// Equal when ASCII letters are compared without case and every other byte
// exactly (names in lexer files, lexer names in the library).
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace palimpa::lexutf
