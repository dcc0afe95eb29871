// The settings part of a start.
#include "app/window/main_startup.h"

#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/settings/options_file.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"

namespace palimpa {

// The settings unit must start first, as it sets up the folders the options path comes from and
// the defaults that LoadOptions then overrides with the user's values.
bool StartMainSettings(const TAppDirsSetup& ADirs) {
  TSettingsUnitSetup setup;
  setup.Dirs = ADirs;
  setup.FillApplicationCommands = InitKeymapApp;
  SettingsUnitStart(setup);
  ThemeInitDefault(AppTheme);
  return LoadOptions(GetAppPath(cPathUserJson), AppEditorOps, AppUiOps).Parsed;
}

}  // namespace palimpa
