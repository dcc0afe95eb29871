// The window of the dialog and control function tests: shown, with the
// dialog functions served and palimpa_api imported. Skipped without Python.
#pragma once

#include "plugins/engine/py_engine.h"
#include "plugins/host/plugin_dialogs_api.h"
#include "tests/plugins/window/plugin_window.h"

namespace palimpa::test {

class DialogsWindow : public PluginWindow {
 protected:
  void SetUp() override {
    PluginWindow::SetUp();
    if (!WindowProcess().Engine) GTEST_SKIP();
    Open();
    ASSERT_TRUE(Plugins->DialogsApi);
    ASSERT_TRUE(WindowProcess().Engine->ExecStatements("import palimpa_api"));
  }
};

}  // namespace palimpa::test
