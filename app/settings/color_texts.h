// Colours as text for theme, style and history files, taking and giving the
// 32-bit colour value (red in the low byte, 0x1FFFFFFF for none) so that code
// holding lexer styles and code holding editor colours can both use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace palimpa {

inline constexpr uint32_t cNoColor = 0x1FFFFFFF;

// "#RRGGBB" in upper case (a system colour by its current value); empty for
// no colour.
std::string ColorToHexText(uint32_t AColor);
// "#RGB" or "#RRGGBB", the "#" optional; ADefault for anything else.
uint32_t HexTextToColor(std::string_view AText, uint32_t ADefault);

// The colour's name when it has one ("clBlack", "clNone", ...), else "$" and
// eight upper-case hexadecimal digits of the value ("$00E4E4E4").
std::string ColorToIniText(uint32_t AColor);
// Either form (names compared ignoring ASCII case); empty for other texts.
std::optional<uint32_t> IniTextToColor(std::string_view AText);

}  // namespace palimpa
