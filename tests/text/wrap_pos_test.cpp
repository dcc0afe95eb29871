// The wrap break search: breaks between words, hard breaks, the leading-blank
// floor, and results that always let a wrap loop advance within the line.
#include "text/wrap_pos.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/text/settings_guard.h"

namespace palimpa {
namespace {

// Checks FindWrapPos, which returns how many UTF-16 units of a line go on the current row. Two
// tables and one settings test pin single results; the last test calls the function as a wrap loop
// would, handing it the rest of the line until nothing is left. That loop depends on results from
// 1 to the length of the text given. The settings test also changes the globals WrapPunctuation
// and MinWrapWidth, which the search reads.
TEST(WrapPos, Breaks) {
  struct Case {
    const char* Name;
    std::u16string S;
    int Width;
    std::u16string Extra;
    bool NoSpaceAtStart;
    int Pos;
  };
  const std::u16string letters15(15, u'a');
  // Width counts cells while Pos counts UTF-16 units, so the two can differ: seven full-width
  // characters take two cells each, and width 10 gives 5. A surrogate pair is two units, hence 2
  // even at width 1.
  const Case cases[] = {
      {"empty", u"", 10, u"", false, 0},
      {"fits", u"aaaa bbbb", 10, u"", false, 9},
      {"fits exactly", u"aaaaaaaaaa", 10, u"", false, 10},
      {"after the space", u"aaaa bbbbbbbbbb", 10, u"", false, 5},
      {"one long word: hard break with one cell more", letters15, 10, u"", false, 10},
      {"below the smallest width", letters15, 2, u"", false, 2},
      {"punctuation stays with its word", u"aaaa bbb.ccc,ddd", 10, u"", false, 5},
      {"other punctuation breaks", u"aaaa bbb-cccddd", 10, u"", false, 9},
      {"extra word characters", u"aaaa bbb-cccddd", 10, u"-", false, 5},
      {"a row may start with a blank", u"aaaa bbbbb ccccc", 10, u"", false, 10},
      {"no row starts with a blank", u"aaaa bbbbb ccccc", 10, u"", true, 5},
      {"blanks stay at the row's end", u"aaaa   bbbbbbbbbbb", 10, u"", true, 7},
      {"no break inside the leading blanks", u"     bbbbbbbbbbbbbbbb", 10, u"", false, 10},
      {"break after the leading blanks' word", u"  aa bbbbbbbbbbbbbbbb", 10, u"", false, 5},
      {"full-width characters", u"\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00", 10, u"", false, 5},
      {"tabs", u"a\tb\tc\td", 10, u"", false, 4},
      {"short hard break is at least 3", u"\t\t\t\t", 3, u"", false, 3},
      // A surrogate pair goes whole to one row.
      {"a pair across the hard break", u"aaaaaaaaa\U0001F600aaaaa", 10, u"", false, 9},
      {"a pair after the hard break", u"aaaaaaaaaa\U0001F600aaaa", 10, u"", false, 10},
      {"a pair cut from the text given", u"aaa\xD83D", 10, u"", false, 3},
      {"a pair alone in a row too narrow", u"\U0001F600\U0001F600", 1, u"", false, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(FindWrapPos(c.S, c.Width, 4, c.Extra, c.NoSpaceAtStart), c.Pos) << c.Name;
}

TEST(WrapPos, ResultStaysInsideTheLine) {
  struct Case {
    const char* Name;
    std::u16string S;
    int Width;
    int Pos;
  };
  // Width 0 or less still gives 1, since 0 would stall a wrap loop. The minimum of 3 for a hard
  // break gives way to the length: two tabs at width 3 give 2, not 3.
  const Case cases[] = {
      {"width 0", u"abcdef", 0, 1},
      {"negative width", u"abcdef", -5, 1},
      {"width 1", u"abcdef", 1, 1},
      {"width 2 on one character", u"a", 2, 1},
      {"two tabs at width 3", u"\t\t", 3, 2},
      {"two full-width at width 3", u"\u4E00\u4E00", 3, 2},
      {"special characters", u"\x01\x02", 3, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(FindWrapPos(c.S, c.Width, 4, u"", false), c.Pos) << c.Name;
}

TEST(WrapPos, WrapPunctuationIsASetting) {
  StringSettingsGuard guard;
  EXPECT_EQ(FindWrapPos(u"aaaa bbb.ccccc", 10, 4, u"", false), 5);
  // With the dot no longer bound to its word, the row can end right after it: "aaaa bbb." is 9
  // units.
  WrapPunctuation = u"";
  EXPECT_EQ(FindWrapPos(u"aaaa bbb.ccccc", 10, 4, u"", false), 9);
  // A width below MinWrapWidth skips the search for word breaks, so the row is cut at 10, inside
  // "ccccc".
  MinWrapWidth = 20;
  EXPECT_EQ(FindWrapPos(u"aaaa bbb.ccccc", 10, 4, u"", false), 10);
}

// Wrapping any line row by row ends exactly at its end, at any width.
TEST(WrapPos, WrapLoopAlwaysAdvancesToTheEnd) {
  std::mt19937 rng(7);
  const std::u16string alphabet = u"ab  \t.-\u4E00\u0301\x01";
  for (int round = 0; round < 2000; ++round) {
    std::u16string line(rng() % 40 + 1, u'a');
    for (char16_t& c : line) c = alphabet[rng() % alphabet.size()];
    // The cast comes before the subtraction because rng() is unsigned; widths run from -2 to 11.
    const int width = static_cast<int>(rng() % 14) - 2;
    size_t done = 0;
    int rows = 0;
    while (done < line.size()) {
      const std::u16string_view rest = std::u16string_view(line).substr(done);
      const int pos = FindWrapPos(rest, width, 4, u"", (round & 1) != 0);
      // Fatal checks, because a result of 0 would loop for ever and a negative one would turn huge
      // in the cast below.
      ASSERT_GE(pos, 1);
      ASSERT_LE(static_cast<size_t>(pos), rest.size());
      done += static_cast<size_t>(pos);
      // A line has at most 40 units and each row takes at least one, so 40 rows are enough.
      ASSERT_LE(++rows, 40);
    }
  }
}

}  // namespace
}  // namespace palimpa
