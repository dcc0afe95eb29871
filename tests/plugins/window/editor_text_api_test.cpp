// The editor text, caret and selection functions of the API on the window's
// editors.
#include <gmock/gmock.h>

#include "app/documents/editor_frame.h"
#include "app/window/app_commands.h"
#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "plugins/engine/py_engine.h"
#include "tests/plugins/window/plugin_window.h"
#include "text/line_store.h"
#include "text/utf_convert.h"

namespace palimpa::test {
namespace {

using ::testing::EndsWith;

TEST_F(PluginWindow, EditorTextFunctionsOnTheCurrentEditor) {
  Open();
  ASSERT_TRUE(WindowProcess().Engine->ExecStatements("import runpy\n_edt = runpy.run_path(r'" PALIMPA_TEST_DATA
                                                     "/editor_text_cases.py')"));
  const std::string report = Eval("_edt['run']()");
  EXPECT_THAT(report, EndsWith(" 0 failed")) << report;
}

TEST_F(PluginWindow, WholeTextReplacedInOneUndoStep) {
  Open();
  TKwSynEdit& ed = *Form->CurrentEditor();
  ed.GetStrings().SetTextString(u"first\nsecond\n");
  ed.DoCaretSingle(3, 1);
  Eval("__import__('palimpa_api').ed_set_text_all(0, 'one\\ntwo\\nthree')");
  EXPECT_EQ(Utf16ToUtf8(ed.GetStrings().GetTextString()), "one\ntwo\nthree");
  ASSERT_EQ(ed.Carets.Count(), 1);
  EXPECT_EQ(ed.Carets.Items(0)->PosX, 0);
  EXPECT_EQ(ed.Carets.Items(0)->PosY, 0);
  // One undo through the editor's command, as a plug-in runs it.
  Eval("__import__('palimpa_api').ed_cmd(0, " + std::to_string(cCmdPerformUndo) + ", '')");
  EXPECT_EQ(Utf16ToUtf8(ed.GetStrings().GetTextString()), "first\nsecond\n");
}

TEST_F(PluginWindow, FocusAndApplicationCommandsOfAnotherTab) {
  Open();
  TEditorFrame* first = Form->CurrentFrame();
  ASSERT_NE(first, nullptr);
  Form->DoFileNew();
  TEditorFrame* second = Form->CurrentFrame();
  ASSERT_NE(first, second);
  const std::string firstHandle = std::to_string(Plugins->EditorHandle(&first->Editor()));
  Eval("__import__('palimpa_api').ed_focus(" + firstHandle + ")");
  EXPECT_EQ(Form->CurrentFrame(), first);
  // A command of the window that waits for the command timer runs at once,
  // on the current tab, whatever editor the handle names.
  Form->SetFrame(*second);
  const size_t frames = Form->Frames().size();
  Eval("__import__('palimpa_api').ed_cmd(" + firstHandle + ", " + std::to_string(cmd_FileNewFile) + ", '')");
  EXPECT_EQ(Form->Frames().size(), frames + 1);
}

TEST_F(PluginWindow, LinesThatAreNotUtf8ReadAndStayAsTheyAre) {
  Open();
  TKwStrings& st = Form->CurrentEditor()->GetStrings();
  st.SetTextString(u"ok\nx\n");
  st.SetLineUtf8(1, "\xff\xfe bad");
  // The stray bytes reach Python as lone surrogates instead of an error.
  EXPECT_EQ(Eval("repr(__import__('palimpa_api').ed_get_text_line(0, 1))"), "'\\udcff\\udcfe bad'");
  Eval("__import__('palimpa_api').ed_set_text_line(0, 0, 'changed')");
  EXPECT_EQ(st.GetLineUtf8(1), "\xff\xfe bad");
  EXPECT_EQ(st.GetLineUtf8(0), "changed");
}

}  // namespace
}  // namespace palimpa::test
