// Shared by the lexer benchmark and the dump tool: finding the project's
// lexer files and loading one.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "lexer/synt_analyzer.h"

namespace palimpa::bench {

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

}  // namespace palimpa::bench
