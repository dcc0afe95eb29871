// The shipped library for tests, and the table checks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "lexer/parse_dump.h"
#include "platform/base/manual_timer.h"
#include "tests/lexer/lexer_dump_fixture.h"
#include "tests/lexer/lexlib/lexlib_cases.h"

namespace palimpa::testing {

// Checks the shipped lexers against expected text dumps. The library is loaded at the first
// request and shared by later ones, with load failures, questions and rule errors collected in it.
// The table checks look up a lexer by name, parse each row and compare its dump; the edit check
// compares a reparsed result with a fresh one.
TLoadedLibrary& ShippedLibrary() {
  static TLoadedLibrary loaded;
  static const bool once = [] {
    // Both callbacks are set before loading, so that messages from the load are caught too; recNo
    // answers without a user.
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

// Throws instead of returning null, so callers can use the reference at once.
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

void ExpectEditsGiveFreshResults(const std::string& lexer, std::span<const TEditCase> rows) {
  TvdSyntAnalyzer& def = ShippedLexer(lexer);
  for (const TEditCase& row : rows) {
    const std::u16string before = U16(row.Before);
    // `At` counts UTF-16 units: "x" at 1 of "ab" gives "axb".
    const std::u16string after = std::u16string(before).insert(row.At, U16(row.Typed));
    TKwStringBuffer buffer;
    buffer.SetupFromText(after);
    TvdClientSyntAnalyzer fresh(&def, &buffer, nullptr, TManualTimer::Factory());
    fresh.ParseAll(true);
    // Dumped now, because both analyzers share the buffer and it is about to change.
    const std::string expected = DumpParseResults(fresh);
    buffer.SetupFromText(before);
    TvdClientSyntAnalyzer edited(&def, &buffer, nullptr, TManualTimer::Factory());
    auto& timer = static_cast<TManualTimer&>(edited.Timer());
    // The old text is parsed to the end first, so the edit has results to cut back.
    timer.FireUntilIdle();
    buffer.SetupFromText(after);
    edited.InvalidateFromPos(static_cast<int>(row.At));
    timer.FireUntilIdle();
    EXPECT_EQ(DumpParseResults(edited), expected)
        << lexer << ": " << row.Typed << " typed at " << row.At << " of " << row.Before;
  }
}

}  // namespace palimpa::testing
