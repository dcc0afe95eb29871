// A plug-in benchmark's frame: the main window (offscreen) with its plug-in
// host on the bench settings, a timing script run in its interpreter and
// one expression of the script's figures read back as text. The caller
// prints the figures; a window without Python says so and counts as done.
#pragma once

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/plugin_bench_settings.h"
#include "bench/plugin_window_rig.h"

namespace palimpa::bench {

// APrint gets the expression's text and returns the exit code.
inline int RunTimedScript(int argc, char** argv, const std::string& AScript, const std::string& AFigures,
                          const std::function<int(const std::string& AText)>& APrint) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const TPluginBenchSettings settings;
  const std::string& base = settings.Base();
  if (base.empty()) return 1;
  int rc = 0;
  {
    TPluginWindowRig rig(base + "/py");
    std::string r;
    if (!rig.PythonRuns()) {
      // counts as done
    } else if (!rig.Engine.ExecStatements(AScript) || !rig.Engine.EvalToText(AFigures, r)) {
      std::printf("the timing script failed\n");
      rc = 1;
    } else {
      rc = APrint(r);
    }
  }
  return rc;
}

}  // namespace palimpa::bench
