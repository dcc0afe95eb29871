// The flat text buffer: line starts from every set-up path, conversion
// between offsets and positions, and the distances to line borders.
#include "text/string_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/line_store.h"
#include "text_test_util.h"

namespace palimpa {
namespace {

using Starts = std::vector<int32_t>;

// The lines "abc" and "def", each followed by LF.
TKwStringBuffer TwoLines() {
  TKwStringBuffer b;
  const int32_t lengths[] = {3, 3};
  b.SetupFromLineLengths(u"abc\ndef\n", lengths);
  return b;
}

TEST(StringBuffer, SetupFromLineLengths) {
  TKwStringBuffer b = TwoLines();
  EXPECT_EQ(b.LineStarts(), (Starts{0, 4, 8}));
  EXPECT_EQ(b.Count(), 3);
  EXPECT_EQ(b.LineEndLength(), 1);
  EXPECT_EQ(b.GetLineLength(0), 3);
  EXPECT_EQ(b.GetLineLength(1), 3);
  EXPECT_EQ(b.GetLineLength(2), 0);
  EXPECT_EQ(b.GetLineLength(-1), 0);

  // The last line without its LF: the text is padded so that no start lies
  // beyond it.
  const int32_t lengths[] = {1, 2};
  b.SetupFromLineLengths(u"a\nbc", lengths);
  EXPECT_EQ(b.Text(), u"a\nbc\n");
  EXPECT_EQ(b.LineStarts(), (Starts{0, 2, 5}));

  b.SetupFromLineLengths(u"", {});
  EXPECT_EQ(b.Count(), 1);
  EXPECT_EQ(b.OffsetToCaret(3), (TPoint{3, 0}));
}

TEST(StringBuffer, OffsetToCaret) {
  const TKwStringBuffer b = TwoLines();
  struct Case {
    int32_t Offset;
    TPoint Pos;
  };
  const Case cases[] = {
      {0, {0, 0}},  {-5, {0, 0}}, {2, {2, 0}}, {3, {3, 0}},  // on the LF: the end of the line
      {4, {0, 1}},  {7, {3, 1}},  {8, {0, 2}},               // the total length: the line after the last
      {10, {6, 1}},                                          // beyond: in the last line, past its end
  };
  for (const Case& c : cases) EXPECT_EQ(b.OffsetToCaret(c.Offset), c.Pos) << c.Offset;
}

TEST(StringBuffer, CaretToOffset) {
  const TKwStringBuffer b = TwoLines();
  struct Case {
    TPoint Pos;
    int32_t Offset;
  };
  const Case cases[] = {
      {{0, 0}, 0},  {{2, 1}, 6},   {{10, 0}, 3},
      {{3, 1}, 7},  {{0, 2}, 8},   {{5, 2}, 8},  // the extra entry: the total length
      {{0, 3}, -1}, {{0, -1}, -1}, {{-1, 0}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(b.CaretToOffset(c.Pos), c.Offset) << c.Pos.X << "," << c.Pos.Y;
}

TEST(StringBuffer, EmptyBuffer) {
  TKwStringBuffer b;
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.OffsetToCaret(5), (TPoint{0, -1}));
  EXPECT_EQ(b.OffsetToCaret(0), (TPoint{0, 0}));
  EXPECT_EQ(b.CaretToOffset({0, 0}), -1);
  EXPECT_EQ(b.GetLineLength(0), 0);
  EXPECT_EQ(b.DistanceToLineStart(1), 0);
  EXPECT_EQ(b.DistanceToLineEnd(0), 0);
}

TEST(StringBuffer, SetCount) {
  TKwStringBuffer b = TwoLines();
  try {
    b.SetCount(-1);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "StringBuffer Count<0");
  }
  EXPECT_EQ(b.Count(), 3);
  b.SetCount(2);
  EXPECT_EQ(b.LineStarts(), (Starts{0, 4}));
  b.SetCount(4);  // new entries never make a start fall
  EXPECT_EQ(b.LineStarts(), (Starts{0, 4, 4, 4}));
  EXPECT_EQ(b.GetLineLength(1), 0);
  EXPECT_EQ(b.OffsetToCaret(6), (TPoint{2, 2}));  // beyond the total: the last line
}

TEST(StringBuffer, SetupFromText) {
  struct Case {
    const char* Name;
    std::u16string In, Flat;
    Starts LineStarts;
  };
  const Case cases[] = {
      {"mixed line ends", u"ab\r\ncd\ne\rf", u"ab\ncd\ne\nf\n", {0, 3, 6, 8, 10}},
      {"a final break ends the last line", u"ab\n", u"ab\n", {0, 3}},
      {"empty lines are kept", u"\n\nx\r\r\n", u"\n\nx\n\n", {0, 1, 2, 4, 5}},
      {"CR CR LF is two breaks", u"a\r\r\nb", u"a\n\nb\n", {0, 2, 3, 5}},
      {"blanks around text stay", u"  a \t", u"  a \t\n", {0, 6}},
      {"lengths count UTF-16 units", u"\U0001F600x\ny", u"\U0001F600x\ny\n", {0, 4, 6}},
      {"only blanks and breaks: empty", u" \t\r\n \n", u"", {}},
      {"empty", u"", u"", {}},
  };
  for (const Case& c : cases) {
    TKwStringBuffer b;
    b.SetupFromText(c.In);
    EXPECT_EQ(b.Text(), c.Flat) << c.Name;
    EXPECT_EQ(b.LineStarts(), c.LineStarts) << c.Name;
  }
}

// Every fill path gives the same buffer, and a refill reuses the memory.
TEST(StringBuffer, FillPathsAgree) {
  const std::vector<std::u16string> lines = {u"first", u"", u"\U0001F600 wide", u"\tlast"};
  std::vector<std::u16string_view> views(lines.begin(), lines.end());
  std::vector<int32_t> lengths;
  std::u16string joined;
  for (const std::u16string& line : lines) {
    lengths.push_back(static_cast<int32_t>(line.size()));
    joined += line + u'\n';
  }
  TKwStringBuffer fromLengths, fromViews, fromCallback, fromText;
  fromLengths.SetupFromLineLengths(joined, lengths);
  fromViews.SetupFromLines(views);
  fromCallback.SetupFromLines(static_cast<int32_t>(lines.size()),
                              [&](int32_t i, std::u16string& out) { out += lines[static_cast<size_t>(i)]; });
  fromText.SetupFromText(joined);
  for (const TKwStringBuffer* b : {&fromViews, &fromCallback, &fromText}) {
    EXPECT_EQ(b->Text(), fromLengths.Text());
    EXPECT_EQ(b->LineStarts(), fromLengths.LineStarts());
  }
  // The emoji line: later offsets still match the text.
  EXPECT_EQ(fromViews.Text().substr(static_cast<size_t>(fromViews.CaretToOffset({0, 3})), 5), u"\tlast");
  EXPECT_EQ(fromViews.OffsetToCaret(fromViews.CaretToOffset({3, 3})), (TPoint{3, 3}));

  const char16_t* storage = fromViews.Text().data();
  fromViews.SetupFromLines(std::span(views).first(2));
  EXPECT_EQ(fromViews.Text(), u"first\n\n");
  EXPECT_EQ(fromViews.Text().data(), storage);
  fromViews.SetupFromLines({});
  EXPECT_EQ(fromViews.Count(), 1);
}

// Random line replacements give the buffer a full refill would give.
TEST(StringBuffer, ReplaceLinesMatchesRefill) {
  std::mt19937 rng(5);
  const std::u16string pieces[] = {u"", u"a", u"bc", u"\U0001F600", u"def\tg"};
  auto randomLine = [&] { return pieces[rng() % 5] + pieces[rng() % 5]; };
  std::vector<std::u16string> model;
  TKwStringBuffer b;  // starts empty: no lines
  for (int step = 0; step < 400; ++step) {
    const int32_t lines = static_cast<int32_t>(model.size());
    const int32_t first = static_cast<int32_t>(rng() % static_cast<uint32_t>(lines + 1));
    const int32_t oldCount = static_cast<int32_t>(rng() % static_cast<uint32_t>(std::min(lines - first, 3) + 1));
    std::vector<std::u16string> added(rng() % 4);
    for (std::u16string& line : added) line = randomLine();
    b.ReplaceLines(first, oldCount, static_cast<int32_t>(added.size()),
                   [&](int32_t i, std::u16string& out) { out += added[static_cast<size_t>(i)]; });
    model.erase(model.begin() + first, model.begin() + first + oldCount);
    model.insert(model.begin() + first, added.begin(), added.end());

    TKwStringBuffer expected;
    expected.SetupFromLines(std::vector<std::u16string_view>(model.begin(), model.end()));
    ASSERT_EQ(b.Text(), expected.Text()) << "step " << step;
    ASSERT_EQ(b.LineStarts(), expected.LineStarts()) << "step " << step;
  }
}

// A plain model of the buffer: the text as one string and its line starts.
struct TPlainText {
  std::u16string Text;
  Starts LineStarts;

