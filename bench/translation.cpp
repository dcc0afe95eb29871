// Translation: every message text of the German translation taken from its
// file, as a localisation does it (the file parsed once, each key looked up
// in the parsed file), next to the same-run reference of parsing the file
// again for each key, and the floor of one parse alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/settings/message_texts.h"
#include "app/settings/translation_file.h"

namespace {

using namespace palimpa;

const std::string& GermanText() {
  static const std::string text = [] {
    std::ifstream in(std::string(PALIMPA_SOURCE_DIR) + "/data/lang/Deutsch.ini", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

void BM_ParseOnce(benchmark::State& AState) {
  for (auto _ : AState) {
    TIniFile ini;
    ini.LoadText(GermanText());
    benchmark::DoNotOptimize(ini);
  }
}
BENCHMARK(BM_ParseOnce);

void BM_MessageTextsFromOneParse(benchmark::State& AState) {
  int keys = 0;
  for (auto _ : AState) {
    TIniFile ini;
    ini.LoadText(GermanText());
    keys = 0;
    for (const TTranslationKey& K : TranslationKeys())
      if (*K.TextName) keys += LocalizeMessageText(ini, K.Section, K.Key, K.TextName);
    ResetMessageTexts();
  }
  AState.counters["keys"] = keys;
}
BENCHMARK(BM_MessageTextsFromOneParse);

// Reference: the file parsed again for every key.
void BM_MessageTextsParsingPerKey(benchmark::State& AState) {
  for (auto _ : AState) {
    for (const TTranslationKey& K : TranslationKeys()) {
      if (!*K.TextName) continue;
      TIniFile ini;
      ini.LoadText(GermanText());
      LocalizeMessageText(ini, K.Section, K.Key, K.TextName);
    }
    ResetMessageTexts();
  }
}
BENCHMARK(BM_MessageTextsParsingPerKey);

}  // namespace

BENCHMARK_MAIN();
