/*
 * Pins down how single characters are classed for word jumps, then how that classing shapes caret
 * steps and word extents, using tables of short strings with caret offsets.
 */
#include "editor/word_boundaries.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

TEST(WordBoundaries, Classes) {
  // Class 1 also covers non-ASCII punctuation, such as curly quotes, dashes and the soft hyphen.
  for (char16_t c : std::u16string_view(u"!\"#%&'()[]{}<>*+-/=,.:;?\\^`|~\u201C\u2013\u00AD\u00B1\u2026"))
    EXPECT_EQ(1, GetWordJumpClass(c, u"")) << int(c);
  // A no-break space counts as a word character, so it joins its neighbours instead of parting
  // them.
  for (char16_t c : std::u16string_view(u"$@_09aZ\u00A0\u4E00")) EXPECT_EQ(2, GetWordJumpClass(c, u"")) << int(c);
  EXPECT_EQ(0, GetWordJumpClass(u' ', u""));
  EXPECT_EQ(0, GetWordJumpClass(u'\t', u""));
  EXPECT_EQ(2, GetWordJumpClass(u'-', u"-"));
}

// With jump set, a step also crosses the blanks: from 0 in "ab cd" it lands on 3, not 2.
TEST(WordBoundaries, SeekTable) {
  struct Row {
    const char16_t* text;
    int pos;
    bool next, jump;
    const char16_t* extra;
    int want;
  } rows[] = {
      {u"ab cd", 0, true, false, u"", 2},
      {u"ab cd", 0, true, true, u"", 3},
      {u"ab cd", 5, false, false, u"", 3},
      {u"ab cd", 3, false, false, u"", 2},
      {u"ab cd", 3, false, true, u"", 0},
      {u"ab cd", 4, false, false, u"", 3},  // inside a run: its start
      {u"a+=b", 1, true, false, u"", 3},    // a symbol run is one step
      {u"x-ray y", 0, true, false, u"", 1},
      {u"x-ray y", 0, true, false, u"-", 5},
      {u"say \u201Chi\u201D", 5, true, false, u"", 7},
      {u"a\u2013b", 0, true, false, u"", 1},
      {u"a$b c", 0, true, false, u"", 3},
      {u"abc", 9, true, false, u"", 9},  // outside the line: unchanged
      {u"", 0, false, true, u"", 0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(r.want, SeekWordBoundary(r.text, r.pos, r.next, r.jump, r.extra))
        << std::u16string_view(r.text).size() << " pos " << r.pos << " next " << r.next;
}

// A caret just after a word still takes that word; between blanks or before a symbol the extent is
// empty, from == to == pos.
TEST(WordBoundaries, ExtentTable) {
  struct Row {
    const char16_t* text;
    int pos, from, to;
  } rows[] = {
      {u"a b", 1, 0, 1},     {u"a b", 2, 2, 3},     {u"   ", 1, 1, 1},   {u"", 0, 0, 0},
      {u"foo bar", 7, 4, 7}, {u"foo bar", 5, 4, 7}, {u"(foo)", 0, 0, 0},
  };
  for (const auto& r : rows) {
    // No row expects -9, so an output left unwritten fails the comparison.
    int f = -9, t = -9;
    GetWordExtent(r.text, r.pos, f, t, u"");
    EXPECT_EQ(r.from, f) << r.pos;
    EXPECT_EQ(r.to, t) << r.pos;
  }
}

}  // namespace
}  // namespace palimpa
