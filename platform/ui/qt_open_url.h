// Opening links on Qt through the desktop's URL handlers (no shell).
#pragma once

#include <string>

namespace palimpa {

// Opens ALink when ClassifyUrl accepts it; false when refused or the
// desktop could not open it.
bool QtOpenUrl(const std::u16string& ALink);

}  // namespace palimpa
