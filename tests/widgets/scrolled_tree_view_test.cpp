// The tree view with the program's scroll bar, headless: the bar shows the
// tree's pixel range and follows every move of the content (expanding,
// collapsing, the wheel, resizing, showing a node, batches), and moving the
// bar scrolls the tree.
#include "widgets/scrolled_tree_view.h"

#include <gtest/gtest.h>

#include "widget_rig.h"

namespace palimpa {
namespace {

// Rows of 18 pixels in a 90-pixel view; three groups of nine children.
struct TScrolledTreeRig {
  TManualPlatform Platform;
  TPlatformServices Services = Platform.Services();
  TKwScrolledTreeView Tree{Services};
  std::unique_ptr<TManualControlHost> Host = test::MakeHost(Platform, Tree, 200, 90);
  TTreeNode Groups[3];
  TScrolledTreeRig() {
    for (auto& G : Groups) {
      G = Tree.Items().Add({}, u"group");
      for (int i = 0; i < 9; ++i) Tree.Items().Add(G, u"child");
    }
  }
  // Min, page, max, position.
  std::vector<int> Bar() const {
    return {Tree.Scroll.Min(), Tree.Scroll.PageSize(), Tree.Scroll.Max(), Tree.Scroll.Position()};
  }
};

TEST(ScrolledTreeView, ItsBarFollowsEveryMoveOfTheContent) {
  TScrolledTreeRig R;
  TKwScrolledTreeView& T = R.Tree;
  EXPECT_FALSE(T.ShowScrollBars());
  EXPECT_EQ(R.Bar(), (std::vector<int>{0, 90, 90, 0}));  // three rows: nothing to scroll
  struct {
    const char* Step;
    std::function<void()> Do;
    std::vector<int> Bar;
  } Steps[] = {
      // 12 rows of 18 pixels: a range of 216.
      {"expand", [&] { T.SetExpanded(R.Groups[0], true); }, {0, 90, 216, 0}},
      {"wheel", [&] { EXPECT_TRUE(T.MouseWheel(0, -120, 5, 5)); }, {0, 90, 216, 54}},
      {"collapse", [&] { T.SetExpanded(R.Groups[0], false); }, {0, 90, 90, 0}},
      {"expanded by the user", [&] { T.UserExpand(R.Groups[2], true); }, {0, 90, 216, 0}},
      {"all expanded", [&] { T.FullExpand(); }, {0, 90, 540, 0}},
      {"resized", [&] { R.Host->SetSize(200, 180); }, {0, 180, 540, 0}},
      {"last node shown", [&] { T.MakeVisible(T.Items().Child(R.Groups[2], 8)); }, {0, 180, 540, 360}},
      {"scrolled", [&] { T.SetScrolledTop(100); }, {0, 180, 540, 100}},
      {"wheel up past the top", [&] { T.MouseWheel(0, 360, 5, 5); }, {0, 180, 540, 0}},
      {"nodes deleted", [&] { T.Items().Delete(R.Groups[1]); }, {0, 180, 360, 0}},
      {"cleared", [&] { T.Clear(); }, {0, 180, 180, 0}},
  };
  for (const auto& S : Steps) {
    S.Do();
    EXPECT_EQ(R.Bar(), S.Bar) << S.Step;
  }
}

TEST(ScrolledTreeView, MovingTheBarScrollsTheTree) {
  TScrolledTreeRig R;
  R.Tree.FullExpand();  // 30 rows: the highest top is 540 - 90
  R.Tree.Scroll.SetPosition(100);
  EXPECT_EQ(R.Tree.ScrolledTop(), 100);
  // Past the tree's end (the bar allows up to its maximum): the tree stops
  // at its highest top and the bar comes back to it.
  R.Tree.Scroll.SetPosition(540);
  EXPECT_EQ(R.Tree.ScrolledTop(), 450);
  EXPECT_EQ(R.Tree.Scroll.Position(), 450);
}

TEST(ScrolledTreeView, TheBarSitsAtTheRightEdgeBesideTheRows) {
  TScrolledTreeRig R;
  ASSERT_TRUE(R.Tree.Scroll.BarHost());
  EXPECT_EQ(R.Tree.Scroll.BarHost()->BoundsRect(), (TRect{186, 0, 200, 90}));
  EXPECT_TRUE(R.Tree.Scroll.BarHost()->Visible());
  EXPECT_EQ(R.Tree.Scroll.Kind(), sbVertical);
  EXPECT_EQ(R.Tree.Scroll.IndentBorder, 0);
  EXPECT_EQ(R.Tree.NodeRect(R.Groups[0]), (TRect{0, 0, 186, 18}));
  EXPECT_FALSE(R.Tree.NodeAt(190, 5));  // over the bar
  R.Host->SetSize(300, 120);
  EXPECT_EQ(R.Tree.Scroll.BarHost()->BoundsRect(), (TRect{286, 0, 300, 120}));
}

TEST(ScrolledTreeView, ABatchMovesTheBarOnceAtItsEnd) {
  TScrolledTreeRig R;
  const std::vector<int> Before = R.Bar();
  R.Tree.BeginUpdate();
  R.Tree.Clear();
  for (int i = 0; i < 100; ++i) R.Tree.Items().Add({}, u"n");
  R.Tree.SetScrolledTop(300);
  EXPECT_EQ(R.Bar(), Before);
  R.Tree.EndUpdate();
  EXPECT_EQ(R.Bar(), (std::vector<int>{0, 90, 1800, 300}));
}

}  // namespace
}  // namespace palimpa
