// Edits between positions: the cases that matter as one table, cut and
// paste round trips over random ranges, and the fake-line invariant.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "text/line_store.h"
#include "text/utf_convert.h"
#include "text_test_util.h"

namespace palimpa {
namespace {

using test::Dump;
using test::Load;
using test::SavedBytes;

struct EditCase {
  const char* name;
  std::string bytes;  // loaded first; DefaultLineEnd is then set to CR LF
  std::function<void(TKwStrings&, TPoint&, TPoint&)> op;
  std::string expected;
  TPoint posAfter;
  TPoint shift;
};

// Runs each edit on its bytes (DefaultLineEnd then CR LF), checks the lines,
// PosAfter and Shift, and that one undo step gives the bytes back.
void RunEditCases(const std::vector<EditCase>& ACases) {
  for (const auto& c : ACases) {
    TKwStrings s;
    Load(s, c.bytes);
    s.DefaultLineEnd = cEndWin;
    TPoint shift{99, 99}, posAfter{99, 99};
    c.op(s, shift, posAfter);
    EXPECT_EQ(Dump(s), c.expected) << c.name;
    EXPECT_EQ(posAfter, c.posAfter) << c.name << " pos " << posAfter.X << "," << posAfter.Y;
    EXPECT_EQ(shift, c.shift) << c.name << " shift " << shift.X << "," << shift.Y;
    s.Undo(true);
    EXPECT_EQ(test::SavedBytes(s), c.bytes) << c.name;
  }
}

TEST(RangeEdits, Table) {
  const std::vector<EditCase> cases = {
      {"insert beyond the end pads",
       "xyz",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(5, 0, u"ab", false, sh, p); },
       "xyz  ab|",
       {7, 0},
       {2, 0}},
      {"overwrite",
       "xyz",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(1, 0, u"ab", true, sh, p); },
       "xab|",
       {3, 0},
       {0, 0}},
      {"insert with a break",
       "xyz\nnext",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(1, 0, u"1\n2", false, sh, p); },
       "x1<W>2yz<U>next|",
       {1, 1},
       {0, 1}},
      {"insert ending with a break",
       "xyz",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(1, 0, u"1\n", false, sh, p); },
       "x1<W>yz|",
       {0, 1},
       {0, 1}},
      {"insert with breaks at the end of a line",
       "ab\ncd",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(4, 0, u"1\r\n2\r3", false, sh, p); },
       "ab  1<W>2<W>3<U>cd|",
       {1, 2},
       {0, 2}},
      {"insert with a break into the fake line",
       "ab\n",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(0, 1, u"x\ny", false, sh, p); },
       "ab<U>x<W>y|",
       {1, 2},
       {0, 1}},
      {"overwrite eating the whole tail",
       "abc\n",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(1, 0, u"xy\n", true, sh, p); },
       "axy<W><U>|",
       {0, 1},
       {0, 1}},
      {"backspace on the fake line",
       "a\nb\n",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteLeft(0, 2, 1, sh, p); },
       "a<U>b|",
       {1, 1},
       {0, -1}},
      {"backspace more than there is",
       "abc",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteLeft(2, 0, 5, sh, p); },
       "c|",
       {0, 0},
       {-2, 0}},
      {"backspace in virtual space",
       "abc",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteLeft(7, 0, 2, sh, p); },
       "abc|",
       {5, 0},
       {-2, 0}},
      // The joined line ends as the second line did: an unterminated last
      // line stays unterminated instead of growing a final break.
      {"backspace joins lines",
       "ab\ncd",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteLeft(0, 1, 1, sh, p); },
       "abcd|",
       {2, 0},
       {0, -1}},
      {"backspace at the start",
       "ab",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteLeft(0, 0, 1, sh, p); },
       "ab|",
       {0, 0},
       {0, 0}},
      {"delete joins lines",
       "abc\ndef",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRight(3, 0, 1, sh, p, true); },
       "abcdef|",
       {3, 0},
       {0, -1}},
      {"delete from virtual space pads",
       "abc\ndef\n",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRight(5, 0, 1, sh, p, true); },
       "abc  def<U>|",
       {5, 0},
       {0, -1}},
      {"delete without joining",
       "abc\ndef",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRight(3, 0, 1, sh, p, false); },
       "abc<U>def|",
       {3, 0},
       {0, 0}},
      {"delete on the fake line",
       "abc\n",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRight(0, 1, 1, sh, p, true); },
       "abc<U>|",
       {0, 1},
       {0, 0}},
      {"delete before the final break",
       "abc\n",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRight(3, 0, 1, sh, p, true); },
       "abc|",
       {3, 0},
       {0, -1}},
      {"delete characters",
       "abcdef",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRight(1, 0, 2, sh, p, true); },
       "adef|",
       {1, 0},
       {-2, 0}},
      {"range over three lines",
       "abc\ndef\nghi",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRange(1, 0, 2, 2, sh, p); },
       "ai|",
       {1, 0},
       {0, -2}},
      {"range of whole lines",
       "abc\ndef\nghi",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRange(0, 0, 0, 2, sh, p); },
       "ghi|",
       {0, 0},
       {0, -2}},
      // Only the selected break goes: the one after 'def' stays.
      {"range from column 0 with an empty rest",
       "abc\ndef\nghi",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRange(0, 0, 3, 1, sh, p); },
       "<U>ghi|",
       {0, 0},
       {0, -1}},
      // The selected break before the empty line goes.
      {"range ending on an empty line",
       "abc\n\nghi",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRange(1, 0, 0, 1, sh, p); },
       "a<U>ghi|",
       {1, 0},
       {0, -1}},
      {"range ending on the fake line",
       "abc\ndef\n",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRange(1, 0, 0, 2, sh, p); },
       "a|",
       {1, 0},
       {0, -2}},
      {"range inside a line",
       "abcdef",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRange(1, 0, 4, 0, sh, p); },
       "aef|",
       {1, 0},
       {-3, 0}},
      {"split",
       "abcd\n",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.SplitLine(2, 0, false, u"  ", sh, p); },
       "ab<W>  cd<U>|",
       {2, 1},
       {0, 1}},
      {"split keeping the caret",
       "abcd\n",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.SplitLine(2, 0, true, u"", sh, p); },
       "ab<W>cd<U>|",
       {2, 0},
       {0, 0}},
      {"split at column 0",
       "abcd",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.SplitLine(0, 0, false, u"  ", sh, p); },
       "<W>abcd|",
       {2, 1},
       {0, 1}},
      {"split the last line at its end",
       "ab",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.SplitLine(2, 0, false, u"", sh, p); },
       "ab<W>|",
       {0, 1},
       {0, 1}},
      {"delete the only line",
       "abc",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteWholeLine(1, 0, sh, p); },
       "|",
       {1, 0},
       {0, -1}},
      {"delete the last line",
       "a\nb",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteWholeLine(0, 1, sh, p); },
       "a<U>|",
       {0, 1},
       {0, -1}},
      {"invalid line",
       "abc",
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(0, 5, u"x", false, sh, p); },
       "abc|",
       {0, 5},
       {0, 0}},
  };
  RunEditCases(cases);
}

