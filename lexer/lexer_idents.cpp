// Colour and character-set identifier tables of lexer files.
#include "lexer/lexer_idents.h"

#include <array>
#include <utility>

#include "lexer/lexer_text_form.h"
#include "lexer/lexer_utf.h"

namespace palimpa {

namespace {

struct TNamedValue {
  const char* Name;
  int64_t Value;
};

// Colours are 0x00BBGGRR; 0x800000nn are the system colours by index.
constexpr std::array<TNamedValue, 47> cColorNames = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkspace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
}};

constexpr std::array<TNamedValue, 19> cCharsetNames = {{
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},    {"HANGEUL_CHARSET", 129},    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162}, {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},     {"BALTIC_CHARSET", 186},  {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},        {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
}};

template <size_t N>
const char* NameOf(const std::array<TNamedValue, N>& table, int64_t value) {
  for (const TNamedValue& entry : table)
    if (entry.Value == value) return entry.Name;
  return nullptr;
}

template <size_t N>
std::optional<int64_t> ValueOf(const std::array<TNamedValue, N>& table, std::string_view name) {
  for (const TNamedValue& entry : table)
    if (lexutf::EqualsIgnoringAsciiCase(name, entry.Name)) return entry.Value;
  return std::nullopt;
}

}  // namespace

std::string ColorToIdent(TColor color) {
  const auto bits = static_cast<int64_t>(static_cast<uint32_t>(color));
  if (const char* name = NameOf(cColorNames, bits)) return name;
  return std::to_string(color);
}

std::optional<TColor> IdentToColor(std::string_view ident) {
  if (auto v = ValueOf(cColorNames, ident)) return static_cast<TColor>(static_cast<uint32_t>(*v));
  return std::nullopt;
}

std::string CharsetToIdent(int charset) {
  if (const char* name = NameOf(cCharsetNames, charset)) return name;
  return std::to_string(charset);
}

std::optional<int> IdentToCharset(std::string_view ident) {
  if (auto v = ValueOf(cCharsetNames, ident)) return static_cast<int>(*v);
  return std::nullopt;
}

}  // namespace palimpa
