// Python names: what may be pasted into Python source the host builds
// without quotes. Texts go in as literals (StrToPythonLiteral of
// app/settings/string_helpers.h).
#pragma once

#include <string_view>

namespace palimpa {

// A name that can stand as a module, class or method name in Python source:
// letters (non-ASCII ones too), digits and "_", not starting with a digit,
// valid UTF-8, not a keyword. Nothing else may be pasted into source unquoted.
bool IsPythonIdentifier(std::string_view name);

}  // namespace palimpa
