// A canvas that measures like a real one and draws nothing: the editor lays
// itself out through it (cell size, areas, rows, scroll ranges, caret
// pixels) while it holds no picture, e.g. resized or scrolled in a hidden
// tab. Font, pen, brush and clip go to the real canvas underneath, so text
// extents come from the same fonts the picture is painted with.
#pragma once

#include "platform/base/canvas.h"

namespace palimpa {

class TKwLayoutCanvas final : public TCanvas {
 public:
  TKwLayoutCanvas(TCanvas& AMeasure, int AWidth, int AHeight) : FMeasure(AMeasure), FSurface{0, 0, AWidth, AHeight} {}

  void SetFont(const TFont& AFont) override { FMeasure.SetFont(AFont); }
  const TFont& Font() const override { return FMeasure.Font(); }
  void SetPen(const TPen& APen) override { FMeasure.SetPen(APen); }
  const TPen& Pen() const override { return FMeasure.Pen(); }
  void SetBrush(const TBrush& ABrush) override { FMeasure.SetBrush(ABrush); }
  const TBrush& Brush() const override { return FMeasure.Brush(); }
  void SetClipRect(const TRect& ARect) override {
    FClip = IntersectRect(ARect, FSurface);
    FClipped = true;
  }
  void ResetClipRect() override { FClipped = false; }
  TRect ClipRect() const override { return FClipped ? FClip : FSurface; }
  TSize TextExtent(std::u16string_view AText) override { return FMeasure.TextExtent(AText); }

  void FillRect(const TRect&, TColor) override {}
  void FillRects(std::span<const TRect>, TColor) override {}
  void Line(int, int, int, int) override {}
  void Polyline(std::span<const TPixelPoint>) override {}
  void Polygon(std::span<const TPixelPoint>) override {}
  void Rectangle(const TRect&) override {}
  void Ellipse(const TRect&) override {}
  void Pie(const TRect&, TPixelPoint, TPixelPoint) override {}
  void FrameRect(const TRect&, TColor) override {}
  void SetPixel(int, int, TColor) override {}
  TColor GetPixel(int, int) const override { return clNone; }
  void InvertRect(const TRect&, TColor) override {}
  void TextOut(int, int, std::u16string_view) override {}
  void TextRect(const TRect&, int, int, std::u16string_view, bool) override {}
  void TextOutAdvances(int, int, const TRect&, bool, std::u16string_view, std::span<const int>) override {}
  void Draw(int, int, const TBitmap&, bool) override {}
  void CopyRect(const TRect&, const TBitmap&, const TRect&) override {}

 private:
  TCanvas& FMeasure;
  TRect FSurface;
  TRect FClip;
  bool FClipped = false;
};

}  // namespace palimpa
