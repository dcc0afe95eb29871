// Line store: the fake-line rules, line changes with their events, marks,
// read-only and one-line buffers, units of lengths and compact loading.
#include "text/line_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "text/utf_convert.h"
#include "text_test_util.h"

namespace palimpa {
namespace {

using test::Dump;
using test::Load;

// The dump writes <U>, <W> or <M> after a line that ends in LF, CR LF or CR, and a bar after a
// line without an end. A lone bar is therefore one empty line with no end, the fake line.
TEST(LineStore, NewBufferHoldsOnlyTheFakeLineAndIsModified) {
  TKwStrings s;
  EXPECT_EQ(Dump(s), "|");
  EXPECT_EQ(s.GetTextString(), u"");
  // Construction counts as a change without leaving an undo item. A load does the opposite: it
  // clears Modified and leaves one undo mark.
  EXPECT_TRUE(s.Modified);
  EXPECT_TRUE(s.CaretsDirty);
  EXPECT_EQ(s.ChangeCount, 1);
  EXPECT_EQ(s.GetUndoCount(), 0);
}

// Each case starts from loaded bytes and runs one operation.
TEST(LineStore, FakeLineRules) {
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(TKwStrings&)> op;
    std::string expected;
  };
  // In the expected dumps "a<U>|" means two lines, "a" and an empty fake line, while "a<U>b|"
  // means that "b" itself has no end. "a<U>" has no fake line at all, a state that the unforced
  // deletes and EnsureLastLineEnd can leave behind.
  const std::vector<Case> cases = {
      {"AddLine before the fake line", "a\n", [](TKwStrings& s) { s.AddLine(u"x"); }, "a<U>x<U>|"},
      // The last line without end first gets the default end: no line in
      // the middle of a text is left without one.
      {"AddLine after an unterminated line", "y", [](TKwStrings& s) { s.AddLine(u"x"); }, "y<W>x<W>|"},
      {"AddLineWithEnd none after unterminated", "y", [](TKwStrings& s) { s.AddLineWithEnd(u"x", cEndNone); },
       "y<W>x|"},
      {"AddLineWithEnd none before fake", "a\n", [](TKwStrings& s) { s.AddLineWithEnd(u"x", cEndNone); }, "a<U>x<U>|"},
      {"InsertLine at Count appends", "a\nb", [](TKwStrings& s) { s.InsertLine(2, u"c"); }, "a<U>b<U>c<U>|"},
      {"InsertLineWithEnd none in the middle gets the default", "a\nb",
       [](TKwStrings& s) { s.InsertLineWithEnd(1, u"m", cEndNone); }, "a<U>m<U>b|"},
      {"DeleteLine of the last line forces a fake line", "a\nb", [](TKwStrings& s) { s.DeleteLine(1, true); }, "a<U>|"},
      {"DeleteLine without forcing", "a\nb", [](TKwStrings& s) { s.DeleteLine(1, false); }, "a<U>"},
      {"DeleteLine of an invalid index still forces", "a\nb",
       [](TKwStrings& s) {
         // This delete leaves "a<U>" without a fake line. Index 7 then names no line, so the
         // second call deletes nothing, but its true argument still brings the fake line back.
         s.DeleteLine(1, false);
         s.DeleteLine(7, true);
       },
       "a<U>|"},
      {"EnsureLastLineEnd", "a\nb", [](TKwStrings& s) { EXPECT_TRUE(s.EnsureLastLineEnd()); }, "a<U>b<U>"},
      {"EnsureLastLineEnd with a fake line", "a\n", [](TKwStrings& s) { EXPECT_FALSE(s.EnsureLastLineEnd()); },
       "a<U>|"},
      {"RemoveUnneededFakeLines", "a",
       [](TKwStrings& s) {
         // The raw insert skips the rule that gives an unterminated line the default end, so "a"
         // stays without one. Both empty lines after it are then unneeded and go.
         s.InsertLineRaw(1, u"", cEndNone);
         s.InsertLineRaw(2, u"", cEndNone);
         s.RemoveUnneededFakeLines();
       },
       "a|"},
      {"DeleteFakeLineAndLastEnd", "a\r\nb\r\n", [](TKwStrings& s) { s.DeleteFakeLineAndLastEnd(); }, "a<W>b|"},
      {"DeleteLines to the end", "a\nb\nc\nd", [](TKwStrings& s) { s.DeleteLines(1, 3, true); }, "a<U>|"},
      {"DeleteLines clamps the count", "a\nb\nc\n", [](TKwStrings& s) { s.DeleteLines(2, 99, false); }, "a<U>b<U>"},
  };
  // A fresh buffer for each case keeps settings and undo items of one operation from reaching the
  // next.
  for (const auto& c : cases) {
    TKwStrings s;
    Load(s, c.bytes);
    c.op(s);
    EXPECT_EQ(Dump(s), c.expected) << c.name;
  }
}

TEST(LineStore, InsertIndexBeyondCountThrows) {
  TKwStrings s;
  Load(s, "a\n");
  try {
    // "a\n" loads as two lines, so 2 is the highest index an insert accepts, where it appends, and
    // 3 is the first one refused.
    s.InsertLine(3, u"x");
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Incorrect Insert index: 3");
  }
  EXPECT_THROW(s.InsertLine(-1, u"x"), std::runtime_error);
  // Both refused inserts left the text as it was: the index is checked before anything changes.
  EXPECT_EQ(Dump(s), "a<U>|");
  // Reading a line that is not there is an error the caller can catch.
  EXPECT_THROW(s.GetLine(2), std::out_of_range);
  EXPECT_THROW(s.GetLineLength(-1), std::out_of_range);
  // Reads are stricter than inserts: with two lines the valid indexes are 0 and 1, and Count
  // itself is already out of range.
  EXPECT_THROW(s.GetLineEnd(2), std::out_of_range);
}

TEST(LineStore, TextStringJoinsWithLfAndOmitsTheFinalOneOnlyWithoutEnd) {
  TKwStrings s;
  Load(s, "a\r\nb\rc\n");
  // CR LF and CR both come out as LF. The last LF stems from the end of "c"; the fake line after
  // it adds nothing.
  EXPECT_EQ(s.GetTextString(), u"a\nb\nc\n");
  Load(s, "a\nb");
  EXPECT_EQ(s.GetTextString(), u"a\nb");
  // Lines longer than a conversion step, non-ASCII text and escapes.
  const std::string big(300'000, 'z');
  // D0 BF is U+043F. FF can't occur in UTF-8 and E2 82 lacks its third byte, so each of these
  // bytes shows as the unit 0xDC00 plus the byte: DCFF, DCE2, DC82.
  Load(s, big + "\xD0\xBF\xFF\n\n" + big + "\xE2\x82");
  EXPECT_EQ(s.GetTextString(), std::u16string(big.begin(), big.end()) + u"\u043F\xDCFF\n\n" +
                                   std::u16string(big.begin(), big.end()) + u"\xDCE2\xDC82");
}

// Loaded lines are converted in pieces of several lines: sequences cut by a
// line end, mixed line ends, edited and empty lines all give what joining
// the lines one by one gives.
TEST(LineStore, TextStringOfLoadedLinesMatchesTheLinesJoined) {
  auto joined = [](const TKwStrings& s) {
    std::u16string text;
    for (int32_t i = 0; i < s.Count(); ++i) {
      text += s.GetLine(i);
      // A line gets an LF if another line follows it or if it has an end of its own, so a closing
      // fake line gives no extra LF.
      if (i + 1 < s.Count() || s.GetLineEnd(i) != cEndNone) text += u'\n';
    }
    return text;
  };
  TKwStrings s;
  // Each pair of pieces would form something else if the break between them were overlooked: E2
  // with 82 AC is U+20AC, F0 9F with 98 80 is U+1F600, and C3 with A4 is U+00E4. The ED sequences
  // are the two halves of an encoded surrogate pair.
  std::string bytes = "\xE2\n\x82\xAC\n\xED\xA0\x80\n\xED\xB0\x80\n\xF0\x9F\n\x98\x80\r\n\xC3\r\xA4\n\n\n";
  for (int k = 0; k < 3000; ++k) bytes += "line " + std::to_string(k) + (k % 3 ? "\n" : "\xD0\xBF\r\n");
  bytes += "last\xE2\x82";
  Load(s, bytes);
  EXPECT_EQ(s.GetTextString(), joined(s));
  // The second comparison mixes edited, emptied and re-ended lines with untouched ones. The delete
  // also moves the lines after 1000 up by one index.
  s.SetLine(2, u"edited");
  s.SetLineEnd(9, cEndMac);
  s.SetLine(500, u"");
  s.DeleteLine(1000, false);
  EXPECT_EQ(s.GetTextString(), joined(s));
}

// Lengths are UTF-16 units: the unit of columns and of length events.
TEST(LineStore, LengthsCountUtf16UnitsIncludingPairsAndEscapes) {
  TKwStrings s;
  // The literal is split after FE because a hex escape takes in all hex digits that follow, and
  // "a" and "b" are hex digits.
  Load(s,
       "\xF0\x9F\x98\x80\n\xC3\xA4x\n\xFF\xFE"
       "ab\n");
  // Four bytes of UTF-8 make U+1F600, which is a surrogate pair and so counts as 2.
  EXPECT_EQ(s.GetLineLength(0), 2);
  EXPECT_EQ(s.GetLine(0).size(), 2u);
  EXPECT_EQ(s.GetLineLength(1), 2);
  // Two invalid bytes count as one unit each, and "ab" adds two more.
  EXPECT_EQ(s.GetLineLength(2), 4);
  EXPECT_EQ(s.GetLine(2), std::u16string(u"\xDCFF\xDCFE"
                                         u"ab"));
}

// Records events as text in the order they come.
struct EventLog {
  std::vector<std::string> Events;
  // Both handlers keep a pointer to this log, so it must stay at its address for as long as the
  // buffer is being changed.
  void Attach(TKwStrings& s) {
    s.OnLineLengthChange = [this](TKwStrings&, int32_t line, int32_t delta) {
      Events.push_back("len " + std::to_string(line) + " " + std::to_string(delta));
    };
    s.OnLineChange = [this](TKwStrings& sender, int32_t line, TKwLineChangeKind kind) {
      // The kind is used as the index, so the order of the names has to follow the values of
      // TKwLineChangeKind.
      static const char* names[] = {"edited", "added", "deleted", "cleared"};
      // The gaps must already have followed the change.
      const TKwSynGapItem* gap = sender.Gaps().Items(0);
      // The gap part is left out when no gap is left, which is how the Clear case shows that the
      // gaps went with the text.
      Events.push_back(std::string(names[kind]) + " " + std::to_string(line) +
                       (gap ? " gap@" + std::to_string(gap->LineIndex) : ""));
    };
  }
};

TEST(LineStore, EventsComeInOrderWithUtf16Deltas) {
  struct Case {
    const char* name;
    std::function<void(TKwStrings&)> op;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"SetLine with a pair",
       [](TKwStrings& s) { s.SetLine(1, u"\U0001F600!"); },
       {"len 1 -3", "len 1 3", "edited 1 gap@2"}},
      {"InsertLine", [](TKwStrings& s) { s.InsertLine(1, u"\U0001F600"); }, {"len 1 2", "added 1 gap@3"}},
      {"DeleteLine above the gap", [](TKwStrings& s) { s.DeleteLine(0, false); }, {"len 0 -1", "deleted 0 gap@1"}},
      {"DeleteLines, last first",
       [](TKwStrings& s) { s.DeleteLines(0, 2, false); },
       {"len 1 -3", "deleted 1 gap@0", "len 0 -1", "deleted 0 gap@0"}},
      {"Clear", [](TKwStrings& s) { s.Clear(); }, {"len -1 0", "cleared -1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TKwStrings s;
    // The middle line is four bytes but three units, since C3 A4 is one character. Deltas counted
    // in bytes would show up as 4.
    Load(s, "a\nb\xC3\xA4z\nc\n");
    ASSERT_TRUE(s.Gaps().Add(2, 10, nullptr, 1));
    EventLog log;
    // The handlers are attached after the load and the gap, so the log holds events of the tested
    // operation alone.
    log.Attach(s);
    c.op(s);
    EXPECT_EQ(log.Events, c.expected);
  }
}

// Handlers see every inserted line in place when they hear of any of them.
TEST(LineStore, InsertLinesFromShowsAllLinesBeforeTheFirstEvent) {
  TKwStrings src;
  Load(src, "one\ntwo\nthree");
  TKwStrings s;
  Load(s, "top\nend\n");
  std::vector<std::string> seen;
  int caretsAsked = 0;
  s.OnCaretsGet = [&](TKwPointArray& carets) {
    ++caretsAsked;
    carets = {{0, 0}, {0, 0}};
  };
  s.OnLineChange = [&](TKwStrings& sender, int32_t line, TKwLineChangeKind kind) {
    // The filter leaves out the event for the line that "three" is joined to, as that is an edit
    // and not an added line.
    if (kind == cLineChangeAdded)
      seen.push_back(std::string(sender.GetLineUtf8(line)) + "/" + std::string(sender.GetLineUtf8(line + 1)));
  };
  s.DefaultLineEnd = cEndUnix;
  s.InsertLinesFrom(1, src, false);
  EXPECT_EQ(Dump(s), "top<U>one<U>two<U>threeend<U>|");
  // "two/end" shows that "three" is not yet joined to "end" when the added lines are reported; the
  // join comes afterwards, as a change of its own.
  EXPECT_EQ(seen, (std::vector<std::string>{"one/two", "two/end"}));
  EXPECT_EQ(caretsAsked, 2);  // one block item, one change of the joined line
}

TEST(LineStore, SetLineStateRules) {
  TKwStrings s;
  Load(s, "a\nb\n");
  s.SetLine(0, u"x");
  EXPECT_EQ(s.GetLineState(0), cEditStateChanged);
  s.InsertLine(0, u"new");
  s.SetLine(0, u"newer");
  // Editing a line that was added leaves it added rather than turning it into a changed one.
  EXPECT_EQ(s.GetLineState(0), cEditStateAdded);
  s.SetAllLineStates(true);
  // After the insert the lines are added, changed and untouched. Marking them as saved alters the
  // first, while the untouched third keeps no state.
  EXPECT_EQ(s.GetLineState(0), cEditStateSaved);
  EXPECT_EQ(s.GetLineState(2), cEditStateNone);
  // A new line end counts as an edit of the line, even with the same text, and takes it from saved
  // back to changed.
  s.SetLineEnd(0, cEndMac);
  EXPECT_EQ(s.GetLineState(0), cEditStateChanged);
}

TEST(LineStore, ReadOnlyBlocksTextButNotMarks) {
  TKwStrings s;
  Load(s, "a\nb\n");
  s.ReadOnly = true;
  s.SetLine(0, u"x");
  s.DeleteLine(0, true);
  s.AddLine(u"y");
  s.SetAllLineEnds(cEndMac);
  // On a writable buffer index 99 would throw. The read-only check comes first.
  s.InsertLine(99, u"no throw when read-only");
  TPoint shift, pos;
  s.InsertText(0, 0, u"q\nq", false, shift, pos);
  EXPECT_EQ(pos, (TPoint{1, 1}));  // results are computed all the same
  s.Undo(false);
  EXPECT_EQ(Dump(s), "a<U>b<U>|");
  EXPECT_FALSE(s.Modified);
  s.SetLineBookmark(1, 3);
  s.SetLineHint(1, u"hint");
  s.SetLineSeparator(1, 1);
  s.SetLineHidden(1, 1, true);
  s.SetLineFoldFrom(1, 0, 4);
  EXPECT_EQ(s.GetLineBookmark(1), 3);
  EXPECT_EQ(s.GetLineHint(1), u"hint");
  EXPECT_EQ(s.GetLineSeparator(1), 1);
  EXPECT_TRUE(s.GetLineHidden(1, 1));
  EXPECT_FALSE(s.GetLineHidden(1, 0));
  EXPECT_EQ(s.GetLineFoldFrom(1, 0), 4);
  // Whole-text helpers report no change they could not make.
  TKwStrings t;
  Load(t, " a \nb");
  t.ReadOnly = true;
  EXPECT_FALSE(t.TrimLines(2));
  // "b" has no end, so a writable buffer would add one and return true here.
  EXPECT_FALSE(t.EnsureLastLineEnd());
  EXPECT_EQ(Dump(t), " a <U>b|");
}

TEST(LineStore, OneLineBufferKeepsOnlyItsFirstLine) {
  TKwStrings s;
  Load(s, "first\nsecond\nthird");
  s.OneLine = true;
  s.AddLine(u"more");
  // The added line is dropped, and so is the rest of the loaded text. What stays keeps its LF but
  // gets no fake line after it.
  EXPECT_EQ(Dump(s), "first<U>");
  TPoint shift, pos;
  // The inserted text counts up to its first line break: "+x" goes in at column 5 and "y" is lost.
  s.InsertText(5, 0, u"+x\ny", false, shift, pos);
  EXPECT_EQ(Dump(s), "first+x<U>");
  EXPECT_EQ(s.Count(), 1);
  Load(s, "only");
  // An ordinary buffer would first give "only" the default end. Here nothing is added, so the line
  // stays without one.
  s.AddLine(u"more");
  EXPECT_EQ(Dump(s), "only|");
}

TEST(LineStore, MarksAndTheirLimits) {
  TKwStrings s;
  Load(s, "a\n\xF0\x9F\x98\x80z\n");
  s.SetLineFoldFrom(0, 0, 7000);
  // A negative fold position is stored as 0, which means no fold.
  s.SetLineFoldFrom(0, 1, -3);
  EXPECT_EQ(s.GetLineFoldFrom(0, 0), 7000);  // long lines fold where they start, past any 16-bit limit
  EXPECT_EQ(s.GetLineFoldFrom(0, 1), 0);
  EXPECT_EQ(s.GetLineUtf8(0), "a");  // a fold mark keeps the text
  // The fold starts at the given column itself, so 7000 is folded and 6999 is still shown.
  EXPECT_TRUE(s.IsPosFolded(7000, 0, 0));
  EXPECT_FALSE(s.IsPosFolded(6999, 0, 0));
  s.SetLineFoldFrom(0, 1, 100000);
  EXPECT_EQ(s.GetLineFoldFrom(0, 1), 100000);
  EXPECT_EQ(s.GetLineFoldFrom(0, 0), 7000);
  EXPECT_FALSE(s.IsPosFolded(9999, 0, 1));
  // Lines outside the text, before it or at Count, are reported as folded.
  EXPECT_TRUE(s.IsPosFolded(0, -1, 0));
  EXPECT_TRUE(s.IsPosFolded(0, s.Count(), 0));
  s.SetLineFoldFrom(0, 1, 2);
  s.SetLine(0, u"b");  // an edit unfolds the line in both views
  EXPECT_EQ(s.GetLineFoldFrom(0, 0), 0);
  EXPECT_EQ(s.GetLineFoldFrom(0, 1), 0);

  // Each call takes a new entry in the list, even for the same line, so this loop fills it. The
  // last text is "h9" because the last index of the loop ends in 9; another value of cMaxEntries
  // may change that.
  for (int i = 1; i < TKwHintList::cMaxEntries; ++i) s.SetLineHint(1, u"h" + std::u16string(1, u'0' + i % 10));
  EXPECT_EQ(s.GetLineHint(1), u"h9");
  s.SetLineHint(0, u"zero");  // the list is full: refused, no hint shown
  EXPECT_EQ(s.GetLineHint(0), u"");
  EXPECT_EQ(s.GetLineHint(1), u"h9") << "a refused hint leaves other lines' hints";
  s.SetLineHint(1, u"full");  // refused too, and the line's old hint goes
  EXPECT_EQ(s.GetLineHint(1), u"");
  s.ClearHints();  // empties the list: hints can be stored again
  s.SetLineHint(1, u"again");
  EXPECT_EQ(s.GetLineHint(1), u"again");
  s.SetLineHint(1, u"");  // an empty text clears the hint
  EXPECT_EQ(s.GetLineHint(1), u"");
  s.SetLineHint(1, u"again");
  s.SetLineBookmark(1, 2);
  EXPECT_EQ(s.GetLineBookmark(1), 2);
  EXPECT_EQ(s.GetLineHint(1), u"again") << "a bookmark kind other than 0 keeps the hint";
  s.SetLineBookmark(1, 0);  // removing the bookmark removes the hint
  EXPECT_EQ(s.GetLineBookmark(1), 0);
  EXPECT_EQ(s.GetLineHint(1), u"");

  // Marks at invalid lines are ignored: nothing changes, nothing breaks.
  const int32_t count = s.Count();
  s.SetLineBookmark(77, 1);
  s.SetLineBookmark(-1, 1);
  s.SetLineSeparator(-1, 1);
  s.SetLineSeparator(count, 1);
  s.SetLineHint(count, u"nowhere");
  s.SetLineFoldFrom(count, 0, 3);
  EXPECT_EQ(s.Count(), count);
  for (int32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.GetLineBookmark(i), 0);
    EXPECT_EQ(s.GetLineSeparator(i), 0);
    EXPECT_EQ(s.GetLineFoldFrom(i, 0), 0);
  }
  EXPECT_EQ(s.GetLineHint(0), u"");
}

TEST(LineStore, ChangedLinesListsEditsAndOverflowsOnInsertsDeletesOrTooMany) {
  TKwStrings s;
  // 300 line breaks give 301 lines, enough to edit more lines than the list holds.
  Load(s, std::string(300, '\n'));
  s.SetLine(4, u"x");
  s.SetLine(4, u"y");
  s.SetLine(2, u"z");
  EXPECT_EQ(s.ChangedLines, (std::vector<int32_t>{4, 2}));
  EXPECT_FALSE(s.ChangedLinesOverflow);
  for (int i = 0; i < 250; ++i) s.SetLine(i, u"w");
  EXPECT_EQ(s.ChangedLines.size(), 201u);
  EXPECT_TRUE(s.ChangedLinesOverflow);
  s.ClearUndo(false);
  EXPECT_TRUE(s.ChangedLines.empty());
  s.InsertLine(3, u"x");
  EXPECT_TRUE(s.ChangedLinesOverflow);
}

TEST(LineStore, TrimLinesModes) {
  // Mode 0 trims the left side, 1 the right side and 2 both. Tabs go as well as blanks.
  const std::pair<int, std::string> cases[] = {{0, "a \t<U>b<U>|"}, {1, " \ta<U>b<U>|"}, {2, "a<U>b<U>|"}};
  for (const auto& [mode, expected] : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << mode);
    TKwStrings s;
    Load(s, " \ta \t\nb\n");
    EXPECT_TRUE(s.TrimLines(mode));
    EXPECT_EQ(Dump(s), expected) << mode;
    // A second pass finds nothing left to trim and must say so.
    EXPECT_FALSE(s.TrimLines(mode));
  }
}

TEST(LineStore, SetAllLineEndsChangesOnlyTerminatedLines) {
  TKwStrings s;
  Load(s, "a\r\nb\nc");
  s.SetAllLineEnds(cEndUnix);
  // "c" has no end and gets none. "b" already ends in LF, so "a" is the one line that really
  // changes.
  EXPECT_EQ(Dump(s), "a<U>b<U>c|");
  EXPECT_EQ(s.DefaultLineEnd, cEndUnix);
  EXPECT_EQ(s.GetUndoCount(), 2);  // the load mark and one change
}

TEST(LineStore, LoadingSplitsLinesAndKeepsInvalidBytes) {
  TKwStrings s;
  std::string bytes = "a\r\nb\nc\r\xFF\xC3\n\r\n";
  Load(s, bytes);
  // The lead byte C3 right before a line break doesn't swallow the break: both invalid bytes stay
  // in the line and the LF ends it.
  EXPECT_EQ(Dump(s), "a<W>b<U>c<M>\xFF\xC3<U><W>|");
  EXPECT_EQ(s.DefaultLineEnd, cEndWin);
  EXPECT_FALSE(s.Modified);
  EXPECT_EQ(s.GetUndoCount(), 1);
  EXPECT_EQ(s.GetLineState(0), cEditStateNone);
  EXPECT_EQ(test::SavedBytes(s), bytes);
  Load(s, "");
  EXPECT_EQ(Dump(s), "|");
  // A CR as the last byte is a full line end, with a fake line after it, and not half of a CR LF.
  Load(s, "x\r");
  EXPECT_EQ(Dump(s), "x<M>|");
  EXPECT_EQ(s.DefaultLineEnd, cEndMac);
}

// Line breaks anywhere against the blocks the splitter reads at once (a CR
// LF across two of them, a CR at the very end): the lines, saved, give the
// bytes back, whether they come from a file or from a buffer's fill.
TEST(LineStore, RandomBreaksSplitAndSaveBackExactly) {
  // The fixed seed makes the rounds repeatable, so a reported round number leads back to the same
  // bytes.
  std::mt19937 rng(31);
  // C3 A9 together spell U+00E9, but random picks also leave them apart or cut by a break. The
  // repeated 'a' makes breaks rarer, and the braces leave no closing zero that sizeof would count.
  const char pool[] = {'a', 'a', 'a', '\r', '\n', '\xC3', '\xA9'};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    for (int n = static_cast<int>(rng() % 70); n > 0; --n) bytes.push_back(pool[rng() % sizeof(pool)]);
    TKwStrings filled, loaded;
    filled.SetLinesFromUtf8(std::string(bytes));
    std::istringstream in(bytes);
    loaded.LoadFromStream(in);
    ASSERT_EQ(test::SavedBytes(filled), bytes) << round;
    ASSERT_EQ(test::SavedBytes(loaded), bytes) << round;
    ASSERT_EQ(Dump(filled), Dump(loaded)) << round;
  }
}

