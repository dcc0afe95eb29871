// Lexer map files (lexlib/<name>.plim-lexmap): what a lexer definition does
// not hold itself. Section "map" ties each lexer style to a style of the
// syntax theme ("-": not themed; empty: not assigned yet), "comments" holds
// the comment strings and the names of comment and string styles, "ref"
// the lexers its sub-lexer rules link to. Here: reading and writing those
// sections, theming a lexer's styles through its map (with the list of
// lexers already themed), and the file names a lexer's name gives.
#pragma once

#include <string>
#include <vector>

namespace palimpa {

class TvdSyntAnalyzer;
class TvdSyntaxFormat;
class TvdSyntaxManager;

// The part of a lexer file's name that the lexer name gives: ":", "/", "\",
// "*" and control characters become "_", and so do the first dot of every
// ".." and a last dot, so the name (with an extension after it) stays one
// file inside the lexer folder whatever the lexer is called. Empty for an
// empty name.
std::string LexerFileStem(const std::string& AName);

// The "comments" section.
struct TLexerMapComments {
  std::string Str1, Str2;    // a comment range
  std::string Full1, Full2;  // a comment range for whole lines
  std::string StylesCmt;     // names of the comment styles, free text
  std::string StylesStr;     // names of the string styles, free text
  friend bool operator==(const TLexerMapComments&, const TLexerMapComments&) = default;
};
// Values trimmed of characters below code 33; a missing or unreadable file
// reads as empty.
TLexerMapComments ReadLexerMapComments(const std::string& ALexer);
// "str1"/"str2" written together, or both removed when Str1 is empty; the
// same for "full1"/"full2"; "styles_cmt" and "styles_str" always. The rest
// of the file is kept. Throws FileError (nothing is written for an empty
// lexer name).
void WriteLexerMapComments(const std::string& ALexer, const TLexerMapComments& AComments);

// Section "ref" of every lexer's map file, once the whole library is loaded:
// a non-empty value of key i links sub-lexer rule i to the library's lexer
// of that name (ASCII case ignored), or to none when no lexer has it.
void ApplyLexerMapRefs(TvdSyntaxManager& ALibrary);

// The lexer's style names in style order.
std::vector<std::string> LexerStyleNames(const TvdSyntAnalyzer& ALexer);
// The "map" value of each style name (empty when the file or key is missing).
std::vector<std::string> ReadLexerStylesMap(const std::string& ALexer, const std::vector<std::string>& AStyleNames);
// Erases section "map" and writes one key per style in order (AAssigned
// parallel to AStyleNames, missing values empty). Throws FileError.
void WriteLexerStylesMap(const std::string& ALexer, const std::vector<std::string>& AStyleNames,
                         const std::vector<std::string>& AAssigned);

// Copies from a theme style exactly: the format type, the font colour and
// style set, the background, the four border types and colours.
void CopyLexerStyleFromTheme(TvdSyntaxFormat& AStyle, const TvdSyntaxFormat& AThemeStyle);
// Themes the lexer and (first) the lexers its sub-lexer rules link to from
// their map files and the current syntax theme. False when a style of a
// lexer visited has no assigned value; ABad is then that lexer. Does
// nothing (true) for none, a lexer without styles, with lexer themes off
// in the options, or a lexer already in the themed list; a lexer enters
// the list before anything else, so links back to it end there, and stays
// there when it failed.
bool DoCheckLexerStylesMap(TvdSyntAnalyzer* ALexer, TvdSyntAnalyzer*& ABad);
// Takes the lexer out of the themed list, or (none) empties it: after a
// theme is loaded or a mapping edited, or before a lexer is freed.
void DoClearLexerStylesMapCache(const TvdSyntAnalyzer* ALexer = nullptr);
bool IsLexerStylesMapCached(const TvdSyntAnalyzer& ALexer);

// Saves an edited lexer to its definition file; when its name changed, the
// file of the old name goes afterwards and the old map file is renamed
// (unless one of the new name exists), so the next start finds the lexer
// once. Throws FileError from the save, before anything is removed.
void SaveEditedLexer(TvdSyntAnalyzer& ALexer, const std::string& AOldName);

}  // namespace palimpa
