// Where words start and end inside one line: the jumps of the word-wise caret
// commands, word deletion and selection by words.
#pragma once

#include <string_view>

namespace palimpa {

// 0 blank (space, tab), 1 symbol, 2 word; characters of AWordChars are word.
int GetWordJumpClass(char16_t ACh, std::u16string_view AWordChars);

// The column where a word jump from APos (0-based) ends; AJumpSpaces also
// jumps over the blanks after (forward) or before (backward) a run.
int SeekWordBoundary(std::u16string_view AText, int APos, bool ANext, bool AJumpSpaces, std::u16string_view AWordChars);

// The word at or right before column APos as [AFrom, ATo); both APos when
// there is none.
void GetWordExtent(std::u16string_view AText, int APos, int& AFrom, int& ATo, std::u16string_view AWordChars);

}  // namespace palimpa
