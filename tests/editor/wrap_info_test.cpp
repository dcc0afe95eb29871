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

// Random inserts, deletes, replaces and line shifts against a plain vector,
// over enough rows to span many storage blocks.
TEST(WrapInfo, MatchesPlainVectorUnderRandomEdits) {
  std::mt19937 rng(7);
  TKwSynWrapInfo w;
  std::vector<TKwSynWrapItem> model;
  for (int i = 0; i < 6000; ++i) {
    const int line = i / 2;
    w.Add(Row(line, 1 + (i % 2) * 5, 5, i % 2 ? cWrapItemFinal : cWrapItemMiddle));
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
    const int op = static_cast<int>(rng() % 5);
    const int at = n ? static_cast<int>(rng() % n) : 0;
    // Lines stay non-decreasing: new rows copy the line of their neighbour.
    const int line = n ? model[at].NLineIndex : 0;
    if (op == 0) {
      const int k = 1 + static_cast<int>(rng() % 3000);  // sometimes more than a block
      std::vector<TKwSynWrapItem> rows(k, Row(line, 1, step));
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
      // theirs where their rows would be), some losing all rows.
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
          rows.push_back(Row(l, 1 + r, step % 7, r + 1 < k ? cWrapItemMiddle : cWrapItemFinal));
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
    } else {
      const int delta = static_cast<int>(rng() % 5) - 1;
      w.ShiftLines(line + 1, delta < 0 ? 1 : delta);
      for (auto& r : model)
        if (r.NLineIndex >= line + 1) r.NLineIndex += delta < 0 ? 1 : delta;
    }
    check(step);
    if (n > 0) {
      const int probe = model[static_cast<int>(rng() % model.size())].NLineIndex;
      int f, t;
      w.FindIndexesOfLineNumber(probe, f, t);
      auto lo = std::find_if(model.begin(), model.end(), [&](auto& r) { return r.NLineIndex == probe; });
      auto hi = std::find_if(lo, model.end(), [&](auto& r) { return r.NLineIndex != probe; });
      ASSERT_EQ(lo - model.begin(), f) << step;
      ASSERT_EQ(hi - model.begin() - 1, t) << step;
    }
  }
}

}  // namespace
}  // namespace palimpa