// A column inside a surrogate pair (from a caller that counted units) never
// splits it: insertions go before the pair, and what is deleted, overwritten
// or read widens to the whole pair.
TEST(RangeEdits, NoEditSplitsASurrogatePair) {
  // "a", U+1F600 (units 1 and 2), "b"; then a second pair (units 4 and 5), "c".
  const std::string one =
                        "a\xF0\x9F\x98\x80"
                        "b",
                    two = one +
                          "\xF0\x9F\x98\x80"
                          "c";
  const std::vector<EditCase> cases = {
      {"backspace after the pair",
       one,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteLeft(3, 0, 1, sh, p); },
       "ab|",
       {1, 0},
       {-2, 0}},
      {"backspace inside the pair",
       one,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteLeft(2, 0, 1, sh, p); },
       "ab|",
       {1, 0},
       {-2, 0}},
      {"delete before the pair",
       one,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRight(1, 0, 1, sh, p, true); },
       "ab|",
       {1, 0},
       {-2, 0}},
      {"delete inside the pair",
       one,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRight(2, 0, 1, sh, p, true); },
       "ab|",
       {1, 0},
       {-2, 0}},
      {"insert inside the pair",
       one,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(2, 0, u"x", false, sh, p); },
       "ax\xF0\x9F\x98\x80"
       "b|",
       {2, 0},
       {1, 0}},
      {"insert lines inside the pair",
       one,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(2, 0, u"x\ny", false, sh, p); },
       "ax<W>y\xF0\x9F\x98\x80"
       "b|",
       {1, 1},
       {0, 1}},
      {"overwrite the pair",
       one,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.InsertText(1, 0, u"x", true, sh, p); },
       "axb|",
       {2, 0},
       {0, 0}},
      {"split inside the pair",
       one,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.SplitLine(2, 0, false, u"", sh, p); },
       "a<W>\xF0\x9F\x98\x80"
       "b|",
       {0, 1},
       {0, 1}},
      {"range from and to inside pairs",
       two,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRange(2, 0, 5, 0, sh, p); },
       "ac|",
       {1, 0},
       {-5, 0}},
      {"range over lines from and to inside pairs",
       one + "\n" + two,
       [](TKwStrings& s, TPoint& sh, TPoint& p) { s.DeleteRange(2, 0, 5, 1, sh, p); },
       "ac|",
       {1, 0},
       {0, -1}},
  };
  RunEditCases(cases);
  TKwStrings s;
  Load(s, two + "\n" + one);
  EXPECT_EQ(u"\U0001F600b\U0001F600", s.GetTextBetween(2, 0, 5, 0, u"\n"));
  EXPECT_EQ(u"\U0001F600b\U0001F600c\na\U0001F600", s.GetTextBetween(1, 0, 2, 1, u"\n"));
}

