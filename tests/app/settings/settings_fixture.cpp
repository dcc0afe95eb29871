// The settings test fixture.
#include "tests/app/settings/settings_fixture.h"

#include <filesystem>

#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"

namespace palimpa::test {

// Points the folders of the run at a temporary folder before each test, fills the option records
// and the theme with defaults, and sends message boxes to Box. TearDown takes the box out again
// and resets the message texts.
void SettingsTest::SetUp() {
  std::filesystem::create_directories(Dir.Path("data/lexlib"));
  TAppDirsSetup setup;
  setup.ExecutablePath = Dir.Path("palimpa");
  InitAppDirs(setup);
  ASSERT_TRUE(AppPortableMode());
  SetEditorOpsDefaults(AppEditorOps);
  SetUiOpsDefaults(AppUiOps);
  ThemeInitDefault(AppTheme);
  SetAppMessageBox(&Box);
}

void SettingsTest::TearDown() {
  // Box is a member of this fixture, so the global pointer has to be cleared before the fixture is
  // destroyed.
  SetAppMessageBox(nullptr);
  ResetMessageTexts();
}

std::string SettingsTest::WriteSetting(const std::string& AName, const std::string& AContent) {
  return Dir.Write("settings/" + AName, AContent);
}

}  // namespace palimpa::test
