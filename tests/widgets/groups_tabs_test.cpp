// The six groups as one set of tabs: the next usable group, moving tabs
// there, emptied groups, the tab context menu, closing sets of tabs with a
// cancel part way, and lookups over all groups.
#include <gtest/gtest.h>

#include "groups_rig.h"
#include "platform/base/recording_canvas.h"

namespace palimpa {
namespace {

using TRig = test::TGroupsRig;

using Names = std::vector<std::u16string>;

TEST(GroupsTabs, NextUsableGroup) {
  struct {
    TKwGroupsMode Mode;
    // Groups that get one tab; the other visible ones stay empty.
    std::vector<int> Filled;
    int From;
    // With EnableEmpty false, groups without tabs are skipped: in gm3v with tabs in 1 and 3, the
    // next after 1 is 3, otherwise it is 2.
    bool Next, EnableEmpty;
    // The search wraps at both ends, as from 3 to 1 in gm3v and from 1 back to 6 in gm6grid. It
    // does not return the starting group; -1 says that no other one fits.
    int Expected;
  } Cases[] = {
      {gmOne, {1}, 1, true, true, -1},       {gm3v, {1, 3}, 1, true, false, 3},     {gm3v, {1, 3}, 1, true, true, 2},
      {gm3v, {1, 2, 3}, 3, true, false, 1},  {gm3v, {1, 2, 3}, 3, false, false, 2}, {gm3v, {1}, 1, true, false, -1},
      {gm6grid, {1, 6}, 1, false, false, 6}, {gm2v, {1, 2}, 2, true, true, 1},
  };
  for (const auto& C : Cases) {
    TRig R;
    R.Groups.SetMode(C.Mode);
    for (int G : C.Filled) R.Fill(G, 1);
    EXPECT_EQ(R.Groups.FindNextPages(C.From, C.Next, C.EnableEmpty), C.Expected)
        << int(C.Mode) << " from " << C.From << (C.Next ? " next" : " previous");
  }
}

TEST(GroupsTabs, FocusAndMovesGoToTheNextGroup) {
  TRig R;
  R.Groups.SetMode(gm3v);
  R.Fill(1, 2);
  R.Fill(3, 1);
  // The rig's focus handler just logs and leaves PagesCurrent alone, so the move below still
  // starts from group 1 although group 3 was announced.
  R.Groups.PagesCurrent = &R.Groups.Pages1;
  R.Events.Take();
  R.Groups.FocusNextGroup(true);  // skips the empty group 2
  EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"focus 3"}));
  R.Groups.MoveCurrentTabToNext(true);  // the move may go to an empty group
  // The active tab is the one that moves, and that is 1b, the last one added.
  EXPECT_EQ(R.Captions(1), (Names{u"1a"}));
  EXPECT_EQ(R.Captions(2), (Names{u"1b"}));
  EXPECT_EQ(R.Groups.Pages2.Tabs.TabIndex(), 0);
  // In one group there is nowhere to go.
  TRig One;
  One.Groups.SetMode(gmOne);
  One.Fill(1, 2);
  One.Groups.MoveCurrentTabToNext(true);
  // Set by hand in place of a context menu, so that the move of the popup tab has a valid source
  // and fails for want of a target alone.
  One.Groups.PopupPages = &One.Groups.Pages1;
  One.Groups.PopupTabIndex = 0;
  One.Groups.MovePopupTabToNext(false);
  EXPECT_EQ(One.Captions(1), (Names{u"1a", u"1b"}));
}

TEST(GroupsTabs, AnEmptiedGroupHandsTheFocusToGroupOneWhichAsksForANewTab) {
  TRig R;
  R.Groups.SetMode(gm2v);
  R.Fill(1, 1);
  R.Fill(2, 1);
  R.Events.Take();
  EXPECT_TRUE(R.Groups.Pages2.Tabs.DeleteTab(0, true, true));
  // Emptying group 2 passes the focus on and asks for no new tab; the group stays on screen
  // without tabs.
  EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"close 2a", "focus 1"}));
  EXPECT_TRUE(R.Groups.Pages2.Visible());
  // Group 1 has no other group to hand over to, so its last tab leads to an add event instead of a
  // focus event.
  EXPECT_TRUE(R.Groups.Pages1.Tabs.DeleteTab(0, true, true));
  EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"close 1a", "add 1"}));
}