TEST(RangeEdits, TextBetween) {
  TKwStrings s;
  Load(s, "abc\ndef\nghi\n\n");
  struct Case {
    int x1, y1, x2, y2;
    std::u16string expected;
  };
  const Case cases[] = {
      {1, 0, 0, 2, u"bc\ndef\n"}, {1, 0, 2, 1, u"bc\nde"}, {1, 0, 2, 0, u"b"},  {5, 0, 9, 0, u""},
      {0, 1, 0, 0, u""},          {2, 2, 4, 3, u"i\n"},    {3, 0, 0, 1, u"\n"}, {0, 0, 0, 4, u"abc\ndef\nghi\n\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(s.GetTextBetween(c.x1, c.y1, c.x2, c.y2, u"\n"), c.expected) << c.x1 << "," << c.y1;
  EXPECT_THROW(s.GetTextBetween(0, 0, 0, 9, u"\n"), std::out_of_range);
}

TEST(RangeEdits, ColumnBlockExtendsTheText) {
  TKwStrings s;
  Load(s, "one\ntwo");
  TKwStrings block;
  block.SetLinesFromUtf16(u"A\nB\nC");
  s.DefaultLineEnd = cEndUnix;
  s.InsertColumnBlock(4, 1, block, false);
  EXPECT_EQ(Dump(s), "one<U>two A<U>    B<U>    C<U>|");
  s.Undo(true);
  EXPECT_EQ(Dump(s), "one<U>two|");
}

// A one-line buffer refuses a second line and a read-only one every change:
// the edits must neither cut text off nor run past the lines they have.
TEST(RangeEdits, OneLineAndReadOnlyBuffersStayWhole) {
  struct Case {
    const char* name;
    bool oneLine;
    std::function<void(TKwStrings&)> op;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"split keeps the tail", true,
       [](TKwStrings& s) {
         TPoint sh, p;
         s.SplitLine(2, 0, false, u"", sh, p);
       },
       "abcd|"},
      {"a text cut at its break overwrites only what is left", true,
       [](TKwStrings& s) {
         TPoint sh, p;
         s.InsertText(1, 0, u"x\nyyyy", true, sh, p);
       },
       "axcd|"},
      {"a text that starts with a break inserts nothing", true,
       [](TKwStrings& s) {
         TPoint sh, p;
         s.InsertText(1, 0, u"\nyy", true, sh, p);
       },
       "abcd|"},
      {"a column block puts in its first line", true,
       [](TKwStrings& s) {
         TKwStrings block;
         block.SetLinesFromUtf16(u"1\n2\n3");
         s.InsertColumnBlock(1, 0, block, false);
       },
       "a1bcd|"},
      {"a read-only column block at the last line", false,
       [](TKwStrings& s) {
         TKwStrings block;
         block.SetLinesFromUtf16(u"1\n2\n3");
         s.ReadOnly = true;
         s.InsertColumnBlock(0, 0, block, false);
       },
       "abcd|"},
  };
  for (const auto& c : cases) {
    TKwStrings s;
    s.OneLine = c.oneLine;
    s.SetTextString(u"abcd");
    c.op(s);
    EXPECT_EQ(Dump(s), c.expected) << c.name;
  }
}

bool NoEndlessLineInTheMiddle(const TKwStrings& s) {
  for (int32_t i = 0; i + 1 < s.Count(); ++i)
    if (s.GetLineEnd(i) == cEndNone) return false;
  return s.Count() >= 1 && !(s.GetLineEnd(s.Count() - 1) != cEndNone);
}

// What a line carries besides its text, as one string per line:
// "text|bookmark|hint|state|hidden in view 0|fold column of view 1|gap".
std::vector<std::string> LineMarks(const TKwStrings& s) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < s.Count(); ++i) {
    const TKwSynGapItem* gap = s.Gaps().Find(i, -1);
    out.push_back(Utf16ToUtf8(s.GetLine(i)) + "|" + std::to_string(s.GetLineBookmark(i)) + "|" +
                  Utf16ToUtf8(s.GetLineHint(i)) + "|" + std::to_string(s.GetLineState(i)) + "|" +
                  std::to_string(s.GetLineHidden(i, 0)) + "|" + std::to_string(s.GetLineFoldFrom(i, 1)) + "|" +
                  std::to_string(gap ? gap->Size : 0));
  }
  return out;
}

