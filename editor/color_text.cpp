// Colour text conversion.
#include "editor/color_text.h"

namespace palimpa {

// Turns a colour into hex text and back, with red first in the text and in the lowest byte of the
// number, so 0x0000FF gives "#FF0000". The parser checks the length and every digit before it
// computes a value.
std::string ColorToHtmlString(TColor AColor) {
  if (AColor == clNone) return {};
  const TColor c = ColorToRGB(AColor);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s = "#";
  for (int shift : {0, 8, 16}) {
    const unsigned v = (c >> shift) & 0xFF;
    s += kHex[v >> 4];
    s += kHex[v & 15];
  }
  return s;
}

bool IsAsciiWordChar(char ACh) {
  return (ACh >= '0' && ACh <= '9') || (ACh >= 'A' && ACh <= 'Z') || (ACh >= 'a' && ACh <= 'z') || ACh == '_';
}

bool IsHexDigitChar(char ACh) {
  return (ACh >= '0' && ACh <= '9') || (ACh >= 'A' && ACh <= 'F') || (ACh >= 'a' && ACh <= 'f');
}

namespace {
// Needs a hex digit: whatever is not 0-9 or a-f is computed as an upper-case letter.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}
}  // namespace

TColor HtmlStringToColor(std::string_view AText, int& ALen, TColor ADefault) {
  ALen = 0;
  if (!AText.empty() && AText.front() == '#') AText.remove_prefix(1);
  size_t n = 0;
  while (n < AText.size() && IsAsciiWordChar(AText[n])) ++n;
  AText = AText.substr(0, n);
  ALen = static_cast<int>(n);
  // The whole word counts, so "1234567" fails here instead of yielding its first six digits.
  if (n != 3 && n != 6) return ADefault;
  for (char c : AText)
    if (!IsHexDigitChar(c)) return ADefault;
  int rgb[3];
  // Times 17 doubles a short form's digit: 8 gives 136, which is 0x88.
  for (int i = 0; i < 3; ++i)
    rgb[i] = n == 6 ? HexValue(AText[2 * i]) * 16 + HexValue(AText[2 * i + 1]) : HexValue(AText[i]) * 17;
  return RGBToColor(rgb[0], rgb[1], rgb[2]);
}

}  // namespace palimpa
