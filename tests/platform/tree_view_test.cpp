// The tree view control over its headless window: selection that goes with
// its node, expanding and collapsing with their events (one by one, by
// level, in a batch), showing a node, the wheel, and what stale handles do.
#include "platform/base/tree_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/manual_platform.h"
#include "platform/base/manual_tree_window.h"

namespace palimpa {
namespace {

std::string Utf8(const std::u16string& S) { return std::string(S.begin(), S.end()); }

// Rows of 18 pixels; 5 of them fit the 90-pixel view.
struct TTreeRig {
  TManualPlatform Platform;
  TPlatformServices Services = Platform.Services();
  std::unique_ptr<TTreeView> Tree;
  std::unique_ptr<TManualControlHost> Host;
  std::vector<std::string> Events;

  explicit TTreeRig(int AWheelLines = 3) {
    Services.WheelScrollLines = [AWheelLines] { return AWheelLines; };
    Tree = std::make_unique<TTreeView>(Services);
    Host = std::make_unique<TManualControlHost>(*Tree, 200, 90);
    Tree->OnSelectionChanged = [this](TTreeView* T) { Events.push_back("sel " + Name(T->Selected())); };
    Tree->OnExpanded = [this](TTreeView*, TTreeNode N) { Events.push_back("expanded " + Name(N)); };
    Tree->OnCollapsed = [this](TTreeView*, TTreeNode N) { Events.push_back("collapsed " + Name(N)); };
  }
  std::string Name(TTreeNode N) const { return N ? Utf8(Tree->Items().Text(N)) : "none"; }
  TTreeNode Add(TTreeNode AParent, const char16_t* AText) { return Tree->Items().Add(AParent, AText); }
  TTreeNode Find(const char16_t* AText) const {
    for (TTreeNode N = Tree->Items().First(); N; N = Tree->Items().Next(N))
      if (Tree->Items().Text(N) == AText) return N;
    return {};
  }
  // Three groups g0..g2 of children c<g><i>, with grandchildren under c00.
  void Fill(int AChildren) {
    for (int g = 0; g < 3; ++g) {
      const TTreeNode G = Add({}, (u"g" + std::u16string(1, char16_t(u'0' + g))).c_str());
      for (int i = 0; i < AChildren; ++i)
        Add(G, (u"c" + std::u16string(1, char16_t(u'0' + g)) + std::u16string(1, char16_t(u'0' + i))).c_str());
    }
    Add(Find(u"c00"), u"d0");
    Add(Find(u"c00"), u"d1");
  }
  // The expanded nodes in tree order.
  std::string Open() const {
    std::string R;
    for (TTreeNode N = Tree->Items().First(); N; N = Tree->Items().Next(N))
      if (Tree->Expanded(N)) R += (R.empty() ? "" : " ") + Name(N);
    return R;
  }
  std::vector<std::string> Take() { return std::exchange(Events, {}); }
};

TEST(TreeView, SelectionGoesWithItsNode) {
  TTreeRig R;
  R.Fill(2);
  const TTreeNode C01 = R.Find(u"c01"), D1 = R.Find(u"d1");
  R.Tree->SetSelected(C01);
  R.Tree->SetSelected(C01);
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"sel c01"}));
  // Deleting another node keeps it; deleting its parent takes it away.
  R.Tree->Items().Delete(R.Find(u"c00"));
  EXPECT_FALSE(R.Tree->Items().Valid(D1));
  R.Tree->SetSelected(D1);  // stale: ignored
  EXPECT_EQ(R.Tree->Selected(), C01);
  R.Tree->Items().Delete(R.Find(u"g0"));
  EXPECT_FALSE(R.Tree->Selected());
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"sel none"}));
  // Inside a batch the deleted node is no longer selected at once; the event
  // comes with the batch's end.
  R.Tree->SetSelected(R.Find(u"c10"));
  R.Take();
  R.Tree->BeginUpdate();
  R.Tree->Clear();
  EXPECT_FALSE(R.Tree->Selected());
  R.Tree->EndUpdate();
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"sel none"}));
  // The user's choice, reported by the window.
  R.Fill(1);
  R.Tree->UserSelect(R.Find(u"g2"));
  R.Tree->UserSelect({});
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"sel g2", "sel none"}));
}

TEST(TreeView, ExpandingRaisesOneEventPerNodeThatChanged) {
  TTreeRig R;
  R.Fill(2);
  const TTreeNode G0 = R.Find(u"g0");
  R.Tree->SetExpanded(G0, true);
  R.Tree->SetExpanded(G0, true);
  R.Tree->SetExpanded(R.Find(u"c01"), true);  // no children
  R.Tree->UserExpand(R.Find(u"g1"), true);
  R.Tree->UserExpand(R.Find(u"g1"), false);
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"expanded g0", "expanded g1", "collapsed g1"}));
  R.Tree->SetExpanded(G0, true, true);
  EXPECT_EQ(R.Open(), "g0 c00");
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"expanded c00"}));
  R.Tree->SetExpanded(G0, false, true);
  EXPECT_EQ(R.Open(), "");
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"collapsed g0", "collapsed c00"}));
}

