// The lexer choice by file name.
#include "app/settings/lexer_choice.h"

#include <vector>

#include "app/settings/app_paths.h"
#include "app/settings/startup_counters.h"
#include "app/settings/unchanged_file.h"
#include "lexer/syntax_manager.h"
#include "platform/base/ascii_text.h"
#include "platform/base/json_config.h"

namespace palimpa {

namespace {

// The user's file types as last read: every document opened asks them, so
// they are parsed once and again only when the file changes.
const TJsonConfig& FileTypes(const std::string& APath) {
  // One cache for the whole program, and the reference returned leads into it: a later call may
  // refill the configuration under a caller that kept the reference.
  static TUnchangedFile file;
  static TJsonConfig config;
  if (!file.Unchanged(APath)) {
    file.Mark(APath);
    StartupCounters().CountFileRead(APath);
    // Starting from a fresh object keeps members or an error of the earlier content from surviving
    // into the new read.
    config = TJsonConfig();
    config.LoadFile(APath);
  }
  return config;
}

// "/src/Makefile" gives "Makefile"; a path without a slash is returned whole, and one ending in a
// slash gives an empty name.
std::string NameOf(std::string_view APath) {
  const size_t slash = APath.find_last_of('/');
  return std::string(slash == std::string_view::npos ? APath : APath.substr(slash + 1));
}

// The part after the last dot: "a.tar.gz" gives "gz" and ".profile" gives "profile", while "name"
// and "name." both give an empty text.
std::string ExtOf(std::string_view AName) {
  const size_t dot = AName.find_last_of('.');
  return dot == std::string_view::npos ? std::string() : std::string(AName.substr(dot + 1));
}

}  // namespace

bool IsWordInSpaceList(std::string_view AWord, std::string_view AList) {
  if (AWord.empty() || AList.empty()) return false;
  // The added spaces let the first and last entries match like the others and allow whole words
  // only: "c" is found in "cpp c" but not in "cpp h".
  return (" " + std::string(AList) + " ").find(" " + std::string(AWord) + " ") != std::string::npos;
}

// The name is lowered first, so entries in the lexers' lists match only in lower case. For
// "A.TAR.GZ" ext is "gz"; cutting it and its dot leaves "a.tar", whose extension "tar" makes ext2
// "tar.gz".
TvdSyntAnalyzer* FindLexerForFilename(const TvdSyntaxManager& ALibrary, const std::string& AFileName) {
  const std::string name = AsciiLowerCase(NameOf(AFileName));
  const std::string ext = ExtOf(name);
  std::string ext2;
  if (!ext.empty()) {
    const std::string inner = ExtOf(name.substr(0, name.size() - ext.size() - 1));
    if (!inner.empty()) ext2 = inner + "." + ext;
  }
  auto first = [&](auto&& AMatches) -> TvdSyntAnalyzer* {
    for (int i = 0; i < ALibrary.AnalyzerCount(); ++i) {
      TvdSyntAnalyzer* a = ALibrary.Analyzers(i);
      if (a && !a->Internal() && AMatches(a->Extentions())) return a;
    }
    return nullptr;
  };
  // The double extension is tried on all lexers before the single one, so a lexer listing "tar.gz"
  // wins over one earlier in the library that lists "gz".
  if (!ext2.empty())
    if (TvdSyntAnalyzer* a = first([&](const std::string& AList) { return IsWordInSpaceList(ext2, AList); })) return a;
  // An empty extension never matches, which leaves the name test. The slash keeps names and
  // extensions apart: a file called just "c" does not match the entry "c".
  return first(
      [&](const std::string& AList) { return IsWordInSpaceList(ext, AList) || IsWordInSpaceList("/" + name, AList); });
}

std::string LexerDialogFilter(const TvdSyntAnalyzer& ALexer, const std::string& AAllFilesText) {
  std::vector<std::string> entries;
  const std::string& list = ALexer.Extentions();
  for (size_t p = 0; p < list.size();) {
    size_t e = list.find(' ', p);
    if (e == std::string::npos) e = list.size();
    // Repeated spaces in the list give empty pieces, which are skipped. For a lexer C with "c h"
    // the result begins "C (c h)|*.c;*.h;|".
    if (e > p) entries.push_back(list.substr(p, e - p));
    p = e + 1;
  }
  if (entries.empty()) return {};
  std::string r = ALexer.LexerName() + " (" + list + ")|";
  for (const std::string& x : entries) r += "*." + x + ";";
  r += "|";
  if (!AAllFilesText.empty()) r += AAllFilesText + "|*|";
  return r;
}

std::string LexerFirstExtension(const TvdSyntAnalyzer& ALexer) {
  const std::string& list = ALexer.Extentions();
  // Without a space find gives npos and the whole list is returned; an empty list gives an empty
  // text.
  return list.substr(0, list.find(' '));
}

TvdSyntAnalyzer* GetLexerForFilename(const TvdSyntaxManager& ALibrary, const std::string& AFileName,
                                     std::string* AError) {
  const TJsonConfig& c = FileTypes(GetAppPath(cPathFiletypesJson));
  if (c.IsInvalid()) {
    if (AError) *AError = GetAppPath(cPathFiletypesJson) + ": " + c.Error();
  } else if (c.State() != TJsonState::Missing) {
    const size_t slash = AFileName.find_last_of('/');
    // The case is kept here, unlike in FindLexerForFilename. "a.tar.gz" is looked up as "a.tar.gz"
    // and then as "*.gz"; the double extension is not tried in this file.
    const std::string name = slash == std::string::npos ? AFileName : AFileName.substr(slash + 1);
    std::string lexer = c.GetString(TJsonKey::Members({name}), "");
    const size_t dot = name.find_last_of('.');
    if (lexer.empty() && dot != std::string::npos) lexer = c.GetString(TJsonKey::Members({"*" + name.substr(dot)}), "");
    if (!lexer.empty()) return ALibrary.FindAnalyzer(lexer);
  }
  return FindLexerForFilename(ALibrary, AFileName);
}

}  // namespace palimpa
