// Font description handed to a canvas: family name, size in points, styles
// and colour. The UI layer resolves the name through the system's font
// matching; the name "default" is the system's interface font.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/graphics.h"

namespace palimpa {

// Font styles as a bit set.
using TFontStyles = uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

// The monospace family used where a text font is asked for and none is set.
inline constexpr const char16_t* cDefaultMonospaceFont = u"DejaVu Sans Mono";

struct TFont {
  std::u16string Name = cDefaultMonospaceFont;
  // Size in points; pixels = points * 96 / 72 (rounded), independent of the
  // screen, so that layouts and tests are reproducible.
  int Size = 9;
  TFontStyles Style = 0;
  TColor Color = clBlack;
  friend bool operator==(const TFont&, const TFont&) = default;
};

// Pixel height of a font size in points at 96 dots per inch.
constexpr int FontPointsToPixels(int APoints) { return (APoints * 96 + 36) / 72; }

}  // namespace palimpa
