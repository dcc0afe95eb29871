// What the lexer engine's 8-bit strings (names, tags, sub-lexer expressions,
// all UTF-8) need beyond text/utf_convert.h: the strict forms that lexer
// files rely on, and an ASCII-caseless comparison.
//
// Lexer files write 8-bit strings byte by byte and read a run of bytes back
// as UTF-8 only when it is well-formed (else as Latin-1, the form of older
// files). So a string bound for a file must be well-formed UTF-8: the
// lossless escapes of text/utf_convert.h (lone surrogates, escaped bytes)
// would read back as Latin-1.
#pragma once

#include <string>
#include <string_view>

namespace palimpa::lexutf {

// UTF-8 of the text with every unpaired surrogate (escaped bytes included)
// replaced by U+FFFD: always well-formed.
std::string ToWellFormedUtf8(std::u16string_view utf16);
// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Equal when ASCII letters are compared without case and every other byte
// exactly (names in lexer files, lexer names in the library).
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace palimpa::lexutf