  explicit TPlainText(const std::vector<std::u16string>& lines) {
    LineStarts.push_back(0);
    for (const std::u16string& line : lines) {
      Text += line + u'\n';
      LineStarts.push_back(static_cast<int32_t>(Text.size()));
    }
  }
  TPoint OffsetToCaret(int32_t offset) const {
    if (offset <= 0) return {0, 0};
    const int32_t last = static_cast<int32_t>(LineStarts.size()) - 1;
    if (offset == LineStarts.back()) return {0, last};
    int32_t line = 0;
    for (int32_t k = 0; k < std::max(last, 1); ++k)
      if (LineStarts[static_cast<size_t>(k)] <= offset) line = k;
    return {offset - LineStarts[static_cast<size_t>(line)], line};
  }
  int32_t ToLineStart(int32_t offset) const {
    if (offset <= 0 || offset > static_cast<int32_t>(Text.size())) return 0;
    const size_t lf = Text.rfind(u'\n', static_cast<size_t>(offset - 1));
    return lf == std::u16string::npos ? offset : offset - static_cast<int32_t>(lf) - 1;
  }
  int32_t ToLineEnd(int32_t offset) const {
    if (offset < 0 || offset >= static_cast<int32_t>(Text.size())) return 0;
    const size_t lf = Text.find(u'\n', static_cast<size_t>(offset) + 1);
    return static_cast<int32_t>((lf == std::u16string::npos ? Text.size() : lf) - static_cast<size_t>(offset) - 1);
  }
};

// What the buffer answers without closing its gaps against the plain model:
// every unit through the view, runs across the split, line starts and
// lengths, and the conversions and distances at offsets all over the text.
void ExpectSameAsPlain(const TKwStringBuffer& b, const TPlainText& plain, std::mt19937& rng) {
  const int32_t length = static_cast<int32_t>(plain.Text.size());
  ASSERT_EQ(b.Length(), length);
  ASSERT_EQ(b.Count(), static_cast<int32_t>(plain.LineStarts.size()));
  const TKwFlatTextView view = b.View();
  for (int32_t i = 0; i < length; ++i) ASSERT_EQ(view[i], plain.Text[static_cast<size_t>(i)]) << "unit " << i;
  // Seven units from three before the split: one string joined, a view cut
  // at the split.
  const int32_t from = std::max(view.Split() - 3, 0);
  const std::u16string seven = plain.Text.substr(static_cast<size_t>(from), 7);
  EXPECT_EQ(view.Copy(from, 7), seven);
  EXPECT_EQ(view.Slice(from, 7), seven.substr(0, view.Split() > from ? static_cast<size_t>(view.Split() - from) : 7));
  for (size_t k = 0; k < plain.LineStarts.size(); ++k) {
    const int32_t line = static_cast<int32_t>(k);
    ASSERT_EQ(b.LineStart(line), plain.LineStarts[k]) << "line " << k;
    const int32_t len = k + 1 < plain.LineStarts.size() ? plain.LineStarts[k + 1] - plain.LineStarts[k] - 1 : 0;
    ASSERT_EQ(b.GetLineLength(line), len) << "line " << k;
  }
  for (int probe = 0; probe < 40; ++probe) {
    const int32_t offset = static_cast<int32_t>(rng() % static_cast<uint32_t>(length + 4)) - 2;
    SCOPED_TRACE(::testing::Message() << "offset " << offset);
    const TPoint pos = b.OffsetToCaret(offset);
    ASSERT_EQ(pos, plain.OffsetToCaret(offset));
    if (offset >= 0 && offset <= length) {
      ASSERT_EQ(b.CaretToOffset(pos), offset);
    }
    ASSERT_EQ(b.DistanceToLineStart(offset), plain.ToLineStart(offset));
    ASSERT_EQ(b.DistanceToLineEnd(offset), plain.ToLineEnd(offset));
  }
}

// Random line replacements and gap moves, checked through the reads that
// leave the gaps where they are; now and then the whole text and the line
// starts are taken as they are (which closes the gaps) and compared too.
TEST(StringBuffer, GappedBufferMatchesPlainTextUnderRandomEdits) {
  std::mt19937 rng(17);
  const std::u16string pieces[] = {u"", u"a", u"bc", u"\U0001F600", u"def\tg", u"\n"};
  std::vector<std::u16string> model = {u"one", u"two", u"three"};
  TKwStringBuffer b;
  b.SetupFromLines(std::vector<std::u16string_view>(model.begin(), model.end()));
  for (int step = 0; step < 500; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    const int32_t lines = static_cast<int32_t>(model.size());
    const int32_t first = static_cast<int32_t>(rng() % static_cast<uint32_t>(lines + 1));
    const int32_t oldCount = static_cast<int32_t>(rng() % static_cast<uint32_t>(std::min(lines - first, 3) + 1));
    std::vector<std::u16string> added(rng() % 4);
    // Lines without a line break inside (a break would make two lines).
    for (std::u16string& line : added) line = pieces[rng() % 5] + pieces[rng() % 5] + pieces[rng() % 5];
    // Now and then one very long line, so the gap has to grow.
    if (step % 97 == 0 && !added.empty()) added[0] = std::u16string(5000 + step, u'w');
    b.ReplaceLines(first, oldCount, static_cast<int32_t>(added.size()),
                   [&](int32_t i, std::u16string& out) { out += added[static_cast<size_t>(i)]; });
    model.erase(model.begin() + first, model.begin() + first + oldCount);
    model.insert(model.begin() + first, added.begin(), added.end());
    if (rng() % 3 == 0) b.PlaceGap(static_cast<int32_t>(rng() % static_cast<uint32_t>(b.Length() + 2)));

    const TPlainText plain(model);
    ExpectSameAsPlain(b, plain, rng);
    if (HasFatalFailure()) return;
    if (rng() % 10 == 0) {
      ASSERT_EQ(b.Text(), plain.Text);
      ASSERT_EQ(b.LineStarts(), plain.LineStarts);
      ExpectSameAsPlain(b, plain, rng);  // closed now
    }
  }
}

TEST(StringBuffer, ViewReadsAcrossTheGap) {
  TKwStringBuffer b = TwoLines();  // "abc\ndef\n"
  b.ReplaceLines(1, 1, 1, [](int32_t, std::u16string& out) { out += u"xyz!"; });
  b.PlaceGap(2);
  const TKwFlatTextView v = b.View();
  ASSERT_EQ(v.Split(), 2);
  EXPECT_FALSE(v.Contiguous());
  EXPECT_EQ(v.Copy(0, 100), u"abc\nxyz!\n");
  EXPECT_EQ(v.Copy(1, 3), u"bc\n");
  EXPECT_EQ(v.Slice(0, 2), u"ab");
  EXPECT_EQ(v.Slice(1, 3), u"b") << "a run across the split is cut there";
  EXPECT_EQ(v.Slice(2, 5), u"c\nxyz");
  EXPECT_EQ(v.Slice(-4, 1), u"a");
  EXPECT_EQ(v.Slice(8, 9), u"\n");
  EXPECT_EQ(v.Copy(9, 1), u"");
  b.PlaceGap(-3);  // clipped: the whole text after the gap
  EXPECT_TRUE(b.View().Contiguous());
  EXPECT_EQ(b.View().Slice(0, 100), u"abc\nxyz!\n");
  b.PlaceGap(1000);  // clipped to the end: contiguous in front of it
  EXPECT_TRUE(b.View().Contiguous());
  EXPECT_EQ(b.Text(), u"abc\nxyz!\n");

  const std::u16string plain = u"plain";
  const TKwFlatTextView fromString(plain);
  EXPECT_TRUE(fromString.Contiguous());
  EXPECT_EQ(fromString.Slice(1, 3), u"lai");
  EXPECT_EQ(fromString[4], u'n');
}

TEST(StringBuffer, ReplaceLinesRejectsBadRanges) {
  TKwStringBuffer b = TwoLines();
  const auto none = [](int32_t, std::u16string&) {};
  const std::pair<int32_t, int32_t> bad[] = {{-1, 0}, {3, 0}, {0, 3}, {1, 2}, {0, -1}};
  for (auto [first, oldCount] : bad) {
    SCOPED_TRACE(::testing::Message() << "lines " << first << ", " << oldCount);
    try {
      b.ReplaceLines(first, oldCount, 0, none);
      ADD_FAILURE() << first << "," << oldCount;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "StringBuffer line range out of bounds");
    }
  }
  EXPECT_THROW(b.ReplaceLines(0, 0, -1, none), std::runtime_error);
  // A failing line source leaves the buffer as it was.
  const auto eraser = [](int32_t i, std::u16string& out) {
    if (i == 0)
      out += u"x";
    else
      out.clear();
  };
  EXPECT_THROW(b.ReplaceLines(0, 1, 2, eraser), std::runtime_error);
  EXPECT_EQ(b.Text(), u"abc\ndef\n");
  EXPECT_EQ(b.LineStarts(), (Starts{0, 4, 8}));
  b.ReplaceLines(2, 0, 1, [](int32_t, std::u16string& out) { out += u"end"; });  // append a line
  EXPECT_EQ(b.Text(), u"abc\ndef\nend\n");

