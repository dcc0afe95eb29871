// What a plug-in pays to fill a log panel of the bottom area through the
// API, in the main window (offscreen): 100,000 app_log adds of a line and
// its tag beside appending the same pairs to a Python list, and reading all
// lines back (APPLOG_GET_LINES) beside joining that list into the same
// text. All figures from one run, timed in Python.
#include <cstdio>
#include <string>

#include "bench/plugin_timed_script.h"

namespace palimpa {
namespace {

constexpr const char* cScript =
    "import time, palimpa_api as _a\n"
    "def _t(f):\n"
    "    s = time.perf_counter(); f(); return (time.perf_counter() - s) * 1000\n"
    "_lines = ['src/file%d.cpp:%d: warning: unused variable' % (i % 50, i) for i in range(100000)]\n"
    "_pairs = []\n"
    "def _append():\n"
    "    for i, s in enumerate(_lines): _pairs.append((s, i))\n"
    "def _add():\n"
    "    add = _a.app_log\n"
    "    for i, s in enumerate(_lines): add(1, s, i)\n"
    "_r = {}\n"
    "_r['append'] = _t(_append)\n"
    "_a.app_log(12, 'Bench log', 0)\n"
    "_a.app_log(2, 'Bench log', 0)\n"
    "_r['add'] = _t(_add)\n"
    "_joined = None\n"
    "def _join():\n"
    "    global _joined\n"
    "    _joined = '\\n'.join('%s\\r%d' % p for p in _pairs)\n"
    "_r['join'] = _t(_join)\n"
    "_got = None\n"
    "def _get():\n"
    "    global _got\n"
    "    _got = _a.app_log(9, '', 0)\n"
    "_r['get'] = _t(_get)\n"
    "_r['same'] = int(_got == _joined)\n";

int Print(const std::string& AText) {
  double append = 0, add = 0, join = 0, get = 0;
  int same = 0;
  std::sscanf(AText.c_str(), "%lf %lf %lf %lf %d", &append, &add, &join, &get, &same);
  std::printf("100,000 lines into a plug-in log panel through the API (one run):\n");
  std::printf("  appending (line, tag) to a Python list (reference)  %8.1f ms\n", append);
  std::printf("  app_log APPLOG_ADD of each line                      %8.1f ms  (%.1fx the list)\n", add,
              append > 0 ? add / append : 0.0);
  std::printf("  joining the list into the lines text (reference)    %8.1f ms\n", join);
  std::printf("  app_log APPLOG_GET_LINES                             %8.1f ms  (%s text)\n", get,
              same ? "the same" : "a DIFFERENT");
  return same ? 0 : 1;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) {
  return palimpa::bench::RunTimedScript(argc, argv, palimpa::cScript,
                                        "'%(append).1f %(add).1f %(join).1f %(get).1f %(same)d' % _r", palimpa::Print);
}
