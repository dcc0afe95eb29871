// The cell model: tab stops, character widths in hundredths of a cell, and
// pixel hit-testing, including settings changed by the application.
#include "text/cell_widths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/settings_guard.h"

namespace palimpa {
namespace {

using Offsets = std::vector<int64_t>;

// Columns count from 1 and a tab fills up to the next multiple of the tab size: at column 3 with
// size 4 it covers columns 3 and 4, so 2 cells. Columns below 1 lie on the same grid, hence 3
// cells at -2, which reach column 0.
TEST(CellWidths, TabCellCount) {
  struct Case {
    int TabSize, Pos, Cells;
  };
  const Case cases[] = {
      {4, 1, 4},   {4, 2, 3},   {4, 3, 2}, {4, 4, 1}, {4, 5, 4}, {8, 9, 8},
      {4, 500, 1},  // 500 is a multiple of 4: the stop right there
      {3, 500, 2},  // the last column that still expands
      {4, 501, 1}, {8, 502, 1}, {1, 1, 1}, {1, 7, 1}, {0, 3, 1}, {-4, 3, 1},  // a tab size below 1 counts as 1
      {4, 0, 1},   {4, -2, 3},  // cells before the first column (negative start)
  };
  for (const Case& c : cases) EXPECT_EQ(TabCellCount(c.TabSize, c.Pos), c.Cells) << c.TabSize << "," << c.Pos;
}

TEST(CellWidths, OffsetsOfCharacters) {
  struct Case {
    const char* Name;
    std::u16string S;
    int TabSize, Start;
    // Running sums, one for each UTF-16 unit: the right edge of the character in hundredths of a
    // cell. They begin at 0 whatever Start is, since Start only moves the tab stops.
    Offsets Expected;
  };
  // A full-width character measures 170 but moves the tab column by one, so the tab after it
  // stands at column 2, takes 3 cells and ends at 470. A base character followed by a mark gets
  // width 0 and the last mark gets 100, which also happens to a tab.
  const Case cases[] = {
      {"tab to the stop", u"a\tb", 4, 0, {100, 400, 500}},
      {"tab after a start column", u"\tb", 4, 2, {200, 300}},
      {"tab right at a stop", u"abc\t", 4, 0, {100, 200, 300, 400}},
      {"full-width", u"ab\u4E00", 4, 0, {100, 200, 370}},
      {"full-width counts one column for tab stops", u"\u4E00\t", 4, 0, {170, 470}},
      {"combining mark carries the width", u"e\u0301", 4, 0, {0, 100}},
      {"two marks", u"e\u0301\u0302x", 4, 0, {0, 0, 100, 200}},
      {"tab before a mark loses its cells", u"\t\u0301a", 4, 0, {0, 100, 200}},
      {"special small and large", u"\x01\u200E", 4, 0, {300, 800}},
      {"NUL is special", std::u16string(1, u'\0'), 4, 0, {300}},
      {"CR and LF are plain", u"\r\n", 4, 0, {100, 200}},
      {"surrogates are a cell each", u"\U0001F600", 4, 0, {100, 200}},
      {"empty", u"", 4, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CalcCharCellOffsets(c.S, c.TabSize, c.Start), c.Expected) << c.Name;
}

// The settings live outside the test and each step keeps those set before it, so the order of the
// steps matters.
TEST(CellWidths, OffsetsFollowTheSettings) {
  StringSettingsGuard guard;
  EXPECT_EQ(CalcCharCellOffsets(u"a\x01", 4), (Offsets{100, 400}));
  ShowUnprintable = true;
  // Showing unprintables narrows U+0001 from 300 to 100, while U+200E keeps its 500.
  EXPECT_EQ(CalcCharCellOffsets(u"a\x01\u200E", 4), (Offsets{100, 200, 700}));
  ShowUnprintable = false;
  ExtraSpecialChars = u"\u00A0\u3000";
  FullWidthCharPercent = 200;
  // U+3000 is full-width as well, but being listed as special wins: it adds 500 and not 200.
  // U+3001 is merely full-width and adds the 200.
  EXPECT_EQ(CalcCharCellOffsets(u"\u00A0\u3000\u3001", 4), (Offsets{300, 800, 1000}));
  MaxTabColumn = 2;
  // The first tab stands at column 1 and expands to 4 cells; the next ones stand at columns 5 and
  // 6, past the limit of 2, and take one cell each.
  EXPECT_EQ(CalcCharCellOffsets(u"\t\t\t", 4), (Offsets{400, 500, 600}));
  // Negative widths from a bad option never make offsets fall.
  FullWidthCharPercent = -50;
  EXPECT_EQ(CalcCharCellOffsets(u"a\u4E00b", 4), (Offsets{100, 100, 200}));
}

TEST(CellWidths, CharIndexFromPixel) {
  struct Case {
    const char* Name;
    std::u16string S;
    int Pixel, CharWidth;
    bool Virtual;
    int Index;
    bool AfterEnd;
  };
  // Index is the 1-based place before which a caret would go, switching at the middle of a
  // character. With 10 pixels a cell, b in "abc" spans 10 to 20, so 14 gives 2 and 15 gives 3.
  // Virtual goes on counting cells past the end: 55 is two whole cells beyond 30, so 4 + 2 = 6.
  const Case cases[] = {
      {"left of the middle", u"abc", 14, 10, false, 2, false},
      {"right of the middle", u"abc", 15, 10, false, 3, false},
      {"first half of the first", u"abc", 4, 10, false, 1, false},
      {"negative pixel", u"abc", -30, 10, false, 1, false},
      {"after the end", u"abc", 40, 10, false, 4, true},
      {"after the end, virtual", u"abc", 55, 10, true, 6, true},
      {"past the last middle, virtual", u"abc", 26, 10, true, 4, true},
      // Right of a wide tab's middle but left of its end: still just after it.
      {"inside the last tab, virtual", u"a\t", 25, 10, true, 3, true},
      {"tab middle", u"a\t", 24, 10, false, 2, false},
      {"full-width", u"\u4E00\u4E00", 20, 10, false, 2, false},
      {"empty", u"", 55, 10, false, 1, false},
      {"empty, virtual", u"", 55, 10, true, 6, false},
      {"empty, virtual, negative", u"", -55, 10, true, 1, false},
      {"char width 0 counts as 1", u"abc", 1, 0, false, 3, false},
      {"char width 0, empty", u"", 7, 0, true, 8, false},
      // A surrogate pair (cells 1 and 2) is one character: before or after it.
      {"left half of a pair", u"a\U0001F600b", 19, 10, false, 2, false},
      {"right half of a pair", u"a\U0001F600b", 20, 10, false, 4, false},
      {"a pair ending the text", u"a\U0001F600", 22, 10, false, 4, true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves it unset fails.
    bool afterEnd = !c.AfterEnd;
    EXPECT_EQ(CharIndexFromPixel(c.S, c.Pixel, c.CharWidth, 4, c.Virtual, afterEnd), c.Index) << c.Name;
    EXPECT_EQ(afterEnd, c.AfterEnd) << c.Name;
  }
}

TEST(CellWidths, CharsFittingColumns) {
  struct Case {
    std::u16string S;
    int Cells, Count, Used;
  };
  // A character counts while its right edge is strictly below Cells: "abcdef" with 3 gives 2. Used
  // is rounded down, so two full-width characters (3.4 cells) report 3. A base character has no
  // width of its own and can be counted without its mark, as in the row with 3 characters and 1
  // cell.
  const Case cases[] = {
      {u"abcdef", 3, 2, 2},         {u"abcdef", 10, 6, 6}, {u"a\tb", 5, 2, 4}, {u"\u4E00\u4E00\u4E00", 4, 2, 3},
      {u"e\u0301e\u0301", 2, 3, 1}, {u"abc", 0, 0, 0},     {u"abc", -1, 0, 0}, {u"", 5, 0, 0},
  };
  for (const Case& c : cases) {
    int count = -1, used = -1;
    CharsFittingColumns(c.S, 4, c.Cells, count, used);
    EXPECT_EQ(count, c.Count) << c.Cells;
    EXPECT_EQ(used, c.Used) << c.Cells;
  }
}

}  // namespace
}  // namespace palimpa
