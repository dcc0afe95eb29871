// Tab strip geometry and painting on the recording canvas (8-pixel text
// cells): tab width, rectangles, hit tests, crosses and what is drawn.
#include <gtest/gtest.h>

#include "platform/base/recording_canvas.h"
#include "widget_rig.h"
#include "widgets/tabs.h"

namespace palimpa {
namespace {

struct TStripRig {
  TManualPlatform Platform;
  TKwTabs Tabs{Platform.Services()};
  std::unique_ptr<TManualControlHost> Host;
  TRecordingCanvas Canvas;

  explicit TStripRig(int AWidth = 400, int ATabs = 3) {
    Host = test::MakeHost(Platform, Tabs, AWidth, 35);
    for (int i = 0; i < ATabs; ++i) Tabs.AddTab(-1, std::u16string(1, char16_t(u'a' + i)));
  }
  void Paint() {
    Canvas.Calls.clear();
    Tabs.PaintTo(Canvas);
  }
  std::vector<TCanvasCall> Texts() const { return Canvas.OfKind(ccTextRect); }
};

TEST(TabStripLayout, WidthSharesTheFreeSpaceWithinItsLimits) {
  // 400 wide: plus reserve 24 + 12 + 5, two angles, first indent 4, arrow 20.
  struct {
    int Tabs, Width, Expected;
  } Cases[] = {{1, 400, 130}, {3, 400, 108}, {5, 400, 65}, {20, 400, 20}, {3, 80, 20}};
  for (const auto& C : Cases) {
    TStripRig R(C.Width, C.Tabs);
    R.Paint();
    EXPECT_EQ(R.Tabs.TabWidth(), C.Expected) << C.Tabs << " tabs in " << C.Width;
  }
}

TEST(TabStripLayout, EmptyStripKeepsItsWidthAndDrawsPlusTabAtTheStart) {
  TStripRig R(400, 3);
  R.Paint();
  while (R.Tabs.TabCount() > 0) R.Tabs.DeleteTab(0, false, false);
  R.Paint();
  EXPECT_EQ(R.Tabs.TabWidth(), 108);
  EXPECT_EQ(R.Tabs.GetPlusTabRect(), (TRect{9, 5, 9 + 24 + 12 + 10, 29}));
  // Background, band and the plus tab's fill; no tab caption.
  ASSERT_EQ(R.Texts().size(), 1u);
  EXPECT_EQ(R.Texts()[0].Text, u" + ");
}

TEST(TabStripLayout, RectanglesAndHitTests) {
  TStripRig R(400, 3);
  R.Paint();
  EXPECT_EQ(R.Tabs.GetTabRect(0), (TRect{9, 5, 117, 29}));
  EXPECT_EQ(R.Tabs.GetTabRect(2), (TRect{225, 5, 333, 29}));
  EXPECT_EQ(R.Tabs.GetTabRect(3), (TRect{0, 0, 200, 50}));
  EXPECT_EQ(R.Tabs.GetPlusTabRect(), (TRect{333, 5, 379, 29}));
  EXPECT_EQ(R.Tabs.GetMenuArrowRect(), (TRect{380, 5, 400, 29}));
  struct {
    int X, Y, Hit;
  } Cases[] = {
      {10, 10, 0},         {116, 28, 0},        {117, 5, 1},          {8, 10, cTabNone},  // before the first tab
      {10, 4, cTabNone},                                                                  // above the tabs
      {10, 29, cTabNone},                                                                 // the band
      {340, 10, cTabPlus}, {379, 10, cTabNone}, {385, 10, cTabArrow}, {399, 28, cTabArrow},
  };
  for (const auto& C : Cases) EXPECT_EQ(R.Tabs.GetTabAt(C.X, C.Y), C.Hit) << C.X << "," << C.Y;

  R.Tabs.TabShowMenu = false;
  R.Tabs.TabShowPlus = false;
  EXPECT_EQ(R.Tabs.GetTabAt(385, 10), cTabNone);
  EXPECT_EQ(R.Tabs.GetTabAt(340, 10), cTabNone);
}

TEST(TabStripLayout, GapsBetweenTabsHitNothing) {
  TStripRig R(400, 3);
  R.Tabs.TabIndentInter = 4;
  R.Paint();
  EXPECT_EQ(R.Tabs.TabWidth(), 103);
  EXPECT_EQ(R.Tabs.GetTabRect(1), (TRect{120, 5, 223, 29}));
  EXPECT_EQ(R.Tabs.GetTabAt(118, 10), cTabNone);
  EXPECT_EQ(R.Tabs.GetTabAt(121, 10), 1);
}

TEST(TabStripLayout, CloseCrossPlaceAndWhenItShows) {
  TStripRig R(400, 3);
  R.Paint();
  EXPECT_EQ(R.Tabs.GetCloseButtonRect(R.Tabs.GetTabRect(0)), (TRect{96, 12, 108, 24}));
  struct {
    TKwTabShowClose Mode;
    bool Shown[3];
  } Cases[] = {{tbShowNone, {false, false, false}},
               {tbShowAll, {true, true, true}},
               {tbShowActive, {true, false, false}},
               {tbShowMouseOver, {false, true, false}}};
  R.Tabs.MouseMove(0, 150, 10);  // over tab 1
  for (const auto& C : Cases) {
    R.Tabs.TabShowClose = C.Mode;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(R.Tabs.IsCloseButtonShown(i), C.Shown[i]) << int(C.Mode) << " tab " << i;
  }
  // Below 55 pixels no tab has a cross.
  TStripRig Narrow(400, 6);
  Narrow.Paint();
  EXPECT_EQ(Narrow.Tabs.TabWidth(), 54);
  EXPECT_FALSE(Narrow.Tabs.IsCloseButtonShown(0));
}

TEST(TabStripLayout, CaptionsWithNumberPrefixModifiedMarkAndIndents) {
  TStripRig R(400, 3);
  R.Tabs.TabNumPrefix = u"%d. ";
  R.Tabs.GetTabData(1)->TabModified = true;
  R.Tabs.SetTabIndex(0);
  R.Paint();
  auto Texts = R.Texts();
  // Plus tab, then the passive tabs from the last, then the active one.
  ASSERT_EQ(Texts.size(), 4u);
  EXPECT_EQ(Texts[1].Text, u"3. c");
  EXPECT_EQ(Texts[2].Text, u"*2. b");
  EXPECT_EQ(Texts[2].Font.Color, R.Tabs.ColorFontModified);
  EXPECT_EQ(Texts[3].Text, u"1. a");
  // Left indent angle + 6, right indent with the cross; row from "Wj".
  EXPECT_EQ(Texts[3].Rect, (TRect{9 + 11, 5, 117 - 21, 29}));
  EXPECT_EQ(Texts[3].Points[0], (TPixelPoint{20, 5 + (24 - 16) / 2 + 1}));
}

TEST(TabStripLayout, NarrowTabsIndentByTwoAndTinyOnesShowNoCaption) {
  TStripRig R(400, 12);  // 27 wide: filled part 17, no cross
  R.Paint();
  ASSERT_EQ(R.Tabs.TabWidth(), 27);
  auto Texts = R.Texts();
  ASSERT_EQ(Texts.size(), 13u);
  EXPECT_EQ(Texts.back().Rect.Left, R.Tabs.GetTabRect(0).Left + 2);
  R.Tabs.TabIndentArrowRight = 40;
  R.Tabs.TabWidthMin = 11;
  R.Tabs.TabWidthMax = 11;
  R.Paint();
  // 11 - 2 - 2 leaves 7 pixels: below 8, no caption on any tab.
  EXPECT_EQ(R.Texts().size(), 1u);
}

TEST(TabStripLayout, TabsPastTheRightEdgeAreNotDrawn) {
  TStripRig R(100, 10);
  R.Paint();
  // 20-pixel tabs from x 9: tabs 0..4 start inside the 100 pixels; the
  // plus tab after them does not.
  EXPECT_EQ(R.Texts().size(), 5u);
  for (const auto& T : R.Texts()) EXPECT_NE(T.Text, u" + ");
}

TEST(TabStripLayout, BandAndStripeFollowTheTabSide) {
  TStripRig R(400, 2);
  R.Tabs.GetTabData(1)->TabColor = clRed;
  R.Paint();
  auto Has = [&](const TRect& ARect, TColor AColor) { return test::HasFill(R.Canvas, ARect, AColor); };
  const TRect T1 = R.Tabs.GetTabRect(1);
  EXPECT_TRUE(Has({0, 29, 400, 35}, R.Tabs.ColorTabActive));
  EXPECT_TRUE(Has({T1.Left + 5 + 1, 6, T1.Right - 5 - 1, 6 + 3}, clRed));
  R.Tabs.TabBottom = true;
  R.Paint();
  EXPECT_TRUE(Has({0, 0, 400, 5}, R.Tabs.ColorTabActive));
  // Tabs at the bottom widen towards the top: the bottom corners lie inside.
  EXPECT_TRUE(Has({T1.Left + 5 + 1, 29 - 3, T1.Right - 5 - 1, 29 - 3 + 3}, clRed));
  // The whole tab in its colour when asked.
  R.Tabs.TabBottom = false;
  R.Tabs.TabShowEntireColor = true;
  R.Paint();
  EXPECT_TRUE(Has({T1.Left + 5, 5, T1.Right - 5, 29}, clRed));
}

TEST(TabStripLayout, DrawEventsWrapEachElementAndMayVetoIt) {
  TStripRig R(400, 3);
  R.Tabs.SetTabIndex(1);
  std::vector<std::string> Log;
  auto Name = [](TKwTabElemType T) {
    const char* N[] = {"bg", "active", "passive", "passive-over", "plus", "plus-over", "x", "x-over"};
    return std::string(N[T]);
  };
  R.Tabs.OnTabDrawBefore = [&](TKwTabs*, TKwTabElemType T, int I, TCanvas&, const TRect&, bool& Can) {
    Log.push_back("before " + Name(T) + " " + std::to_string(I));
    Can = T != aeTabActive;
  };
  R.Tabs.OnTabDrawAfter = [&](TKwTabs*, TKwTabElemType T, int I, TCanvas&, const TRect&, bool&) {
    Log.push_back("after " + Name(T) + " " + std::to_string(I));
  };
  R.Paint();
  EXPECT_EQ(Log, (std::vector<std::string>{"before bg -1", "after bg -1", "before plus -1", "after plus -1",
                                           "before passive 2", "before x -1", "after x -1", "after passive 2",
                                           "before passive 0", "before x -1", "after x -1", "after passive 0",
                                           "before active 1"}));
  // The vetoed active tab left no caption behind.
  for (const auto& T : R.Texts()) EXPECT_NE(T.Text, u"b");
}

TEST(TabStripLayout, HoverColoursFollowTheMouse) {
  TStripRig R(400, 3);
  R.Tabs.SetTabIndex(0);
  R.Paint();
  const TRect X2 = R.Tabs.GetCloseButtonRect(R.Tabs.GetTabRect(2));
  R.Tabs.MouseMove(0, X2.Left + 2, X2.Top + 2);
  R.Paint();
  auto Has = [&](const TRect& ARect, TColor AColor) { return test::HasFill(R.Canvas, ARect, AColor); };
  const TRect T2 = R.Tabs.GetTabRect(2);
  EXPECT_TRUE(Has({T2.Left + 5, 5, T2.Right - 5, 29}, R.Tabs.ColorTabOver));
  EXPECT_TRUE(Has(X2, R.Tabs.ColorCloseBgOver));
  // The other tab's cross stays plain; leaving the strip ends all hovering.
  const TRect T1 = R.Tabs.GetTabRect(1);
  EXPECT_TRUE(Has({T1.Left + 5, 5, T1.Right - 5, 29}, R.Tabs.ColorTabPassive));
  R.Tabs.MouseLeave();
  EXPECT_EQ(R.Tabs.TabIndexOver(), cTabNone);
  R.Paint();
  EXPECT_FALSE(Has(X2, R.Tabs.ColorCloseBgOver));
}

TEST(TabStripLayout, AngleZeroGivesPlainRectanglesThatTouch) {
  TStripRig R(400, 3);
  R.Tabs.SetTabAngle(0);
  R.Paint();
  EXPECT_EQ(R.Tabs.GetTabRect(0).Right, R.Tabs.GetTabRect(1).Left);
  // Only the crosses and the menu arrow are polygons: no side triangles.
  EXPECT_EQ(R.Canvas.Count(ccPolygon), 3 * 2 + 1);
}

TEST(TabStripLayout, PictureGrowsWithTheStripAndNeverShrinks) {
  TStripRig R(400, 3);
  ASSERT_NE(R.Tabs.Bitmap(), nullptr);
  R.Host->SetSize(2000, 70);
  EXPECT_EQ(R.Tabs.Bitmap()->Width(), 2000);
  EXPECT_EQ(R.Tabs.Bitmap()->Height(), 70);
  R.Host->SetSize(300, 30);
  EXPECT_EQ(R.Tabs.Bitmap()->Width(), 2000);
}

TEST(TabStripLayout, NumberPrefixIsNoFormatString) {
  EXPECT_EQ(FormatTabNumber(u"%d. ", 12), u"12. ");
  EXPECT_EQ(FormatTabNumber(u"%s%n %d%%", 3), u"%s%n 3%%");
  EXPECT_EQ(FormatTabNumber(u"", 1), u"");
}

}  // namespace
}  // namespace palimpa
