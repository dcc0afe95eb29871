// Case changes of UTF-16 texts by the simple Unicode case mapping; a result
// always has the length of its input. Word characters are those of
// IsWordChar with the extra characters given.
#pragma once

#include <string>
#include <string_view>

namespace palimpa {

// The first character upper case; each later one lower case after a word
// character and upper case after any other.
std::u16string ToTitleCase(std::u16string_view s, std::u16string_view extraWordChars = {});
// A character that is its own upper-case form becomes lower case, any other
// becomes upper case.
std::u16string InvertCase(std::u16string_view s);
// The first word character of each sentence upper case, the other word
// characters lower case; ".", "!" and "?" end a sentence.
std::u16string ToSentenceCase(std::u16string_view s, std::u16string_view extraWordChars = {});

}  // namespace palimpa
