#include "editor/wrap_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace palimpa {
namespace {

TKwSynWrapItem Row(int ALine, int AChar = 1, int ALen = 5, TKwSynWrapFinal AFinal = cWrapItemFinal) {
  return TKwSynWrapItem{ALine, AChar, ALen, 0, AFinal};
}

// A line with 3 rows, then lines 1, 2 (absent), 4 with one row each.
TKwSynWrapInfo Small() {
  TKwSynWrapInfo w;
  w.Add(Row(0, 1, 4, cWrapItemMiddle));
  w.Add(Row(0, 5, 4, cWrapItemMiddle));
  w.Add(Row(0, 9, 2));
  w.Add(Row(1));
  w.Add(Row(2));
  w.Add(Row(4));
  return w;
}

TEST(WrapInfo, LineLookups) {
  TKwSynWrapInfo w = Small();
  struct Case {
    int line, from, to;
  } cases[] = {{0, 0, 2}, {1, 3, 3}, {2, 4, 4}, {3, -1, -1}, {4, 5, 5}, {5, -1, -1}, {-1, -1, -1}};
  for (auto c : cases) {
    int f, t;
    w.FindIndexesOfLineNumber(c.line, f, t);
    EXPECT_EQ(c.from, f) << c.line;
    EXPECT_EQ(c.to, t) << c.line;
  }
  // A row also holds the position just after its last character.
  EXPECT_EQ(0, w.FindIndexOfCaretPos(0, 0));
  EXPECT_EQ(0, w.FindIndexOfCaretPos(4, 0));
  EXPECT_EQ(1, w.FindIndexOfCaretPos(5, 0));
  EXPECT_EQ(2, w.FindIndexOfCaretPos(99, 0));
  EXPECT_EQ(-1, w.FindIndexOfCaretPos(0, 3));
  EXPECT_TRUE(w.IsItemInitial(0));
  EXPECT_FALSE(w.IsItemInitial(2));
  EXPECT_TRUE(w.IsItemInitial(3));
  EXPECT_TRUE(w.IsItemInitial(6));

  // A hidden line has no rows even when the table has some.
  w.OnCheckLineCollapsed = [](int ALine) { return ALine == 1; };
  int f, t;
  w.FindIndexesOfLineNumber(1, f, t);
  EXPECT_EQ(-1, f);
  EXPECT_EQ(-1, t);

  TKwSynWrapInfo empty;
  empty.FindIndexesOfLineNumber(0, f, t);
  EXPECT_EQ(-1, f);
}

TEST(WrapInfo, ReplaceGrowsAndShrinksInTheMiddle) {
  TKwSynWrapInfo w = Small();
  w.ReplaceItems(3, 3, {Row(1, 1, 3, cWrapItemMiddle), Row(1, 4, 3)});
  ASSERT_EQ(7, w.Count());
  EXPECT_EQ(Row(1, 4, 3), w.Items(4));
  EXPECT_EQ(Row(2), w.Items(5));
  w.ReplaceItems(0, 2, {Row(0, 1, 10)});
  ASSERT_EQ(5, w.Count());
  EXPECT_EQ(Row(0, 1, 10), w.Items(0));
  EXPECT_EQ(Row(1, 1, 3, cWrapItemMiddle), w.Items(1));
}

// Random inserts, deletes, replaces and line moves against a plain vector,
// over enough rows to span many storage blocks: once with every row stored,
// once with whole-line rows (here: one final row of 5 characters) kept as
// nothing but their line.
class WrapInfoRandom : public ::testing::TestWithParam<bool> {};

TEST_P(WrapInfoRandom, MatchesPlainVectorUnderRandomEdits) {
  std::mt19937 rng(7);
  TKwSynWrapInfo w;
  if (GetParam()) w.OnLineLength = [](int32_t) { return 5; };
  std::vector<TKwSynWrapItem> model;
  for (int i = 0; i < 6000; ++i) {
    const int line = i < 3000 ? i / 2 : i - 1500;  // two rows a line, then whole lines
    w.Add(i < 3000 ? Row(line, 1 + (i % 2) * 5, 5, i % 2 ? cWrapItemFinal : cWrapItemMiddle) : Row(line));
    model.push_back(w.Items(i));
  }
  auto check = [&](int AStep) {
    ASSERT_EQ(static_cast<int>(model.size()), w.Count()) << AStep;
    for (int i = 0; i < w.Count(); i += 37) {
      ASSERT_EQ(model[i], w.Items(i)) << AStep << " row " << i;
    }
    if (!model.empty()) {
      ASSERT_EQ(model.back(), w.Items(w.Count() - 1)) << AStep;
    }
  };
  for (int step = 0; step < 800; ++step) {
    const int n = static_cast<int>(model.size());
    const int op = static_cast<int>(rng() % 6);
    const int at = n ? static_cast<int>(rng() % n) : 0;
    // Lines stay non-decreasing: new rows copy the line of their neighbour.
    const int line = n ? model[at].NLineIndex : 0;
    if (op == 0 && n > 0) {
      const int k = 1 + static_cast<int>(rng() % 3000);  // sometimes more than a block
      std::vector<TKwSynWrapItem> rows(k, Row(line, 1, step % 7));
      w.ReplaceItems(at, at, rows);
      model.erase(model.begin() + at);
      model.insert(model.begin() + at, rows.begin(), rows.end());
    } else if (op == 1 && n > 0) {
      const int k = 1 + static_cast<int>(rng() % std::min(n - at, 2500));
      w.ReplaceItems(at, at + k - 1, {});
      model.erase(model.begin() + at, model.begin() + at + k);
    } else if (op == 2) {
      w.Insert(at, Row(line, 2, step));
      model.insert(model.begin() + at, Row(line, 2, step));
    } else if (op == 3) {
      // Lines replaced together: some with rows, some without (they get
      // theirs where their rows would be), some losing all rows, many
      // becoming whole lines.
      const int maxLine = n ? model.back().NLineIndex + 3 : 3;
      std::vector<int> lines;
      const int picks = 1 + static_cast<int>(rng() % 20);
      for (int k = 0; k < picks; ++k) lines.push_back(static_cast<int>(rng() % (maxLine + 1)));
      std::sort(lines.begin(), lines.end());
      lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
      std::vector<TKwSynWrapItem> rows;
      for (int l : lines) {
        // Now and then more rows than a block holds.
        const int k = rng() % 60 == 0 ? 1000 + static_cast<int>(rng() % 200) : static_cast<int>(rng() % 3);
        for (int r = 0; r < k; ++r)
          rows.push_back(Row(l, 1 + r, k == 1 ? 5 : step % 7, r + 1 < k ? cWrapItemMiddle : cWrapItemFinal));
      }
      w.ReplaceLines(lines, rows);
      for (int l : lines) {
        std::erase_if(model, [&](const TKwSynWrapItem& R) { return R.NLineIndex == l; });
        auto at2 = std::find_if(model.begin(), model.end(), [&](const TKwSynWrapItem& R) { return R.NLineIndex > l; });
        std::vector<TKwSynWrapItem> mine;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(mine),
                     [&](const TKwSynWrapItem& R) { return R.NLineIndex == l; });
        model.insert(at2, mine.begin(), mine.end());
      }
      ASSERT_EQ(static_cast<int>(model.size()), w.Count()) << step;
      for (int i = 0; i < w.Count(); ++i) ASSERT_EQ(model[i], w.Items(i)) << step << " row " << i;
    } else if (op == 4) {
      const int k = 1 + static_cast<int>(rng() % 3000);
      w.InsertLines(line + 1, k);
      for (auto& r : model)
        if (r.NLineIndex >= line + 1) r.NLineIndex += k;
    } else {
      const int k = 1 + static_cast<int>(rng() % 2000);
      w.DeleteLines(line, k);
      std::erase_if(model, [&](const TKwSynWrapItem& R) { return R.NLineIndex >= line && R.NLineIndex < line + k; });
      for (auto& r : model)
        if (r.NLineIndex >= line + k) r.NLineIndex -= k;
    }
    check(step);
    if (n > 0 && !model.empty()) {
      const int probe = model[static_cast<int>(rng() % model.size())].NLineIndex;
      int f, t;
      w.FindIndexesOfLineNumber(probe, f, t);
      auto lo = std::find_if(model.begin(), model.end(), [&](auto& r) { return r.NLineIndex == probe; });
      auto hi = std::find_if(lo, model.end(), [&](auto& r) { return r.NLineIndex != probe; });
      ASSERT_EQ(lo - model.begin(), f) << step;
      ASSERT_EQ(hi - model.begin() - 1, t) << step;
      ASSERT_EQ(lo - model.begin(), w.FirstRowFromLine(probe)) << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StoredAndWholeLines, WrapInfoRandom, ::testing::Bool());

// A table filled lazily by a builder answers every lookup as the table
// built at once does, whichever lookup comes first, with lines without rows
// (hidden) and lines of several rows in the part still to build.
TEST(WrapInfo, LookupsBuildPendingRowsFirst) {
  // Line L: no rows when L % 7 == 3, three rows when L % 5 == 0, else whole.
  const int lines = 20000;
  auto rowsOf = [](int ALine, std::vector<TKwSynWrapItem>& AOut) {
    if (ALine % 7 == 3) return;
    if (ALine % 5 != 0) {
      AOut.push_back(Row(ALine));
      return;
    }
    AOut.push_back(Row(ALine, 1, 4, cWrapItemMiddle));
    AOut.push_back(Row(ALine, 5, 4, cWrapItemMiddle));
    AOut.push_back(Row(ALine, 9, 2));
  };
  TKwSynWrapInfo whole;
  whole.OnLineLength = [](int32_t) { return 5; };
  std::vector<TKwSynWrapItem> rows;
  for (int l = 0; l < lines; ++l) rowsOf(l, rows);
  for (const auto& r : rows) whole.Add(r);

  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    TKwSynWrapInfo lazy;
    lazy.OnLineLength = [](int32_t) { return 5; };
    int builds = 0;
    lazy.OnBuildRows = [&](int32_t AThrough) {
      ++builds;
      std::vector<TKwSynWrapItem> some;
      int32_t l = lazy.PendingFrom();
      for (; l <= std::min(AThrough, lines - 1); ++l) rowsOf(l, some);
      for (const auto& r : some) lazy.Add(r);
      lazy.SetPendingFrom(l >= lines ? INT32_MAX : l);
    };
    lazy.SetPendingFrom(0);
    const int kind = round % 6;
    const int probe = static_cast<int>(rng() % (kind < 3 ? lines : rows.size()));
    SCOPED_TRACE(::testing::Message() << "kind " << kind << " probe " << probe);
    int f1, t1, f2, t2;
    switch (kind) {
      case 0:
        lazy.FindIndexesOfLineNumber(probe, f1, t1);
        whole.FindIndexesOfLineNumber(probe, f2, t2);
        EXPECT_EQ(f2, f1);
        EXPECT_EQ(t2, t1);
        break;
      case 1:
        EXPECT_EQ(whole.FirstRowFromLine(probe), lazy.FirstRowFromLine(probe));
        break;
      case 2:
        EXPECT_EQ(whole.FindIndexOfCaretPos(6, probe), lazy.FindIndexOfCaretPos(6, probe));
        break;
      case 3:
        EXPECT_EQ(whole.Items(probe), lazy.Items(probe));
        break;
      case 4:
        EXPECT_EQ(whole.IsItemInitial(probe), lazy.IsItemInitial(probe));
        EXPECT_TRUE(lazy.HasRow(probe));
        EXPECT_FALSE(lazy.HasRow(whole.Count()));
        break;
      default:
        EXPECT_EQ(whole.Count(), lazy.Count());
        break;
    }
    // Only what the lookup needed was built (a last line's rows at most
    // beyond it), and the rest is still right.
    if (kind < 3) {
      EXPECT_LT(lazy.PendingFrom(), probe + 8);
    }
    EXPECT_GE(builds, 1);
    ASSERT_EQ(whole.Count(), lazy.Count());
    for (int i = 0; i < whole.Count(); i += 97) ASSERT_EQ(whole.Items(i), lazy.Items(i)) << i;
  }
}

}  // namespace
}  // namespace palimpa
