// The C and C++ lexers of data/lexlib, built in code (their source).
#pragma once

#include <string>

#include "lexer/synt_analyzer.h"

namespace palimpa::testing {

// Fill `definition` and return the text of its lexer map file.
std::string BuildCppLexer(TvdSyntAnalyzer& definition);
std::string BuildCLexer(TvdSyntAnalyzer& definition);

// #if ... #endif folds as a whole, #elif and #else branches on their own
// (C, C++ and C# directives). Brace ranges must be IgnoreAsParent.
class TLexerBuilder;
void AddConditionalCompilationFolding(TLexerBuilder& builder);

}  // namespace palimpa::testing
