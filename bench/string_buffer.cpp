// Flat text buffer: filling it from a 100 MB, 2-million-line document, and
// offset-to-position conversion. References in the same run: copying the same
// lines into a reused string, and std::upper_bound over the same starts.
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

// One line edited in the middle of the document, in place of a refill.
void ReplaceOneLine(benchmark::State& state) {
  TKwStringBuffer buffer;
  buffer.SetupFromLines(std::vector<std::u16string_view>(Document().begin(), Document().end()));
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;  // alternately one unit longer and back
    buffer.ReplaceLines(kLines / 2, 1, 1, [&](int32_t, std::u16string& out) {
      out += Document()[kLines / 2];
      if (longer) out += u'x';
    });
    benchmark::DoNotOptimize(buffer.Text().data());
  }
}
BENCHMARK(ReplaceOneLine)->Unit(benchmark::kMillisecond);

std::vector<int32_t> RandomOffsets(int32_t total) {
  std::mt19937 rng(2);
  std::vector<int32_t> offsets(1 << 20);
  for (int32_t& o : offsets) o = static_cast<int32_t>(rng() % static_cast<uint32_t>(total));
  return offsets;
}

void OffsetToCaret(benchmark::State& state) {
  TKwStringBuffer buffer;
  buffer.SetupFromLines(std::vector<std::u16string_view>(Document().begin(), Document().end()));
  const auto offsets = RandomOffsets(buffer.LineStarts().back());
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(buffer.OffsetToCaret(offsets[i++ & (offsets.size() - 1)]));
  }
}
BENCHMARK(OffsetToCaret);

void ReferenceUpperBound(benchmark::State& state) {
  TKwStringBuffer buffer;
  buffer.SetupFromLines(std::vector<std::u16string_view>(Document().begin(), Document().end()));
  const std::vector<int32_t>& starts = buffer.LineStarts();
  const auto offsets = RandomOffsets(starts.back());
  size_t i = 0;
  for (auto _ : state) {
    const int32_t o = offsets[i++ & (offsets.size() - 1)];
    benchmark::DoNotOptimize(std::upper_bound(starts.begin(), starts.end(), o) - starts.begin());
  }
}
BENCHMARK(ReferenceUpperBound);

void CaretToOffset(benchmark::State& state) {
  TKwStringBuffer buffer;
  buffer.SetupFromLines(std::vector<std::u16string_view>(Document().begin(), Document().end()));
  std::mt19937 rng(3);
  std::vector<palimpa::TPoint> points(1 << 20);
  for (auto& p : points) p = {static_cast<int32_t>(rng() % 60), static_cast<int32_t>(rng() % kLines)};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(buffer.CaretToOffset(points[i++ & (points.size() - 1)]));
}
BENCHMARK(CaretToOffset);

}  // namespace

int main(int argc, char** argv) {
  Document();  // generated once, outside the timings
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
