// The main window when its Python library cannot be loaded: the console says
// why in two lines and is shown, the Plugins menu is disabled, the plug-in
// commands are still known to the key map, and the editor works. And what
// the window keeps without Python: the panels in the session, the history
// file even when it was broken.
#include <gtest/gtest.h>

#include <QMenu>
#include <fstream>

#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/main_menus.h"
#include "app/window/main_toolbar.h"
#include "app/window/panel_area.h"
#include "app/window/window_panels.h"
#include "editor/commands.h"
#include "editor/editor_types.h"
#include "editor/folding.h"
#include "platform/base/json_config.h"
#include "plugins/host/console_form.h"
#include "tests/plugins/window/plugin_window.h"
#include "text/utf_convert.h"
#include "widgets/buttons.h"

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

TEST_F(PluginWindow, WithoutPythonCommandCodesOfMenusAndButtonsStillRun) {
  Open();
  TPluginUi& ui = Plugins->Ui();
  TKwSynEdit* E = Form->CurrentEditor();
  ASSERT_NE(E, nullptr);
  Key(WidgetOf(*E), Qt::Key_A, "a");
  Key(WidgetOf(*E), Qt::Key_B, "b");
  // Select all, from a toolbar button and from an item in the Edit menu.
  const std::string selectAll = std::to_string(cCmdSelectionSelectAll);
  ui.ToolbarAdd("All;-1;" + selectAll + ";All");
  TKwButtonsToolbar& bar = Form->Toolbar().Toolbar();
  bar.GetButton(bar.ButtonCount() - 1)->DoClick();
  EXPECT_EQ(E->GetTextSelected(), u"ab");
  E->DoCommand(cCmdCaretCharRight, u"");
  ASSERT_EQ(E->GetTextSelected(), u"");
  ASSERT_NE(ui.MenuAdd("top-edit;" + selectAll + ";Everything"), "");
  QMenu* edit = Form->Menus().Menu("mnuEdit");
  ASSERT_NE(edit, nullptr);
  QAction* item = edit->actions().back();
  EXPECT_EQ(item->text().section('\t', 0, 0), "Everything");
  item->trigger();
  EXPECT_EQ(E->GetTextSelected(), u"ab");
  E->SetModified(false);
}

TEST_F(PluginWindow, SessionKeepsThePanels) {
  Open();
  Form->DoCommand(cmd_UiHideSidePanel);
  Form->DoCommand(cmd_UiShowBottomPanelOutput);
  Form->Panels().SetSizes(170, 130);
  Pump();
  Close();
  TJsonConfig session;
  session.LoadFile(SessionPath());
  EXPECT_FALSE(session.GetBool("/panels/side_show", true));
  EXPECT_TRUE(session.GetBool("/panels/bottom_show", false));
  EXPECT_EQ(session.GetInt("/panels/bottom_size", 0), 130);

  // The history says otherwise; the session, read after it, wins.
  TJsonConfig history;
  history.LoadFile(HistoryPath());
  history.SetBool("show_sidepanel", true);
  history.SetBool("show_bottom", false);
  history.SaveFile(HistoryPath());
  Open();
  EXPECT_FALSE(Form->Panels().GetShowSidePanel());
  EXPECT_TRUE(Form->Panels().GetShowBottom());
  EXPECT_EQ(Form->Panels().Bottom().height(), 130);
}

TEST_F(PluginWindow, HistoryFileThatDoesNotParseIsKeptAside) {
  std::ofstream(HistoryPath()) << "{\"list_console\": [\"lost?\"";
  Open();
  EXPECT_TRUE(Plugins->Console().History().empty());
  ASSERT_EQ(Box.Shown.size(), 1u) << "the reason is shown";
  EXPECT_NE(Box.Shown[0].Text.find(HistoryPath()), std::string::npos);
  EnterInConsole("=1");
  Close();
  // The broken file stays beside, byte for byte; a fresh one holds this run.
  EXPECT_EQ(ReadTextFile(HistoryPath() + ".bad"), "{\"list_console\": [\"lost?\"");
  TJsonConfig saved;
  saved.LoadFile(HistoryPath());
  EXPECT_EQ(saved.GetStringList("/list_console"), std::vector<std::string>{"=1"});
}

// A Translations menu a plug-in placed lists the languages as the window's
// does; choosing one there translates the window and the console it hosts.
TEST_F(PluginWindow, PlacedTranslationsMenuChoosesALanguage) {
  WriteTextFile(Dir / "data/lang/Deutsch.ini", ReadTextFile(SourcePath("data/lang/Deutsch.ini")));
  Open();
  TPluginUi& ui = Plugins->Ui();
  ASSERT_NE(ui.MenuAdd("top-edit;langs;Sprachen"), "");
  QMenu* edit = Form->Menus().Menu("mnuEdit");
  ASSERT_NE(edit, nullptr);
  QMenu* placed = edit->actions().back()->menu();
  ASSERT_NE(placed, nullptr);
  std::vector<std::string> captions;
  for (QAction* A : placed->actions()) captions.push_back(A->text().toStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{"English (built-in)", "Deutsch"}));
  placed->actions()[1]->trigger();
  Pump();
  EXPECT_EQ(TMainMenus::CaptionOf(*Form->Menus().Item("mnuFile")).toStdString(), "&Datei");
  const auto& log = Plugins->Console().edConsoleLog.PopupTextDefault->Items;
  EXPECT_EQ(log[size_t(Plugins->Console().mnuConsoleClear)].Caption, u"Leeren");
  EXPECT_EQ(Plugins->Console().edConsoleInput.PopupItemCut()->Caption, u"Ausschneiden");
  // The placed copy was filled again with the check moved.
  ASSERT_EQ(placed->actions().size(), 2);
  EXPECT_TRUE(placed->actions()[1]->isChecked());
  // The run's global texts back to English for the tests after this one.
  AppLanguageName().clear();
  ResetMessageTexts();
  MsgEditorWait = u"Wait...";
  MsgScrollHintLine = u"Line";
  MsgFoldAll = u"Fold all";
  MsgUnfoldAll = u"Unfold all";
  MsgFoldLevel = u"Fold level";
}

}  // namespace
}  // namespace palimpa::test
