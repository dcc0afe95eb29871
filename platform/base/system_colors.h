// System colours: the desktop's own colours for selections, windows and
// buttons. A TColor with the top bit set names one of them; ColorToRGB
// resolves it through the palette that the UI layer installs (or built-in
// light-theme values when no UI runs, as in tests).
#pragma once

#include <functional>

#include "platform/base/graphics.h"

namespace palimpa {

enum TSystemColor : uint8_t {
  scWindow = 0,  // background of text areas
  scWindowText,  // text on scWindow
  scBtnFace,     // background of buttons and panels
  scBtnText,
  scHighlight,      // selection background
  scHighlightText,  // selected text
  scGrayText,       // disabled text
  scInfoBk,         // hint window background
  scInfoText,
  scBtnShadow,
  scBtnHighlight,
  cSystemColorCount
};

inline constexpr TColor cSystemColorFlag = 0x80000000;
constexpr TColor SystemColorValue(TSystemColor AKind) { return cSystemColorFlag | AKind; }
inline constexpr TColor clWindow = SystemColorValue(scWindow);
inline constexpr TColor clWindowText = SystemColorValue(scWindowText);
inline constexpr TColor clBtnFace = SystemColorValue(scBtnFace);
inline constexpr TColor clBtnText = SystemColorValue(scBtnText);
inline constexpr TColor clHighlight = SystemColorValue(scHighlight);
inline constexpr TColor clHighlightText = SystemColorValue(scHighlightText);
inline constexpr TColor clGrayText = SystemColorValue(scGrayText);
inline constexpr TColor clInfoBk = SystemColorValue(scInfoBk);
inline constexpr TColor clInfoText = SystemColorValue(scInfoText);

// The RGB value of a system colour now.
TColor SystemColor(TSystemColor AKind);
// AColor itself for RGB values and clNone; the current value for a system
// colour (clDefault counts as clWindow); black for an unknown system colour.
TColor ColorToRGB(TColor AColor);

// The source of system colours; the UI layer installs the desktop palette
// at start-up. An empty function restores the built-in values.
using TSystemColorSource = std::function<TColor(TSystemColor)>;
void SetSystemColorSource(TSystemColorSource ASource);

}  // namespace palimpa
