// Lexer names and lexer files of the library.
#include "app/settings/lexer_library.h"

#include <cstdio>
#include <filesystem>

#include "app/settings/app_paths.h"
#include "app/settings/lexer_map_files.h"
#include "app/settings/startup_counters.h"
#include "lexer/syntax_manager.h"
#include "platform/base/atomic_write.h"

namespace palimpa {

// Names are added to what AList already holds, so a caller that wants just these names passes an
// empty list.
void GetLexerNames(const TvdSyntaxManager& ALibrary, std::vector<std::string>& AList, bool AIncludeHidden) {
  for (int i = 0; i < ALibrary.AnalyzerCount(); ++i) {
    const TLibSyntAnalyzer* a = ALibrary.Analyzers(i);
    if (a && (AIncludeHidden || !a->Internal())) AList.push_back(a->LexerName());
  }
}

void SaveLexerToFile(TvdSyntAnalyzer* ALexer) {
  if (!ALexer) return;
  const std::string file = GetLexerFilename(ALexer->LexerName());
  // Refused before the write, because an empty file name means there is no definition file to
  // write to.
  if (file.empty()) throw FileError("Cannot save a lexer without a name");
  AtomicWriteFile(file, ALexer->SaveToString());
}

std::unique_ptr<TvdSyntaxManager> LoadAppLexerLibrary() {
  auto library = std::make_unique<TvdSyntaxManager>();
  // Must be set before the folder is loaded: it gives every read error the same answer, so loading
  // does not wait for the user.
  library->ReadErrorPrompt = [](const std::string&) { return recAll; };
  const std::string folder = GetAppPath(cPathLexlib);
  std::error_code error;
  // With the error code argument a folder that cannot be examined does not throw; it counts as
  // missing and the empty library is returned.
  if (!std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "palimpa: no lexer library at %s\n", folder.c_str());
    return library;
  }
  TStartupCounters& counters = StartupCounters();
  ++counters.FolderScans;
  for (const std::string& failure : library->LoadLexerFolder(folder))
    std::fprintf(stderr, "palimpa: %s\n", failure.c_str());
  // One lexer for each file the folder gave, failed ones included.
  for (int i = 0; i < library->AnalyzerCount(); ++i) {
    ++counters.LexerFileParses;
    counters.CountFileRead(library->Analyzers(i)->FileName());
  }
  // Runs after the whole folder is loaded, since a map file may link to any lexer of the library,
  // including one read later than its own.
  ApplyLexerMapRefs(*library);
  // As read from disk: nothing to save or rebuild yet.
  library->SetModified(false);
  return library;
}

}  // namespace palimpa
