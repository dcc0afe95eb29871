// What a plug-in pays to read and replace a big text through the API, in the
// main window (offscreen): ed_set_text_all of a 1 M-line text and one undo
// of it beside splitting the same text into a Python list; ed_get_text_line
// over every line beside the same loop indexing that list. All figures from
// one run, timed in Python.
#include <cstdio>
#include <string>

#include "bench/plugin_timed_script.h"
#include "editor/commands.h"

namespace palimpa {
namespace {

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

int Print(const std::string& AText) {
  double split = 0, set = 0, undo = 0, get = 0, list = 0;
  int count = 0, undone = 0;
  std::sscanf(AText.c_str(), "%lf %lf %d %lf %d %lf %lf", &split, &set, &count, &undo, &undone, &get, &list);
  std::printf("1 M-line text through the API (one run):\n");
  std::printf("  text.split into a Python list (reference)   %9.1f ms\n", split);
  std::printf("  ed_set_text_all                              %9.1f ms  (%d lines)\n", set, count);
  std::printf("  one undo of it (ed_cmd undo)                 %9.1f ms  (%d lines after)\n", undo, undone);
  std::printf("  loop indexing the Python list (reference)    %9.1f ms\n", list);
  std::printf("  loop of ed_get_text_line over every line     %9.1f ms  (%.2fx the list loop)\n", get,
              list > 0 ? get / list : 0.0);
  return 0;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) {
  return palimpa::bench::RunTimedScript(
      argc, argv, palimpa::Script(),
      "'%(split).1f %(set).1f %(count)d %(undo).1f %(undone)d %(get).1f %(list).1f' % _r", palimpa::Print);
}
