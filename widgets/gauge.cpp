#include "widgets/gauge.h"

#include <algorithm>
#include <cmath>

#include "platform/base/buffered_paint.h"

namespace palimpa {

namespace {

// A point far out on the ray from the centre of R at AAngle degrees
// (counter-clockwise from three o'clock).
TPixelPoint RayPoint(const TRect& R, double AAngle) {
  const double A = AAngle * M_PI / 180.0;
  const double Cx = (R.Left + R.Right) / 2.0, Cy = (R.Top + R.Bottom) / 2.0;
  return {int(std::lround(Cx + 1000 * std::cos(A))), int(std::lround(Cy - 1000 * std::sin(A)))};
}

std::u16string PercentText(int APercent) {
  std::u16string S;
  for (char Ch : std::to_string(APercent)) S += char16_t(Ch);
  return S + u"%";
}

}  // namespace

TGauge::TGauge(const TPlatformServices& AServices) : FServices(AServices) {
  SetBounds({0, 0, 150, 50});
  if (FServices.Images) FBitmap = FServices.Images(cBitmapWidth, cBitmapHeight);
}

TGauge::~TGauge() = default;

namespace {
// Stores AValue; whether it changed.
template <class T>
bool Store(T& AField, T AValue) {
  if (AField == AValue) return false;
  AField = AValue;
  return true;
}
}  // namespace

void TGauge::SetBorderStyle(TBorderStyle AValue) {
  if (Store(FBorderStyle, AValue)) Invalidate();
}
void TGauge::SetKind(TGaugeKind AValue) {
  if (Store(FKind, AValue)) Invalidate();
}
void TGauge::SetBackColor(TColor AValue) {
  if (Store(FBackColor, AValue)) Invalidate();
}
void TGauge::SetForeColor(TColor AValue) {
  if (Store(FForeColor, AValue)) Invalidate();
}
void TGauge::SetBorderColor(TColor AValue) {
  if (Store(FBorderColor, AValue)) Invalidate();
}
void TGauge::SetShowText(bool AValue) {
  if (Store(FShowText, AValue)) Invalidate();
}
void TGauge::SetShowTextInverted(bool AValue) {
  if (Store(FShowTextInverted, AValue)) Invalidate();
}

void TGauge::SetMinValue(int AValue) {
  // In 64 bits: MaxValue - 1 must not wrap at the lower limit.
  const int V = int(std::min<int64_t>(AValue, int64_t(FMaxValue) - 1));
  if (V == FMinValue) return;
  FMinValue = V;
  if (FProgress < FMinValue) FProgress = FMinValue;
  Invalidate();
}

void TGauge::SetMaxValue(int AValue) {
  const int V = int(std::max<int64_t>(AValue, int64_t(FMinValue) + 1));
  if (V == FMaxValue) return;
  FMaxValue = V;
  if (FProgress > FMaxValue) FProgress = FMaxValue;
  Invalidate();
}

void TGauge::SetProgress(int AValue) {
  const int V = std::clamp(AValue, FMinValue, FMaxValue);
  if (V == FProgress) return;
  FProgress = V;
  Invalidate();
}

double TGauge::Fraction() const {
  // Differences in 64 bits: the range may span the whole 32-bit one.
  return double(int64_t(FProgress) - FMinValue) / double(int64_t(FMaxValue) - FMinValue);
}

int TGauge::Percent() const { return int(std::nearbyint(Fraction() * 100)); }

void TGauge::Resize() {
  if (DoubleBuffered && FBitmap) {
    const int W = (Width() / cBitmapStep + 1) * cBitmapStep, H = (Height() / cBitmapStep + 1) * cBitmapStep;
    if (FBitmap->Width() < W || FBitmap->Height() < H) FBitmap->SetSize(W, H);
  }
  Invalidate();
}

void TGauge::Paint(TCanvas& ACanvas, const TRect& /*AClip*/) {
  // The picture is made big enough here too: buffering may have been
  // switched on after the last resize.
  PaintBuffered(ACanvas, FBitmap.get(), DoubleBuffered, ClientWidth(), ClientHeight(), [this](TCanvas& C) {
    C.SetFont(Font);
    PaintTo(C);
  });
}

void TGauge::PaintTo(TCanvas& C) {
  const TRect R{0, 0, ClientWidth(), ClientHeight()};
  const int B = FBorderStyle == bsSingle ? 1 : 0;
  const double F = Fraction();
  const TColor Back = ColorToRGB(FBackColor), Fore = ColorToRGB(FForeColor);
  C.SetPen({Fore, psSolid, 1, pmCopy});
  switch (FKind) {
    case gkText:
      C.FillRect(R, Back);
      break;
    case gkHorizontalBar: {
      C.FillRect(R, Back);
      const int W = int(std::nearbyint(F * R.Width()));
      C.FillRect({R.Left, R.Top, R.Left + W, R.Bottom}, Fore);
      break;
    }
    case gkVerticalBar: {
      C.FillRect(R, Back);
      const int H = int(std::nearbyint(F * R.Height()));
      C.FillRect({R.Left, R.Bottom - H, R.Right, R.Bottom}, Fore);
      break;
    }
    case gkPie: {
      C.FillRect(R, ColorToRGB(Color));
      const TRect E = R.Inflated(-B, -B);
      C.SetBrush({Back, bsSolid});
      C.Ellipse(E);
      // Clockwise from twelve o'clock, in sixteenths of a degree.
      const int Extent = int(std::nearbyint(F * 360 * 16));
      if (Extent > 0) {
        C.SetBrush({Fore, bsSolid});
        C.Pie(E, RayPoint(E, 90.0 - Extent / 16.0), RayPoint(E, 90.0));
      }
      break;
    }
    case gkNeedle:
    case gkHalfPie: {
      C.FillRect(R, ColorToRGB(Color));
      // Twice as high as the gauge: its upper half fills it.
      const TRect E{R.Left + B, R.Top + B, R.Right - 1 - B, 2 * R.Bottom - R.Top - 1 - B};
      C.SetBrush({Back, bsSolid});
      C.Pie(E, {R.Right, R.Bottom}, {R.Left, R.Bottom});
      const double A = M_PI * F;
      C.SetBrush({FKind == gkHalfPie ? Fore : Back, bsSolid});
      C.Pie(E, {E.Left - int(std::lround(1000 * std::cos(A))), E.Bottom - int(std::lround(1000 * std::sin(A)))},
            {E.Left, E.Bottom});
      C.Line(E.Left, R.Bottom - 1 - B, E.Right, R.Bottom - 1 - B);
      break;
    }
  }
  if (FShowText) {
    const std::u16string Text = PercentText(Percent());
    const TSize S = C.TextExtent(Text);
    const int X = (R.Left + R.Right - S.cx) / 2, Y = (R.Top + R.Bottom - S.cy) / 2;
    if (FShowTextInverted) {
      DrawInvertedText(C, Text, X, Y, S);
    } else {
      C.SetBrush({Back, bsClear});
      C.TextOut(X, Y, Text);
    }
  }
  if (FBorderStyle == bsSingle) C.FrameRect(R, ColorToRGB(FBorderColor));
}

void TGauge::DrawInvertedText(TCanvas& C, const std::u16string& AText, int X, int Y, TSize ASize) {
  // The text in white on black on a picture of its own; each pixel of it
  // that is lit inverts the pixel under it (an XOR with white).
  if (!FServices.Images || ASize.cx <= 0 || ASize.cy <= 0) return;
  std::unique_ptr<TRasterImage> Pic = FServices.Images(ASize.cx, ASize.cy);
  TCanvas& P = Pic->Canvas();
  P.FillRect({0, 0, ASize.cx, ASize.cy}, clBlack);
  TFont F = C.Font();
  F.Color = clWhite;
  P.SetFont(F);
  P.SetBrush({clBlack, bsClear});
  P.TextOut(0, 0, AText);
  for (int y = 0; y < ASize.cy; ++y)
    for (int x = 0; x < ASize.cx; ++x) {
      const TColor Lit = P.GetPixel(x, y);
      // Without anti-aliasing a pixel is lit or not: half coverage counts.
      if (Lit > 0xFFFFFF || Green(Lit) < 128) continue;
      const TColor Under = C.GetPixel(X + x, Y + y);
      if (Under > 0xFFFFFF) continue;
      C.SetPixel(X + x, Y + y, Under ^ 0xFFFFFF);
    }
}

}  // namespace palimpa
