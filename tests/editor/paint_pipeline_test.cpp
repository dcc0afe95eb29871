// One picture of the editor: the hint, the locked notice, rows to the
// bottom, the end-of-text mark, horizontal scrolling, uncovered characters,
// column blocks, the middle-button scroll mark, carets, markers, the
// picture's size, the blink and the scroll event.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/commands.h"
#include "editor_internals.h"
#include "paint_qt_app.h"
#include "paint_rig.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

// The text written in the text area (not the gutter's or the ruler's).
std::u16string AllText(const TKwSynEdit& E, const TRecordingCanvas& C) {
  // Joins the fragments in drawing order with nothing between the rows, so rows "a" and "b" read
  // "ab". A fragment is judged by its starting point alone: one that begins left of the text area
  // is left out whole, even if its end is in view.
  std::u16string s;
  for (const auto& call : C.OfKind(ccTextOutAdvances))
    if (call.Points[0].X >= E.RectMain.Left && call.Points[0].Y >= E.RectMain.Top) s += call.Text;
  return s;
}

TEST(PaintPipeline, HintOnAnEmptyBufferOnly) {
  TPaintRig r;
  r.Edit.OptTextHint = u"Type here";
  r.SetText(u"");
  TRecordingCanvas& c = r.Paint();
  int hints = 0;
  // The hint is looked for among the plain text calls, while AllText reads the calls with
  // advances. That is why AllText can be empty below although the hint is on the picture.
  for (const auto& call : c.OfKind(ccTextOut)) {
    EXPECT_NE(u"1", call.Text) << "no line numbers";
    if (call.Text == u"Type here") {
      ++hints;
      EXPECT_EQ((TPixelPoint{r.Edit.RectMain.Left, r.Edit.RectMain.Top}), call.Points[0]);
      EXPECT_EQ(fsItalic, call.Font.Style);
      EXPECT_EQ(r.Edit.Colors.TextHintFont, call.Font.Color);
    }
  }
  EXPECT_EQ(1, hints);
  EXPECT_EQ(u"", AllText(r.Edit, c));
  // One character is enough to end the hint. The text read back is exactly "x", so the hint does
  // not come through as buffer text either.
  r.SetText(u"x");
  EXPECT_EQ(u"x", AllText(r.Edit, r.Paint()));
}

TEST(PaintPipeline, LockedPaintShowsOnlyTheNotice) {
  TPaintRig r;
  r.SetText(u"abc");
  r.Paint();
  r.Edit.BeginUpdate();
  // A canvas of its own for the host's screen, apart from the recorder behind the editor's
  // picture. Whatever it holds was drawn while the update lock was on.
  TRecordingCanvas screen;
  r.Host.PaintTo(screen);
  ASSERT_EQ(1, screen.Count(ccTextOut));
  EXPECT_EQ(u"Wait...", screen.OfKind(ccTextOut)[0].Text);
  EXPECT_EQ((TPixelPoint{10, 10}), screen.OfKind(ccTextOut)[0].Points[0]);
  EXPECT_EQ(r.Edit.Colors.LockedBG, screen.OfKind(ccFillRect)[0].Color);
  EXPECT_EQ(0, screen.Count(ccCopyRect)) << "the stale picture does not cover the notice";
  // The lock has to be released before this last paint, which shows that the text comes back and
  // the notice was only temporary.
  r.Edit.EndUpdate();
  EXPECT_EQ(u"abc", AllText(r.Edit, r.Paint()));
}

TEST(PaintPipeline, RowsToTheBottomAndTheEndOfText) {
  // The text area is three rows high; the row whose top is its bottom is
  // painted too.
  TPaintRig r(400, 20 + 3 * 16);
  // Rows start at y 20, 36 and 52, and the area ends at 20 + 48 = 68. The fourth line starts
  // exactly there, so the last line painted has the zero-based index 3.
  r.SetText(u"a\nb\nc\nd\ne");
  r.Paint();
  EXPECT_EQ(3, r.Edit.LineBottom);
  struct {
    bool visible, eof;
    int arrows;
  } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
  for (const auto& k : cases) {
    TPaintRig e(400, 20 + 6 * 16);
    e.SetText(u"a\nb");
    e.Edit.OptUnprintedVisible = k.visible;
    e.Edit.OptUnprintedEof = k.eof;
    // Marks for spaces and line ends are switched off so that a horizontal line in the unprinted
    // colour at the tested height can only be the end-of-text mark.
    e.Edit.OptUnprintedSpaces = e.Edit.OptUnprintedEnds = false;
    int arrows = 0;
    // Two lines of text fill rows 0 and 1, so the mark belongs to row 2, at half its height: 20 +
    // 2 * 16 + 8 = 60. Equal heights at both ends pick out the horizontal shaft and skip slanted
    // strokes.
    for (const auto& call : e.Paint().OfKind(ccLine))
      if (call.Pen.Color == e.Edit.Colors.UnprintedFont && call.Points[0].Y == 20 + 2 * 16 + 8 &&
          call.Points[1].Y == call.Points[0].Y)
        ++arrows;
    EXPECT_EQ(k.arrows, arrows) << k.visible << k.eof;
  }
}

