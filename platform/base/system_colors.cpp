#include "platform/base/system_colors.h"

#include <array>
#include <utility>

namespace palimpa {

namespace {

// Light-desktop values used until the UI layer installs the real palette.
constexpr std::array<TColor, cSystemColorCount> cBuiltinSystemColors = {
    RGBToColor(255, 255, 255),  // scWindow
    RGBToColor(0, 0, 0),        // scWindowText
    RGBToColor(240, 240, 240),  // scBtnFace
    RGBToColor(0, 0, 0),        // scBtnText
    RGBToColor(0, 120, 215),    // scHighlight
    RGBToColor(255, 255, 255),  // scHighlightText
    RGBToColor(109, 109, 109),  // scGrayText
    RGBToColor(255, 255, 225),  // scInfoBk
    RGBToColor(0, 0, 0),        // scInfoText
    RGBToColor(160, 160, 160),  // scBtnShadow
    RGBToColor(255, 255, 255),  // scBtnHighlight
};

// The desktop's palette is process-wide by nature.
TSystemColorSource& Source() {
  static TSystemColorSource S;
  return S;
}

}  // namespace

TColor SystemColor(TSystemColor AKind) {
  if (AKind >= cSystemColorCount) return clBlack;
  if (Source()) return Source()(AKind);
  return cBuiltinSystemColors[AKind];
}

TColor ColorToRGB(TColor AColor) {
  if (AColor == clDefault) return SystemColor(scWindow);
  if (!(AColor & cSystemColorFlag)) return AColor;
  uint32_t Index = AColor & ~cSystemColorFlag;
  if (Index >= cSystemColorCount) return clBlack;
  return SystemColor(TSystemColor(Index));
}

void SetSystemColorSource(TSystemColorSource ASource) { Source() = std::move(ASource); }

}  // namespace palimpa
