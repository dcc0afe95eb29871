// The settings the main window's tests start from: a portable program
// folder in a temporary folder, the settings unit started with the
// application commands, message boxes answered by the script.
#pragma once

#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "tests/app/settings/settings_fixture.h"
#include "widgets/buttons.h"

namespace palimpa::test {

class WindowSettingsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    TSettingsUnitSetup setup;
    setup.Dirs.ExecutablePath = Dir.Path("palimpa");
    setup.FillApplicationCommands = InitKeymapApp;
    SettingsUnitStart(setup);
    SetAppMessageBox(&Box);
    FButtonTheme = ButtonTheme;
  }
  // Callers free their window first.
  void TearDown() override {
    EXPECT_TRUE(Box.Answers.empty()) << "boxes left unanswered";
    SettingsUnitEnd();
    // The window gives all buttons its interface font.
    ButtonTheme = FButtonTheme;
    SettingsTest::TearDown();
  }

 private:
  TKwButtonTheme FButtonTheme;
};

}  // namespace palimpa::test
