// For tests of the shipped lexers: the library loaded once from data/lexlib
// as the application loads it, and table checks of short texts.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "lexer/syntax_manager.h"

namespace palimpa::testing {

struct TLoadedLibrary {
  TvdSyntaxManager Library;
  std::vector<std::string> Failures;   // files that failed to load
  std::vector<std::string> Questions;  // read errors that would be offered to the user
  std::vector<std::string> Errors;     // errors of rules while parsing
};
TLoadedLibrary& ShippedLibrary();
// The lexer of that name; fails the calling test when there is none.
TvdSyntAnalyzer& ShippedLexer(const std::string& name);

struct TTextCase {
  const char* Text;
  const char* Expected;
};
// Each row holds the whole token dump of its text (DumpTokens).
void ExpectTokens(const std::string& lexer, std::span<const TTextCase> rows);
// Each row holds the closed ranges of its text (DumpRanges).
void ExpectRanges(const std::string& lexer, std::span<const TTextCase> rows);

// An edit: `typed` typed at offset `at` of `before`. After the text changes
// the results are cut back and parsed again in background slices; they must
// end as a fresh parse of the new text.
struct TEditCase {
  const char* Before;
  size_t At;
  const char* Typed;
};
void ExpectEditsGiveFreshResults(const std::string& lexer, std::span<const TEditCase> rows);

}  // namespace palimpa::testing
