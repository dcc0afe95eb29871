// The C++ lexer of data/lexlib/C++.lcf, built in code (its source).
#pragma once

#include "lexer/synt_analyzer.h"

namespace palimpa::testing {

void BuildCppLexer(TvdSyntAnalyzer& definition);

}  // namespace palimpa::testing
