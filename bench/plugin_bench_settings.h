// The settings a plug-in benchmark starts the window with: a private
// portable program folder holding the shipped py folder, the settings unit
// started with the application commands, the default theme and the system's
// Python library. Freed in reverse, the folder removed.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "plugins/engine/py_library.h"

namespace palimpa::bench {

class TPluginBenchSettings {
 public:
  TPluginBenchSettings() {
    namespace fs = std::filesystem;
    std::string base = (fs::temp_directory_path() / "palimpa_bench_XXXXXX").string();
    if (!mkdtemp(base.data())) return;
    FBase = base;
    fs::create_directories(fs::path(base) / "data/lexlib");
    fs::create_directories(fs::path(base) / "settings");
    fs::copy(fs::path(PALIMPA_SOURCE_DIR) / "py", fs::path(base) / "py", fs::copy_options::recursive);
    TSettingsUnitSetup setup;
    setup.Dirs.ExecutablePath = base + "/palimpa";
    setup.FillApplicationCommands = InitKeymapApp;
    SettingsUnitStart(setup);
    ThemeInitDefault(AppTheme);
    AppUiOps.pylib = DefaultPythonLibrary();
  }
  ~TPluginBenchSettings() {
    if (FBase.empty()) return;
    SettingsUnitEnd();
    std::error_code ec;
    std::filesystem::remove_all(FBase, ec);
  }
  TPluginBenchSettings(const TPluginBenchSettings&) = delete;
  TPluginBenchSettings& operator=(const TPluginBenchSettings&) = delete;

  // Empty when the folder could not be made (nothing else was started).
  const std::string& Base() const { return FBase; }

 private:
  std::string FBase;
};

}  // namespace palimpa::bench
