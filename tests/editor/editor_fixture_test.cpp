// One editor driven as the application does: load a file, set options, and
// read back wrap rows, caret pixels and scroll positions.
#include <gtest/gtest.h>

#include "editor_rig.h"

namespace palimpa {
namespace {

TEST(EditorFixture, LoadWrapCaretsAndScroll) {
  TEditorRig rig(30, 4);
  TKwSynEdit& e = rig.Edit;
  int carets = 0, scrolls = 0;
  e.OnChangeCaretPos = [&](TKwSynEdit&) { ++carets; };
  e.OnScroll = [&](TKwSynEdit&) { ++scrolls; };
  e.SetOptTabSize(4);
  e.LoadFromFile(std::string(PALIMPA_TEST_DATA) + "/sample.txt");
  EXPECT_EQ(1, carets);
  EXPECT_FALSE(e.Modified());
  rig.Paint();

  // 30 visible columns: wrap width 29; line 3 (100 letters) takes 4 rows of
  // 29, 29, 29 and 13; the tab-indented line wraps with an indent of 4.
  EXPECT_EQ(
      "0:1:10:0:f 1:1:20:0:f 2:1:25:0:m 2:26:8:0:f 3:1:29:0:m 3:30:29:0:m 3:59:29:0:m 3:88:13:0:f 4:1:0:0:f "
      "5:1:9:0:f 6:1:0:0:f",
      rig.Rows());
  EXPECT_EQ(4, e.GetVisibleLines());
  EXPECT_EQ(30, e.GetVisibleColumns());
  EXPECT_EQ(u"http://example.org/page", e.GetLinkAtPos(10, 2));

  // Carets: one after the tab (4 cells), one on the third row of line 3.
  e.DoCaretSingle(1, 1);
  e.Carets.Add(60, 3);
  e.RefreshCaretCoords();
  EXPECT_EQ((TPixelPoint{32, 16}), (TPixelPoint{e.Carets.Items(0)->CoordX, e.Carets.Items(0)->CoordY}));
  EXPECT_EQ((TPixelPoint{16, 16 * 6}), (TPixelPoint{e.Carets.Items(1)->CoordX, e.Carets.Items(1)->CoordY}));

  // Showing the second caret scrolls it to the bottom row of the view.
  e.DoGotoCaret(1);
  EXPECT_EQ(3, e.ScrollVert.NPos);
  EXPECT_EQ(2, e.LineTop());
  EXPECT_EQ((TPixelPoint{16, 48}), (TPixelPoint{e.Carets.Items(1)->CoordX, e.Carets.Items(1)->CoordY}));
  rig.Paint();
  EXPECT_EQ(3, e.ScrollVert.NPage);
  EXPECT_EQ(10, e.ScrollVert.NMax);
  EXPECT_EQ(7, e.ScrollVert.NPosLast);
  const TScrollInfo bar = rig.Host.ManualScrollBar(sbVertical).ScrollInfo();
  EXPECT_EQ(3, bar.Pos);
  EXPECT_TRUE(rig.Host.ManualScrollBar(sbVertical).Visible());
  EXPECT_GE(scrolls, 1);

  // The user drags the platform bar; the view follows, up to the last page.
  rig.Host.ManualScrollBar(sbVertical).UserScroll(scrThumbTrack, 9);
  rig.Paint();
  EXPECT_EQ(7, e.ScrollVert.NPos);
  EXPECT_EQ(3, e.LineTop());

  // Line top by line, and a wrap-mode switch that keeps the top line.
  e.SetLineTop(2);
  EXPECT_EQ(2, e.ScrollVert.NPos);  // the first row of line 2
  e.SetOptWrapMode(cWrapOff);
  EXPECT_EQ(2, e.LineTop());
  EXPECT_EQ(7, e.WrapInfo.Count());
  EXPECT_EQ(2, e.ScrollVert.NPos);
}

}  // namespace
}  // namespace palimpa
