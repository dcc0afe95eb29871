// Miscellaneous helpers: caret shifts, export parameters, shift states,
// polygons, tree neighbours and sub-lexer links.
#include "app/settings/misc_helpers.h"

#include <gtest/gtest.h>

#include "platform/base/recording_canvas.h"
#include "platform/base/tree_view.h"

namespace palimpa {
namespace {

// Covers small helpers that have no state in common, each with its edge cases given as literal
// values. The string helpers are called directly, drawing is checked through a canvas that records
// its calls, and the tree helpers run on a small tree that each test builds anew.
TEST(MiscHelpers, CaretShift) {
  EXPECT_EQ(GetCaretPosShift({5, 3}, {2, 3}), (TPoint{-3, 0}));
  // On the same line the shift is a difference of columns, 2 - 5 = -3. When the line changes, X is
  // the new column itself and only Y is a difference, 1 - 3 = -2.
  EXPECT_EQ(GetCaretPosShift({5, 3}, {2, 1}), (TPoint{2, -2}));
}

TEST(MiscHelpers, ExportParametersWithTheirDefaults) {
  TExportHtmlParams p = ParseExportHtmlParams("out.html;Title");
  EXPECT_EQ(p.FileName, "out.html");
  EXPECT_EQ(p.Title, "Title");
  // Fields missing at the end of the string take their defaults.
  EXPECT_EQ(p.FontSize, 10);
  EXPECT_FALSE(p.WithNumbers);
  EXPECT_EQ(p.ColorBg, 0xFFFFFFu);
  EXPECT_EQ(p.ColorNumbers, 0x808080u);
  p = ParseExportHtmlParams("o.html;T;Mono;x;1;255;65280");
  EXPECT_EQ(p.FontName, "Mono");
  // "x" is no number, so the font size falls back to 10 while the fields after it are still read.
  EXPECT_EQ(p.FontSize, 10);
  EXPECT_TRUE(p.WithNumbers);
  EXPECT_EQ(p.ColorBg, 255u);
  EXPECT_EQ(p.ColorNumbers, 65280u);
}

TEST(MiscHelpers, ShiftStateAndFontStyles) {
  // The letters come in the fixed order s, c, a whatever the order of the flags.
  EXPECT_EQ(ShiftStateToString(ssCtrl | ssAlt | ssShift), "sca");
  // A mouse button in the state has no letter.
  EXPECT_EQ(ShiftStateToString(ssMeta | ssLeft), "m");
  EXPECT_EQ(ShiftStateToString(0), "");
  // Only the four low bits are font styles, so 0x1F is cut to 0xF.
  EXPECT_EQ(IntToFontStyles(0x1F), 0xF);
  EXPECT_EQ(IntToFontStyles(2), 2);
}

TEST(MiscHelpers, PolygonNeedsThreeReadablePoints) {
  // Two numbers make a point, and fewer than three points draw nothing. A single number left over,
  // such as the 9, is dropped and the polygon is still drawn.
  const std::pair<const char*, size_t> cases[] = {
      {"0,0,10,0", 0}, {"0,0,10,0,5,x", 0}, {"0,0,10,0,5,8", 1}, {"0,0,10,0,5,8,9", 1}, {"", 0}};
  for (const auto& [text, polygons] : cases) {
    TRecordingCanvas canvas;
    CanvasPolygonFromString(canvas, text);
    EXPECT_EQ(canvas.OfKind(ccPolygon).size(), polygons) << text;
  }
  TRecordingCanvas canvas;
  CanvasPolygonFromString(canvas, "1,2,3,4,5,6");
  ASSERT_EQ(canvas.OfKind(ccPolygon).size(), 1u);
  EXPECT_EQ(canvas.OfKind(ccPolygon)[0].Points.size(), 3u);
}

// root: a(a1, a2(a21)), b
struct TTree {
  TTreeView View;
  TTreeNodes& N = View.Items();
  TTreeNode a = N.Add({}, u"a"), a1 = N.Add(a, u"a1"), a2 = N.Add(a, u"a2"), a21 = N.Add(a2, u"a21"),
            b = N.Add({}, u"b");
};

TEST(MiscHelpers, TreeNeighbours) {
  TTree t;
  const TTreeNodes& n = t.N;
  EXPECT_EQ(TreeNeighbourNode(n, t.a, 0), t.a1);
  // Move 0 follows the order on the screen with all nodes open. After a21, the last node below a,
  // comes b.
  EXPECT_EQ(TreeNeighbourNode(n, t.a21, 0), t.b);
  EXPECT_EQ(TreeNeighbourNode(n, t.b, 0), TTreeNode{});
  // Move 1 goes backwards in the same order, so it enters the previous branch at its deepest last
  // node.
  EXPECT_EQ(TreeNeighbourNode(n, t.b, 1), t.a21);
  EXPECT_EQ(TreeNeighbourNode(n, t.a1, 1), t.a);
  EXPECT_EQ(TreeNeighbourNode(n, t.a21, 2), t.a2);
  // The next brother of a last child is its parent's next brother.
  EXPECT_EQ(TreeNeighbourNode(n, t.a2, 3), t.b);
  EXPECT_EQ(TreeNeighbourNode(n, t.b, 3), TTreeNode{});
  EXPECT_EQ(TreeNeighbourNode(n, t.a, 4), t.a1);
  EXPECT_EQ(TreeNeighbourNode(n, t.a1, 4), t.a);
  // An unknown move gives the empty node, as does a start from no node.
  EXPECT_EQ(TreeNeighbourNode(n, t.a, 5), TTreeNode{});
  EXPECT_EQ(TreeNeighbourNode(n, TTreeNode{}, 0), TTreeNode{});
}

TEST(MiscHelpers, TreeSelectionMovesAndOpensTheNodeOnlyWhenThereIsOne) {
  TTree t;
  int opened = 0;
  t.View.OnDblClick = [&](TTreeView* ASender) {
    // The handler is called by the helper and not by a click, so it gets no sender and must not
    // use it.
    EXPECT_EQ(ASender, nullptr);
    ++opened;
  };
  TreeSelectNeighbourNode(t.View, 0);  // nothing selected
  EXPECT_EQ(t.View.Selected(), TTreeNode{});
  t.View.SetSelected(t.a2);
  TreeSelectNeighbourNode(t.View, 3);
  EXPECT_EQ(t.View.Selected(), t.b);
  EXPECT_EQ(opened, 1);
  TreeSelectNeighbourNode(t.View, 3);  // the last top-level node has no next brother
  EXPECT_EQ(t.View.Selected(), t.b);
  // Without a move there must be no second opening of the same node.
  EXPECT_EQ(opened, 1);
  // Into a collapsed node: the node moved to is shown.
  t.View.SetSelected(t.a1);
  TreeSelectNeighbourNode(t.View, 0);
  EXPECT_EQ(t.View.Selected(), t.a2);
  TreeSelectNeighbourNode(t.View, 0);
  EXPECT_EQ(t.View.Selected(), t.a21);
  EXPECT_TRUE(t.View.Expanded(t.a2));
  // One opening from the first move and one for each of the two moves from a1.
  EXPECT_EQ(opened, 3);
}

}  // namespace
}  // namespace palimpa