// A range from column 0 of one line to column 0 of a later one holds whole
// lines: they go, and the line after them keeps its bookmark, hint, fold
// marks, gap and state (it is not touched, so it does not show as
// changed). A range ending inside a line joins its rest to the first line,
// which keeps its own marks. Undo gives back the text and line ends; the
// line that was never touched keeps its marks throughout.
TEST(RangeEdits, WholeLinesGoWithTheirMarksAndTheLineAfterThemStays) {
  const std::vector<TKwLineEditState> states = {cEditStateNone, cEditStateSaved, cEditStateChanged, cEditStateSaved};
  struct {
    const char* name;
    TPoint from, to;
    std::vector<std::string> after;
    TPoint shift;
  } cases[] = {
      {"lines 0 and 1", {0, 0}, {0, 2}, {"two|3|hint 2|1|1|4|12", "three|4|hint 3|3|0|5|13", "|0||0|0|0|0"}, {0, -2}},
      {"lines 1 and 2 to the fake line's start",
       {0, 1},
       {0, 3},
       {"zero|1|hint 0|0|1|2|10", "three|4|hint 3|3|0|5|13", "|0||0|0|0|0"},
       {0, -2}},
      {"to the end of line 1",
       {0, 0},
       {3, 1},
       {"|1|hint 0|1|1|0|10", "two|3|hint 2|1|1|4|12", "three|4|hint 3|3|0|5|13", "|0||0|0|0|0"},
       {0, -1}},
      {"from inside line 0 to inside line 2",
       {1, 0},
       {2, 2},
       {"zo|1|hint 0|1|1|0|10", "three|4|hint 3|3|0|5|13", "|0||0|0|0|0"},
       {0, -2}},
  };
  for (const auto& k : cases) {
    TKwStrings s;
    Load(s, "zero\none\ntwo\nthree\n");
    for (int32_t i = 0; i < 4; ++i) {
      s.SetLineBookmark(i, static_cast<uint8_t>(i + 1));
      s.SetLineHint(i, u"hint " + std::u16string(1, char16_t(u'0' + i)));
      s.SetLineState(i, states[static_cast<size_t>(i)]);
      s.SetLineHidden(i, 0, i % 2 == 0);
      s.SetLineFoldFrom(i, 1, i + 2);
      s.Gaps().Add(i, 10 + i, nullptr, -1);
    }
    const std::string text = Dump(s);
    const std::vector<std::string> marks = LineMarks(s);
    TPoint shift, pos;
    s.DeleteRange(k.from.X, k.from.Y, k.to.X, k.to.Y, shift, pos);
    EXPECT_EQ(k.after, LineMarks(s)) << k.name;
    EXPECT_EQ(k.shift.Y, shift.Y) << k.name;
    EXPECT_EQ(k.from.X, pos.X) << k.name;
    EXPECT_EQ(k.from.Y, pos.Y) << k.name;
    s.Undo(false);
    EXPECT_EQ(text, Dump(s)) << k.name << ", after undo";
    // The line after a range of whole lines was never touched.
    if (k.to.X == 0) {
      EXPECT_EQ(marks[static_cast<size_t>(k.to.Y)], LineMarks(s)[static_cast<size_t>(k.to.Y)]) << k.name;
    }
  }
}

