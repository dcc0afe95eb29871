// A lexer style outside its lexer file: as a JSON object (syntax themes) and
// as keys of an INI section ("lexer styles backup.ini", which keeps the
// styles a user changed so they can be put back after a lexer file is
// replaced), with the short text of a font style set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

class TIniFile;
class TJsonConfig;
class TJsonKey;
class TvdSyntAnalyzer;
class TvdSyntaxFormat;

// "b", "i", "u", "s" in this order for bold, italic, underline, strike-out
// (the font style bits 1, 2, 4, 8). Reading takes the letters in any order
// and repeated and ignores every other character (upper case included).
std::string FontStylesToString(uint8_t AStyles);
uint8_t StringToFontStyles(std::string_view AText);

// The members "Type", "Styles", "CFont", "CBack", "CBorder", "Border" of the
// object at APath. Reading: a missing or unusable member leaves its
// attribute as it was; the left, top and right border colours always take
// the bottom one's.
void SaveLexerStyleToJson(const TvdSyntaxFormat& AStyle, TJsonConfig& AConfig, const TJsonKey& APath);
void LoadLexerStyleFromJson(TvdSyntaxFormat& AStyle, const TJsonConfig& AConfig, const TJsonKey& APath);

// The 13 keys APrefix + "_Name" ... APrefix + "_FormatType" of a section.
// Reading: a key that is missing or unreadable leaves its attribute as it
// was and is named in AProblems (when given).
void SaveLexerStyleToIni(const TvdSyntaxFormat& AStyle, TIniFile& AIni, std::string_view ASection,
                         std::string_view APrefix);
void LoadLexerStyleFromIni(TvdSyntaxFormat& AStyle, const TIniFile& AIni, std::string_view ASection,
                           std::string_view APrefix, std::vector<std::string>* AProblems = nullptr);
// The "_Name" of a stored style, without its quotes.
std::string LexerStyleNameFromIni(const TIniFile& AIni, std::string_view ASection, std::string_view APrefix);

// Replaces the lexer's section (named by its LexerName; nothing for an
// empty name) with "Ext", "Num" and every style, other sections kept; the
// file is written atomically. Throws FileError (a file that cannot be read
// is not replaced).
void SaveLexerStylesToIni(const TvdSyntAnalyzer& ALexer, const std::string& AFileName);
// Takes the extensions and every stored style whose name the lexer has;
// other styles stay. Returns the problems met (unreadable values, which kept
// the attribute's current value). Throws FileError for an unreadable file.
std::vector<std::string> LoadLexerStylesFromIni(TvdSyntAnalyzer& ALexer, const std::string& AFileName);

}  // namespace palimpa
