// The main window with its plug-in host, shown offscreen, for the benches
// that time the plug-in API: made in the order the window needs (platform,
// interpreter, window, host), freed in reverse.
#pragma once

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "app/window/main_window.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/window_plugins.h"

namespace palimpa::bench {

class TPluginWindowRig {
 public:
  explicit TPluginWindowRig(const std::string& APyFolder)
      : Form(Platform, TMainWindowSetup{}),
        Plugins(std::make_unique<TWindowPlugins>(Form, Platform, Engine, APyFolder)) {
    Form.resize(900, 600);
    Form.show();
    QApplication::processEvents();
  }
  ~TPluginWindowRig() { Plugins.reset(); }

  // False, after saying so, on a machine where Python did not start (the
  // other benches still run).
  bool PythonRuns() {
    if (Engine.Loaded()) return true;
    std::printf("skipped: Python did not start (%s)\n", Engine.FailureReason().c_str());
    return false;
  }

  TQtPlatform Platform;
  TPythonEngine Engine;
  TfmMain Form;
  std::unique_ptr<TWindowPlugins> Plugins;
};

}  // namespace palimpa::bench
