// Helpers of the text tests: buffers from a compact notation and back.
#pragma once

#include <string>
#include <string_view>

#include "text/line_store.h"

namespace palimpa::test {

// Lines written as text followed by its end: <W> CR LF, <U> LF, <M> CR,
// | none. "abc<U>|" is 'abc' (LF) and the fake line.
std::string Dump(const TKwStrings& s);

// Fills s as a load would from raw bytes (no undo, not modified).
void Load(TKwStrings& s, std::string bytes);

// The raw bytes a save in UTF-8 without a mark would write.
std::string SavedBytes(const TKwStrings& s);

}  // namespace palimpa::test
