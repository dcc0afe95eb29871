// Command-line flags about the program's own files: --dump-default-json
// writes the documented defaults (the shipped settings_default/default.json
// is made with it) and --print-paths lists every folder and file the
// program uses in the mode it runs in.
#pragma once

#include <optional>

namespace palimpa {

// The exit code when the arguments are one of these flags, else empty.
std::optional<int> RunSettingsFlag(int argc, char** argv);

// Lines for the usage text.
extern const char* const cSettingsFlagsUsage;

}  // namespace palimpa
