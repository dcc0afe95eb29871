// Upper-case table built once from the C library's Unicode locale data.
#include "lexer/lexer_char_classes.h"

#include <locale.h>

#include <array>
#include <clocale>
#include <cwctype>

namespace palimpa {

namespace {

struct TUpperTable {
  std::array<char16_t, 0x10000> Map{};
  TUpperTable() {
    // A private locale object: no process-wide locale is changed.
    locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    for (unsigned c = 0; c < 0x10000; ++c) {
      char16_t u = static_cast<char16_t>(c);
      if (c >= 'a' && c <= 'z') {
        u = static_cast<char16_t>(c - 32);
      } else if (c >= 0x80 && (c < 0xD800 || c > 0xDFFF) && loc) {
        wint_t r = towupper_l(static_cast<wint_t>(c), loc);
        if (r < 0x10000) u = static_cast<char16_t>(r);
      }
      Map[c] = u;
    }
    if (loc) freelocale(loc);
  }
};

const TUpperTable& UpperTable() {
  static const TUpperTable table;
  return table;
}

}  // namespace

char16_t UpperChar(char16_t AChar) { return UpperTable().Map[AChar]; }

bool IsWordBreak(int AIndex, const TKwFlatTextView& S) {
  if (AIndex <= 1 || AIndex > static_cast<int>(S.size())) return true;
  return IsWordCharacter(S[AIndex - 1]) != IsWordCharacter(S[AIndex - 2]);
}

int SkipSpacesFromHead(const TKwFlatTextView& S, int& APos) {
  const int headEnd = S.Split() < S.Length() ? S.Split() : S.Length();
  int i = APos < 1 ? 0 : APos - 1;
  while (i < headEnd && S.Head()[i] == u' ') ++i;
  APos = i + 1;
  if (i < headEnd) return 0;
  if (i >= S.Length()) return -1;
  return SkipSpaces(S, APos);  // on through the run after the split
}

}  // namespace palimpa
