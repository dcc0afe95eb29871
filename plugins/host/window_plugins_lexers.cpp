// Lexers of an add-on taken into the window's running lexer library: loaded
// from the add-on's file into the lexer of that name (added when missing),
// their styles kept from the user's backup, their sub-lexer links made.
#include <cstdio>

#include "app/settings/app_paths.h"
#include "app/settings/lexer_library.h"
#include "app/settings/lexer_styles.h"
#include "app/window/main_window.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/syntax_manager.h"
#include "platform/base/ascii_text.h"
#include "platform/base/atomic_write.h"
#include "platform/base/ini_file.h"
#include "plugins/host/window_plugins.h"

namespace palimpa {

namespace {

TvdSyntAnalyzer* FindLexerNoCase(const TvdSyntaxManager* ALibrary, const std::string& AName) {
  if (!ALibrary) return nullptr;
  for (int i = 0; i < ALibrary->AnalyzerCount(); ++i)
    if (TvdSyntAnalyzer* a = ALibrary->Analyzers(i); a && SameTextAscii(a->LexerName(), AName)) return a;
  return nullptr;
}

}  // namespace

void TWindowPlugins::LoadLexer(const std::string& name, const std::string& lexerFile) {
  TvdSyntaxManager* library = FForm.LexerLibrary();
  if (!library) return;
  TvdSyntAnalyzer* lexer = FindLexerNoCase(library, name);
  if (!lexer) lexer = library->AddAnalyzer();
  try {
    lexer->LoadFromFile(lexerFile);
  } catch (const std::exception& e) {
    // What was read stays in use, as when the library loads at start.
    std::fprintf(stderr, "palimpa: %s: %s\n", lexerFile.c_str(), e.what());
  }
  // Lexers that name this one as their sub-lexer find it now.
  library->ResolveSubLexerLinks();
}

void TWindowPlugins::RestoreLexerStyles(const std::string& name) {
  TvdSyntAnalyzer* lexer = FindLexerNoCase(FForm.Lexers(), name);
  if (!lexer) return;
  try {
    LoadLexerStylesFromIni(*lexer, GetAppPath(cPathLexerStylesBackup));
    SaveLexerToFile(lexer);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palimpa: %s\n", e.what());
  }
}

int TWindowPlugins::SubLexerRuleCount(const std::string& name) {
  const TvdSyntAnalyzer* lexer = FindLexerNoCase(FForm.Lexers(), name);
  return lexer ? lexer->SubAnalyzers().Count() : 0;
}

void TWindowPlugins::WriteLexmapRef(const std::string& mapFile, int rule, const std::string& link) {
  try {
    TIniFile ini;
    ini.LoadFile(mapFile);
    ini.WriteString("ref", std::to_string(rule), link);
    AtomicWriteFile(mapFile, ini.ToText());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palimpa: %s\n", e.what());
  }
}

bool TWindowPlugins::LinkSubLexer(const std::string& name, int rule, const std::string& link) {
  TvdSyntAnalyzer* lexer = FindLexerNoCase(FForm.Lexers(), name);
  TvdSyntAnalyzer* target = FindLexerNoCase(FForm.Lexers(), link);
  if (!lexer || !target || rule < 0 || rule >= lexer->SubAnalyzers().Count()) return false;
  lexer->SubAnalyzers().Items(rule)->SetSyntAnalyzer(target);
  return true;
}

}  // namespace palimpa
