// The lexer adapter on a big C++ file in the editor (offscreen Qt pictures,
// timers run back to back as an idle message loop would): the first
// coloured paint of the top screen after the text is loaded, the whole
// parse with its results handed to the editor beside the lexer's own full
// parse in the same run, and keystrokes at the top, middle and end (edit,
// parse of the view, results and a coloured repaint; then the background
// slices), with medians and 99th percentiles.
//
//   bench_lexer_adapter [source-file] [lexer.lcf]
// The default source is every file of the system's C++ standard library
// headers (/usr/include/c++/<version>) in path order, about 11.7 MB.
#include <QApplication>
#include <QFontDatabase>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_timers.h"
#include "bench/lexer_common.h"
#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/client_analyzer.h"
#include "platform/base/manual_platform.h"
#include "platform/ui/qt_canvas.h"
#include "text/string_buffer.h"
#include "text/utf_convert.h"

using namespace palimpa;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1200, kHeight = 900;
constexpr int kKeys = 200;  // per position

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct TView {
  TManualPlatform Platform;
  TPlatformServices Services;
  TKwSynEdit Edit;
  TManualControlHost Host;
  TView() : Services(MakeServices()), Edit(Services), Host(Edit, kWidth, kHeight) {
    Edit.Font = TFont{u"DejaVu Sans Mono", 9};
  }
  TPlatformServices MakeServices() {
    TPlatformServices s = Platform.Services();
    s.Images = TQtImage::Factory();
    return s;
  }
  // The whole view painted anew.
  void Repaint() {
    Edit.Invalidate();
    PaintAsked();
  }
  // What the editor asked to repaint (after an edit: the changed rows).
  void PaintAsked() {
    Edit.DoPaint(-1);
    (void)static_cast<TQtImage*>(Edit.Bitmap())->Image();
  }
};

struct TStats {
  double Median = 0, P99 = 0, Max = 0;
};

