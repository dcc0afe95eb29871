// Font size and height conversion at the fixed screen resolution.
#include "lexer/lexer_graphics.h"

#include <cmath>

namespace palimpa {

namespace {
constexpr int cPointsPerInch = 72;
}

int TvdFont::Size() const {
  if (Height == 0) return 0;
  const int pixels = Height < 0 ? -Height : Height;
  return static_cast<int>(std::lround(static_cast<double>(pixels) * cPointsPerInch / cFontDpi));
}

void TvdFont::SetSize(int points) {
  Height = -static_cast<int>(std::lround(static_cast<double>(points) * cFontDpi / cPointsPerInch));
}

}  // namespace palimpa
