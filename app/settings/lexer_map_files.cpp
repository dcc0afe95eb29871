// Lexer map files and the theming of lexer styles through them.
#include "app/settings/lexer_map_files.h"

#include <algorithm>
#include <filesystem>

#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/lexer_library.h"
#include "app/settings/option_records.h"
#include "lexer/synt_analyzer.h"
#include "lexer/syntax_format.h"
#include "lexer/syntax_manager.h"
#include "platform/base/file_access.h"
#include "platform/base/ini_file.h"

namespace palimpa {

namespace {

constexpr const char* kSectionMap = "map";
constexpr const char* kSectionComments = "comments";

// The lexers whose styles were themed since the theme last changed (not
// owned; a lexer leaves the list before it is freed).
std::vector<const TvdSyntAnalyzer*>& ThemedLexers() {
  static std::vector<const TvdSyntAnalyzer*> list;
  // Lexers are recognised by address. One freed while still listed could make a new lexer at the
  // same address pass for themed.
  return list;
}

// Strips spaces and control characters, the bytes below 33, from both ends. The cast keeps bytes
// from 128 up, as in UTF-8 text, from counting as negative and being cut.
std::string Trimmed(const std::string& AText) {
  size_t b = 0, e = AText.size();
  while (b < e && static_cast<unsigned char>(AText[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(AText[e - 1]) < 33) --e;
  return AText.substr(b, e - b);
}

// The map file as read; empty when it is missing or cannot be read (every
// reader then sees empty values).
TIniFile LoadMapFile(const std::string& ALexer) {
  TIniFile ini;
  const std::string file = GetLexmapFilename(ALexer);
  if (file.empty()) return ini;
  try {
    ini.LoadFile(file);
  } catch (const FileError&) {
    // A new object, so nothing read before the failure is handed on.
    return TIniFile();
  }
  return ini;
}

// The map file to change: one that exists but cannot be read is not
// replaced by what little we would write.
TIniFile LoadMapFileForWriting(const std::string& AFile) {
  TIniFile ini;
  // The FileError is not caught here, so it leaves the calling writer before that reaches its
  // save.
  ini.LoadFile(AFile);
  return ini;
}

// The first text decides for both: when it is empty, both keys are deleted, even if A2 holds
// something. With a first text, the second is written even when empty.
void WritePair(TIniFile& AIni, const char* AKey1, const char* AKey2, const std::string& A1, const std::string& A2) {
  if (A1.empty()) {
    AIni.DeleteKey(kSectionComments, AKey1);
    AIni.DeleteKey(kSectionComments, AKey2);
    return;
  }
  AIni.WriteString(kSectionComments, AKey1, A1);
  AIni.WriteString(kSectionComments, AKey2, A2);
}

}  // namespace

// Makes a lexer name usable as a file name. "a:b" and "a/b" both become "a_b", so different names
// can share a stem; "a..b" becomes "a_.b", while the single dot in "a.b" stays.
std::string LexerFileStem(const std::string& AName) {
  std::string r = AName;
  for (char& c : r)
    if (c == ':' || c == '/' || c == '\\' || c == '*' || static_cast<unsigned char>(c) < 32) c = '_';
  for (size_t i = 0; i + 1 < r.size(); ++i)
    if (r[i] == '.' && r[i + 1] == '.') r[i] = '_';
  // An extension follows the stem: a last dot would make a "..".
  if (!r.empty() && r.back() == '.') r.back() = '_';
  return r;
}

TLexerMapComments ReadLexerMapComments(const std::string& ALexer) {
  const TIniFile ini = LoadMapFile(ALexer);
  auto read = [&](const char* AKey) { return Trimmed(ini.ReadString(kSectionComments, AKey, "")); };
  // The values are assigned by position, so their order has to follow the fields of
  // TLexerMapComments.
  return {read("str1"), read("str2"), read("full1"), read("full2"), read("styles_cmt"), read("styles_str")};
}

void WriteLexerMapComments(const std::string& ALexer, const TLexerMapComments& AComments) {
  const std::string file = GetLexmapFilename(ALexer);
  if (file.empty()) return;
  TIniFile ini = LoadMapFileForWriting(file);
  WritePair(ini, "str1", "str2", AComments.Str1, AComments.Str2);
  WritePair(ini, "full1", "full2", AComments.Full1, AComments.Full2);
  // Unlike the comment pairs, the two style lists are written even when empty, so their keys stay
  // in the file.
  ini.WriteString(kSectionComments, "styles_cmt", AComments.StylesCmt);
  ini.WriteString(kSectionComments, "styles_str", AComments.StylesStr);
  ini.SaveIfModified(file);
}

// Section "ref" holds a lexer name under each rule's number: key "0" links the first rule. Links
// are looked up in the library as it stands, so it has to be fully loaded.
void ApplyLexerMapRefs(TvdSyntaxManager& ALibrary) {
  std::error_code ec;
  for (int i = 0; i < ALibrary.AnalyzerCount(); ++i) {
    TLibSyntAnalyzer* lexer = ALibrary.Analyzers(i);
    TvdSubAnalyzerRules& rules = lexer->SubAnalyzers();
    if (rules.Count() == 0 || !std::filesystem::exists(GetLexmapFilename(lexer->LexerName()), ec)) continue;
    const TIniFile ini = LoadMapFile(lexer->LexerName());
    for (int r = 0; r < rules.Count(); ++r) {
      const std::string name = ini.ReadString("ref", std::to_string(r), "");
      // A rule without an entry keeps the link it already has.
      if (!name.empty()) rules.Items(r)->SetSyntAnalyzer(ALibrary.FindAnalyzer(name));
    }
  }
}

std::vector<std::string> LexerStyleNames(const TvdSyntAnalyzer& ALexer) {
  std::vector<std::string> r;
  const TvdStylesCollection& styles = ALexer.Formats();
  for (int i = 0; i < styles.Count(); ++i) r.push_back(styles.Items(i)->DisplayName());
  return r;
}

// The result has one entry for each name, in the same order, empty where the map has none;
// DoCheckLexerStylesMap relies on the matching indexes.
std::vector<std::string> ReadLexerStylesMap(const std::string& ALexer, const std::vector<std::string>& AStyleNames) {
  const TIniFile ini = LoadMapFile(ALexer);
  std::vector<std::string> r;
  for (const std::string& name : AStyleNames) r.push_back(ini.ReadString(kSectionMap, name, ""));
  return r;
}

void WriteLexerStylesMap(const std::string& ALexer, const std::vector<std::string>& AStyleNames,
                         const std::vector<std::string>& AAssigned) {
  const std::string file = GetLexmapFilename(ALexer);
  if (file.empty()) return;
  TIniFile ini = LoadMapFileForWriting(file);
  // Emptied first, so styles that were renamed or removed leave no old keys behind.
  ini.EraseSection(kSectionMap);
  for (size_t i = 0; i < AStyleNames.size(); ++i)
    ini.WriteString(kSectionMap, AStyleNames[i], i < AAssigned.size() ? AAssigned[i] : std::string());
  ini.SaveFile(file);
}

void CopyLexerStyleFromTheme(TvdSyntaxFormat& AStyle, const TvdSyntaxFormat& AThemeStyle) {
  AStyle.SetFormatType(AThemeStyle.FormatType());
  // Works on a copy of the style's own font, so only the colour and style come from the theme and
  // the other font settings stay.
  TvdFont font = AStyle.Font();
  font.Color = AThemeStyle.Font().Color;
  font.Style = AThemeStyle.Font().Style;
  AStyle.SetFont(font);
  AStyle.SetBgColor(AThemeStyle.BgColor());
  for (int side = bsLeft; side <= bsBottom; ++side) {
    AStyle.SetBorderType(side, AThemeStyle.BorderType(side));
    AStyle.SetBorderColor(side, AThemeStyle.BorderColor(side));
  }
}

// True when no style lacks an assignment; otherwise ABad names a lexer that has a gap. Since a
// lexer already listed returns true at once, its gaps are told only once until
// DoClearLexerStylesMapCache takes it off the list.
bool DoCheckLexerStylesMap(TvdSyntAnalyzer* ALexer, TvdSyntAnalyzer*& ABad) {
  // Set on the true results as well, so ABad says something only when the result is false.
  ABad = ALexer;
  if (!ALexer || ALexer->Formats().Count() == 0 || !AppUiOps.ui_lexer_themes) return true;
  std::vector<const TvdSyntAnalyzer*>& themed = ThemedLexers();
  if (std::find(themed.begin(), themed.end(), ALexer) != themed.end()) return true;
  // Listed before its sub-lexers are visited: when two lexers link to each other, the second visit
  // finds the first one here and the recursion ends.
  themed.push_back(ALexer);

  bool result = true;
  const TvdSubAnalyzerRules& rules = ALexer->SubAnalyzers();
  for (int i = 0; i < rules.Count(); ++i) {
    TvdSyntAnalyzer* sub = rules.Items(i)->SyntAnalyzer();
    TvdSyntAnalyzer* subBad = nullptr;
    if (sub && !DoCheckLexerStylesMap(sub, subBad)) {
      // Names the directly linked sub-lexer, even when the gap lies deeper. A gap in this lexer's
      // own styles, found below, takes its place.
      ABad = sub;
      result = false;
    }
  }

  const std::vector<std::string> names = LexerStyleNames(*ALexer);
  const std::vector<std::string> assigned = ReadLexerStylesMap(ALexer->LexerName(), names);
  for (size_t i = 0; i < names.size(); ++i) {
    // "-" is a deliberate choice to leave the style as the lexer defines it, so it is no gap; an
    // empty assignment is one.
    if (assigned[i] == "-") continue;
    if (assigned[i].empty()) {
      ABad = ALexer;
      result = false;
      continue;
    }
    // A name the theme does not know leaves the style unchanged and does not affect the result.
    if (const TvdSyntaxFormat* theme = GetAppStyleFromName(assigned[i]))
      CopyLexerStyleFromTheme(*ALexer->Formats().Items(int(i)), *theme);
  }
  return result;
}

// Null empties the whole list, as a theme change needs; a lexer that is not listed makes no
// difference. The styles keep their colours until DoCheckLexerStylesMap next runs.
void DoClearLexerStylesMapCache(const TvdSyntAnalyzer* ALexer) {
  std::vector<const TvdSyntAnalyzer*>& themed = ThemedLexers();
  if (!ALexer)
    themed.clear();
  else
    std::erase(themed, ALexer);
}

bool IsLexerStylesMapCached(const TvdSyntAnalyzer& ALexer) {
  const std::vector<const TvdSyntAnalyzer*>& themed = ThemedLexers();
  return std::find(themed.begin(), themed.end(), &ALexer) != themed.end();
}

void SaveEditedLexer(TvdSyntAnalyzer& ALexer, const std::string& AOldName) {
  // Written first: if this throws, the old definition and map files are still in place.
  SaveLexerToFile(&ALexer);
  const std::string oldStem = LexerFileStem(AOldName), newStem = LexerFileStem(ALexer.LexerName());
  // Names with the same stem share one file, so after a change from "a:b" to "a/b" the removal
  // below would delete the definition just saved.
  if (AOldName.empty() || oldStem == newStem) return;
  std::error_code ec;
  std::filesystem::remove(GetLexerFilename(AOldName), ec);
  const std::string oldMap = GetLexmapFilename(AOldName), newMap = GetLexmapFilename(ALexer.LexerName());
  // A map already present under the new name is kept, and the old one then stays where it is.
  if (std::filesystem::exists(oldMap, ec) && !std::filesystem::exists(newMap, ec))
    std::filesystem::rename(oldMap, newMap, ec);
}

}  // namespace palimpa
