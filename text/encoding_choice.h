// Encodings named on the command line ("utf8", "utf8bom", "utf16le",
// "cp1251", ...) and loading a file in one of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/line_store.h"

namespace palimpa {

struct EncodingChoice {
  bool Auto = false;  // detect on load, save as found
  TKwTextEncoding Encoding = cTextEncUtf8;
  bool WithBom = false;
  std::string CodePage;  // ANSI: a code-page name, empty = the ANSI setting
};

// Names: auto; utf8, utf8bom; utf16le, utf16be (with mark), utf16le-nobom,
// utf16be-nobom; ansi (the ANSI code-page setting); any code-page name the
// converter knows (cp1251, iso88591, koi8, macintosh, cp932, ...).
std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name);

// The name of the buffer's current encoding in the same terms.
std::string EncodingChoiceName(const TKwStrings& strings);

// Loads fileName for choice: a file with a byte-order mark is read as its
// mark says; with choice Auto, UTF-8 or a marked UTF-16 the encoding is
// detected; a code page or unmarked UTF-16 is read as chosen. The buffer
// keeps the encoding it was read in (see ApplyEncodingChoice).
void LoadFileAs(TKwStrings& strings, const std::string& fileName, const EncodingChoice& choice);

// Sets the buffer to save in choice (Auto leaves it as loaded).
void ApplyEncodingChoice(TKwStrings& strings, const EncodingChoice& choice);

}  // namespace palimpa
