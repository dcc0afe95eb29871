// The window's code tree reached by plug-ins: the side panel's first entry
// hands out the handle of the window's own tree, which tree_proc then works
// on.
#include <gtest/gtest.h>

#include <string>

#include "app/window/code_tree_panel.h"
#include "app/window/main_window.h"
#include "app/window/window_panels.h"
#include "plugins/engine/handle_registry.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/window_plugins.h"
#include "tests/plugins/window/plugin_window.h"

namespace palimpa::test {
namespace {

class CodeTreeApi : public PluginWindow {
 protected:
  void SetUp() override {
    PluginWindow::SetUp();
    if (!WindowProcess().Engine) GTEST_SKIP();
    Open();
    ASSERT_TRUE(WindowProcess().Engine->ExecStatements("import palimpa_api\nfrom palimpa import *"));
  }
};

TEST_F(CodeTreeApi, SidePanelsFirstEntryIsTheWindowsCodeTree) {
  const std::string handle = Eval("palimpa_api.app_proc(PROC_SIDEPANEL_GET_CONTROL, 'Tree')");
  ASSERT_NE(handle, "None");
  TTreeView& tree = Form->Panels().CodeTree().Tree;
  EXPECT_EQ(Plugins->Handles().Find<TTreeView>(std::stoll(handle), THandleKind::Tree), &tree);
  // Asked again, the same handle; tree_proc edits the window's tree.
  EXPECT_EQ(Eval("palimpa_api.app_proc(PROC_SIDEPANEL_GET_CONTROL, 'Tree')"), handle);
  tree.Clear();
  Eval("palimpa_api.tree_proc(" + handle + ", 2, 0, -1, 'probe', -1)");
  EXPECT_EQ(tree.Items().Count(), 1);
}

}  // namespace
}  // namespace palimpa::test