TStats StatsOf(std::vector<double> AValues) {
  TStats s;
  if (AValues.empty()) return s;
  std::sort(AValues.begin(), AValues.end());
  s.Median = AValues[AValues.size() / 2];
  s.P99 = AValues[std::min(AValues.size() - 1, AValues.size() * 99 / 100)];
  s.Max = AValues.back();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));

  const fs::path root = bench::FindProjectRoot();
  const std::string lcf = argc > 2 ? argv[2] : (root / "data" / "lexlib" / "C++.lcf").string();
  std::string error;
  auto lexer = bench::LoadLexerFile(lcf, error);
  if (!lexer) {
    std::printf("lexer_adapter: cannot load %s (%s); nothing measured\n", lcf.c_str(), error.c_str());
    return 0;
  }
  const std::string source = argc > 1 ? bench::ReadFile(argv[1]) : bench::StandardHeaders();
  if (source.empty()) {
    std::printf("lexer_adapter: no source text (give a file); nothing measured\n");
    return 0;
  }
  const std::u16string text = Utf8ToUtf16(source);

  // References: the lexer alone on the same text, a full synchronous parse
  // and its own background slices back to back (what the adapter's
  // background parse is made of). Each is run once before each of the
  // adapter's runs, so that a machine busy with other work slows both
  // alike; the best run of each counts.
  TKwStringBuffer referenceText;
  referenceText.SetupFromText(text);
  double lexerMs = 1e9, lexerSlicesMs = 1e9;
  int ranges = 0;
  const auto runReferences = [&] {
    {
      TvdClientSyntAnalyzer a(lexer.get(), &referenceText, nullptr, TManualTimer::Factory());
      const auto t0 = Clock::now();
      a.ParseAll(true);
      lexerMs = std::min(lexerMs, Ms(Clock::now() - t0));
      ranges = a.RangeCount();
    }
    TvdClientSyntAnalyzer a(lexer.get(), &referenceText, nullptr, TManualTimer::Factory());
    auto& timer = static_cast<TManualTimer&>(a.Timer());
    const auto s0 = Clock::now();
    while (timer.Enabled()) timer.Fire();
    lexerSlicesMs = std::min(lexerSlicesMs, Ms(Clock::now() - s0));
  };
  runReferences();

  TView view;
  view.Edit.SetText(text);
  // Reference: the document's text copied into a flat buffer once, as the
  // adapter does when a file is opened.
  double copyMs = 1e9;
  for (int run = 0; run < 3; ++run) {
    TKwStringBuffer buffer;
    const auto c0 = Clock::now();
    buffer.SetupFromStrings(view.Edit.GetStrings());
    copyMs = std::min(copyMs, Ms(Clock::now() - c0));
  }
  view.Repaint();  // the plain view, as loading leaves it
  bench::TBenchTimers timers;
  TKwAdapterVandor adapter(timers.Factory());

  // 1. First coloured paint of the top screen.
  const auto t0 = Clock::now();
  adapter.AttachEditor(&view.Edit);
  adapter.AssignLexer(lexer.get());
  const auto t1 = Clock::now();
  view.Repaint();
  const double firstPaintMs = Ms(Clock::now() - t0), assignMs = Ms(t1 - t0);
  // For profiles of opening a file: the lexer assigned again and again.
  if (const char* n = std::getenv("PALIMPA_BENCH_ASSIGN_RUNS")) {
    for (int run = std::atoi(n); run > 0; --run) {
      adapter.AssignLexer(lexer.get());
      view.Repaint();
    }
    return 0;
  }

  // 2. The rest of the parse in the background until its results are in
  //    the editor; the slices' sum against the lexer's full parse, and the
  //    longest slice.
  const auto runBackground = [&](std::vector<double>* ASlices) {
    double total = 0;
    for (;;) {
      const auto s0 = Clock::now();
      if (!timers.FireOne()) break;
      const double ms = Ms(Clock::now() - s0);
      total += ms;
      if (ASlices) ASlices->push_back(ms);
    }
    return total;
  };
  std::vector<double> loadSlices;
  double wholeMs = firstPaintMs + runBackground(&loadSlices);
  // Two more runs: the lexer assigned anew (the text parsed from scratch).
  for (int run = 1; run < 3; ++run) {
    runReferences();
    const auto a0 = Clock::now();
    adapter.AssignLexer(lexer.get());
    view.Repaint();
    const double paint = Ms(Clock::now() - a0);
    wholeMs = std::min(wholeMs, paint + runBackground(&loadSlices));
  }
  const int folds = adapter.FoldRanges().Count();

  std::printf("lexer_adapter: %s, %.1f MB of C++ (%d lines, %d block ranges), view %dx%d\n", lcf.c_str(),
              static_cast<double>(source.size()) / 1e6, view.Edit.GetStrings().Count(), ranges, kWidth, kHeight);
  std::printf(
      "  first coloured paint of the top screen: %.2f ms (target <= 50 ms);\n"
      "    of it the lexer's assignment with the parse of the view %.2f ms (the text's flat copy alone: %.2f ms)\n",
      firstPaintMs, assignMs, copyMs);
  std::printf(
      "  whole parse with results in the editor, best of 3: %.1f ms (%d fold ranges, %zu slices in all, longest "
      "%.2f ms);\n"
      "    the lexer's own full parse, same run, best of 3: %.1f ms; ratio %.2f (target <= 1.30);\n"
      "    the lexer's own background slices back to back, same run, best of 3: %.1f ms; ratio %.2f\n",
      wholeMs, folds, loadSlices.size(), StatsOf(loadSlices).Max, lexerMs, wholeMs / lexerMs, lexerSlicesMs,
      wholeMs / lexerSlicesMs);

  // The share of the results: handing a finished parse's results over once
  // more (fold ranges, coloured ranges, caret highlighting).
  {
    std::vector<double> apply;
    const int runs = std::getenv("PALIMPA_BENCH_APPLY_RUNS") ? std::atoi(std::getenv("PALIMPA_BENCH_APPLY_RUNS")) : 10;
    for (int run = 0; run < runs; ++run) {
      const auto a0 = Clock::now();
      adapter.ApplyParseResults();
      apply.push_back(Ms(Clock::now() - a0));
    }
    std::printf("  results of the whole parse handed over again: median %.2f ms\n", StatsOf(apply).Median);
  }

  // 3. Keystrokes: a letter typed and taken back, alternately, at a line's
  //    start, each followed by the repaint the editor asks for (the changed
  //    rows, coloured); then the background slices that finish the parse
  //    (their results repaint the view), and the whole view's repaint as a
  //    reference.
  const int lines = view.Edit.GetStrings().Count();
  const struct {
    const char* Name;
    int Line;
  } positions[] = {{"top", 5}, {"middle", lines / 2}, {"end", std::max(0, lines - 5)}};
  for (const auto& pos : positions) {
    view.Edit.DoCaretSingle(0, pos.Line);
    view.Edit.DoGotoCaret(0);
    view.Edit.Update(true, true);
    view.Repaint();
    runBackground(nullptr);
    std::vector<double> keys, edits, slices, reparse, paints, last;
    const int reloads = adapter.FullTextReloads();
    for (int k = 0; k < kKeys; ++k) {
      const auto k0 = Clock::now();
      if (k % 2 == 0)
        view.Edit.DoCommand(cCmdTyping, u"x");
      else
        view.Edit.DoCommand(cCmdDeleteCharLeftBackspace, u"");
      const auto k1 = Clock::now();
      view.PaintAsked();
      keys.push_back(Ms(Clock::now() - k0));
      edits.push_back(Ms(k1 - k0));
      const size_t before = slices.size();
      reparse.push_back(runBackground(&slices));
      // The parse's last slice hands its results to the editor.
      if (slices.size() > before) last.push_back(slices.back());
      // The whole view painted again with nothing changed: the reference.
      const auto p0 = Clock::now();
      view.Repaint();
      paints.push_back(Ms(Clock::now() - p0));
    }
    const TStats k = StatsOf(keys), s = StatsOf(slices), r = StatsOf(reparse), e = StatsOf(edits), p = StatsOf(paints),
                 l = StatsOf(last);
    std::printf(
        "  keystroke at the %-6s (line %d): edit + parse of the view + rows repainted median %.2f ms, p99 %.2f ms "
        "(target p99 <= 5 ms);\n"
        "    of it the edit with its parse and results median %.2f ms, p99 %.2f ms; the whole view repainted "
        "unchanged median %.2f ms, p99 %.2f ms\n"
        "    background re-parse per key median %.2f ms, p99 %.2f ms, in slices of median %.2f ms, p99 %.2f ms, "
        "longest %.2f ms (target <= 10 ms);\n"
        "    of them the last slice, with the results, median %.2f ms, longest %.2f ms; whole-text copies %d\n",
        pos.Name, pos.Line, k.Median, k.P99, e.Median, e.P99, p.Median, p.P99, r.Median, r.P99, s.Median, s.P99, s.Max,
        l.Median, l.Max, adapter.FullTextReloads() - reloads);
  }
  adapter.AttachEditor(nullptr);
  return 0;
}
