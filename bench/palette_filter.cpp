// Command palette filter: one keystroke's filtering of a 2,000-entry key map
// (the editor's and the application's commands, lexers, plug-in commands),
// next to the floor measured in the same run: a plain case-insensitive
// substring scan of the same names.
#include "app/dialogs/palette_filter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/window/app_commands.h"
#include "editor/commands.h"
#include "text/utf_convert.h"

namespace {

using namespace palimpa;

constexpr int kEntries = 2000;

// The key map a palette shows with many lexers and plug-ins installed.
const TKwKeymap& BigKeymap() {
  static const TKwKeymap km = [] {
    TKwKeymap k;
    FillDefaultKeymap(k);
    InitKeymapApp(k);
    for (int i = 0; i < 300; ++i) k.Add(6000 + i, "lexer: Language " + std::to_string(i), {});
    k.Add(6399, "lexer: (none)", {});
    for (int i = 0; k.Count() < kEntries; ++i)
      k.Add(6400 + i, "plugin: Package " + std::to_string(i / 8) + " - Command " + std::to_string(i % 8),
            {i % 5 == 0 ? "Ctrl+Alt+F5" : ""});
    return k;
  }();
  return km;
}

// What the user types, one keystroke at a time.
const std::vector<std::u16string>& Keystrokes() {
  static const std::vector<std::u16string> keys = [] {
    std::vector<std::u16string> r;
    const std::u16string typed = u"go to line";
    for (size_t n = 1; n <= typed.size(); ++n) r.push_back(typed.substr(0, n));
    return r;
  }();
  return keys;
}

void BM_PaletteFilterFuzzy(benchmark::State& state) {
  TPaletteFilter f;
  f.SetKeymap(BigKeymap());
  size_t k = 0;
  for (auto _ : state) {
    f.Apply(Keystrokes()[k++ % Keystrokes().size()], true);
    benchmark::DoNotOptimize(f.Count());
  }
  state.counters["entries"] = BigKeymap().Count();
}
BENCHMARK(BM_PaletteFilterFuzzy)->Unit(benchmark::kMicrosecond);

void BM_PaletteFilterWords(benchmark::State& state) {
  TPaletteFilter f;
  f.SetKeymap(BigKeymap());
  size_t k = 0;
  for (auto _ : state) {
    f.Apply(Keystrokes()[k++ % Keystrokes().size()], false);
    benchmark::DoNotOptimize(f.Count());
  }
}
BENCHMARK(BM_PaletteFilterWords)->Unit(benchmark::kMicrosecond);

void BM_PaletteFilterHotkeys(benchmark::State& state) {
  TPaletteFilter f;
  f.SetKeymap(BigKeymap());
  for (auto _ : state) {
    f.Apply(u"@ctrl+alt", true);
    benchmark::DoNotOptimize(f.Count());
  }
}
BENCHMARK(BM_PaletteFilterHotkeys)->Unit(benchmark::kMicrosecond);

// Once per palette opening: the texts the keystrokes compare.
void BM_PaletteFilterPrepare(benchmark::State& state) {
  for (auto _ : state) {
    TPaletteFilter f;
    f.SetKeymap(BigKeymap());
    benchmark::DoNotOptimize(&f);
  }
}
BENCHMARK(BM_PaletteFilterPrepare)->Unit(benchmark::kMicrosecond);

// The floor: each name searched for the typed text, ASCII case ignored.
void BM_ReferenceSubstringScan(benchmark::State& state) {
  const TKwKeymap& km = BigKeymap();
  std::vector<std::string> typed;
  for (const std::u16string& s : Keystrokes()) typed.push_back(Utf16ToUtf8(s));
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  std::vector<const TKwKeymapItem*> found;
  size_t k = 0;
  for (auto _ : state) {
    const std::string& needle = typed[k++ % typed.size()];
    found.clear();
    for (int i = 0; i < km.Count(); ++i) {
      const std::string& name = km.Items(i)->Name;
      if (std::search(name.begin(), name.end(), needle.begin(), needle.end(),
                      [&](char a, char b) { return lower(a) == lower(b); }) != name.end())
        found.push_back(km.Items(i));
    }
    benchmark::DoNotOptimize(found.size());
  }
}
BENCHMARK(BM_ReferenceSubstringScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
