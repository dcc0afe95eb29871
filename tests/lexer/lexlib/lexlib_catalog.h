// The lexers Palimpa ships in data/lexlib: each with the builder that is its
// source and the folder of its fixtures (tests/lexer/data/lexlib/<folder>).
#pragma once

#include <string>
#include <vector>

#include "lexer/synt_analyzer.h"

namespace palimpa::testing {

struct TShippedLexer {
  std::string Name;     // LexerName; its files are data/lexlib/<Name>.lcf and .plim-lexmap
  std::string Fixtures;  // folder of its fixtures and their twins
  // Fills a definition and returns the text of the lexer's map file.
  std::string (*Build)(TvdSyntAnalyzer& definition);
};

const std::vector<TShippedLexer>& ShippedLexers();

// Builders of the shipped lexers, one a language (C and C++ in
// tests/lexer/cpp_lexer_builder.h).

}  // namespace palimpa::testing
