// Editor handles and menu ids as the API reads them.
#include "plugins/engine/api_handles.h"

#include <gtest/gtest.h>

#include <vector>

namespace palimpa {
namespace {

// Checks how a number passed by a plug-in is turned into the registry id of an editor, and how a
// menu id string is split into kind, handle and caption. This fake window returns whatever ids a
// test puts into its fields, while a real registry decides whether those ids are still live. The
// second test needs neither, since parsing depends on the text alone.
class TTabs : public IApiEditors {
 public:
  int64_t Current = 0, Brother = 0;
  std::vector<int64_t> Frames;
  int64_t CurrentEditor() override { return Current; }
  int64_t BrotherEditor() override { return Brother; }
  int FrameCount() override { return static_cast<int>(Frames.size()); }
  // at() throws past the end, so a lookup that skipped the FrameCount() check would fail the test
  // rather than read stray memory.
  int64_t FrameEditor(int index) override { return Frames.at(index); }
};

TEST(ApiHandles, EditorHandles) {
  THandleRegistry registry;
  int a = 0, b = 0, c = 0, menu = 0;
  THandleToken first = registry.Register(THandleKind::Editor, &a), second = registry.Register(THandleKind::Editor, &b),
               third = registry.Register(THandleKind::Editor, &c),
               item = registry.Register(THandleKind::MenuItem, &menu);
  TTabs tabs;
  EXPECT_EQ(EditorFromApiHandle(0, tabs, registry), 0);  // no tab
  tabs.Current = first.Id();
  tabs.Brother = second.Id();
  tabs.Frames = {first.Id(), third.Id()};
  struct Case {
    int64_t Handle, Editor;
  };
  // 0 means the current editor, 1 its brother, and 10 upwards a tab by index: 11 is Frames[1],
  // while 12 is past the two tabs and gives 0. Larger numbers are looked up as registry ids and
  // must be of the Editor kind.
  const Case cases[] = {
      {0, first.Id()}, {1, second.Id()}, {10, first.Id()}, {11, third.Id()},         {12, 0},        {2, 0},
      {9, 0},          {-1, 0},          {10000, 0},       {third.Id(), third.Id()}, {item.Id(), 0},  // another kind of
                                                                                                      // object
  };
  for (const Case& k : cases) EXPECT_EQ(EditorFromApiHandle(k.Handle, tabs, registry), k.Editor) << k.Handle;
  const int64_t stale = third.Id();
  third.Reset();
  EXPECT_EQ(EditorFromApiHandle(stale, tabs, registry), 0);
  // Frames[1] still holds the old id, so a tab's answer has to be checked against the registry
  // too.
  EXPECT_EQ(EditorFromApiHandle(11, tabs, registry), 0);  // a tab whose editor the window forgot to drop

  EXPECT_EQ(ApiEditorHandleRange(3).Last, 12);
  EXPECT_EQ(ApiEditorHandleRange(0).Last, 9);
  // Tab handles run from 10, so 9995 tabs would end at 10004; the cap at 10000 keeps them below
  // the registry's ids.
  EXPECT_EQ(ApiEditorHandleRange(9995).Last, 10000);
  EXPECT_EQ(ApiEditorHandleRange(20000).Last, 10000);
}

TEST(ApiHandles, MenuIds) {
  struct Case {
    const char* Id;
    TApiMenuKind Kind;
    int64_t Handle;
    const char* Caption;
  };
  // "side:" and "btm:" are cut from the caption, but "toolmenu:" stays in it. Kinds match by exact
  // case, and a number must be positive with nothing after it.
  const Case cases[] = {
      {"10042", TApiMenuKind::Item, 10042, ""},
      {"top", TApiMenuKind::Top, 0, ""},
      {"TOP", TApiMenuKind::None, 0, ""},
      {"top-help", TApiMenuKind::TopHelp, 0, ""},
      {"text", TApiMenuKind::Text, 0, ""},
      {"side:Code tree", TApiMenuKind::Side, 0, "Code tree"},
      {"btm:Output", TApiMenuKind::Bottom, 0, "Output"},
      {"toolmenu:tools", TApiMenuKind::ToolMenu, 0, "toolmenu:tools"},
      {"0", TApiMenuKind::None, 0, ""},
      {"-5", TApiMenuKind::None, 0, ""},
      {"12ab", TApiMenuKind::None, 0, ""},
      {"", TApiMenuKind::None, 0, ""},
      {"side", TApiMenuKind::None, 0, ""},
  };
  for (const Case& c : cases) {
    const TApiMenuId id = ParseApiMenuId(c.Id);
    EXPECT_EQ(id.Kind, c.Kind) << c.Id;
    EXPECT_EQ(id.Handle, c.Handle) << c.Id;
    EXPECT_EQ(id.Caption, c.Caption) << c.Id;
  }
}

}  // namespace
}  // namespace palimpa
