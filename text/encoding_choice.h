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

// Loads fileName into strings read as choice: a file that starts with the
// choice's byte-order mark has it skipped; otherwise the bytes are decoded in
// the choice's encoding as they stand. Afterwards the buffer saves in that
// choice. Auto detects.
void LoadFileAs(TKwStrings& strings, const std::string& fileName, const EncodingChoice& choice);

// Sets the buffer to save in choice (Auto leaves it as loaded).
void ApplyEncodingChoice(TKwStrings& strings, const EncodingChoice& choice);

}  // namespace palimpa
