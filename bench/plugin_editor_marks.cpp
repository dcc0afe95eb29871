// What a plug-in pays to decorate a big text through the API, in the main
// window (offscreen), as linters and spell checkers do it: text attributes,
// bookmarks, fold ranges and gaps added one call each on a 100 k-line text,
// then read back in one call. Beside them, the same count of calls of a
// built-in function of Python's (len) as the reference. All figures from
// one run, timed in Python.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/window/main_window.h"
#include "bench/plugin_bench_settings.h"
#include "bench/plugin_window_rig.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/window_plugins.h"

namespace palimpa {
namespace {

// Each row: the name printed, the timed Python statement (a loop of n calls
// or one call) and n.
struct TRow {
  const char* Name;
  const char* Code;
  int Calls;
};

constexpr TRow cRows[] = {
    {"len() (reference)", "for i in range(50000): len(_s)", 50000},
    {"ed_attr add", "for i in range(50000): _a.ed_attr(0, 1, 7, 2, i, 5, 255, 0, 0, 1, 0, 0, 0, 0, 6, 0)", 50000},
    {"ed_attr get (50 k rows)", "_a.ed_attr(0, 0, *[0] * 14)", 1},
    {"ed_attr delete by tag", "_a.ed_attr(0, 4, 7, *[0] * 13)", 1},
    {"ed_bookmark set", "for i in range(0, 100000, 2): _a.ed_bookmark(0, 1, i, 2, 0, 'h')", 50000},
    {"ed_bookmark get list (50 k)", "_a.ed_bookmark(0, 5, 0, 0, 0, '')", 1},
    {"ed_markers add", "for i in range(50000): _a.ed_markers(0, 1, 0, i, 0, 3, 0)", 50000},
    {"ed_folding add, in line order", "for i in range(0, 100000, 10): _a.ed_folding(0, 3, -1, 0, i, i + 5, 0, '')",
     10000},
    {"ed_folding find", "for i in range(0, 100000, 10): _a.ed_folding(0, 6, 0, 0, i, 0, 0, '')", 10000},
    {"ed_gap make and add", "for i in range(0, 100000, 100): _a.ed_gap(0, 2, i, _a.ed_gap(0, 1, 100, 20, 0)[0], i)",
     1000},
};

int Run(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const bench::TPluginBenchSettings settings;
  const std::string& base = settings.Base();
  if (base.empty()) return 1;
  int rc = 0;
  {
    bench::TPluginWindowRig rig(base + "/py");
    TPythonEngine& engine = rig.Engine;
    if (!rig.PythonRuns()) return 0;
    if (!engine.ExecStatements("import time, palimpa_api as _a\n_s = 'x'\n"
                               "_a.ed_set_text_all(0, '\\n'.join('line %d of the text' % i "
                               "for i in range(100000)))\n")) {
      std::printf("the set-up script failed\n");
      rc = 1;
    } else {
      std::printf("Decorations of a 100 k-line text through the API (one run):\n");
      double reference = 0;
      for (const TRow& row : cRows) {
        std::string ms;
        if (!engine.ExecStatements(std::string("_t = time.perf_counter()\n") + row.Code +
                                   "\n_ms = (time.perf_counter() - _t) * 1000\n") ||
            !engine.EvalToText("'%.3f' % _ms", ms)) {
          std::printf("  %s: the timing script failed\n", row.Name);
          rc = 1;
          continue;
        }
        const double total = std::atof(ms.c_str()), each = total * 1000 / row.Calls;
        if (reference == 0) reference = each;
        if (row.Calls == 1)
          std::printf("  %-32s   one call %9.1f ms\n", row.Name, total);
        else
          std::printf("  %-32s %6d calls %9.1f ms  %8.2f us a call  (%.1fx len)\n", row.Name, row.Calls, total, each,
                      reference > 0 ? each / reference : 0.0);
      }
    }
  }
  return rc;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) { return palimpa::Run(argc, argv); }