TEST(PaintPipeline, HorizontalScrollDropsCharactersStartingLeftOfIt) {
  TPaintRig r;
  r.Edit.SetOptWrapMode(cWrapOff);
  r.Edit.SetOptTabSize(4);
  r.SetText(u"\tab");
  r.Paint();
  // The tab covers cells 0 to 3 and "a" stands in cell 4. Scrolled to cell 3, the tab starts left
  // of the view and is dropped although its last cell is visible, and "a" lands one cell in, at (4
  // - 3) * 8 = 8 pixels.
  r.Edit.ScrollHorz.NPos = 3;
  std::vector<TCanvasCall> texts;
  // The check on the right edge drops text that ends before the text area, such as line numbers,
  // but would keep a fragment that starts left of the area and reaches into it. A tab still drawn
  // would therefore be caught by the size check.
  for (const auto& call : r.Paint().OfKind(ccTextOutAdvances))
    if (call.Points[0].Y >= r.Edit.RectMain.Top && call.Rect.Right > r.Edit.RectMain.Left) texts.push_back(call);
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ(u"ab", texts[0].Text);
  EXPECT_EQ(r.Edit.RectMain.Left + 8, texts[0].Points[0].X);
}

TEST(PaintPipeline, UncoveredCharactersAreDrawnAndSelectable) {
  // An adapter that colours only "abc" of "abcdefgh".
  struct TShortAdapter final : TKwAdapterHilite {
    void CalcLineColors(TKwSynEdit&, TKwLineParts& AParts, int, int, int, TColor&) override {
      // Only the first part is filled in: three characters from offset 0. Characters 3 to 7 get no
      // part from the adapter, and the painting has to supply them itself.
      AParts[0] = {0, 3, 0x0000FF, clNone};
    }
  } adapter;
  TPaintRig r;
  // The editor keeps a plain pointer, so the adapter is declared before the rig: locals are
  // destroyed in reverse order, and the adapter outlives the editor that refers to it.
  r.Edit.AdapterHilite = &adapter;
  r.SetText(u"abcdefgh");
  r.Edit.Carets.Clear();
  // The caret is at column 7 and the other end of the selection at column 5, so characters 5 and
  // 6, "fg", are selected. Both lie in the stretch the adapter left uncoloured.
  r.Edit.Carets.Add(7, 0, 5, 0);
  const auto texts = r.Paint().OfKind(ccTextOutAdvances);
  EXPECT_EQ(u"abcdefgh", AllText(r.Edit, *r.Recorder()));
  bool selected = false;
  // The selected characters must form a run of their own. If "defgh" were drawn in one piece, no
  // fragment would equal "fg" and the flag would stay false.
  for (const auto& t : texts)
    if (t.Text == u"fg") selected = t.Brush.Color == r.Edit.Colors.TextSelBG;
  EXPECT_TRUE(selected);
}

TEST(PaintPipeline, ColumnBlockFillsBeyondTheText) {
  TPaintRig r;
  r.SetText(u"ab\nabcdefgh\nx");
  r.Edit.SelRect = {4, 0, 7, 1};  // columns 4..7 of lines 0 and 1
  TRecordingCanvas& c = r.Paint();
  int blocks = 0;
  for (const auto& call : c.OfKind(ccFillRect))
    if (call.Color == r.Edit.Colors.TextSelBG && call.Rect.Left == r.Edit.RectMain.Left + 4 * 8 &&
        call.Rect.Right == r.Edit.RectMain.Left + 7 * 8)
      ++blocks;
  EXPECT_EQ(2, blocks);
}

