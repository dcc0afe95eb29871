// Python as the program starts it: its version line, its own module path
// with the plug-in folder last, no signal handlers, the API module and the
// support package.
#include <gtest/gtest.h>

#include <csignal>

#include "plugins/engine/api_functions.h"
#include "tests/plugins/python/python_host.h"

namespace palimpa::test {
namespace {

TEST_F(PythonHost, StartsWithTheInterpretersOwnPathAndThePluginFolderLast) {
  EXPECT_FALSE(P.PythonUnavailable);
  ASSERT_EQ(P.StartupConsole.size(), 1u) << App.ConsoleSince(0);
  const std::string& version = P.StartupConsole[0];  // "Python 3.11.<micro>"
  EXPECT_EQ(version.rfind("Python 3.11.", 0), 0u) << version;
  EXPECT_GT(version.size(), 12u);
  EXPECT_EQ(version.find_first_not_of("0123456789", 12), std::string::npos) << version;
  EXPECT_EQ(Eval("'Editor' in globals() and 'ed_get_text_line' in globals()"), "True");
  EXPECT_EQ(Eval("sys.path[-1]"), P.PyFolder);
  EXPECT_EQ(Eval("sys.path.count(" + std::string("sys.path[-1]") + ")"), "1");
  // The standard library comes first; ctypes needs the library's symbols in
  // the global scope.
  EXPECT_EQ(Eval("__import__('json').__name__ + __import__('ctypes').__name__"), "jsonctypes");
  // No handler of Python's on SIGINT, even after a plug-in imports signal.
  EXPECT_EQ(Eval("__import__('subprocess') and __import__('signal').getsignal(2) == 0"), "True");
  struct sigaction interrupt;
  ASSERT_EQ(sigaction(SIGINT, nullptr, &interrupt), 0);
  EXPECT_EQ(interrupt.sa_handler, SIG_DFL);
  EXPECT_EQ(Eval("sys.flags.ignore_environment"), "1");
}

TEST_F(PythonHost, ApiModuleHasItsFunctionsInRegistrationOrder) {
  std::string expected = "[";
  for (const TApiFunctionInfo& f : cApiFunctions)
    expected += (expected.size() > 1 ? ", '" : "'") + std::string(f.Name) + "'";
  expected += "]";
  EXPECT_EQ(Eval("[n for n in __import__('palimpa_api').__dict__ if not n.startswith('_')]"), expected);
  EXPECT_EQ(Eval("repr(__import__('palimpa_api').app_api_version.__doc__)"), "None");  // an empty documentation
}

// Each of Editor's methods hands its handle and arguments, in order, to the
// API function of the same name.
TEST_F(PythonHost, SupportPackageEditorWrapsEveryEditorFunction) {
  std::string checks = "import palimpa\n_missing = []\n";
  int wrapped = 0;
  for (const TApiFunctionInfo& f : cApiFunctions) {
    const std::string name(f.Name);
    if (name.rfind("ed_", 0) != 0 || f.Format.front() != 'L') continue;
    const size_t argCount = f.Format.find(':') - 1;
    std::string args;
    for (size_t i = 0; i < argCount; ++i) args += (i ? ", " : "") + std::to_string(i + 100);
    checks += "palimpa." + name + " = lambda *a: a\n";
    checks += "if palimpa.Editor(12345)." + name.substr(3) + "(" + args + ") != (12345, " + args +
              "): _missing.append('" + name + "')\n";
    checks += "palimpa." + name + " = __import__('palimpa_api')." + name + "\n";
    ++wrapped;
  }
  ASSERT_TRUE(Exec(checks)) << App.ConsoleSince(0);
  EXPECT_EQ(wrapped, 35);
  EXPECT_EQ(Eval("_missing"), "[]");
  EXPECT_EQ(Eval("repr(palimpa.Editor(7))"), "Editor(7)");
  EXPECT_EQ(Eval("palimpa.Editor(7) == palimpa.Editor(7) and ed.h == 0 and ed_bro.h == 1"), "True");
  EXPECT_EQ(Eval("(EDPROP_TAB_ID, PROC_EXEC_PLUGIN, APPLOG_CONSOLE_GET_TEXT, CARET_SET_INDEX)"), "(48, 15, 23, 100)");
}

}  // namespace
}  // namespace palimpa::test
