// The few questions the documents ask of the lexer library, answered in a
// unit of their own: the lexer engine's graphics names clash with the
// platform's, so files that see the editor do not include lexer headers.
#pragma once

#include <string>

namespace palimpa {

class TvdSyntaxManager;
class TvdSyntAnalyzer;

// The first lexer of that name (ASCII case ignored); null for none.
TvdSyntAnalyzer* FindLexerByName(const TvdSyntaxManager* ALibrary, const std::string& AName);
std::string LexerNameOf(const TvdSyntAnalyzer* ALexer);

}  // namespace palimpa