TEST(PaintPipeline, ContinuedRowsIndentGapsAndTheScrollRange) {
  TPaintRig r(61 + 24 * 8, 20 + 8 * 16);
  r.Edit.SetOptTabSize(2);
  r.SetText(u"    aaaa bbbb cccc dddd eeee ffff\nx");
  struct TBox final : TBitmap {
    int Width() const override { return 40; }
    int Height() const override { return 10; }
  };
  r.Edit.GetGaps().Add(0, 20, std::make_unique<TBox>(), 0);
  TRecordingCanvas& c = r.Paint();
  ASSERT_GE(r.Edit.WrapInfo.Count(), 3);
  ASSERT_EQ(4, r.Edit.WrapInfo.Items(1).NIndent);
  // Indent guides on the continued rows at cells 0 and 2, odd pixels only.
  const int left = r.Edit.RectMain.Left, row1 = r.Edit.RectMain.Top + 16;
  // A row is 16 pixels high and only its odd pixels are set, so a full guide has 8 points. With a
  // tab size of 2 and an indent of 4, guides belong at cells 0 and 2, which is 0 and 16 pixels
  // from the left edge.
  int guides0 = 0, guides2 = 0, even = 0;
  for (const auto& call : c.OfKind(ccSetPixel)) {
    if (call.Color != r.Edit.Colors.IndentVertLines) continue;
    guides0 += call.Points[0].X == left && call.Points[0].Y >= row1 && call.Points[0].Y < row1 + 16;
    guides2 += call.Points[0].X == left + 16 && call.Points[0].Y >= row1 && call.Points[0].Y < row1 + 16;
    even += call.Points[0].Y % 2 == 0;
  }
  EXPECT_EQ(8, guides0);
  EXPECT_EQ(8, guides2);
  EXPECT_EQ(0, even);
  // The gap after line 0 holds its picture, centred; line 1 comes after it.
  const auto pics = c.OfKind(ccDraw);
  ASSERT_EQ(1u, pics.size());
  // FindIndexesOfLineNumber gives the first and last wrapped row of the line, both included, hence
  // the + 1. Counting the rows here keeps the gap's expected position right wherever the line
  // happens to break.
  const int rows0 = [&] {
    int from, to;
    r.Edit.WrapInfo.FindIndexesOfLineNumber(0, from, to);
    return to - from + 1;
  }();
  const int gapTop = r.Edit.RectMain.Top + rows0 * 16;
  // The picture is centred in both directions: (20 - 10) / 2 = 5 pixels below the gap's top, and
  // across the width of the text area with its own 40 pixels taken off before halving.
  EXPECT_EQ((TPixelPoint{(left + r.Edit.RectMain.Right - 40) / 2, gapTop + 5}), pics[0].Points[0]);
  bool lineAfterGap = false;
  for (const auto& call : c.OfKind(ccTextOutAdvances))
    lineAfterGap = lineAfterGap || (call.Text == u"x" && call.Points[0].Y == gapTop + 20);
  EXPECT_TRUE(lineAfterGap);

  // Without wrapping the horizontal range follows the widest line painted,
  // and deleting that line does not shrink it; a new layout (here the text
  // re-wrapped wholly) measures the rows anew.
  TPaintRig w;
  w.Edit.SetOptWrapMode(cWrapOff);
  w.SetText(std::u16string(150, u'x') + u"\nshort");
  w.Paint();
  // The range is the widest line plus one cell for the position after its end: 150 + 1 here, and 5
  // + 1 for "short" once the rows have been measured anew.
  EXPECT_EQ(151, w.Edit.ScrollHorz.NMax);
  w.Edit.DoCommand(cCmdDeleteLine, {});
  w.Paint();
  EXPECT_EQ(151, w.Edit.ScrollHorz.NMax);
  w.Edit.Update(true, true);
  w.Paint();
  EXPECT_EQ(6, w.Edit.ScrollHorz.NMax);
}

// A view scrolled sideways past what can be scrolled shows no text: turning
// wrapping on, giving the view less to scroll (shorter lines) or more room
// (a wider view) brings the horizontal position back into the range, and
// the picture shows the rows from their start.
TEST(PaintPipeline, HorizontalScrollKeepsToWhatCanBeScrolled) {
  // 407 cells to scroll over (the line and one for its end).
  const std::u16string longLine = u"start " + std::u16string(400, u'x');
  // The new end of the range depends on the width of the text area, so the table cannot give it as
  // a number. The marker is negative and cannot be mistaken for a real position.
  constexpr int kLast = -1;  // the new range's end
  struct {
    const char* name;
    std::function<void(TPaintRig&)> change;
    int pos;  // the horizontal position after the change
  } cases[] = {
      {"wrap toggled on by its command", [](TPaintRig& r) { r.Edit.DoCommand(cCmdToggleWordWrapMode, {}); }, 0},
      {"wrap switched on by its option", [](TPaintRig& r) { r.Edit.SetOptWrapMode(cWrapOn); }, 0},
      {"wrap toggled on, then typing",
       [](TPaintRig& r) {
         r.Edit.DoCommand(cCmdToggleWordWrapMode, {});
         r.Paint();
         r.Edit.DoCommand(cCmdTyping, u"s");
       },
       0},
      {"shorter lines", [](TPaintRig& r) { r.SetText(u"start\nshort"); }, 0},
      {"a wider view", [](TPaintRig& r) { r.Host.SetSize(2400, 160); }, kLast},
  };
  for (const auto& k : cases) {
    TPaintRig r;
    r.Edit.OptGutterVisible = false;
    r.Edit.SetOptWrapMode(cWrapOff);
    r.SetText(longLine);
    r.Paint();
    r.Edit.ScrollByOffset(150, 0);
    // Both assertions check the starting point: the view really is scrolled and the word "start"
    // is out of sight. Without them a case could pass with a view that had never moved.
    ASSERT_EQ(150, r.Edit.ScrollHorz.NPos) << k.name;
    ASSERT_EQ(std::u16string::npos, AllText(r.Edit, r.Paint()).find(u"start")) << k.name;
    k.change(r);
    // The paint inside this call is what brings the position back into the range, so the scroll
    // state is examined only after it.
    const std::u16string shown = AllText(r.Edit, r.Paint());
    const TKwSynScrollInfo& h = r.Edit.ScrollHorz;
    if (k.pos == kLast) {
      // At 8 pixels a cell, 2400 pixels show about 300 of the 407 cells and leave roughly 107 to
      // scroll over. That this is below 150 proves the old position had become too large;
      // otherwise the equality that follows would say little.
      EXPECT_LT(h.NPosLast, 150) << k.name;
      EXPECT_EQ(h.NPosLast, h.NPos) << k.name;
    } else {
      EXPECT_EQ(k.pos, h.NPos) << k.name;
      // The first letter at index 0 is enough to show that nothing is cut off at the left, and it
      // fits the texts of all the cases, including the one that types a further "s".
      EXPECT_EQ(0u, shown.find(u"s")) << k.name << ": " << Utf16ToUtf8(shown.substr(0, 20));
    }
  }
}

