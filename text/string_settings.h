// Settings of the string procedures: plain globals that the application sets
// from its options on the main thread; the initial values are the defaults.
#pragma once

#include <string>
#include <string_view>

namespace palimpa {

// A tab that starts beyond this cell column counts as one cell.
inline int MaxTabColumn = 500;
// Widths in hundredths of a cell.
inline int FullWidthCharPercent = 170;
inline int SpecialCharPercentSmall = 300;  // special characters of code 255 or below
inline int SpecialCharPercentLarge = 500;  // special characters above code 255
// Smallest wrap width that FindWrapPos searches a break for.
inline int MinWrapWidth = 3;

// The special characters: codes 0 to 31 except tab, LF and CR, then the
// direction controls LRE, RLE, LRO, RLO, PDF, LRI, RLI, FSI, PDI, LRM, RLM
// and ALM. Fixed: the character tables are built from it at compile time;
// the application adds its own through ExtraSpecialChars.
inline constexpr std::u16string_view SpecialChars = [] {
  using namespace std::literals;
  return u"\0\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F"
         u"\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"
         u"\u202A\u202B\u202D\u202E\u202C\u2066\u2067\u2068\u2069\u200E\u200F\u061C"sv;
}();

// Further special characters (an application option).
inline std::u16string ExtraSpecialChars;
// Punctuation that FindWrapPos keeps together with word characters.
inline std::u16string WrapPunctuation = u".,;:'\"`~?!&%$";
// Control characters are shown by a replacement character.
inline bool ShowUnprintable = false;
inline char16_t UnprintableReplacement = u'\u00A4';

}  // namespace palimpa
