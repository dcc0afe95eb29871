// Shared by the lexer benchmarks and the dump tool: finding the project's
// lexer files and loading one, and the big C++ text they work on.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lexer/synt_analyzer.h"

#if PALIMPA_HAVE_PCRE2
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#endif

namespace palimpa::bench {

// The bytes of a file (empty when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The system's C++ standard library headers, concatenated in path order;
// empty when there are none.
inline std::string StandardHeaders() {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> versions;
  for (const auto& e : fs::directory_iterator("/usr/include/c++", ec))
    if (e.is_directory(ec)) versions.push_back(e.path());
  if (versions.empty()) return {};
  std::sort(versions.begin(), versions.end());
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(versions.back(), ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  std::string out;
  for (const fs::path& f : files) out += ReadFile(f);
  return out;
}

// The project root: the nearest folder above the current directory or the
// executable that holds data/lexlib (empty when none does).
inline std::filesystem::path FindProjectRoot() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::path start : {fs::current_path(ec), fs::read_symlink("/proc/self/exe", ec).parent_path()}) {
    for (fs::path p = start; !p.empty(); p = p.parent_path()) {
      if (fs::is_directory(p / "data" / "lexlib", ec) || fs::exists(p / "lexer" / "client_analyzer.h", ec)) return p;
      if (p == p.root_path()) break;
    }
  }
  return {};
}

// Loads a lexer file; nullptr (with the reason in AError) when it cannot.
inline std::unique_ptr<TvdSyntAnalyzer> LoadLexerFile(const std::string& APath, std::string& AError) {
  auto lexer = std::make_unique<TvdSyntAnalyzer>();
  try {
    lexer->LoadFromFile(APath);
  } catch (const std::exception& e) {
    AError = e.what();
    return nullptr;
  }
  return lexer;
}

// A same-run reference for lexer speed: MB/s (of UTF-16 text counted as
// one byte a unit, as the lexer figures are) of a generic tokenizer that
// takes identifiers, numbers, quoted strings, runs of blanks and single
// characters with PCRE2's JIT, one anchored match after the other; the best
// of three runs. 0 when PCRE2 is not available.
inline double GenericTokenizerMBps(const std::u16string& text) {
#if PALIMPA_HAVE_PCRE2
  const std::u16string pattern =
      u"[A-Za-z_][A-Za-z0-9_]*|[0-9][A-Za-z0-9_.]*|\"(?:[^\"\\\\\\n]|\\\\.)*\"?|'(?:[^'\\\\\\n]|\\\\.)*'?|\\s+|.";
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   PCRE2_ANCHORED | PCRE2_DOTALL, &error, &offset, nullptr);
  if (!code) return 0;
  const bool jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
  pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    for (PCRE2_SIZE pos = 0; pos < text.size();) {
      const int rc = jit ? pcre2_jit_match(code, subject, text.size(), pos, 0, match, nullptr)
                         : pcre2_match(code, subject, text.size(), pos, 0, match, nullptr);
      const PCRE2_SIZE end = rc > 0 ? pcre2_get_ovector_pointer(match)[1] : pos + 1;
      pos = end > pos ? end : pos + 1;
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  pcre2_match_data_free(match);
  pcre2_code_free(code);
  return static_cast<double>(text.size()) / (1024.0 * 1024.0) / best;
#else
  (void)text;
  return 0;
#endif
}

}  // namespace palimpa::bench
