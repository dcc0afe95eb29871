/*
 * Checks that the canvas records drawing calls with the pen, colour and clip in force, while state
 * changes and MoveTo add no entry: two lines, a fill and a text make four.
 */
#include "platform/base/recording_canvas.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

TEST(RecordingCanvas, RecordsCallsWithTheStateInForce) {
  TRecordingCanvas C(100, 50);
  C.SetPen({clRed, psDot, 1, pmNotXor});
  C.MoveTo(1, 2);
  C.LineTo(5, 2);
  C.LineTo(5, 9);
  C.SetBrush({clBlue, bsSolid});
  C.SetClipRect({10, 10, 200, 20});
  C.FillRect({0, 0, 4, 4});  // with the brush colour
  C.SetFontColor(clGreen);
  C.TextOut(3, 4, u"ab");

  ASSERT_EQ(C.Calls.size(), 4u);
  auto Lines = C.OfKind(ccLine);
  ASSERT_EQ(Lines.size(), 2u);
  // Each LineTo starts where the last ended.
  EXPECT_EQ(Lines[1].Points, (std::vector<TPixelPoint>{{5, 2}, {5, 9}}));
  EXPECT_EQ(Lines[0].Pen.Mode, pmNotXor);
  EXPECT_EQ(Lines[0].Clip, (TRect{0, 0, 100, 50}));
  EXPECT_EQ(C.Calls[2].Color, clBlue);
  // The clip's right edge, 200, is cut to the canvas width.
  EXPECT_EQ(C.Calls[2].Clip, (TRect{10, 10, 100, 20}));
  EXPECT_EQ(C.Calls[3].Text, u"ab");
  EXPECT_TRUE(C.Calls[3].Opaque);
  EXPECT_EQ(C.Calls[3].Color, clGreen);
  EXPECT_EQ(C.TextExtent(u"abc"), (TSize{3 * C.CharWidth, C.CharHeight}));
}

}  // namespace
}  // namespace palimpa
