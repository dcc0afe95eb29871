// Cell offsets and wrap positions, in time per character, over generated
// lines of code-like text (ASCII with tabs) and of CJK text. Reference in the
// same run: a glibc wcwidth loop over the same characters.
#include "text/cell_widths.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "text/wrap_pos.h"

namespace {

constexpr int kLines = 200'000;

std::vector<std::u16string> MakeLines(bool cjk) {
  std::mt19937 rng(cjk ? 5 : 4);
  std::vector<std::u16string> lines(kLines);
  for (std::u16string& line : lines) {
    line.assign(20 + rng() % 120, u' ');
    for (char16_t& c : line) {
      const unsigned r = rng() % 100;
      if (cjk)
        c = r < 15 ? u' ' : static_cast<char16_t>(0x4E00 + rng() % 2000);
      else
        c = r < 3 ? u'\t' : r < 18 ? u' ' : r < 25 ? u'(' : static_cast<char16_t>(u'a' + rng() % 26);
    }
  }
  return lines;
}

int64_t Characters(const std::vector<std::u16string>& lines) {
  int64_t n = 0;
  for (const auto& l : lines) n += static_cast<int64_t>(l.size());
  return n;
}

void CalcOffsets(benchmark::State& state) {
  const auto lines = MakeLines(state.range(0) != 0);
  std::vector<int64_t> offsets;
  for (auto _ : state)
    for (const auto& line : lines) {
      palimpa::CalcCharCellOffsets(line, offsets, 4, 0);
      benchmark::DoNotOptimize(offsets.data());
    }
  state.SetItemsProcessed(state.iterations() * Characters(lines));
}
BENCHMARK(CalcOffsets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Re-wrapping every line at width 80, row by row.
void Rewrap(benchmark::State& state) {
  const auto lines = MakeLines(state.range(0) != 0);
  for (auto _ : state) {
    int64_t rows = 0;
    for (const auto& line : lines) {
      std::u16string_view rest = line;
      while (!rest.empty()) {
        rest.remove_prefix(static_cast<size_t>(palimpa::FindWrapPos(rest, 80, 4, u"", false)));
        ++rows;
      }
    }
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * Characters(lines));
}
BENCHMARK(Rewrap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reference: summing wcwidth over the same characters.
void ReferenceWcwidth(benchmark::State& state) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const auto lines = MakeLines(state.range(0) != 0);
  for (auto _ : state)
    for (const auto& line : lines) {
      int64_t cells = 0;
      for (char16_t c : line) cells += wcwidth(static_cast<wchar_t>(c));
      benchmark::DoNotOptimize(cells);
    }
  state.SetItemsProcessed(state.iterations() * Characters(lines));
}
BENCHMARK(ReferenceWcwidth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One 4 MB minified line wrapped at width 80: linear, not quadratic.
void RewrapHugeLine(benchmark::State& state) {
  std::u16string line(4 << 20, u'x');
  for (size_t i = 0; i < line.size(); i += 7) line[i] = u' ';
  for (auto _ : state) {
    std::u16string_view rest = line;
    int64_t rows = 0;
    while (!rest.empty()) {
      rest.remove_prefix(static_cast<size_t>(palimpa::FindWrapPos(rest, 80, 4, u"", false)));
      ++rows;
    }
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(RewrapHugeLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
