// The window with the API module imported (as _api, the support package's
// names beside it), for the tests of the API's editor functions.
#pragma once

#include <gmock/gmock.h>

#include <string>

#include "editor/syn_edit.h"
#include "plugins/engine/py_engine.h"
#include "tests/plugins/window/plugin_window.h"

namespace palimpa::test {

class EditorApiWindow : public PluginWindow {
 protected:
  void SetUp() override {
    PluginWindow::SetUp();
    if (!WindowProcess().Engine) GTEST_SKIP();
    Open();
    ASSERT_TRUE(WindowProcess().Engine->ExecStatements("import palimpa_api as _api\nfrom palimpa import *"));
  }
  std::string Handle(TKwSynEdit& AEditor) const { return std::to_string(Plugins->EditorHandle(&AEditor)); }

  // Runs the cases of a script of the test data; every case must pass.
  void ExpectCasesPass(const std::string& AScript) {
    ASSERT_TRUE(WindowProcess().Engine->ExecStatements(
        "import runpy\n_cases = runpy.run_path(r'" PALIMPA_TEST_DATA "/" + AScript + "')"));
    const std::string report = Eval("_cases['run']()");
    EXPECT_THAT(report, ::testing::MatchesRegex("[1-9][0-9]* passed, 0 failed")) << report;
  }
};

}  // namespace palimpa::test
