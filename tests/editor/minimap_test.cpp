// The minimap and the micromap: their areas, the minimap's width, scroll
// position, frame of the visible rows and click rows, its marks and their
// colours, its row cache on a document of a million lines, the micromap
// strip and its handler, and options out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "editor/canvas_proc.h"
#include "editor_internals.h"
#include "paint_rig.h"

namespace palimpa {
namespace {

// A mark of the minimap's text: one pixel column, its top and bottom.
struct TMark {
  int X, Top, Bottom;
  TColor Color;
};

// The marks of the fills in AArea no higher than a cell and not in the
// background colour, a pixel column each (marks side by side come as one
// fill).
std::vector<TMark> MarksIn(const TRecordingCanvas& C, const TRect& AArea, int ACellHeight, TColor ABackground) {
  std::vector<TMark> marks;
  for (const TCanvasCall& call : C.OfKind(ccFillRect)) {
    const TRect& r = call.Rect;
    if (r.Height() > ACellHeight || call.Color == ABackground || !AArea.Contains(r.Left, r.Top)) continue;
    for (int x = r.Left; x < r.Right; ++x) marks.push_back({x, r.Top, r.Bottom, call.Color});
  }
  // Row by row, left to right (the fills come a colour at a time).
  std::sort(marks.begin(), marks.end(),
            [](const TMark& A, const TMark& B) { return A.Bottom != B.Bottom ? A.Bottom < B.Bottom : A.X < B.X; });
  return marks;
}

std::vector<TMark> MinimapMarks(const TKwSynEdit& E, const TRecordingCanvas& C) {
  return MarksIn(C, E.RectMinimap, E.CharSizeMinimap.Y, E.Colors.TextBG);
}

// How many marks each minimap row (from the top) holds, up to the first
// row without any.
std::vector<int> MarksPerRow(const TKwSynEdit& E, const TRecordingCanvas& C) {
  std::vector<int> rows;
  for (const TMark& m : MinimapMarks(E, C)) {
    const size_t row = static_cast<size_t>((m.Bottom - 1 - E.RectMinimap.Top) / E.CharSizeMinimap.Y);
    if (rows.size() <= row) rows.resize(row + 1);
    ++rows[row];
  }
  return rows;
}

// An editor showing only text and the minimap: no gutter, ruler or
// unprinted marks; the text starts 50 pixels in; cells of 8 x 16 pixels.
struct TMinimapRig : TPaintRig {
  TMinimapRig(int W, int H) : TPaintRig(W, H) {
    Edit.OptGutterVisible = false;
    Edit.OptRulerVisible = false;
    Edit.OptUnprintedVisible = false;
    Edit.OptTextOffsetLeft = 50;
    Edit.SetOptWrapMode(cWrapOff);
    Edit.SetOptMinimapVisible(true);
  }
  // ALines lines; line i holds i % 7 + 1 letters, so that a row shows which
  // line it is.
  void SetLines(int ALines) {
    std::u16string text;
    for (int i = 0; i < ALines; ++i) {
      if (i > 0) text += u'\n';
      text.append(static_cast<size_t>(i % 7 + 1), u'x');
    }
    SetText(text);
  }
  TRecordingCanvas& ScrollTo(int ARow) {
    Paint();
    Edit.ScrollVert.NPos = ARow;
    Edit.Update(false, true);
    return Paint();
  }
};

TEST(Minimap, WidthAndAreas) {
  struct TCase {
    int Width;
    int CharWidthOption;
    bool Micromap, AtLeft;
    int Want;
  } cases[] = {
      // (850 - 50) div (8 + 1): as many cells as the text area shows columns.
      {850, 0, false, false, 88},
      {850, 0, false, true, 88},
      // The micromap's 30 pixels come off first.
      {850, 0, true, false, 85},
      {200, 0, false, false, 30},
      {850, 100, false, false, 100},
      {850, 100, true, true, 100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " wide, option " << c.CharWidthOption << ", micromap " << c.Micromap
                                    << ", at left " << c.AtLeft);
    TMinimapRig r(c.Width, 160);
    r.Edit.OptMinimapCharWidth = c.CharWidthOption;
    r.Edit.OptMinimapAtLeft = c.AtLeft;
    r.Edit.SetOptMicromapVisible(c.Micromap);
    r.SetLines(3);
    r.Paint();
    const TKwSynEdit& e = r.Edit;
    ASSERT_EQ(c.Width, e.ClientWidth());
    EXPECT_EQ(c.Want, e.MinimapWidth);
    const int micro = c.Micromap ? e.OptMicromapWidth : 0;
    if (c.Micromap)
      EXPECT_EQ((TRect{c.Width - micro, 0, c.Width, 160}), e.RectMicromap);
    else
      EXPECT_TRUE(e.RectMicromap.IsEmpty());
    if (c.AtLeft) {
      EXPECT_EQ((TRect{0, 0, c.Want, 160}), e.RectMinimap);
      EXPECT_EQ(c.Want + 50, e.RectMain.Left) << "the text moves right by the minimap";
      EXPECT_EQ(c.Width - micro, e.RectMain.Right);
    } else {
      EXPECT_EQ((TRect{c.Width - micro - c.Want, 0, c.Width - micro, 160}), e.RectMinimap);
      EXPECT_EQ(50, e.RectMain.Left);
      EXPECT_EQ(e.RectMinimap.Left, e.RectMain.Right);
    }
  }
}

TEST(Minimap, HiddenLeavesNoArea) {
  TMinimapRig r(400, 160);
  r.Edit.SetOptMinimapVisible(false);
  r.SetLines(3);
  TRecordingCanvas& c = r.Paint();
  EXPECT_TRUE(r.Edit.RectMinimap.IsEmpty());
  EXPECT_TRUE(r.Edit.RectMicromap.IsEmpty());
  EXPECT_EQ(400, r.Edit.RectMain.Right);
  EXPECT_EQ(0, c.Count(ccInvertRect));
}

// 160 pixels high: 79 minimap rows; the text area shows 10 rows, so the
// editor's page is 9.
TEST(Minimap, ScrollPositionAndFrameOfTheVisibleRows) {
  struct TCase {
    int Lines, TopRow;
    int WantPos;
    TRect WantFrame;
  } cases[] = {
      // A document shorter than the minimap does not scroll it; the frame
      // follows the editor's top row.
      {20, 0, 0, {350, 0, 400, 20}},
      {20, 5, 0, {350, 10, 400, 30}},
      // In proportion: 495 x (999 - 79) div (999 - 9).
      {1000, 0, 0, {350, 0, 400, 20}},
      {1000, 495, 460, {350, 70, 400, 90}},
      {1000, 990, 920, {350, 140, 400, 160}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Lines << " lines, top row " << c.TopRow);
    TMinimapRig r(400, 160);
    r.Edit.OptMinimapCharWidth = 50;
    r.SetLines(c.Lines);
    TRecordingCanvas& canvas = r.ScrollTo(c.TopRow);
    const TKwSynEdit& e = r.Edit;
    ASSERT_EQ(c.TopRow, e.ScrollVert.NPos);
    EXPECT_EQ(79, e.GetMinimapVisibleLines());
    EXPECT_EQ(c.WantPos, e.GetMinimapScrollPos());
    EXPECT_EQ(c.WantPos, e.ScrollVertMinimap.NPos);
    EXPECT_EQ(c.WantFrame, e.GetRectMinimapSel());
    // The first minimap row shows the line of that row (i % 7 + 1 letters).
    const std::vector<int> rows = MarksPerRow(e, canvas);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(c.WantPos % 7 + 1, rows[0]);
    EXPECT_EQ(static_cast<size_t>(std::min(c.Lines - c.WantPos, 80)), rows.size());
    const auto inverted = canvas.OfKind(ccInvertRect);
    ASSERT_EQ(1u, inverted.size());
    EXPECT_EQ(c.WantFrame, inverted[0].Rect);
    EXPECT_EQ(e.Colors.MinimapSelBG, inverted[0].Color);
  }
}

TEST(Minimap, RowsFollowTheWrapTable) {
  // 400 wide: a minimap of (400 - 50) div 9 = 38 cells; a text area of
  // 400 - 38 - 50 = 312 pixels, 39 columns.
  struct TCase {
    TKwSynWrapMode Mode;
    std::vector<int> Want;
  } cases[] = {
      // A line of 100 letters in three rows, then the line "end"; marks past
      // the minimap's 38 cells are left out.
      {cWrapOn, {38, 38, 24, 3}},
      {cWrapOff, {38, 3}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode == cWrapOn ? "wrap on" : "wrap off");
    TMinimapRig r(400, 160);
    r.Edit.SetOptWrapMode(c.Mode);
    r.SetText(std::u16string(100, u'a') + u"\nend");
    TRecordingCanvas& canvas = r.Paint();
    ASSERT_EQ(38, r.Edit.MinimapWidth);
    EXPECT_EQ(c.Want, MarksPerRow(r.Edit, canvas));
  }
}

TEST(Minimap, MarksOfOneRow) {
  const TRect wide{0, 0, 100, 2};
  struct TCase {
    std::u16string Text;
    int TabSize;
    TRect Rect;
    TPixelPoint Cell, Pos;
    std::string Want;  // x:height of each mark
    int Fills;
  } cases[] = {
      {u"a.b", 4, wide, {1, 2}, {0, 0}, "0:2 1:1 2:2", 3},
      {u".,:;_'-+`~=^*!", 4, wide, {1, 2}, {0, 0}, "0:1 1:1 2:1 3:1 4:1 5:1 6:1 7:1 8:1 9:1 10:1 11:1 12:1 13:2", 2},
      // A tab always counts as the tab size; spaces and tabs draw nothing.
      {u"ab\tb c", 4, wide, {1, 2}, {0, 0}, "0:2 1:2 6:2 8:2", 3},
      {u"\t\tx", 3, wide, {1, 2}, {0, 0}, "6:2", 1},
      // Cut to the rectangle at both sides; cells two pixels wide.
      {u"abcdef", 4, {12, 0, 17, 4}, {2, 4}, {10, 0}, "12:4 14:4 16:4", 3},
      {u"abcdef", 4, {2, 0, 5, 2}, {1, 2}, {0, 0}, "2:2 3:2 4:2", 1},
      {u"", 4, wide, {1, 2}, {0, 0}, "", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text.begin(), c.Text.end()));
    TKwLineParts colours;
    colours[0] = {0, static_cast<int>(c.Text.size()) + 1, clBlack, clWhite};
    TRecordingCanvas canvas;
    CanvasTextOutMinimap(canvas, c.Text, c.Rect, colours, c.TabSize, c.Cell, c.Pos);
    std::string got;
    for (const TMark& m : MarksIn(canvas, {-1000, -1000, 1000, 1000}, c.Cell.Y, clNone)) {
      EXPECT_EQ(c.Pos.Y + c.Cell.Y, m.Bottom) << "marks stand on the row's bottom";
      if (!got.empty()) got += ' ';
      got += std::to_string(m.X) + ":" + std::to_string(m.Bottom - m.Top);
    }
    EXPECT_EQ(c.Want, got);
    EXPECT_EQ(c.Fills, canvas.Count(ccFillRect)) << "one fill a run of marks";
  }
}

TEST(Minimap, MarkColoursBlendTheirPartsColours) {
  struct TCase {
    TColor A, B, Want;
  } blends[] = {
      {0x000000, 0xFFFFFF, 0x7F7F7F},
      // Each channel on its own: no carry into the next one.
      {0xFF00FF, 0x01FF01, 0x807F80},
      {0x0000FF, 0x000001, 0x000080},
      // No colour takes the other one.
      {clNone, 0x123456, 0x123456},
      {0x123456, clNone, 0x123456},
  };
  for (const TCase& c : blends) EXPECT_EQ(c.Want, ColorBlendHalf(c.A, c.B)) << std::hex << c.A << " " << c.B;

  TKwLineParts colours;
  colours[0] = {0, 2, 0x0000FF, 0xFFFFFF};
  colours[1] = {2, 1, 0xFF0000, 0x000000};
  TRecordingCanvas canvas;
  CanvasTextOutMinimap(canvas, u"abc", {0, 0, 10, 2}, colours, 4, {1, 2}, {0, 0});
  const std::vector<TMark> marks = MarksIn(canvas, {0, 0, 10, 2}, 2, clNone);
  ASSERT_EQ(3u, marks.size());
  EXPECT_EQ(ColorBlendHalf(0xFFFFFF, 0x0000FF), marks[0].Color);
  EXPECT_EQ(ColorBlendHalf(0xFFFFFF, 0x0000FF), marks[1].Color);
  EXPECT_EQ(ColorBlendHalf(0x000000, 0xFF0000), marks[2].Color);
  EXPECT_EQ(2, canvas.Count(ccFillRect)) << "a new colour starts a new rectangle";
}

// Colours "ab" of every line red on the text background, the rest as the
// editor's plain text; counts the rows it is asked for.
class TRedPrefixAdapter final : public TKwAdapterHilite {
 public:
  static constexpr TColor cRed = 0x0000FF;
  int Calls = 0;
  void CalcLineColors(TKwSynEdit&, TKwLineParts& AParts, int, int ACharIndex, int, TColor&) override {
    ++Calls;
    if (ACharIndex == 1) AParts[0] = {0, 2, cRed, clNone};
  }
};

TEST(Minimap, MarksTakeTheRowColours) {
  TMinimapRig r(400, 160);
  TRedPrefixAdapter adapter;
  r.SetText(u"abcd\nabcd");
  r.Edit.AdapterHilite = &adapter;
  r.Edit.Carets.Clear();
  r.Edit.Carets.Add(4, 1, 3, 1);  // "d" of the second line selected
  const std::vector<TMark> marks = MinimapMarks(r.Edit, r.Paint());
  const TKwSynEditColors& k = r.Edit.Colors;
  const TColor red = ColorBlendHalf(k.TextBG, TRedPrefixAdapter::cRed), plain = ColorBlendHalf(k.TextBG, k.TextFont),
               sel = ColorBlendHalf(k.TextSelBG, k.TextSelFont);
  const std::vector<TColor> want = {red, red, plain, plain, red, red, plain, sel};
  ASSERT_EQ(want.size(), marks.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(want[i], marks[i].Color) << "mark " << i;
  EXPECT_EQ(r.Edit.RectMinimap.Left + 3, marks[7].X);
}

TEST(Minimap, FrameAndBorder) {
  struct TCase {
    bool Always, PointerOver, Outline;
    TColor Border;
    bool WantFrame, WantOutline, WantBorderLine;
  } cases[] = {
      {true, false, false, 0xC0C0C0, true, false, true}, {false, false, false, 0xC0C0C0, false, false, true},
      {false, true, false, 0xC0C0C0, true, false, true}, {true, false, true, 0xC0C0C0, true, true, true},
      {true, false, true, clNone, true, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "always " << c.Always << ", over " << c.PointerOver << ", outline " << c.Outline
                                    << ", border " << c.Border);
    TMinimapRig r(400, 160);
    r.Edit.OptMinimapShowSelAlways = c.Always;
    r.Edit.OptMinimapShowSelBorder = c.Outline;
    r.Edit.Colors.MinimapBorder = c.Border;
    TKwSynEditInternals::Mouse(r.Edit).OverMinimap = c.PointerOver;
    r.SetLines(100);
    TRecordingCanvas& canvas = r.ScrollTo(30);
    const TRect frame = IntersectRect(r.Edit.GetRectMinimapSel(), r.Edit.RectMinimap);
    ASSERT_FALSE(frame.IsEmpty());
    EXPECT_EQ(c.WantFrame ? 1 : 0, canvas.Count(ccInvertRect));
    const auto outlines = canvas.OfKind(ccRectangle);
    ASSERT_EQ(c.WantOutline ? 1u : 0u, outlines.size());
    if (c.WantOutline) {
      EXPECT_EQ(frame, outlines[0].Rect);
      EXPECT_EQ(bsClear, outlines[0].Brush.Style);
      EXPECT_EQ(c.Border, outlines[0].Pen.Color);
      EXPECT_EQ(bsSolid, canvas.Brush().Style) << "the brush is solid again";
    }
    int borderLines = 0;
    for (const TCanvasCall& call : canvas.OfKind(ccLine))
      if (call.Points[0] == TPixelPoint{r.Edit.RectMinimap.Left - 1, 0} &&
          call.Points[1] == TPixelPoint{r.Edit.RectMinimap.Left - 1, 160}) {
        ++borderLines;
        EXPECT_EQ(c.Border, call.Pen.Color);
      }
    EXPECT_EQ(c.WantBorderLine ? 1 : 0, borderLines);
  }
}

TEST(Minimap, ClickedRow) {
  struct TCase {
    int Lines, Y, Want;
  } cases[] = {
      // 1000 rows fill the 160 pixels: the first and last tenth pull towards
      // the ends.
      {1000, 0, 0},
      {1000, -7, 0},
      {1000, 8, 30},
      {1000, 80, 500},
      {1000, 152, 970},
      // Below the document: past the last row (the caller limits it).
      {1000, 400, 1000},
      // Halves go to the even row: 2.5 and 3.5 rows.
      {5, 5, 2},
      {7, 7, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Lines << " lines, y " << c.Y);
    TMinimapRig r(400, 160);
    r.SetLines(c.Lines);
    r.Paint();
    EXPECT_EQ(std::min(160, 2 * c.Lines), r.Edit.GetMinimapActualHeight());
    EXPECT_EQ(c.Want, r.Edit.GetMinimapClickedRow(c.Y));
  }
}

// A million lines, the view in the middle: 64-bit proportions, the rows
// coloured only where painted, and no row asked again while nothing changed.
TEST(Minimap, MillionLines) {
  TMinimapRig r(400, 600);
  TRedPrefixAdapter adapter;
  r.SetLines(1000000);
  r.Edit.AdapterHilite = &adapter;
  r.ScrollTo(500000);
  const TKwSynEdit& e = r.Edit;
  ASSERT_EQ(500000, e.ScrollVert.NPos);
  ASSERT_EQ(999999, e.ScrollVert.NMax);
  const int page = e.ScrollVert.NPage, minimapRows = e.GetMinimapVisibleLines();
  EXPECT_EQ(int(int64_t(500000) * (999999 - minimapRows) / (999999 - page)), e.GetMinimapScrollPos());
  const TRect frame = e.GetRectMinimapSel();
  EXPECT_GE(frame.Top, 0);
  EXPECT_LE(frame.Bottom, 600);
  EXPECT_EQ((page + 1) * 2, frame.Height());
  EXPECT_EQ(500000 + page + 1, e.LineBottom) << "the main text's last line, not the minimap's";

  // Painted twice: the second picture takes every row from the caches.
  r.Edit.InvalidateHiliteCache();
  adapter.Calls = 0;
  r.Edit.Invalidate();
  r.Edit.DoPaint(-1);
  EXPECT_GT(adapter.Calls, minimapRows);
  EXPECT_LE(adapter.Calls, minimapRows + page + 4);
  adapter.Calls = 0;
  r.Edit.Invalidate();
  r.Edit.DoPaint(-1);
  EXPECT_EQ(0, adapter.Calls);

  // At the end the frame reaches the minimap's bottom row.
  r.ScrollTo(e.ScrollVert.NPosLast);
  EXPECT_EQ(999999 - minimapRows, e.GetMinimapScrollPos());
  EXPECT_LE(e.GetRectMinimapSel().Bottom, 600);
  EXPECT_GT(e.GetRectMinimapSel().Bottom, 600 - 2 * 2);
}

// While the rows of a big document are still being built, the minimap asks
// for no more rows than it shows: its proportions use the estimated count.
TEST(Minimap, BuildsOnlyTheRowsItShows) {
  TMinimapRig r(400, 600);
  r.Edit.SetOptWrapMode(cWrapOn);
  TKwSynEditInternals::Rows(r.Edit).SetFirstBuildLines(1000);
  r.SetLines(200000);
  r.ScrollTo(400);
  ASSERT_FALSE(r.Edit.WrapInfo.IsComplete());
  EXPECT_LT(r.Edit.WrapInfo.BuiltCount(), 2000);
  EXPECT_EQ(600, r.Edit.GetMinimapActualHeight());
  const TRect frame = r.Edit.GetRectMinimapSel();
  EXPECT_GE(frame.Top, 0);
  EXPECT_LE(frame.Bottom, 600);
  EXPECT_FALSE(MinimapMarks(r.Edit, r.Paint()).empty());
}

TEST(Micromap, PlainStripOrTheHandlersPicture) {
  TMinimapRig r(400, 160);
  r.Edit.SetOptMicromapVisible(true);
  r.SetLines(3);
  const TRect strip{370, 0, 400, 160};
  {
    TRecordingCanvas& c = r.Paint();
    ASSERT_EQ(strip, r.Edit.RectMicromap);
    EXPECT_EQ(strip.Left, r.Edit.RectMinimap.Right);
    int fills = 0;
    for (const TCanvasCall& call : c.OfKind(ccFillRect))
      if (call.Rect == strip) {
        ++fills;
        EXPECT_EQ(RGBToColor(0xFF, 0xFB, 0xF0), call.Color);
      }
    EXPECT_EQ(1, fills);
  }
  // The application's marks, in two columns of the strip, replace it.
  std::vector<TRect> got;
  r.Edit.OnDrawMicromap = [&](TKwSynEdit&, TCanvas& C, const TRect& ARect) {
    got.push_back(ARect);
    C.FillRect({ARect.Left, ARect.Top + 10, ARect.Left + 4, ARect.Top + 12}, clRed);
    C.FillRect({ARect.Right - 4, ARect.Top + 20, ARect.Right, ARect.Top + 22}, clBlue);
  };
  TRecordingCanvas& c = r.Paint();
  ASSERT_FALSE(got.empty());
  for (const TRect& rect : got) EXPECT_EQ(strip, rect);
  const auto fills = c.OfKind(ccFillRect);
  ASSERT_GE(fills.size(), 2u);
  for (const TCanvasCall& call : fills) EXPECT_FALSE(call.Rect == strip) << "no plain strip under the handler's";
  // Drawn after the minimap, so nothing of it covers the marks.
  int last = -1;
  for (size_t i = 0; i < c.Calls.size(); ++i)
    if (c.Calls[i].Kind == ccFillRect && c.Calls[i].Color == clBlue) last = static_cast<int>(i);
  ASSERT_GE(last, 0);
  EXPECT_EQ((TRect{396, 20, 400, 22}), c.Calls[static_cast<size_t>(last)].Rect);
  for (size_t i = static_cast<size_t>(last); i < c.Calls.size(); ++i)
    EXPECT_FALSE(c.Calls[i].Kind == ccInvertRect) << "the minimap's frame came before";
}

// Widths from an options file may be anything: the areas stay within the
// control and the text stays as it is.
TEST(Minimap, WidthOptionsOutOfRange) {
  struct TCase {
    int MinimapCells, MicromapWidth;
  } cases[] = {{INT_MAX, 30}, {INT_MIN, 30}, {-5, 30}, {0, 100000}, {0, INT_MAX}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.MinimapCells << " minimap cells, micromap " << c.MicromapWidth);
    TMinimapRig r(400, 160);
    r.Edit.SetOptWrapMode(cWrapOn);
    r.Edit.OptMinimapCharWidth = c.MinimapCells;
    r.Edit.OptMicromapWidth = c.MicromapWidth;
    r.Edit.SetOptMicromapVisible(true);
    r.SetText(u"first\nsecond");
    r.Paint();
    EXPECT_GE(r.Edit.MinimapWidth, 30);
    EXPECT_LE(r.Edit.MinimapWidth, 400);
    EXPECT_GE(r.Edit.RectMicromap.Left, 0);
    EXPECT_EQ(400, r.Edit.RectMicromap.Right);
    EXPECT_EQ(u"first\nsecond", r.Edit.Text());
  }
}

}  // namespace
}  // namespace palimpa
