// The virtual list box: keys, selection with scrolling into view, no
// selection, the wheel, the platform scroll bar's actions, clicks, painting
// only what is visible, and the list with the program's own scroll bar.
#include "widgets/listbox.h"

#include <gtest/gtest.h>

#include "widget_rig.h"

namespace palimpa {
namespace {

// 10 rows of 20 pixels are visible in 200 pixels.
struct TListRig {
  TManualPlatform Platform;
  // A copy that can be changed before the list is built from it. Members are initialised in the
  // order they are declared, so Platform has to stand first.
  TPlatformServices Services = Platform.Services();
  std::unique_ptr<TKwListbox> List;
  std::unique_ptr<TManualControlHost> Host;
  test::TEventLog Events;

  explicit TListRig(int ACount, int AHeight = 200, bool AScrolled = false, int AWheelLines = 3) {
    Services.WheelScrollLines = [AWheelLines] { return AWheelLines; };
    if (AScrolled)
      List = std::make_unique<TKwScrolledListbox>(Services);
    else
      List = std::make_unique<TKwListbox>(Services);
    Host = test::MakeHost(Platform, *List, 150, AHeight);
    List->SetItemHeight(20);
    List->SetItemCount(ACount);
    // The handlers are attached after height and count are set, so the setup leaves no events in
    // the log.
    List->OnChangedSel = [this](TKwListbox* L) { Events.Add("sel " + std::to_string(L->ItemIndex())); };
    List->OnScroll = [this](TKwListbox* L) { Events.Add("scroll " + std::to_string(L->ItemTop())); };
    List->OnClick = [this](TKwListbox*) { Events.Add("click"); };
    List->OnDblClick = [this](TKwListbox*) { Events.Add("dblclick"); };
  }
  // KeyDown takes the key by reference and sets it to 0 once it is used up. That is expected even
  // when the selection cannot move, such as Up on row 0.
  void Key(uint16_t AKey) {
    uint16_t K = AKey;
    List->KeyDown(K, 0);
    EXPECT_EQ(K, 0) << "key " << AKey << " is consumed";
  }
};

// A page moves by the visible rows less one, 10 - 1 = 9: from 5 to 14 and from 20 to 11, and it
// stops at the ends of the list. From no selection, Down goes to row 0 and Up stays at -1. In an
// empty list the index stays as it was.
TEST(Listbox, KeysMoveTheSelection) {
  struct {
    int Count, From;
    uint16_t Key;
    int To;
  } Cases[] = {
      {100, 5, VK_DOWN, 6},  {100, 5, VK_UP, 4},     {100, 0, VK_UP, 0},      {100, 99, VK_DOWN, 99},
      {100, 5, VK_NEXT, 14}, {100, 95, VK_NEXT, 99}, {100, 20, VK_PRIOR, 11}, {100, 3, VK_PRIOR, 0},
      {100, 50, VK_HOME, 0}, {100, 50, VK_END, 99},  {0, 0, VK_DOWN, 0},      {0, 0, VK_END, 0},
      {0, 0, VK_NEXT, 0},    {100, -1, VK_DOWN, 0},  {100, -1, VK_UP, -1},
  };
  for (const auto& C : Cases) {
    TListRig R(C.Count);
    R.List->SetItemIndex(C.From);
    R.Events.Take();
    R.Key(C.Key);
    EXPECT_EQ(R.List->ItemIndex(), C.To) << C.Count << " rows, " << C.From << ", key " << C.Key;
    // No move, no event.
    EXPECT_EQ(R.Events.Take().empty(), C.From == C.To);
  }
}

TEST(Listbox, EnterIsADoubleClickAndOwnersMayTakeKeysFirst) {
  TListRig R(10);
  R.Key(VK_RETURN);
  EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"dblclick"}));
  // The owner's handler runs before the list's own. A key it sets to 0 is gone for the list, so
  // Down leaves row 0 selected.
  R.List->OnKeyDown = [](TKwListbox*, uint16_t& K, TShiftState) {
    if (K == VK_DOWN) K = 0;
  };
  uint16_t K = VK_DOWN;
  R.List->KeyDown(K, 0);
  EXPECT_EQ(R.List->ItemIndex(), 0);
  K = 'A';
  R.List->KeyDown(K, 0);
  EXPECT_EQ(K, 'A');  // other keys pass on
}

TEST(Listbox, SelectionScrollsIntoViewWithoutAScrollEvent) {
  TListRig R(100);
  R.List->SetItemIndex(30);
  // The selected row becomes the last of ten: 30 - 10 + 1 = 21. Row 5 then lies above the top and
  // becomes the first.
  EXPECT_EQ(R.List->ItemTop(), 21);  // the last visible row
  R.List->SetItemIndex(5);
  EXPECT_EQ(R.List->ItemTop(), 5);  // the first
  EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"sel 30", "sel 5"}));
  // 100 is past the last row 99, -2 is below the -1 for no selection, and 5 is selected already,
  // so none of the three changes anything.
  R.List->SetItemIndex(100);
  R.List->SetItemIndex(-2);
  R.List->SetItemIndex(5);
  EXPECT_TRUE(R.Events.Take().empty());
}

