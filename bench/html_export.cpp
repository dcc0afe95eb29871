// The HTML export of a big C++ file coloured by the C++ lexer, beside two
// references measured in the same run: the lexer adapter's whole parse of
// the text (timers run back to back), and the same text written HTML-escaped
// without colours through the same safe save. Also the export of the text
// with no lexer (no spans), which shows what the colours add.
//
//   bench_html_export [source-file or ""] [output-folder]
// The default source is the system's C++ standard library headers
// (/usr/include/c++/<version>) in path order, about 11.7 MB. With an output
// folder, the coloured page is kept there as export.html beside its text
// (export.txt), for tools/html_export_check.py.
#include "editor/html_export.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_timers.h"
#include "bench/lexer_common.h"
#include "bench/proc_status.h"
#include "editor/syn_edit.h"
#include "lexer/adapter/adapter_vandor.h"
#include "platform/base/atomic_write.h"
#include "platform/base/manual_platform.h"
#include "text/utf_convert.h"

using namespace palimpa;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 3;  // best of
constexpr TColor kPageBg = 0xFFFFFF, kNumbers = 0xA4A0A0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <typename F>
double BestMs(F AWork) {
  double best = 1e12;
  for (int run = 0; run < kRuns; ++run) {
    const auto t0 = Clock::now();
    AWork();
    best = std::min(best, Ms(Clock::now() - t0));
  }
  return best;
}

// Reference: the lines escaped for HTML with no colours, no head and no
// numbers, and saved the same way as the export.
void WriteEscapedPlain(const TKwStrings& AStrings, const std::string& APath) {
  std::string out;
  for (int i = 0; i < AStrings.Count(); ++i) {
    const std::u16string line = AStrings.GetLine(i);
    size_t run = 0;
    for (size_t k = 0; k < line.size(); ++k) {
      const char* entity = line[k] == u'&'   ? "&amp;"
                           : line[k] == u'<' ? "&lt;"
                           : line[k] == u'>' ? "&gt;"
                           : line[k] == u'"' ? "&quot;"
                                             : nullptr;
      if (!entity) continue;
      AppendUtf16ToUtf8(std::u16string_view(line).substr(run, k - run), out);
      out += entity;
      run = k + 1;
    }
    AppendUtf16ToUtf8(std::u16string_view(line).substr(run), out);
    out += "\r\n";
  }
  AtomicWriteFile(APath, out);
}

struct TView {
  TManualPlatform Platform;
  TKwSynEdit Edit{Platform.Services()};
  TManualControlHost Host{Edit, 1200, 900};
};

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = bench::FindProjectRoot();
  const std::string lcf = (root / "data" / "lexlib" / "C++.lcf").string();
  std::string error;
  auto lexer = bench::LoadLexerFile(lcf, error);
  if (!lexer) {
    std::printf("html_export: cannot load %s (%s); nothing measured\n", lcf.c_str(), error.c_str());
    return 0;
  }
  const std::string source = argc > 1 && *argv[1] ? bench::ReadFile(argv[1]) : bench::StandardHeaders();
  if (source.empty()) {
    std::printf("html_export: no source text (give a file); nothing measured\n");
    return 0;
  }
  std::string folder = argc > 2 ? argv[2] : (fs::temp_directory_path() / "palimpa_html_export_XXXXXX").string();
  if (argc > 2)
    fs::create_directories(folder);
  else if (!::mkdtemp(folder.data()))
    return 1;
  const std::string page = (fs::path(folder) / "export.html").string();
  const std::string plain = (fs::path(folder) / "plain.html").string();

  TView view;
  view.Edit.SetText(Utf8ToUtf16(source));
  const TKwStrings& strings = view.Edit.GetStrings();

  // Reference (a): the escaped text through the safe save.
  const double plainMs = BestMs([&] { WriteEscapedPlain(strings, plain); });
  const auto plainBytes = fs::file_size(plain);

  // The export without a lexer: every line one uncoloured part.
  bool ok = true;
  const double uncolouredMs = BestMs(
      [&] { ok &= EditorExportToHtml(view.Edit, page, "headers", "Courier New", 12, true, kPageBg, kNumbers).Ok; });

  // Reference (b): the adapter's whole parse, from the lexer's assignment
  // until its results are in the editor.
  bench::TBenchTimers timers;
  TKwAdapterVandor adapter(timers.Factory());
  adapter.AttachEditor(&view.Edit);
  const double parseMs = BestMs([&] {
    adapter.AssignLexer(lexer.get());
    while (timers.FireOne()) {
    }
  });

  TKwHtmlExportResult result;
  const long long rssBefore = StatusBytes("VmRSS:");
  ResetPeak();
  const double exportMs = BestMs(
      [&] { result = EditorExportToHtml(view.Edit, page, "headers", "Courier New", 12, true, kPageBg, kNumbers); });
  const double peakMB = static_cast<double>(StatusBytes("VmHWM:") - rssBefore) / 1e6;
  adapter.AttachEditor(nullptr);
  if (!ok || !result.Ok) {
    std::printf("html_export: the export failed: %s\n", result.Error.c_str());
    return 1;
  }
  const auto pageBytes = fs::file_size(page);
  const double mb = static_cast<double>(source.size()) / 1e6;

  std::printf("html_export: %.1f MB of C++ (%d lines), coloured by %s\n", mb, strings.Count(), lcf.c_str());
  std::printf(
      "  coloured export with line numbers: %.0f ms (%.1f MB/s of text), a page of %.1f MB;\n"
      "    reference (a) the text escaped without colours through the same safe save, same run: %.0f ms "
      "(%.1f MB written); ratio %.2f\n"
      "    reference (b) the lexer adapter's whole parse, same run: %.0f ms; ratio %.2f\n"
      "    the export of the same text without a lexer, same run: %.0f ms\n"
      "  memory of the coloured export at its peak: %.1f MB above what the loaded, parsed text holds\n",
      exportMs, mb / (exportMs / 1000), static_cast<double>(pageBytes) / 1e6, plainMs,
      static_cast<double>(plainBytes) / 1e6, exportMs / plainMs, parseMs, exportMs / parseMs, uncolouredMs, peakMB);

  if (argc > 2) {
    std::ofstream(fs::path(folder) / "export.txt", std::ios::binary) << Utf16ToUtf8(strings.GetTextString());
    fs::remove(plain);
    std::printf("  kept %s and its text export.txt\n", page.c_str());
  } else {
    fs::remove_all(folder);
  }
  return 0;
}
