// A plain-text dump of a document's parse results (tokens, block ranges,
// line separators, sub-lexer ranges), one item a line: for golden files, the
// dump tool and comparing two parses.
#pragma once

#include <string>

namespace palimpa {

class TvdClientSyntAnalyzer;

struct TParseDumpOptions {
  bool Tokens = true;
  bool Ranges = true;
  bool Separators = true;
  bool SubLexers = true;
  // Token texts longer than this are cut and end in "...".
  int MaxText = 40;
};

std::string DumpParseResults(const TvdClientSyntAnalyzer& AAnalyzer, const TParseDumpOptions& AOptions = {});

}  // namespace palimpa
