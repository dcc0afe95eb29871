// Tab strip operations and mouse handling: the order of the events they
// raise, vetoes, the drag threshold and drops within and between strips.
#include <gtest/gtest.h>

#include "platform/base/recording_canvas.h"
#include "widget_rig.h"
#include "widgets/tabs.h"

namespace palimpa {
namespace {

using Log = std::vector<std::string>;

// One strip in its own host with every callback wired to a text log, so a test can compare the
// exact order of events after a gesture. Each test drains the log with Events.Take() before the
// step it wants to look at. The platform is held by reference because two strips may have to share
// one, and with it one drag manager.
struct TStrip {
  TManualPlatform& Platform;
  TKwTabs Tabs;
  std::unique_ptr<TManualControlHost> Host;
  test::TEventLog Events;
  // The callbacks read these answers when they are called, so a test can change them after
  // construction. The defaults let everything through.
  bool CanClose = true, CanContinue = true, CanChange = true;

  TStrip(TManualPlatform& APlatform, std::initializer_list<const char16_t*> ACaptions, int AWidth = 400)
      : Platform(APlatform), Tabs(APlatform.Services()) {
    Host = test::MakeHost(Platform, Tabs, AWidth, 35);
    // The tabs go in before the callbacks are set, so filling the strip logs no "move -1,n" lines.
    for (const char16_t* C : ACaptions) Tabs.AddTab(-1, C);
    Tabs.OnTabClick = [this](TKwTabs* S) { Events.Add("click " + std::to_string(S->TabIndex())); };
    Tabs.OnTabPlusClick = [this](TKwTabs*) { Events.Add("plus"); };
    Tabs.OnTabClose = [this](TKwTabs*, int I, bool& Close, bool& Continue) {
      // Continue arrives true when the caller of DeleteTab allowed cancelling, and the log shows
      // that as "with cancel". The answer is joined to the incoming value with &&, so CanContinue
      // can turn it off but never on.
      Events.Add("close? " + std::to_string(I) + (Continue ? " with cancel" : ""));
      Close = CanClose;
      Continue = CanContinue && Continue;
    };
    Tabs.OnTabEmpty = [this](TKwTabs*) { Events.Add("empty"); };
    Tabs.OnTabMove = [this](TKwTabs*, int F, int T) {
      // An index of -1 stands for outside the strip: "move -1,0" is an insertion at 0, "move 2,-1"
      // the removal of tab 2, and "move 0,2" a move within the strip.
      Events.Add("move " + std::to_string(F) + "," + std::to_string(T));
    };
    Tabs.OnTabChangeQuery = [this](TKwTabs*, int I, bool& Can) {
      Events.Add("query " + std::to_string(I));
      Can = CanChange;
    };
    Layout();
    Events.Take();
  }
  // Tabs are hit-tested where the last paint put them.
  void Layout() {
    // The canvas is thrown away; the call is made for the tab rectangles it leaves behind, which
    // Mid and the hit tests depend on.
    TRecordingCanvas C;
    Tabs.UpdateTabs(C);
  }
  // Not the centre but a point 20 right and 10 down from the tab's top left corner, where a press
  // selects the tab instead of hitting its close cross.
  TPixelPoint Mid(int ATab) const {
    const TRect R = Tabs.GetTabRect(ATab);
    return {R.Left + 20, R.Top + 10};
  }
  void Press(TPixelPoint P, TMouseButton B = mbLeft, TShiftState S = ssLeft) {
    // The host's pointer is kept in step with the event's point, since DblClick is called without
    // coordinates. Release leaves the pointer where the last press or move put it.
    Host->MousePos = P;
    Tabs.MouseDown(B, S, P.X, P.Y);
  }
  void Move(TPixelPoint P, TShiftState S = ssLeft) {
    Host->MousePos = P;
    Tabs.MouseMove(S, P.X, P.Y);
  }
  void Release(TPixelPoint P, TMouseButton B = mbLeft) { Tabs.MouseUp(B, 0, P.X, P.Y); }
  std::vector<std::u16string> Captions() const {
    std::vector<std::u16string> R;
    for (int i = 0; i < Tabs.TabCount(); ++i) R.push_back(Tabs.GetTabData(i)->TabCaption);
    return R;
  }
};

TEST(TabStripInput, ClickingTheActiveTabSelectsItAgain) {
  TManualPlatform P;
  TStrip S(P, {u"a", u"b"});
  S.Press(S.Mid(0));
  S.Release(S.Mid(0));
  EXPECT_EQ(S.Events.Take(), (Log{"query 0", "click 0"}));
  // A refused change leaves everything and raises no click.
  S.CanChange = false;
  // Tab 0 is active here, so a press that got through would show both as a click line and as a new
  // index.
  S.Press(S.Mid(1));
  EXPECT_EQ(S.Events.Take(), (Log{"query 1"}));
  EXPECT_EQ(S.Tabs.TabIndex(), 0);
}

// After a deletion the strip selects again, with query and click, when the deleted tab was the
// active one or lay left of it. With tab 2 of three active, deleting tab 0 shifts it to index 1,
// hence "query 1". Deleting to the right disturbs nothing. The move line comes last in each case,
// and an emptied strip still reports index 0.
TEST(TabStripInput, DeleteFixesTheActiveTab) {
  struct {
    int Count, Active, Deleted, NewActive;
    Log Events;
  } Cases[] = {
      {3, 2, 2, 1, {"close? 2 with cancel", "query 1", "click 1", "move 2,-1"}},  // the active last tab
      {2, 0, 0, 0, {"close? 0 with cancel", "query 0", "click 0", "move 0,-1"}},  // the active first of two
      {3, 2, 0, 1, {"close? 0 with cancel", "query 1", "click 1", "move 0,-1"}},  // left of the active one
      {3, 0, 2, 0, {"close? 2 with cancel", "move 2,-1"}},                        // right of it
      {1, 0, 0, 0, {"close? 0 with cancel", "empty", "move 0,-1"}},               // the only tab
  };
  for (const auto& C : Cases) {
    TManualPlatform P;
    // The strip starts with three tabs and is cut down from the end to the count of the case.
    // Those deletions and the SetTabIndex after them raise events too, which is why the log is
    // drained before the deletion under test.
    TStrip S(P, {u"a", u"b", u"c"});
    while (S.Tabs.TabCount() > C.Count) S.Tabs.DeleteTab(S.Tabs.TabCount() - 1, false, false);
    S.Tabs.SetTabIndex(C.Active);
    S.Events.Take();
    EXPECT_TRUE(S.Tabs.DeleteTab(C.Deleted, true, true));
    EXPECT_EQ(S.Events.Take(), C.Events) << C.Count << " tabs, active " << C.Active << ", deleting " << C.Deleted;
    EXPECT_EQ(S.Tabs.TabIndex(), C.NewActive);
  }
}

// The result tells whether the caller may carry on, not whether the tab went: a refused close with
// Continue left true returns true and keeps the tab. Continue set to false with cancelling allowed
// returns false and keeps the tab even if closing was granted. Without cancelling, CanContinue has
// no effect and CanClose alone decides.
TEST(TabStripInput, CloseVetoes) {
  struct {
    bool CanClose, CanContinue, WithCancel, Result, Deleted;
  } Cases[] = {
      {true, true, true, true, true},     {false, true, true, true, false}, {true, false, true, false, false},
      {false, false, true, false, false}, {true, false, false, true, true}, {false, false, false, true, false},
  };
  for (const auto& C : Cases) {
    TManualPlatform P;
    TStrip S(P, {u"a", u"b"});
    S.CanClose = C.CanClose;
    S.CanContinue = C.CanContinue;
    EXPECT_EQ(S.Tabs.DeleteTab(1, true, C.WithCancel), C.Result);
    EXPECT_EQ(S.Tabs.TabCount(), C.Deleted ? 1 : 2);
  }
  TManualPlatform P;
  TStrip S(P, {u"a"});
  // With the second argument false the close callback is skipped, but the empty and move events
  // still come.
  EXPECT_TRUE(S.Tabs.DeleteTab(0, false, true));  // nobody asked
  EXPECT_EQ(S.Events.Take(), (Log{"empty", "move 0,-1"}));
}

TEST(TabStripInput, DeletingATabThatIsNotThereAsksNobody) {
  TManualPlatform P;
  TStrip S(P, {u"a", u"b"});
  // With two tabs the valid indexes are 0 and 1, so -1 and 2 test both borders. The result is
  // true, so a bad index does not read as a cancel.
  for (int I : {-3, -2, -1, 2, 99}) EXPECT_TRUE(S.Tabs.DeleteTab(I, true, true));
  EXPECT_TRUE(S.Events.Take().empty());
  EXPECT_EQ(S.Tabs.TabCount(), 2);
}

TEST(TabStripInput, DoubleClickSelectsOnThePressesAndClosesOnTheSecondRelease) {
  TManualPlatform P;
  TStrip S(P, {u"a", u"b"});
  const TPixelPoint B = S.Mid(1);
  S.Press(B);
  S.Release(B);
  S.Press(B, mbLeft, ssLeft | ssDouble);
  // DblClick just leaves a mark for the release to act on, so the tab is still there on the next
  // line. The release then closes tab 1, which is active and last, and the selection falls back to
  // 0.
  S.Tabs.DblClick();
  EXPECT_EQ(S.Tabs.TabCount(), 2);
  S.Release(B);
  EXPECT_EQ(S.Events.Take(), (Log{"query 1", "click 1", "query 1", "click 1", "close? 1 with cancel", "query 0",
                                  "click 0", "move 1,-1"}));
  // On empty space it asks for a new tab when told to.
  S.Tabs.TabDoubleClickPlus = true;
  const TPixelPoint Empty{300, 10};
  S.Press(Empty);
  S.Tabs.DblClick();
  S.Release(Empty);
  EXPECT_EQ(S.Events.Take(), (Log{"plus"}));
}

TEST(TabStripInput, DragStartsPastTenPixelsAndMovesThePressedTab) {
  TManualPlatform P;
  TStrip S(P, {u"a", u"b", u"c"});
  const TPixelPoint A = S.Mid(0);
  S.Press(A);
  // The distance is taken from the press point, not from the previous move: 10 across or 10 up is
  // not enough, 11 across is. Going from the second point to the third is no fresh start.
  S.Move({A.X + 10, A.Y});
  EXPECT_FALSE(S.Tabs.Dragging());
  S.Move({A.X, A.Y - 10});
  EXPECT_FALSE(S.Tabs.Dragging());
  S.Move({A.X + 11, A.Y});
  EXPECT_TRUE(S.Tabs.Dragging());
  S.Move(S.Mid(2));
  S.Events.Take();
  S.Release(S.Mid(2));
  // The drop selects the target index first and reports the move afterwards. Taking "a" from 0 and
  // putting it at 2 gives b, c, a.
  EXPECT_EQ(S.Events.Take(), (Log{"query 2", "click 2", "move 0,2"}));
  EXPECT_EQ(S.Captions(), (std::vector<std::u16string>{u"b", u"c", u"a"}));
  EXPECT_FALSE(S.Tabs.Dragging());
}

TEST(TabStripInput, OnlyALeftPressOnATabArmsADrag) {
  struct {
    const char* Name;
    TMouseButton Button;
    bool OnEmptySpace;
  } Cases[] = {
      {"right drag", mbRight, false}, {"middle drag", mbMiddle, false}, {"drag from empty space", mbLeft, true}};
  for (const auto& C : Cases) {
    TManualPlatform P;
    TStrip S(P, {u"a", u"b", u"c"});
    S.Tabs.SetTabIndex(1);
    const TPixelPoint From = C.OnEmptySpace ? TPixelPoint{340 + 30, 10} : S.Mid(0);
    S.Press(From, C.Button, C.Button == mbRight ? ssRight : C.Button == mbMiddle ? ssMiddle : ssLeft);
    // Forty pixels is well past the threshold, so it is the way the press was made, not the
    // distance, that keeps the drag from starting.
    S.Move({From.X - 40, From.Y});
    S.Move(S.Mid(2));
    S.Release(S.Mid(2), C.Button);
    EXPECT_EQ(S.Captions(), (std::vector<std::u16string>{u"a", u"b", u"c"})) << C.Name;
    EXPECT_FALSE(S.Tabs.Dragging()) << C.Name;
  }
  // A press whose selection was refused drags nothing either.
  TManualPlatform P;
  TStrip S(P, {u"a", u"b", u"c"});
  S.CanChange = false;
  S.Press(S.Mid(1));
  S.Move(S.Mid(2));
  S.Release(S.Mid(2));
  EXPECT_EQ(S.Captions(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

TEST(TabStripInput, DragReleasedOffTheTabsMovesNothingAndHandlesAPendingDoubleClick) {
  TManualPlatform P;
  TStrip S(P, {u"a", u"b", u"c"});
  S.Tabs.TabDoubleClickPlus = true;
  const TPixelPoint A = S.Mid(0);
  const TRect Plus = S.Tabs.GetPlusTabRect();
  const TPixelPoint OnPlus{Plus.Left + 5, Plus.Top + 5}, OnBand{200, 32};
  for (TPixelPoint To : {OnPlus, OnBand}) {
    S.Press(A);
    S.Release(A);
    // This second press both arms a drag and, with DblClick, leaves a double click pending. The
    // release has to settle the two together, by the place where it happens.
    S.Press(A, mbLeft, ssLeft | ssDouble);
    S.Tabs.DblClick();
    S.Move(To);
    ASSERT_TRUE(S.Tabs.Dragging());
    S.Events.Take();
    S.Release(To);
    // The unchanged order also matters for the loop: the second round uses points measured before
    // the first.
    EXPECT_EQ(S.Captions(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    // Over the plus tab the double click comes to nothing; over empty
    // space it asks for a new tab.
    EXPECT_EQ(S.Events.Take(), To == OnPlus ? Log{} : Log{"plus"});
  }
}

TEST(TabStripInput, PressOnACloseCrossDeletesWithoutSelecting) {
  TManualPlatform P;
  TStrip S(P, {u"a", u"b", u"c"});
  const TRect X = S.Tabs.GetCloseButtonRect(S.Tabs.GetTabRect(2));
  // The press alone deletes, with no release needed. Tab 2 lies right of the active tab 0, so no
  // query line follows.
  S.Press({X.Left + 3, X.Top + 3});
  EXPECT_EQ(S.Events.Take(), (Log{"close? 2 with cancel", "move 2,-1"}));
  // Under 55 pixels there is no cross: the same place selects the tab.
  TStrip N(P, {u"a", u"b", u"c", u"d", u"e", u"f"});
  ASSERT_LT(N.Tabs.TabWidth(), 55);
  // The rectangle is computed even for a tab too narrow to show a cross, which lets the test press
  // where the cross would have been.
  const TRect X5 = N.Tabs.GetCloseButtonRect(N.Tabs.GetTabRect(5));
  N.Press({X5.Left + 3, X5.Top + 3});
  EXPECT_EQ(N.Events.Take(), (Log{"query 5", "click 5"}));
}

TEST(TabStripInput, MiddleClickClosesWhenEnabled) {
  TManualPlatform P;
  TStrip S(P, {u"a", u"b"});
  S.Press(S.Mid(1), mbMiddle, ssMiddle);
  // With the option off a middle press does not even select the tab.
  EXPECT_TRUE(S.Events.Take().empty());
  S.Tabs.TabMiddleClickClose = true;
  S.Press(S.Mid(1), mbMiddle, ssMiddle);
  EXPECT_EQ(S.Events.Take(), (Log{"close? 1 with cancel", "move 1,-1"}));
}

TEST(TabStripInput, PlusTabAndMenuArrow) {
  TManualPlatform P;
  std::vector<std::u16string> Shown;
  TPixelPoint ShownAt;
  TPlatformServices Services = P.Services();
  // The replacement must be in place before the strip is built from these services. It records the
  // menu and then picks the third item at once, as a user would, so the selection has changed by
  // the time MouseDown returns.
  Services.PopupMenu = [&](TPopupMenu& M, TPixelPoint At) {
    for (const TMenuItem& I : M.Items) Shown.push_back(I.Caption + (I.Checked ? u" *" : u""));
    ShownAt = At;
    M.Items[2].OnClick(M, M.Items[2]);
  };
  TKwTabs Tabs(Services);
  auto Host = test::MakeHost(P, Tabs, 400, 35);
  Host->ScreenOrigin = {1000, 500};
  // The number prefix and the modified mark below are set to show that neither gets into the
  // menu's captions.
  Tabs.TabNumPrefix = u"%d. ";
  for (const char16_t* C : {u"a", u"b&c", u"d"}) Tabs.AddTab(-1, C);
  Tabs.GetTabData(0)->TabModified = true;
  TRecordingCanvas C;
  Tabs.UpdateTabs(C);
  int Plus = 0;
  Tabs.OnTabPlusClick = [&](TKwTabs*) { ++Plus; };
  const TRect PlusR = Tabs.GetPlusTabRect();
  Tabs.MouseDown(mbLeft, ssLeft, PlusR.Left + 3, PlusR.Top + 3);
  EXPECT_EQ(Plus, 1);
  // The plus tab acts on the press and leaves no button held, although no release was sent.
  EXPECT_FALSE(Tabs.MouseDownFlag());
  Tabs.MouseDown(mbLeft, ssLeft, 390, 10);
  // Plain captions, the active one checked, under the arrow's bottom-left.
  EXPECT_EQ(Shown, (std::vector<std::u16string>{u"a *", u"b&c", u"d"}));
  // The arrow's corner is at 380, 29 in the strip; adding the host's origin of 1000, 500 gives the
  // screen point 1380, 529.
  EXPECT_EQ(ShownAt, (TPixelPoint{1000 + 380, 500 + 29}));
  EXPECT_EQ(Tabs.TabIndex(), 2);  // the item chosen
  // The owner may keep the menu closed.
  Shown.clear();
  Tabs.OnTabMenu = [](TKwTabs*, bool& Can) { Can = false; };
  Tabs.ShowTabMenu();
  EXPECT_TRUE(Shown.empty());
}

TEST(TabStripInput, AddMoveAndSwitch) {
  TManualPlatform P;
  TStrip S(P, {u"A", u"B", u"C"});
  const int Repaints = S.Host->InvalidateCount;
  // With the last argument false the move is silent: no event, no repaint and no change of the
  // active index. Index 0 stays active, but it now names "B" instead of "A".
  S.Tabs.MoveTab(0, 2, false);
  EXPECT_EQ(S.Captions(), (std::vector<std::u16string>{u"B", u"C", u"A"}));
  EXPECT_EQ(S.Tabs.TabIndex(), 0);
  EXPECT_EQ(S.Host->InvalidateCount, Repaints);
  S.Tabs.MoveTab(0, 5, true);  // not a tab: nothing
  EXPECT_TRUE(S.Events.Take().empty());
  // Inserting before the active tab makes the new one active, silently.
  S.Tabs.AddTab(0, u"N");
  EXPECT_EQ(S.Events.Take(), (Log{"move -1,0"}));
  EXPECT_EQ(S.Tabs.GetTabData(S.Tabs.TabIndex())->TabCaption, u"N");
  S.Tabs.AddTab(-1, u"Z");
  EXPECT_EQ(S.Events.Take(), (Log{"move -1,4"}));
  S.Tabs.SetTabIndex(4);
  S.Events.Take();
  // Switching wraps at both ends. With five tabs and 4 active, forward goes to 0, back goes to 4
  // again, and back once more to 3.
  S.Tabs.SwitchTab(true);
  S.Tabs.SwitchTab(false);
  S.Tabs.SwitchTab(false);
  EXPECT_EQ(S.Events.Take(), (Log{"query 0", "click 0", "query 4", "click 4", "query 3", "click 3"}));
}

// Two strips side by side on the screen, taking part in drags between
// strips; the drag manager gets the pointer as the window would feed it.
struct TTwoStrips {
  // Declared before the strips because their initialisers use it, and members are built in the
  // order of declaration.
  TManualPlatform P;
  TStrip A{P, {u"a0", u"a1", u"a2"}};
  TStrip B{P, {u"b0", u"b1", u"b2"}};
  TTwoStrips() {
    A.Tabs.DragModeAutomatic = true;
    B.Tabs.DragModeAutomatic = true;
    // A is 35 pixels high, so B starting at 100 does not overlap it. A's client points serve as
    // screen points too, while B's need 100 added to Y.
    B.Host->ScreenOrigin = {0, 100};
  }
  // Press on A's tab, then the pointer over B at AOver (B's client point),
  // and the release there: the drop, then A's own release.
  void DragToB(int ATab, TPixelPoint AOver) {
    A.Press(A.Mid(ATab));
    const TPixelPoint Screen{AOver.X, AOver.Y + 100};
    P.DragManager.MouseMove(&B.Tabs, AOver, Screen);
    P.DragManager.MouseUp(&B.Tabs, AOver, Screen);
    // The source gets its release in its own coordinates, so B's point is shifted down by 100, far
    // below A's tabs.
    A.Release({AOver.X, AOver.Y + 100});
  }
};

TEST(TabStripDrop, OntoATabOfAnotherStripInsertsBeforeItAndSelectsIt) {
  TTwoStrips T;
  T.A.Events.Take();
  T.DragToB(1, T.B.Mid(2));
  EXPECT_EQ(T.B.Captions(), (std::vector<std::u16string>{u"b0", u"b1", u"a1", u"b2"}));
  EXPECT_EQ(T.B.Tabs.TabIndex(), 2);
  EXPECT_EQ(T.A.Captions(), (std::vector<std::u16string>{u"a0", u"a2"}));
  // The source is not asked about closing; its release reorders nothing.
  EXPECT_EQ(T.A.Events.Take(), (Log{"query 1", "click 1", "query 1", "click 1", "move 1,-1"}));
  EXPECT_FALSE(T.A.Tabs.Dragging());
  EXPECT_FALSE(T.P.DragManager.IsDragging());
}

TEST(TabStripDrop, OntoEmptySpaceAppendsAndSelects) {
  TTwoStrips T;
  // Y 32 lies under the tabs, so the drop hits none of them and the tab goes to the end, at index
  // 3.
  T.DragToB(0, {300, 32});
  EXPECT_EQ(T.B.Captions(), (std::vector<std::u16string>{u"b0", u"b1", u"b2", u"a0"}));
  EXPECT_EQ(T.B.Tabs.TabIndex(), 3);
}

TEST(TabStripDrop, ARefusingTargetGetsNothingAndTheSourceKeepsItsTabs) {
  TTwoStrips T;
  // The switch is turned off on the target alone; the source still starts its drag, and its
  // release must clear it.
  T.B.Tabs.TabDragOutEnabled = false;
  T.DragToB(1, T.B.Mid(2));
  EXPECT_EQ(T.B.Tabs.TabCount(), 3);
  EXPECT_EQ(T.A.Captions(), (std::vector<std::u16string>{u"a0", u"a1", u"a2"}));
  EXPECT_FALSE(T.A.Tabs.Dragging());
}

TEST(TabStripDrop, WithinTheSourceStripTheDragManagerFeedsTheDropPlace) {
  TTwoStrips T;
  T.A.Press(T.A.Mid(0));
  // While the manager runs the drag the strip gets no moves of its own.
  T.P.DragManager.MouseMove(&T.A.Tabs, T.A.Mid(2), T.A.Mid(2));
  EXPECT_TRUE(T.A.Tabs.Dragging());
  EXPECT_EQ(T.A.Tabs.TabIndexDrop(), 2);
  T.P.DragManager.MouseUp(&T.A.Tabs, T.A.Mid(2), T.A.Mid(2));
  T.A.Release(T.A.Mid(2));
  // The manager's release and the strip's own must add up to one move. A second move from 0 to 2
  // would give a2, a0, a1.
  EXPECT_EQ(T.A.Captions(), (std::vector<std::u16string>{u"a1", u"a2", u"a0"}));
}

}  // namespace
}  // namespace palimpa
