// The lexers Palimpa ships in data/lexlib: each with the builder that is its
// source and the folder of its fixtures (tests/lexer/data/lexlib/<folder>).
#pragma once

#include <string>
#include <vector>

#include "lexer/synt_analyzer.h"

namespace palimpa::testing {

struct TShippedLexer {
  std::string Name;      // LexerName; its files are data/lexlib/<Name>.lcf and .plim-lexmap
  std::string Fixtures;  // folder of its fixtures and their twins
  // Fills a definition and returns the text of the lexer's map file.
  std::string (*Build)(TvdSyntAnalyzer& definition);
};

const std::vector<TShippedLexer>& ShippedLexers();

// Builders of the shipped lexers, one a language (C and C++ in
// tests/lexer/cpp_lexer_builder.h).
std::string BuildJavaLexer(TvdSyntAnalyzer& definition);
std::string BuildCSharpLexer(TvdSyntAnalyzer& definition);
std::string BuildJavaScriptLexer(TvdSyntAnalyzer& definition);
std::string BuildTypeScriptLexer(TvdSyntAnalyzer& definition);
std::string BuildGoLexer(TvdSyntAnalyzer& definition);
std::string BuildRustLexer(TvdSyntAnalyzer& definition);
std::string BuildJsonLexer(TvdSyntAnalyzer& definition);
std::string BuildPythonLexer(TvdSyntAnalyzer& definition);
std::string BuildHtmlLexer(TvdSyntAnalyzer& definition);
std::string BuildXmlLexer(TvdSyntAnalyzer& definition);
std::string BuildCssLexer(TvdSyntAnalyzer& definition);
std::string BuildPhpLexer(TvdSyntAnalyzer& definition);
std::string BuildRubyLexer(TvdSyntAnalyzer& definition);
std::string BuildLuaLexer(TvdSyntAnalyzer& definition);
std::string BuildBashLexer(TvdSyntAnalyzer& definition);
std::string BuildSqlLexer(TvdSyntAnalyzer& definition);
std::string BuildYamlLexer(TvdSyntAnalyzer& definition);
std::string BuildTomlLexer(TvdSyntAnalyzer& definition);
std::string BuildIniLexer(TvdSyntAnalyzer& definition);
std::string BuildMarkdownLexer(TvdSyntAnalyzer& definition);
std::string BuildMakefileLexer(TvdSyntAnalyzer& definition);
std::string BuildCMakeLexer(TvdSyntAnalyzer& definition);
std::string BuildDiffLexer(TvdSyntAnalyzer& definition);

}  // namespace palimpa::testing
