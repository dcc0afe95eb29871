// Lexer names and lexer files of the library.
#include "app/settings/lexer_library.h"

#include "app/settings/app_paths.h"
#include "lexer/syntax_manager.h"
#include "platform/base/atomic_write.h"

namespace palimpa {

void GetLexerNames(const TvdSyntaxManager& ALibrary, std::vector<std::string>& AList, bool AIncludeHidden) {
  for (int i = 0; i < ALibrary.AnalyzerCount(); ++i) {
    const TLibSyntAnalyzer* a = ALibrary.Analyzers(i);
    if (a && (AIncludeHidden || !a->Internal())) AList.push_back(a->LexerName());
  }
}

void SaveLexerToFile(TvdSyntAnalyzer* ALexer) {
  if (!ALexer) return;
  const std::string file = GetLexerFilename(ALexer->LexerName());
  if (file.empty()) throw FileError("Cannot save a lexer without a name");
  AtomicWriteFile(file, ALexer->SaveToString());
}

}  // namespace palimpa
