// app_proc and app_log from Python in the main window: the cases tables, and
// what they change in the window, the plug-in tables and the key map.
#include <gmock/gmock.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>

#include "app/documents/editor_frame.h"
#include "app/settings/plugin_tables.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/panel_area.h"
#include "app/window/window_panels.h"
#include "editor/keymap.h"
#include "platform/base/file_access.h"
#include "plugins/engine/handle_registry.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/api_log.h"
#include "plugins/host/console_form.h"
#include "tests/plugins/window/plugin_window.h"
#include "widgets/listbox.h"

namespace palimpa::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// Drives app_proc and app_log through Python expressions in a main window and then checks the
// effect from C++, in the plug-in tables, key map, panels, tabs and console. Two tests only run
// Python case scripts and read the failure count at the end of their report. Values cross between
// the two languages as text: Eval returns a result in printed form, and a control's handle is a
// decimal number that the handle registry turns back into a pointer.
class AppProcLog : public PluginWindow {
 protected:
  void SetUp() override {
    PluginWindow::SetUp();
    if (!WindowProcess().Engine) GTEST_SKIP();
    // Lexers, so the key map has lexer items next to the commands.
    for (const char* name : {"INI.lcf", "JSON.lcf"})
      std::filesystem::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/" + name,
                                 Dir / (std::string("data/lexlib/") + name));
    // The lexer files must be in place before the window opens. The star import then supplies the
    // PROC_ and APPLOG_ names that the expressions use.
    Open();
    ASSERT_TRUE(WindowProcess().Engine->ExecStatements("import palimpa_api\nfrom palimpa import *"));
  }

  // runpy runs the script afresh and returns its globals as a dictionary, kept in _cases so that
  // the second step can call its report function. The raw string keeps backslashes in the path
  // from being read as escapes.
  std::string RunCases(const std::string& AFile) {
    EXPECT_TRUE(WindowProcess().Engine->ExecStatements(
        "import runpy\n_cases = runpy.run_path(r'" PALIMPA_TEST_DATA "/" + AFile + "')"));
    return Eval("_cases['report']()");
  }
};

TEST_F(AppProcLog, AppProcCases) {
  const std::string report = RunCases("app_proc_cases.py");
  EXPECT_THAT(report, EndsWith(" 0 failed")) << report;
}

TEST_F(AppProcLog, AppLogCases) {
  const std::string report = RunCases("app_log_cases.py");
  EXPECT_THAT(report, EndsWith(" 0 failed")) << report;
}

TEST_F(AppProcLog, CommandsOfTheKeyMapLeaveOutLexerAndPluginItems) {
  int lexerItem = -1, appItem = -1;
  for (int i = 0; i < AppKeymap.Count(); ++i) {
    const int code = AppKeymap.Items(i)->Command;
    // The first lexer item is enough. An index still at -1 after the loop fails the assertions
    // below before it can be sent to Python.
    if (code >= 6000 && code <= 6398 && lexerItem < 0) lexerItem = i;
    if (code == cmd_FileNewFile) appItem = i;
  }
  ASSERT_GE(lexerItem, 0);
  ASSERT_GE(appItem, 0);
  // The command is asked for by its position in the key map, not by its code, so the index found
  // above is passed as it is.
  EXPECT_EQ(Eval("palimpa_api.app_proc(PROC_GET_COMMAND, '" + std::to_string(lexerItem) + "')"), "None");
  const std::string item = Eval("palimpa_api.app_proc(PROC_GET_COMMAND, '" + std::to_string(appItem) + "')");
  EXPECT_THAT(item, HasSubstr("(" + std::to_string(cmd_FileNewFile) + ", '" + AppKeymap.Items(appItem)->Name + "'"));
}

