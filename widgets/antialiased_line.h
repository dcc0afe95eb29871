// An anti-aliased one-pixel line for the few slanted borders of tabs:
// straight lines are drawn plainly, slanted ones by Xiaolin Wu's method,
// blending the line colour into the pixels read back from the canvas.
// Both end points are drawn. Pixels the canvas cannot read are left alone.
#pragma once

#include "platform/base/canvas.h"

namespace palimpa {

// AColor must be a plain RGB value.
void DrawAntialiasedLine(TCanvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor);

}  // namespace palimpa
