#include "editor/scroll_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/manual_platform.h"

namespace palimpa {
namespace {

class ScrollBar : public testing::Test {
 protected:
  TManualPlatform Platform;
  TKwScroll Bar{Platform.Services()};

  TManualControlHost& Host() { return *static_cast<TManualControlHost*>(Bar.BarHost()); }
  TManualTimer& Timer() { return static_cast<TManualTimer&>(Bar.RepeatTimer()); }
  // Sizes the bar and paints it once (computing its element rectangles).
  TRecordingCanvas Layout(TScrollBarKind AKind, int W, int H) {
    Bar.SetKind(AKind);
    Host().SetSize(W, H);
    TRecordingCanvas C(W, H);
    Bar.DoPaintTo(C);
    return C;
  }
};

TEST_F(ScrollBar, WritersLimitThePosition) {
  int Changes = 0;
  Bar.OnChange = [&](TKwScroll* S) {
    EXPECT_EQ(S, &Bar);
    ++Changes;
  };
  EXPECT_EQ(Bar.Position(), 0);
  EXPECT_EQ(Bar.Max(), 100);
  EXPECT_EQ(Bar.PageSize(), 20);
  Bar.SetPosition(150);
  EXPECT_EQ(Bar.Position(), 100);
  Bar.SetPosition(100);
  EXPECT_EQ(Changes, 1);  // unchanged: no event
  Bar.SetMin(120);        // Min above Max pulls the position up
  EXPECT_EQ(Bar.Position(), 120);
  Bar.SetPosition(50);  // limited to Max 100, then raised to Min 120
  EXPECT_EQ(Bar.Position(), 120);
  Bar.SetMax(10);
  EXPECT_EQ(Bar.Position(), 10);
  EXPECT_EQ(Changes, 1);  // Min and Max move the position silently
  const int Before = Host().InvalidateCount;
  Bar.SetPageSize(5);
  Bar.SetPageSize(5);
  EXPECT_EQ(Host().InvalidateCount, Before + 1);
}

TEST_F(ScrollBar, ArrowPlacementsAndCorners) {
  struct Case {
    const char* Name;
    TScrollBarKind Kind;
    int W, H;
    TKwScrollArrowsKind Arrows;
    int Corner;
    TRect Main, Up, Down, CornerRect;
  };
  const Case Cases[] = {
      {"vertical below", sbVertical, 14, 100, asaArrowsBelow, 0, {1, 1, 13, 75}, {1, 75, 13, 87}, {1, 87, 13, 99}, {}},
      {"vertical above", sbVertical, 14, 100, asaArrowsAbove, 0, {1, 25, 13, 99}, {1, 1, 13, 13}, {1, 13, 13, 25}, {}},
      {"vertical normal",
       sbVertical,
       14,
       100,
       asaArrowsNormal,
       0,
       {1, 13, 13, 87},
       {1, 1, 13, 13},
       {1, 87, 13, 99},
       {}},
      {"vertical hidden", sbVertical, 14, 100, asaArrowsHidden, 0, {1, 1, 13, 99}, {}, {}, {}},
      {"horizontal normal",
       sbHorizontal,
       100,
       14,
       asaArrowsNormal,
       0,
       {13, 1, 87, 13},
       {1, 1, 13, 13},
       {87, 1, 99, 13},
       {}},
      {"horizontal below",
       sbHorizontal,
       100,
       14,
       asaArrowsBelow,
       0,
       {25, 1, 99, 13},
       {1, 1, 13, 13},
       {13, 1, 25, 13},
       {}},
      {"horizontal above",
       sbHorizontal,
       100,
       14,
       asaArrowsAbove,
       0,
       {1, 1, 75, 13},
       {75, 1, 87, 13},
       {87, 1, 99, 13},
       {}},
      {"corner at the end", sbHorizontal, 100, 14, asaArrowsHidden, 14, {1, 1, 85, 13}, {}, {}, {86, 0, 100, 14}},
      {"corner at the start", sbVertical, 14, 100, asaArrowsHidden, -14, {1, 15, 13, 99}, {}, {}, {0, 0, 14, 14}},
      // Short bar: buttons take half the length each.
      {"short horizontal", sbHorizontal, 12, 14, asaArrowsNormal, 0, {6, 1, 6, 13}, {1, 1, 6, 13}, {6, 1, 11, 13}, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Bar.SetKindArrows(C.Arrows);
    Bar.IndentCorner = C.Corner;
    TRecordingCanvas Canvas = Layout(C.Kind, C.W, C.H);
    EXPECT_EQ(Bar.RectMain(), C.Main);
    EXPECT_EQ(Bar.RectArrUp(), C.Up);
    EXPECT_EQ(Bar.RectArrDown(), C.Down);
    EXPECT_EQ(Bar.RectCorner(), C.CornerRect);
  }
}

TEST_F(ScrollBar, ThumbGeometryOnShortAndHugeRanges) {
  Bar.SetKindArrows(asaArrowsHidden);
  // A 9-pixel track: no thumb, no page areas, no thumb drawn.
  TRecordingCanvas Short = Layout(sbHorizontal, 11, 14);
  EXPECT_EQ(Bar.RectMain().Width(), 9);
  EXPECT_TRUE(Bar.RectThumb().IsEmpty());
  EXPECT_TRUE(Bar.RectPageUp().IsEmpty());
  EXPECT_TRUE(Bar.RectPageDown().IsEmpty());
  EXPECT_EQ(Short.Count(ccRectangle), 0);

  // A 1000-pixel track over 5,000,000 rows: exact, without 32-bit overflow.
  Bar.SetMax(5000000);
  Bar.SetPosition(2500000);
  TRecordingCanvas Big = Layout(sbHorizontal, 1002, 14);
  EXPECT_EQ(Bar.RectThumb(), (TRect{501, 1, 511, 13}));  // minimum length 10
  EXPECT_EQ(Bar.RectPageUp(), (TRect{1, 1, 501, 13}));
  EXPECT_EQ(Bar.RectPageDown(), (TRect{511, 1, 1001, 13}));
  EXPECT_EQ(Big.Count(ccLine), 0);  // no grip on a short thumb

  // Dragging the thumb by 250 pixels moves by a quarter of the range.
  Bar.MouseDown(mbLeft, ssLeft, 505, 5);
  EXPECT_EQ(Bar.MouseDragOffset(), 4);
  Bar.MouseMove(ssLeft, 755, 5);
  EXPECT_EQ(Bar.Position(), 3750000);
  Bar.MouseMove(ssLeft, 5000, 5);  // beyond the end: Max - PageSize
  EXPECT_EQ(Bar.Position(), 5000000 - 20);
  Bar.MouseMove(ssLeft, -500, 5);
  EXPECT_EQ(Bar.Position(), 0);
  Bar.MouseUp(mbLeft, 0, -500, 5);
  Bar.MouseMove(0, 755, 5);
  EXPECT_EQ(Bar.Position(), 0);  // released: no longer follows

  // At the end of the track the thumb keeps its minimum length inside it.
  Bar.SetPosition(5000000);
  Layout(sbHorizontal, 1002, 14);
  EXPECT_EQ(Bar.RectThumb(), (TRect{991, 1, 1001, 13}));
}

TEST_F(ScrollBar, PictureColoursGripAndOwnerDraw) {
  Bar.SetKindArrows(asaArrowsNormal);
  Bar.SetPageSize(50);  // a long thumb gets its grip
  std::vector<TKwScrollElemType> Asked;
  TRect VetoedRect;
  Bar.OnOwnerDraw = [&](TKwScroll*, TKwScrollElemType T, TCanvas& C, const TRect& R, bool& Can) {
    Asked.push_back(T);
    if (T == aseScrollThumbV) {
      Can = false;
      VetoedRect = R;
      C.FillRect(R, clGreen);
    }
  };
  TRecordingCanvas C = Layout(sbVertical, 14, 100);
  EXPECT_EQ(Asked, (std::vector<TKwScrollElemType>{aseArrowUp, aseArrowDown, aseScrollAreaV, aseScrollThumbV}));
  EXPECT_EQ(VetoedRect, Bar.RectThumb());
  EXPECT_EQ(C.Count(ccRectangle), 0);  // the handler drew the thumb instead
  EXPECT_EQ(C.Count(ccLine), 0);
  ASSERT_EQ(C.Count(ccPolygon), 2);
  // Up arrow around the centre of (1, 1, 13, 13) with a = 3, h = 1.
  EXPECT_EQ(C.OfKind(ccPolygon)[0].Points, (std::vector<TPixelPoint>{{4, 8}, {10, 8}, {7, 5}}));
  EXPECT_EQ(C.OfKind(ccPolygon)[0].Brush.Color, ScrollColorArrowSign);
  auto Fills = C.OfKind(ccFillRect);
  ASSERT_GE(Fills.size(), 4u);
  EXPECT_EQ(Fills[0].Rect, (TRect{0, 0, 14, 100}));
  EXPECT_EQ(Fills[0].Color, ScrollColorBorder);
  EXPECT_EQ(Fills[1].Color, ScrollColorArrowBorder);
  EXPECT_EQ(Fills[2].Rect, Bar.RectArrUp().Inflated(-1, -1));
  EXPECT_EQ(Fills[2].Color, ScrollColorArrowFill);

  Bar.OnOwnerDraw = nullptr;
  TRecordingCanvas Plain = Layout(sbVertical, 14, 100);
  ASSERT_EQ(Plain.Count(ccRectangle), 1);
  EXPECT_EQ(Plain.OfKind(ccRectangle)[0].Brush.Color, ScrollColorThumbFill);
  EXPECT_EQ(Plain.OfKind(ccRectangle)[0].Pen.Color, ScrollColorThumbBorder);
  // Three horizontal grip lines across the centre, 2 pixels apart.
  const TRect T = Bar.RectThumb();
  const int Cy = (T.Top + T.Bottom) / 2;
  std::vector<std::vector<TPixelPoint>> Grip;
  for (const TCanvasCall& L : Plain.OfKind(ccLine)) Grip.push_back(L.Points);
  EXPECT_EQ(Grip, (std::vector<std::vector<TPixelPoint>>{
                      {{5, Cy - 2}, {9, Cy - 2}}, {{5, Cy}, {9, Cy}}, {{5, Cy + 2}, {9, Cy + 2}}}));
}

TEST_F(ScrollBar, RepeatTimerStepsArrowsAndPagesWhileThePointerStays) {
  Layout(sbHorizontal, 200, 20);
  Bar.SetPosition(70);
  Layout(sbHorizontal, 200, 20);
  const TRect PageDown = Bar.RectPageDown();
  ASSERT_FALSE(PageDown.IsEmpty());
  Host().MousePos = {PageDown.Left + 2, 10};
  Bar.MouseDown(mbLeft, ssLeft, Host().MousePos.X, 10);
  EXPECT_EQ(Bar.Position(), 70);  // the first step waits for the first tick
  EXPECT_TRUE(Timer().Enabled());
  EXPECT_EQ(Timer().Interval(), 80);
  TRecordingCanvas Pressed(200, 20);
  Bar.DoPaintTo(Pressed);
  bool Highlighted = false;
  for (const TCanvasCall& F : Pressed.OfKind(ccFillRect))
    Highlighted |= F.Color == ScrollColorScrolled && F.Rect == Bar.RectPageDown();
  EXPECT_TRUE(Highlighted);
  Timer().Fire();
  EXPECT_EQ(Bar.Position(), 80);  // not 90: the page stops at Max - PageSize
  Timer().Fire();
  EXPECT_EQ(Bar.Position(), 80);
  Bar.MouseUp(mbLeft, 0, Host().MousePos.X, 10);
  EXPECT_FALSE(Timer().Enabled());

  // Arrow: steps of 1 only while the pointer is on the pressed arrow.
  const TRect Up = Bar.RectArrUp();
  Host().MousePos = {Up.Left + 3, 10};
  Bar.MouseDown(mbLeft, ssLeft, Host().MousePos.X, 10);
  Timer().Fire();
  EXPECT_EQ(Bar.Position(), 79);
  Host().MousePos = {100, 10};
  Timer().Fire();
  EXPECT_EQ(Bar.Position(), 79);
  Host().MousePos = {Up.Left + 3, 10};
  Timer().Fire();
  EXPECT_EQ(Bar.Position(), 78);
  Bar.MouseUp(mbLeft, 0, 0, 0);

  // A position beyond the last page (set from outside) is not pulled back
  // by a forward step.
  Bar.SetPosition(95);
  Layout(sbHorizontal, 200, 20);
  const TRect Down = Bar.RectArrDown();
  Host().MousePos = {Down.Left + 3, 10};
  Bar.MouseDown(mbLeft, ssLeft, Host().MousePos.X, 10);
  Timer().Fire();
  EXPECT_EQ(Bar.Position(), 95);
  Bar.MouseUp(mbLeft, 0, 0, 0);

  // A press on page-up dragged onto page-down does not reverse.
  Bar.SetPosition(40);
  Layout(sbHorizontal, 200, 20);
  Host().MousePos = {Bar.RectPageUp().Left + 1, 10};
  Bar.MouseDown(mbLeft, ssLeft, Host().MousePos.X, 10);
  Host().MousePos = {Bar.RectPageDown().Left + 1, 10};
  Timer().Fire();
  EXPECT_EQ(Bar.Position(), 40);
  Bar.MouseUp(mbLeft, 0, 0, 0);
}

TEST_F(ScrollBar, RightPressOnTheThumbGrabsNothing) {
  Layout(sbHorizontal, 200, 20);
  const TRect T = Bar.RectThumb();
  Bar.MouseDown(mbRight, ssRight, T.Left + 2, 10);
  EXPECT_FALSE(Bar.MouseDownOnThumb());
  EXPECT_FALSE(Timer().Enabled());
  Bar.MouseMove(0, T.Left + 100, 10);  // its release went to a context menu
  EXPECT_EQ(Bar.Position(), 0);
}

TEST_F(ScrollBar, DoubleBufferGrowsAlongTheBarAndIsCopied) {
  ASSERT_NE(Bar.Bitmap(), nullptr);
  EXPECT_EQ(Bar.Bitmap()->Width(), 1600);
  EXPECT_EQ(Bar.Bitmap()->Height(), 60);
  Bar.SetKind(sbVertical);
  Host().SetSize(14, 2000);
  EXPECT_EQ(Bar.Bitmap()->Width(), 14);
  EXPECT_EQ(Bar.Bitmap()->Height(), 2000);
  Host().SetSize(16, 300);
  EXPECT_EQ(Bar.Bitmap()->Width(), 16);
  EXPECT_EQ(Bar.Bitmap()->Height(), 2000);
  Bar.SetKind(sbHorizontal);
  Host().SetSize(3000, 20);
  EXPECT_EQ(Bar.Bitmap()->Width(), 3000);
  EXPECT_EQ(Bar.Bitmap()->Height(), 20);

  TRecordingCanvas Screen(3000, 20);
  Host().PaintTo(Screen);
  ASSERT_EQ(Screen.Calls.size(), 1u);  // only the copy reaches the screen
  EXPECT_EQ(Screen.Calls[0].Kind, ccCopyRect);
  EXPECT_EQ(Screen.Calls[0].Rect, (TRect{0, 0, 3000, 20}));
  EXPECT_EQ(Screen.Calls[0].Bitmap, Bar.Bitmap());
  auto& Buffer = static_cast<TRecordingImage*>(Bar.Bitmap())->Recorder();
  EXPECT_GT(Buffer.Count(ccFillRect), 0);

  Bar.DoubleBuffered = false;
  TRecordingCanvas Direct(3000, 20);
  Host().PaintTo(Direct);
  EXPECT_EQ(Direct.Count(ccCopyRect), 0);
  EXPECT_GT(Direct.Count(ccFillRect), 0);
}

}  // namespace
}  // namespace palimpa
