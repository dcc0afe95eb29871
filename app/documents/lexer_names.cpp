// Lexer names for the documents.
#include "app/documents/lexer_names.h"

#include "lexer/syntax_manager.h"

namespace palimpa {

// Both helpers accept null: a lookup without a library or a name finds no lexer, and a null lexer
// has an empty name.
TvdSyntAnalyzer* FindLexerByName(const TvdSyntaxManager* ALibrary, const std::string& AName) {
  if (!ALibrary || AName.empty()) return nullptr;
  return ALibrary->FindAnalyzer(AName);
}

std::string LexerNameOf(const TvdSyntAnalyzer* ALexer) { return ALexer ? ALexer->LexerName() : std::string(); }

}  // namespace palimpa
