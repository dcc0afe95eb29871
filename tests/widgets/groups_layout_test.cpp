// Editor group layouts at 1200 x 800: where each mode puts the groups and
// splitters, the tabs of groups a mode hides, proportions kept across mode
// switches, resizes and splitter drags, and the options for all strips.
#include <gtest/gtest.h>

#include <map>

#include "groups_rig.h"

namespace palimpa {
namespace {

using test::TGroupsRig;

// The control's rectangle in the groups panel's coordinates.
TRect InGroups(const TKwGroups& G, const TWinControl& C) {
  // A child's rectangle is relative to its direct container, so the offsets of the containers
  // between it and G are added up. {0, 0, 600, 395} in a panel whose corner is at 0, 405 becomes
  // {0, 405, 600, 800}.
  TRect R = C.BoundsRect();
  // G ends the walk before its own position is added, so the result does not depend on where the
  // groups panel stands. For a control outside G the walk ends at the null container.
  for (const TPanel* P = C.Container(); P && P != &G; P = P->Container()) {
    const TRect B = P->BoundsRect();
    R = R.Offset(B.Left, B.Top);
  }
  return R;
}

// Expectations of ExpectLayout for one mode. Rectangles are left, top, right, bottom, with the
// right and bottom edges outside, so a splitter begins at the number where the group before it
// ends.
struct TModeLayout {
  TKwGroupsMode Mode;
  const char* Name;
  std::map<int, TRect> Pages;      // group -> rectangle; the others are hidden
  std::map<int, TRect> Splitters;  // splitter -> rectangle; the others are hidden
  // True for modes that place groups inside Panel1 and Panel2. Both panels are then visible and
  // group 1 lies in Panel1; otherwise both are hidden.
  bool Nested;
};

// Shares are taken of the full 1200 or 800 pixels and rounded down, a splitter adds 5 pixels, and
// the last group gets what is left. In gm3h, 800 / 3 gives 266: group 2 runs from 271 to 537 and
// group 3 keeps 542 to 800, which is 258 pixels. In the nested modes with three groups, splitter 3
// lies between group 1 and the pair, and splitter 2 divides the pair.
const TModeLayout kLayouts[] = {
    {gmOne, "gmOne", {{1, {0, 0, 1200, 800}}}, {}, false},
    {gm2v, "gm2v", {{1, {0, 0, 600, 800}}, {2, {605, 0, 1200, 800}}}, {{1, {600, 0, 605, 800}}}, false},
    {gm2h, "gm2h", {{1, {0, 0, 1200, 400}}, {2, {0, 405, 1200, 800}}}, {{1, {0, 400, 1200, 405}}}, false},
    {gm3v,
     "gm3v",
     {{1, {0, 0, 400, 800}}, {2, {405, 0, 805, 800}}, {3, {810, 0, 1200, 800}}},
     {{1, {400, 0, 405, 800}}, {2, {805, 0, 810, 800}}},
     false},
    {gm3h,
     "gm3h",
     {{1, {0, 0, 1200, 266}}, {2, {0, 271, 1200, 537}}, {3, {0, 542, 1200, 800}}},
     {{1, {0, 266, 1200, 271}}, {2, {0, 537, 1200, 542}}},
     false},
    {gm1plus2v,
     "gm1plus2v",
     {{1, {0, 0, 600, 800}}, {2, {605, 0, 1200, 400}}, {3, {605, 405, 1200, 800}}},
     {{3, {600, 0, 605, 800}}, {2, {605, 400, 1200, 405}}},
     true},
    {gm1plus2h,
     "gm1plus2h",
     {{1, {0, 0, 1200, 400}}, {2, {0, 405, 600, 800}}, {3, {605, 405, 1200, 800}}},
     {{3, {0, 400, 1200, 405}}, {2, {600, 405, 605, 800}}},
     true},
    {gm4v,
     "gm4v",
     {{1, {0, 0, 300, 800}}, {2, {305, 0, 605, 800}}, {3, {610, 0, 910, 800}}, {4, {915, 0, 1200, 800}}},
     {{1, {300, 0, 305, 800}}, {2, {605, 0, 610, 800}}, {3, {910, 0, 915, 800}}},
     false},
    {gm4h,
     "gm4h",
     {{1, {0, 0, 1200, 200}}, {2, {0, 205, 1200, 405}}, {3, {0, 410, 1200, 610}}, {4, {0, 615, 1200, 800}}},
     {{1, {0, 200, 1200, 205}}, {2, {0, 405, 1200, 410}}, {3, {0, 610, 1200, 615}}},
     false},
    {gm4grid,
     "gm4grid",
     {{1, {0, 0, 600, 400}}, {2, {605, 0, 1200, 400}}, {3, {0, 405, 600, 800}}, {4, {605, 405, 1200, 800}}},
     {{1, {600, 0, 605, 400}}, {3, {0, 400, 1200, 405}}, {2, {600, 405, 605, 800}}},
     true},
    {gm6grid,
     "gm6grid",
     {{1, {0, 0, 400, 400}},
      {2, {405, 0, 805, 400}},
      {3, {810, 0, 1200, 400}},
      {4, {0, 405, 400, 800}},
      {5, {405, 405, 805, 800}},
      {6, {810, 405, 1200, 800}}},
     {{1, {400, 0, 405, 400}},
      {2, {805, 0, 810, 400}},
      {3, {0, 400, 1200, 405}},
      {4, {400, 405, 405, 800}},
      {5, {805, 405, 810, 800}}},
     true},
};

// A group or splitter without an entry in L must be hidden, so a piece left over from the previous
// mode fails as well. AFrom serves the failure text alone.
void ExpectLayout(TGroupsRig& R, const TModeLayout& L, const std::string& AFrom) {
  TKwGroups& G = R.Groups;
  const std::string Where = std::string(L.Name) + " from " + AFrom;
  EXPECT_EQ(G.PagesVisibleCount(), int(L.Pages.size())) << Where;
  for (int i = 1; i <= 6; ++i) {
    auto It = L.Pages.find(i);
    EXPECT_EQ(G.Pages(i).Visible(), It != L.Pages.end()) << Where << " group " << i;
    if (It != L.Pages.end()) {
      EXPECT_EQ(InGroups(G, G.Pages(i)), It->second) << Where << " group " << i;
    }
  }
  for (int i = 1; i <= 5; ++i) {
    auto It = L.Splitters.find(i);
    EXPECT_EQ(G.Splitter(i).Visible(), It != L.Splitters.end()) << Where << " splitter " << i;
    if (It != L.Splitters.end()) {
      EXPECT_EQ(InGroups(G, G.Splitter(i)), It->second) << Where << " splitter " << i;
    }
  }
  EXPECT_EQ(G.Panel1.Visible(), L.Nested) << Where;
  EXPECT_EQ(G.Panel2.Visible(), L.Nested) << Where;
  // Group 1 changes its container between flat and nested modes. Coming from gm6grid to a flat
  // mode, it must lie directly in the groups panel again.
  EXPECT_EQ(G.Pages1.Container(), L.Nested ? &G.Panel1 : static_cast<TPanel*>(&G)) << Where;
  // The strip stands on top of each group, its control fills the rest.
  EXPECT_EQ(G.Pages1.Tabs.BoundsRect(), (TRect{0, 0, G.Pages1.Width(), 26})) << Where;
}

// From gmOne a nested mode has to bring the two panels into use; from gm6grid a flat mode has to
// put them away. A new rig for each run keeps the proportions of one mode out of the next.
TEST(GroupsLayout, EveryModeFromOneGroupAndFromSix) {
  for (const TModeLayout& L : kLayouts) {
    TGroupsRig R;
    R.Groups.SetMode(gmOne);
    R.Groups.SetMode(L.Mode);
    ExpectLayout(R, L, "gmOne");
    TGroupsRig R6;
    R6.Groups.SetMode(gm6grid);
    R6.Groups.SetMode(L.Mode);
    ExpectLayout(R6, L, "gm6grid");
  }
}

// An unknown mode number leaves the last valid mode in force rather than falling back to some
// default.
TEST(GroupsLayout, ModesNotKnownAreIgnored) {
  TGroupsRig R;
  R.Groups.SetMode(gm2v);
  R.Groups.SetMode(TKwGroupsMode(12));
  R.Groups.SetMode(TKwGroupsMode(255));
  EXPECT_EQ(R.Groups.Mode(), gm2v);
}

TEST(GroupsLayout, TheActiveTabsControlFillsThePageBelowTheStrip) {
  TGroupsRig R;
  R.Groups.SetMode(gm2v);
  TPanel& A = R.AddDoc(2, u"a");
  TPanel& B = R.AddDoc(2, u"b");
  // The tab added last is the active one, so its control shows and the earlier one is hidden.
  EXPECT_TRUE(B.Visible());
  EXPECT_FALSE(A.Visible());
  EXPECT_EQ(B.Container(), &R.Groups.Pages2);
  // In the page's own coordinates: group 2 is 1200 - 605 = 595 pixels wide, and the strip takes
  // the top 26.
  EXPECT_EQ(B.BoundsRect(), (TRect{0, 26, 595, 800}));
  R.Groups.Pages2.Tabs.SetTabIndex(0);
  EXPECT_TRUE(A.Visible());
  EXPECT_FALSE(B.Visible());
}

TEST(GroupsLayout, TabsOfHiddenGroupsMoveToTheLastGroupShown) {
  TGroupsRig R;
  R.Groups.SetMode(gm4v);
  for (int g = 1; g <= 4; ++g) R.Fill(g, 2);
  // The current group is one that gm2v hides, which forces the focus to find a new place.
  R.Groups.PagesCurrent = &R.Groups.Pages3;
  // Taking the log empties it, so the events of filling the groups do not mix with those of the
  // switch.
  R.Events.Take();
  R.Groups.SetMode(gm2v);
  EXPECT_EQ(R.Captions(1), (std::vector<std::u16string>{u"1a", u"1b"}));
  EXPECT_EQ(R.Captions(2), (std::vector<std::u16string>{u"2a", u"2b", u"3a", u"3b", u"4a", u"4b"}));
  EXPECT_EQ(R.Groups.Pages3.Tabs.TabCount(), 0);
  // The moved controls now lie in group 2's page area.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(dynamic_cast<TWinControl*>(R.Groups.Pages2.Tabs.GetTabData(i)->TabObject)->Container(), &R.Groups.Pages2);
  // The focus was in group 3, which is gone: it goes to the last group.
  auto Ev = R.Events.Take();
  // Asserted rather than expected, because back() on an empty vector is undefined.
  ASSERT_FALSE(Ev.empty());
  EXPECT_EQ(Ev.back(), "focus 2");
  // From six groups to one, everything ends in group 1 in group order.
  TGroupsRig S;
  S.Groups.SetMode(gm6grid);
  for (int g = 1; g <= 6; ++g) S.Fill(g, 1);
  // Groups 2 to 6 vanish in one step here, so the order of the captions shows that they are
  // emptied in ascending order.
  S.Groups.SetMode(gmOne);
  EXPECT_EQ(S.Captions(1), (std::vector<std::u16string>{u"1a", u"2a", u"3a", u"4a", u"5a", u"6a"}));
}

TEST(GroupsLayout, ProportionsSurviveModeSwitchesAndResizes) {
  TGroupsRig R;
  R.Groups.SetMode(gmOne);
  R.Groups.SetMode(gm2v);
  EXPECT_DOUBLE_EQ(R.Groups.SplitPos[0], 0.5);
  // Setting the position by code is followed by an explicit SaveSplitPos, which turns 360 of 1200
  // pixels into the share 0.3.
  R.Groups.Splitter1.SetPosition(360);
  R.Groups.SaveSplitPos();
  EXPECT_DOUBLE_EQ(R.Groups.SplitPos[0], 0.3);
  R.Groups.SetMode(gm2h);  // 30 % wide becomes 30 % high
  // 0.3 of the height of 800.
  EXPECT_EQ(R.Groups.Pages1.Height(), 240);
  // Three columns start from their own shares of a third; the 0.3 of the two-group modes is not
  // carried over. A width of 600 then gives 200.
  R.Groups.SetMode(gm3v);
  R.Host->SetSize(600, 400);
  EXPECT_EQ(R.Groups.Pages1.Width(), 200);
  EXPECT_EQ(R.Groups.Pages2.Width(), 200);
  // Minimised: the proportions stay for the next real size.
  R.Host->SetSize(0, 0);
  // A size of zero must not be turned into a share, or the later width of 900 could not give 300
  // again.
  EXPECT_DOUBLE_EQ(R.Groups.SplitPos[0], 400.0 / 1200);
  R.Host->SetSize(900, 300);
  EXPECT_EQ(R.Groups.Pages1.Width(), 300);
}

// Half of 8 pixels is 4, which is just within the limit, so group 1 keeps the width it had before
// the switch.
TEST(GroupsLayout, StartingSizesOfFourPixelsOrLessAreNotApplied) {
  TGroupsRig R(8, 8);
  const int Before = R.Groups.Pages1.Width();
  R.Groups.SetMode(gm2v);
  EXPECT_EQ(R.Groups.Pages1.Width(), Before);
}

TEST(GroupsLayout, ProportionMenuOnTheMainSplitter) {
  TGroupsRig R;
  R.Groups.SetMode(gm2h);
  ASSERT_EQ(R.Groups.Splitter1.PopupMenu, &R.Groups.PopupSplitter);
  std::vector<std::u16string> Captions;
  for (const TMenuItem& I : R.Groups.PopupSplitter.Items) Captions.push_back(I.Caption);
  EXPECT_EQ(Captions,
            (std::vector<std::u16string>{u"20/80", u"30/70", u"40/60", u"50/50", u"60/40", u"70/30", u"80/20"}));
  TMenuItem& Item = R.Groups.PopupSplitter.Items.back();
  // The last entry is 80/20, and 80 percent of 800 is 640. The handler is called the way a menu
  // would call it, with the menu and the item.
  Item.OnClick(R.Groups.PopupSplitter, Item);
  EXPECT_EQ(R.Groups.Pages1.Height(), 640);
  // Three equal columns have no main splitter, so the menu is taken off and SetSplitPercent
  // changes nothing.
  R.Groups.SetMode(gm3v);
  EXPECT_EQ(R.Groups.Splitter1.PopupMenu, nullptr);
  EXPECT_EQ(R.Groups.Splitter3.PopupMenu, nullptr);
  const int Before = R.Groups.Pages1.Width();
  R.Groups.SetSplitPercent(80);
  EXPECT_EQ(R.Groups.Pages1.Width(), Before);
  // Splitter 3 is the main one here, between group 1 and the pair below. Group 1 fills Panel1, so
  // the 30 percent shows as that panel's height: 0.3 * 800 = 240.
  R.Groups.SetMode(gm1plus2h);
  EXPECT_EQ(R.Groups.Splitter3.PopupMenu, &R.Groups.PopupSplitter);
  R.Groups.SetSplitPercent(30);
  EXPECT_EQ(R.Groups.Panel1.Height(), 240);
}

// Drags the splitter by ADx, ADy as the user would.
void DragSplitter(TSplitter& S, int ADx, int ADy) {
  // The grab point 2, 2 lies within the 5 pixels of the bar, and the later points are offsets from
  // it. The release repeats the point of the move, so the distance must count once although the
  // bar has already moved.
  S.MouseDown(mbLeft, ssLeft, 2, 2);
  S.MouseMove(ssLeft, 2 + ADx, 2 + ADy);
  S.MouseUp(mbLeft, 0, 2 + ADx, 2 + ADy);
}

TEST(GroupsLayout, SplitterDragsKeepGridColumnsAligned) {
  TGroupsRig R;
  R.Groups.SetMode(gm4grid);
  DragSplitter(R.Groups.Splitter1, 50, 0);
  // 600 + 50. Splitter 1 stands in the upper row alone, yet group 3 below has to follow to keep
  // the columns in line.
  EXPECT_EQ(R.Groups.Pages1.Width(), 650);
  EXPECT_EQ(R.Groups.Pages3.Width(), 650);
  // The drag stores the new share itself; no SaveSplitPos is needed.
  EXPECT_DOUBLE_EQ(R.Groups.SplitPos[1], 650.0 / 1200);
  // The same coupling from the lower row upwards: 650 - 100 = 550 for group 1.
  DragSplitter(R.Groups.Splitter2, -100, 0);
  EXPECT_EQ(R.Groups.Pages1.Width(), 550);
  R.Groups.SetMode(gm6grid);
  // Splitter 5 ends the middle column of the lower row and splitter 4 the first column, so groups
  // 2 and 1 above must follow them: 400 + 30 and 400 - 20.
  DragSplitter(R.Groups.Splitter5, 30, 0);
  EXPECT_EQ(R.Groups.Pages5.Width(), 430);
  EXPECT_EQ(R.Groups.Pages2.Width(), 430);
  DragSplitter(R.Groups.Splitter4, -20, 0);
  EXPECT_EQ(R.Groups.Pages1.Width(), 380);
}

TEST(GroupsLayout, SplitterDragsStopAtTheMinimumOnBothSides) {
  TGroupsRig R;
  R.Groups.SetMode(gm2v);
  // Both distances go far past the edge, so the limit decides the result and not the pointer.
  DragSplitter(R.Groups.Splitter1, -1000, 0);
  EXPECT_EQ(R.Groups.Pages1.Width(), TKwGroups::cSplitterMinSize);
  DragSplitter(R.Groups.Splitter1, 5000, 0);
  EXPECT_EQ(R.Groups.Pages2.Width(), TKwGroups::cSplitterMinSize);
  // While dragging only the bar moves; the group follows on release.
  TSplitter& S = R.Groups.Splitter1;
  const int Before = R.Groups.Pages1.Width();
  S.MouseDown(mbLeft, ssLeft, 2, 2);
  // From the grab point at x = 2 to -98 is 100 pixels to the left. The bar's left edge equals the
  // width of group 1, since the bar stands right beside it.
  S.MouseMove(ssLeft, -98, 2);
  EXPECT_EQ(R.Groups.Pages1.Width(), Before);
  EXPECT_EQ(S.BoundsRect().Left, Before - 100);
  S.MouseUp(mbLeft, 0, -98, 2);
  EXPECT_EQ(R.Groups.Pages1.Width(), Before - 100);
}

TEST(GroupsLayout, TabOptionsReachAllSixStrips) {
  TGroupsRig R;
  // This mode shows two groups, but the hidden ones must take the options too, or a later mode
  // would bring up strips with old settings.
  R.Groups.SetMode(gm2v);
  R.Groups.SetTabOption(tabOptFontSize, 10);
  R.Groups.SetTabOption(tabOptShowNumbers, 1);
  R.Groups.SetTabOption(tabOptColorBg, int(clRed));
  R.Groups.SetTabOption(tabOptShowClose, int(tbShowActive));
  // The option carries a character code, which becomes a text of one character.
  R.Groups.SetTabOption(tabOptModifiedMark, 0x2713);
  R.Groups.SetTabOption(tabOptDragEnabled, 0x100);  // the low byte is 0: false
  for (int i = 1; i <= 6; ++i) {
    TKwTabs& T = R.Groups.Pages(i).Tabs;
    EXPECT_EQ(T.Font.Size, 10);
    EXPECT_EQ(T.TabHeight, 26);
    // The strip is 2 pixels higher than its tabs, and this height returns below when the strip
    // moves to the bottom.
    EXPECT_EQ(T.Height(), 28);
    EXPECT_EQ(T.TabNumPrefix, u"%d. ");
    EXPECT_EQ(T.ColorBg, clRed);
    EXPECT_EQ(R.Groups.Pages(i).Color, clRed);
    EXPECT_EQ(T.TabShowClose, tbShowActive);
    EXPECT_EQ(T.TabShowModifiedText, u"\u2713");
    EXPECT_FALSE(T.TabDragEnabled);
  }
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(R.Groups.Splitter(i).Color, clRed);
  // Values from option files that name nothing are ignored.
  R.Groups.SetTabOption(tabOptShowClose, 7);
  // 0xD800 is a surrogate, half of a UTF-16 pair, and no character by itself.
  R.Groups.SetTabOption(tabOptModifiedMark, 0xD800);
  EXPECT_EQ(R.Groups.Pages1.Tabs.TabShowClose, tbShowActive);
  EXPECT_EQ(R.Groups.Pages1.Tabs.TabShowModifiedText, u"\u2713");
  // Tabs at the bottom: the strip goes to the bottom of each group.
  R.Groups.SetTabOption(tabOptBottom, 1);
  EXPECT_TRUE(R.Groups.Pages1.Tabs.TabBottom);
  EXPECT_EQ(R.Groups.Pages1.Tabs.BoundsRect(), (TRect{0, 800 - 28, 600, 800}));
}

TEST(GroupsLayout, GroupStripsMarkModifiedTabsWithABullet) {
  TGroupsRig R;
  EXPECT_EQ(R.Groups.Pages1.Tabs.TabShowModifiedText, u"\u2022");
  EXPECT_EQ(R.Groups.Pages1.Tabs.TabAngle(), 0);
  EXPECT_TRUE(R.Groups.Pages1.Tabs.TabMiddleClickClose);
  // Group 1 may not stay empty: closing its last tab asks for a new one. Group 2 may stand empty.
  EXPECT_FALSE(R.Groups.Pages1.AllowEmpty);
  EXPECT_TRUE(R.Groups.Pages2.AllowEmpty);
}

}  // namespace
}  // namespace palimpa
