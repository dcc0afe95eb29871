// Lexer throughput: parses about 10 MB of C++ (the project's own sources,
// repeated) with the C++ lexer, synchronously and in background time slices,
// and prints MB/s, token memory and peak memory per byte of source, and the
// longest slice (the longest time the message loop would wait), beside a
// generic PCRE2 tokenizer on the same text as a same-run reference.
//
//   bench_lexer_parse [lexer.lcf] [source-file]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/lexer_common.h"
#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "platform/base/manual_timer.h"
#include "text/string_buffer.h"
#include "text/utf_convert.h"

using namespace palimpa;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t cTargetBytes = 10u * 1024 * 1024;

long ReadStatusKb(const char* AKey) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::char_traits<char>::length(AKey);
  while (std::getline(in, line))
    if (line.compare(0, n, AKey) == 0) return std::atol(line.c_str() + n + 1);
  return 0;
}

std::string ReadFile(const std::filesystem::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// About 10 MB of C++: the project's C++ sources repeated, or a generated text
// when they cannot be found.
std::string MakeSource(const std::filesystem::path& ARoot) {
  namespace fs = std::filesystem;
  std::string seed;
  std::error_code ec;
  for (const char* dir : {"lexer", "text", "editor", "widgets", "app", "platform/base", "platform/ui"}) {
    if (ARoot.empty() || !fs::is_directory(ARoot / dir, ec)) continue;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(ARoot / dir, ec)) {
      const auto ext = e.path().extension();
      if (ext == ".cpp" || ext == ".h") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) seed += ReadFile(f);
  }
  if (seed.size() < 10000) {
    seed.clear();
    for (int i = 0; i < 2000; ++i) {
      seed += "// function " + std::to_string(i) + "\nstatic int f" + std::to_string(i) +
              "(const std::vector<int>& v, double x) {\n  /* sum */ int s = 0;\n  for (int k = 0; k < " +
              std::to_string(i) +
              "; ++k) { s += v[k] * 0x1F; }\n  if (x > 1.5e3) return s; else return -s;\n"
              "  const char* t = \"text \\\"q\\\"\"; (void)t;\n}\n#define M" +
              std::to_string(i) + " 1\n";
    }
  }
  std::string out;
  out.reserve(cTargetBytes + seed.size());
  while (out.size() < cTargetBytes) out += seed;
  return out;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU time of this thread: on a loaded machine the wall time also counts the
// time other programs had the core; this one does not.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = bench::FindProjectRoot();
  std::string lcf = argc > 1 ? argv[1] : (root / "data" / "lexlib" / "C++.lcf").string();
  std::string error;
  auto lexer = bench::LoadLexerFile(lcf, error);
  if (!lexer) {
    std::printf("lexer_parse: cannot load %s (%s); nothing measured\n", lcf.c_str(), error.c_str());
    return 0;
  }
  const std::string source = argc > 2 ? ReadFile(argv[2]) : MakeSource(root);
  const double mb = static_cast<double>(source.size()) / (1024.0 * 1024.0);

  TKwStringBuffer buffer;
  buffer.SetupFromText(Utf8ToUtf16(source));
  std::printf("lexer_parse: %s, %.1f MB of C++ (%zu lines)\n", lcf.c_str(), mb,
              static_cast<size_t>(std::max(0, buffer.Count() - 1)));

  // 1. Synchronous full parse with block analysis token by token.
  const long rssBefore = ReadStatusKb("VmRSS:");
  double syncSeconds, syncCpu;
  size_t tokens, ranges, tokenMemory;
  {
    TvdClientSyntAnalyzer a(lexer.get(), &buffer, nullptr, TManualTimer::Factory());
    const auto t0 = Clock::now();
    const double c0 = CpuSeconds();
    a.ParseAll(true);
    syncSeconds = Seconds(Clock::now() - t0);
    syncCpu = CpuSeconds() - c0;
    tokens = static_cast<size_t>(a.GetTokenCount());
    ranges = static_cast<size_t>(a.RangeCount());
    tokenMemory = a.TokenMemory();
  }
  const long peak = ReadStatusKb("VmHWM:");

  // 2. Background parse as the message loop runs it: zero-delay slices until
  //    done (the first delay is the loop's business, not work).
  double bgSeconds = 0, longestSlice = 0, bgCpu = 0, longestSliceCpu = 0;
  int slices = 0;
  {
    TvdClientSyntAnalyzer a(lexer.get(), &buffer, nullptr, TManualTimer::Factory());
    auto& timer = static_cast<TManualTimer&>(a.Timer());
    while (timer.Enabled()) {
      const auto t0 = Clock::now();
      const double c0 = CpuSeconds();
      timer.Fire();
      const double dt = Seconds(Clock::now() - t0);
      const double dc = CpuSeconds() - c0;
      bgCpu += dc;
      longestSliceCpu = std::max(longestSliceCpu, dc);
      bgSeconds += dt;
      longestSlice = std::max(longestSlice, dt);
      ++slices;
    }
    if (!a.Finished()) std::printf("  background parse did not finish\n");
  }

  // 3. Tokens only: the same lexer without its block rules, to show how the
  //    time splits between finding tokens and applying block rules.
  double tokenSeconds = 0, tokenCpu = 0;
  {
    auto bare = bench::LoadLexerFile(lcf, error);
    while (bare && bare->BlockRules().Count() > 0) bare->BlockRules().Delete(0);
    if (bare) {
      TvdClientSyntAnalyzer a(bare.get(), &buffer, nullptr, TManualTimer::Factory());
      const auto t0 = Clock::now();
      const double c0 = CpuSeconds();
      a.ParseAll(true);
      tokenSeconds = Seconds(Clock::now() - t0);
      tokenCpu = CpuSeconds() - c0;
    }
  }

  // 4. Typing in the middle of the text, as the editor will re-parse after
  //    each key: one line replaced in the buffer, the analyzer cut back to
  //    the change and parsed on for a screen (100 lines). Beside it, the same
  //    with the whole text made one string after each edit (what a reader of
  //    Text() pays), and the cut-back alone.
  double editMicros = 0, editTextMicros = 0, cutMicros = 0;
  {
    TvdClientSyntAnalyzer a(lexer.get(), &buffer, nullptr, TManualTimer::Factory());
    a.ParseAll(true);
    const int32_t line = (buffer.Count() - 1) / 2;
    const TKwFlatTextView view = buffer.View();
    const std::u16string original = view.Copy(buffer.LineStart(line), buffer.GetLineLength(line));
    constexpr int cEdits = 200;
    const auto typeAndParse = [&](bool AWholeText, bool AParse) {
      const auto t0 = Clock::now();
      for (int k = 0; k < cEdits; ++k) {
        buffer.ReplaceLines(line, 1, 1, [&](int32_t, std::u16string& out) {
          out += original;
          if (k % 2 == 0) out += u'x';  // one unit typed at the line end, then taken back
        });
        if (AWholeText) static_cast<void>(buffer.Text());
        a.InvalidateFromPos(buffer.LineStart(line) + static_cast<int32_t>(original.size()));
        if (AParse) a.ParseUpToPos(buffer.LineStart(std::min(line + 100, buffer.Count() - 1)));
      }
      return Seconds(Clock::now() - t0) * 1e6 / cEdits;
    };
    editMicros = typeAndParse(false, true);
    editTextMicros = typeAndParse(true, true);
    cutMicros = typeAndParse(false, false);
  }

  const double bytes = static_cast<double>(source.size());
  std::printf("  sync full parse : %.3f s = %.1f MB/s (CPU %.1f MB/s), %zu tokens (%.0f per MB), %zu ranges\n",
              syncSeconds, mb / syncSeconds, mb / syncCpu, tokens, tokens / mb, ranges);
  std::printf(
      "  background      : %.3f s = %.1f MB/s (CPU %.1f MB/s) in %d slices, longest slice %.2f ms"
      " (CPU %.2f ms)\n",
      bgSeconds, mb / bgSeconds, mb / bgCpu, slices, longestSlice * 1000.0, longestSliceCpu * 1000.0);
  if (tokenSeconds > 0)
    std::printf("  tokens only     : %.3f s = %.1f MB/s (CPU %.1f MB/s; the rest of the full parse is block rules)\n",
                tokenSeconds, mb / tokenSeconds, mb / tokenCpu);
  std::printf(
      "  edit + re-parse : %.1f us per edit (a line replaced, cut back, 100 lines parsed); %.1f us with the"
      " whole text made one string each time; the edit and cut-back alone %.1f us\n",
      editMicros, editTextMicros, cutMicros);
  std::printf("  token memory    : %.2f bytes per byte of source (%zu bytes per token)\n", tokenMemory / bytes,
              sizeof(TvdSyntToken));
  std::printf("  peak memory     : %.2f bytes per byte of source over the loaded text (%.2f with the text)\n",
              (peak - rssBefore) * 1024.0 / bytes, (peak * 1024.0) / bytes);

  // Reference in the same run: a generic tokenizer on PCRE2's JIT.
  const double reference = bench::GenericTokenizerMBps(buffer.Text());
  if (reference > 0)
    std::printf("  reference       : generic PCRE2 JIT tokenizer on the same text: %.1f MB/s\n", reference);
  else
    std::printf("  reference       : PCRE2 not available\n");
  return 0;
}
