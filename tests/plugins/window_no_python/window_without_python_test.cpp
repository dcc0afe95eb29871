// The main window when its Python library cannot be loaded: the console says
// why in two lines and is shown, the Plugins menu is disabled, the plug-in
// commands are still known to the key map, and the editor works.
#include <gtest/gtest.h>

#include <QMenu>

#include "app/settings/settings_unit.h"
#include "app/window/panel_area.h"
#include "app/window/window_panels.h"
#include "plugins/host/console_form.h"
#include "tests/plugins/window/plugin_window.h"
#include "text/utf_convert.h"

namespace palimpa::test {
namespace {

TEST_F(PluginWindow, WithoutPythonTheConsoleSaysWhy) {
  Open();
  EXPECT_TRUE(Plugins->Host().PythonUnavailable());
  EXPECT_EQ(ConsoleLog(),
            "No Python engine (3.x) found. Python plugins don't work now. To make it ok:\n"
            "write option \"pylib\" to user.json. See info in default config: Options / Settings-default.");
  // Shown on its Console tab, the focus left in the text.
  EXPECT_TRUE(Form->Panels().GetShowBottom());
  EXPECT_EQ(Form->Panels().Bottom().TabIndex(), TWindowPanels::cTabConsole);
  EXPECT_FALSE(Form->Panels().Bottom().HasFocusInside());

  ASSERT_NE(Plugins->PluginsMenu(), nullptr);
  EXPECT_FALSE(Plugins->PluginsMenu()->isEnabled());
  EXPECT_GE(AppKeymap.IndexOf(6400), 0) << "the descriptions are read all the same";

  // A line typed is echoed and nothing else happens.
  EnterInConsole("=2+3");
  EXPECT_EQ(Plugins->Console().LogLineCount(), 3);
  EXPECT_EQ(Utf16ToUtf8(Plugins->Console().edConsoleLog.GetStrings().GetLine(2)), ">>> =2+3");

  // The editor takes text as ever.
  TKwSynEdit* E = Form->CurrentEditor();
  ASSERT_NE(E, nullptr);
  Key(WidgetOf(*E), Qt::Key_A, "a");
  EXPECT_EQ(Utf16ToUtf8(E->GetStrings().GetLine(0)), "a");
  E->SetModified(false);
}

}  // namespace
}  // namespace palimpa::test
