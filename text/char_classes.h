// Character classes of UTF-16 units (one unit is one character here) and a
// few whole-string tests. The fixed classes come from one 64 K table of flag
// bits, so every test is a single lookup.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "text/string_settings.h"

namespace palimpa {

// Flag bits of CharClassTable.
enum : uint8_t {
  cCharClassEol = 1 << 0,         // LF, CR
  cCharClassSpaceOrTab = 1 << 1,  // space, tab
  cCharClassControl = 1 << 2,     // below 32 except tab
  cCharClassSpecial = 1 << 3,     // a character of SpecialChars
  cCharClassWord = 1 << 4,        // the built-in word characters
  cCharClassCombining = 1 << 5,
  cCharClassFullWidth = 1 << 6,
};

// Flags of every UTF-16 unit; built at compile time.
extern const std::array<uint8_t, 0x10000> CharClassTable;

inline bool HasCharClass(char16_t ch, uint8_t flags) { return (CharClassTable[ch] & flags) != 0; }

inline bool IsEolChar(char16_t ch) { return ch == u'\n' || ch == u'\r'; }
inline bool IsSpaceOrTab(char16_t ch) { return ch == u' ' || ch == u'\t'; }
inline bool IsControlChar(char16_t ch) { return ch < 32 && ch != u'\t'; }
// A character of SpecialChars or ExtraSpecialChars.
bool IsSpecialChar(char16_t ch);
// 0-9, A-Z, _, a-z, the Latin-1 letters Ä Ö Ü ß ä é ö ü, Greek 913-937 and
// 945-969, Cyrillic 1025, 1040-1103 and 1105, or a character of extra.
bool IsWordChar(char16_t ch, std::u16string_view extra = {});
inline bool IsCombiningChar(char16_t ch) { return HasCharClass(ch, cCharClassCombining); }
inline bool IsFullWidthChar(char16_t ch) { return HasCharClass(ch, cCharClassFullWidth); }

// S holds a character below 32 or above 126.
bool HasNonAsciiChars(std::u16string_view s);
// S holds CR or LF.
bool HasEolChars(std::u16string_view s);
// S is not empty and ends with CR or LF.
bool EndsWithEol(std::u16string_view s);

// Tests membership in ExtraSpecialChars (or another short set) quickly:
// characters outside the set's code range are rejected without a scan.
class CharSetTest {
 public:
  explicit CharSetTest(std::u16string_view set);
  bool Contains(char16_t ch) const { return ch >= Low && ch <= High && Set.find(ch) != std::u16string_view::npos; }

 private:
  std::u16string_view Set;
  char16_t Low = 1;  // an empty set has Low > High
  char16_t High = 0;
};

}  // namespace palimpa
