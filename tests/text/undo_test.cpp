// Undo and redo: merge rules, steps and groups, the unmodified mark, the
// limit that only drops whole old steps, shared caret snapshots and blocks
// of lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "text/line_store.h"
#include "text_test_util.h"

namespace palimpa {
namespace {

using test::Dump;
using test::Load;

TEST(Undo, TypingIsOneStepGroupedAndOneItemPerCallUngrouped) {
  for (bool grouped : {true, false}) {
    SCOPED_TRACE(grouped ? "grouped" : "ungrouped");
    TKwStrings s;
    Load(s, "\n");
    s.SetUndoSoftMark();
    s.SetLine(0, u"a");
    s.SetLine(0, u"ab");
    s.SetLine(0, u"abc");
    EXPECT_EQ(s.GetUndoCount(), 4);
    s.Undo(grouped);
    EXPECT_EQ(s.GetLineUtf8(0), grouped ? "" : "ab");
    EXPECT_EQ(s.Modified, !grouped);
    s.Redo(grouped);
    EXPECT_EQ(s.GetLineUtf8(0), grouped ? "abc" : "abc");
  }
}

TEST(Undo, AddMergesRepeatsAndCancelsInsertThenDelete) {
  TKwStrings s;
  Load(s, "0\n1\n2\n3\n4\nt\n6\n7\n");
  s.SetLine(5, u"t");
  s.SetLine(5, u"t");
  EXPECT_EQ(s.GetUndoCount(), 2);  // same line, same old text: one item
  s.SetLine(5, u"x");
  EXPECT_EQ(s.GetUndoCount(), 2);
  s.SetLine(5, u"y");
  EXPECT_EQ(s.GetUndoCount(), 3);
  s.SetLineEnd(6, cEndMac);
  s.SetLineEnd(6, cEndWin);
  EXPECT_EQ(s.GetUndoCount(), 4);
  s.InsertLine(7, u"new");
  s.DeleteLine(7, false);
  EXPECT_EQ(s.GetUndoCount(), 4);
  s.Undo(false);
  EXPECT_EQ(s.GetLineEnd(6), cEndUnix);  // the end before both changes
  s.Undo(false);
  EXPECT_EQ(s.GetLineUtf8(5), "x");
  s.Undo(false);
  EXPECT_EQ(s.GetLineUtf8(5), "t");
  EXPECT_FALSE(s.Modified);
}

TEST(Undo, ExplicitGroupIsOneUngroupedStepBothWays) {
  TKwStrings s;
  Load(s, "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n");
  const std::string before = Dump(s);
  s.BeginUndoGroup();
  s.BeginUndoGroup();  // nested pairs count once
  for (int i = 0; i < 5; ++i) s.SetLine(i, u"x");
  s.EndUndoGroup();
  for (int i = 5; i < 10; ++i) s.SetLine(i, u"y");
  s.EndUndoGroup();
  s.SetLine(0, u"after");
  const std::string after = Dump(s);
  s.Undo(false);
  EXPECT_EQ(s.GetLineUtf8(0), "x");
  s.Undo(false);
  EXPECT_EQ(Dump(s), before);
  EXPECT_FALSE(s.Modified);
  s.Redo(false);
  EXPECT_EQ(s.GetLineUtf8(9), "y");
  EXPECT_EQ(s.GetLineUtf8(0), "x");
  s.SetUndoSoftMark();
  s.Redo(false);
  EXPECT_EQ(Dump(s), after);
  EXPECT_TRUE(s.Modified);
}

// Edits that add or remove lines record fake-line upkeep besides their own
// changes; one ungrouped call must still take the whole group back and
// bring it again, with the fake line where it belongs at every stop.
TEST(Undo, GroupsThatMoveTheFakeLineComeBackWholeEachWay) {
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(TKwStrings&)> op;
  };
  const std::vector<Case> cases = {
      {"column block past the end", "ab\nc",
       [](TKwStrings& s) {
         TKwStrings block;
         block.SetLinesFromUtf16(u"1\n2\n3");
         s.InsertColumnBlock(1, 0, block, false);
       }},
      {"column block from the fake line", "ab\n",
       [](TKwStrings& s) {
         TKwStrings block;
         block.SetLinesFromUtf16(u"1\n2");
         s.InsertColumnBlock(3, 1, block, false);
       }},
      {"range to the fake line", "ab\ncd\nef\n",
       [](TKwStrings& s) {
         TPoint sh, p;
         s.DeleteRange(1, 0, 0, 3, sh, p);
       }},
      {"backspace on the fake line", "ab\ncd\n",
       [](TKwStrings& s) {
         TPoint sh, p;
         s.DeleteLeft(0, 2, 1, sh, p);
       }},
  };
  for (const auto& c : cases) {
    TKwStrings s;
    Load(s, c.bytes);
    const std::string before = Dump(s);
    s.SetUndoSoftMark();
    c.op(s);
    const std::string after = Dump(s);
    s.Undo(false);
    EXPECT_EQ(Dump(s), before) << c.name;
    EXPECT_FALSE(s.Modified) << c.name;
    s.SetUndoSoftMark();
    s.Redo(false);
    EXPECT_EQ(Dump(s), after) << c.name;
    s.Undo(false);
    EXPECT_EQ(Dump(s), before) << c.name;
  }
}

// Whatever one undo call takes back, one redo call brings again, and the
// other way round: the stops on the way back are the stops on the way forth,
// each with the fake line where it belongs, also for changes made outside
// any group (appending to a last line without an end records three items).
TEST(Undo, EachCallIsTakenBackByOneCallTheOtherWay) {
  for (bool grouped : {false, true}) {
    SCOPED_TRACE(grouped ? "grouped" : "ungrouped");
    TKwStrings s;
    Load(s, "y");
    s.SetUndoSoftMark();
    s.AddLine(u"x");
    s.SetUndoSoftMark();
    s.BeginUndoGroup();
    s.SetLine(0, u"g1");
    s.EndUndoGroup();
    s.BeginUndoGroup();
    s.SetLine(1, u"g2");
    s.EndUndoGroup();
    std::vector<std::string> stops{Dump(s)};
    while (s.GetUndoCount() > 1) {
      s.Undo(grouped);
      stops.push_back(Dump(s));
      ASSERT_LT(stops.size(), 20u);
    }
    EXPECT_EQ(stops.back(), "y|");
    for (size_t k = stops.size() - 1; k > 0; --k) {
      s.SetUndoSoftMark();
      s.Redo(grouped);
      EXPECT_EQ(Dump(s), stops[k - 1]) << "grouped " << grouped << " stop " << k - 1;
    }
    EXPECT_EQ(s.GetRedoCount(), 0);
  }
}

// An insert and the delete of the same line cancel out only inside one step.
TEST(Undo, DeleteInANewStepKeepsTheInsertOfTheOlderOne) {
  TKwStrings s;
  Load(s, "abc");
  TPoint sh, p;
  s.SetUndoSoftMark();
  s.SplitLine(3, 0, false, u"", sh, p);  // adds the fake line
  ASSERT_EQ(Dump(s), "abc<W>|");
  s.SetUndoSoftMark();
  s.DeleteRight(3, 0, 1, sh, p, true);  // deletes it again
  ASSERT_EQ(Dump(s), "abc|");
  s.Undo(false);
  EXPECT_EQ(Dump(s), "abc<W>|");
  s.Undo(false);
  EXPECT_EQ(Dump(s), "abc|");
  EXPECT_FALSE(s.Modified);
}

TEST(Undo, ModifiedFollowsTheMarkOfLoadAndSave) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "undo kept after a save" : "undo cleared by a save");
    TKwStrings s;
    Load(s, "a\n");
    s.KeepUndoAfterSave = keep;
    s.SetUndoSoftMark();
    s.SetLine(0, u"b");
    // What finishing a save does with the lists.
    s.SetAllLineStates(true);
    if (keep) {
      s.UndoList().DeleteUnmodifiedMarks();
      s.RedoList().DeleteUnmodifiedMarks();
    } else {
      s.ClearUndo(false);
    }
    s.SetModified(false);
    s.SetUndoSoftMark();
    s.SetLine(0, u"c");
    s.Undo(true);
    EXPECT_EQ(s.GetLineUtf8(0), "b");
    EXPECT_FALSE(s.Modified) << keep;
    s.Redo(true);
    EXPECT_TRUE(s.Modified);
    s.Undo(true);
    s.Undo(true);
    EXPECT_EQ(s.GetLineUtf8(0), keep ? "a" : "b");
    EXPECT_EQ(s.Modified, keep) << keep;  // moving off the save point
  }
}

