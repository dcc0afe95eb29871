/*
 * Blends a one-pixel line into a canvas, reading back each pixel of a slanted line and mixing it
 * with the colour by coverage. Level and upright lines are drawn solid. Others are stepped along
 * their longer axis, each step between the ends sharing full coverage between two adjacent pixels.
 */
#include "widgets/antialiased_line.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace palimpa {

namespace {

double FracPart(double X) { return X - std::floor(X); }
double RevFracPart(double X) { return 1.0 - FracPart(X); }

// Pixel (X, Y) becomes (1 - ACoverage) x old + ACoverage x colour.
void Plot(TCanvas& C, int X, int Y, double ACoverage, TColor AColor) {
  const TColor Old = C.GetPixel(X, Y);
  // A value above 24 bits has no plain red, green and blue to mix, so that pixel stays as it is.
  if (Old > 0xFFFFFF) return;
  auto Mix = [&](uint8_t AOld, uint8_t ANew) {
    return uint8_t(std::nearbyint((1.0 - ACoverage) * AOld + ACoverage * ANew));
  };
  C.SetPixel(X, Y,
             RGBToColor(Mix(Red(Old), Red(AColor)), Mix(Green(Old), Green(AColor)), Mix(Blue(Old), Blue(AColor))));
}

}  // namespace

void DrawAntialiasedLine(TCanvas& C, int X1, int Y1, int X2, int Y2, TColor AColor) {
  if (X1 == X2 || Y1 == Y2) {
    C.SetPen({AColor, psSolid, 1, pmCopy});
    C.Line(X1, Y1, X2, Y2);
    C.SetPixel(X2, Y2, AColor);  // the line leaves out its end point
    return;
  }
  double x0 = X1, y0 = Y1, x1 = X2, y1 = Y2;
  const bool Steep = std::abs(Y2 - Y1) > std::abs(X2 - X1);
  // Swapping the axes keeps Gradient within -1..1, so steps leave no gaps; Pixel swaps them back.
  if (Steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const double Gradient = (y1 - y0) / (x1 - x0);
  auto Pixel = [&](int AX, int AY, double ACoverage) {
    if (Steep)
      Plot(C, AY, AX, ACoverage, AColor);
    else
      Plot(C, AX, AY, ACoverage, AColor);
  };
  // First end point.
  double XEnd = std::nearbyint(x0);
  double YEnd = y0 + Gradient * (XEnd - x0);
  // Whole-number ends make XGap 0.5 and YEnd's fraction 0: the end pixel gets half coverage, its
  // neighbour none.
  double XGap = RevFracPart(x0 + 0.5);
  const int XPixel1 = int(XEnd);
  const int YPixel1 = int(std::floor(YEnd));
  Pixel(XPixel1, YPixel1, RevFracPart(YEnd) * XGap);
  Pixel(XPixel1, YPixel1 + 1, FracPart(YEnd) * XGap);
  double InterY = YEnd + Gradient;
  // Second end point.
  XEnd = std::nearbyint(x1);
  YEnd = y1 + Gradient * (XEnd - x1);
  XGap = FracPart(x1 + 0.5);
  const int XPixel2 = int(XEnd);
  const int YPixel2 = int(std::floor(YEnd));
  Pixel(XPixel2, YPixel2, RevFracPart(YEnd) * XGap);
  Pixel(XPixel2, YPixel2 + 1, FracPart(YEnd) * XGap);
  // The span between, one column at a time.
  for (int X = XPixel1 + 1; X < XPixel2; ++X) {
    // From (0,0) to (4,2) Gradient is 0.5: X = 1 gives rows 0 and 1 half each, X = 2 gives row 1
    // everything.
    const int Y = int(std::floor(InterY));
    Pixel(X, Y, RevFracPart(InterY));
    Pixel(X, Y + 1, FracPart(InterY));
    InterY += Gradient;
  }
}

}  // namespace palimpa