TEST(LineStore, BulkAppendReportsProgressAboutEveryPercent) {
  TKwStrings s;
  std::string bytes;
  while (bytes.size() < 300000) bytes += "a line of text\r\n";
  // The size has to be taken before the bytes are moved away below. The text is 16 bytes a line,
  // so 18750 lines make exactly 300000.
  const size_t total = bytes.size();
  std::vector<size_t> done;
  s.StartLoading();
  EXPECT_EQ(s.AppendLinesFromUtf8(std::move(bytes),
                                  [&](size_t d, size_t t) {
                                    EXPECT_EQ(t, total);
                                    done.push_back(d);
                                  }),
            18750);
  s.FinishLoading();
  // Fine enough for events every 5 percent: no gap above 2 percent.
  ASSERT_FALSE(done.empty());
  // One call per percent and one more at most.
  EXPECT_LE(done.size(), 101u);
  size_t previous = 0;
  for (size_t d : done) {
    EXPECT_GT(d, previous);
    EXPECT_LE(d - previous, total / 50);
    previous = d;
  }
  // The last call need not report the full size, but it may miss no more than 6000 of the 300000
  // bytes.
  EXPECT_LE(total - done.back(), total / 50);
  // The appended lines and the fake line after the last line end.
  EXPECT_EQ(s.Count(), 18751);
}

