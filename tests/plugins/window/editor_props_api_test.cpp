// The property, save and split functions of the API on the window's tabs.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "app/documents/editor_frame.h"
#include "editor/syn_edit.h"
#include "platform/base/file_access.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/api_editor_props.h"
#include "tests/plugins/window/editor_api_window.h"
#include "text/line_store.h"
#include "widgets/groups.h"

namespace palimpa::test {
namespace {

// Lets the tests name a tab by its frame: the helpers turn the frame into its editor's handle and
// paste that into a Python call, so a property can be read or set on a tab that is not the current
// one.
class EditorPropsApi : public EditorApiWindow {
 protected:
  // This overload hides the base class's Handle, which takes an editor, so the call to that one
  // has to be qualified.
  std::string Handle(TEditorFrame& AFrame) const { return EditorApiWindow::Handle(AFrame.Editor()); }
  // AId is pasted without quotes and must be a name Python knows, such as EDPROP_INDEX_TAB. The
  // value comes back as text, so numbers are compared as "2" and booleans as "False".
  std::string Prop(TEditorFrame& AFrame, const std::string& AId) const {
    return Eval("_api.ed_get_prop(" + Handle(AFrame) + ", " + AId + ", '')");
  }
  // AText lands inside a plain quoted Python literal, so it must not contain a single quote or a
  // line break, and a backslash would start an escape.
  void SetProp(TEditorFrame& AFrame, const std::string& AId, const std::string& AText) const {
    Eval("_api.ed_set_prop(" + Handle(AFrame) + ", " + AId + ", '" + AText + "')");
  }
};

TEST_F(EditorPropsApi, CasesOnTheCurrentEditor) { ExpectCasesPass("editor_props_cases.py"); }

TEST_F(EditorPropsApi, TabsMoveInsideTheirGroupAndToAnotherGroup) {
  TEditorFrame* a = Form->CurrentFrame();
  TEditorFrame* b = Form->DoFileNew();
  TEditorFrame* c = Form->DoFileNew();
  ASSERT_TRUE(a && b && c);
  int group = 0, tab = 0;
  // Groups are counted from 1 here but from 0 in EDPROP_INDEX_GROUP, while tabs are counted from 0
  // in both. The third tab of the first group is therefore group 1, tab 2.
  ASSERT_TRUE(GetFrameGroupAndTab(*Form, *c, group, tab));
  EXPECT_EQ(group, 1);
  EXPECT_EQ(tab, 2);
  EXPECT_EQ(Prop(*c, "EDPROP_INDEX_TAB"), "2");

  // The order goes from a, b, c to c, a, b, so a moves from index 0 to 1. The moved tab stays
  // current.
  SetProp(*c, "EDPROP_INDEX_TAB", "0");
  EXPECT_EQ(Prop(*c, "EDPROP_INDEX_TAB"), "0");
  EXPECT_EQ(Prop(*a, "EDPROP_INDEX_TAB"), "1");
  EXPECT_EQ(Form->CurrentFrame(), c);

  // Into a group the layout shows: two groups side by side.
  Form->Groups().SetMode(gm2v);
  // Index 1 is the second group. It was empty, so a becomes its tab 0, and the first group closes
  // up from c, a, b to c, b, leaving b at index 1.
  SetProp(*a, "EDPROP_INDEX_GROUP", "1");
  EXPECT_EQ(Prop(*a, "EDPROP_INDEX_GROUP"), "1");
  EXPECT_EQ(Prop(*a, "EDPROP_INDEX_TAB"), "0");
  EXPECT_EQ(Prop(*b, "EDPROP_INDEX_TAB"), "1");
  EXPECT_EQ(Form->CurrentFrame(), a);
  // Group 3 is not shown in this layout: the tab stays.
  SetProp(*b, "EDPROP_INDEX_GROUP", "2");
  EXPECT_EQ(Prop(*b, "EDPROP_INDEX_GROUP"), "0");
}

TEST_F(EditorPropsApi, TabIdsCountTabsOfTheRunAndAreNeverGivenAgain) {
  TEditorFrame* first = Form->DoFileNew();
  ASSERT_NE(first, nullptr);
  // No other tab may be opened between this reading and the next, because the test expects the
  // following id to be exactly one higher even though this tab has been closed.
  const int id = std::stoi(Prop(*first, "EDPROP_TAB_ID"));
  ASSERT_TRUE(Form->DoFileClose(*first));
  Pump();
  TEditorFrame* next = Form->DoFileNew();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Prop(*next, "EDPROP_TAB_ID"), std::to_string(id + 1));
}

TEST_F(EditorPropsApi, SavedUnderANewNameThenUnderItsOwn) {
  TEditorFrame* frame = Form->CurrentFrame();
  ASSERT_NE(frame, nullptr);
  frame->Editor().GetStrings().SetTextString(u"alpha\nbeta");
  const std::string path = Dir / "saved.txt";
  EXPECT_EQ(Eval("_api.ed_save(" + Handle(*frame) + ", r'" + path + "')"), "True");
  EXPECT_EQ(frame->FileName, path);
  EXPECT_EQ(ReadWholeFile(path), "alpha\nbeta");
  EXPECT_EQ(Prop(*frame, "EDPROP_MODIFIED"), "False");
  // Saved again under its own name.
  frame->Editor().GetStrings().SetTextString(u"gamma");
  // An empty name saves to the frame's own file, which the first save set to the new path.
  EXPECT_EQ(Eval("_api.ed_save(0, '')"), "True");
  EXPECT_EQ(ReadWholeFile(path), "gamma");
  // A folder that does not exist: the save fails and the text stays.
  Box.Answers.push_back(0);
  // The answer queued above is there for the message box of the failing save, which has to be
  // answered while this call is still running.
  EXPECT_EQ(Eval("_api.ed_save(0, r'" + (Dir / "none/x.txt") + "')"), "False");
  EXPECT_EQ(frame->Editor().GetStrings().GetTextString(), u"gamma");
}

TEST_F(EditorPropsApi, TextExportedAsHtml) {
  TEditorFrame* frame = Form->CurrentFrame();
  ASSERT_NE(frame, nullptr);
  frame->Editor().GetStrings().SetTextString(u"a < b\nsecond");
  const std::string page = Dir / "page.html";
  // The path and the export options travel in one string, parted by semicolons. A successful
  // export also answers None, so the page itself has to be read to see that it was written.
  EXPECT_EQ(Eval("_api.ed_set_prop(0, EDPROP_EXPORT_HTML, r'" + page + ";The title;Mono;12;1')"), "None");
  const std::string html = ReadWholeFile(page);
  EXPECT_NE(html.find("The title"), std::string::npos);
  EXPECT_NE(html.find("a &lt; b"), std::string::npos);
  // A folder that does not exist: nothing written, the reason in the status bar.
  Eval("_api.ed_set_prop(0, EDPROP_EXPORT_HTML, r'" + (Dir / "none/page.html") + "')");
  EXPECT_FALSE(std::filesystem::exists(Dir / "none"));
  // The message is searched for the file name alone, so its wording can change without breaking
  // the test.
  EXPECT_NE(Form->StatusText(TfmMain::cStatusMessageCell).find("page.html"), std::string::npos)
      << Form->StatusText(TfmMain::cStatusMessageCell);
}

TEST_F(EditorPropsApi, SplitShowsTheSecondEditor) {
  TEditorFrame* frame = Form->CurrentFrame();
  ASSERT_NE(frame, nullptr);
  Eval("_api.ed_set_split(0, SPLIT_VERT, 0.25)");
  EXPECT_TRUE(frame->Splitted());
  EXPECT_FALSE(frame->SplitHorz());
  // 0.25 has an exact binary form, so the position survives the trip through Python unchanged.
  EXPECT_DOUBLE_EQ(frame->SplitPos(), 0.25);
  // The addresses are compared, not the texts: both editors must work on one line store, so that
  // an edit in either shows in the other.
  EXPECT_EQ(&frame->Ed2->GetStrings(), &frame->Ed1->GetStrings());
  Eval("_api.ed_set_split(0, SPLIT_NONE, 0.25)");
  EXPECT_FALSE(frame->Splitted());
}

}  // namespace
}  // namespace palimpa::test
