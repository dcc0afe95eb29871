// UTF-16 replacement procedures.
#include "text/char_replace.h"

#include "text/char_classes.h"
#include "text/string_settings.h"

namespace palimpa {

// The result has as many units as s, since each hit is overwritten in place.
std::u16string ReplaceCtrlChars(std::u16string_view s, char16_t replacement) {
  std::u16string out(s);
  if (!ShowUnprintable) return out;
  for (char16_t& ch : out)
    if (IsControlChar(ch)) ch = replacement;
  return out;
}

std::u16string MaskSpecialChars(std::u16string_view s) {
  std::u16string out(s);
  const CharSetTest extra(ExtraSpecialChars);
  for (char16_t& ch : out)
    if (HasCharClass(ch, cCharClassSpecial) || extra.Contains(ch)) ch = u'?';
  return out;
}

// A CR LF pair gives two spaces, so offsets into s stay valid in the result.
std::u16string EolCharsToSpaces(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& ch : out)
    if (IsEolChar(ch)) ch = u' ';
  return out;
}

std::u16string SwapBytes(std::u16string_view s) {
  std::u16string out(s);
  // The shift runs in int and the cast drops the bits above 16: 0x1234 gives 0x123412, then
  // 0x3412.
  for (char16_t& ch : out) ch = static_cast<char16_t>((ch >> 8) | (ch << 8));
  return out;
}

void TruncateAtText(std::u16string& s, std::u16string_view sub) {
  const size_t at = s.find(sub);
  // find reports an empty sub at 0, which would clear the whole text without the first test.
  if (!sub.empty() && at != std::u16string::npos) s.resize(at);
}

void TruncateAtLineBreak(std::u16string& s) {
  TruncateAtText(s, u"\n");
  // This works on what the LF cut left, so the earlier break wins: "a\r\nb" becomes "a\r", then
  // "a".
  TruncateAtText(s, u"\r");
}

}  // namespace palimpa
