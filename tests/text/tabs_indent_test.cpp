// Tab expansion, column conversion and indentation.
#include "text/tabs_indent.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/text/settings_guard.h"

namespace palimpa {
namespace {

TEST(TabsIndent, ExpandAndCompress) {
  struct Case {
    std::u16string S;
    int TabSize;
    std::u16string Expanded, Compressed;
  };
  // Compressed is the result for Expanded, not for S, so a row need not return to its input. In
  // the first row the second tab starts at column 5 and becomes three blanks, too short a run for
  // a tab of size 4.
  const Case cases[] = {
      {u"\ta\t", 4, u"    a   ", u"\ta   "},
      {u"ab\tc", 4, u"ab  c", u"ab  c"},
      {u"abcd\t", 4, u"abcd    ", u"abcd\t"},
      {u"\t\t", 1, u"  ", u"\t\t"},
      {u"      x", 4, u"      x", u"\t  x"},  // runs from the left, not tab stops
      {u"a    b        ", 4, u"a    b        ", u"a\tb\t\t"},
      {u"\t", 0, u" ", u"\t"},  // tab size 0 counts as 1
      {u"", 4, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.S) + " tab size " + std::to_string(c.TabSize));
    EXPECT_EQ(ExpandTabs(c.S, c.TabSize), c.Expanded);
    EXPECT_EQ(SpacesToTabs(c.Expanded, c.TabSize), c.Compressed);
  }
}

TEST(TabsIndent, TabsBeyondMaxTabColumnAreOneSpace) {
  // The guard copies the settings when it is constructed, so it has to come before the assignment
  // to be able to put the old limit back.
  StringSettingsGuard guard;
  MaxTabColumn = 6;
  // The tabs at columns 1 and 5 reach the stops 4 and 8. The third one stands at column 9, beyond
  // the limit of 6, and becomes a single blank.
  EXPECT_EQ(ExpandTabs(u"a\tb\tc\td", 4), u"a   b   c d");
}

TEST(TabsIndent, ColumnsAndIndexes) {
  struct Case {
    std::u16string S;
    int Index, Column;
  };
  // In "\tab" the text ends at column 6, so index 5, two positions past the end, gives 8. A
  // negative index gives column 0.
  const Case toColumn[] = {
      {u"\tab", 0, 0}, {u"\tab", 1, 4},   {u"\tab", 2, 5}, {u"\tab", 3, 6},
      {u"\tab", 5, 8},  // past the end: one cell per position
      {u"abc", 7, 7},  {u"a\t\tb", 3, 8}, {u"", 2, 2},     {u"\tab", -3, 0},
  };
  for (const Case& c : toColumn) EXPECT_EQ(CharIndexToColumn(c.S, c.Index, 4), c.Column) << c.Index;

  struct Back {
    std::u16string S;
    int Column, Index;
  };
  // In the last row the tab covers columns 0 to 3, "a" is at 4 and the pair covers 5 and 6. Column
  // 6 is inside the pair, so the result is index 4, after both of its units.
  const Back toIndex[] = {
      {u"\tab", 1, 1},
      {u"\tab", 2, 1},
      {u"\tab", 4, 1},  // inside a tab: after it
      {u"\tab", 5, 2},
      {u"\tab", 8, 5},
      {u"\tab", 0, 0},
      {u"abc", 7, 7},  // without a tab the column is the index
      // A surrogate pair covering the column counts like a tab: after it.
      {u"a\U0001F600b", 2, 3},
      {u"a\U0001F600b", 1, 1},
      {u"\ta\U0001F600", 6, 4},
  };
  for (const Back& c : toIndex) EXPECT_EQ(ColumnToCharIndex(c.S, c.Column, 4), c.Index) << c.Column;
}

// ColumnToCharIndex undoes CharIndexToColumn, inside the line and past it.
TEST(TabsIndent, ColumnConversionRoundTrips) {
  std::mt19937 rng(3);
  // The alphabet has no surrogate pairs, because a column inside a pair maps to the index after it
  // and an index between its halves could not come back.
  const std::u16string alphabet = u"\tab ";
  for (int round = 0; round < 500; ++round) {
    std::u16string s(rng() % 12, u'a');
    for (char16_t& c : s) c = alphabet[rng() % alphabet.size()];
    const int tabSize = static_cast<int>(rng() % 8) + 1;
    for (int index = 0; index <= static_cast<int>(s.size()) + 3; ++index)
      ASSERT_EQ(ColumnToCharIndex(s, CharIndexToColumn(s, index, tabSize), tabSize), index)
          << "tab size " << tabSize << " index " << index;
  }
}

TEST(TabsIndent, Blanks) {
  struct Case {
    std::u16string S;
    int Leading, LastNonBlank, Width;
  };
  // LastNonBlank counts up to and including the last non-blank: "y" at index 5 gives 6. For a line
  // of blanks it is the whole length, not 0. Width is in columns, so tab, blank, tab reaches 4, 5
  // and then 8.
  const Case cases[] = {
      {u"", 0, 0, 0}, {u"   ", 3, 3, 3}, {u"\t \tx y  \t", 3, 6, 8}, {u"abc", 0, 3, 0}, {u" \t", 2, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.S));
    EXPECT_EQ(LeadingBlanksCount(c.S), c.Leading);
    EXPECT_EQ(LastNonBlankPos(c.S), c.LastNonBlank);
    EXPECT_EQ(IndentWidth(c.S, 4), c.Width);
  }
}

TEST(TabsIndent, ChangeIndent) {
  struct Case {
    const char* Name;
    std::u16string S;
    bool Indent;
    int Amount;
    std::u16string Result;
  };
  // A positive amount counts blanks, a negative one counts tabs. Unindenting works on the width of
  // the leading blanks: in "tabs come back after unindent" they are 12 columns wide, and taking
  // away 2 leaves 10, written as two tabs and two blanks. Blanks after the text do not count as
  // indentation.
  const Case cases[] = {
      {"indent by spaces", u"x", true, 2, u"  x"},
      {"indent by tabs", u" x", true, -2, u"\t\t x"},
      {"indent by nothing", u"x", true, 0, u"x"},
      {"unindent a tab by spaces", u"\tx", false, 2, u"  x"},
      {"unindent spaces", u"      x", false, 4, u"  x"},
      {"unindent more than there is", u"  x", false, 4, u"x"},
      {"unindent by a tab", u"\t\tx", false, -1, u"\tx"},
      {"unindent mixed by a tab", u"  \t  x", false, -1, u"  x"},
      {"tabs come back after unindent", u"\t    \tx", false, 2, u"\t\t  x"},
      {"no indent at all", u"x  ", false, 3, u"x  "},
      {"only blanks", u"\t", false, 1, u"   "},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeIndent(c.S, c.Indent, c.Amount, 4), c.Result) << c.Name;
}

}  // namespace
}  // namespace palimpa
