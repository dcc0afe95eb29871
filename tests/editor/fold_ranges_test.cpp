/*
 * Tests the list of fold ranges on its own, with no editor around it. The first tests fix small
 * cases by hand: which records are refused, what order the list keeps, and which range counts as
 * the parent of another. The last one builds random lists and asks each question twice, once
 * through the list's index and once through a walk over the ranges, and the answers must agree.
 * Its generator has a fixed seed, so a failing round comes back on the next run.
 */
#include "editor/fold_ranges.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "fold_reference_fixture.h"

namespace palimpa {
namespace {

TEST(FoldRanges, CreateRejectsBadRangesWithTheirLines) {
  // Arguments count lines from 0 and messages from 1, so Y 3 and Y2 5 read as 4..6.
  struct TCase {
    int X, Y, Y2;
    const char* Message;
  };
  const TCase cases[] = {
      {0, 3, 5, "Incorrect range with x<=0: 4..6"},
      {1, -1, 5, "Incorrect range with y<0: 0..6"},
      {1, 5, 3, "Incorrect range with y>y2: 6..4"},
      {-2, -1, -3, "Incorrect range with x<=0: 0..-2"},  // the first failed check wins
  };
  for (const TCase& c : cases) {
    try {
      TKwSynRange::Create(c.X, c.Y, c.Y2, false);
      // Reached only when Create lets the bad range through.
      ADD_FAILURE() << c.Message;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(c.Message, e.what());
    }
  }
  TKwSynRanges ranges;
  EXPECT_THROW(ranges.Add(1, 4, 2, false, ""), std::invalid_argument);
  // A refused Add must leave no half-made record behind.
  EXPECT_EQ(0, ranges.Count());
  // Mode 4 lies just past the modes 0 to 3 that the random test passes.
  EXPECT_THROW(ranges.FindRanges(0, 0, -1, false, false, 4), std::invalid_argument);
  EXPECT_EQ("3..8", TKwSynRange::Create(1, 2, 7, true).GetText());
}

TEST(FoldRanges, KeepsLineOrderWhateverTheWayRangesCome) {
  TKwSynRanges ranges;
  ranges.Add(1, 10, 20, false, "a");
  ranges.Add(1, 2, 5, false, "b");         // before the first
  ranges.Insert(0, 3, 10, 30, true, "c");  // widest first on line 10
  ranges.Insert(1, 1, 40, 41, false, "");  // index 1 breaks the order: goes last
  ASSERT_EQ(4, ranges.Count());
  const char* hints[] = {"b", "c", "a", ""};
  const int lines[][2] = {{2, 5}, {10, 30}, {10, 20}, {40, 41}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(hints[i], ranges.Hint(i));
    EXPECT_EQ(lines[i][0], ranges.Items(i).Y);
    EXPECT_EQ(lines[i][1], ranges.Items(i).Y2);
  }
  EXPECT_EQ(2, ranges.IndexOf(&ranges.Items(2)));
  EXPECT_EQ(-1, ranges.IndexOf(nullptr));

  std::vector<TKwSynRange> batch(3);
  // The hints of a batch share one string, and each record points at its slice: start 5 with
  // length 5 gives "inner".
  std::string hints2 = "outerinner";
  batch[0] = TKwSynRange::Create(5, 7, 9, false);
  batch[0].HintStart = 5, batch[0].HintLength = 5;
  batch[1] = TKwSynRange::Create(1, 0, 12, true);
  batch[1].HintStart = 0, batch[1].HintLength = 5;
  batch[2] = TKwSynRange::Create(2, 3, 3, false);
  ranges.Assign(std::move(batch), std::move(hints2));
  ASSERT_EQ(3, ranges.Count());
  EXPECT_EQ("outer", ranges.Hint(0));
  EXPECT_EQ("", ranges.Hint(1));
  EXPECT_EQ("inner", ranges.Hint(2));
  // Records breaking the rules are left out of a bulk hand-over.
  std::vector<TKwSynRange> bad(4);
  bad[0].X = 0, bad[1].Y = -1, bad[2].Y = 5, bad[2].Y2 = 4;
  // This hint would end at 2 + 9 = 11, past the 3 characters of "abc".
  bad[3].HintStart = 2, bad[3].HintLength = 9, bad[3].Y2 = 3;
  TKwSynRanges broken;
  broken.Assign(std::move(bad), std::string("abc"));
  EXPECT_EQ(0, broken.Count());
  ranges.SetHint(1, "changed");
  EXPECT_EQ("changed", ranges.Hint(1));
  // Giving text to a range that had none must not shift its neighbour's hint.
  EXPECT_EQ("inner", ranges.Hint(2));
}

TEST(FoldRanges, NestingIndexOfSameLineStartsAndLineSharingBlocks) {
  // 0: 0..20 (x1)   1: 2..8 (x3)   2: 2..6 (x9, same first line)
  // 3: 4..5        4: 8..12 (starts where 1 ends)   5: 14..14 simple
  TKwSynRanges r;
  r.Add(1, 0, 20, false, "");
  r.Add(3, 2, 8, false, "");
  r.Add(9, 2, 6, false, "");
  r.Add(1, 4, 5, false, "");
  r.Add(1, 8, 12, false, "");
  r.Add(1, 14, 14, false, "");
  EXPECT_EQ(-1, r.Parent(0));
  EXPECT_EQ(0, r.Parent(1));
  EXPECT_EQ(1, r.Parent(2));
  EXPECT_EQ(2, r.Parent(3));
  EXPECT_EQ(0, r.Parent(4));
  EXPECT_EQ(-1, r.Parent(5));
  EXPECT_EQ((std::vector<int32_t>{0}), std::vector<int32_t>(r.Children(-1).begin(), r.Children(-1).end()));
  EXPECT_EQ((std::vector<int32_t>{1, 4}), std::vector<int32_t>(r.Children(0).begin(), r.Children(0).end()));
  // Depth counts the steps up to the top: 3 to 2 to 1 to 0.
  EXPECT_EQ(3, r.Depth(3));
  EXPECT_EQ(1, r.FindRangeWithPlusAtLine(2));
  EXPECT_EQ(-1, r.FindRangeWithPlusAtLine(14));  // simple ranges have no plus
  EXPECT_EQ(-1, r.FindRangeWithPlusAtLine(3));
  // After a change the index follows.
  r.Delete(1);
  // Indexes above the deleted one move down: 2..6 is now 1, and 4..5 is now 2 with 2..6 as its
  // parent.
  EXPECT_EQ(0, r.Parent(1));
  EXPECT_EQ(1, r.Parent(2));
}

TEST(FoldRanges, IndexedSearchesMatchThePlainOnesOnRandomRanges) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 60; ++round) {
    TKwSynRanges r;
    const int lines = 10 + round * 3;
    const int count = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < count; ++i) {
      const int y = static_cast<int>(rng() % static_cast<unsigned>(lines));
      // An added length of 0 gives simple ranges, so the searches also meet those.
      const int y2 = std::min(lines, y + static_cast<int>(rng() % 12));
      r.Add(1 + static_cast<int>(rng() % 3), y, y2, false, "");
      if (rng() % 3 == 0) r.SetFolded(r.Count() - 1, true);
    }
    for (int probe = 0; probe < 40; ++probe) {
      // Runs from -1 to lines, so probes also fall before the first line and after the last start.
      const int l1 = static_cast<int>(rng() % static_cast<unsigned>(lines + 2)) - 1;
      const int l2 = l1 + static_cast<int>(rng() % 4);
      // -1 stands for no outer range, the rest are valid indexes.
      const int range = static_cast<int>(rng() % static_cast<unsigned>(count + 1)) - 1;
      for (int mode = 0; mode < 4; ++mode)
        for (int flags = 0; flags < 4; ++flags)
          ASSERT_EQ(PlainFindRanges(r, l1, l2, range, flags & 1, flags & 2, mode),
                    r.FindRanges(l1, l2, range, flags & 1, flags & 2, mode))
              << "round " << round << " lines " << l1 << ".." << l2 << " range " << range << " mode " << mode;
      int plain = -1;
      for (int i = 0; i < r.Count() && plain < 0; ++i)
        if (!r.Items(i).IsSimple() && r.Items(i).Y == l1) plain = i;
      ASSERT_EQ(plain, r.FindRangeWithPlusAtLine(l1));
    }
  }
}

}  // namespace
}  // namespace palimpa
