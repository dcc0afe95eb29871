// The drawing surface every custom-drawn control paints on. Pixel
// conventions throughout: a rectangle's right and bottom edges are
// exclusive, a line's end point is not drawn, text is placed by its
// top-left corner. Shapes are never antialiased.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/base/bitmap.h"
#include "platform/base/font.h"
#include "platform/base/graphics.h"

namespace palimpa {

enum TPenStyle : uint8_t { psSolid = 0, psDot = 1, psClear = 2 };
// pmNotXor: destination := NOT (pen colour XOR destination); drawing the same
// thing twice restores the picture.
enum TPenMode : uint8_t { pmCopy = 0, pmNotXor = 1 };
enum TBrushStyle : uint8_t { bsSolid = 0, bsClear = 1 };

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  int Width = 1;
  TPenMode Mode = pmCopy;
  friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

class TRasterImage;

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  // --- State ---
  virtual void SetFont(const TFont& AFont) = 0;
  virtual const TFont& Font() const = 0;
  virtual void SetPen(const TPen& APen) = 0;
  virtual const TPen& Pen() const = 0;
  virtual void SetBrush(const TBrush& ABrush) = 0;
  virtual const TBrush& Brush() const = 0;

  // Restricts all drawing to ARect (intersected with the surface); an empty
  // rectangle hides everything. ResetClipRect lifts the restriction.
  virtual void SetClipRect(const TRect& ARect) = 0;
  virtual void ResetClipRect() = 0;
  // The current clip, or the whole surface when none is set.
  virtual TRect ClipRect() const = 0;

  // --- Measurement (current font) ---
  // Advance width of the text and the font's line height (ascent + descent).
  virtual TSize TextExtent(std::u16string_view AText) = 0;

  // --- Primitives ---
  // Fills ARect with AColor (pen and brush untouched).
  virtual void FillRect(const TRect& ARect, TColor AColor) = 0;
  // FillRect of each rectangle, in one call: canvases that draw through a
  // toolkit convert the colour and set up the drawing once for all of them
  // (thousands of tiny marks a picture).
  virtual void FillRects(std::span<const TRect> ARects, TColor AColor) {
    for (const TRect& r : ARects) FillRect(r, AColor);
  }
  // From (X1, Y1) towards (X2, Y2) with the pen; (X2, Y2) itself is not drawn.
  virtual void Line(int X1, int Y1, int X2, int Y2) = 0;
  // Connected lines; the last point is not drawn.
  virtual void Polyline(std::span<const TPixelPoint> APoints) = 0;
  // Filled with the brush (unless clear) and outlined with the pen.
  virtual void Polygon(std::span<const TPixelPoint> APoints) = 0;
  // Outline with the pen on the outermost pixels of ARect, inside filled with
  // the brush (unless clear).
  virtual void Rectangle(const TRect& ARect) = 0;
  // An ellipse inscribed in ARect, outlined and filled like Rectangle.
  virtual void Ellipse(const TRect& ARect) = 0;
  // A pie wedge of the ellipse inscribed in ARect, from the ray towards
  // AStart counter-clockwise to the ray towards AEnd; outlined and filled
  // like Rectangle.
  virtual void Pie(const TRect& ARect, TPixelPoint AStart, TPixelPoint AEnd) = 0;
  // A one-pixel frame in AColor on the outermost pixels of ARect.
  virtual void FrameRect(const TRect& ARect, TColor AColor) = 0;
  virtual void SetPixel(int X, int Y, TColor AColor) = 0;
  // clNone outside the surface or where pixels cannot be read back.
  virtual TColor GetPixel(int X, int Y) const = 0;
  // Every pixel of ARect becomes NOT (AColor XOR pixel): its own inverse.
  virtual void InvertRect(const TRect& ARect, TColor AColor) = 0;

  // Text at top-left (X, Y) in the font colour; with a solid brush its
  // extent is first filled with the brush colour.
  virtual void TextOut(int X, int Y, std::u16string_view AText) = 0;
  // Text at (X, Y) clipped to AClip; with AOpaque AClip is first filled with
  // the brush colour.
  virtual void TextRect(const TRect& AClip, int X, int Y, std::u16string_view AText, bool AOpaque) = 0;
  // Text whose UTF-16 unit i starts at X + (sum of AAdvances[0..i-1]): every
  // character lands on its own cell whatever the font's own widths. A
  // grapheme cluster (base with combining marks, surrogate pair) is drawn
  // together at the position of its first unit. Clipped to AClip; with
  // AOpaque AClip is first filled with the brush colour. AAdvances holds one
  // entry per UTF-16 unit; missing entries count as 0.
  virtual void TextOutAdvances(int X, int Y, const TRect& AClip, bool AOpaque, std::u16string_view AText,
                               std::span<const int> AAdvances) = 0;

  // Copies the whole bitmap with its top-left at (X, Y). With ATransparent
  // the pixels of the bitmap's bottom-left colour are left out.
  virtual void Draw(int X, int Y, const TBitmap& ABitmap, bool ATransparent = false) = 0;
  // Copies ASource of the bitmap to ADest (same size; no scaling).
  virtual void CopyRect(const TRect& ADest, const TBitmap& ABitmap, const TRect& ASource) = 0;

  // --- Convenience, built on the primitives ---
  void SetFontColor(TColor AColor) {
    TFont F = Font();
    F.Color = AColor;
    SetFont(F);
  }
  void SetFontStyle(TFontStyles AStyle) {
    TFont F = Font();
    F.Style = AStyle;
    SetFont(F);
  }
  void SetFontSize(int ASize) {
    TFont F = Font();
    F.Size = ASize;
    SetFont(F);
  }
  void SetPenColor(TColor AColor) {
    TPen P = Pen();
    P.Color = AColor;
    SetPen(P);
  }
  void SetBrushColor(TColor AColor) { SetBrush({AColor, bsSolid}); }
  // Fills with the current brush colour.
  void FillRect(const TRect& ARect) { FillRect(ARect, Brush().Color); }
  int TextWidth(std::u16string_view AText) { return TextExtent(AText).cx; }
  int TextHeight(std::u16string_view AText) { return TextExtent(AText).cy; }
  void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
  void LineTo(int X, int Y) {
    Line(FPenPos.X, FPenPos.Y, X, Y);
    FPenPos = {X, Y};
  }
  TPixelPoint PenPos() const { return FPenPos; }

 private:
  TPixelPoint FPenPos;
};

// An off-screen picture with its own canvas. Resizing keeps no content
// guarantee beyond the overlapping area.
class TRasterImage : public TBitmap {
 public:
  virtual TCanvas& Canvas() = 0;
  virtual void SetSize(int AWidth, int AHeight) = 0;
};

using TRasterImageFactory = std::function<std::unique_ptr<TRasterImage>(int AWidth, int AHeight)>;

}  // namespace palimpa
