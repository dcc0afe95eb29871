// The settings flags of the program.
#include "app/settings_flags.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/app_paths.h"
#include "app/settings/option_table.h"
#include "platform/base/atomic_write.h"

namespace palimpa {

// Recognises two command-line flags, does the work of the one given and returns the exit code; an
// empty result leaves the arguments to the caller.
const char* const cSettingsFlagsUsage =
    "  palimpa --dump-default-json [FILE]\n"
    "                                write the default options (default.json) to\n"
    "                                FILE or the standard output\n"
    "  palimpa --print-paths         print the folders and files the program uses\n";

std::optional<int> RunSettingsFlag(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  // argc counts the program name, so 2 means no FILE and 3 means one; a further argument makes the
  // flag unrecognised.
  if (std::strcmp(argv[1], "--dump-default-json") == 0 && argc <= 3) {
    const std::string text = DefaultOptionsJson();
    if (argc == 3) {
      AtomicWriteFile(argv[2], text);
    } else {
      // Written by length, so no line feed is added to the text.
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return 0;
  }
  if (std::strcmp(argv[1], "--print-paths") == 0 && argc == 2) {
    TAppDirsSetup setup;
#ifdef PALIMPA_INSTALL_DATADIR
    setup.InstallDataFolder = PALIMPA_INSTALL_DATADIR;
#endif
    // The report comes after this call, because it describes the folders set up here.
    InitAppDirs(setup);
    std::fputs(AppPathsReport().c_str(), stdout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace palimpa
