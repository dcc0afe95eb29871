// Caret geometry: positions to pixels and back over wrap rows and gaps,
// scrolling positions into view, and columns of carets.
#include <gtest/gtest.h>

#include "editor_internals.h"
#include "editor_rig.h"

namespace palimpa {
namespace {

TPixelPoint P(int X, int Y) { return {X, Y}; }

TEST(CaretGeometry, WrapPointAndVirtualSpace) {
  TEditorRig rig(4, 10);  // ten letters wrap into rows of 4, 4 and 2
  rig.SetLines({u"abcdefghij"});
  rig.Paint();
  ASSERT_EQ("0:1:4:0:m 0:5:4:0:m 0:9:2:0:f", rig.Rows());
  TKwSynEdit& e = rig.Edit;
  EXPECT_EQ(P(0, 16), e.CaretPosToClientPos({4, 0}));
  e.OptCaretPreferLeftSide = false;
  EXPECT_EQ(P(32, 0), e.CaretPosToClientPos({4, 0}));
  TextViewOf(e).SetVerticalMove(true);  // vertical moves prefer the next row too
  EXPECT_EQ(P(0, 16), e.CaretPosToClientPos({4, 0}));
  EXPECT_EQ(P(32, 32), e.CaretPosToClientPos({12, 0}));  // two cells past the end
  EXPECT_EQ(P(-1, -1), e.CaretPosToClientPos({0, 5}));   // no such line
}

TEST(CaretGeometry, ClicksTable) {
  TEditorRig rig(40, 10);
  rig.SetLines({u"line 0", u"line 1", u"line 2", u"line 3", u"line 4", u"line 5", u"x"});
  TKwSynEdit& e = rig.Edit;
  ASSERT_TRUE(e.GetGaps().Add(4, 20, nullptr, 77));
  rig.Paint();
  EXPECT_EQ(P(0, 5 * 16 + 20), e.CaretPosToClientPos({0, 5}));
  struct Row {
    const char* name;
    TPixelPoint click;
    TKwGapClickMode mode;
    TPoint want;
    bool onGap;
  } rows[] = {
      {"plain cell", P(17, 33), cGapClickLineEndAbove, {2, 2}, false},
      {"right half of a cell goes after it", P(21, 0), cGapClickLineEndAbove, {3, 0}, false},
      {"gap, end of row above", P(20, 85), cGapClickLineEndAbove, {6, 4}, true},
      {"gap, next line", P(20, 85), cGapClickNextLine, {3, 5}, true},
      {"gap, plain", P(20, 85), cGapClickPlain, {3, 4}, true},
      {"below the last row", P(3, 7 * 16 + 20 + 30), cGapClickLineEndAbove, {1, 6}, false},
      {"virtual space", P(80, 0), cGapClickLineEndAbove, {10, 0}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TKwPosDetails d;
    EXPECT_EQ(r.want, e.ClientPosToCaretPos(r.click, d, r.mode)) << r.name;
    EXPECT_EQ(r.onGap, d.OnGapItem != nullptr) << r.name;
    if (r.onGap) {
      EXPECT_EQ(77, d.OnGapItem->Tag);
      EXPECT_EQ(P(20, 5), d.OnGapPos);
    }
  }
  e.OptCaretVirtual = false;
  TKwPosDetails d;
  EXPECT_EQ((TPoint{6, 0}), e.ClientPosToCaretPos(P(80, 0), d));
}

TEST(CaretGeometry, ClickLeftOfTextAndEndOfWrappedRow) {
  TEditorRig rig(20, 5);
  rig.Edit.OptGutterVisible = true;
  rig.SetLines({std::u16string(30, u'k')});
  rig.Paint();
  TKwSynEdit& e = rig.Edit;
  ASSERT_GT(e.RectMain.Left, 0);
  TKwPosDetails d;
  EXPECT_EQ((TPoint{0, 0}), e.ClientPosToCaretPos(P(0, 3), d));
  // Right of a row that continues on the next one: no virtual space.
  const int rowLen = e.WrapInfo.Items(0).NLength;
  EXPECT_EQ((TPoint{rowLen, 0}), e.ClientPosToCaretPos(P(e.RectMain.Right - 1, 3), d));
  EXPECT_TRUE(d.EndOfWrappedLine);
  TKwPosDetails none;
  e.CharSize = {0, 16};
  EXPECT_EQ((TPoint{0, -1}), e.ClientPosToCaretPos(P(5, 5), none));
}

// A click lands beside a character outside the Basic Multilingual Plane,
// never between its two units: before it left of its middle, after it from
// there on, also on a wrapped row.
TEST(CaretGeometry, ClicksLandBesideASurrogatePair) {
  for (const bool wrapped : {false, true}) {
    TEditorRig rig(21);
    rig.Edit.SetOptWrapMode(wrapped ? cWrapOn : cWrapOff);
    // The pair takes units 1 and 2 (cells 1 and 2); on the wrapped line the
    // second row starts with one.
    rig.SetLines({u"a\U0001F600b", u"abcdefghijklmnopqrs\U0001F600tuv"});
    rig.Paint();
    TKwSynEdit& e = rig.Edit;
    for (int px = 0; px < 40; ++px) {
      TKwPosDetails d;
      const int want = px < 16 ? (px < 4 ? 0 : 1) : px < 28 ? 3 : 4;
      EXPECT_EQ((TPoint{want, 0}), e.ClientPosToCaretPos(P(px, 3), d)) << px << (wrapped ? ", wrapped" : "");
    }
    if (!wrapped) continue;
    TKwPosDetails d;
    EXPECT_EQ((TPoint{19, 1}), e.ClientPosToCaretPos(P(7, 2 * 16 + 3), d));
    EXPECT_EQ((TPoint{21, 1}), e.ClientPosToCaretPos(P(8, 2 * 16 + 3), d));
  }
}

// Every visible position comes back from its own pixel (text with tabs,
// wide characters, wrapped and indented rows, virtual space, gaps).
TEST(CaretGeometry, PixelRoundTrip) {
  TEditorRig rig(24, 30);
  rig.Edit.SetOptTabSize(4);
  rig.SetLines(
      {u"\tindented text that wraps around twice here", u"\u4E00\u4E01 wide \u4E02", u"", u"a\tb\tc\td", u"short"});
  rig.Edit.GetGaps().Add(1, 30, nullptr, 1);
  rig.Paint();
  TKwSynEdit& e = rig.Edit;
  const TKwStrings& s = e.GetStrings();
  for (int y = 0; y < s.Count(); ++y)
    for (int x = 0; x <= s.GetLineLength(y) + 2; ++x) {
      const TPixelPoint p = e.CaretPosToClientPos({x, y});
      TKwPosDetails d;
      EXPECT_EQ((TPoint{x, y}), e.ClientPosToCaretPos(p, d)) << x << "," << y;
    }
}

TEST(CaretGeometry, ShowPosScrolls) {
  TEditorRig rig(40, 10);
  std::vector<std::u16string> lines(100, u"some text");
  lines[50] = std::u16string(300, u'h');
  rig.SetLines(lines);
  TKwSynEdit& e = rig.Edit;
  rig.Paint();
  e.DoShowPos({0, 30}, 0, 0);  // below: the row goes to the bottom
  EXPECT_EQ(21, e.ScrollVert.NPos);
  e.DoShowPos({0, 40}, 0, 3);  // with 3 rows of room below
  EXPECT_EQ(34, e.ScrollVert.NPos);
  e.DoShowPos({0, 5}, 0, 2);  // above: 2 rows of room above
  EXPECT_EQ(3, e.ScrollVert.NPos);
  e.DoShowPos({0, 60}, 0, -4);  // negative: the row goes 4 rows below the top
  EXPECT_EQ(e.WrapInfo.FindIndexOfCaretPos(0, 60) - 4, e.ScrollVert.NPos);
  EXPECT_EQ(56, e.LineTop());

  // Horizontal scrolling without wrap.
  e.SetOptWrapMode(cWrapOff);
  rig.Paint();
  e.DoShowPos({200, 50}, 10, 0);
  EXPECT_GT(e.ScrollHorz.NPos, 150);
  EXPECT_LE(e.CaretPosToClientPos({200, 50}).X, e.RectMain.Right - 8);
  const int horz = e.ScrollHorz.NPos;
  e.DoShowPos({0, 50}, 10, 0);
  EXPECT_EQ(0, e.ScrollHorz.NPos);
  EXPECT_NE(0, horz);

  // A folded position changes nothing.
  e.GetStrings().SetLineHidden(90, 0, true);
  const int top = e.ScrollVert.NPos;
  e.DoShowPos({0, 90}, 0, 0);
  EXPECT_EQ(top, e.ScrollVert.NPos);
}

TEST(CaretGeometry, NearBottomAccountsForGaps) {
  TEditorRig rig(40, 10);
  rig.SetLines(std::vector<std::u16string>(50, u"row"));
  rig.Edit.GetGaps().Add(28, 40, nullptr, 0);  // 2.5 rows tall
  rig.Paint();
  rig.Edit.DoShowPos({0, 30}, 0, 0);
  const TPixelPoint p = rig.Edit.CaretPosToClientPos({0, 30});
  EXPECT_LE(p.Y + 16, rig.Edit.RectMain.Bottom);
  EXPECT_GT(p.Y + 16 + 16, rig.Edit.RectMain.Bottom);  // and not higher than needed
}

TEST(CaretGeometry, RefreshCoordsAndRows) {
  TEditorRig rig(40, 10);
  rig.SetLines({u"abc", u"hidden", u"abcdef"});
  TKwSynEdit& e = rig.Edit;
  e.GetStrings().SetLineHidden(1, 0, true);
  e.GetStrings().SetLineFoldFrom(2, 0, 3);
  e.Update(true, true);
  e.Carets.Add(1, 1);
  e.Carets.Add(1, 2);
  e.Carets.Add(4, 2);
  e.Markers.Add(2, 0);
  e.Carets.Sort();
  rig.Paint();
  EXPECT_EQ(0, e.Carets.Items(0)->CoordX);
  EXPECT_EQ(-1, e.Carets.Items(1)->CoordX);  // hidden line
  EXPECT_EQ(8, e.Carets.Items(2)->CoordX);
  EXPECT_EQ(16, e.Carets.Items(2)->CoordY);
  EXPECT_EQ(-1, e.Carets.Items(3)->CoordY);  // after the fold mark
  EXPECT_EQ(16, e.Markers.Items(0)->CoordX);
  EXPECT_TRUE(e.HasCaretOnRow(2, 16));
  EXPECT_FALSE(e.HasCaretOnRow(2, 0));
  EXPECT_TRUE(e.IsLineWithCaret(1));
  EXPECT_FALSE(e.IsLineWithCaret(5));
}

TEST(CaretGeometry, CaretsColumnToPoint) {
  TEditorRig rig(10, 20);
  rig.SetLines({u"0123456789", u"ab", std::u16string(25, u'w'), u"0123456789", u"x"});
  TKwSynEdit& e = rig.Edit;
  rig.Paint();
  e.DoCaretSingle(3, 0);
  e.AddCaretsColumnToPoint(3, 4);
  std::string got;
  for (int i = 0; i < e.Carets.Count(); ++i)
    got += std::to_string(e.Carets.Items(i)->PosX) + "," + std::to_string(e.Carets.Items(i)->PosY) + " ";
  // Line 2 wraps over three rows and still gets one caret.
  EXPECT_EQ("3,0 3,1 3,2 3,3 3,4 ", got);
  // Upwards from a later caret, with virtual space off.
  e.OptCaretVirtual = false;
  e.DoCaretSingle(5, 3);
  e.AddCaretsColumnToPoint(0, 1);
  EXPECT_EQ(3, e.Carets.Count());
  EXPECT_EQ((TPoint{2, 1}), (TPoint{e.Carets.Items(0)->PosX, e.Carets.Items(0)->PosY}));
  EXPECT_FALSE(e.Carets.Items(0)->HasAnchor());
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

TEST(CaretGeometry, GotoPosSetsOneCaretAndShowsIt) {
  TEditorRig rig(40, 10);
  rig.SetLines(std::vector<std::u16string>(200, u"0123456789"));
  TKwSynEdit& e = rig.Edit;
  rig.Paint();
  int moves = 0;
  e.OnChangeCaretPos = [&](TKwSynEdit&) { ++moves; };
  e.Carets.Add(1, 1);
  e.DoGotoPos({4, 150}, {0, 150}, 0, 3, false);
  EXPECT_EQ(1, e.Carets.Count());
  EXPECT_EQ(0, e.Carets.Items(0)->EndX);
  EXPECT_EQ(150, e.Carets.Items(0)->EndY);
  EXPECT_EQ(1, moves);
  const TPixelPoint p = e.CaretPosToClientPos({4, 150});
  EXPECT_GE(p.Y, e.RectMain.Top);
  EXPECT_LE(p.Y + 16 * 4, e.RectMain.Bottom);    // three rows of room below
  e.DoGotoPos({0, 500}, {-1, -1}, 0, 0, false);  // not a line: nothing
  EXPECT_EQ(150, e.Carets.Items(0)->PosY);
}

TEST(CaretGeometry, SetTextResetsCarets) {
  TEditorRig rig(40, 10);
  TKwSynEdit& e = rig.Edit;
  e.Carets.Add(3, 3);
  e.SetText(u"alpha\nbeta\n");
  EXPECT_EQ(3, e.GetStrings().Count());  // the fake line after the final break
  EXPECT_EQ(1, e.Carets.Count());
  EXPECT_EQ(0, e.Carets.Items(0)->PosY);
  rig.Paint();
  EXPECT_EQ("0:1:5:0:f 1:1:4:0:f 2:1:0:0:f", rig.Rows());
  EXPECT_EQ(u"alpha\nbeta\n", e.Text());
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

// The text grew since the last paint: a position shown in it stays in view.
TEST(CaretGeometry, ShowPosInTextLongerThanAtTheLastPaint) {
  TEditorRig rig(40, 10);
  rig.SetLines({u"short"});
  rig.Paint();
  rig.SetLines(std::vector<std::u16string>(1000, u"long text"));
  rig.Edit.DoGotoPos({0, 500}, {-1, -1}, 0, 0, false);
  rig.Paint();
  const TPixelPoint p = rig.Edit.CaretPosToClientPos({0, 500});
  EXPECT_GE(p.Y, 0);
  EXPECT_LT(p.Y, rig.Edit.RectMain.Bottom);
  EXPECT_EQ(491, rig.Edit.ScrollVert.NPos);
  // A top row set directly (as scrolling commands do) is kept as well.
  rig.SetLines(std::vector<std::u16string>(3000, u"longer"));
  rig.Edit.ScrollVert.NPos = 2500;
  rig.Edit.Update();
  rig.Paint();
  EXPECT_EQ(2500, rig.Edit.ScrollVert.NPos);
  rig.Edit.ScrollVert.NPos = 5000;
  rig.Edit.Update();
  rig.Paint();
  EXPECT_EQ(2990, rig.Edit.ScrollVert.NPos);
}

}  // namespace
}  // namespace palimpa