TEST(PaintPipeline, FillsBeyondTheTextAndSeparatorLines) {
  // Line 0 asks for green after its end; the empty line 1 is blue at its
  // first position.
  constexpr TColor kGreen = 0x00FF00, kBlue = 0xFF0000;
  struct TAfterEolAdapter final : TKwAdapterHilite {
    int Passes = 0;
    void EditorBeforeCalcColors(TKwSynEdit&) override { ++Passes; }
    void CalcLineColors(TKwSynEdit&, TKwLineParts& AParts, int ALine, int, int ALen, TColor& AAfter) override {
      AParts[0] = {0, ALen, 0, clNone};
      if (ALine == 0) AAfter = kGreen;
    }
    void CalcPosColor(TKwSynEdit&, int, int AY, TColor& AColor) override {
      if (AY == 1) AColor = kBlue;
    }
  };
  // A colour of 0 stands for the editor's selection colour, which is known only once the rig
  // exists. The expected value covers both directions: the fill must be there, or must be missing
  // when its option is off.
  struct {
    bool fullSel, fullHilite;
    TColor color;
    int line, fromCell;  // -1: to the right edge from the text start; else one cell
    bool filled;
  } cases[] = {
      {false, false, kGreen, 0, -1, false},
      {false, true, kGreen, 0, -1, true},
      {false, true, kBlue, 1, -1, true},
      {false, false, kBlue, 1, -1, false},
      {true, false, 0, 0, -1, true},  // the selected line end: the whole rest of
                                      // the row
      {false, false, 0, 0, 3, true},  // or one cell after the text
      {false, false, 0, 0, -1, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "full selection " << k.fullSel << " full hilite " << k.fullHilite << " line "
                                    << k.line << " cell " << k.fromCell);
    TAfterEolAdapter adapter;
    TPaintRig r;
    r.Edit.SetOptWrapMode(cWrapOff);
    r.Edit.AdapterHilite = &adapter;
    r.SetText(u"abc\n\nxyz");
    r.Edit.GetStrings().SetLineSeparator(0, 1);
    r.Edit.GetStrings().SetLineSeparator(2, 2);
    r.Edit.OptShowFullSel = k.fullSel;
    r.Edit.OptShowFullHilite = k.fullHilite;
    r.Edit.Carets.Clear();
    r.Edit.Carets.Add(0, 1, 1, 0);  // from "bc" over the end of line 0
    const TColor color = k.color == 0 ? r.Edit.Colors.TextSelBG : k.color;
    TRecordingCanvas& c = r.Paint();
    const TRect& m = r.Edit.RectMain;
    const int top = m.Top + k.line * 16;
    // With a cell of 3 the rectangle runs from 24 to 32 pixels, right behind the three characters
    // of "abc". With -1 it takes in the whole row, from the left edge of the text area and not
    // from the end of the text.
    const TRect want = k.fromCell < 0 ? TRect{m.Left, top, m.Right, top + 16}
                                      : TRect{m.Left + k.fromCell * 8, top, m.Left + (k.fromCell + 1) * 8, top + 16};
    bool filled = false;
    for (const auto& call : c.OfKind(ccFillRect)) filled = filled || (call.Color == color && call.Rect == want);
    EXPECT_EQ(k.filled, filled) << k.fullSel << k.fullHilite << " line " << k.line << " cell " << k.fromCell;
    EXPECT_EQ(2, adapter.Passes) << "once per text pass (the rig paints twice)";

    // Mark 1 at the row's top, any other at its last pixel row.
    std::vector<int> seps;
    for (const auto& call : c.OfKind(ccLine))
      if (call.Pen.Color == r.Edit.Colors.BlockSepLine && call.Points[0].X == m.Left && call.Points[1].X == m.Right &&
          call.Points[0].Y == call.Points[1].Y)
        seps.push_back(call.Points[0].Y);
    // With the text area starting at y 20 these are 20 and 67: the first pixel row of row 0 and
    // the last of row 2. Each appears once, so the recorder holds the calls of one picture
    // although the rig paints twice.
    EXPECT_EQ((std::vector<int>{m.Top, m.Top + 2 * 16 + 15}), seps);
  }
}