TEST(Undo, UndoingEverythingStopsAtTheLoadMark) {
  TKwStrings s;
  Load(s, "a\n");
  s.SetUndoSoftMark();
  s.SetLine(0, u"b");
  s.SetUndoSoftMark();
  s.AddLine(u"c");
  for (int i = 0; i < 5; ++i) s.Undo(false);
  EXPECT_EQ(Dump(s), "a<U>|");
  EXPECT_FALSE(s.Modified);
  EXPECT_EQ(s.GetUndoCount(), 1);
  s.SetLine(0, u"z");  // a new change drops the redo history
  EXPECT_EQ(s.GetRedoCount(), 0);
}

TEST(Undo, LimitDropsOnlyWholeOldSteps) {
  TKwStrings s;
  Load(s, "a\nb\nc\nd\n");
  s.SetUndoLimit(3);
  for (int i = 0; i < 4; ++i) {
    s.SetUndoSoftMark();
    s.SetLine(i, u"x");
  }
  EXPECT_EQ(s.GetUndoCount(), 3);
  // A step bigger than the limit stays whole while it is recorded and after.
  s.SetUndoLimit(5);
  const std::string before = Dump(s);
  s.BeginUndoGroup();
  for (int i = 0; i < 4; ++i) {
    s.SetLine(i, u"y" + std::u16string(1, u'0' + i));
    s.SetLineEnd(i, cEndMac);
  }
  s.EndUndoGroup();
  EXPECT_EQ(s.GetUndoCount(), 8);
  s.Undo(false);
  EXPECT_EQ(Dump(s), before);
  // The next step makes the big one old: it goes as a whole.
  s.Redo(false);
  s.SetUndoSoftMark();
  s.SetLine(0, u"z");
  EXPECT_EQ(s.GetUndoCount(), 1);
}

