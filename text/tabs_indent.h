// Tab expansion, column conversion and indentation of UTF-16 lines.
// Character indexes and positions are 1-based; columns count cells, where a
// tab reaches the next tab stop and every other character is one cell.
#pragma once

#include <string>
#include <string_view>

namespace palimpa {

// Each tab becomes the spaces up to the next tab stop of the result.
std::u16string ExpandTabs(std::u16string_view s, int tabSize);
// Every run of tabSize spaces, taken from the left without regard to tab
// stops, becomes one tab.
std::u16string SpacesToTabs(std::u16string_view s, int tabSize);
// The cell column after the first index characters; positions past the end
// are one cell each.
int CharIndexToColumn(std::u16string_view s, int index, int tabSize);
// The character count that reaches the cell column (the inverse of
// CharIndexToColumn, landing after a tab or a surrogate pair that covers the
// column).
int ColumnToCharIndex(std::u16string_view s, int column, int tabSize);

// The number of leading spaces and tabs.
int LeadingBlanksCount(std::u16string_view s);
// The 1-based position of the last character that is not blank; the length
// of s when every character is blank.
int LastNonBlankPos(std::u16string_view s);
// The cells of the leading blanks.
int IndentWidth(std::u16string_view s, int tabSize);
// Indents (or unindents) by amount spaces, or by -amount tabs when amount is
// negative.
std::u16string ChangeIndent(std::u16string_view s, bool indent, int amount, int tabSize);

}  // namespace palimpa