TEST_F(AppProcLog, EventsAndSubcommandsReachThePluginTables) {
  TAppPluginTables& T = Plugins->Host().Tables();
  // The fields are module, events, lexers and keys. Each plus after an event name raises its
  // priority by one, so "on_save++" is stored with priority 2.
  Eval("palimpa_api.app_proc(PROC_SET_EVENTS, 'plim_new;on_open,on_save++;Python;13')");
  const auto it = std::find_if(T.Events.begin(), T.Events.end(),
                               [](const TAppPluginEvent& E) { return E.PluginModule == "plim_new"; });
  ASSERT_NE(it, T.Events.end());
  EXPECT_TRUE(it->EventSet.test(cEventOnOpen));
  EXPECT_EQ(it->EventPriority[cEventOnSaveAfter], 2);
  EXPECT_EQ(it->LexerList, "Python");
  EXPECT_EQ(it->KeyList, "13");
  // An empty list of events unsubscribes the same entry.
  Eval("palimpa_api.app_proc(PROC_SET_EVENTS, 'plim_new;;;')");
  // The iterator from the search above is still used here, which relies on the entry being emptied
  // in place and not removed from the table.
  EXPECT_TRUE(it->EventSet.none());

  const int before = AppKeymap.Count();
  // Python turns the escapes into real characters: a tab parts a caption from its parameter and a
  // line end parts two commands, so this text makes "One" with parameter 1 and "Two" with
  // parameter 2.
  Eval("palimpa_api.app_proc(PROC_SET_SUBCOMMANDS, 'plim_a;run;One\\t1\\nTwo\\t2')");
  int added = 0;
  for (const TAppPluginCmd& c : T.Commands)
    if (c.PluginModule == "plim_a" && (c.MethodParam == "1" || c.MethodParam == "2")) ++added;
  EXPECT_EQ(added, 2);
  EXPECT_EQ(AppKeymap.Count(), before + 2) << "the new commands are in the key map";
  // Listed again: the entries are replaced, not added to.
  Eval("palimpa_api.app_proc(PROC_SET_SUBCOMMANDS, 'plim_a;run;Three\\t3')");
  // Two entries went and one came, so the count is one above the start and not three.
  EXPECT_EQ(AppKeymap.Count(), before + 1);
}

TEST_F(AppProcLog, PluginCommandRunsWithTheRestOfTheTextAsItsParameter) {
  // The text is split at its first two commas only. The rest, 1, "x,y", is read as Python
  // arguments, so the comma inside the quotes survives and the method receives two values.
  Eval("palimpa_api.app_proc(PROC_EXEC_PLUGIN, 'plim_a,run,1, \"x,y\"')");
  EXPECT_THAT(Calls(), HasSubstr("('a.run', (1, 'x,y'))"));
  EXPECT_EQ(Eval("palimpa_api.app_proc(PROC_GET_LAST_PLUGIN, '')"), "plim_a,run,1, \"x,y\"");
  Eval("palimpa_api.app_proc(PROC_EXEC_PLUGIN, 'plim_a,run')");
  EXPECT_EQ(Eval("palimpa_api.app_proc(PROC_GET_LAST_PLUGIN, '')"), "plim_a,run");
}

