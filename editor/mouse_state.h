// What the mouse handling of the editor remembers between events: where the
// last press was, the origin of middle-button scrolling, and whether the
// pointer is over the minimap or the gutter (the minimap's selection and the
// fold marks react to that). The mouse input of the editor fills it; the
// text view reads the scroll origin to paint its mark.
#pragma once

#include "platform/base/graphics.h"

namespace palimpa {

struct TKwMouseState {
  TPixelPoint DownPos{-1, -1};
  TPixelPoint NiceScrollPos{0, 0};
  // While text is dragged over the editor: the text position (column, line)
  // where it would land, marked by the painter; (-1, -1) otherwise.
  TPixelPoint DropPos{-1, -1};
  bool OverMinimap = false;
  bool OverGutter = false;
};

}  // namespace palimpa
