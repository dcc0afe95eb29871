// Plug-in commands: the command object made once, parameters as Python
// values, one undo step around the command's edits, macro lines, nesting,
// commands that close their tab or quit, and the plug-in commands of the
// application.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugins/engine/py_call_helpers.h"
#include "tests/plugins/python/python_host.h"

namespace palimpa::test {
namespace {

// plim_a's commands: 0 &Probe\Run (run), 1 hidden run, 2 Quit, 3 Close tab;
// plim_b's: 4 Nested (outer, which runs plim_a's run with 'x', 2).

TEST_F(PythonHost, CommandObjectMadeOnceParametersAsPythonValues) {
  Host.RunPluginCommand(0);
  Host.DoPyCommand("plim_a", "run", "'a', 2");
  Host.DoPyCommand("plim_a", "run", "");
  EXPECT_EQ(
      Calls(),
      "[('a.run', ()), ('a.on_change',), ('a.run', ('a', 2)), ('a.on_change',), ('a.run', ()), ('a.on_change',)]");
  EXPECT_EQ(Eval("plim_a.Command.made"), "1");
  EXPECT_EQ(Host.LastPluginCommand().Param, "");
  EXPECT_FALSE(Host.PluginCallRunning());
}

TEST_F(PythonHost, EditsOfACommandAreOneUndoStep) {
  Host.RunPluginCommand(0);
  const std::string h = std::to_string(EditorId);
  // The edit's on_change ran inside the command; the command still counts as
  // running after it.
  EXPECT_EQ(App.Journal, (std::vector<std::string>{"begin " + h, "set_text_all " + h + " a\nb",
                                                   "insert " + h + " 5 0 z", "running yes", "end " + h}));
  EXPECT_EQ(Calls(), "[('a.run', ()), ('a.on_change',)]");
}

TEST_F(PythonHost, MacroGetsOneLineForANestedCommand) {
  App.Recording = true;
  Host.RunPluginCommand(4);
  EXPECT_EQ(App.Macro, "py:plim_b,outer,\n");
  EXPECT_EQ(Calls(), "[('b.outer',), ('a.run', ('x', 2)), ('a.on_change',)]");
  const std::string h = std::to_string(EditorId);
  EXPECT_EQ(App.Journal, (std::vector<std::string>{"begin " + h, "begin " + h, "set_text_all " + h + " a\nb",
                                                   "insert " + h + " 5 0 z", "running yes", "end " + h, "end " + h}));
  EXPECT_FALSE(Host.PluginCallRunning());
  Host.DoPyCommand("plim_a", "run", "1");
  EXPECT_EQ(App.Macro, "py:plim_b,outer,\npy:plim_a,run,1\n");
}

TEST_F(PythonHost, CommandThatClosesItsTab) {
  Host.RunPluginCommand(3);
  // The later edit of the closed editor does nothing, and the group of the
  // gone editor is not ended.
  EXPECT_EQ(App.Journal, (std::vector<std::string>{"begin " + std::to_string(EditorId), "closed"}));
  EXPECT_TRUE(Host.PluginTabClosed);
  EXPECT_EQ(App.ConsoleSince(0), "");
}

TEST_F(PythonHost, SystemExitNeverEndsTheEditor) {
  Host.RunPluginCommand(2);
  EXPECT_EQ(App.ConsoleSince(0), "SystemExit: 3");
  EXPECT_TRUE(P.Engine.Loaded());
  const std::string h = std::to_string(EditorId);
  EXPECT_EQ(App.Journal, (std::vector<std::string>{"begin " + h, "end " + h}));
  ClearRecords();
  for (const char* code : {"exit()", "sys.exit('bye')", "raise SystemExit(0)", "quit(7)"}) EXPECT_FALSE(Exec(code));
  EXPECT_EQ(App.ConsoleSince(0), "SystemExit: None\nSystemExit: bye\nSystemExit: 0\nSystemExit: 7");
  EXPECT_EQ(Eval("1+1"), "2");
}

TEST_F(PythonHost, CommandsThatDoNotRun) {
  // Lexer list that does not take the current lexer.
  Host.Tables().Commands[0].LexerList = "HTML";
  Host.RunPluginCommand(0);
  EXPECT_EQ(App.Journal, std::vector<std::string>{"status Command is only for lexers: HTML"});
  // A free entry (a stale key binding), out-of-range indexes, run-last before
  // any command, no current editor.
  Host.RunPluginCommand(50);
  Host.RunPluginCommand(401);
  Host.RunPluginCommand(-1);
  Host.DoPyRunLastCommand();
  App.Editor = 0;
  Host.RunPluginCommand(1);
  EXPECT_EQ(Calls(), "[]");
  EXPECT_EQ(Host.LastPluginCommand().Module, "plim_a");  // stored before the editor is looked for
  App.Editor = EditorId;
  Host.DoPyRunLastCommand();
  EXPECT_EQ(Calls(), "[('a.run', ()), ('a.on_change',)]");
  // A name that is not a Python name is never pasted into source.
  ClearRecords();
  Host.DoPyCommand("plim_a;import os", "run", "");
  Host.DoPyCommand("plim_a", "run()\nimport os\nx", "");
  EXPECT_EQ(Calls(), "[]");
  EXPECT_EQ(App.ConsoleSince(0),
            "Plugin name is not a Python name: \"plim_a;import os\"\n"
            "Plugin name is not a Python name: \"run()\\nimport os\\nx\"");
}

TEST_F(PythonHost, ModuleFunctionsAndExpressions) {
  EXPECT_EQ(Py_RunModuleFunction(&P.Engine, "plim_calls", "echo", {"1", "'x'"}), "(1, 'x')");
  EXPECT_EQ(Py_RunModuleFunction(&P.Engine, "plim_calls", "echo", {}), "()");
  // The colour palette module is not shipped: the import error is printed.
  EXPECT_EQ(Py_RunModuleFunction(&P.Engine, "plim_palette", "dlg_color_palette", {}), "");
  EXPECT_NE(App.ConsoleSince(0).find("ModuleNotFoundError: No module named 'plim_palette'"), std::string::npos);
  EXPECT_EQ(Py_EvalToText(&P.Engine, "'%d' % 7"), "7");
  EXPECT_EQ(Py_EvalToText(nullptr, "1"), "");
}

TEST_F(PythonHost, ResetMakesPluginsImportAfresh) {
  Host.RunPluginCommand(0);
  ASSERT_TRUE(Exec("_old_command = _plimcmd_plim_a"));
  Host.DoPyResetPlugins();
  EXPECT_EQ(Eval("'_plimcmd_plim_a' in globals()"), "False");
  Host.RunPluginCommand(0);
  EXPECT_EQ(Eval("_old_command is not _plimcmd_plim_a and type(_old_command) is not type(_plimcmd_plim_a)"), "True");
  EXPECT_EQ(Eval("'palimpa' in sys.modules"), "True");

  TTempFolder other;
  TPluginHost noScript(App, P.Engine, Handles, other / "py");
  noScript.DoPyResetPlugins();
  EXPECT_EQ(App.Journal.back(), "box 16 Cannot find file:\r" + other / "py" + "/palimpa_reset_plugins.py");
}

TEST_F(PythonHost, RescanRereadsDescriptions) {
  Host.DoPyRescanPlugins();
  EXPECT_EQ(App.Journal, (std::vector<std::string>{"keys reloaded", "status Rescanned plugins"}));
  EXPECT_EQ(App.Keymap.front(), (TPluginKeymapItem{6400, "plugin: Probe: Run"}));
  EXPECT_EQ(DumpPluginMenu(App.Menu), "&Probe\n  Run #0\n  Quit #2\n  Close tab #3\n  Nested #4\n");
}

}  // namespace
}  // namespace palimpa::test
