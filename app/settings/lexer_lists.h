// A lexer's sub-lexer links and style names as lists of names, for the
// plug-in interface's lexer procedure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

class TvdSyntaxManager;
class TvdSyntAnalyzer;

// The name of the lexer each sub-lexer rule links to, empty for none.
void LexerSubLexersToList(const TvdSyntAnalyzer& ALexer, std::vector<std::string>& AList);
void LexerStylesToList(const TvdSyntAnalyzer& ALexer, std::vector<std::string>& AList);
// "CSS||JavaScript": the I-th name (found ignoring ASCII case) links the
// I-th rule; an empty or unknown name and rules beyond the names unlink.
void LexerSetSubLexerLinks(const TvdSyntaxManager& ALibrary, TvdSyntAnalyzer& ALexer, std::string_view AText);

}  // namespace palimpa