TEST(GroupsTabs, ContextMenuRemembersGroupAndWhatIsUnderThePointer) {
  TRig R;
  R.Groups.SetMode(gm2v);
  R.Fill(1, 1);
  R.Fill(2, 2);
  // Moves the host away from the corner of the screen, so that screen and client coordinates
  // differ by 50 and 70.
  R.Host->ScreenOrigin = {50, 70};
  TKwTabs& T = R.Groups.Pages2.Tabs;
  TRecordingCanvas C;
  // Lays out the tabs first, since the points below are taken from the rectangles of tabs, plus
  // and arrow.
  T.UpdateTabs(C);
  R.Events.Take();
  struct {
    TPixelPoint At;
    // Index of the tab under the point, or one of the cTab constants where there is no tab.
    int Index;
  } Cases[] = {{{T.GetTabRect(1).Left + 5, 10}, 1},
               {{T.GetPlusTabRect().Left + 3, 10}, cTabPlus},
               {{T.GetMenuArrowRect().Left + 3, 10}, cTabArrow},
               {{T.GetPlusTabRect().Right + 20, 10}, cTabNone}};
  for (const auto& Cs : Cases) {
    bool Handled = false;
    T.ContextPopup(Cs.At.X, Cs.At.Y, Handled);
    EXPECT_TRUE(Handled);
    EXPECT_EQ(R.Groups.PopupPages, &R.Groups.Pages2);
    EXPECT_EQ(R.Groups.PopupTabIndex, Cs.Index);
    // The popup is announced once for each point, even to the right of the plus tab where nothing
    // lies.
    EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"popup"}));
  }
}

TEST(GroupsTabs, CloseTabsAroundAReference) {
  struct {
    TKwTabCloseId Id;
    // Index of the tab that the closing is relative to. It is made active, because CloseTabs with
    // false as second argument works from the active tab; with true it uses PopupPages and
    // PopupTabIndex.
    int Ref;
    Names Left;
  } Cases[] = {
      {tabCloseCurrent, 1, {u"1a", u"1c", u"1d"}},
      {tabCloseOthersThisPage, 1, {u"1b"}},
      {tabCloseLefterThisPage, 2, {u"1c", u"1d"}},
      {tabCloseRighterThisPage, 1, {u"1a", u"1b"}},
      {tabCloseLefterThisPage, 0, {u"1a", u"1b", u"1c", u"1d"}},
      {tabCloseRighterThisPage, 3, {u"1a", u"1b", u"1c", u"1d"}},
  };
  for (const auto& C : Cases) {
    TRig R;
    R.Groups.SetMode(gmOne);
    R.Fill(1, 4);
    R.Groups.Pages1.Tabs.SetTabIndex(C.Ref);
    // True even where nothing lies on the chosen side, as left of tab 0 or right of tab 3.
    EXPECT_TRUE(R.Groups.CloseTabs(C.Id, false));
    EXPECT_EQ(R.Captions(1), C.Left) << int(C.Id) << " at " << C.Ref;
  }
}

TEST(GroupsTabs, CloseOthersOfAllGroupsStopsAtTheFirstCancel) {
  TRig R;
  R.Groups.SetMode(gm6grid);
  for (int g = 1; g <= 6; ++g) R.Fill(g, 3);
  // The reference is 1b, the tab that would survive a full run.
  R.Groups.PopupPages = &R.Groups.Pages1;
  R.Groups.PopupTabIndex = 1;
  R.CancelAt = u"4b";
  R.Events.Take();
  EXPECT_FALSE(R.Groups.CloseTabs(tabCloseOthersAllPages, true));
  EXPECT_TRUE(R.Captions(6).empty());
  EXPECT_TRUE(R.Captions(5).empty());
  // Groups are worked through from 6 down to 1 and tabs from last to first. 4c is closed, 4b
  // refuses, and so 4a and groups 3 to 1 are not asked at all.
  EXPECT_EQ(R.Captions(4), (Names{u"4a", u"4b"}));
  EXPECT_EQ(R.Groups.Pages4.Tabs.TabIndex(), 0);  // it showed its first tab before closing
  EXPECT_EQ(R.Captions(3), (Names{u"3a", u"3b", u"3c"}));
  EXPECT_EQ(R.Captions(1), (Names{u"1a", u"1b", u"1c"}));
  std::vector<std::string> Closed;
  // Keeps the close questions and drops other events. The refused 4b is listed too, because the
  // rig logs the question before it cancels.
  for (const std::string& E : R.Events.Take())
    if (E.rfind("close", 0) == 0) Closed.push_back(E);
  EXPECT_EQ(Closed, (std::vector<std::string>{"close 6c", "close 6b", "close 6a", "close 5c", "close 5b", "close 5a",
                                              "close 4c", "close 4b"}));
  // Without the cancel: only the reference tab is left.
  R.CancelAt.clear();
  // The popup reference is still 1b, so the second run finishes what the first left.
  EXPECT_TRUE(R.Groups.CloseTabs(tabCloseOthersAllPages, true));
  for (int g = 2; g <= 6; ++g) EXPECT_TRUE(R.Captions(g).empty());
  EXPECT_EQ(R.Captions(1), (Names{u"1b"}));
}

TEST(GroupsTabs, CloseAllEmptiesEveryGroupAndGroupOneAsksForANewTab) {
  TRig R;
  R.Groups.SetMode(gm2v);
  R.Fill(1, 2);
  R.Fill(2, 2);
  R.Events.Take();
  // Returns true because no tab refused. Group 1 may not stay empty, so the request for a new tab
  // ends the log.
  EXPECT_TRUE(R.Groups.CloseTabs(tabCloseAll, false));
  EXPECT_EQ(R.Groups.GetTabTotalCount(), 0);
  const auto Ev = R.Events.Take();
  EXPECT_EQ(Ev.back(), "add 1");
}

