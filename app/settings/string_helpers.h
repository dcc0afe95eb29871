// Small text procedures of the application: replacement by a table of pairs
// and Python string literals (for every piece of Python source the program
// builds), string lists in JSON, the per-file history key, the list filters
// of the command palette, regular-expression helpers, name and extension
// lists, backup file names and the "name:line:column" form of file names.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace palimpa {

class TJsonConfig;
class TJsonKey;

// Groups 1 to 8 of a match at indexes 1 to 8 (index 0 unused).
using TRegexParts = std::array<std::u16string, 9>;

// Walks the text once; at each position the first pair whose non-empty
// "from" stands there is replaced by its "to"; replacements are not scanned
// again.
std::u16string ReplaceByPairTable(std::u16string_view AText,
                                  const std::vector<std::pair<std::u16string, std::u16string>>& APairs);
// A Python expression in double quotes that evaluates to exactly the text
// (every piece of outside text in Python source the program builds goes
// through it): the backslash, the double quote, line feed, carriage return
// and tab by the quoting table (\\, "+'"'+", \n, \r, \t), every other
// control character (NUL included, which Python source cannot hold) and DEL
// as \xNN and a lone surrogate as \uXXXX, so the result is one line of source
// that is valid UTF-8 whatever the text holds.
std::u16string StrToPythonLiteral(std::u16string_view AText);
// The same for UTF-8 text; bytes that are not UTF-8 come back as the lone
// surrogates U+DC80-U+DCFF, as Python's own "surrogateescape" reads them.
std::string StrToPythonLiteral(std::string_view AUtf8);

void JsonReadStringList(const TJsonConfig& AConfig, const TJsonKey& APath, std::vector<std::string>& AList);
void JsonWriteStringList(TJsonConfig& AConfig, const TJsonKey& APath, const std::vector<std::string>& AList);

// Every "/" and "\" replaced by "|" (file names as keys of the per-file history).
std::string FilenameSlashesToBars(std::string_view AFileName);
// 1-based index of the first ASub at or after AFrom (1-based); 0 when none.
int PosFrom(std::u16string_view ASub, std::u16string_view AText, int AFrom);
// 1-based positions of the filter's characters found in order (lower case
// compared), empty when one is missing.
std::vector<int> FuzzyMatchPositions(std::u16string_view AText, std::u16string_view AFilter);
// Every blank-separated word of the filter occurs in the text (ASCII case ignored).
bool MatchAllWords(std::u16string_view AText, std::u16string_view AFilter);
// First match of the expression (case-sensitive, "^" and "$" at line breaks);
// false for an empty argument, a bad expression or no match.
bool RegexFindParts(std::u16string_view ARegex, std::u16string_view AText, TRegexParts& AParts);
// The expression matches the whole text.
bool IsRegexMatch(std::u16string_view AText, std::u16string_view ARegex, bool ACaseSensitive);
// An empty list matches every name; an empty name no list; "regex:" and an
// expression that must match the whole name (case-sensitive); else a
// comma-separated list compared in lower case (Unicode), blanks kept.
bool IsNameInListOrRegex(std::string_view AName, std::string_view AList);
// "*" matches every file; else the lower-case extension must be an entry of
// the comma-separated list (compared as written).
bool IsFileExtInList(std::string_view AFileName, std::string_view AExtList);
// The backup name for the option `backup`: "" none, "1" name~, "2" a.~txt,
// another text that is no number a.txt.text, a number none.
std::string GetBackupFilename(std::string_view AFileName, std::string_view AMode);
// Cuts ":N" (N > 0) off the end of the name and returns N; 0 and the name
// unchanged otherwise.
int TakeLineNumberSuffix(std::string& AFileName);
// "name:L:C" or "name:L"; numbers as the user counts (from 1), 0 for none.
void ParseFilenameLineColumn(std::string& AFileName, int& ALine, int& AColumn);

}  // namespace palimpa
