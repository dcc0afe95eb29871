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

// Colours as lexer files hold them: 0x00BBGGRR, and 0x800000nn for the
// class library's system colour number nn.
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

// The system colours of lexer files (by the class library's number) as
// colours in memory: those the platform has are its own (system_colors.h);
// the others follow them, one each, so they read and write back by name and
// paint in the platform's colour for an unknown system colour. A
// permutation of 0..24: every file value has exactly one value in memory.
constexpr uint32_t cFileSystemColorMask = 0xFF;
constexpr std::array<uint32_t, 25> cFileSystemColors = {{
    11,               // clScrollBar
    12,               // clBackground
    13,               // clActiveCaption
    14,               // clInactiveCaption
    15,               // clMenu
    scWindow,         // clWindow
    16,               // clWindowFrame
    17,               // clMenuText
    scWindowText,     // clWindowText
    18,               // clCaptionText
    19,               // clActiveBorder
    20,               // clInactiveBorder
    21,               // clAppWorkspace
    scHighlight,      // clHighlight
    scHighlightText,  // clHighlightText
    scBtnFace,        // clBtnFace
    scBtnShadow,      // clBtnShadow
    scGrayText,       // clGrayText
    scBtnText,        // clBtnText
    22,               // clInactiveCaptionText
    scBtnHighlight,   // clBtnHighlight
    23,               // cl3DDkShadow
    24,               // cl3DLight
    scInfoText,       // clInfoText
    scInfoBk,         // clInfoBk
}};
static_assert(cSystemColorCount == 11, "the system colours of lexer files beyond the platform's start at 11");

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

TColor ColorFromFileValue(uint32_t AValue) {
  if ((AValue & ~cFileSystemColorMask) != cSystemColorFlag) return AValue;
  const uint32_t n = AValue & cFileSystemColorMask;
  return n < cFileSystemColors.size() ? cSystemColorFlag | cFileSystemColors[n] : AValue;
}

uint32_t ColorToFileValue(TColor AColor) {
  if ((AColor & ~cFileSystemColorMask) != cSystemColorFlag) return AColor;
  const uint32_t n = AColor & cFileSystemColorMask;
  for (size_t i = 0; i < cFileSystemColors.size(); ++i)
    if (cFileSystemColors[i] == n) return cSystemColorFlag | static_cast<uint32_t>(i);
  return AColor;
}

std::string ColorToIdent(TColor color) {
  const uint32_t bits = ColorToFileValue(color);
  if (const char* name = NameOf(cColorNames, bits)) return name;
  // Numbers are written as the class library writes its signed colours.
  return std::to_string(static_cast<int32_t>(bits));
}

std::optional<TColor> IdentToColor(std::string_view ident) {
  if (auto v = ValueOf(cColorNames, ident)) return ColorFromFileValue(static_cast<uint32_t>(*v));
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