// Pasting text with line breaks splits it without touching the settings
// that loading and saving use.
TEST(LineStore, MultiLineInsertKeepsTheFileSettings) {
  TKwStrings s;
  Load(s, "abc\n");
  s.Encoding = cTextEncAnsi;
  s.DetectEncoding = true;
  s.BomForUtf8 = false;
  s.BomForUtf16 = false;
  s.DefaultLineEnd = cEndMac;
  TPoint shift, pos;
  s.InsertText(1, 0, u"1\r\n2\n3", false, shift, pos);
  // The CR LF and the LF in the pasted text both become the default end, CR, while the tail "bc"
  // keeps the LF of the line that was split.
  EXPECT_EQ(Dump(s), "a1<M>2<M>3bc<U>|");
  EXPECT_EQ(s.Encoding, cTextEncAnsi);
  EXPECT_TRUE(s.DetectEncoding);
  EXPECT_FALSE(s.BomForUtf8);
  EXPECT_FALSE(s.BomForUtf16);
  EXPECT_EQ(s.DefaultLineEnd, cEndMac);
}

TEST(LineStore, EditedLinesWithInvalidBytesKeepTheirOtherBytes) {
  TKwStrings s;
  Load(s,
       "\xFF"
       "ab\xC3\n\xE9t\xE9\n");
  std::u16string line = s.GetLine(0);
  // The first two units are the escape of FF and "a", so the X lands between "a" and "b".
  // Converting back must turn both escapes into their single bytes again.
  s.SetLine(0, line.substr(0, 2) + u"X" + line.substr(2));
  EXPECT_EQ(s.GetLineUtf8(0),
            "\xFF"
            "aXb\xC3");
  TPoint shift, pos;
  // The split falls after one unit, the escape of E9, which leaves that byte alone on its line.
  s.InsertText(1, 1, u"\n", false, shift, pos);
  EXPECT_EQ(test::SavedBytes(s),
            "\xFF"
            "aXb\xC3\n\xE9\nt\xE9\n");
  s.Undo(true);
  s.Undo(true);
  EXPECT_EQ(test::SavedBytes(s),
            "\xFF"
            "ab\xC3\n\xE9t\xE9\n");
  EXPECT_FALSE(s.Modified);
}

