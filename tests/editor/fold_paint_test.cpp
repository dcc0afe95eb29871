// How folds are drawn, on the recording canvas: the folding band's strokes
// and icons row by row, the boxed fold-mark text, and the staples.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "editor_internals.h"
#include "paint_rig.h"

namespace palimpa {
namespace {

// The shapes the folding band drew beside the row at ATop, as words:
// "up", "down" (the half strokes), "through" (the whole row), "end" (the L
// of a range's last line), "plus" or "minus" (the icon).
std::string BandShapes(TKwSynEdit& E, const TRecordingCanvas& C, int ATop) {
  const TKwGutterItem& band = *E.Gutter.Items(GutterBandFolding);
  const int xm = (band.Left + band.Right) / 2, y1 = ATop, y2 = ATop + E.CharSize.Y, ym = (y1 + y2) / 2;
  const int s = E.OptGutterPlusSize;
  std::set<std::string> words;
  bool icon = false, plusBar = false;
  for (const TCanvasCall& call : C.Calls) {
    if (call.Kind == ccRectangle && call.Rect == TRect{xm - s, ym - s, xm + s + 1, ym + s + 1}) icon = true;
    if (call.Kind != ccLine) continue;
    const TPixelPoint a = call.Points[0], b = call.Points[1];
    auto is = [&](int x1, int yy1, int x2, int yy2) { return a == TPixelPoint{x1, yy1} && b == TPixelPoint{x2, yy2}; };
    if (is(xm, y1, xm, ym)) words.insert("up");
    if (is(xm, ym, xm, y2)) words.insert("down");
    if (is(xm, y1, xm, y2)) words.insert("through");
    if (is(xm, y1, xm, y2 - 3) || is(xm, y2 - 3, xm + s, y2 - 3)) words.insert("end");
    if (is(xm, ym - s + 2, xm, ym + s - 1)) plusBar = true;
  }
  if (icon) words.insert(plusBar ? "plus" : "minus");
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

struct TFoldedRig : TPaintRig {
  TFoldedRig() : TPaintRig(640, 240) {
    // 0 a {        A 0..4
    // 1   b {      B 1..2
    // 2   }
    // 3   c {      C 3..4, ending with A
    // 4 }
    // 5 x          a one-line range
    // 6 d {        D 6..8, folded
    // 7 ..8        hidden
    // 9 z
    SetText(u"a {\n  b {\n  }\n  c {\n}\nx\nd {\n  e\n}\nz");
    Edit.FoldRanges.Add(3, 0, 4, false, "");
    Edit.FoldRanges.Add(5, 1, 2, false, "");
    Edit.FoldRanges.Add(5, 3, 4, false, "");
    Edit.FoldRanges.Add(1, 5, 5, false, "");
    Edit.FoldRanges.Add(3, 6, 8, false, "");
    Edit.DoRangeFold(4);
    Edit.Update(true, true);
  }
  // The shapes of each row from the top, "|" between rows.
  std::string Rows() {
    TRecordingCanvas& c = Paint();
    std::string out;
    for (int row = 0; row < Edit.WrapInfo.Count(); ++row)
      out += (row ? "|" : "") + BandShapes(Edit, c, Edit.RectMain.Top + row * Edit.CharSize.Y);
    return out;
  }
};

TEST(FoldPaint, FoldingBandStatesRowByRow) {
  TFoldedRig r;
  EXPECT_EQ("down minus|down minus|end|down minus|end||plus|", r.Rows());
  r.Edit.OptGutterShowFoldLinesAll = true;
  EXPECT_EQ("down minus|down minus up|down end up|down minus up|end up||down plus|", r.Rows());
  r.Edit.OptGutterShowFoldLinesAll = false;

  // Strokes in the band's own colour when fold lines are off: only the
  // icons show.
  r.Edit.OptGutterShowFoldLines = false;
  TRecordingCanvas& c = r.Paint();
  const TKwGutterItem& band = *r.Edit.Gutter.Items(GutterBandFolding);
  int strokes = 0;
  for (const TCanvasCall& call : c.OfKind(ccLine)) {
    if (call.Points[0].X < band.Left || call.Points[0].X >= band.Right) continue;
    if (call.Pen.Color == r.Edit.Colors.GutterPlusBorder) continue;  // the icons' bars
    EXPECT_EQ(r.Edit.Colors.GutterFoldBG, call.Pen.Color);
    ++strokes;
  }
  EXPECT_GT(strokes, 0);
  r.Edit.OptGutterShowFoldLines = true;

  // The band stays empty until the mouse is over the gutter.
  r.Edit.OptGutterShowFoldAlways = false;
  EXPECT_EQ("|||||||", r.Rows());
  TKwSynEditInternals::Mouse(r.Edit).OverGutter = true;
  EXPECT_EQ("down minus|down minus|end|down minus|end||plus|", r.Rows());
}

TEST(FoldPaint, EndOfOneRangeBeginningAFoldedOneShowsThePlus) {
  for (bool folderFirst : {false, true}) {
    TPaintRig r(640, 160);
    r.SetText(u"if {\n  a\n} else {\n  b\n}\nz");
    if (folderFirst) r.Edit.FoldRanges.Add(8, 2, 4, false, "");
    r.Edit.FoldRanges.Add(4, 0, 2, false, "");
    if (!folderFirst) r.Edit.FoldRanges.Add(8, 2, 4, false, "");
    r.Edit.DoRangeFold(r.Edit.FoldRanges.FindRangeWithPlusAtLine(2));
    r.Edit.Update(true, true);
    TRecordingCanvas& c = r.Paint();
    EXPECT_EQ("plus", BandShapes(r.Edit, c, r.Edit.RectMain.Top + 2 * r.Edit.CharSize.Y)) << folderFirst;
  }
}

TEST(FoldPaint, WrappedFirstLineShowsItsIconOnce) {
  TPaintRig r(30 * 8 + 100, 160);
  r.Edit.SetOptWrapMode(cWrapOn);
  r.SetText(std::u16string(50, u'w') + u" {\n  a\n}\nz");
  r.Edit.FoldRanges.Add(52, 0, 2, false, "");
  r.Edit.Update(true, true);
  TRecordingCanvas& c = r.Paint();
  ASSERT_GE(r.Edit.WrapInfo.Count(), 5);
  ASSERT_EQ(0, r.Edit.WrapInfo.LineOfRow(1));
  const int top = r.Edit.RectMain.Top, h = r.Edit.CharSize.Y;
  EXPECT_EQ("down minus", BandShapes(r.Edit, c, top));
  EXPECT_EQ("through", BandShapes(r.Edit, c, top + h));
}

TEST(FoldPaint, TriangleIcons) {
  TFoldedRig r;
  r.Edit.OptGutterIcons = cGutterIconsTriangles;
  TRecordingCanvas& c = r.Paint();
  const TKwGutterItem& band = *r.Edit.Gutter.Items(GutterBandFolding);
  const int xm = (band.Left + band.Right) / 2, s = r.Edit.OptGutterPlusSize, h = r.Edit.CharSize.Y;
  const int ym0 = r.Edit.RectMain.Top + h / 2, ym6 = r.Edit.RectMain.Top + 6 * h + h / 2;
  std::vector<std::vector<TPixelPoint>> polygons;
  for (const TCanvasCall& call : c.OfKind(ccPolygon))
    if (call.Points[0].X >= band.Left - s && call.Points[0].X <= band.Right) polygons.push_back(call.Points);
  ASSERT_EQ(4u, polygons.size());  // minus on lines 0, 1, 3; plus on line 6
  EXPECT_EQ((std::vector<TPixelPoint>{{xm - s, ym0 - s / 2}, {xm + s, ym0 - s / 2}, {xm, ym0 - s / 2 + s}}),
            polygons[0]);
  EXPECT_EQ((std::vector<TPixelPoint>{{xm - s / 2, ym6 - s}, {xm - s / 2 + s, ym6}, {xm - s / 2, ym6 + s}}),
            polygons[3]);
}

TEST(FoldPaint, FoldMarkTextAndFrame) {
  TPaintRig r(640, 160);
  r.Edit.OptFoldStyle = cFoldHereWithDots;
  r.SetText(u"ab {\n  x\n}\nz");
  r.Edit.FoldRanges.Add(4, 0, 2, false, "a\tb\nc");
  r.Edit.DoRangeFold(0);
  r.Edit.Update(true, true);
  auto markCall = [&](TRecordingCanvas& C) {
    for (const TCanvasCall& call : C.OfKind(ccTextOut))
      if (call.Points[0].Y == r.Edit.RectMain.Top && call.Points[0].X > r.Edit.RectMain.Left) return call;
    return TCanvasCall{};
  };
  TRecordingCanvas& c = r.Paint();
  const TCanvasCall text = markCall(c);
  const int after = r.Edit.RectMain.Left + 3 * r.Edit.CharSize.X;  // "ab " is shown
  EXPECT_EQ(u"a       bc", text.Text);                             // the tab expanded, the line feed gone
  EXPECT_EQ((TPixelPoint{after + 2, r.Edit.RectMain.Top}), text.Points[0]);
  EXPECT_EQ(r.Edit.Colors.CollapseMarkFont, text.Font.Color);
  bool framed = false;
  for (const TCanvasCall& call : c.OfKind(ccRectangle))
    if (call.Rect == TRect{after, r.Edit.RectMain.Top, after + 10 * 8 + 4, r.Edit.RectMain.Top + r.Edit.CharSize.Y}) {
      framed = true;
      EXPECT_EQ(r.Edit.Colors.CollapseMarkBorder, call.Pen.Color);
      EXPECT_EQ(bsClear, call.Brush.Style);
    }
  EXPECT_TRUE(framed);
  // Selected over the fold: the selection's colours.
  r.Edit.DoCaretSingle(0, 0, 1, 3);
  EXPECT_EQ(r.Edit.Colors.TextSelFont, markCall(r.Paint()).Font.Color);
}

// Staples: the three edges of each drawn staple, found by their corners.
struct TStapleRig : TPaintRig {
  TStapleRig() : TPaintRig(640, 200) {
    Edit.OptShowStapleStyle = cLineStyleSolid;
    Edit.SetOptWrapMode(cWrapOff);
    SetText(u"    if {\n      a\n    }\n" + std::u16string(200, u'z'));
    Edit.FoldRanges.Add(8, 0, 2, true, "");
    Edit.Update(true, true);
  }
  int StapleLeft() const { return Edit.RectMain.Left + 4 * Edit.CharSize.X + Edit.OptShowStapleIndent; }
  // Whether the left edge of a staple from line 0 to line 2 was drawn at AX.
  bool DrawnAt(TRecordingCanvas& C, int AX, TColor AColor) {
    const int top = Edit.RectMain.Top, bottom = top + 3 * Edit.CharSize.Y - 1;
    for (const TCanvasCall& call : C.OfKind(ccLine))
      if (call.Points[0] == TPixelPoint{AX, top} && call.Points[1] == TPixelPoint{AX, bottom + 1} &&
          call.Pen.Color == AColor)
        return true;
    return false;
  }
};

TEST(FoldPaint, StaplesBesideBlocks) {
  TStapleRig r;
  TKwSynEdit& e = r.Edit;
  TRecordingCanvas& c = r.Paint();
  const int left = r.StapleLeft(), top = e.RectMain.Top, bottom = top + 3 * e.CharSize.Y - 1;
  EXPECT_TRUE(r.DrawnAt(c, left, e.Colors.BlockStaple));
  // One cell wide (100 percent), starting a pixel left of the indent: top
  // and bottom edges from left to left + 8.
  int edges = 0;
  for (const TCanvasCall& call : c.OfKind(ccLine))
    if ((call.Points[0] == TPixelPoint{left, top} && call.Points[1] == TPixelPoint{left + 8 + 1, top}) ||
        (call.Points[0] == TPixelPoint{left, bottom} && call.Points[1] == TPixelPoint{left + 8 + 1, bottom}))
      ++edges;
  EXPECT_EQ(2, edges);

  e.OnCalcStaple = [](TKwSynEdit&, int ALine, int AIndent, TColor& AColor) {
    if (ALine == 0 && AIndent == 4) AColor = 0x123456;
  };
  EXPECT_TRUE(r.DrawnAt(r.Paint(), left, 0x123456));
  e.OnCalcStaple = nullptr;

  // Scrolled right past the staple's place: not drawn.
  e.ScrollHorz.NPos = 5;
  TRecordingCanvas& scrolled = r.Paint();
  ASSERT_EQ(5, e.ColumnLeft());
  EXPECT_FALSE(r.DrawnAt(scrolled, left - 5 * e.CharSize.X, e.Colors.BlockStaple));
  EXPECT_FALSE(r.DrawnAt(scrolled, left, e.Colors.BlockStaple));
  e.ScrollHorz.NPos = 0;
  // A folded block has no staple; no style, no staples.
  e.DoRangeFold(0);
  e.Update(true, true);
  EXPECT_FALSE(r.DrawnAt(r.Paint(), left, e.Colors.BlockStaple));
  e.DoRangeUnfold(0);
  e.OptShowStapleStyle = cLineStyleNone;
  e.Update(true, true);
  EXPECT_FALSE(r.DrawnAt(r.Paint(), left, e.Colors.BlockStaple));
}

TEST(FoldPaint, FoldingBandHitTest) {
  TFoldedRig r;
  r.Paint();
  const TKwGutterItem& band = *r.Edit.Gutter.Items(GutterBandFolding);
  const int top = r.Edit.RectMain.Top, h = r.Edit.CharSize.Y, xm = (band.Left + band.Right) / 2;
  struct TCase {
    int X, Y, Line;
  };
  const TCase cases[] = {
      {xm, top + 1, 0},
      {band.Left, top + 6 * h + 3, 6},
      {xm, top + 7 * h, 9},  // the row after the folded
                             // block
      {band.Right, top + 1, -1},
      {band.Left - 1, top + 1, -1},
      {xm, top - 1, -1},
      {xm, top + 40 * h, -1},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Line, r.Edit.FoldBandLineAt({c.X, c.Y})) << c.X << "," << c.Y;
  // A click on the band's icon toggles the line's fold.
  r.Edit.ToggleFoldAtLine(r.Edit.FoldBandLineAt({xm, top + 6 * h + 3}));
  EXPECT_FALSE(r.Edit.FoldRanges.Items(4).Folded);
}

}  // namespace
}  // namespace palimpa