  // The same with both gaps open in the middle: nothing moves on a throw.
  b.ReplaceLines(1, 1, 1, [](int32_t, std::u16string& out) { out += u"DEF"; });
  EXPECT_THROW(b.ReplaceLines(0, 2, 2, eraser), std::runtime_error);
  EXPECT_THROW(b.ReplaceLines(0, 1, 1, [](int32_t, std::u16string&) { throw std::logic_error("source failed"); }),
               std::logic_error);
  EXPECT_EQ(b.View().Copy(0, 100), u"abc\nDEF\nend\n");
  EXPECT_EQ(b.LineStart(2), 8);
  EXPECT_EQ(b.LineStarts(), (Starts{0, 4, 8, 12}));
}

// The fill straight from a text buffer gives what converting its lines one by
// one gives, also as a refill over a longer and then a shorter text.
TEST(StringBuffer, SetupFromStringsMatchesFillingLineByLine) {
  const std::string texts[] = {
      "first\r\n\r\n\xD0\xBF\xD1\x80\xD0\xB8 \xFF\xED\xA0\x80 tail\n" + std::string(300'000, 'w') +
          "\xC3\n\xF0\x9F\x98\x80",
      "a\nbb\n",
      std::string(70'000, 'q') + "\r" + std::string(20, 'r'),
  };
  TKwStringBuffer b;
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::Message() << "text " << (&text - texts));
    TKwStrings s;
    test::Load(s, text);
    b.SetupFromStrings(s);
    TKwStringBuffer expected;
    expected.SetupFromLines(s.Count(), [&](int32_t i, std::u16string& out) { out += s.GetLine(i); });
    ASSERT_EQ(b.Text(), expected.Text());
    ASSERT_EQ(b.LineStarts(), expected.LineStarts());
  }
}

TEST(StringBuffer, LineSourceMayOnlyAppend) {
  TKwStringBuffer b = TwoLines();
  EXPECT_THROW(b.SetupFromLines(2, [](int32_t, std::u16string& out) { out.clear(); }), std::runtime_error);
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.OffsetToCaret(3), (TPoint{0, -1}));
}

