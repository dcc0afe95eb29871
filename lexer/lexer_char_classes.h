// Character predicates and small string helpers of the lexer engine: the
// classes its regular expressions and parse loop test, Unicode upper-casing,
// word breaks and blank skipping. Positions here are 1-based.
#pragma once

#include <string_view>

#include "text/flat_text_view.h"

namespace palimpa {

inline bool IsSpaceChar(char16_t C) { return C == u' '; }
inline bool IsLineBreakChar(char16_t C) { return C == 0x0A || C == 0x0D || C == 0x85 || C == 0x2028 || C == 0x2029; }
inline bool IsDigitChar(char16_t C) { return C >= u'0' && C <= u'9'; }
inline bool IsHexChar(char16_t C) { return IsDigitChar(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F'); }
inline bool IsAlphaChar(char16_t C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }
inline bool IsIdentLetterChar(char16_t C) { return IsAlphaChar(C) || C == u'_'; }
inline bool IsIdentDigitChar(char16_t C) { return IsDigitChar(C); }
inline bool IsIdentChar(char16_t C) { return IsIdentLetterChar(C) || IsIdentDigitChar(C); }
// Word characters: identifier characters plus a few accent marks that count
// as part of a word.
inline bool IsWordCharacter(char16_t C) {
  return IsIdentChar(C) || C == 0x00B4 || C == 0x02B9 || C == 0x02CA || C == 0x0301 || C == 0x0384;
}

// Simple (one unit to one unit) Unicode upper-case mapping of a BMP unit;
// surrogates map to themselves.
char16_t UpperChar(char16_t AChar);

// True at 1-based AIndex when it is 1, past the end of S, or the word-character
// property differs between the characters at AIndex and AIndex - 1.
bool IsWordBreak(int AIndex, const TKwFlatTextView& S);

// Advances the 1-based APos over U+0020 blanks; returns -1 when APos then lies
// after the end of S, else 0.
int SkipSpacesFromHead(const TKwFlatTextView& S, int& APos);
inline int SkipSpaces(const TKwFlatTextView& S, int& APos) {
  if (APos <= S.Split()) [[unlikely]]
    return SkipSpacesFromHead(S, APos);
  const int len = S.Length();
  const char16_t* tail = S.Tail();
  int i = APos - 1;
  while (i < len && tail[i] == u' ') ++i;
  APos = i + 1;
  return APos > len ? -1 : 0;
}

}  // namespace palimpa
