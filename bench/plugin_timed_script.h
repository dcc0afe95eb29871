// A plug-in benchmark's frame: the main window (offscreen) with its plug-in
// host on the bench settings, a timing script run in its interpreter and
// one expression of the script's figures read back as text. The caller
// prints the figures; a window without Python says so and counts as done.
#pragma once

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/window/main_window.h"
#include "bench/plugin_bench_settings.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/window_plugins.h"

namespace palimpa::bench {

// APrint gets the expression's text and returns the exit code.
inline int RunTimedScript(int argc, char** argv, const std::string& AScript, const std::string& AFigures,
                          const std::function<int(const std::string& AText)>& APrint) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const TPluginBenchSettings settings;
  const std::string& base = settings.Base();
  if (base.empty()) return 1;
  TQtPlatform platform;
  TPythonEngine engine;
  int rc = 0;
  {
    TfmMain form(platform, TMainWindowSetup{});
    auto plugins = std::make_unique<TWindowPlugins>(form, platform, engine, base + "/py");
    form.resize(900, 600);
    form.show();
    QApplication::processEvents();
    std::string r;
    if (!engine.Loaded()) {
      std::printf("skipped: Python did not start (%s)\n", engine.FailureReason().c_str());
    } else if (!engine.ExecStatements(AScript) || !engine.EvalToText(AFigures, r)) {
      std::printf("the timing script failed\n");
      rc = 1;
    } else {
      rc = APrint(r);
    }
    plugins.reset();
  }
  return rc;
}

}  // namespace palimpa::bench