TEST(PaintPipeline, ScrolledRowsStayInTheTextArea) {
  // Line ends, selections and column blocks scrolled off to the left must
  // not show in the strip between the gutter and the text.
  struct {
    bool block;
  } cases[] = {{false}, {true}};
  for (const auto& k : cases) {
    TPaintRig r;
    r.Edit.SetOptWrapMode(cWrapOff);
    // Opens a strip of 24 pixels between the gutter and the text. Anything drawn too far left
    // would show there.
    r.Edit.OptTextOffsetLeft = 24;
    r.Edit.OptShowFullSel = true;
    r.SetText(u"short\n" + std::u16string(100, u'x'));
    r.Edit.Carets.Clear();
    if (k.block) {
      r.Edit.SelRect = {2, 0, 12, 1};
      r.Edit.Carets.Add(12, 1, 2, 1);
    } else {
      r.Edit.Carets.Add(3, 0, 50, 1);
    }
    r.Paint();
    // Eight cells are scrolled off. The end of "short" at column 5 is then 3 cells left of the
    // view, and the block from column 2 starts 6 cells left of it, so both would reach into the
    // strip if they were not clipped.
    r.Edit.ScrollHorz.NPos = 8;
    TRecordingCanvas& c = r.Paint();
    const int left = r.Edit.RectMain.Left;
    int selFills = 0;
    for (const auto& call : c.OfKind(ccFillRect))
      if (call.Color == r.Edit.Colors.TextSelBG && call.Rect.Top >= r.Edit.RectMain.Top) {
        ++selFills;
        EXPECT_GE(call.Rect.Left, left) << k.block;
      }
    // Guards the loop above, which would also pass if no selection had been painted at all.
    EXPECT_GT(selFills, 0) << k.block;
    // Text that starts inside the gutter is skipped, since line numbers belong there. Any other
    // text in these rows has to start at the text area's edge or beyond.
    for (const auto& call : c.OfKind(ccTextOutAdvances))
      if (call.Points[0].Y >= r.Edit.RectMain.Top && call.Points[0].X >= r.Edit.RectGutter.Right) {
        EXPECT_GE(call.Points[0].X, left) << k.block;
      }
  }
}

TEST(PaintPipeline, LineOverHiddenLinesUnlessFoldMarked) {
  struct {
    int foldFrom;  // of line 0, the line before the hidden ones
    bool line;
  } cases[] = {{0, true}, {3, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "fold from " << k.foldFrom);
    TPaintRig r;
    r.SetText(u"abcdef\nb\nc\nd\ne");
    TKwStrings& s = r.Edit.GetStrings();
    // Hiding is set under this editor's index, as is the fold mark, so the state has to be written
    // with the same index the editor paints with.
    s.SetLineHidden(1, r.Edit.EditorIndex, true);
    s.SetLineHidden(2, r.Edit.EditorIndex, true);
    if (k.foldFrom > 0) s.SetLineFoldFrom(0, r.Edit.EditorIndex, k.foldFrom);
    r.Edit.Update(true, true);
    TRecordingCanvas& c = r.Paint();
    ASSERT_EQ(3, r.Edit.WrapInfo.LineOfRow(1));
    const TRect& m = r.Edit.RectMain;
    std::vector<int> ys;
    for (const auto& call : c.OfKind(ccLine))
      if (call.Pen.Color == r.Edit.Colors.CollapseLine && call.Points[0].X == m.Left && call.Points[1].X == m.Right)
        ys.push_back(call.Points[0].Y);
    EXPECT_EQ(k.line ? std::vector<int>{m.Top + 16 - 1} : std::vector<int>{}, ys) << k.foldFrom;
  }
}

TEST(PaintPipeline, MarginsAndTheCaretColumn) {
  TPaintRig r(61 + 40 * 8, 100);
  r.Edit.SetOptWrapMode(cWrapOff);
  r.SetText(u"abc\ndef");
  r.Edit.SetOptMarginRight(30);
  r.Edit.SetOptMarginString("5 60");
  r.Edit.OptShowCurColumn = true;
  r.Edit.Carets.Clear();
  r.Edit.Carets.Add(2, 1);
  // Collects the x positions of lines in one colour that run the full height of the text area.
  // Shorter strokes in the same colour are ignored.
  auto verticals = [&](TRecordingCanvas& C, TColor AColor) {
    std::vector<int> xs;
    for (const auto& call : C.OfKind(ccLine))
      if (call.Pen.Color == AColor && call.Points[0].X == call.Points[1].X && call.Points[0].Y == r.Edit.RectMain.Top &&
          call.Points[1].Y == r.Edit.RectMain.Bottom)
        xs.push_back(call.Points[0].X);
    return xs;
  };
  const int left = 61;
  TRecordingCanvas& c = r.Paint();
  // The area is 40 cells wide from x 61: margin 30 is drawn at 61 + 240 = 301, and the caret's
  // column 2 at 61 + 16 = 77.
  EXPECT_EQ(std::vector<int>{left + 30 * 8}, verticals(c, r.Edit.Colors.MarginRight));
  // Column 60 lies right of the text area: not drawn.
  EXPECT_EQ(std::vector<int>{left + 5 * 8}, verticals(c, r.Edit.Colors.MarginUser));
  EXPECT_EQ(std::vector<int>{left + 2 * 8}, verticals(c, r.Edit.Colors.MarginCaret));
  // The text is only 3 characters wide, and a paint brings a position beyond the range back. The
  // range is widened first, so that position 10 stays valid in a view of 40 cells and the margin
  // moves from cell 30 to cell 20.
  r.Edit.ScrollHorz.NMax = 100;
  r.Edit.ScrollHorz.NPos = 10;  // margin 5 scrolls out at the left
  TRecordingCanvas& scrolled = r.Paint();
  EXPECT_EQ(std::vector<int>{left + 20 * 8}, verticals(scrolled, r.Edit.Colors.MarginRight));
  EXPECT_TRUE(verticals(scrolled, r.Edit.Colors.MarginUser).empty());
  r.Edit.Carets.Clear();
  EXPECT_TRUE(verticals(r.Paint(), r.Edit.Colors.MarginCaret).empty()) << "no caret, no column line";
}

