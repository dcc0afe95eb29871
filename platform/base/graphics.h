// Pixel geometry and colours shared by every drawing client: rectangles with
// exclusive right/bottom edges, pixel points, sizes and 24-bit colours with
// red in the low byte.
#pragma once

#include <algorithm>
#include <cstdint>

namespace palimpa {

// A colour: 0x00BBGGRR for RGB values; clNone (0x1FFFFFFF) means "no colour";
// values with the top bit set name a system colour (see system_colors.h).
using TColor = uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clMaroon = 0x000080;

constexpr TColor RGBToColor(uint8_t R, uint8_t G, uint8_t B) {
  return TColor(R) | (TColor(G) << 8) | (TColor(B) << 16);
}
constexpr uint8_t Red(TColor C) { return uint8_t(C & 0xFF); }
constexpr uint8_t Green(TColor C) { return uint8_t((C >> 8) & 0xFF); }
constexpr uint8_t Blue(TColor C) { return uint8_t((C >> 16) & 0xFF); }

// A pixel position (x to the right, y down). Kept apart from the text point
// (column, line) on purpose: the two never mix.
struct TPixelPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPixelPoint&, const TPixelPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle of pixels: Left and Top belong to it, Right and Bottom do not,
// so the width is Right - Left. Empty when either extent is <= 0.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
  constexpr bool Contains(TPixelPoint P) const { return Contains(P.X, P.Y); }
  // Grows (or, with negative values, shrinks) the rectangle on every side.
  constexpr TRect Inflated(int Dx, int Dy) const { return {Left - Dx, Top - Dy, Right + Dx, Bottom + Dy}; }
  constexpr TRect Offset(int Dx, int Dy) const { return {Left + Dx, Top + Dy, Right + Dx, Bottom + Dy}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect RectOfSize(int X, int Y, int W, int H) { return {X, Y, X + W, Y + H}; }

// The common part of two rectangles; an empty (all-zero) rectangle when they
// do not overlap.
constexpr TRect IntersectRect(const TRect& A, const TRect& B) {
  TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  if (R.IsEmpty()) return {};
  return R;
}

// The smallest rectangle holding both; an empty one does not count.
constexpr TRect UnionRect(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

}  // namespace palimpa
