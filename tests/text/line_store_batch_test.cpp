// Batched inserts, deletes and line splits at scattered lines against the single
// operations run from the last entry to the first: seeded random texts and
// batches, and the two buffers must agree on everything a listener or the
// undo history can see, also through undo and redo, where the batched
// buffer reverses runs of lines at once and the other one item by item.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "text/line_store.h"
#include "text_test_util.h"

namespace palimpa {
namespace {

// A buffer with listeners that log every event and caret request.
struct TWatched {
  TKwStrings S;
  std::vector<std::string> Log;
  int CaretCalls = 0;

  TWatched() {
    S.OnLineChange = [this](TKwStrings&, int32_t line, TKwLineChangeKind kind) {
      Log.push_back("change " + std::to_string(line) + " " + std::to_string(kind));
    };
    S.OnLineLengthChange = [this](TKwStrings&, int32_t line, int32_t delta) {
      Log.push_back("length " + std::to_string(line) + " " + std::to_string(delta));
    };
    // Each request gives other carets, so the snapshots tell which call made them.
    S.OnCaretsGet = [this](TKwPointArray& carets) {
      ++CaretCalls;
      carets = {{CaretCalls, 0}, {-1, -1}};
      Log.push_back("carets");
    };
    // Logged when the carets change, so that items reversed one by one
    // (each setting its own equal snapshot) log as one set.
    S.OnCaretsSet = [this](const TKwPointArray& carets) {
      if (carets == cNoCarets || carets == LastSet) return;
      LastSet = carets;
      Log.push_back("set carets " + std::to_string(carets[0].X));
    };
  }
  // Stands in for a missing snapshot in the buffer reversed item by item.
  static inline const TKwPointArray cNoCarets = {{-7, -7}};
  TKwPointArray LastSet;
};

std::string DescribeList(const TKwUndoList& list) {
  std::string out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TKwUndoItem& u = *list.GetItem(i);
    out += std::to_string(u.Action) + "@" + std::to_string(u.LineIndex) + " '" + u.Text + "' e" +
           std::to_string(u.LineEnd) + (u.SoftMark ? " S" : "") + (u.HardMark ? " H" : "") + " n" +
           std::to_string(u.LineCount);
    for (const TKwStringItem& line : u.Lines)
      out += " [" + std::string(line.Text()) + "]" + std::to_string(line.LineEnd());
    if (u.Carets && *u.Carets != TWatched::cNoCarets) out += " c" + std::to_string((*u.Carets)[0].X);
    out += "\n";
  }
  return out;
}

// Everything observable of the buffer but its events.
std::string Describe(const TKwStrings& s) {
  std::string out = test::Dump(s) + "\nstates";
  for (int32_t i = 0; i < s.Count(); ++i) out += " " + std::to_string(s.GetLineState(i));
  out += "\nchanged";
  for (int32_t line : s.ChangedLines) out += " " + std::to_string(line);
  out += s.ChangedLinesOverflow ? " overflow" : "";
  out += "\nmodified " + std::to_string(s.Modified) + " count " + std::to_string(s.ChangeCount) + "\ngaps";
  for (int32_t i = 0; i < s.Gaps().Count(); ++i) out += " " + std::to_string(s.Gaps().Items(i)->LineIndex);
  return out + "\nundo\n" + DescribeList(s.UndoList()) + "redo\n" + DescribeList(s.RedoList());
}

class BatchCase {
 public:
  explicit BatchCase(uint32_t seed) : Rng_(seed) {}

  int32_t Pick(int32_t n) { return static_cast<int32_t>(Rng_() % static_cast<uint32_t>(n)); }

  // Short texts with every kind of end, with or without a final one, so
  // that batches often reach the end of the text and its fake line.
  std::string Bytes() {
    static const char* ends[] = {"\r\n", "\n", "\r"};
    std::string bytes;
    const int32_t lines = Pick(8);
    for (int32_t i = 0; i < lines; ++i) {
      bytes += std::string(static_cast<size_t>(Pick(3)), static_cast<char>('a' + i));
      if (Pick(4) != 0) bytes += "\xC3\xA4";  // a two-byte character: UTF-8 and UTF-16 lengths differ
      if (i + 1 < lines || Pick(2)) bytes += ends[Pick(3)];
    }
    return bytes;
  }

  void Prepare(TWatched& w, const std::string& bytes, uint32_t gapSeed) {
    test::Load(w.S, bytes);
    std::mt19937 rng(gapSeed);
    for (int32_t i = 0; i < w.S.Count(); ++i)
      if (rng() % 3 == 0) w.S.Gaps().Add(i, cGapMinSize, nullptr, i);
    // A change before the batch, so that its lines differ in state.
    if (w.S.Count() > 1) w.S.SetLine(1, u"edited");
    // Now and then a text whose last line end lacks the fake line after it.
    if (rng() % 2 == 0) w.S.DeleteFakeLine();
    w.S.SetUndoSoftMark();
    w.Log.clear();
  }

  std::vector<int32_t> Indexes(int32_t count) {
    std::vector<int32_t> at;
    for (int32_t y = 0; y <= count; ++y)
      while (Pick(3) == 0) at.push_back(y);  // equal indexes now and then
    return at;
  }

  std::vector<TKwLineRange> Ranges(int32_t count) {
    std::vector<TKwLineRange> ranges;
    int32_t y = Pick(2);
    while (y < count) {
      const int32_t n = 1 + Pick(std::min(3, count - y));
      ranges.push_back({y, n});
      y += n + Pick(3);
    }
    return ranges;
  }

