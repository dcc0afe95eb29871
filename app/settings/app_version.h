// The program's version text, as the about dialog shows it and the plug-in
// API answers it.
#pragma once

namespace palimpa {

inline constexpr const char* cAppExeVersion = "1.6.5.0";

}  // namespace palimpa
