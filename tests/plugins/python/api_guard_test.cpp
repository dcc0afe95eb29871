// Every call into palimpa_api passes one guard: argument errors name the
// format's label, C++ errors become Python errors, other threads are refused.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "plugins/engine/api_module.h"
#include "tests/plugins/python/python_host.h"

namespace palimpa::test {
namespace {

class ApiGuard : public PythonHost {
 protected:
  // Pastes the call into a Python try block, so it must fit on one line. The outcome stays in the
  // global _raised, which Eval reads back; catching BaseException also covers errors outside
  // Exception, such as SystemExit.
  std::string Raised(const std::string& call) {
    Exec("import palimpa_api\ntry:\n    " + call +
         "\n    _raised = 'no error'\nexcept BaseException as e:\n    _raised = type(e).__name__ + ': ' + str(e)");
    return Eval("_raised");
  }
};

TEST_F(ApiGuard, ArgumentsErrorsAndThreads) {
  TPythonModule& api = P.Engine.ApiModule();
  // The three throws take different paths: a standard exception keeps its what() text, bad_alloc
  // becomes MemoryError, and an int, which carries no message, gets a fixed text.
  api.SetBody("ed_get_text_line", [](PyObject*) -> PyObject* { throw std::runtime_error("line index out of range"); });
  api.SetBody("ed_get_line_count", [](PyObject*) -> PyObject* { throw std::bad_alloc(); });
  api.SetBody("ed_get_filename", [](PyObject*) -> PyObject* { throw 42; });
  api.SetBody("app_path", [](PyObject* args) -> PyObject* {
    TApiArgs a;
    // A failed Parse has already set the Python error, so returning null hands the TypeError to
    // the caller.
    if (!a.Parse(args, "i:app_path")) return nullptr;
    return Py().PyLong_FromLong(a.Int(0) * 2);
  });
  struct Case {
    std::string Call, Raised;
  };
  // Argument errors use the label after the format's colon, so ini_read reports ini_readwrite.
  const Case cases[] = {
      {"palimpa_api.ed_get_text_line(0, 1)", "RuntimeError: line index out of range"},
      {"palimpa_api.ed_get_line_count(0)", "MemoryError: "},
      {"palimpa_api.ed_get_filename(0)", "RuntimeError: unexpected error in the editor"},
      {"palimpa_api.app_path(21)", "no error"},
      {"palimpa_api.app_path('x')", "TypeError: 'str' object cannot be interpreted as an integer"},
      {"palimpa_api.ed_insert(0, 1, 2)", "TypeError: insert() takes exactly 4 arguments (3 given)"},
      {"palimpa_api.ini_read('a', 'b', 'c')", "TypeError: ini_readwrite() takes exactly 4 arguments (3 given)"},
      {"palimpa_api.app_exe_version(1)", "TypeError: app_exe_version() takes exactly 0 arguments (1 given)"},
      {"palimpa_api.dlg_menu(0, 'a\\nb', 0)", "NotImplementedError: palimpa_api.dlg_menu is not served yet"},
      {"palimpa_api.ed_set_split(0, 1)", "TypeError: set_split() takes exactly 3 arguments (2 given)"},
      {"palimpa_api.ed_set_text_all(0, 'a\\0b')", "ValueError: embedded null character"},
  };
  for (const Case& c : cases) EXPECT_EQ(Raised(c.Call), c.Raised) << c.Call;
  // Raised shows only that nothing was thrown; this checks the value, 21 * 2 = 42.
  EXPECT_EQ(Eval("palimpa_api.app_path(21)"), "42");

  // The error is caught inside the thread because it would not propagate through join to Exec. The
  // join also ensures _r is filled before it is read.
  Exec(
      "import threading\n_r = []\ndef _t():\n    try: palimpa_api.app_path(1)\n"
      "    except RuntimeError as e: _r.append(str(e))\n"
      "t = threading.Thread(target=_t); t.start(); t.join()");
  EXPECT_EQ(Eval("_r"), "['palimpa_api may only be called from the main thread']");
}

TEST_F(ApiGuard, RectangleResults) {
  const std::vector<TScreenRect> monitors = {{0, 0, 1920, 1080}, {1920, -200, 3200, 824}};
  // The body holds monitors by reference, so it may be called only while this test's vector is
  // alive.
  P.Engine.ApiModule().SetBody("app_path", [&monitors](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "i:app_path")) return nullptr;
    return Py_MonitorRect(monitors, a.Int(0));
  });
  ASSERT_TRUE(Exec("import palimpa_api"));
  // Indexes 2 and -1 fall outside the two monitors and give None, not an error; the negative top,
  // -200, comes through unchanged.
  EXPECT_EQ(Eval("[palimpa_api.app_path(i) for i in (0, 1, 2, -1)]"),
            "[(0, 0, 1920, 1080), (1920, -200, 3200, 824), None, None]");
}

}  // namespace
}  // namespace palimpa::test
