// A small C-like lexer built in code for the analyzer tests: comments,
// strings, directives, identifiers, numbers and symbols; keywords by a
// tag-detect rule; { } ranges; a separator below "return".
#pragma once

#include <memory>

#include "lexer/synt_analyzer.h"

namespace palimpa::analyzer_test {

// AWithStates adds token rules that test and change the state word (which
// makes block analysis run token by token).
std::unique_ptr<TvdSyntAnalyzer> MakeTestLexer(bool AWithStates = false);

}  // namespace palimpa::analyzer_test
