// The encoding names the program shows and stores ("UTF-8 with BOM",
// "cp1251", ...) for a buffer's encoding, byte-order-mark flags and code
// page.
#pragma once

#include <string>

#include "text/line_store.h"

namespace palimpa {

// "ANSI" (the ANSI code-page setting), a code-page name, "UTF-8",
// "UTF-8 with BOM", "UTF-16 LE", "UTF-16 LE with BOM", "UTF-16 BE",
// "UTF-16 BE with BOM"; "?" for an encoding value outside these.
std::string BufferEncodingName(const TKwStrings& AStrings);
// The same names; any other name makes the buffer ANSI in that code page.
// A name equal to the current one changes nothing.
void SetBufferEncodingName(TKwStrings& AStrings, const std::string& AName);

}  // namespace palimpa