TEST(TreeView, FoldToLevel) {
  struct {
    int Depth;
    const char* Open;
  } Cases[] = {
      {0, ""},
      {1, "g0 g1 g2"},
      {2, "g0 c00 g1 g2"},
      {9, "g0 c00 g1 g2"},
  };
  for (const auto& C : Cases) {
    TTreeRig R;
    R.Fill(2);
    R.Tree->FullExpand();
    R.Tree->FoldToLevel(C.Depth);
    EXPECT_EQ(R.Open(), C.Open) << "depth " << C.Depth;
  }
  TTreeRig R;
  R.Fill(2);
  R.Tree->FullExpand();
  EXPECT_EQ(R.Open(), "g0 c00 g1 g2");
  R.Tree->FullCollapse();
  EXPECT_EQ(R.Open(), "");
}

TEST(TreeView, MakeVisibleExpandsTheParentsAndScrollsTheLeast) {
  TTreeRig R;
  R.Fill(4);
  auto& W = static_cast<TManualTreeWindow&>(R.Tree->Window());
  const TTreeNode D1 = R.Find(u"d1");
  R.Tree->MakeVisible(D1);
  EXPECT_EQ(R.Open(), "g0 c00");
  // Rows g0 c00 d0 d1: d1 is the fourth and fits without scrolling.
  EXPECT_EQ(W.RowOf(D1), 3);
  EXPECT_EQ(R.Tree->ScrolledTop(), 0);
  R.Tree->MakeVisible(R.Find(u"c23"));
  // 13 rows now (g0 c00 d0 d1 c01-c03 g1 g2 c20-c23); c23, the last, ends
  // at the view's bottom.
  EXPECT_EQ(R.Tree->MaxScrollTop(), 13 * 18 - 90);
  EXPECT_EQ(R.Tree->ScrolledTop(), 13 * 18 - 90);
  R.Tree->MakeVisible(R.Find(u"g0"));
  EXPECT_EQ(R.Tree->ScrolledTop(), 0);
  EXPECT_EQ(R.Tree->NodeAt(5, 18 * 2 + 3), R.Find(u"d0"));
  EXPECT_EQ(R.Tree->NodeRect(R.Find(u"d0")), (TRect{0, 36, 200, 54}));
  // Collapsing shrinks the range; the top stays within it.
  R.Tree->SetScrolledTop(1000);
  R.Tree->FullCollapse();
  EXPECT_EQ(R.Tree->MaxScrollTop(), 0);
  EXPECT_EQ(R.Tree->ScrolledTop(), 0);
  EXPECT_TRUE(R.Tree->NodeRect(D1).IsEmpty());
}

TEST(TreeView, WheelScrollsByTheDesktopsLinesOfRows) {
  struct {
    int Lines, Delta, From, To;
  } Cases[] = {
      {3, -120, 0, 54}, {3, -240, 0, 108}, {3, 120, 100, 46}, {3, 120, 20, 0}, {5, -120, 0, 90}, {0, -120, 0, 54},
  };
  for (const auto& C : Cases) {
    TTreeRig R(C.Lines);
    R.Fill(9);
    R.Tree->FullExpand();
    R.Tree->SetScrolledTop(C.From);
    EXPECT_TRUE(R.Tree->MouseWheel(0, C.Delta, 0, 0));
    EXPECT_EQ(R.Tree->ScrolledTop(), C.To) << C.Lines << " lines, " << C.Delta << " from " << C.From;
  }
  TTreeRig R;
  R.Fill(1);  // 3 groups, all fit
  R.Tree->MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(R.Tree->ScrolledTop(), 0);
}

TEST(TreeView, BatchesShowNothingUntilTheirEnd) {
  TTreeRig R;
  int Notices = 0;
  struct TCounting : TTreeView {
    using TTreeView::TTreeView;
    int* Count = nullptr;
    void ChangeNotification() override { ++*Count; }
  };
  auto T = std::make_unique<TCounting>(R.Services);
  T->Count = &Notices;
  TManualControlHost H(*T, 200, 90);
  T->BeginUpdate();
  T->BeginUpdate();
  for (int i = 0; i < 100; ++i) T->Items().Add({}, u"n");
  T->SetScrolledTop(500);
  T->EndUpdate();
  EXPECT_EQ(Notices, 0);
  T->EndUpdate();
  EXPECT_GE(Notices, 1);
  EXPECT_EQ(T->MaxScrollTop(), 100 * 18 - 90);
  EXPECT_EQ(T->ScrolledTop(), 500);
  T->EndUpdate();  // unbalanced: ignored
  EXPECT_FALSE(T->Updating());
}

}  // namespace
}  // namespace palimpa
