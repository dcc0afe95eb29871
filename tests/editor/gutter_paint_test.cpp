// The gutter bands, line number texts, the numbers band size, gutter rows
// and the ruler.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "paint_rig.h"

namespace palimpa {
namespace {

std::string Numbers(TKwSynEdit& E, int ACount) {
  std::string s;
  for (int n = 1; n <= ACount; ++n) {
    const std::u16string t = E.DoFormatLineNumber(n);
    s += (n > 1 ? " " : "") + std::string(t.begin(), t.end());
  }
  return s;
}

// In the wanted strings a dot stands for a line without a number and a dash for the fifth line
// under the tenths style. Showing the first line changes only the leading dot to 1.
TEST(GutterNumbers, TextsByStyle) {
  TPaintRig r;
  r.SetText(u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl");
  struct {
    TKwSynNumbersStyle style;
    bool first;
    const char* want;
  } cases[] = {
      {cNumbersEach10th, true, "1 . . . - . . . . 10 . ."}, {cNumbersEach10th, false, ". . . . - . . . . 10 . ."},
      {cNumbersEach5th, true, "1 . . . 5 . . . . 10 . ."},  {cNumbersNone, false, ". . . . . . . . . . . ."},
      {cNumbersAll, false, "1 2 3 4 5 6 7 8 9 10 11 12"},
  };
  // The caret goes to line index 7, which is number 8. While caret numbers are off it makes no
  // difference, so 8 stays a dot in the sparse styles.
  r.Edit.Carets.Clear();
  r.Edit.Carets.Add(0, 7);
  for (const auto& c : cases) {
    r.Edit.OptNumbersStyle = c.style;
    r.Edit.OptNumbersShowFirst = c.first;
    EXPECT_EQ(c.want, Numbers(r.Edit, 12)) << int(c.style);
  }
  // A caret's line shows its number whatever the style.
  r.Edit.OptNumbersShowCarets = true;
  r.Edit.OptNumbersStyle = cNumbersNone;
  EXPECT_EQ(". . . . . . . 8 . . . .", Numbers(r.Edit, 12));
  r.Edit.OptNumbersStyle = static_cast<TKwSynNumbersStyle>(9);
  try {
    r.Edit.DoFormatLineNumber(2);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("Unknown num-style", e.what());
  }
}

// The numbers band keeps room for at least two digits, so 1 and 9 lines give 2 * 8 + 10 = 26
// pixels, while 12345 lines give 50. With the other bands the gutter is 61 or 85 pixels wide, and
// the text area starts right there. Other tests here build their rig width on that 61.
TEST(GutterBands, AutosizeAndLayout) {
  struct {
    int lines;
    int digits;
  } cases[] = {{1, 2}, {9, 2}, {12345, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines");
    TPaintRig r;
    std::u16string text;
    // The text after the last line break is a line too, so n lines need n - 1 breaks and one line
    // is the empty text.
    for (int i = 1; i < c.lines; ++i) text += u"\n";
    r.SetText(text);
    r.Paint();
    // Digits of 8 pixels and the indents on both sides.
    EXPECT_EQ(c.digits * 8 + 10, r.Edit.Gutter.Items(GutterBandNumbers)->Size) << c.lines;
    EXPECT_EQ(16 + c.digits * 8 + 10 + 3 + 14 + 2, r.Edit.Gutter.Width());
    EXPECT_EQ(r.Edit.Gutter.Width(), r.Edit.RectMain.Left);
  }
  TKwGutter g;
  g.Add(5);
  g.Add(7);
  g.Add(3);
  // The hidden band of 7 pixels takes no room: band 0 covers x 10 to 14 and band 2 follows at 15
  // to 17. Update returns the right edge, 10 + 5 + 3 = 18, which itself lies outside the bands.
  g.Items(1)->Visible = false;
  g.GutterLeft = 10;
  EXPECT_EQ(18, g.Update());
  EXPECT_EQ(8, g.Width());
  for (int x = 0; x < 25; ++x) EXPECT_NE(1, g.IndexAt(x)) << "a hidden band is never hit";
  EXPECT_EQ(0, g.IndexAt(14));
  EXPECT_EQ(2, g.IndexAt(15));
  EXPECT_EQ(-1, g.IndexAt(18));
}

// The width leaves 20 columns beside the 61 pixel gutter, so 50 characters wrap as 20 + 20 + 10.
TEST(GutterRows, WrappedLineNumberedOnceCaretBackgroundOnEach) {
  TPaintRig r(61 + 20 * 8, 20 + 5 * 16);
  r.SetText(std::u16string(50, u'x') + u"\nshort");
  r.Host.SetFocus();
  TRecordingCanvas& c = r.Paint();
  ASSERT_GE(r.Edit.WrapInfo.Count(), 4);  // line 0 takes three rows
  const TKwGutterItem& band = *r.Edit.Gutter.Items(GutterBandNumbers);
  int numbers = 0, caretRows = 0;
  for (const auto& call : c.Calls) {
    // Text drawn inside the band's left and right edges is a line number; the line's own text
    // starts further right, at the gutter's end.
    if (call.Kind == ccTextOutAdvances && call.Points[0].X >= band.Left && call.Points[0].X < band.Right) {
      ++numbers;
      EXPECT_TRUE(call.Text == u"1" || call.Text == u".") << std::string(call.Text.begin(), call.Text.end());
    }
    if (call.Kind == ccFillRect && call.Color == r.Edit.Colors.GutterCaretBG && call.Rect.Left == band.Left)
      ++caretRows;
  }
  EXPECT_EQ(2, numbers) << "one number per line";
  EXPECT_EQ(3, caretRows) << "the caret line's rows all keep the caret background";
}

// The band is 26 pixels wide and "12" counts as 16. Left gives 4; right gives 26 - 16 - 6 = 4 as
// well, since two digits exactly fill the space between the indents; centre gives 10 / 2 = 5 and
// leaves the uneven indents out.
TEST(GutterRows, NumbersAlignedInTheirOwnFontSize) {
  struct {
    TKwAlignment align;
    int dx;  // from the band's left, for "12" (16 pixels) in a band of 2 digits + indents
  } cases[] = {{taLeftJustify, 4}, {taRightJustify, 2 * 8 + 10 - 16 - 6}, {taCenter, (2 * 8 + 10 - 16) / 2}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << int(k.align));
    TPaintRig r;
    r.Edit.OptNumbersStyle = cNumbersAll;
    r.Edit.OptNumbersIndentLeft = 4;
    r.Edit.OptNumbersIndentRight = 6;
    r.Edit.OptNumbersAlignment = k.align;
    r.Edit.OptNumbersFontSize = r.Edit.Font.Size + 3;
    r.SetText(u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl");
    // Row 11, counted from zero, holds the text "l" and the number 12, the two strings looked for
    // below.
    r.Edit.ScrollVert.NPos = 11;
    TRecordingCanvas& c = r.Paint();
    const TKwGutterItem& band = *r.Edit.Gutter.Items(GutterBandNumbers);
    bool number = false;
    for (const auto& call : c.OfKind(ccTextOutAdvances)) {
      if (call.Text == u"12") {
        number = true;
        EXPECT_EQ(band.Left + k.dx, call.Points[0].X) << int(k.align);
        EXPECT_EQ(r.Edit.OptNumbersFontSize, call.Font.Size);
      } else if (call.Text == u"l") {
        EXPECT_EQ(r.Edit.Font.Size, call.Font.Size) << "the text keeps the editor's size";
      }
    }
    // Without this flag the loop would also pass when no "12" is drawn at all.
    EXPECT_TRUE(number) << int(k.align);
  }
}

TEST(GutterRows, StatesAndBookmarkIcons) {
  TPaintRig r(61 + 10 * 8, 20 + 8 * 16);
  r.SetText(u"a\nb\nc\nd\n" + std::u16string(30, u'x'));
  TKwStrings& s = r.Edit.GetStrings();
  const TKwLineEditState states[] = {cEditStateNone, cEditStateChanged, cEditStateAdded, cEditStateSaved,
                                     cEditStateChanged};
  for (int i = 0; i < 5; ++i) s.SetLineState(i, states[i]);
  s.SetLineBookmark(1, 2);
  s.SetLineBookmark(4, 1);
  std::vector<std::pair<int, TRect>> icons;
  r.Edit.OnDrawBookmarkIcon = [&](TKwSynEdit&, TCanvas&, int ALine, const TRect& ARect) {
    icons.push_back({ALine, ARect});
  };
  TRecordingCanvas& c = r.Paint();
  const TKwGutterItem& band = *r.Edit.Gutter.Items(GutterBandStates);
  // A fill counts as a state mark only if it spans the band exactly and is one row high. Its row
  // is the distance from the top of the text area divided by 16, so a fill 32 pixels down is row
  // 2.
  std::vector<std::pair<int, TColor>> fills;  // row and colour of the states band
  for (const auto& call : c.OfKind(ccFillRect))
    if (call.Rect.Left == band.Left && call.Rect.Right == band.Right && call.Rect.Height() == 16)
      fills.push_back({(call.Rect.Top - r.Edit.RectMain.Top) / 16, call.Color});
  const TKwSynEditColors& k = r.Edit.Colors;
  // Line 0 has no state; line 4 wraps into several rows, each showing it.
  ASSERT_GE(fills.size(), 5u);
  EXPECT_EQ((std::pair<int, TColor>{1, k.StateChanged}), fills[0]);
  EXPECT_EQ((std::pair<int, TColor>{2, k.StateAdded}), fills[1]);
  EXPECT_EQ((std::pair<int, TColor>{3, k.StateSaved}), fills[2]);
  EXPECT_EQ((std::pair<int, TColor>{4, k.StateChanged}), fills[3]);
  EXPECT_EQ((std::pair<int, TColor>{5, k.StateChanged}), fills[4]);
  // Icons on the first row of bookmarked lines only, in the bookmarks band.
  icons.clear();
  // Emptying the list drops icons reported by the paint above, so the count below belongs to this
  // paint alone.
  r.Edit.Invalidate();
  r.Edit.DoPaint(-1);
  const TKwGutterItem& marks = *r.Edit.Gutter.Items(GutterBandBookmarks);
  ASSERT_EQ(2u, icons.size());
  EXPECT_EQ(1, icons[0].first);
  EXPECT_EQ((TRect{marks.Left, r.Edit.RectMain.Top + 16, marks.Right, r.Edit.RectMain.Top + 32}), icons[0].second);
  EXPECT_EQ(4, icons[1].first);
}

// Wrapping is off so that the line of 100 characters stays one row and can be scrolled sideways.
TEST(Ruler, MarksAndNumbersFollowTheScroll) {
  TPaintRig r(61 + 30 * 8, 100);
  r.Edit.SetOptWrapMode(cWrapOff);
  r.SetText(std::u16string(100, u'x'));
  r.Paint();
  r.Edit.ScrollHorz.NPos = 3;
  TRecordingCanvas& c = r.Paint();
  const int left = r.Edit.RectMain.Left, bottom = r.Edit.RectRuler.Bottom - 1;
  std::string marks;
  for (const auto& call : c.OfKind(ccLine)) {
    const auto& p = call.Points;
    // Keeps only vertical lines that start on the ruler's last pixel row in the ruler's font
    // colour; other lines are no marks.
    if (p[0].Y != bottom || p[0].X != p[1].X || call.Pen.Color != r.Edit.Colors.RulerFont) continue;
    // With three columns scrolled away, the mark at the left edge is column 3, and one 16 pixels
    // further right is column 5. Each entry is the column and the mark's height, so 5:7 is a mark
    // of 7 pixels; columns 5 and 10 get the tall ones.
    const int column = 3 + (p[0].X - left) / 8;
    if (column <= 11) marks += std::to_string(column) + ":" + std::to_string(bottom - p[1].Y) + " ";
  }
  EXPECT_EQ("3:3 4:3 5:7 6:3 7:3 8:3 9:3 10:7 11:3 ", marks);
  bool ten = false;
  for (const auto& call : c.OfKind(ccTextOutAdvances))
    if (call.Text == u"10") {
      ten = true;
      // Column 10 lies 10 - 3 = 7 cells from the left edge, and half of the 16 pixel wide "10" is
      // taken off to centre it.
      EXPECT_EQ(left + 7 * 8 - 8, call.Points[0].X) << "centred on its mark";
      EXPECT_EQ(0, call.Points[0].Y);
    }
  EXPECT_TRUE(ten);
}

}  // namespace
}  // namespace palimpa
