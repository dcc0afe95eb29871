// Start-up when Python cannot be used: the editor goes on without plug-ins,
// says so in two console lines, and nothing that would run Python does
// anything. No interpreter ever runs in this process.
#include <gtest/gtest.h>

#include "app/settings/key_files.h"
#include "plugins/engine/console_runner.h"
#include "plugins/engine/plugin_host.h"
#include "plugins/engine/py_engine.h"
#include "plugins/engine/py_library.h"
#include "tests/plugins/support/plugin_test_support.h"

namespace palimpa {
namespace {

using test::TFakeHostApp;
using test::TTempFolder;

// A host around an engine of its own, with the sample plug-in folder.
struct THostWithoutPython {
  THostWithoutPython() { test::MakeSamplePluginFolder(Base / "py"); }
  TTempFolder Base;
  TFakeHostApp App;
  TPythonEngine Engine;
  THandleRegistry Handles;
  TAppPluginTables Tables;
  TPluginHost Host{App, Engine, Handles, Base / "py", Tables};
};

TEST(PythonUnavailable, LibraryThatCannotBeUsed) {
  struct Case {
    std::string Pylib;
    std::string Reason;  // part of the engine's failure reason
  };
  const Case cases[] = {
      {"libnope.so", "libnope.so"},  // not there
      {"/nonexistent/folder/libpython3.11.so.1.0", "nonexistent"},
      {"libc.so.6", "lacks Py_GetVersion"},                  // opens, but no Python
      {FAKE_PYTHON_WRONG_VERSION, ".0 (stand-in), not 3."},  // another minor version
      {FAKE_PYTHON_INIT_FAILS, "does not start"},            // starting fails
      {"", "no Python library"},
  };
  for (const Case& c : cases) {
    THostWithoutPython h;
    TFakeHostApp& app = h.App;
    TPythonEngine& engine = h.Engine;
    TPluginHost& host = h.Host;
    host.LoadPythonEngine(c.Pylib);
    EXPECT_TRUE(host.PythonUnavailable()) << c.Pylib;
    EXPECT_FALSE(engine.Loaded());
    EXPECT_EQ(app.Console, (std::vector<std::string>{
                               "No Python engine (3.x) found. Python plugins don't work now. To make it ok:",
                               "write option \"pylib\" to user.json. See info in default config: Options / "
                               "Settings-default.",
                           }))
        << c.Pylib;
    EXPECT_EQ(app.Journal, std::vector<std::string>{"plugins menu disabled"});
    // The stand-in that fails to start counts as a start, so a later case may
    // also report that Python was already started in this process.
    EXPECT_TRUE(engine.FailureReason().find(c.Reason) != std::string::npos ||
                engine.FailureReason().find("already started") != std::string::npos)
        << engine.FailureReason();
  }
}

TEST(PythonUnavailable, KeyFilesFindThePluginCommandsTheHostRead) {
  // The host fills the program's tables, the ones a "module,method,param"
  // member of keys.json is looked up in.
  TTempFolder base;
  test::MakeSamplePluginFolder(base / "py");
  TFakeHostApp app;
  TPythonEngine engine;
  THandleRegistry handles;
  TPluginHost host(app, engine, handles, base / "py");
  host.LoadPlugins();
  ASSERT_EQ(&host.Tables(), &AppPluginTables);
  const TAppPluginCmd& first = AppPluginTables.Commands[0];
  ASSERT_FALSE(first.IsFree());
  EXPECT_EQ(CommandCodeFromString(first.PluginModule + "," + first.PluginMethod + ","), cmd_FirstPluginCommand);
  AppPluginTables.Clear();
}

TEST(PythonUnavailable, DescriptionsStillReadAndNothingRuns) {
  THostWithoutPython h;
  TFakeHostApp& app = h.App;
  TPluginHost& host = h.Host;
  host.LoadPythonEngine("libnope.so");
  host.LoadPlugins();
  host.UpdateMenuPlugins();
  EXPECT_EQ(host.Tables().CommandCount(), 5);
  EXPECT_FALSE(app.Keymap.empty());
  EXPECT_EQ(DumpPluginMenu(app.Menu), "&Probe\n  Run #0\n  Quit #2\n  Close tab #3\n  Nested #4\n");

  int editorObject = 0;
  THandleToken editor = h.Handles.Register(THandleKind::Editor, &editorObject);
  app.Editor = editor.Id();
  app.Journal.clear();
  EXPECT_EQ(host.DoPyEvent(app.Editor, cEventOnKey, {"13", "\"\""}), "");
  EXPECT_EQ(host.DoPyEvent(app.Editor, cEventOnComplete), "");
  host.RunPluginCommand(0);
  EXPECT_EQ(host.LastPluginCommand().Module, "plim_a");
  EXPECT_FALSE(host.PluginCallRunning());

  TConsoleRunner console;
  ConnectConsoleRunner(console, host, [&](const std::string& l) { app.Console.push_back(l); });
  const size_t before = app.Console.size();
  console.DoRunLine("=2+3");
  EXPECT_EQ(app.ConsoleSince(before), ">>> =2+3");  // echoed only
}

TEST(PythonUnavailable, OnlyTheBuiltMinorVersionIsAccepted) {
  const std::string built = DefaultPythonLibrary();  // libpython3.11.so.1.0
  ASSERT_EQ(built.rfind("libpython3.", 0), 0u);
  const std::string minor = built.substr(9, built.size() - 9 - 7);  // "3.11"
  EXPECT_TRUE(IsSupportedPythonVersion(minor + ".2 (main, Mar 13 2023) [GCC 12.2.0]"));
  EXPECT_TRUE(IsSupportedPythonVersion(minor));
  EXPECT_FALSE(IsSupportedPythonVersion(minor + "0.1"));
  EXPECT_FALSE(IsSupportedPythonVersion("2.7.18"));
  EXPECT_FALSE(IsSupportedPythonVersion(""));
}

}  // namespace
}  // namespace palimpa
