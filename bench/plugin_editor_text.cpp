// What a plug-in pays to read and replace a big text through the API, in the
// main window (offscreen): ed_set_text_all of a 1 M-line text and one undo
// of it beside splitting the same text into a Python list; ed_get_text_line
// over every line beside the same loop indexing that list. All figures from
// one run, timed in Python.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/main_window.h"
#include "bench/plugin_bench_settings.h"
#include "bench/plugin_window_rig.h"
#include "editor/commands.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/py_engine.h"
#include "plugins/engine/py_library.h"
#include "plugins/host/window_plugins.h"

namespace palimpa {
namespace {

// Builds the script that leaves its results in the Python dict _r, which Run reads back by key.
// _split has to run first, because both line loops take their length from _list, which is None
// until then. The text is set a second time, untimed, after the undo, so that the line loop reads
// the full text whatever the undo left.
std::string Script() {
  return "import time, palimpa_api as _a\n"
         "def _t(f):\n"
         "    s = time.perf_counter(); f(); return (time.perf_counter() - s) * 1000\n"
         "_text = '\\n'.join('line %d of the text, with some words' % i for i in range(1000000))\n"
         "_list = None\n"
         "def _split():\n"
         "    global _list\n"
         "    _list = _text.split('\\n')\n"
         "def _get_lines():\n"
         "    g = _a.ed_get_text_line\n"
         "    for i in range(len(_list)): g(0, i)\n"
         "def _list_lines():\n"
         "    for i in range(len(_list)): _list[i]\n"
         "_r = {}\n"
         "_r['split'] = _t(_split)\n"
         "_r['set'] = _t(lambda: _a.ed_set_text_all(0, _text))\n"
         "_r['count'] = _a.ed_get_line_count(0)\n"
         "_r['undo'] = _t(lambda: _a.ed_cmd(0, " +
         std::to_string(cCmdPerformUndo) +
         ", ''))\n"
         "_r['undone'] = _a.ed_get_line_count(0)\n"
         "_a.ed_set_text_all(0, _text)\n"
         "_r['get'] = _t(_get_lines)\n"
         "_r['list'] = _t(_list_lines)\n";
}

int Run(int argc, char** argv) {
  // Set before QApplication is constructed, since Qt picks its platform plug-in there; a value
  // already in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const bench::TPluginBenchSettings settings;
  const std::string& base = settings.Base();
  if (base.empty()) return 1;
  int rc = 0;
  {
    // The inner block destroys the rig before settings, whose destructor ends the settings unit
    // and removes the folder holding this py path.
    bench::TPluginWindowRig rig(base + "/py");
    TPythonEngine& engine = rig.Engine;
    std::string r;
    // A run without Python ends with 0, so it counts as done and not as failed.
    if (!rig.PythonRuns()) return 0;
    // The values are fetched only if the script ran through. Their order and types have to match
    // the sscanf below, with the two line counts third and fifth.
    if (!engine.ExecStatements(Script()) ||
        !engine.EvalToText("'%(split).1f %(set).1f %(count)d %(undo).1f %(undone)d %(get).1f %(list).1f' % _r", r)) {
      std::printf("the timing script failed\n");
      rc = 1;
    } else {
      double split = 0, set = 0, undo = 0, get = 0, list = 0;
      int count = 0, undone = 0;
      std::sscanf(r.c_str(), "%lf %lf %d %lf %d %lf %lf", &split, &set, &count, &undo, &undone, &get, &list);
      std::printf("1 M-line text through the API (one run):\n");
      std::printf("  text.split into a Python list (reference)   %9.1f ms\n", split);
      std::printf("  ed_set_text_all                              %9.1f ms  (%d lines)\n", set, count);
      std::printf("  one undo of it (ed_cmd undo)                 %9.1f ms  (%d lines after)\n", undo, undone);
      std::printf("  loop indexing the Python list (reference)    %9.1f ms\n", list);
      // A list time under 0.05 ms arrives as 0.0, and the ratio is then printed as 0. Otherwise
      // 90.0 ms against 30.0 ms gives 3.00x.
      std::printf("  loop of ed_get_text_line over every line     %9.1f ms  (%.2fx the list loop)\n", get,
                  list > 0 ? get / list : 0.0);
    }
  }
  return rc;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) { return palimpa::Run(argc, argv); }