TEST(Undo, ReadOnlyUndoesNothingAndUnknownActionsUnlock) {
  TKwStrings s;
  Load(s, "a\n");
  s.SetLine(0, u"b");
  s.ReadOnly = true;
  s.Undo(true);
  EXPECT_EQ(s.GetLineUtf8(0), "b");
  s.ReadOnly = false;
  TKwUndoItem bad;
  bad.Action = static_cast<TKwEditAction>(9);
  s.UndoList().AddItem(std::move(bad));
  try {
    s.Undo(false);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unknown undo action");
  }
  EXPECT_FALSE(s.UndoList().Locked);
  s.Undo(false);
  EXPECT_EQ(s.GetLineUtf8(0), "a");
}

TEST(Undo, ItemsOfAGroupShareOneCaretSnapshot) {
  TKwStrings s;
  Load(s, std::string(50, '\n'));
  int gets = 0, sets = 0;
  TKwPointArray carets(2000, TPoint{1, 1});  // many carets
  TKwPointArray restored;
  s.OnCaretsGet = [&](TKwPointArray& out) {
    ++gets;
    out = carets;
  };
  s.OnCaretsSet = [&](const TKwPointArray& in) {
    ++sets;
    restored = in;
  };
  s.BeginUndoGroup();
  for (int i = 0; i < 50; ++i) s.SetLine(i, u"t");
  s.EndUndoGroup();
  EXPECT_EQ(gets, 1);
  const TKwUndoItem* first = s.UndoList().GetItem(1);
  const TKwUndoItem* last = s.UndoList().Last();
  ASSERT_TRUE(first->Carets);
  EXPECT_EQ(first->Carets, last->Carets);
  carets.assign(3, TPoint{7, 7});
  s.Undo(false);
  EXPECT_EQ(gets, 2);  // one snapshot for the reverse items of the call
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(restored.size(), 2000u);
  s.Redo(false);
  EXPECT_EQ(restored, carets);
}

TEST(Undo, BlocksOfLinesAreOneItemAndComeBackWithTheirBytes) {
  TKwStrings s;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + (i % 7 ? "\n" : "\r\n");
  bytes += "\xFF tail";
  Load(s, bytes);
  TPoint shift, pos;
  s.SetUndoSoftMark();
  s.DeleteRange(2, 10, 3, 19990, shift, pos);
  EXPECT_EQ(s.Count(), 21);
  EXPECT_LE(s.GetUndoCount(), 4);
  EXPECT_EQ(shift, (TPoint{0, -19980}));
  s.Undo(true);
  EXPECT_EQ(test::SavedBytes(s), bytes);
  EXPECT_FALSE(s.Modified);
  s.Redo(true);
  EXPECT_EQ(s.Count(), 21);
  s.Undo(true);
  EXPECT_EQ(test::SavedBytes(s), bytes);
}

}  // namespace
}  // namespace palimpa
