// The gauge: range clamps, the rounded percentage, what each kind draws,
// and the inverted percentage on a real picture.
#include "widgets/gauge.h"

#include <gtest/gtest.h>

#include <QImage>
#include <climits>

#include "platform/ui/qt_canvas.h"
#include "tests/support/qt_test_app.h"
#include "widget_rig.h"

namespace palimpa {
namespace {

// Checks a gauge from its numbers to its pixels. The setters clamp the range and the progress
// against each other, the percentage follows from them, and painting turns it into bars, pies or
// text. The rig hosts a 150 x 50 gauge and paints it to a recording canvas, so most drawing is
// checked as a list of calls. Inverting colours needs real pixels, so that test asks the rig for
// Qt images and reads the gauge's own bitmap.
struct TGaugeRig {
  TManualPlatform Platform;
  TPlatformServices Services;
  std::unique_ptr<TGauge> Gauge;
  std::unique_ptr<TManualControlHost> Host;
  TRecordingCanvas Canvas;
  explicit TGaugeRig(bool AQtImages = false) : Services(Platform.Services()) {
    if (AQtImages) {
      // Qt needs its application object before text can be drawn, and the image factory has to be
      // in place before the gauge receives the services.
      test::TestApplication();
      Services.Images = TQtImage::Factory();
    }
    Gauge = std::make_unique<TGauge>(Services);
    Host = test::MakeHost(Platform, *Gauge, 150, 50);
  }
  void Paint() {
    Canvas.Calls.clear();
    Gauge->PaintTo(Canvas);
  }
};

TEST(Gauge, RangeAndProgressStayConsistent) {
  TGaugeRig R;
  TGauge& G = *R.Gauge;
  EXPECT_EQ(G.Progress(), 20);
  // The limit is raised to 0 + 1 = 1, and the progress of 20 is pulled down with it.
  G.SetMaxValue(0);  // not below MinValue + 1
  EXPECT_EQ(G.MaxValue(), 1);
  EXPECT_EQ(G.Progress(), 1);
  G.SetMinValue(5);  // not above MaxValue - 1
  EXPECT_EQ(G.MinValue(), 0);
  G.SetMaxValue(100);
  G.SetProgress(150);
  EXPECT_EQ(G.Progress(), 100);
  G.SetProgress(-5);
  EXPECT_EQ(G.Progress(), 0);
  G.SetMinValue(30);
  EXPECT_EQ(G.Progress(), 30);
  // The whole 32-bit range works without overflowing.
  G.SetMinValue(INT_MIN);
  // The span INT_MAX - INT_MIN is 2^32 - 1, too large for an int, so the fraction has to be
  // computed in a wider type.
  G.SetMaxValue(INT_MAX);
  G.SetProgress(INT_MAX);
  EXPECT_DOUBLE_EQ(G.Fraction(), 1.0);
  EXPECT_EQ(G.Percent(), 100);
  G.SetMaxValue(INT_MIN);
  EXPECT_EQ(G.MaxValue(), INT_MIN + 1);
}

TEST(Gauge, PercentRoundsHalvesToEven) {
  TGaugeRig R;
  TGauge& G = *R.Gauge;
  G.SetMaxValue(8);
  // Odd eighths fall on a half: 12.5 goes down to 12 and 37.5 up to 38, each to the even
  // neighbour.
  const int Expected[] = {0, 12, 25, 38, 50, 62, 75, 88, 100};
  for (int P = 0; P <= 8; ++P) {
    G.SetProgress(P);
    EXPECT_EQ(G.Percent(), Expected[P]) << P << "/8";
  }
}

TEST(Gauge, BarsFillTheirShare) {
  TGaugeRig R;
  TGauge& G = *R.Gauge;
  G.SetProgress(37);
  R.Paint();
  // 37 % of 150 is 55.5: rounded to the even 56; of 50, 18.5 gives 18.
  EXPECT_TRUE(test::HasFill(R.Canvas, {0, 0, 56, 50}, G.ForeColor()));
  auto Texts = R.Canvas.OfKind(ccTextOut);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0].Text, u"37%");
  EXPECT_EQ(Texts[0].Points[0], (TPixelPoint{(150 - 24) / 2, (50 - 16) / 2}));
  EXPECT_EQ(R.Canvas.Count(ccFrameRect), 1);
  G.SetKind(gkVerticalBar);
  R.Paint();
  // The vertical bar grows from the bottom, so its 18 rows start at 50 - 18 = 32.
  EXPECT_TRUE(test::HasFill(R.Canvas, {0, 50 - 18, 150, 50}, G.ForeColor()));
  G.SetKind(gkText);
  G.SetBorderStyle(bsNone);
  R.Paint();
  EXPECT_EQ(R.Canvas.Count(ccFillRect), 1);  // the back colour only
  EXPECT_EQ(R.Canvas.Count(ccFrameRect), 0);
}