// OffsetToCaret against a plain transcription of its search, over random
// line layouts and every offset around the text; CaretToOffset undoes it.
TEST(StringBuffer, OffsetToCaretMatchesLinearSearch) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::vector<int32_t> lengths(rng() % 12);
    std::u16string text;
    for (int32_t& len : lengths) {
      len = static_cast<int32_t>(rng() % 5);
      text += std::u16string(static_cast<size_t>(len), u'x') + u'\n';
    }
    TKwStringBuffer b;
    b.SetupFromLineLengths(text, lengths);
    const Starts& starts = b.LineStarts();
    const int32_t total = starts.back();
    for (int32_t offset = -3; offset <= total + 3; ++offset) {
      TPoint expected{0, 0};
      if (offset > 0) {
        int32_t line = 0;
        if (offset == total) {
          line = b.Count() - 1;
        } else {
          for (int32_t k = 0; k + 1 < b.Count(); ++k)
            if (starts[static_cast<size_t>(k)] <= offset) line = k;
        }
        expected = {offset - starts[static_cast<size_t>(line)], line};
      }
      const TPoint pos = b.OffsetToCaret(offset);
      ASSERT_EQ(pos, expected) << "offset " << offset;
      if (offset >= 0 && offset <= total) {
        ASSERT_EQ(b.CaretToOffset(pos), offset);
      }
    }
  }
}

TEST(StringBuffer, Distances) {
  const TKwStringBuffer b = TwoLines();  // "abc\ndef\n"
  struct Case {
    int32_t Offset, ToStart, ToEnd;
  };
  const Case cases[] = {
      {0, 0, 2}, {2, 2, 0}, {3, 3, 3}, {4, 0, 2}, {6, 2, 0}, {7, 3, 0}, {8, 0, 0}, {9, 0, 0}, {-1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(b.DistanceToLineStart(c.Offset), c.ToStart) << c.Offset;
    EXPECT_EQ(b.DistanceToLineEnd(c.Offset), c.ToEnd) << c.Offset;
  }
}

}  // namespace
}  // namespace palimpa
