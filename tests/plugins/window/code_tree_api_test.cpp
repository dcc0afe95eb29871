// The window's code tree reached by plug-ins: the side panel's first entry
// hands out the handle of the window's own tree, which tree_proc then works
// on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/window/app_commands.h"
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
    for (const char* ext : {".lcf", ".plim-lexmap"})
      std::filesystem::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/JavaScript" + ext,
                                 Dir / (std::string("data/lexlib/JavaScript") + ext));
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

TEST_F(CodeTreeApi, ANodesRangeIsItsPlaceInTheText) {
  const std::string path = Dir / "a.js";
  std::ofstream(path) << "var x = 1;\nfunction add(a, b) {\n  return a + b;\n}\n";
  ASSERT_NE(Form->DoFileOpen(path), nullptr);
  Form->DoCommand(cmd_TreeUpdateTreePanel);  // parses and fills while the panel is hidden
  TTreeView& tree = Form->Panels().CodeTree().Tree;
  ASSERT_EQ(tree.Items().Count(), 1);
  const TTreeNode node = tree.Items().Child({}, 0);
  const std::string handle = Eval("palimpa_api.app_proc(PROC_SIDEPANEL_GET_CONTROL, 'Tree')");
  const std::string call = "palimpa_api.tree_proc(" + handle + ", 14, " + std::to_string(node.Id) + ", 0, '', 0)";
  // Lines of the function's start and end.
  EXPECT_EQ(Eval(call + "[1::2]"), "(1, 3)");
  // A node of no range (added by a plug-in) has none.
  const std::string added = Eval("palimpa_api.tree_proc(" + handle + ", 2, 0, -1, 'probe', -1)");
  EXPECT_EQ(Eval("palimpa_api.tree_proc(" + handle + ", 14, " + added + ", 0, '', 0)"), "(-1, -1, -1, -1)");
}

}  // namespace
}  // namespace palimpa::test