TEST(GroupsTabs, AMenuOverNoTabClosesNothingAroundIt) {
  for (int Ref : {cTabNone, cTabPlus, cTabArrow}) {
    for (TKwTabCloseId Id :
         {tabCloseCurrent, tabCloseOthersThisPage, tabCloseLefterThisPage, tabCloseRighterThisPage}) {
      TRig R;
      R.Groups.SetMode(gmOne);
      R.Fill(1, 3);
      R.Groups.PopupPages = &R.Groups.Pages1;
      R.Groups.PopupTabIndex = Ref;
      R.Events.Take();
      // True means that nothing was cancelled, not that a tab was closed. The empty log shows that
      // no close question was put either.
      EXPECT_TRUE(R.Groups.CloseTabs(Id, true));
      EXPECT_EQ(R.Captions(1), (Names{u"1a", u"1b", u"1c"})) << int(Id) << " at " << Ref;
      EXPECT_TRUE(R.Events.Take().empty());
    }
  }
  // Before any context menu there is no reference group at all.
  TRig R;
  R.Fill(1, 1);
  // Without a popup group even closing a whole page has no target, and the tab stays.
  EXPECT_TRUE(R.Groups.CloseTabs(tabCloseAllThisPage, true));
  EXPECT_EQ(R.Groups.GetTabTotalCount(), 1);
}

TEST(GroupsTabs, LookupsOverAllGroups) {
  TRig R;
  R.Groups.SetMode(gm2v);
  R.Fill(1, 2);
  R.Fill(2, 2);
  EXPECT_EQ(R.Groups.GetTabTotalCount(), 4);
  // Total indexes run through the groups in order: 0 and 1 are in group 1, 2 and 3 in group 2.
  // Asserted because the next line uses the pointer.
  ASSERT_NE(R.Groups.GetTabDataOfTotalIndex(3), nullptr);
  EXPECT_EQ(R.Groups.GetTabDataOfTotalIndex(3)->TabCaption, u"2b");
  EXPECT_EQ(R.Groups.GetTabDataOfTotalIndex(4), nullptr);
  EXPECT_EQ(R.Groups.GetTabDataOfTotalIndex(-1), nullptr);
  EXPECT_TRUE(R.Groups.SetPagesAndTabIndex(2, 0));
  EXPECT_EQ(R.Groups.Pages2.Tabs.TabIndex(), 0);
  EXPECT_FALSE(R.Groups.SetPagesAndTabIndex(3, 0));  // not usable in this mode
  EXPECT_FALSE(R.Groups.SetPagesAndTabIndex(2, 2));
  // The first tab that holds an object wins.
  TControl* Doc = R.Groups.Pages2.Tabs.GetTabData(1)->TabObject;
  // The same object now sits in a tab of both groups, and the search starts at group 1.
  R.Groups.Pages1.Tabs.GetTabData(1)->TabObject = Doc;
  int G = 0, T = 0;
  R.Groups.PagesAndTabIndexOfControl(Doc, G, T);
  EXPECT_EQ(G, 1);
  EXPECT_EQ(T, 1);
  // G and T still hold 1 from the call before, so -1 has to be written to both for an object that
  // is not found.
  R.Groups.PagesAndTabIndexOfControl(nullptr, G, T);
  EXPECT_EQ(G, -1);
  EXPECT_EQ(T, -1);
  // Group numbers start at 1, and a group hidden by the mode has its number too.
  EXPECT_EQ(R.Groups.PagesIndexOf(&R.Groups.Pages6), 6);
  EXPECT_EQ(R.Groups.PagesIndexOf(nullptr), -1);
}

TEST(GroupsTabs, DroppingATabOnAnotherGroupsStripMovesItsControlThere) {
  TRig R;
  R.Groups.SetMode(gm2v);
  R.Fill(1, 2);
  R.Fill(2, 1);
  TKwTabs& A = R.Groups.Pages1.Tabs;
  TKwTabs& B = R.Groups.Pages2.Tabs;
  TRecordingCanvas C;
  A.UpdateTabs(C);
  B.UpdateTabs(C);
  A.SetTabIndex(0);  // the active tab is the one dragged
  // Fetched before the drop, because the tab then leaves strip A while its control lives on.
  auto* Doc = dynamic_cast<TWinControl*>(A.GetTabData(0)->TabObject);
  // The point is in B's coordinates. Over B's first tab, the dropped one goes in front of it.
  A.DropTabToOtherStrip(B, {B.GetTabRect(0).Left + 5, 10});
  EXPECT_EQ(R.Captions(2), (Names{u"1a", u"2a"}));
  EXPECT_EQ(Doc->Container(), &R.Groups.Pages2);
  EXPECT_TRUE(Doc->Visible());
  EXPECT_EQ(R.Captions(1), (Names{u"1b"}));
}

}  // namespace
}  // namespace palimpa
