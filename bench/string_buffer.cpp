// Flat text buffer: filling it from a 100 M-unit, 2-million-line document,
// replacing lines in it, and offset-to-position conversion. References in
// the same run: copying the same lines into a reused string, the same line
// edits in one contiguous string with a plain array of starts, and
// std::upper_bound over the same starts.
#include "text/string_buffer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using palimpa::TKwStringBuffer;

constexpr int32_t kLines = 2'000'000;
constexpr size_t kLineLength = 49;  // + LF: 100 M units in all

const std::vector<std::u16string>& Document() {
  static const std::vector<std::u16string> lines = [] {
    std::vector<std::u16string> out;
    out.reserve(kLines);
    std::mt19937 rng(1);
    for (int32_t i = 0; i < kLines; ++i) {
      std::u16string line(kLineLength - 8 + rng() % 17, u' ');
      for (char16_t& c : line) c = static_cast<char16_t>(u'a' + rng() % 26);
      out.push_back(std::move(line));
    }
    return out;
  }();
  return lines;
}

size_t TotalUnits() {
  size_t total = 0;
  for (const std::u16string& line : Document()) total += line.size() + 1;
  return total;
}

// The refill after an edit: the buffer keeps its memory.
void SetupFromLinesCallback(benchmark::State& state) {
  const auto& lines = Document();
  const size_t total = TotalUnits();
  TKwStringBuffer buffer;
  for (auto _ : state) {
    buffer.SetupFromLines(
        kLines, [&](int32_t i, std::u16string& out) { out += lines[static_cast<size_t>(i)]; }, total);
    benchmark::DoNotOptimize(buffer.Text().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total * sizeof(char16_t)));
}
BENCHMARK(SetupFromLinesCallback)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A new buffer each time: the page faults of 200 MB of fresh memory dominate.
void SetupFromLinesFreshBuffer(benchmark::State& state) {
  const auto& lines = Document();
  const std::vector<std::u16string_view> views(lines.begin(), lines.end());
  for (auto _ : state) {
    TKwStringBuffer buffer;
    buffer.SetupFromLines(views);
    benchmark::DoNotOptimize(buffer.Text().data());
  }
}
BENCHMARK(SetupFromLinesFreshBuffer)->Unit(benchmark::kMillisecond);

// Reference: the same lines appended to a reused string, no line table.
void ReferenceAppendLines(benchmark::State& state) {
  const auto& lines = Document();
  std::u16string text;
  text.reserve(TotalUnits());
  for (auto _ : state) {
    text.clear();
    for (const std::u16string& line : lines) {
      text += line;
      text += u'\n';
    }
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(ReferenceAppendLines)->Unit(benchmark::kMillisecond);

// Where an edit falls: the first line, the middle one or the last.
constexpr int32_t kTop = 0, kMiddle = kLines / 2, kEnd = kLines - 1;

TKwStringBuffer FilledBuffer() {
  TKwStringBuffer buffer;
  buffer.SetupFromLines(std::vector<std::u16string_view>(Document().begin(), Document().end()));
  return buffer;
}

// One line replaced by itself one unit longer, then back, again and again at
// one place, as typing does. After the first edit both gaps sit at the line,
// so an edit costs the line. With wholeText the text is also taken as one
// string after each edit: what a reader of Text() pays.
void ReplaceOneLine(benchmark::State& state, int32_t line, bool wholeText) {
  TKwStringBuffer buffer = FilledBuffer();
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    buffer.ReplaceLines(line, 1, 1, [&](int32_t, std::u16string& out) {
      out += Document()[static_cast<size_t>(line)];
      if (longer) out += u'x';
    });
    benchmark::DoNotOptimize(wholeText ? buffer.Text().data() : buffer.View().Head());
  }
}
BENCHMARK_CAPTURE(ReplaceOneLine, top, kTop, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReplaceOneLine, middle, kMiddle, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReplaceOneLine, end, kEnd, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReplaceOneLine, middle_then_Text, kMiddle, true)->Unit(benchmark::kMicrosecond);

// A line break typed and taken back: the line becomes two, then one again.
void SplitAndJoinLine(benchmark::State& state, int32_t line) {
  TKwStringBuffer buffer = FilledBuffer();
  const std::u16string& text = Document()[static_cast<size_t>(line)];
  const std::u16string_view left = std::u16string_view(text).substr(0, 20),
                            right = std::u16string_view(text).substr(20);
  for (auto _ : state) {
    buffer.ReplaceLines(line, 1, 2, [&](int32_t i, std::u16string& out) { out += i == 0 ? left : right; });
    buffer.ReplaceLines(line, 2, 1, [&](int32_t, std::u16string& out) { out += text; });
    benchmark::DoNotOptimize(buffer.View().Head());
  }
}
BENCHMARK_CAPTURE(SplitAndJoinLine, middle, kMiddle)->Unit(benchmark::kMicrosecond);

// The worst case: edits alternately at the first and the last line, so both
// gaps cross the whole document each time.
void ReplaceOneLineAtBothEnds(benchmark::State& state) {
  TKwStringBuffer buffer = FilledBuffer();
  int step = 0;
  for (auto _ : state) {
    // top longer, end longer, top back, end back: every edit changes a length
    const int32_t line = step % 2 == 0 ? kTop : kEnd;
    const bool longer = step % 4 < 2;
    ++step;
    buffer.ReplaceLines(line, 1, 1, [&](int32_t, std::u16string& out) {
      out += Document()[static_cast<size_t>(line)];
      if (longer) out += u'x';
    });
    benchmark::DoNotOptimize(buffer.View().Head());
  }
}
BENCHMARK(ReplaceOneLineAtBothEnds)->Unit(benchmark::kMicrosecond);

// Reference: the same edits in one contiguous string with a plain array of
// line starts, the way the buffer worked before it had gaps: the text after
// the line moves and every later line start shifts.
struct TContiguousText {
  std::u16string Text;
  std::vector<int32_t> Starts;

  TContiguousText() {
    Text.reserve(TotalUnits() + TotalUnits() / 64);
    Starts.reserve(kLines + 1 + kLines / 64);
    Starts.push_back(0);
    for (const std::u16string& line : Document()) {
      Text += line;
      Text += u'\n';
      Starts.push_back(static_cast<int32_t>(Text.size()));
    }
  }
  void ReplaceLines(int32_t first, int32_t oldCount, const std::vector<std::u16string_view>& lines) {
    std::u16string added;
    std::vector<int32_t> ends;
    for (std::u16string_view line : lines) {
      added += line;
      added += u'\n';
      ends.push_back(static_cast<int32_t>(added.size()));
    }
    const size_t f = static_cast<size_t>(first);
    const int32_t begin = Starts[f], end = Starts[f + static_cast<size_t>(oldCount)];
    const int32_t delta = static_cast<int32_t>(added.size()) - (end - begin);
    Text.replace(static_cast<size_t>(begin), static_cast<size_t>(end - begin), added);
    const auto from = Starts.begin() + static_cast<std::ptrdiff_t>(f + 1);
    const auto kept = Starts.erase(from, from + oldCount);
    const auto inserted = Starts.insert(kept, ends.begin(), ends.end());
    for (auto it = inserted; it != inserted + static_cast<std::ptrdiff_t>(ends.size()); ++it) *it += begin;
    for (auto it = inserted + static_cast<std::ptrdiff_t>(ends.size()); it != Starts.end(); ++it) *it += delta;
  }
};

void ReferenceMoveTail(benchmark::State& state, int32_t line) {
  TContiguousText text;
  const std::u16string longer = Document()[static_cast<size_t>(line)] + u'x';
  bool grow = false;
  for (auto _ : state) {
    grow = !grow;
    text.ReplaceLines(line, 1, {grow ? std::u16string_view(longer) : Document()[static_cast<size_t>(line)]});
    benchmark::DoNotOptimize(text.Text.data());
  }
}
BENCHMARK_CAPTURE(ReferenceMoveTail, top, kTop)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReferenceMoveTail, middle, kMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReferenceMoveTail, end, kEnd)->Unit(benchmark::kMicrosecond);

