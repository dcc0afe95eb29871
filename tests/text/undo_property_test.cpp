// Seeded random edits, then undo and redo of everything: the text, every
// line end and Modified come back exactly, also across a save point.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/line_store.h"
#include "text_test_util.h"

namespace palimpa {
namespace {

using test::Dump;

// Drives the store with one random command per Step. Groups may stay open between steps, so
// CloseGroups has to run before a save or an undo. Some calls draw several arguments at once, and
// C++ leaves their order open, so a seed may give other edits under another compiler.
class RandomEditor {
 public:
  RandomEditor(TKwStrings& s, uint32_t seed) : S_(s), Rng_(seed) {}

  void Step() {
    TPoint shift, pos;
    const int32_t y = Line();
    switch (Pick(14)) {
      case 0: {
        std::u16string t = Text();
        // Setting a line to its own text would still record an undo item.
        if (t != S_.GetLine(y)) S_.SetLine(y, t);
        break;
      }
      case 1: {
        // Gives 1 to 3, so an end is changed but never removed; the last line is left out below.
        auto end = static_cast<TKwLineEnds>(1 + Pick(3));
        if (y + 1 < S_.Count() && S_.GetLineEnd(y) != end) S_.SetLineEnd(y, end);
        break;
      }
      case 2:
        S_.InsertLine(Pick(S_.Count() + 1), Text());
        break;
      case 3:
        S_.DeleteLine(y, true);
        break;
      case 4:
        S_.AddLine(Text());
        break;
      case 5:
        S_.InsertText(Column(y), y, Text() + (Pick(2) ? u"\n" : u"\r\n") + Text(), Pick(4) == 0, shift, pos);
        break;
      case 6:
        S_.InsertText(Column(y), y, Text(), Pick(3) == 0, shift, pos);
        break;
      case 7:
        S_.DeleteLeft(Column(y), y, 1 + Pick(3), shift, pos);
        break;
      case 8:
        S_.DeleteRight(Column(y), y, 1 + Pick(3), shift, pos, Pick(4) != 0);
        break;
      case 9: {
        // From y to the last line: with 5 lines and y = 3, y2 is 3 or 4. The end column may lie
        // past the end of its line.
        int32_t y2 = y + Pick(S_.Count() - y);
        S_.DeleteRange(Column(y), y, Column(y2) + 3, y2, shift, pos);
        break;
      }
      case 10:
        S_.SplitLine(Column(y), y, Pick(2) == 0, Pick(2) ? u"  " : u"", shift, pos);
        break;
      case 11:
        S_.DeleteWholeLine(0, y, shift, pos);
        break;
      case 12:
        S_.DeleteLines(y, 1 + Pick(4), true);
        break;
      case 13:
        // Depth_ keeps an end from coming without its begin; at depth 0 a group is opened.
        if (Depth_ > 0 && Pick(2)) {
          S_.EndUndoGroup();
          --Depth_;
        } else {
          S_.BeginUndoGroup();
          ++Depth_;
        }
        break;
    }
    // Only about one command in three is followed by a mark, so steps of several commands occur
    // too.
    if (Pick(3) == 0) S_.SetUndoSoftMark();
  }

  void CloseGroups() {
    for (; Depth_ > 0; --Depth_) S_.EndUndoGroup();
  }

 private:
  // 0 to n - 1; n must be positive, as 0 would divide by zero. Line() therefore needs a store with
  // at least one line.
  int32_t Pick(int32_t n) { return static_cast<int32_t>(Rng_() % static_cast<uint32_t>(n)); }
  int32_t Line() { return Pick(S_.Count()); }
  // Reaches one column past the end: 0 to 4 for "abc".
  int32_t Column(int32_t y) { return y < S_.Count() ? Pick(S_.GetLineLength(y) + 2) : 0; }
  std::u16string Text() {
    // Includes a surrogate pair and the escape of the undecodable byte FF; two empty pieces give
    // an empty text.
    static const std::u16string pieces[] = {u"", u"a", u"xyz", u"\u00E4", u"\U0001F600", u"\xDCFF", u" "};
    return pieces[Pick(7)] + pieces[Pick(7)];
  }

  TKwStrings& S_;
  std::mt19937 Rng_;
  int Depth_ = 0;
};

// Undoes (or redoes) until the list has nothing more to give.
template <class F>
int RunAll(TKwStrings& s, F&& call, const std::string& savedDump, bool& sawSavePoint) {
  int calls = 0;
  while (true) {
    // A call that changes neither count has found nothing to do and ends the loop; the returned
    // number includes it.
    auto before = std::make_pair(s.GetUndoCount(), s.GetRedoCount());
    call();
    ++calls;
    if (!s.Modified) {
      EXPECT_EQ(Dump(s), savedDump);
      sawSavePoint = true;
    }
    if (std::make_pair(s.GetUndoCount(), s.GetRedoCount()) == before || calls > 100000) return calls;
  }
}

TEST(UndoProperty, RandomEditsUndoAndRedoExactly) {
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const bool grouped = seed % 2 == 0;
    const bool saveInTheMiddle = seed % 3 == 0;
    TKwStrings s;
    test::Load(s, "first\r\nsecond\n\xFF third\rlast");
    RandomEditor editor(s, seed);
    const std::string initial = Dump(s);
    std::string savedDump = initial;
    for (int i = 0; i < 300; ++i) {
      editor.Step();
      if (saveInTheMiddle && i == 150) {
        // An open group would reach across the save point.
        editor.CloseGroups();
        // The load's mark must go first, or undoing back to it would report unmodified with a text
        // other than savedDump.
        s.UndoList().DeleteUnmodifiedMarks();
        s.RedoList().DeleteUnmodifiedMarks();
        s.SetModified(false);
        s.SetUndoSoftMark();  // the next command starts a step, as in the editor
        savedDump = Dump(s);
      }
    }
    editor.CloseGroups();
    const std::string final = Dump(s);
    bool sawSavePoint = false;
    RunAll(
        s, [&] { s.Undo(grouped); }, savedDump, sawSavePoint);
    ASSERT_EQ(Dump(s), initial) << "seed " << seed;
    EXPECT_EQ(s.Modified, saveInTheMiddle && savedDump != initial) << "seed " << seed;
    if (saveInTheMiddle) {
      EXPECT_TRUE(sawSavePoint) << "seed " << seed;
    }
    RunAll(
        s,
        [&] {
          // Starts a step for each redo, so the undo run below has separate steps to take back.
          s.SetUndoSoftMark();
          s.Redo(grouped);
        },
        savedDump, sawSavePoint);
    ASSERT_EQ(Dump(s), final) << "seed " << seed;
    // And back once more through the redone history.
    RunAll(
        s, [&] { s.Undo(grouped); }, savedDump, sawSavePoint);
    ASSERT_EQ(Dump(s), initial) << "seed " << seed;
  }
}

}  // namespace
}  // namespace palimpa
