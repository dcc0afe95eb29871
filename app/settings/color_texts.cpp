// Colour texts: the "#RRGGBB" form through the editor's colour parser, and
// the named or "$" form of INI files with one fixed table of names.
#include "app/settings/color_texts.h"

#include <charconv>

#include "editor/color_text.h"
#include "platform/base/ascii_text.h"

namespace palimpa {

namespace {

struct TColorName {
  uint32_t Value;
  const char* Name;
};

// Reading and writing share this table; the first name of a value is written.
constexpr TColorName cColorNames[] = {
    {0x000000, "clBlack"},      {0x000080, "clMaroon"},    {0x008000, "clGreen"}, {0x008080, "clOlive"},
    {0x800000, "clNavy"},       {0x800080, "clPurple"},    {0x808000, "clTeal"},  {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},     {0x0000FF, "clRed"},       {0x00FF00, "clLime"},  {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},       {0xFF00FF, "clFuchsia"},   {0xFFFF00, "clAqua"},  {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},   {0xF0FBFF, "clCream"}, {0xA4A0A0, "clMedGray"},
    {cNoColor, "clNone"},       {0x20000000, "clDefault"},
};

}  // namespace

std::string ColorToHexText(uint32_t AColor) { return ColorToHtmlString(AColor); }

uint32_t HexTextToColor(std::string_view AText, uint32_t ADefault) {
  int len = 0;
  return HtmlStringToColor(AText, len, ADefault);
}

std::string ColorToIniText(uint32_t AColor) {
  for (const TColorName& n : cColorNames)
    if (n.Value == AColor) return n.Name;
  static constexpr char cHex[] = "0123456789ABCDEF";
  std::string r = "$";
  for (int shift = 28; shift >= 0; shift -= 4) r += cHex[(AColor >> shift) & 15];
  return r;
}

std::optional<uint32_t> IniTextToColor(std::string_view AText) {
  while (!AText.empty() && (AText.front() == ' ' || AText.front() == '\t')) AText.remove_prefix(1);
  while (!AText.empty() && (AText.back() == ' ' || AText.back() == '\t')) AText.remove_suffix(1);
  for (const TColorName& n : cColorNames)
    if (SameTextAscii(n.Name, AText)) return n.Value;
  int base = 10;
  if (!AText.empty() && AText.front() == '$') {
    base = 16;
    AText.remove_prefix(1);
  }
  uint32_t v = 0;
  auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), v, base);
  if (AText.empty() || ec != std::errc() || end != AText.data() + AText.size()) return std::nullopt;
  return v;
}

}  // namespace palimpa