void ReferenceMoveTailSplitAndJoin(benchmark::State& state, int32_t line) {
  TContiguousText text;
  const std::u16string_view whole = Document()[static_cast<size_t>(line)];
  for (auto _ : state) {
    text.ReplaceLines(line, 1, {whole.substr(0, 20), whole.substr(20)});
    text.ReplaceLines(line, 2, {whole});
    benchmark::DoNotOptimize(text.Text.data());
  }
}
BENCHMARK_CAPTURE(ReferenceMoveTailSplitAndJoin, middle, kMiddle)->Unit(benchmark::kMicrosecond);

std::vector<int32_t> RandomOffsets(int32_t total) {
  std::mt19937 rng(2);
  std::vector<int32_t> offsets(1 << 20);
  for (int32_t& o : offsets) o = static_cast<int32_t>(rng() % static_cast<uint32_t>(total));
  return offsets;
}

// With the line starts' gap at the end (after a fill) or in the middle
// (after an edit there): the search then looks at one side of the gap.
TKwStringBuffer BufferForLookups(bool edited) {
  TKwStringBuffer buffer = FilledBuffer();
  if (edited) buffer.ReplaceLines(kMiddle, 1, 1, [](int32_t, std::u16string& out) { out += Document()[kMiddle]; });
  return buffer;
}

void OffsetToCaret(benchmark::State& state, bool edited) {
  TKwStringBuffer buffer = BufferForLookups(edited);
  const auto offsets = RandomOffsets(buffer.Length());
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(buffer.OffsetToCaret(offsets[i++ & (offsets.size() - 1)]));
  }
}
BENCHMARK_CAPTURE(OffsetToCaret, filled, false);
BENCHMARK_CAPTURE(OffsetToCaret, edited, true);

void ReferenceUpperBound(benchmark::State& state) {
  TKwStringBuffer buffer = FilledBuffer();
  const std::vector<int32_t>& starts = buffer.LineStarts();
  const auto offsets = RandomOffsets(starts.back());
  size_t i = 0;
  for (auto _ : state) {
    const int32_t o = offsets[i++ & (offsets.size() - 1)];
    benchmark::DoNotOptimize(std::upper_bound(starts.begin(), starts.end(), o) - starts.begin());
  }
}
BENCHMARK(ReferenceUpperBound);

void CaretToOffset(benchmark::State& state, bool edited) {
  TKwStringBuffer buffer = BufferForLookups(edited);
  std::mt19937 rng(3);
  std::vector<palimpa::TPoint> points(1 << 20);
  for (auto& p : points) p = {static_cast<int32_t>(rng() % 60), static_cast<int32_t>(rng() % kLines)};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(buffer.CaretToOffset(points[i++ & (points.size() - 1)]));
}
BENCHMARK_CAPTURE(CaretToOffset, filled, false);
BENCHMARK_CAPTURE(CaretToOffset, edited, true);

}  // namespace

int main(int argc, char** argv) {
  Document();  // generated once, outside the timings
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