TEST(LineStore, ItemsStayCompact) {
  EXPECT_EQ(sizeof(TKwStringItem), 16u);
  TKwStringItem item("abc", cEndUnix);
  item.SetBookmark(7);
  item.SetHintIndex(200);
  item.SetSeparator(1);
  item.SetHidden(1, true);
  item.SetFoldFrom(1, 4321);
  item.SetState(cEditStateSaved);
  TKwStringItem moved = std::move(item);
  EXPECT_EQ(moved.Text(), "abc");
  EXPECT_EQ(moved.LineEnd(), cEndUnix);
  EXPECT_EQ(moved.State(), cEditStateSaved);
  EXPECT_EQ(moved.Bookmark(), 7);
  EXPECT_EQ(moved.HintIndex(), 200);
  EXPECT_EQ(moved.Separator(), 1);
  EXPECT_TRUE(moved.Hidden(1));
  // The unset flag and fold of view 0 show that setting those of view 1 doesn't spill into its
  // neighbours.
  EXPECT_FALSE(moved.Hidden(0));
  EXPECT_EQ(moved.FoldFrom(1), 4321);
  EXPECT_EQ(moved.FoldFrom(0), 0);
  moved.SetText("longer text");
  // A new text on the item itself keeps the fold. Unfolding on an edit is done by SetLine of the
  // buffer, not here.
  EXPECT_EQ(moved.FoldFrom(1), 4321);
  EXPECT_EQ(moved.Bookmark(), 7);
}

}  // namespace
}  // namespace palimpa