TEST(Listbox, MinusOneMeansNoSelection) {
  TListRig R(5);
  R.List->SetItemIndex(2);
  R.Events.Take();
  R.List->SetItemIndex(-1);
  EXPECT_EQ(R.List->ItemIndex(), -1);
  EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"sel -1"}));
  TRecordingCanvas C;
  R.List->PaintTo(C);
  // Row 2 takes up 40 to 60 in height, and it must no longer be filled with the selection colour.
  EXPECT_FALSE(test::HasFill(C, {0, 40, 150, 60}, RGBToColor(160, 160, 164)));
}

TEST(Listbox, RowHeightOfZeroIsOne) {
  TListRig R(1000);
  R.List->SetItemHeight(0);
  EXPECT_EQ(R.List->ItemHeight(), 1);
  // 200 pixels at one pixel a row, so the pointer at height 7 means row 7.
  EXPECT_EQ(R.List->VisibleItems(), 200);
  R.Host->MousePos = {5, 7};
  R.List->Click();
  EXPECT_EQ(R.List->ItemIndex(), 7);
}

TEST(Listbox, WithNoWholeRowVisibleTheSelectedRowGoesToTheTop) {
  TListRig R(100, 15);
  // 15 pixels hold no whole row of 20.
  ASSERT_EQ(R.List->VisibleItems(), 0);
  R.List->SetItemIndex(40);
  EXPECT_EQ(R.List->ItemTop(), 40);
  // A page key still moves.
  R.Key(VK_NEXT);
  EXPECT_EQ(R.List->ItemIndex(), 41);
}

TEST(Listbox, WheelWithoutThePlatformBar) {
  TListRig R(100);
  R.List->SetShowScrollbar(false);
  // One notch towards the user is -120 and scrolls by the 3 lines that the rig sets by default.
  EXPECT_TRUE(R.List->MouseWheel(0, -120, 0, 0));
  EXPECT_EQ(R.List->ItemTop(), 3);
  R.List->SetItemTop(88);
  R.List->MouseWheel(0, -120, 0, 0);
  // 88 + 3 would be 91, but the highest top is 100 - 10 = 90, where the last row ends at the lower
  // edge.
  EXPECT_EQ(R.List->ItemTop(), 90);  // stops at the highest top
  R.List->MouseWheel(0, 120, 0, 0);
  EXPECT_EQ(R.List->ItemTop(), 87);
  EXPECT_EQ(R.List->ItemIndex(), 0);  // the selection stays
  TListRig Short(4);
  Short.List->SetShowScrollbar(false);
  Short.List->MouseWheel(0, -120, 0, 0);
  // Four rows fit into the ten places, so the highest top is 0 and not a negative number.
  EXPECT_EQ(Short.List->ItemTop(), 0);
  // The desktop's lines per notch.
  TListRig Five(100, 200, false, 5);
  Five.List->SetShowScrollbar(false);
  Five.List->MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(Five.List->ItemTop(), 5);
}

TEST(Listbox, PlatformScrollBarActions) {
  struct {
    TScrollCode Code;
    // Pos counts for the two thumb codes, where -4 is raised to 0; the other codes leave it
    // unused. A page of the bar is all ten rows, 5 to 15, while the page key moves by nine.
    int From, Pos, To;
  } Cases[] = {
      {scrLineUp, 0, 0, 0},         {scrLineUp, 5, 0, 4},     {scrLineDown, 90, 0, 90}, {scrLineDown, 5, 0, 6},
      {scrPageUp, 5, 0, 0},         {scrPageDown, 85, 0, 90}, {scrPageDown, 5, 0, 15},  {scrThumbTrack, 5, 42, 42},
      {scrThumbPosition, 5, -4, 0}, {scrTop, 50, 0, 0},       {scrBottom, 5, 0, 90},    {scrEndScroll, 5, 0, 5},
  };
  for (const auto& C : Cases) {
    TListRig R(100);
    R.List->SetItemTop(C.From);
    R.Events.Take();
    R.Host->ManualScrollBar(sbVertical).OnScroll(C.Code, C.Pos);
    EXPECT_EQ(R.List->ItemTop(), C.To) << int(C.Code) << " from " << C.From;
    EXPECT_TRUE(R.Events.Take().empty());  // set directly, no scroll event
  }
  // The bar shows the rows and the top; without it, it is hidden.
  TListRig R(100);
  R.List->SetItemTop(7);
  TRecordingCanvas C;
  // The bar is read after a painting, which brings its range, page size and position up to date,
  // and its visibility too.
  R.List->Paint(C, {});
  EXPECT_EQ(R.Host->ManualScrollBar(sbVertical).ScrollInfo(), (TScrollInfo{0, 100, 10, 7}));
  EXPECT_TRUE(R.Host->ManualScrollBar(sbVertical).Visible());
  R.List->SetShowScrollbar(false);
  R.List->Paint(C, {});
  EXPECT_FALSE(R.Host->ManualScrollBar(sbVertical).Visible());
  // With the bar the wheel scrolls as its line steps do.
  TListRig W(100);
  W.List->MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(W.List->ItemTop(), 3);
  // Scrolling by way of the platform bar sets the top without a scroll event, and the wheel
  // behaves the same here.
  EXPECT_TRUE(W.Events.Take().empty());
}