TEST(PaintPipeline, MiddleButtonScrollMarkOverTheText) {
  TPaintRig r;
  r.SetText(u"abc\ndef");
  EXPECT_EQ(0, r.Paint().Count(ccEllipse));
  TKwSynEditInternals::Mouse(r.Edit).NiceScrollPos = {200, 40};
  // The running timer is what makes the mark appear: further down, stopping it alone removes the
  // mark although the stored origin is still set.
  r.Edit.TimerNiceScroll().SetEnabled(true);
  TRecordingCanvas& c = r.Paint();
  // Calls are recorded in drawing order, so comparing indexes tells what covers what. The last
  // text call counts, since a single fragment drawn after the mark would overwrite it.
  int mark = -1, lastText = -1;
  for (int i = 0; i < static_cast<int>(c.Calls.size()); ++i) {
    if (c.Calls[i].Kind == ccEllipse) mark = i;
    if (c.Calls[i].Kind == ccTextOutAdvances && c.Calls[i].Points[0].Y >= r.Edit.RectMain.Top) lastText = i;
  }
  ASSERT_GE(mark, 0);
  EXPECT_GT(mark, lastText) << "drawn over the text";
  EXPECT_EQ((TRect{184, 24, 216, 56}), c.Calls[mark].Rect) << "top-left 16 pixels left of and above the origin";
  r.Edit.TimerNiceScroll().SetEnabled(false);
  EXPECT_EQ(0, r.Paint().Count(ccEllipse));
}

TEST(PaintPipeline, LinksOnHugeLinesAreFoundWhereInView) {
  const std::u16string link = u"https://example.org/page";
  std::u16string line = std::u16string(40000, u'x') + u" " + link + u" " + std::u16string(40000, u'y');
  for (TKwSynWrapMode mode : {cWrapOff, cWrapOn}) {
    TPaintRig r(61 + 40 * 8, 20 + 6 * 16);
    r.Edit.SetOptWrapMode(mode);
    r.SetText(line);
    r.Paint();
    if (mode == cWrapOff) {
      // The view starts 10 characters before the space at index 40000. Those 10, the space and the
      // 24 characters of the link come to 35 cells, so the link lies wholly within the 40 visible
      // ones.
      r.Edit.ScrollHorz.NPos = 40000 - 10;
    } else {
      const int row = r.Edit.WrapInfo.FindIndexOfCaretPos(40001, 0);
      ASSERT_GE(row, 0);
      // One row above the row holding the link's first character, so that row is the second one in
      // view and not at its very edge.
      r.Edit.ScrollVert.NPos = row - 1;
    }
    TRecordingCanvas& c = r.Paint();
    const TKwMarkerItem* m = r.Edit.Attribs.Items(0);
    ASSERT_NE(nullptr, m) << int(mode);
    // After 40000 characters and one space the link starts at column 40001. The position is
    // counted from the start of the line and not from the part in view, in both wrap modes.
    EXPECT_EQ(40001, m->PosX);
    EXPECT_EQ(static_cast<int>(link.size()), m->LenX);
    // And it is drawn underlined in the link colour.
    bool underlined = false;
    for (const auto& call : c.OfKind(ccLine)) underlined = underlined || call.Pen.Color == r.Edit.Colors.Links;
    EXPECT_TRUE(underlined) << int(mode);
    if (mode == cWrapOff) {
      // The drawn text starts at the text area's edge with the first
      // character right of the scroll position.
      const TCanvasCall* first = nullptr;
      // Held in a variable because the pointer chosen in the loop refers to one of its elements
      // and is used after the loop.
      const auto texts = c.OfKind(ccTextOutAdvances);
      for (const auto& call : texts)
        if (!first && call.Points[0].Y >= r.Edit.RectMain.Top && call.Rect.Right > r.Edit.RectMain.Left) first = &call;
      ASSERT_NE(nullptr, first);
      EXPECT_EQ(u"xxxxxxxxxx", first->Text.substr(0, 10));
      EXPECT_EQ(r.Edit.RectMain.Left, first->Points[0].X);
    }
  }
}

