// Small procedures on 8-bit (UTF-8) strings: items, prefixes, replacement,
// percent escapes, and the history lists of the application. All of them
// compare case-sensitively.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

// Returns the text before the first sep and removes it and the sep from s;
// without sep (or with an empty one) returns all of s and leaves s empty.
std::string TakeNextItem(std::string& s, std::string_view sep);
// rest := the text after the first ch, and s keeps the text before it;
// without ch rest is empty and s unchanged.
void SplitAtChar(std::string& s, char ch, std::string& rest);
// False for an empty prefix or suffix.
bool StartsWithText(std::string_view s, std::string_view prefix);
bool EndsWithText(std::string_view s, std::string_view suffix);
// Every occurrence of from (when not empty) replaced by to.
void ReplaceAllText(std::string& s, std::string_view from, std::string_view to);
// For the codes 32 to 47 in rising order, then 124: every "%" followed by
// the code in two upper-case hexadecimal digits becomes that character.
void DecodePercentEscapes(std::string& s);
// Every tab becomes one space.
void TabsToSingleSpaces(std::string& s);
// s is cut before the first occurrence of sub (unchanged without one).
void TruncateAtText(std::string& s, std::string_view sub);
// s is cut at the first LF, then at the first CR.
void TruncateAtLineBreak(std::string& s);

// 1 for true, -1 for false.
inline int BoolToSign(bool b) { return b ? 1 : -1; }

// Puts a non-empty item first in the list (removing an equal entry), then
// drops the last entries while the list holds more than maxCount.
void AddToHistory(const std::string& item, std::vector<std::string>& list, int maxCount);
// Removes the last entry when it is empty.
void DeleteLastEmptyItem(std::vector<std::string>& list);

}  // namespace palimpa
