/*
 * Draws on small in-memory images through the canvas interface and compares the result pixel by
 * pixel. The fixtures start each test from a white picture, so whatever is no longer white counts
 * as ink and can be compared as a set of coordinates. Ink is read straight from the underlying
 * image, while GetPixel checks single colours through the canvas itself. Text tests avoid exact
 * glyph shapes and check only which cells or columns hold ink, since shapes depend on the
 * installed fonts.
 */
#include "platform/ui/qt_canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <set>
#include <utility>
#include <vector>

#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

using TPixelSet = std::set<std::pair<int, int>>;

// Holds one 40 by 30 image per test together with helpers that collect its non-white pixels. SetUp
// makes the application object before the image, and the areas passed to the helpers must lie
// inside the image, because they are read without a bounds check of their own.
class QtCanvas : public testing::Test {
 protected:
  void SetUp() override {
    test::TestApplication();
    Img = std::make_unique<TQtImage>(40, 30);
    C().FillRect({0, 0, 40, 30}, clWhite);
  }
  TCanvas& C() { return Img->Canvas(); }
  // Pixels that differ from white.
  TPixelSet Inked(const TRect& AArea = {0, 0, 40, 30}) {
    TPixelSet S;
    const QImage& Q = Img->Image();
    for (int y = AArea.Top; y < AArea.Bottom; ++y)
      for (int x = AArea.Left; x < AArea.Right; ++x)
        if ((Q.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) S.insert({x, y});
    return S;
  }
  bool AnyInk(const TRect& AArea) { return !Inked(AArea).empty(); }
  std::unique_ptr<TQtImage> Img;
};

TEST_F(QtCanvas, FillRectCoversLeftTopButNotRightBottom) {
  // Right and bottom are exclusive: x runs from 2 to 5 and y from 3 to 6, which makes 4 * 4 = 16
  // pixels.
  C().FillRect({2, 3, 6, 7}, clRed);
  TPixelSet Expected;
  for (int y = 3; y < 7; ++y)
    for (int x = 2; x < 6; ++x) Expected.insert({x, y});
  EXPECT_EQ(Inked(), Expected);
  EXPECT_EQ(C().GetPixel(2, 3), clRed);
  EXPECT_EQ(C().GetPixel(6, 6), clWhite);
  C().FillRect({10, 10, 10, 20}, clRed);   // empty: nothing
  C().FillRect({12, 12, 14, 14}, clNone);  // no colour: nothing
  // Still the 16 pixels of the first fill, so the two calls above added nothing.
  EXPECT_EQ(Inked().size(), 16u);
}

TEST_F(QtCanvas, FillRectsCoverWhatFillRectCoversForEach) {
  const std::vector<TRect> rects = {{2, 3, 6, 7}, {8, 3, 9, 5}, {10, 10, 10, 20}, {20, 1, 23, 2}};
  // Green is used by none of the fills, so the brush check below would notice if the batch left
  // its red behind.
  C().SetBrush({clGreen, bsSolid});
  C().FillRects(rects, clRed);
  const TPixelSet batched = Inked();
  EXPECT_EQ(clGreen, C().Brush().Color) << "the canvas's brush stays";
  C().FillRect({0, 0, 40, 30}, clWhite);
  // The same rectangles filled singly give the reference. They do not overlap, so the ink adds up
  // to 16 + 2 + 3, with nothing from the empty one.
  for (const TRect& r : rects) C().FillRect(r, clRed);
  EXPECT_EQ(Inked(), batched);
  EXPECT_EQ(16u + 2u + 3u, batched.size());
  EXPECT_EQ(C().GetPixel(8, 4), clRed);
  // One rectangle, none, or no colour.
  C().FillRect({0, 0, 40, 30}, clWhite);
  C().FillRects(std::vector<TRect>{{1, 1, 3, 2}}, clBlue);
  C().FillRects({}, clBlue);
  C().FillRects(rects, clNone);
  EXPECT_EQ(Inked(), (TPixelSet{{1, 1}, {2, 1}}));
  // A shape drawn afterwards takes the canvas's brush, not the batch's.
  C().SetPen({clBlack, psSolid, 1, pmCopy});
  // With a clear brush the inside must stay white; a brush left over from the batch would fill it.
  C().SetBrush({clBlue, bsClear});
  C().Rectangle({30, 20, 36, 26});
  EXPECT_EQ(C().GetPixel(32, 22), clWhite);
}

TEST_F(QtCanvas, LinesLeaveOutTheirEndPoint) {
  struct Case {
    int X1, Y1, X2, Y2;
    TPixelSet Pixels;
  };
  // The start point is drawn and the end point is not, so direction matters: 2 to 7 inks x 2 to 6,
  // while 7 to 2 inks x 7 to 3. A line of no length therefore draws nothing.
  const Case Cases[] = {
      {2, 5, 7, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
      {7, 5, 2, 5, {{7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},
      {3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}}},
      {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {4, 0, 0, 4, {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
      {5, 5, 5, 5, {}},
  };
  C().SetPen({clBlack, psSolid, 1, pmCopy});
  for (const Case& K : Cases) {
    SCOPED_TRACE(testing::Message() << K.X1 << "," << K.Y1 << " -> " << K.X2 << "," << K.Y2);
    // Wiped for each line, because the whole image is compared with that line's pixels alone.
    C().FillRect({0, 0, 40, 30}, clWhite);
    C().Line(K.X1, K.Y1, K.X2, K.Y2);
    EXPECT_EQ(Inked(), K.Pixels);
  }
}

TEST_F(QtCanvas, DottedPenAndNotXorPolylineDrawEachPixelOnce) {
  C().SetPen({clBlack, psDot, 1, pmCopy});
  C().Line(0, 0, 10, 0);
  // Every second pixel is inked, beginning with the start point.
  EXPECT_EQ(Inked(), (TPixelSet{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}}));

  // With not-xor a pixel drawn twice would turn back to white: the corners
  // of a polyline must be drawn once only, and a second pass restores all.
  C().FillRect({0, 0, 40, 30}, clWhite);
  // Not-xor with black inverts the target: white becomes black, and black becomes white again.
  C().SetPen({clBlack, psSolid, 1, pmNotXor});
  const std::vector<TPixelPoint> Pts = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  C().Polyline(Pts);
  // Three sides of four steps each give 12 pixels. Each side leaves its end corner to the next
  // one, so no corner is inverted twice.
  EXPECT_EQ(Inked().size(), 12u);
  EXPECT_EQ(C().GetPixel(5, 1), clBlack);
  EXPECT_EQ(C().GetPixel(1, 5), clWhite);  // the last point is left out
  C().Polyline(Pts);
  EXPECT_TRUE(Inked().empty());
}

TEST_F(QtCanvas, RectangleOutlinesWithPenAndFillsInside) {
  C().SetPen({clBlack, psSolid, 1, pmCopy});
  C().SetBrush({clRed, bsSolid});
  C().Rectangle({1, 1, 6, 5});
  for (int x = 1; x < 6; ++x) {
    EXPECT_EQ(C().GetPixel(x, 1), clBlack) << x;
    EXPECT_EQ(C().GetPixel(x, 4), clBlack) << x;
  }
  for (int y = 1; y < 5; ++y) {
    EXPECT_EQ(C().GetPixel(1, y), clBlack) << y;
    EXPECT_EQ(C().GetPixel(5, y), clBlack) << y;
  }
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 5; ++x) EXPECT_EQ(C().GetPixel(x, y), clRed);
  // The outer size is 5 by 4, so 20 pixels: 14 of outline and 3 * 2 = 6 of filling.
  EXPECT_EQ(Inked().size(), 20u);  // nothing at x 6 or y 5

  C().FillRect({0, 0, 40, 30}, clWhite);
  C().SetBrush({clRed, bsClear});
  C().Rectangle({1, 1, 6, 5});
  EXPECT_EQ(C().GetPixel(3, 2), clWhite);
  // Without a filling only the outline is left, 20 - 6 = 14.
  EXPECT_EQ(Inked().size(), 14u);

  C().FillRect({0, 0, 40, 30}, clWhite);
  C().FrameRect({10, 10, 13, 13}, clBlue);
  // A frame one pixel wide around 3 by 3 has 9 - 1 = 8 pixels.
  EXPECT_EQ(Inked().size(), 8u);
  EXPECT_EQ(C().GetPixel(11, 11), clWhite);
}

TEST_F(QtCanvas, InvertRectIsNotXorAndItsOwnInverse) {
  const TColor Bg = RGBToColor(0x12, 0x34, 0x56), Caret = RGBToColor(0x00, 0xFF, 0x0F);
  C().FillRect({0, 0, 40, 30}, Bg);
  C().InvertRect({3, 3, 8, 6}, Caret);
  // Worked per channel: red 0x00 ^ 0x12 inverts to 0xED, green 0xFF ^ 0x34 to 0x34, blue 0x0F ^
  // 0x56 to 0xA6. A channel of 0xFF thus leaves the background as it was. The mask removes the
  // upper bits that ~ sets.
  EXPECT_EQ(C().GetPixel(3, 3), ~(Caret ^ Bg) & 0xFFFFFF);
  EXPECT_EQ(C().GetPixel(7, 5), ~(Caret ^ Bg) & 0xFFFFFF);
  EXPECT_EQ(C().GetPixel(8, 5), Bg);
  C().InvertRect({3, 3, 8, 6}, Caret);
  // Looks at the whole image, so a second pass that missed an edge or ran past it would show. The
  // assertion stops at the first wrong pixel instead of reporting up to 1200.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(C().GetPixel(x, y), Bg) << x << "," << y;
}

TEST_F(QtCanvas, ClipRestrictsDrawingUntilReset) {
  C().SetClipRect({0, 0, 5, 4});
  EXPECT_EQ(C().ClipRect(), (TRect{0, 0, 5, 4}));
  C().FillRect({0, 0, 40, 30}, clRed);
  // The fill asks for the full image, but only the 5 by 4 pixels of the clip may change.
  EXPECT_EQ(Inked().size(), 20u);
  C().ResetClipRect();
  EXPECT_EQ(C().ClipRect(), (TRect{0, 0, 40, 30}));
  C().SetPixel(30, 20, clBlue);
  EXPECT_EQ(C().GetPixel(30, 20), clBlue);
  // Reading outside the image yields the no-colour value instead of failing.
  EXPECT_EQ(C().GetPixel(-1, 0), clNone);
}

TEST_F(QtCanvas, DefaultFontIsMonospaceWithReproducibleSize) {
  TFont F;
  F.Size = 9;
  C().SetFont(F);
  TSize M = C().TextExtent(u"M");
  EXPECT_GT(M.cx, 4);
  EXPECT_GE(M.cy, FontPointsToPixels(9));
  // Equal widths for the narrowest and widest letters show that the font is monospace.
  EXPECT_EQ(C().TextWidth(u"iii"), C().TextWidth(u"MMM"));
  F.Style = fsBold;
  C().SetFont(F);
  // Bold must keep the advance of the regular weight, or columns would shift wherever styles mix
  // on a line.
  EXPECT_EQ(C().TextWidth(u"M"), M.cx);
  // Empty text has no width but keeps the line height.
  EXPECT_EQ(C().TextExtent(u""), (TSize{0, M.cy}));
}

TEST_F(QtCanvas, TextOutIsPlacedByTopLeftAndOpaqueOnlyWithSolidBrush) {
  // A glyph that stays inside its advance box.
  TSize Ext = C().TextExtent(u"n");
  C().SetBrush({clYellow, bsSolid});
  C().TextOut(4, 2, u"n");
  // The extent box is filled (ink or brush), nothing outside it.
  EXPECT_EQ(Inked(), Inked({4, 2, 4 + Ext.cx, 2 + Ext.cy}));
  EXPECT_EQ(C().GetPixel(4, 2 + Ext.cy - 1), clYellow);  // below the baseline: background
  // With a solid yellow brush no pixel of the extent box stays white, so the ink count equals the
  // box's area.
  EXPECT_EQ(Inked().size(), size_t(Ext.cx * Ext.cy));

  C().FillRect({0, 0, 40, 30}, clWhite);
  C().SetBrush({clYellow, bsClear});
  C().TextOut(4, 2, u"n");
  EXPECT_TRUE(AnyInk({4, 2, 4 + Ext.cx, 2 + Ext.cy}));
  EXPECT_EQ(Inked(), Inked({4, 2, 4 + Ext.cx, 2 + Ext.cy}));
  // With a clear brush only the glyph itself leaves ink, which is less than the full box.
  EXPECT_LT(Inked().size(), size_t(Ext.cx * Ext.cy));
}

// The same fixture on a wider image, for text spread over several cells. The inherited Inked
// covers only the first 40 columns by default, so these tests use Ink, which takes a column range
// over the full height. The white brush keeps background filling from counting as ink.
class QtCanvasText : public QtCanvas {
 protected:
  void SetUp() override {
    test::TestApplication();
    Img = std::make_unique<TQtImage>(120, 30);
    C().FillRect({0, 0, 120, 30}, clWhite);
    C().SetBrush({clWhite, bsSolid});
  }
  TPixelSet Ink(int X1, int X2) {
    TPixelSet S;
    const QImage& Q = Img->Image();
    for (int y = 0; y < 30; ++y)
      for (int x = X1; x < X2; ++x)
        if ((Q.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) S.insert({x, y});
    return S;
  }
};

TEST_F(QtCanvasText, CharactersLandOnTheirAdvancesInsideTheClip) {
  const int H = C().TextHeight(u"M");
  // 'A' at 0, 'B' at 40, 'C' at 50: the gaps stay empty.
  const std::vector<int> Adv = {40, 10, 10};
  // The advances alone place the characters: each one starts where the sum of the earlier advances
  // ends, whatever the glyph's own width is. The gap checks begin two pixels after a 10-pixel
  // cell, which leaves a glyph edge some slack.
  C().TextOutAdvances(0, 0, {0, 0, 120, H}, false, u"ABC", Adv);
  EXPECT_FALSE(Ink(0, 10).empty());
  EXPECT_TRUE(Ink(12, 39).empty());
  EXPECT_FALSE(Ink(40, 50).empty());
  EXPECT_FALSE(Ink(50, 60).empty());
  EXPECT_TRUE(Ink(62, 120).empty());

  // The clip cuts the text, and opaque fills exactly the clip.
  C().FillRect({0, 0, 120, 30}, clWhite);
  C().SetBrush({clYellow, bsSolid});
  C().TextOutAdvances(0, 0, {0, 0, 45, H}, true, u"ABC", Adv);
  // The opaque fill covers the clip's 45 columns over the full text height. 'B' at 40 is cut at
  // 45, and 'C' at 50 falls outside altogether.
  EXPECT_EQ(Ink(0, 45).size(), size_t(45 * H));
  EXPECT_TRUE(Ink(45, 120).empty());
}

TEST_F(QtCanvasText, ClustersAndFallbackGlyphsKeepTheirCells) {
  const int H = C().TextHeight(u"M");
  // e + combining acute (one cluster), then x; a CJK ideograph that the
  // monospace font lacks is drawn through fallback at its own cell.
  const std::u16string Text = u"e\u0301x\u4E2Dy";
  // There is one advance per UTF-16 unit, and the combining mark has 0 because it shares the cell
  // of its base letter. The cells therefore start at 0, 20, 40 and 60, and the text ends at 80.
  const std::vector<int> Adv = {20, 0, 20, 20, 20};
  C().TextOutAdvances(0, 0, {0, 0, 120, H}, false, Text, Adv);
  EXPECT_FALSE(Ink(0, 12).empty());
  EXPECT_TRUE(Ink(13, 19).empty());
  EXPECT_FALSE(Ink(20, 32).empty());
  EXPECT_FALSE(Ink(40, 58).empty());
  EXPECT_FALSE(Ink(60, 70).empty());
  EXPECT_TRUE(Ink(75, 120).empty());
}

TEST_F(QtCanvasText, StrikeOutAndUnderlineRunAcrossTheWholeText) {
  const int H = C().TextHeight(u"M");
  struct {
    TFontStyles style;
    std::u16string text;  // plain, or with a combining mark (drawn by clusters)
  } cases[] = {{fsStrikeOut, u"A B"}, {fsUnderline, u"A B"}, {fsStrikeOut, u"A e\u0301"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&k - cases));
    C().FillRect({0, 0, 120, 30}, clWhite);
    TFont F = C().Font();
    F.Style = k.style;
    C().SetFont(F);
    std::vector<int> Adv = {30, 30, 30, 0};
    // The advances must match the text's length in units: three for "A B", four for the text with
    // the combining mark. The total is 90 pixels in both cases.
    Adv.resize(k.text.size());
    C().TextOutAdvances(0, 0, {0, 0, 120, H}, false, k.text, Adv);
    // Every column of the three cells is inked, the empty middle one too.
    for (int x = 0; x < 90; ++x) ASSERT_FALSE(Ink(x, x + 1).empty()) << int(k.style) << " x " << x;
    // The line must end with the last cell and not run on to the edge of the clip.
    EXPECT_TRUE(Ink(92, 120).empty());
  }
}

TEST_F(QtCanvas, ImagesCopyAndResizeKeepingContent) {
  TQtImage Small(4, 4);
  Small.Canvas().FillRect({0, 0, 4, 4}, clBlue);
  Small.Canvas().SetPixel(1, 1, clRed);
  C().Draw(10, 10, Small);
  EXPECT_EQ(C().GetPixel(11, 11), clRed);
  EXPECT_EQ(Inked(), Inked({10, 10, 14, 14}));
  // Copies two by two pixels, so source (1,1) lands on (20,20) and source (2,2) on (21,21).
  C().CopyRect({20, 20, 22, 22}, Small, {1, 1, 3, 3});
  EXPECT_EQ(C().GetPixel(20, 20), clRed);
  EXPECT_EQ(C().GetPixel(21, 21), clBlue);
  EXPECT_EQ(C().GetPixel(22, 22), clWhite);

  // Transparent drawing leaves out the bottom-left pixel's colour.
  C().FillRect({0, 0, 40, 30}, clWhite);
  C().Draw(0, 0, Small, true);
  // The bottom-left pixel is blue, so the blue is left out wherever it occurs and only the red
  // pixel remains.
  EXPECT_EQ(Inked(), (TPixelSet{{1, 1}}));

  // Shrinks the height and grows the width in one call; the part common to both sizes has to
  // survive, which includes the red pixel at (1,1).
  Small.SetSize(8, 2);
  EXPECT_EQ(Small.Width(), 8);
  EXPECT_EQ(Small.Canvas().GetPixel(1, 1), clRed);
  // Draws in columns that did not exist before, so the canvas must have followed the image to its
  // new size.
  Small.Canvas().FillRect({6, 0, 8, 2}, clGreen);
  EXPECT_EQ(Small.Canvas().GetPixel(7, 1), clGreen);
}

TEST_F(QtCanvas, PolygonIsFilledWithItsOutline) {
  C().SetPen({clBlack, psSolid, 1, pmCopy});
  C().SetBrush({clRed, bsSolid});
  const std::vector<TPixelPoint> Tri = {{2, 2}, {12, 2}, {7, 7}};
  C().Polygon(Tri);
  // The corner points themselves are drawn, unlike the end point of a single line.
  for (const TPixelPoint& P : Tri) EXPECT_EQ(C().GetPixel(P.X, P.Y), clBlack) << P.X << "," << P.Y;
  EXPECT_EQ(C().GetPixel(7, 2), clBlack);  // on the top edge
  EXPECT_EQ(C().GetPixel(7, 4), clRed);    // inside
  EXPECT_EQ(C().GetPixel(7, 8), clWhite);
  // Nothing lies outside the corners' bounding box. Its limits are one past the largest corner
  // values, 12 + 1 and 7 + 1, since areas are exclusive there.
  EXPECT_EQ(Inked(), Inked({2, 2, 13, 8}));
  // Left and right halves mirror each other.
  for (int y = 2; y < 8; ++y)
    for (int d = 0; d <= 5; ++d) EXPECT_EQ(C().GetPixel(7 - d, y), C().GetPixel(7 + d, y)) << d << "," << y;
}

TEST_F(QtCanvas, PieRunsCounterClockwiseFromStartToEnd) {
  // No outline is drawn, so the four sample points, one in each quarter, show only the filling.
  C().SetPen({clBlack, psClear, 1, pmCopy});
  C().SetBrush({clRed, bsSolid});
  // From 3 o'clock to 12 o'clock: the upper right quarter only.
  C().Pie({0, 0, 21, 21}, {20, 10}, {10, 0});
  // The ellipse is centred on (10,10), and y grows downwards. Start (20,10) lies to the right and
  // end (10,0) above, so a counter-clockwise sweep covers just the quarter around (15,5).
  EXPECT_EQ(C().GetPixel(15, 5), clRed);
  EXPECT_EQ(C().GetPixel(5, 5), clWhite);
  EXPECT_EQ(C().GetPixel(5, 15), clWhite);
  EXPECT_EQ(C().GetPixel(15, 15), clWhite);
  // The other way round: three quarters.
  C().FillRect({0, 0, 40, 30}, clWhite);
  // Swapping the two points gives the complement, because the sweep direction stays the same.
  C().Pie({0, 0, 21, 21}, {10, 0}, {20, 10});
  EXPECT_EQ(C().GetPixel(15, 5), clWhite);
  EXPECT_EQ(C().GetPixel(5, 5), clRed);
  EXPECT_EQ(C().GetPixel(5, 15), clRed);
  EXPECT_EQ(C().GetPixel(15, 15), clRed);
}

}  // namespace
}  // namespace palimpa
