// Simple (one-to-one) Unicode case mapping of single characters and of
// UTF-16 texts. A mapping never changes the length of a text: characters
// whose case form is several characters (sharp s, ligatures) keep themselves.
#pragma once

#include <string>
#include <string_view>

namespace palimpa {

// Upper- and lower-case form of one code point; a code without one (and any
// value that is not a code point) is returned unchanged.
char32_t UpperCaseOf(char32_t c);
char32_t LowerCaseOf(char32_t c);

// The same for one UTF-16 unit taken on its own (a surrogate keeps itself).
char16_t UpperCaseOf(char16_t c);
char16_t LowerCaseOf(char16_t c);

// Whole texts, by code point: a surrogate pair is mapped as one character,
// an unpaired surrogate keeps itself. The result has the length of s.
std::u16string ToUpperCase(std::u16string_view s);
std::u16string ToLowerCase(std::u16string_view s);

}  // namespace palimpa