TEST(PaintCarets, ShapesAndSkippedCarets) {
  TPaintRig r;
  // Adds 2 pixels to the 8 of a cell. Percentages are taken of the 10 by 16 cell and rounded down:
  // 25% of 10 gives 2, 35% gives 3, and 10% of 16 gives 1, which leaves the bar at y + 15.
  r.Edit.SetOptCharSpacingX(2);  // cells 10 x 16
  r.SetText(u"abc\ndef");
  r.Host.SetFocus();
  r.Paint();
  const int x = r.Edit.RectMain.Left, y = r.Edit.RectMain.Top;
  struct {
    TKwSynCaretShape shape;
    TRect want;
  } cases[] = {
      {cCaretShapeFull, {x, y, x + 10, y + 16}},
      {cCaretShapeVertPixels3, {x, y, x + 3, y + 16}},
      {cCaretShapeVertPercents25, {x, y, x + 2, y + 16}},
      {cCaretShapeVertPercents35, {x, y, x + 3, y + 16}},
      {cCaretShapeVertPercents50, {x, y, x + 5, y + 16}},
      {cCaretShapeHorzPixels2, {x, y + 14, x + 10, y + 16}},
      {cCaretShapeHorzPercents10, {x, y + 15, x + 10, y + 16}},
  };
  for (const auto& k : cases) {
    r.Edit.SetOptCaretShape(k.shape);
    TRecordingCanvas c;
    // Each call inverts one rectangle for these shapes, so two calls on a new canvas leave two
    // records. The second call is not held back by the first, which is what lets a repeat undo it.
    r.Edit.DoPaintCarets(c, false);
    r.Edit.DoPaintCarets(c, false);
    ASSERT_EQ(2, c.Count(ccInvertRect)) << int(k.shape);
    EXPECT_EQ(k.want, c.OfKind(ccInvertRect)[0].Rect) << int(k.shape);
  }
  r.Edit.SetOptCaretShape(cCaretShapeFrameFull);
  TRecordingCanvas frame;
  r.Edit.DoPaintCarets(frame, false);
  // A frame takes two inversions in a single call: the whole cell, then the cell reduced by one
  // pixel on each side. The second turns the inside back and leaves a border one pixel wide.
  ASSERT_EQ(2, frame.Count(ccInvertRect));
  EXPECT_EQ((TRect{x + 1, y + 1, x + 9, y + 15}), frame.OfKind(ccInvertRect)[1].Rect);

  // Carets and markers without a place in the view are left out.
  r.Edit.Carets.Items(0)->CoordX = -1;
  r.Edit.Carets.Items(0)->CoordY = -1;
  TRecordingCanvas none;
  r.Edit.DoPaintCarets(none, false);
  EXPECT_EQ(0, none.Count(ccInvertRect));
  r.Edit.Markers.Add(1, 1);
  TRecordingCanvas& c = r.Paint();
  ASSERT_EQ(1, c.Count(ccPolygon)) << "a marker at a text position is drawn";
  const auto tri = c.OfKind(ccPolygon)[0].Points;
  // The marker's row begins at y + 16 and its last pixel row is y + 31. The first point of the
  // triangle lies 4 pixels above that, at y + 27, and one cell of 10 pixels to the right for
  // column 1.
  EXPECT_EQ((TPixelPoint{x + 10, y + 16 + 15 - 4}), tri[0]);
  r.Edit.Markers.Items(0)->PosY = 50;  // folded or gone: at (-1, -1)
  EXPECT_EQ(0, r.Paint().Count(ccPolygon));
}

TEST(PaintCarets, TwiceRestoresThePictureAndBlinkRefreshesOnlyThem) {
  // Qt needs its application object before fonts and text can be used, so this comes before the
  // rig that paints with Qt.
  test::PaintTestApplication();
  TPaintRig r(300, 120, true);
  r.SetText(u"hello\nworld");
  r.Host.SetFocus();
  r.Edit.Carets.Clear();
  r.Edit.Carets.Add(2, 1);
  r.Edit.Carets.Add(4, 0);
  r.Edit.SetOptCaretShape(cCaretShapeFrameFull);
  const QImage plain = r.Picture();
  auto* img = dynamic_cast<TQtImage*>(r.Edit.Bitmap());
  ASSERT_NE(nullptr, img);
  r.Edit.DoPaintCarets(img->Canvas(), false);
  // The editor's picture can be larger than the control, so only the area of the saved picture is
  // cut out. Images of different sizes would never compare equal.
  EXPECT_NE(plain, img->Image().copy(plain.rect()));
  r.Edit.DoPaintCarets(img->Canvas(), false);
  EXPECT_EQ(plain, img->Image().copy(plain.rect()));

  // A blink tick toggles the carets on the picture and asks to refresh
  // their cells only.
  r.Host.InvalidRect = {};
  r.Host.InvalidateCount = 0;
  static_cast<TManualTimer&>(r.Edit.TimerBlink()).Fire();
  EXPECT_EQ(2, r.Host.InvalidateCount);
  const int cw = r.Edit.CharSize.X, lh = r.Edit.CharSize.Y;
  const TKwCaretItem& a = *r.Edit.Carets.Items(0);
  const TKwCaretItem& b = *r.Edit.Carets.Items(1);
  EXPECT_EQ(UnionRect(TRect{a.CoordX, a.CoordY, a.CoordX + cw, a.CoordY + lh},
                      TRect{b.CoordX, b.CoordY, b.CoordX + cw, b.CoordY + lh}),
            r.Host.InvalidRect);
  EXPECT_TRUE(TextViewOf(r.Edit).CaretsDrawn());
  static_cast<TManualTimer&>(r.Edit.TimerBlink()).Fire();
  // The flag and the pixels have to change together. If the flag were wrong, a later tick would
  // invert carets that are not there and leave them standing on the picture.
  EXPECT_FALSE(TextViewOf(r.Edit).CaretsDrawn());
  EXPECT_EQ(plain, img->Image().copy(plain.rect()));
}

