// The shipped library for tests, and the table checks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/lexer/lexer_dump_fixture.h"
#include "tests/lexer/lexlib/lexlib_cases.h"

namespace palimpa::testing {

TLoadedLibrary& ShippedLibrary() {
  static TLoadedLibrary loaded;
  static const bool once = [] {
    loaded.Library.ReadErrorPrompt = [](const std::string& message) {
      loaded.Questions.push_back(message);
      return recNo;
    };
    loaded.Library.OnError = [](const std::string& message) { loaded.Errors.push_back(message); };
    loaded.Failures = loaded.Library.LoadLexerFolder(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib");
    return true;
  }();
  (void)once;
  return loaded;
}

TvdSyntAnalyzer& ShippedLexer(const std::string& name) {
  TLibSyntAnalyzer* def = ShippedLibrary().Library.FindAnalyzer(name);
  if (!def) throw std::runtime_error("no shipped lexer " + name);
  return *def;
}

namespace {

template <typename TDump>
void ExpectDumps(const std::string& lexer, std::span<const TTextCase> rows, TDump dump) {
  TvdSyntAnalyzer& def = ShippedLexer(lexer);
  for (const TTextCase& row : rows) {
    auto parsed = ParseText(def, U16(row.Text));
    EXPECT_EQ(dump(*parsed), row.Expected) << lexer << ": " << row.Text;
  }
}

}  // namespace

void ExpectTokens(const std::string& lexer, std::span<const TTextCase> rows) { ExpectDumps(lexer, rows, DumpTokens); }

void ExpectRanges(const std::string& lexer, std::span<const TTextCase> rows) { ExpectDumps(lexer, rows, DumpRanges); }

}  // namespace palimpa::testing
