// Reading an output list's lines as file positions, as its painting does for
// every row it shows, next to a reference measured in the same run: 100,000
// compiler-style lines ("src/file123.cpp:45:7: warning: ..."), every fourth
// one a plain line that names nothing.
// - ours: TOutputList::PositionOf, the list's expression compiled once;
// - reference: ParseOutputLine, which compiles the expression for each line
//   (what a list that parsed without keeping its expression would pay).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/window/output_panel.h"

namespace {

using namespace palimpa;

constexpr int kLines = 100'000;

TAppPanelProps Props() {
  TAppPanelProps p;
  p.Regex = R"(([^:]+):(\d+):(\d+))";
  p.FileGroup = 1;
  p.LineGroup = 2;
  p.ColGroup = 3;
  return p;
}

std::vector<TKwListboxItem> Lines() {
  std::vector<TKwListboxItem> items;
  for (int i = 0; i < kLines; ++i) {
    std::string s = i % 4 == 3 ? "  note: expanded from here, " + std::to_string(i)
                               : "src/file" + std::to_string(i % 500) + ".cpp:" + std::to_string(i % 9000 + 1) + ":" +
                                     std::to_string(i % 80 + 1) + ": warning: unused variable 'v'";
    items.push_back({std::u16string(s.begin(), s.end())});
  }
  return items;
}

void BM_OutputListPositions(benchmark::State& St) {
  TKwListbox list;
  list.Items = Lines();
  TOutputList out(list);
  out.Props = Props();
  int64_t named = 0;
  for (auto _ : St)
    for (int i = 0; i < kLines; ++i) named += out.PositionOf(i).NamesFile();
  benchmark::DoNotOptimize(named);
  St.counters["lines"] = kLines;
  St.counters["compilations"] = out.Compilations();
}

void BM_ReferenceCompilePerLine(benchmark::State& St) {
  const std::vector<TKwListboxItem> items = Lines();
  const TAppPanelProps props = Props();
  int64_t named = 0;
  for (auto _ : St)
    for (const TKwListboxItem& item : items) {
      std::string file;
      int line = 0, col = 0;
      ParseOutputLine(props, item.Text, file, line, col);
      named += line >= 0;
    }
  benchmark::DoNotOptimize(named);
  St.counters["lines"] = kLines;
}

}  // namespace

BENCHMARK(BM_OutputListPositions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceCompilePerLine)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