TEST(PaintCycle, PictureMadeWhenShownAndSizedToTheControl) {
  TManualPlatform platform;
  TKwSynEdit edit(platform.Services());
  EXPECT_EQ(nullptr, edit.Bitmap()) << "no picture before the control is shown";
  TManualControlHost host(edit, 1050, 100);
  // Without an allocated handle the control counts as not shown, and a resize must not make a
  // picture. After the handle is there a resize still makes none; only the paint does.
  host.HandleAllocatedValue = false;
  host.SetSize(1060, 100);
  EXPECT_EQ(nullptr, edit.Bitmap());
  host.HandleAllocatedValue = true;
  host.SetSize(1050, 100);
  EXPECT_EQ(nullptr, edit.Bitmap()) << "made by the first paint, not by a resize";
  edit.DoPaint(-1);
  ASSERT_NE(nullptr, edit.Bitmap());
  struct {
    int w, h, bw, bh;
  } steps[] = {
      {1050, 100, 1200, 200},
      {900, 700, 1000, 800},  // too low: set to the wanted size, narrower too
      {500, 300, 1000, 800},  // big enough: kept
      {1400, 300, 1600, 400},
  };
  // No paint is asked for in the loop: once a picture exists, the resize itself adapts it. The
  // sizes agree with adding 100 and rounding up to a multiple of 200, as in 1050, 1150, 1200 or
  // 1400, 1500, 1600. In the last step only the width is too small, yet the height falls from 800
  // to 400 as well.
  for (const auto& s : steps) {
    host.SetSize(s.w, s.h);
    EXPECT_EQ(s.bw, edit.Bitmap()->Width()) << s.w << "x" << s.h;
    EXPECT_EQ(s.bh, edit.Bitmap()->Height()) << s.w << "x" << s.h;
  }
}

TEST(PaintCycle, ScrollEventAfterThePaintOncePerChange) {
  TPaintRig r(400, 20 + 3 * 16);
  r.SetText(u"1\n2\n3\n4\n5\n6\n7\n8\n9");
  int events = 0;
  bool paintedInside = false;
  r.Edit.OnScroll = [&](TKwSynEdit& E) {
    ++events;
    // Only the first event scrolls and paints. The scroll made here can raise the event again, and
    // without the check the handler would keep calling itself through the paint.
    if (events == 1) {
      // Painting is over: the handler may scroll and paint again.
      E.SetLineTop(4);
      // Emptied so that text found afterwards can only come from the paint started inside the
      // handler.
      r.Recorder()->Calls.clear();
      E.DoPaint(-1);
      paintedInside = !AllText(E, *r.Recorder()).empty();
    }
  };
  r.Paint();
  EXPECT_TRUE(paintedInside);
  EXPECT_EQ(4, r.Edit.LineTop());
  // The number so far is stored instead of a fixed one, since the handler's own scrolling may
  // raise events too. What matters is that two more paints without a change add nothing.
  const int seen = events;
  r.Paint();
  r.Paint();
  EXPECT_EQ(seen, events) << "no change, no event";
}

TEST(PaintCycle, PaintAskedForWhilePaintingComesLater) {
  TPaintRig r;
  r.SetText(u"abc");
  int nested = 0;
  r.Edit.OnDrawEditor = [&](TKwSynEdit& E, TCanvas&, const TRect&) {
    ++nested;
    // This runs in the middle of a paint. If the request were carried out at once, it would call
    // this handler again, and so on without end.
    E.DoPaint(-1);  // must not start a second picture on the same canvas
  };
  r.Paint();
  // The lower bound shows that the handler really was called, for the rig paints twice. The upper
  // bound leaves some room for further pictures but not for nesting.
  EXPECT_GE(nested, 2);
  EXPECT_LE(nested, 4) << "one call per picture painted, none nested";
  EXPECT_TRUE(r.Edit.PaintFlags & cPaintFlagBitmap) << "the nested request waits for the next paint";
}

}  // namespace
}  // namespace palimpa