// Cut and paste back gives the same lines and ends, for ranges that start
// and end anywhere, on empty lines, at virtual ends and on the fake line.
TEST(RangeEdits, CutAndPasteRoundTrips) {
  std::mt19937 rng(2024);
  const char* words[] = {"", "a", "bc", "\xC3\xA4\xF0\x9F\x98\x80", "long line", "\xFF"};
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    int lines = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < lines; ++i) {
      bytes += words[rng() % 6];
      if (i + 1 < lines || rng() % 2) bytes += "\n";
    }
    TKwStrings s;
    Load(s, bytes);
    s.DefaultLineEnd = cEndUnix;
    int y1 = static_cast<int>(rng() % s.Count());
    int y2 = y1 + static_cast<int>(rng() % (s.Count() - y1));
    int x1 = static_cast<int>(rng() % (s.GetLineLength(y1) + 1));
    int x2 = static_cast<int>(rng() % (s.GetLineLength(y2) + 3));  // maybe virtual
    if (y1 == y2 && x2 < x1) std::swap(x1, x2);
    if (y1 == y2 && x2 > s.GetLineLength(y2)) x2 = s.GetLineLength(y2);
    const std::string before = Dump(s);
    std::u16string cut = s.GetTextBetween(x1, y1, x2, y2, u"\n");
    TPoint shift, pos;
    s.DeleteRange(x1, y1, x2, y2, shift, pos);
    ASSERT_TRUE(NoEndlessLineInTheMiddle(s)) << Dump(s);
    s.InsertText(pos.X, pos.Y, cut, false, shift, pos);
    ASSERT_EQ(Dump(s), before) << "round " << round << " range " << x1 << "," << y1 << "-" << x2 << "," << y2;
    ASSERT_TRUE(NoEndlessLineInTheMiddle(s));
  }
}

// A text of more bytes than a buffer takes over whole goes in as the same
// text in two smaller pieces does (whose lines are copied), wherever it
// lands: inside a line, past its end, between the halves of a pair, on the
// last line. Undo gives the bytes back, redo the pasted ones, and once the
// redo is gone the bytes taken over go too.
TEST(RangeEdits, BigTextsGoInAsSmallOnesAndUndoExactly) {
  std::string big;
  for (int i = 0; big.size() < TKwStrings::cAdoptArenaMinBytes + 300000; ++i) {
    big += i % 9 == 0 ? "caf\xC3\xA9 \xF0\x9F\x98\x80" : "line of text " + std::to_string(i);
    big += i % 50 == 0 ? "\r\n" : i % 77 == 0 ? "\r" : "\n";
  }
  const std::u16string text = u"\xDE00" + Utf8ToUtf16(big);  // starts with the low half of a pair
  const size_t half = text.find(u'\n', text.size() / 2) + 1;
  struct TCase {
    const char* name;
    int x, y;
    bool withFinalEol;
  } cases[] = {
      {"inside a line", 2, 1, true},
      {"past the end of a line", 9, 0, false},
      {"between the halves of a pair", 2, 2, false},
      {"on the last line", 0, 3, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original = "abc\r\ndef\r\nx\xF0\x9F\x98\x80y\r\n";
    const std::u16string piece = c.withFinalEol ? text : text.substr(0, text.size() - 1);
    TKwStrings whole, parts;
    for (TKwStrings* s : {&whole, &parts}) {
      Load(*s, original);
      s->DefaultLineEnd = cEndUnix;
    }
    const size_t before = whole.BorrowedBytes();
    TPoint shift, after, after2;
    whole.InsertText(c.x, c.y, piece, false, shift, after);
    EXPECT_GT(whole.BorrowedBytes(), before + big.size() / 2);  // taken over, not copied
    parts.InsertText(c.x, c.y, piece.substr(0, half), false, shift, after2);
    parts.InsertText(after2.X, after2.Y, piece.substr(half), false, shift, after2);
    EXPECT_EQ(parts.BorrowedBytes(), before);
    EXPECT_EQ(after.X, after2.X);
    EXPECT_EQ(after.Y, after2.Y);
    // Compared whole (a failure message of the differences would be huge).
    const std::string pasted = SavedBytes(whole);
    ASSERT_TRUE(SavedBytes(parts) == pasted);
    whole.Undo(true);
    EXPECT_EQ(SavedBytes(whole), original);
    whole.Redo(true);
    EXPECT_TRUE(SavedBytes(whole) == pasted);
    whole.Undo(true);
    whole.SetLine(0, u"changed");  // the redo list goes, and with it the last borrower
    EXPECT_EQ(before, whole.BorrowedBytes());
    whole.Undo(true);
    EXPECT_EQ(SavedBytes(whole), original);
  }
}

}  // namespace
}  // namespace palimpa
