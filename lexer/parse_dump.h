// A plain-text dump of a document's parse results (tokens, block ranges,
// line separators, sub-lexer ranges), one item a line: for golden files, the
// dump tool and comparing two parses. And the dump tool itself.
#pragma once

#include <string>
#include <vector>

namespace palimpa {

class TvdClientSyntAnalyzer;

struct TParseDumpOptions {
  bool Tokens = true;
  bool Ranges = true;
  bool Separators = true;
  bool SubLexers = true;
  // Token texts longer than this many characters are cut and end in "...".
  int MaxText = 40;
};

std::string DumpParseResults(const TvdClientSyntAnalyzer& AAnalyzer, const TParseDumpOptions& AOptions = {});

// The text quoted for a dump: line ends, tabs, quotes and backslashes as C
// escapes, other control characters and NUL as \xHH, characters beyond the
// first plane as UTF-8 and a surrogate without its pair as \u{HHHH}; cut
// after AMax characters (0: never) with "...".
std::string QuoteDumpText(std::u16string_view AText, int AMax);

// The dump tool:
//   lexer_dump [--lib FOLDER] [--lexer NAME | LEXER.lcf] FILE
//   lexer_dump [--lib FOLDER]          (a small C++ sample)
// Loads the lexer library from FOLDER (ADefaultLibrary when not given),
// picks the lexer named, or the one whose extensions fit FILE's name, and
// dumps FILE (UTF-8) parsed with it into AOut. Returns the exit status: 0,
// 1 with a message in AErr when the library, the lexer or the file cannot be
// found or read, 2 for a wrong command line.
int RunDumpTool(const std::vector<std::string>& AArgs, const std::string& ADefaultLibrary, std::string& AOut,
                std::string& AErr);

}  // namespace palimpa
