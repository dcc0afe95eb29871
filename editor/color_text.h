// Colours and their "#RRGGBB" text form used by HTML export and theme files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace palimpa {

// 24-bit RGB with red in the low byte; system colours carry 0x80 in the top
// byte and an index in the low byte.
using TColor = uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clSystemColorBase = 0x80000000;
inline constexpr TColor clHighlight = clSystemColorBase + 13;
inline constexpr TColor clHighlightText = clSystemColorBase + 14;

inline constexpr TColor RGBToColor(uint8_t R, uint8_t G, uint8_t B) {
  return TColor(R) | (TColor(G) << 8) | (TColor(B) << 16);
}

// Resolves system colours to fixed light-theme values (there is no system
// palette to ask below the UI layer); other colours lose their top byte.
TColor ColorToRGB(TColor AColor);

// "#RRGGBB" in upper case; empty for clNone.
std::string ColorToHtmlString(TColor AColor);

// Parses "#RGB", "#RRGGBB" (the "#" optional). ALen is the length of the run
// of ASCII word characters after the "#"; anything but 3 or 6 hex digits gives
// ADefault.
TColor HtmlStringToColor(std::string_view AText, int& ALen, TColor ADefault);

bool IsAsciiWordChar(char ACh);
bool IsHexDigitChar(char ACh);

}  // namespace palimpa