TEST(Listbox, ClickSelectsTheRowUnderThePointer) {
  TListRig R(10);
  R.List->SetItemTop(2);
  R.Events.Take();
  R.Host->MousePos = {10, 45};
  // Click has no coordinates and asks the host for the pointer. Height 45 is the third row shown,
  // so with 2 as top it is row 4.
  R.List->Click();
  EXPECT_EQ(R.List->ItemIndex(), 4);
  EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"sel 4", "click"}));
  R.Host->MousePos = {10, 199};  // below the last row
  // 199 / 20 + 2 gives row 11, past the last row 9. The selection stays, but the click is still
  // reported.
  R.List->Click();
  EXPECT_EQ(R.List->ItemIndex(), 4);
  EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"click"}));
  // Clicks do not take the focus until SetCanGetFocus allows it.
  EXPECT_FALSE(R.Host->Focused());
  R.List->SetCanGetFocus(true);
  R.List->Click();
  EXPECT_TRUE(R.Host->Focused());
}

TEST(Listbox, PaintsOnlyTheVisibleRowsOfAHugeList) {
  TListRig R(100'000'000, 210);
  // The highest top for ten whole rows. The list ends at row 99,999,999, so ten rows are drawn
  // although 210 pixels leave half a row over.
  R.List->SetItemTop(99'999'990);
  std::vector<int> Drawn;
  R.List->OnDrawItem = [&](TKwListbox*, TCanvas&, int I, const TRect& Rc) {
    Drawn.push_back(I);
    EXPECT_EQ(Rc.Height(), 20);
  };
  TRecordingCanvas C;
  R.List->PaintTo(C);
  // Ten whole rows and the part of the eleventh.
  ASSERT_EQ(Drawn.size(), 10u);
  EXPECT_EQ(Drawn.front(), 99'999'990);
  TListRig P(5);
  P.List->SetItemIndex(1);
  C.Calls.clear();
  P.List->PaintTo(C);
  // Row 1 is selected and fills 20 to 40 over the whole width.
  EXPECT_TRUE(test::HasFill(C, {0, 20, 150, 40}, RGBToColor(160, 160, 164)));
  auto Texts = C.OfKind(ccTextOut);
  ASSERT_EQ(Texts.size(), 5u);
  // Without an OnDrawItem handler the list writes the row number in brackets, 2 pixels below the
  // row's top at 3 * 20 = 60.
  EXPECT_EQ(Texts[3].Text, u"(3)");
  EXPECT_EQ(Texts[3].Points[0], (TPixelPoint{6, 62}));
}

TEST(Listbox, PictureGrowsWithTheList) {
  TListRig R(10);
  R.Host->SetSize(2400, 1600);
  TRecordingCanvas C;
  R.List->Paint(C, {});
  // The picture must cover the client area after the host has grown; it may be larger.
  EXPECT_GE(R.List->Bitmap()->Width(), 2400);
  EXPECT_GE(R.List->Bitmap()->Height(), 1600);
}

TEST(ScrolledListbox, ItsScrollBarFollowsAndDrivesTheList) {
  TListRig R(100, 200, true);
  // The cast holds because the rig was built with true and so made a TKwScrolledListbox.
  auto& L = static_cast<TKwScrolledListbox&>(*R.List);
  EXPECT_FALSE(L.ShowScrollbar());
  auto Info = [&] {
    return std::vector<int>{L.Scroll.Min(), L.Scroll.Max(), L.Scroll.PageSize(), L.Scroll.Position()};
  };
  EXPECT_EQ(Info(), (std::vector<int>{0, 100, 10, 0}));
  L.SetItemIndex(50);
  // Selecting row 50 moves the top to 50 - 10 + 1 = 41, and the bar follows.
  EXPECT_EQ(Info(), (std::vector<int>{0, 100, 10, 41}));
  L.SetItemCount(200);
  EXPECT_EQ(L.Scroll.Max(), 200);
  R.Host->SetSize(150, 400);
  // 400 / 20 rows are now visible. The bar is 14 pixels wide, which leaves 136 for the rows.
  EXPECT_EQ(L.Scroll.PageSize(), 20);
  EXPECT_EQ(L.ClientWidthWithoutScroll(), 150 - 14);
  EXPECT_EQ(L.Scroll.BarHost()->BoundsRect(), (TRect{136, 0, 150, 400}));
  R.Events.Take();
  // The way back: moving this bar sets the list's top and, unlike the platform bar, reports a
  // scroll event.
  L.Scroll.SetPosition(70);
  EXPECT_EQ(L.ItemTop(), 70);
  EXPECT_EQ(R.Events.Take(), (std::vector<std::string>{"scroll 70"}));
}

}  // namespace
}  // namespace palimpa
