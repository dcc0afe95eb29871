// The canvas on Qt: TQtCanvas draws with a QPainter on any paint device
// (an off-screen image or, inside a paint event, the widget itself);
// TQtImage is an off-screen picture (QImage, Format_RGB32) with its own
// canvas. Lines, rectangles and pixels follow the canvas conventions
// exactly; shapes are not antialiased.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/canvas.h"

namespace palimpa {

class TQtCanvas : public TCanvas {
 public:
  // Draws through APainter, which stays owned by the caller and active for
  // the canvas's lifetime. AImage, when given, is the painter's device and
  // serves GetPixel.
  TQtCanvas(QPainter* APainter, int AWidth, int AHeight, const QImage* AImage = nullptr);
  ~TQtCanvas() override;

  void SetFont(const TFont& AFont) override;
  const TFont& Font() const override { return FFont; }
  void SetPen(const TPen& APen) override { FPen = APen; }
  const TPen& Pen() const override { return FPen; }
  void SetBrush(const TBrush& ABrush) override { FBrush = ABrush; }
  const TBrush& Brush() const override { return FBrush; }
  void SetClipRect(const TRect& ARect) override;
  void ResetClipRect() override;
  TRect ClipRect() const override;

  TSize TextExtent(std::u16string_view AText) override;

  using TCanvas::FillRect;
  void FillRect(const TRect& ARect, TColor AColor) override;
  void FillRects(std::span<const TRect> ARects, TColor AColor) override;
  void Line(int X1, int Y1, int X2, int Y2) override;
  void Polyline(std::span<const TPixelPoint> APoints) override;
  void Polygon(std::span<const TPixelPoint> APoints) override;
  void Rectangle(const TRect& ARect) override;
  void Ellipse(const TRect& ARect) override;
  void Pie(const TRect& ARect, TPixelPoint AStart, TPixelPoint AEnd) override;
  void FrameRect(const TRect& ARect, TColor AColor) override;
  void SetPixel(int X, int Y, TColor AColor) override;
  TColor GetPixel(int X, int Y) const override;
  void InvertRect(const TRect& ARect, TColor AColor) override;
  void TextOut(int X, int Y, std::u16string_view AText) override;
  void TextRect(const TRect& AClip, int X, int Y, std::u16string_view AText, bool AOpaque) override;
  void TextOutAdvances(int X, int Y, const TRect& AClip, bool AOpaque, std::u16string_view AText,
                       std::span<const int> AAdvances) override;
  void Draw(int X, int Y, const TBitmap& ABitmap, bool ATransparent) override;
  void CopyRect(const TRect& ADest, const TBitmap& ABitmap, const TRect& ASource) override;

  const QFont& QtFont() const { return FQFont; }

 protected:
  // For canvases that start painting lazily: called when a drawing call
  // finds no painter; returns the new active painter (or null).
  virtual QPainter* BeginPainter() { return nullptr; }
  // The painter went away (ended by the device owner).
  void DetachPainter() { FPainter = nullptr; }
  void SetSurface(int AWidth, int AHeight, const QImage* AImage) {
    FWidth = AWidth;
    FHeight = AHeight;
    FImage = AImage;
  }
  // Applies the clip to a freshly begun painter.
  void ApplyClip();

 private:
  // The active painter, begun on demand; null when none can be had.
  QPainter* P();
  // Pixels of a one-pixel pen line without its end point, in pen style.
  void PenPixels(int X1, int Y1, int X2, int Y2);
  void FillPen(const QRect& R);
  void DrawTextAt(int X, int Y, std::u16string_view AText);
  void BeginPenMode();
  void EndPenMode();

  QPainter* FPainter;
  int FWidth;
  int FHeight;
  const QImage* FImage;
  TFont FFont;
  TPen FPen;
  TBrush FBrush;
  std::optional<TRect> FClip;
  QFont FQFont;
  std::shared_ptr<QFontMetrics> FMetrics;
  std::optional<QRawFont> FRawFont;
  // The last few fonts set: painters switch between a handful of fonts all
  // the time, and making a Qt font anew is costly.
  struct TFontCacheEntry {
    TFont Key;  // name, size and style (the colour is not part of it)
    QFont Font;
    std::shared_ptr<QFontMetrics> Metrics;
    std::optional<QRawFont> Raw;
  };
  std::vector<TFontCacheEntry> FFontCache;  // newest last
};

class TQtImage : public TRasterImage {
 public:
  TQtImage(int AWidth, int AHeight);
  // A copy of a picture; transparent parts are laid on white.
  explicit TQtImage(const QImage& APicture);
  ~TQtImage() override;

  int Width() const override { return FImage.width(); }
  int Height() const override { return FImage.height(); }
  TCanvas& Canvas() override;
  void SetSize(int AWidth, int AHeight) override;

  // The picture with all drawing so far applied.
  const QImage& Image() const;

  static TRasterImageFactory Factory() {
    return [](int W, int H) { return std::make_unique<TQtImage>(W, H); };
  }

 private:
  class TImageCanvas;
  void EndPainting() const;

  QImage FImage;
  // Painting is started lazily and ended whenever the image is read or
  // resized; the canvas with its state (pen, brush, font, clip) stays.
  mutable std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<TImageCanvas> FCanvas;
};

// Qt colour of an RGB or system colour.
QColor ToQColor(TColor AColor);
TColor FromQColor(const QColor& AColor);
// The font a TFont stands for.
QFont ToQFont(const TFont& AFont);

}  // namespace palimpa