TEST(Gauge, PieFromEmptyToFull) {
  TGaugeRig R;
  TGauge& G = *R.Gauge;
  G.SetKind(gkPie);
  G.SetProgress(0);
  R.Paint();
  EXPECT_EQ(R.Canvas.Count(ccEllipse), 1);
  EXPECT_EQ(R.Canvas.Count(ccPie), 0);  // only the empty ellipse
  G.SetProgress(100);
  R.Paint();
  auto Pies = R.Canvas.OfKind(ccPie);
  ASSERT_EQ(Pies.size(), 1u);
  EXPECT_EQ(Pies[0].Points[0], Pies[0].Points[1]);  // the same ray twice: the full disc
  EXPECT_EQ(Pies[0].Rect, (TRect{1, 1, 149, 49}));
  G.SetProgress(25);
  R.Paint();
  Pies = R.Canvas.OfKind(ccPie);
  // From three o'clock counter-clockwise to twelve: a quarter clockwise from twelve.
  const TPixelPoint Centre{75, 25};
  // The rays end far outside the ellipse, where only their direction matters. Y grows downwards,
  // so twelve o'clock is the smaller Y.
  EXPECT_GT(Pies[0].Points[0].X, Centre.X + 900);
  EXPECT_LT(Pies[0].Points[1].Y, Centre.Y - 900);
}

TEST(Gauge, NeedleAndHalfPieUseTheUpperHalfOfATallEllipse) {
  for (TGaugeKind K : {gkNeedle, gkHalfPie}) {
    TGaugeRig R;
    R.Gauge->SetKind(K);
    R.Gauge->SetProgress(50);
    R.Paint();
    auto Pies = R.Canvas.OfKind(ccPie);
    ASSERT_EQ(Pies.size(), 2u);
    // The ellipse is about twice as tall as the gauge, so only its upper half shows. The first pie
    // covers that half, going counter-clockwise from the right end to the left.
    EXPECT_EQ(Pies[0].Rect, (TRect{1, 1, 148, 98}));
    EXPECT_EQ(Pies[0].Points, (std::vector<TPixelPoint>{{150, 50}, {0, 50}}));
    EXPECT_EQ(Pies[1].Brush.Color, K == gkHalfPie ? R.Gauge->ForeColor() : R.Gauge->BackColor());
    auto Lines = R.Canvas.OfKind(ccLine);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0].Points, (std::vector<TPixelPoint>{{1, 48}, {148, 48}}));
  }
}

TEST(Gauge, InvertedPercentShowsTheInverseOfWhatIsUnderIt) {
  TGaugeRig R(true);
  TGauge& G = *R.Gauge;
  // A border would add pixels of another colour and spoil the count of Other.
  G.SetBorderStyle(bsNone);
  G.SetShowTextInverted(true);
  G.Font = TFont{u"DejaVu Sans", 14, fsBold};
  // Half of 150 is 75, which runs through the centred text, so digits lie over both colours.
  G.SetProgress(50);
  TRecordingCanvas Screen;
  G.Paint(Screen, {});
  // The bitmap can be larger than the gauge, so only its 150 x 50 part is read. The cast holds
  // because this rig uses the Qt factory.
  const QImage Img = static_cast<TQtImage*>(G.Bitmap())->Image().copy(0, 0, 150, 50);
  // Every pixel is one of the two colours or the inverse of one of them.
  const QRgb Fore = ToQColor(G.ForeColor()).rgb(), Back = ToQColor(G.BackColor()).rgb();
  int OverFore = 0, OverBack = 0, Other = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 150; ++x) {
      // The mask drops the alpha byte, and the XOR with 0xFFFFFF below inverts red, green and
      // blue.
      const QRgb P = Img.pixel(x, y) & 0xFFFFFF;
      if (P == ((Fore ^ 0xFFFFFF) & 0xFFFFFF))
        ++OverFore;
      else if (P == ((Back ^ 0xFFFFFF) & 0xFFFFFF))
        ++OverBack;
      else if (P != (Fore & 0xFFFFFF) && P != (Back & 0xFFFFFF))
        ++Other;
    }
  EXPECT_GT(OverFore, 10);
  EXPECT_GT(OverBack, 10);
  // Zero also rules out blended edge pixels: smoothed text would produce shades in between.
  EXPECT_EQ(Other, 0);
}

TEST(Gauge, PictureGrowsInStepsOfAHundred) {
  TGaugeRig R;
  R.Host->SetSize(620, 130);
  // Each side is rounded up to a whole hundred: 620 to 700 and 130 to 200.
  EXPECT_EQ(R.Gauge->Bitmap()->Width(), 700);
  EXPECT_EQ(R.Gauge->Bitmap()->Height(), 200);
  // Switched to buffering after a resize, it still paints whole.
  TGaugeRig L;
  L.Gauge->DoubleBuffered = false;
  L.Host->SetSize(900, 40);
  L.Gauge->DoubleBuffered = true;
  TRecordingCanvas C;
  // Paint itself has to bring the bitmap up to size, as the resize happened while buffering was
  // off.
  L.Gauge->Paint(C, {});
  EXPECT_GE(L.Gauge->Bitmap()->Width(), 900);
}

}  // namespace
}  // namespace palimpa
