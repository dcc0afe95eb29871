// Word completion on a big C++ text: the editor holds the system's C++
// standard library headers (about 11.7 MB) and the word list is every
// distinct word of that text (one .acp entry each). Timed: opening the popup
// for a two-letter prefix (the list file read and parsed, the entries
// filtered, the popup filled) and one refill after a typed letter, each the
// median of several runs, beside a same-run reference: one plain scan that
// collects the text's words.
//
//   bench_completion [source-file]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/lexer_common.h"
#include "editor/completion_popup.h"
#include "editor/completion_providers.h"
#include "editor/syn_edit.h"
#include "platform/base/manual_control_host.h"
#include "platform/base/manual_platform.h"
#include "text/char_classes.h"
#include "text/utf_convert.h"

using namespace palimpa;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 15;
constexpr double kTargetMs = 30.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class F>
double MedianMs(F&& AStep) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    const auto t0 = Clock::now();
    AStep();
    t.push_back(Ms(Clock::now() - t0));
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// The distinct words of the text in the order first seen.
std::vector<std::u16string> ScanWords(const std::u16string& AText) {
  std::unordered_set<std::u16string_view> seen;
  std::vector<std::u16string> words;
  size_t i = 0;
  while (i < AText.size()) {
    if (!IsWordChar(AText[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < AText.size() && IsWordChar(AText[j])) ++j;
    const std::u16string_view w(AText.data() + i, j - i);
    if (seen.insert(w).second) words.emplace_back(w);
    i = j;
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string source = argc > 1 ? bench::ReadFile(argv[1]) : bench::StandardHeaders();
  if (source.empty()) {
    std::fprintf(stderr, "no source text (give a file, or install the C++ standard library headers)\n");
    return 1;
  }
  const std::u16string text = Utf8ToUtf16(source);

  std::vector<std::u16string> words;
  const double scanMs = MedianMs([&] { words = ScanWords(text); });

  const fs::path acp = fs::temp_directory_path() / ("palimpa_bench_completion_" + std::to_string(::getpid()) + ".acp");
  {
    std::ofstream out(acp, std::ios::binary);
    out << "#chars\n";
    for (const std::u16string& w : words) out << "word " << Utf16ToUtf8(w) << "\n";
  }

  TManualPlatform platform;
  TKwSynEdit edit(platform.Services());
  TManualControlHost host(edit, 1200, 900);
  edit.GetStrings().SetLinesFromUtf16(text + u"\nst");
  edit.Update(true, true);
  const int last = edit.GetStrings().Count() - 1;
  edit.DoCaretSingle(2, last);

  TKwCompletionPopup& popup = CompletionPopup();
  size_t shown = 0;
  const double openMs = MedianMs([&] {
    ShowCompletionTolvik(edit, acp.string(), false, false);
    shown = popup.SList.size();
    popup.FormClose();
  });
  // One more letter typed: the provider filters again (the list is kept).
  ShowCompletionTolvik(edit, acp.string(), false, false);
  edit.GetStrings().SetLine(last, u"sta");
  edit.DoCaretSingle(3, last);
  size_t refilled = 0;
  const double refillMs = MedianMs([&] {
    popup.DoUpdate();
    refilled = popup.SList.size();
  });
  popup.FormClose();
  fs::remove(acp);

  // CSS on a minified line of 1 MB: the caret after a property's colon at
  // its end, and after a word with no colon.
  TKwAcpCss css;
  css.List = {"color=red,blue", "display=block,none"};
  std::string line;
  while (line.size() < 1'000'000) line += "a{margin:0;padding:0}";
  auto cssAt = [&](const std::string& ATail) {
    edit.GetStrings().SetLine(last, Utf8ToUtf16(line + ATail));
    edit.DoCaretSingle(static_cast<int>(line.size() + ATail.size()), last);
    std::string answer;
    TKwCharsLeft left;
    TKwCharsRight right;
    const double ms = MedianMs([&] { css.GetProp(edit, answer, left, right); });
    return std::make_pair(ms, answer.size());
  };
  const auto cssValue = cssAt("b{color: ");
  const auto cssName = cssAt("b{colorxx");

  std::printf("text: %.1f MB, %zu lines, %zu distinct words\n", source.size() / 1e6,
              static_cast<size_t>(edit.GetStrings().Count()), words.size());
  std::printf("reference, one scan collecting the text's words:    %8.2f ms\n", scanMs);
  std::printf("completion opened for \"st\" (%zu entries):          %8.2f ms  (target <= %.0f ms)\n", shown, openMs,
              kTargetMs);
  std::printf("refill after typing \"a\" (%zu entries):              %8.2f ms\n", refilled, refillMs);
  std::printf("CSS values at the end of a 1 MB line (%zu bytes):    %8.2f ms\n", cssValue.second, cssValue.first);
  std::printf("CSS names at the end of a 1 MB line (%zu bytes):     %8.2f ms\n", cssName.second, cssName.first);
  return openMs <= kTargetMs ? 0 : 2;
}