TEST_F(AppProcLog, PanelControlsTellThePluginsTheirEvents) {
  // The plug-in written here appends each event to the shared CALLS list, which Calls() reads back
  // further down. The file has to exist before the events call names its module.
  WriteTextFile(WindowProcess().PyFolder + "/plim_panel/__init__.py",
                "import plim_calls\n"
                "class Command:\n"
                "    def on_panel(self, ed, control, word):\n"
                "        plim_calls.CALLS.append((control, word))\n");
  Eval("palimpa_api.app_proc(PROC_SET_EVENTS, 'plim_panel;on_panel;;')");
  ASSERT_EQ(Eval("palimpa_api.app_proc(PROC_BOTTOMPANEL_ADD, 'Probe list,,listbox')"), "True");
  const std::string handle = Eval("palimpa_api.app_proc(PROC_BOTTOMPANEL_GET_CONTROL, 'Probe list')");
  // Find is given the kind as well as the number, so the handle must be registered as a list box
  // to be found.
  TKwListbox* list = Plugins->Handles().Find<TKwListbox>(std::stoll(handle), THandleKind::Listbox);
  ASSERT_NE(list, nullptr);
  list->Items = {{u"a", 0}, {u"b", 0}};
  list->SetItemCount(2);
  // Index 1 is valid only once the count is 2. From here the selection, the double click and the
  // context menu each raise one event, and the check below expects them in that order.
  list->SetItemIndex(1);
  list->DblClick();
  // The panel's own context menu opens after the event; closed as soon as it runs.
  QTimer::singleShot(0, [] {
    // Queued before ContextPopup is called, because the test cannot go on by itself while the menu
    // is open inside that call.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  bool handled = false;
  list->ContextPopup(1, 1, handled);
  EXPECT_TRUE(handled);
  // (The closed menu hands the focus back, which other plug-ins hear after these.)
  EXPECT_THAT(Calls(), testing::StartsWith("[(" + handle + ", 'on_sel'), (" + handle + ", 'on_dbl_click'), (" + handle +
                                           ", 'on_menu')"));
  // The panel's tab shows the list.
  Form->Panels().Bottom().Select(Form->Panels().Bottom().IndexOfCaption("Probe list"), false);
  // Compares the widget on the selected tab with the list's own, so the handle given to Python and
  // the control on screen are one object.
  EXPECT_EQ(Form->Panels().Bottom().Page(Form->Panels().Bottom().TabIndex()), WidgetOf(*list));
  // Removed, the list stays for a handle kept, hidden; its tab is gone.
  EXPECT_EQ(Eval("palimpa_api.app_proc(PROC_BOTTOMPANEL_REMOVE, 'Probe list')"), "True");
  EXPECT_EQ(Form->Panels().Bottom().IndexOfCaption("Probe list"), -1);
  EXPECT_EQ(Plugins->Handles().Find<TKwListbox>(std::stoll(handle), THandleKind::Listbox), list);
  Eval("palimpa_api.app_proc(PROC_SET_EVENTS, 'plim_panel;;;')");
}

TEST_F(AppProcLog, SessionsWrittenReadAndNamed) {
  const std::string file = Dir / "a.txt", session = Dir / "probe session.json";
  WriteTextFile(file, "alpha\n");
  ASSERT_NE(Form->DoFileOpen(file), nullptr);
  Eval("palimpa_api.app_proc(PROC_SAVE_SESSION, r'" + session + "')");
  ASSERT_TRUE(std::filesystem::exists(session));
  EXPECT_THAT(ReadWholeFile(session), HasSubstr("a.txt"));
  // With all tabs closed first, the file found in the current frame afterwards can only have come
  // from the session.
  ASSERT_TRUE(Form->CloseAllTabs());
  Eval("palimpa_api.app_proc(PROC_LOAD_SESSION, r'" + session + "')");
  ASSERT_NE(Form->CurrentFrame(), nullptr);
  EXPECT_EQ(Form->CurrentFrame()->FileName, file);
  // Naming the session changes what the window writes, not the file read.
  Eval("palimpa_api.app_proc(PROC_SET_SESSION, r'" + Dir / "other.json" + "')");
  EXPECT_EQ(Form->SessionFilename(), Dir / "other.json");
  // A session file that does not exist opens nothing and keeps the tabs.
  Eval("palimpa_api.app_proc(PROC_LOAD_SESSION, r'" + Dir / "none.json" + "')");
  EXPECT_EQ(Form->CurrentFrame()->FileName, file);
}

TEST_F(AppProcLog, LogLinesReachTheListsOnTheScreen) {
  TWindowPanels& P = Form->Panels();
  // The comprehension packs three calls into one expression. The last argument is stored as the
  // line's Data, so "out 2" carries 2.
  Eval("[palimpa_api.app_log(APPLOG_ADD, 'out %d' % i, i) for i in range(3)]");
  EXPECT_EQ(P.ListboxOut.ItemCount(), 3);
  EXPECT_EQ(P.ListboxOut.Items[2].Data, 2);
  EXPECT_EQ(Eval("palimpa_api.app_log(APPLOG_PANEL_ADD, 'Probe', 0)"), "True");
  EXPECT_THAT(P.Bottom().Captions(), ::testing::Contains("Probe"));
  // From here on, added lines and settings go to "Probe", which is why the output list stays at
  // three lines.
  Eval("palimpa_api.app_log(APPLOG_SET_PANEL, 'Probe', 0)");
  Eval("palimpa_api.app_log(APPLOG_ADD, 'first', 1)");
  ASSERT_EQ(Plugins->Ui().LogPanels().size(), 1u);
  EXPECT_EQ(Plugins->Ui().LogPanels()[0]->ListBox->ItemCount(), 1);
  EXPECT_EQ(P.ListboxOut.ItemCount(), 3);
  // The panel settings go to the named panel.
  Eval("palimpa_api.app_log(APPLOG_SET_REGEX, '(.+):(\\\\d+)', 0)");
  Eval("palimpa_api.app_log(APPLOG_SET_LINE_ID, '2', 0)");
  // The four backslashes in the C++ text above become two in the Python source and one in the
  // stored expression.
  EXPECT_EQ(Plugins->Ui().LogPanels()[0]->Props.Regex, "(.+):(\\d+)");
  EXPECT_EQ(Plugins->Ui().LogPanels()[0]->Props.LineGroup, 2);
  // The output record keeps its group 0, so a setting made for one panel does not spill into
  // another.
  EXPECT_EQ(Plugins->LogApi->OutputProps().LineGroup, 0);
  // Removing it: the tab goes and the name names nothing.
  EXPECT_EQ(Eval("palimpa_api.app_log(APPLOG_PANEL_DELETE, 'probe', 0)"), "True");
  EXPECT_THAT(P.Bottom().Captions(), ::testing::Not(::testing::Contains("Probe")));
  // The deleted panel is still the one chosen, and the line is dropped instead of falling back to
  // the output list.
  EXPECT_EQ(Eval("palimpa_api.app_log(APPLOG_ADD, 'gone', 1)"), "None");
  EXPECT_EQ(P.ListboxOut.ItemCount(), 3);
}

TEST_F(AppProcLog, OutputAndValidateSettingsAreTheWindowsOwn) {
  // What a plug-in sets is what the window's lists read their lines with.
  TWindowPanels& P = Form->Panels();
  // Each id is paired with the window list it must reach, "0" with Out and "1" with Val, and both
  // go through the same steps.
  for (const auto& [id, list] : {std::pair{"0", &P.Out}, std::pair{"1", &P.Val}}) {
    Eval(std::string("palimpa_api.app_log(APPLOG_SET_PANEL, '") + id + "', 0)");
    // Cleared first, so that the one line added next has index 0, the index read by PositionOf
    // below.
    Eval("palimpa_api.app_log(APPLOG_CLEAR, '', 0)");
    Eval("palimpa_api.app_log(APPLOG_ADD, 'a.txt:12:3', 0)");
    Eval("palimpa_api.app_log(APPLOG_SET_REGEX, '(.+):(\\\\d+):(\\\\d+)', 0)");
    // Each string fills two arguments of the call: the setting and the number of the group in the
    // expression above that holds the name, line or column.
    for (const char* group : {"APPLOG_SET_NAME_ID, '1'", "APPLOG_SET_LINE_ID, '2'", "APPLOG_SET_COL_ID, '3'"})
      Eval(std::string("palimpa_api.app_log(") + group + ", 0)");
    EXPECT_EQ(list->PositionOf(0), (TOutputPosition{"a.txt", 11, 2})) << id;
    // Addresses are compared, since equal copies would not show that the API and the list share
    // one record. The id is compared through std::string because two char pointers would compare
    // by address.
    EXPECT_EQ(&list->Props,
              id == std::string("0") ? &Plugins->LogApi->OutputProps() : &Plugins->LogApi->ValidateProps());
  }
}

TEST_F(AppProcLog, ConsoleLinesAddedThroughTheApiAreNotRun) {
  // The text is a statement that would leave a mark in CALLS if it ran, so the empty list below
  // shows that it was only displayed and put in the history.
  Eval("palimpa_api.app_log(APPLOG_CONSOLE_ADD, 'import plim_calls; plim_calls.CALLS.append(1)', 0)");
  EXPECT_EQ(Calls(), "[]");
  EXPECT_THAT(ConsoleLog(), EndsWith(">>> import plim_calls; plim_calls.CALLS.append(1)"));
  EXPECT_EQ(Plugins->Console().History().front(), "import plim_calls; plim_calls.CALLS.append(1)");
  // Clearing must empty the input history along with the visible text.
  Eval("palimpa_api.app_log(APPLOG_CONSOLE_CLEAR, '', 0)");
  EXPECT_EQ(ConsoleLog(), "");
  EXPECT_TRUE(Plugins->Console().History().empty());
}

}  // namespace
}  // namespace palimpa::test
