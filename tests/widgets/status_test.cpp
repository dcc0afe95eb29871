// The status bar: cell rectangles and hit tests, stretching a cell, where
// captions go for each alignment, and the drawing events.
#include "widgets/status.h"

#include <gtest/gtest.h>

#include "widget_rig.h"

namespace palimpa {
namespace {

struct TBarRig {
  TManualPlatform Platform;
  TKwStatus Bar{Platform.Services()};
  std::unique_ptr<TManualControlHost> Host = test::MakeHost(Platform, Bar, 400, 24);
  TRecordingCanvas Canvas;
  void Paint() {
    Canvas.Calls.clear();
    Bar.PaintTo(Canvas);
  }
};

TEST(StatusBar, CellRectanglesAndClicks) {
  TBarRig R;
  R.Bar.AddPanel(100, taLeftJustify, u"a");
  R.Bar.AddPanel(50, taCenter, u"b");
  R.Bar.AddPanel(80, taRightJustify, u"c");
  EXPECT_EQ(R.Bar.GetPanelRect(0), (TRect{0, 1, 99, 24}));
  EXPECT_EQ(R.Bar.GetPanelRect(1), (TRect{100, 1, 149, 24}));
  EXPECT_EQ(R.Bar.GetPanelRect(2), (TRect{150, 1, 229, 24}));
  EXPECT_EQ(R.Bar.GetPanelRect(3), (TRect{0, 1, -1, 24}));
  std::vector<int> Clicked;
  R.Bar.OnPanelClick = [&](TKwStatus*, int I) { Clicked.push_back(I); };
  struct {
    int X, Y;
    TMouseButton Button;
  } Presses[] = {{0, 1, mbLeft},    {98, 23, mbLeft}, {99, 10, mbLeft},  // the last column of a cell is no cell's
                 {100, 10, mbLeft}, {10, 0, mbLeft},                     // nor is the top row
                 {228, 5, mbRight}, {300, 10, mbLeft}};                  // beyond the last cell
  for (const auto& P : Presses) {
    R.Bar.MouseDown(P.Button, 0, P.X, P.Y);
    R.Bar.Click();
  }
  EXPECT_EQ(Clicked, (std::vector<int>{0, 0, -1, 1, -1, 2, -1}));
}

TEST(StatusBar, StretchingACellTakesWhatTheOthersLeave) {
  TBarRig R;
  R.Bar.AddPanel(100, taLeftJustify, u"");
  R.Bar.AddPanel(0, taLeftJustify, u"");
  R.Bar.AddPanel(80, taLeftJustify, u"");
  R.Bar.DoPanelAutosize(1);
  EXPECT_EQ(R.Bar.GetPanelData(1)->ItemWidth, 220);
  R.Bar.GetPanelData(0)->ItemWidth = 500;
  R.Bar.DoPanelAutosize(1);
  EXPECT_EQ(R.Bar.GetPanelData(1)->ItemWidth, 0);
  R.Bar.DoPanelAutosize(7);  // no such cell
  R.Bar.SetCaption(-1, u"x");
  R.Bar.DeletePanel(3);
  EXPECT_EQ(R.Bar.PanelCount(), 3);
  EXPECT_EQ(R.Bar.GetPanelData(3), nullptr);
  R.Bar.DeletePanels();
  EXPECT_EQ(R.Bar.PanelCount(), 0);
}

TEST(StatusBar, CaptionPlaceByAlignment) {
  // Text cells are 8 x 16 here; "ab" is 16 wide, the cell 99. A left-aligned
  // caption starts where its clip does, so no pixel of it is cut.
  struct {
    TAlignment Align;
    int X;
  } Cases[] = {{taLeftJustify, 5}, {taRightJustify, 99 - 16 - 10 + 2}, {taCenter, 99 / 2 - 8 - 5 + 2}};
  for (const auto& C : Cases) {
    TBarRig R;
    R.Bar.AddPanel(100, C.Align, u"ab");
    R.Paint();
    auto Texts = R.Canvas.OfKind(ccTextRect);
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_EQ(Texts[0].Points[0], (TPixelPoint{C.X, 1 + 4})) << int(C.Align);
    EXPECT_EQ(Texts[0].Rect, (TRect{5, 1, 94, 24}));
    EXPECT_TRUE(Texts[0].Opaque);
  }
  // A right-aligned caption ends 2 x IndentLeft - 2 before the cell's edge.
  EXPECT_EQ(99 - (99 - 16 - 10 + 2 + 16), 2 * 5 - 2);
}

TEST(StatusBar, DrawEventsMaySuppressACell) {
  TBarRig R;
  R.Bar.ColorBorderL = clRed;
  R.Bar.AddPanel(100, taLeftJustify, u"a");
  R.Bar.AddPanel(100, taLeftJustify, u"b");
  std::vector<std::string> Log;
  R.Bar.OnPanelDrawBefore = [&](TKwStatus*, int I, TCanvas&, const TRect&, bool& Can) {
    Log.push_back("before " + std::to_string(I));
    Can = I != 0;
  };
  R.Bar.OnPanelDrawAfter = [&](TKwStatus*, int I, TCanvas&, const TRect&, bool&) {
    Log.push_back("after " + std::to_string(I));
  };
  R.Paint();
  EXPECT_EQ(Log, (std::vector<std::string>{"before 0", "before 1", "after 1"}));
  auto Texts = R.Canvas.OfKind(ccTextRect);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0].Text, u"b");
  // Cell 1's left and right borders only; then the top line over all.
  auto Lines = R.Canvas.OfKind(ccLine);
  ASSERT_EQ(Lines.size(), 3u);
  EXPECT_EQ(Lines[0].Points, (std::vector<TPixelPoint>{{199, 1}, {199, 24}}));
  EXPECT_EQ(Lines[1].Points, (std::vector<TPixelPoint>{{100, 1}, {100, 24}}));
  EXPECT_EQ(Lines[2].Points, (std::vector<TPixelPoint>{{0, 0}, {400, 0}}));
  EXPECT_EQ(Lines[2].Pen.Color, R.Bar.ColorBorderTop);
}

TEST(StatusBar, EmptyBarPaintsBackgroundAndTopLineOnly) {
  TBarRig R;
  R.Paint();
  EXPECT_EQ(R.Canvas.Calls.size(), 2u);
  EXPECT_TRUE(test::HasFill(R.Canvas, {0, 0, 400, 24}, RGBToColor(224, 224, 224)));
  EXPECT_EQ(R.Canvas.Count(ccLine), 1);
}

TEST(StatusBar, PictureGrowsPastItsStartSizeAndNeverShrinks) {
  TBarRig R;
  ASSERT_EQ(R.Bar.Bitmap()->Width(), 1600);
  R.Host->SetSize(2500, 30);
  EXPECT_EQ(R.Bar.Bitmap()->Width(), 2500);
  EXPECT_EQ(R.Bar.Bitmap()->Height(), 60);
  R.Host->SetSize(300, 24);
  EXPECT_EQ(R.Bar.Bitmap()->Width(), 2500);
}

}  // namespace
}  // namespace palimpa