  // Splits from the last line up, at columns before, inside and past the
  // end of the line; now and then a line past the text, which the batch
  // must leave to the single operations.
  std::vector<TKwLineSplit> Splits(const TKwStrings& s) {
    static const std::u16string indents[] = {u"", u" ", u"\t "};
    std::vector<TKwLineSplit> splits;
    for (int32_t y = s.Count() - (Pick(8) == 0 ? 0 : 1); y >= 0; --y) {
      if (Pick(2) != 0) continue;
      const int32_t length = s.IsIndexValid(y) ? static_cast<int32_t>(s.GetLine(y).size()) : 0;
      splits.push_back({Pick(length + 2), y, indents[Pick(3)]});
    }
    return splits;
  }

  std::u16string Text() {
    static const std::u16string texts[] = {u"", u"new", u"\u00E4\U0001F600"};
    return texts[Pick(3)];
  }

 private:
  std::mt19937 Rng_;
};

// Gives every item a caret snapshot of its own (equal in content, or one
// the listener ignores): an undo then reverses the items one by one, never
// as a run of lines.
void UnshareCarets(TKwStrings& s) {
  for (TKwUndoList* list : {&s.UndoList(), &s.RedoList()})
    for (int32_t i = 0; i < list->Count(); ++i) {
      TKwUndoItem& item = *list->GetItem(i);
      item.Carets = std::make_shared<const TKwPointArray>(item.Carets ? *item.Carets : TWatched::cNoCarets);
    }
}

// The same undo or redo call on both buffers.
template <class F>
void CallBoth(TWatched& batched, TWatched& single, F&& call) {
  UnshareCarets(single.S);
  call(batched.S);
  call(single.S);
}

void ExpectSame(TWatched& batched, TWatched& single, const char* step) {
  SCOPED_TRACE(step);
  EXPECT_EQ(Describe(batched.S), Describe(single.S));
  EXPECT_EQ(batched.Log, single.Log);
  batched.Log.clear();
  single.Log.clear();
}

TEST(LineStoreBatch, EqualsSingleOperationsFromTheLastUp) {
  for (uint32_t seed = 1; seed <= 450; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    BatchCase c(seed);
    const std::string bytes = c.Bytes();
    TWatched batched, single;
    c.Prepare(batched, bytes, seed);
    c.Prepare(single, bytes, seed);
    if (seed % 7 < 2) {
      // No carets to keep: the items carry no snapshot.
      batched.S.OnCaretsGet = nullptr;
      single.S.OnCaretsGet = nullptr;
    }
    const bool grouped = seed % 4 != 0;
    const uint32_t kind = seed % 3;  // inserts, deletes, splits
    const bool forceFakeLine = seed % 5 != 0;
    // Now and then a second batch, one step after the first.
    for (int batch = 0; batch < 1 + static_cast<int>(seed / 2 % 2); ++batch) {
      batched.S.SetUndoSoftMark();
      single.S.SetUndoSoftMark();
      if (grouped) {
        batched.S.BeginUndoGroup();
        single.S.BeginUndoGroup();
      }
      if (kind == 0) {
        const std::vector<int32_t> at = c.Indexes(single.S.Count());
        std::vector<std::u16string> texts;
        for (size_t i = 0; i < at.size(); ++i) texts.push_back(c.Text());
        const TKwLineEnds end = static_cast<TKwLineEnds>(c.Pick(4));
        batched.S.InsertLinesAt(at, texts, end);
        for (size_t i = at.size(); i-- > 0;) single.S.InsertLineWithEnd(at[i], texts[i], end);
      } else if (kind == 2) {
        const std::vector<TKwLineSplit> splits = c.Splits(single.S);
        batched.S.SplitLinesAt(splits);
        TPoint shift, after;
        for (const TKwLineSplit& split : splits)
          single.S.SplitLine(split.X, split.Y, false, split.Indent, shift, after);
      } else {
        const std::vector<TKwLineRange> ranges = c.Ranges(single.S.Count());
        batched.S.DeleteLinesAt(ranges, forceFakeLine);
        for (size_t i = ranges.size(); i-- > 0;) single.S.DeleteLines(ranges[i].From, ranges[i].Count, forceFakeLine);
      }
      if (grouped) {
        batched.S.EndUndoGroup();
        single.S.EndUndoGroup();
      }
    }
    ExpectSame(batched, single, "after the batch");
    CallBoth(batched, single, [](TKwStrings& s) { s.Undo(true); });
    ExpectSame(batched, single, "after the grouped undo");
    CallBoth(batched, single, [](TKwStrings& s) {
      s.SetUndoSoftMark();
      s.Redo(true);
    });
    ExpectSame(batched, single, "after the redo");
    for (int calls = 0; single.S.GetUndoCount() > 1 && calls < 100; ++calls) {
      CallBoth(batched, single, [](TKwStrings& s) { s.Undo(false); });
      ExpectSame(batched, single, "after an undo");
    }
    for (int calls = 0; single.S.GetRedoCount() > 0 && calls < 100; ++calls) {
      CallBoth(batched, single, [](TKwStrings& s) { s.Redo(false); });
      ExpectSame(batched, single, "after a redo");
    }
  }
}

TEST(LineStoreBatch, RefusesTextsThatDoNotMatchTheIndexes) {
  TKwStrings s;
  EXPECT_THROW(s.InsertLinesAt({0, 0}, {u"one"}, cEndUnix), std::invalid_argument);
  EXPECT_EQ(test::Dump(s), "|");
}

}  // namespace
}  // namespace palimpa
