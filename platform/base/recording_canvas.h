// A canvas that draws nothing and records every drawing call with the pen,
// brush, font and clip in force, so that geometry can be tested without
// fonts or a display. Text metrics are fixed: CharWidth pixels per UTF-16
// unit, CharHeight pixels per line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/canvas.h"

namespace palimpa {

enum TCanvasCallKind : uint8_t {
  ccFillRect,
  ccLine,
  ccPolyline,
  ccPolygon,
  ccRectangle,
  ccEllipse,
  ccPie,
  ccFrameRect,
  ccSetPixel,
  ccInvertRect,
  ccTextOut,
  ccTextRect,
  ccTextOutAdvances,
  ccDraw,
  ccCopyRect,
};

struct TCanvasCall {
  TCanvasCallKind Kind = ccFillRect;
  TRect Rect;                       // fill/frame/invert/rectangle/ellipse, text clip, copy dest
  std::vector<TPixelPoint> Points;  // line ends, polygon corners, pixel, text origin
  TColor Color = clNone;            // explicit colour argument
  std::u16string Text;
  std::vector<int> Advances;
  bool Opaque = false;
  bool Transparent = false;
  const TBitmap* Bitmap = nullptr;
  TRect SourceRect;
  TPen Pen;
  TBrush Brush;
  TFont Font;
  TRect Clip;  // the clip in force
};

class TRecordingCanvas : public TCanvas {
 public:
  explicit TRecordingCanvas(int AWidth = 1 << 20, int AHeight = 1 << 20) : FWidth(AWidth), FHeight(AHeight) {}

  int CharWidth = 8;
  int CharHeight = 16;

  std::vector<TCanvasCall> Calls;

  void SetSize(int AWidth, int AHeight) {
    FWidth = AWidth;
    FHeight = AHeight;
  }
  // The recorded calls of one kind, in order.
  std::vector<TCanvasCall> OfKind(TCanvasCallKind AKind) const;
  int Count(TCanvasCallKind AKind) const;

  void SetFont(const TFont& AFont) override { FFont = AFont; }
  const TFont& Font() const override { return FFont; }
  void SetPen(const TPen& APen) override { FPen = APen; }
  const TPen& Pen() const override { return FPen; }
  void SetBrush(const TBrush& ABrush) override { FBrush = ABrush; }
  const TBrush& Brush() const override { return FBrush; }
  void SetClipRect(const TRect& ARect) override { FClip = ARect; }
  void ResetClipRect() override { FClip.reset(); }
  TRect ClipRect() const override;

  TSize TextExtent(std::u16string_view AText) override { return {int(AText.size()) * CharWidth, CharHeight}; }

  using TCanvas::FillRect;
  void FillRect(const TRect& ARect, TColor AColor) override;
  void Line(int X1, int Y1, int X2, int Y2) override;
  void Polyline(std::span<const TPixelPoint> APoints) override;
  void Polygon(std::span<const TPixelPoint> APoints) override;
  void Rectangle(const TRect& ARect) override;
  void Ellipse(const TRect& ARect) override;
  void Pie(const TRect& ARect, TPixelPoint AStart, TPixelPoint AEnd) override;
  void FrameRect(const TRect& ARect, TColor AColor) override;
  void SetPixel(int X, int Y, TColor AColor) override;
  TColor GetPixel(int, int) const override { return clNone; }
  void InvertRect(const TRect& ARect, TColor AColor) override;
  void TextOut(int X, int Y, std::u16string_view AText) override;
  void TextRect(const TRect& AClip, int X, int Y, std::u16string_view AText, bool AOpaque) override;
  void TextOutAdvances(int X, int Y, const TRect& AClip, bool AOpaque, std::u16string_view AText,
                       std::span<const int> AAdvances) override;
  void Draw(int X, int Y, const TBitmap& ABitmap, bool ATransparent) override;
  void CopyRect(const TRect& ADest, const TBitmap& ABitmap, const TRect& ASource) override;

 private:
  TCanvasCall& Add(TCanvasCallKind AKind);

  int FWidth;
  int FHeight;
  TFont FFont;
  TPen FPen;
  TBrush FBrush;
  std::optional<TRect> FClip;
};

// An off-screen image whose canvas records; for tests of controls that
// render into their own image.
class TRecordingImage final : public TRasterImage {
 public:
  TRecordingImage(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight), FCanvas(AWidth, AHeight) {}
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  TCanvas& Canvas() override { return FCanvas; }
  TRecordingCanvas& Recorder() { return FCanvas; }
  void SetSize(int AWidth, int AHeight) override {
    FWidth = AWidth;
    FHeight = AHeight;
    FCanvas.SetSize(AWidth, AHeight);
  }
  static TRasterImageFactory Factory() {
    return [](int W, int H) { return std::make_unique<TRecordingImage>(W, H); };
  }

 private:
  int FWidth;
  int FHeight;
  TRecordingCanvas FCanvas;
};

}  // namespace palimpa
