// TGauge: a progress indicator showing a value between a minimum and a
// maximum as text only, a horizontal or vertical bar, a pie, a needle or a
// half pie, with the percentage written plainly or by inverting the colours
// under it.
#pragma once

#include <memory>

#include "platform/base/panel.h"

namespace palimpa {

enum TGaugeKind : uint8_t { gkText = 0, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle, gkHalfPie };
enum TBorderStyle : uint8_t { bsNone = 0, bsSingle = 1 };

class TGauge : public TWinControl {
 public:
  static constexpr int cBitmapWidth = 500;
  static constexpr int cBitmapHeight = 80;
  // The picture grows in steps of this many pixels.
  static constexpr int cBitmapStep = 100;

  explicit TGauge(const TPlatformServices& AServices = {});
  ~TGauge() override;

  bool DoubleBuffered = true;
  TColor Color = clBtnFace;
  TFont Font{u"DejaVu Sans", 9};

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  TGaugeKind Kind() const { return FKind; }
  void SetKind(TGaugeKind AValue);
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor AValue);
  TColor ForeColor() const { return FForeColor; }
  void SetForeColor(TColor AValue);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor AValue);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int AValue);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int AValue);
  int Progress() const { return FProgress; }
  void SetProgress(int AValue);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool AValue);
  bool ShowTextInverted() const { return FShowTextInverted; }
  void SetShowTextInverted(bool AValue);

  // (Progress - MinValue) / (MaxValue - MinValue), in 0..1.
  double Fraction() const;
  // The fraction in per cent, halves rounded to the even neighbour.
  int Percent() const;
  TRasterImage* Bitmap() const { return FBitmap.get(); }

  void PaintTo(TCanvas& ACanvas);
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void Resize() override;

 private:
  void DrawInvertedText(TCanvas& C, const std::u16string& AText, int X, int Y, TSize ASize);

  TPlatformServices FServices;
  std::unique_ptr<TRasterImage> FBitmap;
  TBorderStyle FBorderStyle = bsSingle;
  TGaugeKind FKind = gkHorizontalBar;
  TColor FBackColor = clWhite;
  TColor FForeColor = RGBToColor(0, 0, 128);
  TColor FBorderColor = clBlack;
  int FMinValue = 0;
  int FMaxValue = 100;
  int FProgress = 20;
  bool FShowText = true;
  bool FShowTextInverted = false;
};

}  // namespace palimpa
