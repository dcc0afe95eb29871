// The text writer, unprinted marks, line styles and inversion: geometry on
// the recording canvas, pixels on a Qt image.
#include "editor/canvas_proc.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "paint_qt_app.h"
#include "platform/base/recording_canvas.h"
#include "platform/ui/qt_canvas.h"

namespace palimpa {
namespace {

// Checks drawing helpers on two kinds of canvas: one keeps a list of calls, so coordinates,
// colours and font state can be read back, and one is backed by a QImage whose pixels are
// collected by colour. Write fixes the origin at (100, 40) and the tab size at 4, so the
// rectangles expected from it are that origin plus multiples of the 8 by 16 cell. Tests that use
// the image call PaintTestApplication before creating it. The option OptUnprintedEndArrowOrDot
// outlives a test, so the test that changes it puts it back.
constexpr TPixelPoint kCell{8, 16};
// Both differ from the part colours used below, so a recorded colour tells which argument it came
// from.
constexpr TColor kUnprinted = 0x5050F0, kHex = 0x00AA00;

// ALen counts UTF-16 units, not cells: a lone tab is Whole(1) although it is drawn 32 pixels wide.
TKwLineParts Whole(int ALen) {
  TKwLineParts p;
  p[0].Len = ALen;
  p[0].ColorFont = clBlack;
  p[0].ColorBG = clWhite;
  return p;
}

int Write(TRecordingCanvas& C, std::u16string_view AText, const TKwLineParts& AParts, int AVisibleWidth = 1000,
          const TKwSynEditDrawLineEvent& AEvent = {}) {
  // Starts at -1 so that a call that never sets the width cannot pass for an empty text of width
  // 0.
  int width = -1;
  CanvasTextOut(C, 100, 40, AText, 4, kCell, true, true, kUnprinted, kHex, 0, AParts, AEvent, 0, AVisibleWidth, width);
  return width;
}

TEST(CanvasTextOut, TabIsOneWideSpaceWithAnArrow) {
  TRecordingCanvas c;
  EXPECT_EQ(32, Write(c, u"\t", Whole(1)));
  const auto texts = c.OfKind(ccTextOutAdvances);
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ(u" ", texts[0].Text);
  // A tab at column 0 runs to the stop at 4, so the single space is stretched to 4 * 8 = 32
  // pixels.
  EXPECT_EQ(std::vector<int>{32}, texts[0].Advances);
  EXPECT_EQ((TRect{100, 40, 132, 56}), texts[0].Rect);
  EXPECT_TRUE(texts[0].Opaque);
  // The arrow: the shaft from x + 1 to x + 9 (one cell long) at mid height.
  const auto lines = c.OfKind(ccLine);
  // The shaft and the two strokes of the head; y is 40 + 16 / 2 = 48.
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ((TPixelPoint{101, 48}), lines[0].Points[0]);
  EXPECT_EQ((TPixelPoint{109, 48}), lines[0].Points[1]);
  EXPECT_EQ(kUnprinted, lines[0].Pen.Color);
}

TEST(CanvasTextOut, SpecialCharactersShowTheirCodes) {
  TRecordingCanvas c;
  // Widths: "a" one cell, ESC three, the left-to-right mark five.
  EXPECT_EQ(8 + 24 + 40, Write(c, u"a\x1B\u200E", Whole(3)));
  const auto texts = c.OfKind(ccTextOutAdvances);
  ASSERT_EQ(1u, texts.size());
  // Each special character leaves one placeholder, which keeps the text as long as its list of
  // advances; the codes come in calls of their own.
  EXPECT_EQ(u"a??", texts[0].Text);
  EXPECT_EQ((std::vector<int>{8, 24, 40}), texts[0].Advances);
  const auto codes = c.OfKind(ccTextRect);
  ASSERT_EQ(2u, codes.size());
  EXPECT_EQ(u"x1B", codes[0].Text);
  // "x1B" has three characters, so its box is 3 * 8 = 24 pixels wide and starts after the "a", at
  // 100 + 8.
  EXPECT_EQ((TRect{108, 40, 132, 56}), codes[0].Rect);
  EXPECT_EQ(u"x200E", codes[1].Text);
  EXPECT_EQ((TRect{132, 40, 172, 56}), codes[1].Rect);
  EXPECT_EQ(kHex, codes[1].Font.Color);
  EXPECT_TRUE(codes[1].Opaque);
  EXPECT_EQ(clWhite, codes[1].Brush.Color);  // the part's background
}

TEST(CanvasTextOut, PartsStylesBordersAndTheVisibleCut) {
  TRecordingCanvas c;
  TKwLineParts p;
  p[0].Len = 2;
  p[0].ColorFont = 0x111111;
  p[0].ColorBG = 0x222222;
  p[0].FontBold = true;
  p[1].Offset = 2;
  p[1].Len = 8;
  p[1].ColorFont = 0x333333;
  p[1].ColorBG = 0x444444;
  p[1].FontItalic = true;
  p[1].BorderDown = cLineStyleSolid;
  p[1].ColorBorder = 0x555555;
  // Compared with null only. The values are checked through the copy in extents, because the
  // referenced array need not outlive the callback.
  const TKwIntArray* seen = nullptr;
  // A non-null dummy that is never dereferenced: finding null here later proves that the callback
  // ran and passed on a null sender.
  TKwSynEdit* sender = reinterpret_cast<TKwSynEdit*>(1);
  TKwIntArray extents;
  const int width = Write(c, u"abcdefghij", p, 30,
                          [&](TKwSynEdit* ASender, TCanvas&, int AX, int AY, std::u16string_view AStr, TPixelPoint,
                              const TKwIntArray& AExtent) {
                            sender = ASender;
                            extents = AExtent;
                            seen = &AExtent;
                            EXPECT_EQ(100, AX);
                            EXPECT_EQ(40, AY);
                            EXPECT_EQ(u"abc", AStr);
                          });
  EXPECT_EQ(80, width) << "the width of the whole text, not of what was drawn";
  EXPECT_EQ(nullptr, sender);
  ASSERT_NE(nullptr, seen);
  // Extents are running right edges from the start of the text, unlike Advances, which holds the
  // width of each character.
  EXPECT_EQ((TKwIntArray{8, 16, 24}), extents);
  // Written up to the first character whose right edge lies past 30 pixels.
  const auto texts = c.OfKind(ccTextOutAdvances);
  ASSERT_EQ(2u, texts.size());
  EXPECT_EQ(u"ab", texts[0].Text);
  EXPECT_EQ(fsBold, texts[0].Font.Style);
  EXPECT_EQ(0x111111u, texts[0].Font.Color);
  EXPECT_EQ(0x222222u, texts[0].Brush.Color);
  // Of the second part's eight characters only "c" is drawn: it ends at 24, while "d" would end at
  // 32. The part starts at 100 + 2 * 8 = 116.
  EXPECT_EQ(u"c", texts[1].Text);
  EXPECT_EQ(fsItalic, texts[1].Font.Style);
  EXPECT_EQ((TRect{116, 40, 124, 56}), texts[1].Rect);
  // The underline border of the second part, ending on its last pixel.
  const auto lines = c.OfKind(ccLine);
  // The first part sets no border, so there is one line in all, on the bottom pixel row 40 + 16 -
  // 1 = 55.
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ((TPixelPoint{116, 55}), lines[0].Points[0]);
  EXPECT_EQ((TPixelPoint{124, 55}), lines[0].Points[1]);
  EXPECT_EQ(0x555555u, lines[0].Pen.Color);
}

TEST(CanvasTextOut, SpacesGetDotsAndTabStopsFollowTheStartColumn) {
  TRecordingCanvas c;
  int width = 0;
  // Starting at column 3 with tab size 4, the tab takes one cell.
  CanvasTextOut(c, 0, 0, u" \tx", 4, kCell, true, true, kUnprinted, kHex, 2, Whole(3), {}, 0, 1000, width);
  // Two columns are skipped, so the space stands in column 2 and the tab in column 3, one short of
  // the stop at 4: three cells. From column 0 the same text would take 8 + 24 + 8 = 40.
  EXPECT_EQ(24, width);
  const auto dots = c.OfKind(ccFillRect);
  // Only the space makes a dot; the tab is marked with lines.
  ASSERT_EQ(1u, dots.size());
  // A dot: side max(2, 16 * 15 / 100) = 2, centred on the cell (4, 8).
  EXPECT_EQ((TRect{3, 7, 5, 9}), dots[0].Rect);
  EXPECT_EQ(kUnprinted, dots[0].Color);
}

// The last argument picks the name of the line end or a drawn mark; for the mark,
// OptUnprintedEndArrowOrDot picks the arrow or the dot.
TEST(UnprintedMarks, LineEnds) {
  {
    TRecordingCanvas c;
    DoPaintUnprintedEol(c, u"", {50, 0}, kCell, kUnprinted, clWhite, true);
    EXPECT_TRUE(c.Calls.empty()) << "a line without an end shows nothing";
  }
  {
    TRecordingCanvas c;
    c.SetFont(TFont{u"DejaVu Sans Mono", 10});
    DoPaintUnprintedEol(c, u"win", {50, 20}, kCell, kUnprinted, clWhite, true);
    const auto texts = c.OfKind(ccTextOut);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(u"win", texts[0].Text);
    EXPECT_EQ((TPixelPoint{53, 22}), texts[0].Points[0]);
    EXPECT_EQ(8, texts[0].Font.Size);
    EXPECT_EQ(10, c.Font().Size) << "the size comes back";
  }
  {
    TRecordingCanvas c;
    DoPaintUnprintedEol(c, u"un", {50, 20}, kCell, kUnprinted, clWhite, false);
    // The down arrow: x = 54, length 16 * 70 / 100 = 11 from y 22 to 33, head 3.
    const auto lines = c.OfKind(ccLine);
    // The arrow is centred in the cell: x is 50 + 8 / 2, the top is 20 + (16 - 11) / 2 = 22 in
    // whole pixels. Both head strokes run from the tip 3 pixels up and outwards.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ((TPixelPoint{54, 22}), lines[0].Points[0]);
    EXPECT_EQ((TPixelPoint{54, 33}), lines[0].Points[1]);
    EXPECT_EQ((TPixelPoint{51, 30}), lines[1].Points[1]);
    EXPECT_EQ((TPixelPoint{57, 30}), lines[2].Points[1]);
  }
  {
    TRecordingCanvas c;
    const bool saved = OptUnprintedEndArrowOrDot;
    OptUnprintedEndArrowOrDot = false;
    DoPaintUnprintedEol(c, u"mac", {50, 20}, kCell, kUnprinted, clWhite, false);
    // Restored before the checks, because a failing ASSERT_EQ leaves the block at once and would
    // carry the changed option into later tests.
    OptUnprintedEndArrowOrDot = saved;
    const auto dots = c.OfKind(ccFillRect);
    ASSERT_EQ(1u, dots.size());
    EXPECT_EQ((TRect{52, 26, 56, 30}), dots[0].Rect);  // side 16 * 30 / 100 = 4
  }
}

// The pixels an image shows in a colour.
std::set<std::pair<int, int>> PixelsOf(TQtImage& AImage, TColor AColor) {
  std::set<std::pair<int, int>> r;
  // Alpha is masked off on both sides and the rest must match exactly, so a blended edge pixel
  // would not count.
  const QImage& img = AImage.Image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (ToQColor(AColor).rgb() & 0xFFFFFF)) r.insert({x, y});
  return r;
}

TEST(LineStyles, BottomBordersInPixels) {
  test::PaintTestApplication();
  const TRect rect{10, 0, 20, 16};
  // Both X1 and X2 are included, while the right and bottom edges of a TRect are not: a rectangle
  // from 10 to 20 gives columns 10 to 19, and its last row is 15.
  auto row = [](int Y, int X1, int X2, int AStep = 1) {
    std::set<std::pair<int, int>> r;
    for (int x = X1; x <= X2; x += AStep) r.insert({x, Y});
    return r;
  };
  {
    TQtImage img(32, 20);
    DoPaintBorder(img.Canvas(), clRed, rect, cLineStyleSolid, 3);
    EXPECT_EQ(row(15, 10, 19), PixelsOf(img, clRed));
  }
  {
    TQtImage img(32, 20);
    DoPaintBorder(img.Canvas(), clRed, rect, cLineStyleSolid2px, 3);
    auto want = row(15, 10, 19);
    // The second pixel row lies above the first, so the thick border stays inside the rectangle.
    want.merge(row(14, 10, 19));
    EXPECT_EQ(want, PixelsOf(img, clRed));
  }
  {
    TQtImage img(32, 20);
    DoPaintBorder(img.Canvas(), clRed, rect, cLineStyleDotted, 3);
    // Every second pixel from the left edge: 10, 12, 14, 16 and 18.
    EXPECT_EQ(row(15, 10, 19, 2), PixelsOf(img, clRed));
  }
  {
    TQtImage img(32, 20);
    DoPaintBorder(img.Canvas(), clRed, rect, cLineStyleSolid2px, 0);  // left side leans right
    std::set<std::pair<int, int>> want;
    for (int y = 0; y <= 15; ++y) want.insert({10, y}), want.insert({11, y});
    EXPECT_EQ(want, PixelsOf(img, clRed));
  }
  {
    TQtImage img(32, 20);
    DoPaintBorder(img.Canvas(), clRed, rect, cLineStyleNone, 3);
    EXPECT_TRUE(PixelsOf(img, clRed).empty());
  }
}

TEST(LineStyles, WaveAndRoundedCorners) {
  TRecordingCanvas c;
  DoPaintBorder(c, clRed, {10, 0, 20, 16}, cLineStyleWave, 3);
  DoPaintBorder(c, clRed, {10, 0, 20, 16}, cLineStyleRounded, 2);
  const auto polys = c.OfKind(ccPolyline);
  ASSERT_EQ(2u, polys.size());
  // The wave moves 2 pixels at a time between rows 15 and 13 and ends at 18, as the next point,
  // 20, is past the last column.
  EXPECT_EQ((std::vector<TPixelPoint>{{10, 15}, {12, 13}, {14, 15}, {16, 13}, {18, 15}}), polys[0].Points);
  EXPECT_EQ((std::vector<TPixelPoint>{{10, 2}, {12, 0}, {17, 0}, {20, 3}}), polys[1].Points);
  TRecordingCanvas v;
  DoPaintBorder(v, clRed, {10, 0, 20, 16}, cLineStyleWave, 1);
  EXPECT_EQ(0, v.Count(ccLine)) << "a vertical wave shows nothing";
  // A polyline of one point has no segment, so such a call may be recorded and still show nothing.
  for (const auto& call : v.OfKind(ccPolyline)) EXPECT_LE(call.Points.size(), 1u);
}

TEST(LineStyles, DottedVerticalLineAndInversion) {
  test::PaintTestApplication();
  TQtImage img(8, 8);
  CanvasDottedVertLine(img.Canvas(), clBlue, 3, 0, 6);
  // The dots start one pixel below the given top and take every second row.
  EXPECT_EQ((std::set<std::pair<int, int>>{{3, 1}, {3, 3}, {3, 5}}), PixelsOf(img, clBlue));

  img.Canvas().FillRect({0, 0, 8, 8}, 0x336699);
  img.Canvas().FillRect({2, 2, 5, 5}, 0xF0E0D0);
  // copy() gives the snapshot its own pixels, so the painting that follows cannot change it.
  const QImage before = img.Image().copy();
  CanvasInvertRect(img.Canvas(), {1, 1, 6, 6}, clBlack);
  EXPECT_NE(before, img.Image());
  // Inverting the same rectangle with the same colour must undo itself; the area holds two
  // colours, so this is checked for both.
  CanvasInvertRect(img.Canvas(), {1, 1, 6, 6}, clBlack);
  EXPECT_EQ(before, img.Image());
}

TEST(CanvasProc, TextWidthAndCodes) {
  EXPECT_EQ(0, CanvasTextWidth(u"", 4, kCell));
  EXPECT_EQ(4 * 8 + 8, CanvasTextWidth(u"\ta", 4, kCell));
  // With a cell one pixel wide the result counts columns: 1 for "a", 3 for the tab up to the stop
  // at 4, and 1 for "b".
  EXPECT_EQ(5, CanvasTextWidth(u"a\tb", 4, {1, 1}));
  EXPECT_EQ(u"x00", SpecialCharCodeText(0));
  EXPECT_EQ(u"xFF", SpecialCharCodeText(0xFF));
  // Codes up to 0xFF get two hex digits and this larger one four, with the leading zero kept.
  EXPECT_EQ(u"x061C", SpecialCharCodeText(0x061C));
}

}  // namespace
}  // namespace palimpa
