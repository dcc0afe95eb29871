/*
 * Carries out the canvas operations (fills, lines, shapes, text, bitmaps) with a QPainter, and
 * provides an in-memory picture that is drawn on through the same operations. Drawing methods
 * first call P(), which returns the current painter or asks BeginPainter for one; the protected
 * helpers use FPainter directly and count on that call having succeeded. Clip, font, pen and brush
 * are held in the canvas, not the painter, so they outlast it. A picture opens its painter at the
 * first drawing call and ends it when its pixels are read or its size changes; the next drawing
 * call opens another.
 */
#include "platform/ui/qt_canvas.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPolygon>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/base/system_colors.h"

namespace palimpa {

QColor ToQColor(TColor AColor) {
  TColor C = ColorToRGB(AColor);
  return QColor(Red(C), Green(C), Blue(C));
}

TColor FromQColor(const QColor& AColor) {
  return RGBToColor(uint8_t(AColor.red()), uint8_t(AColor.green()), uint8_t(AColor.blue()));
}

// An empty name or "default" in any letter case takes the application's font. The size is set in
// pixels after conversion, with 9 points standing in for a size of zero or less. Kerning is off so
// that a character's advance does not depend on its neighbour.
QFont ToQFont(const TFont& AFont) {
  QString Name = QString::fromStdU16String(AFont.Name);
  QFont F;
  if (Name.isEmpty() || Name.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
    F = QGuiApplication::font();
  } else {
    F = QFont(Name);
    // The hint steers Qt to another fixed-width family when the named one is not installed.
    if (AFont.Name == cDefaultMonospaceFont) F.setStyleHint(QFont::Monospace);
  }
  F.setPixelSize(std::max(1, FontPointsToPixels(AFont.Size > 0 ? AFont.Size : 9)));
  F.setBold(AFont.Style & fsBold);
  F.setItalic(AFont.Style & fsItalic);
  F.setUnderline(AFont.Style & fsUnderline);
  F.setStrikeOut(AFont.Style & fsStrikeOut);
  F.setKerning(false);
  return F;
}

namespace {

// Built from the size and not from the corners: TRect's Right and Bottom lie just outside the
// rectangle, whereas QRect's own right() and bottom() are the last pixels inside.
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

bool IsCombining(char32_t C) {
  QChar::Category Cat = QChar::category(C);
  return Cat == QChar::Mark_NonSpacing || Cat == QChar::Mark_SpacingCombining || Cat == QChar::Mark_Enclosing;
}

// The pixels of a line from (X1, Y1) to (X2, Y2), end point excluded
// (Bresenham, stepping along the major axis).
std::vector<QPoint> LinePixels(int X1, int Y1, int X2, int Y2) {
  std::vector<QPoint> R;
  int Dx = std::abs(X2 - X1), Dy = std::abs(Y2 - Y1);
  int Sx = X1 < X2 ? 1 : -1, Sy = Y1 < Y2 ? 1 : -1;
  // Err weighs the two axes against each other. From (0, 0) to (3, 1) it starts at 2 and goes to
  // 1, then 0 and back up to 3 as Y steps, which yields (0, 0), (1, 0) and (2, 1).
  int Err = Dx - Dy;
  int X = X1, Y = Y1;
  R.reserve(size_t(std::max(Dx, Dy)));
  while (X != X2 || Y != Y2) {
    R.emplace_back(X, Y);
    int E2 = 2 * Err;
    if (E2 > -Dy) {
      Err -= Dy;
      X += Sx;
    }
    if (E2 < Dx) {
      Err += Dx;
      Y += Sy;
    }
  }
  return R;
}

}  // namespace

TQtCanvas::TQtCanvas(QPainter* APainter, int AWidth, int AHeight, const QImage* AImage)
    : FPainter(APainter), FWidth(AWidth), FHeight(AHeight), FImage(AImage) {
  // Makes FMetrics exist from the start; the text methods use it without a null test.
  SetFont(TFont{});
  if (FPainter) ApplyClip();
}

TQtCanvas::~TQtCanvas() = default;

// Gives the painter ready for plain drawing, or null when there is none to be had, in which case
// callers draw nothing. Antialiasing is switched off and the composition mode reset on each call,
// so a caller that needs another mode must set it after calling P().
QPainter* TQtCanvas::P() {
  if (!FPainter) {
    FPainter = BeginPainter();
    // A new painter knows nothing of a clip set earlier; FClip carries it over.
    if (FPainter) ApplyClip();
  }
  if (FPainter) {
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  return FPainter;
}

void TQtCanvas::SetFont(const TFont& AFont) {
  // Colour is left out of the comparison because metrics do not depend on it; FFont is still
  // replaced, and drawing takes the colour from there. The FMetrics test makes the constructor's
  // first call build a font even though the keys are equal.
  bool Same = FMetrics && AFont.Name == FFont.Name && AFont.Size == FFont.Size && AFont.Style == FFont.Style;
  FFont = AFont;
  if (Same) return;
  auto SameKey = [](const TFont& A, const TFont& B) {
    return A.Name == B.Name && A.Size == B.Size && A.Style == B.Style;
  };
  // The raw font made for the font left goes back to its entry.
  for (TFontCacheEntry& E : FFontCache)
    if (E.Metrics == FMetrics && FRawFont) E.Raw = FRawFont;
  // Runs after the raw font was handed back, since a hit overwrites FRawFont. E.Raw may be empty
  // here; TextOutAdvances then makes it when first needed.
  for (const TFontCacheEntry& E : FFontCache)
    if (SameKey(E.Key, AFont)) {
      FQFont = E.Font;
      FMetrics = E.Metrics;
      FRawFont = E.Raw;
      return;
    }
  constexpr size_t kFontCacheSize = 6;
  // The entry added first is dropped, however recently it was used, as a hit does not reorder the
  // list. Shared ownership keeps the metrics alive if that entry belongs to the font in use.
  if (FFontCache.size() >= kFontCacheSize) FFontCache.erase(FFontCache.begin());
  FQFont = ToQFont(AFont);
  FMetrics = std::make_shared<QFontMetrics>(FQFont);
  // Must be cleared, or TextOutAdvances would draw the new font's text with the old font's glyphs.
  FRawFont.reset();
  FFontCache.push_back({AFont, FQFont, FMetrics, std::nullopt});
}

// Without a painter the clip simply stays in FClip until P() obtains one.
void TQtCanvas::ApplyClip() {
  if (!FPainter) return;
  if (FClip)
    FPainter->setClipRect(ToQRect(*FClip));
  else
    FPainter->setClipping(false);
}

void TQtCanvas::SetClipRect(const TRect& ARect) {
  FClip = ARect;
  ApplyClip();
}

void TQtCanvas::ResetClipRect() {
  FClip.reset();
  ApplyClip();
}

TRect TQtCanvas::ClipRect() const {
  TRect Surface{0, 0, FWidth, FHeight};
  return FClip ? IntersectRect(*FClip, Surface) : Surface;
}

// The height is the font's line height whatever the text, so an empty string measures 0 wide but
// not 0 high.
TSize TQtCanvas::TextExtent(std::u16string_view AText) {
  QString S = QString::fromUtf16(AText.data(), qsizetype(AText.size()));
  return {FMetrics->horizontalAdvance(S), FMetrics->height()};
}

void TQtCanvas::FillRect(const TRect& ARect, TColor AColor) {
  if (AColor == clNone || ARect.IsEmpty()) return;
  if (QPainter* Pt = P()) Pt->fillRect(ToQRect(ARect), ToQColor(AColor));
}

void TQtCanvas::FillRects(std::span<const TRect> ARects, TColor AColor) {
  if (AColor == clNone || ARects.empty()) return;
  if (ARects.size() == 1) {
    FillRect(ARects[0], AColor);
    return;
  }
  QPainter* Pt = P();
  if (!Pt) return;
  // Rectangles without a pen fill exactly their pixels, as fillRect does.
  std::vector<QRect> Rects;
  Rects.reserve(ARects.size());
  for (const TRect& R : ARects)
    if (!R.IsEmpty()) Rects.push_back(ToQRect(R));
  // The painter may still hold a pen from an earlier call, which would add an outline around each
  // rectangle.
  Pt->setPen(Qt::NoPen);
  Pt->setBrush(ToQColor(AColor));
  Pt->drawRects(Rects.data(), int(Rects.size()));
  Pt->setBrush(Qt::NoBrush);
}

// Needs a painter and must be paired with EndPenMode. In pmNotXor a black pen inverts what is
// below and a white one leaves it alone; drawing the same pixels twice restores them, so shapes in
// this mode must not touch a pixel twice.
void TQtCanvas::BeginPenMode() {
  if (FPen.Mode == pmNotXor) FPainter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}

void TQtCanvas::EndPenMode() { FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver); }

void TQtCanvas::FillPen(const QRect& R) {
  BeginPenMode();
  FPainter->fillRect(R, ToQColor(FPen.Color));
  EndPenMode();
}

void TQtCanvas::PenPixels(int X1, int Y1, int X2, int Y2) {
  if (X1 == X2 && Y1 == Y2) return;
  // Going backwards, the start pixel still belongs to the line and the end does not: from X 5 to X
  // 2 the fill begins at 3 and is 3 wide, covering 3, 4 and 5.
  if (FPen.Style == psSolid && (Y1 == Y2 || X1 == X2)) {
    // Straight lines as one fill: the pixels from the start up to, not
    // including, the end.
    if (Y1 == Y2)
      FillPen(X2 > X1 ? QRect(X1, Y1, X2 - X1, 1) : QRect(X2 + 1, Y1, X1 - X2, 1));
    else
      FillPen(Y2 > Y1 ? QRect(X1, Y1, 1, Y2 - Y1) : QRect(X1, Y2 + 1, 1, Y1 - Y2));
    return;
  }
  // Slanted lines, and straight ones that are not solid, are placed pixel by pixel.
  std::vector<QPoint> Pts = LinePixels(X1, Y1, X2, Y2);
  QPolygon Poly;
  Poly.reserve(qsizetype(Pts.size()));
  // Dotted: one pixel on, one off, starting with the first.
  for (size_t i = 0; i < Pts.size(); i += (FPen.Style == psDot ? 2 : 1)) Poly << Pts[i];
  QPen Pen(ToQColor(FPen.Color));
  // Width 0 is Qt's cosmetic pen, one device pixel wide under any transformation.
  Pen.setWidth(0);
  Pen.setCapStyle(Qt::FlatCap);
  FPainter->setPen(Pen);
  BeginPenMode();
  FPainter->drawPoints(Poly);
  EndPenMode();
}

void TQtCanvas::Line(int X1, int Y1, int X2, int Y2) {
  // The P() call also sets FPainter for PenPixels and the pen-mode helpers below.
  if (FPen.Style == psClear || !P()) return;
  if (FPen.Width <= 1) {
    PenPixels(X1, Y1, X2, Y2);
    return;
  }
  QPen Pen(ToQColor(FPen.Color));
  Pen.setWidth(FPen.Width);
  Pen.setCapStyle(Qt::FlatCap);
  Pen.setStyle(FPen.Style == psDot ? Qt::DotLine : Qt::SolidLine);
  FPainter->setPen(Pen);
  BeginPenMode();
  FPainter->drawLine(X1, Y1, X2, Y2);
  EndPenMode();
}

// With a thin pen each segment omits its end, which the next segment draws as its start. Joints
// are therefore drawn once, and the very last point is not drawn.
void TQtCanvas::Polyline(std::span<const TPixelPoint> APoints) {
  for (size_t i = 1; i < APoints.size(); ++i) Line(APoints[i - 1].X, APoints[i - 1].Y, APoints[i].X, APoints[i].Y);
}

void TQtCanvas::Polygon(std::span<const TPixelPoint> APoints) {
  if (APoints.empty() || !P()) return;
  QPolygon Poly;
  for (const TPixelPoint& Pt : APoints) Poly << QPoint(Pt.X, Pt.Y);
  if (FBrush.Style == bsSolid) {
    FPainter->setPen(Qt::NoPen);
    FPainter->setBrush(ToQColor(FBrush.Color));
    FPainter->drawPolygon(Poly);
    FPainter->setBrush(Qt::NoBrush);
  }
  if (FPen.Style == psClear) return;
  // A line from a point to itself has no pixels, so a single point needs its own case.
  if (APoints.size() == 1) {
    SetPixel(APoints[0].X, APoints[0].Y, FPen.Color);
    return;
  }
  // The outline as closed lines: every corner drawn once.
  for (size_t i = 0; i < APoints.size(); ++i) {
    const TPixelPoint& A = APoints[i];
    // The remainder closes the shape: with three corners, the last line runs from corner 2 back to
    // corner 0.
    const TPixelPoint& B = APoints[(i + 1) % APoints.size()];
    Line(A.X, A.Y, B.X, B.Y);
  }
}

void TQtCanvas::Rectangle(const TRect& R) {
  if (R.IsEmpty() || !P()) return;
  if (FPen.Style == psClear) {
    // Without an outline the fill covers the rectangle less its last row
    // and column, where the outline would have been.
    if (FBrush.Style == bsSolid)
      FPainter->fillRect(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1), ToQColor(FBrush.Color));
    return;
  }
  int W = std::max(1, FPen.Width);
  if (FBrush.Style == bsSolid) {
    // The fill stays inside the outline's W pixels on every side, so brush and pen do not overlap;
    // a rectangle too small for an inside gets no fill.
    TRect Inner = R.Inflated(-W, -W);
    if (!Inner.IsEmpty()) FPainter->fillRect(ToQRect(Inner), ToQColor(FBrush.Color));
  }
  // The thin outline goes through Line, which honours the dotted style. The sides begin below the
  // top row and stop above the bottom one, so that corners are not drawn twice in pmNotXor.
  if (W == 1) {
    Line(R.Left, R.Top, R.Right, R.Top);
    if (R.Height() > 1) Line(R.Left, R.Bottom - 1, R.Right, R.Bottom - 1);
    if (R.Height() > 2) {
      Line(R.Left, R.Top + 1, R.Left, R.Bottom - 1);
      if (R.Width() > 1) Line(R.Right - 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    }
    return;
  }
  // Wide outlines are solid bands. For a rectangle 10 wide and 6 high with W 2, the top takes rows
  // 0 and 1, the bottom rows 4 and 5, and the sides the 2 rows between.
  FillPen(QRect(R.Left, R.Top, R.Width(), std::min(W, R.Height())));
  if (R.Height() > W) FillPen(QRect(R.Left, R.Bottom - W, R.Width(), W));
  if (R.Height() > 2 * W) {
    FillPen(QRect(R.Left, R.Top + W, std::min(W, R.Width()), R.Height() - 2 * W));
    if (R.Width() > W) FillPen(QRect(R.Right - W, R.Top + W, W, R.Height() - 2 * W));
  }
}

void TQtCanvas::Ellipse(const TRect& R) {
  if (R.IsEmpty() || !P()) return;
  if (FPen.Style == psClear) {
    FPainter->setPen(Qt::NoPen);
  } else {
    QPen Pen(ToQColor(FPen.Color));
    Pen.setWidth(FPen.Width <= 1 ? 0 : FPen.Width);
    FPainter->setPen(Pen);
  }
  FPainter->setBrush(FBrush.Style == bsSolid ? QBrush(ToQColor(FBrush.Color)) : QBrush());
  BeginPenMode();
  // QPainter's one-pixel outline reaches one pixel beyond the width and height it is given, hence
  // the smaller size to stay within R.
  FPainter->drawEllipse(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
  EndPenMode();
  FPainter->setBrush(Qt::NoBrush);
}

void TQtCanvas::Pie(const TRect& R, TPixelPoint AStart, TPixelPoint AEnd) {
  if (R.IsEmpty() || !P()) return;
  // Angles of the two rays from the centre, counter-clockwise from 3 o'clock
  // (y grows downwards, hence the sign).
  const double Cx = (R.Left + R.Right) / 2.0, Cy = (R.Top + R.Bottom) / 2.0;
  auto Angle = [&](TPixelPoint Pt) {
    double A = std::atan2(-(Pt.Y - Cy), Pt.X - Cx) * 180.0 / M_PI;
    // atan2 answers between -180 and 180; negative angles move up to give 0 to 360, so straight
    // down is 270.
    return A < 0 ? A + 360.0 : A;
  };
  const double A1 = Angle(AStart), A2 = Angle(AEnd);
  double Span = A2 - A1;
  // Keeps the sweep counter-clockwise across 3 o'clock: from 350 to 10 the difference is -340,
  // which becomes 20. Equal angles give 360, the full ellipse.
  if (Span <= 0) Span += 360.0;
  if (FPen.Style == psClear) {
    FPainter->setPen(Qt::NoPen);
  } else {
    QPen Pen(ToQColor(FPen.Color));
    Pen.setWidth(FPen.Width <= 1 ? 0 : FPen.Width);
    FPainter->setPen(Pen);
  }
  FPainter->setBrush(FBrush.Style == bsSolid ? QBrush(ToQColor(FBrush.Color)) : QBrush());
  constexpr int cSixteenthsPerDegree = 16;
  FPainter->drawPie(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1), int(std::lround(A1 * cSixteenthsPerDegree)),
                    int(std::lround(Span * cSixteenthsPerDegree)));
  FPainter->setBrush(Qt::NoBrush);
}

// The frame is one pixel wide in AColor, independent of the current pen and its mode. The sides
// leave out the top and bottom rows already filled.
void TQtCanvas::FrameRect(const TRect& R, TColor AColor) {
  if (R.IsEmpty() || AColor == clNone || !P()) return;
  QColor C = ToQColor(AColor);
  FPainter->fillRect(QRect(R.Left, R.Top, R.Width(), 1), C);
  if (R.Height() > 1) FPainter->fillRect(QRect(R.Left, R.Bottom - 1, R.Width(), 1), C);
  if (R.Height() > 2) {
    FPainter->fillRect(QRect(R.Left, R.Top + 1, 1, R.Height() - 2), C);
    if (R.Width() > 1) FPainter->fillRect(QRect(R.Right - 1, R.Top + 1, 1, R.Height() - 2), C);
  }
}

void TQtCanvas::SetPixel(int X, int Y, TColor AColor) {
  if (AColor == clNone) return;
  if (QPainter* Pt = P()) Pt->fillRect(QRect(X, Y, 1, 1), ToQColor(AColor));
}

// Only a canvas constructed over an image can be read; without one, or outside its bounds, the
// answer is clNone.
TColor TQtCanvas::GetPixel(int X, int Y) const {
  if (!FImage || X < 0 || Y < 0 || X >= FImage->width() || Y >= FImage->height()) return clNone;
  QRgb V = FImage->pixel(X, Y);
  return RGBToColor(uint8_t(qRed(V)), uint8_t(qGreen(V)), uint8_t(qBlue(V)));
}

// Inverts with the mask AColor regardless of the pen mode; a second call with the same arguments
// restores the pixels.
void TQtCanvas::InvertRect(const TRect& ARect, TColor AColor) {
  if (ARect.IsEmpty() || !P()) return;
  FPainter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  FPainter->fillRect(ToQRect(ARect), ToQColor(AColor));
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::DrawTextAt(int X, int Y, std::u16string_view AText) {
  QString S = QString::fromUtf16(AText.data(), qsizetype(AText.size()));
  FPainter->setFont(FQFont);
  FPainter->setPen(ToQColor(FFont.Color));
  // QPainter places text by its baseline while Y is the top of the line: with Y 10 and an ascent
  // of 12 the baseline is at 22.
  FPainter->drawText(X, Y + FMetrics->ascent(), S);
}

void TQtCanvas::TextOut(int X, int Y, std::u16string_view AText) {
  if (AText.empty() || !P()) return;
  if (FBrush.Style == bsSolid) {
    TSize Ext = TextExtent(AText);
    FPainter->fillRect(QRect(X, Y, Ext.cx, Ext.cy), ToQColor(FBrush.Color));
  }
  DrawTextAt(X, Y, AText);
}

void TQtCanvas::TextRect(const TRect& AClip, int X, int Y, std::u16string_view AText, bool AOpaque) {
  if (AClip.IsEmpty() || !P()) return;
  FPainter->save();
  // Intersecting keeps the text inside the canvas's own clip as well; with no clip set there is
  // nothing to intersect with. The save and restore pair brings the former clip back.
  FPainter->setClipRect(ToQRect(AClip), FClip ? Qt::IntersectClip : Qt::ReplaceClip);
  if (AOpaque) FPainter->fillRect(ToQRect(AClip), ToQColor(FBrush.Color));
  if (!AText.empty()) DrawTextAt(X, Y, AText);
  FPainter->restore();
}

// Draws text at positions the caller dictates, one advance per UTF-16 unit, instead of the font's
// own spacing. Characters the raw font covers are gathered into glyph runs, and the rest go
// through drawText, which can fall back on other fonts. Each way out after save() must call
// restore(), or the narrowed clip would stay on the painter.
void TQtCanvas::TextOutAdvances(int X, int Y, const TRect& AClip, bool AOpaque, std::u16string_view AText,
                                std::span<const int> AAdvances) {
  if (AClip.IsEmpty() || !P()) return;
  FPainter->save();
  FPainter->setClipRect(ToQRect(AClip), FClip ? Qt::IntersectClip : Qt::ReplaceClip);
  if (AOpaque) FPainter->fillRect(ToQRect(AClip), ToQColor(FBrush.Color));
  if (AText.empty()) {
    FPainter->restore();
    return;
  }
  QString S = QString::fromUtf16(AText.data(), qsizetype(AText.size()));
  // Start x of every UTF-16 unit.
  std::vector<int> Xs(AText.size());
  int Acc = X;
  // With X 10 and advances 8, 8, 8 the units start at 10, 18 and 26, and Acc ends at 34, the right
  // edge for the decorations. Units beyond the end of AAdvances add nothing and share a start.
  for (size_t i = 0; i < AText.size(); ++i) {
    Xs[i] = Acc;
    if (i < AAdvances.size()) Acc += AAdvances[i];
  }
  // Made at the first use after a font change; SetFont later stores it in the cache for when the
  // font returns.
  if (!FRawFont) FRawFont = QRawFont::fromFont(FQFont);
  const QRawFont& Raw = *FRawFont;
  const qreal Baseline = Y + FMetrics->ascent();
  // Strike-out and underline go once across the whole text: glyph runs
  // placed glyph by glyph draw them over the first glyphs only.
  const bool Decorated = FQFont.strikeOut() || FQFont.underline();
  if (Decorated) {
    QFont Plain = FQFont;
    Plain.setStrikeOut(false);
    Plain.setUnderline(false);
    FPainter->setFont(Plain);
  } else {
    FPainter->setFont(FQFont);
  }
  FPainter->setPen(ToQColor(FFont.Color));
  auto DrawDecorations = [&] {
    if (!Decorated) return;
    const int Width = std::max(1, FMetrics->lineWidth());
    const QColor Color = ToQColor(FFont.Color);
    if (FQFont.strikeOut())
      FPainter->fillRect(QRect(X, int(Baseline) - FMetrics->strikeOutPos(), Acc - X, Width), Color);
    if (FQFont.underline())
      FPainter->fillRect(QRect(X, int(Baseline) + FMetrics->underlinePos(), Acc - X, Width), Color);
  };

  QList<quint32> Glyphs;
  QList<QPointF> Positions;
  // Positions already hold canvas coordinates, so the run is drawn at the origin. Clearing both
  // lists together keeps glyphs and positions in step.
  auto FlushRun = [&] {
    if (Glyphs.isEmpty()) return;
    QGlyphRun Run;
    Run.setRawFont(Raw);
    Run.setGlyphIndexes(Glyphs);
    Run.setPositions(Positions);
    FPainter->drawGlyphRun(QPointF(0, 0), Run);
    Glyphs.clear();
    Positions.clear();
  };

  // Fast path: below U+0300 there are no combining marks and no surrogates,
  // so every unit is a cluster of its own; one glyph lookup for the row.
  constexpr char16_t cFirstCombining = 0x300;
  if (Raw.isValid() && std::all_of(AText.begin(), AText.end(), [](char16_t Ch) { return Ch < cFirstCombining; })) {
    std::vector<quint32> G(AText.size());
    int NumGlyphs = int(G.size());
    // Each glyph must match the unit at the same index in Xs; if the lookup fails or the counts
    // differ, the cluster loop below does the work.
    if (Raw.glyphIndexesForChars(S.constData(), int(S.size()), G.data(), &NumGlyphs) && NumGlyphs == int(G.size())) {
      for (size_t i = 0; i < G.size(); ++i) {
        if (G[i] != 0) {  // glyph 0: the font lacks the character
          Glyphs << G[i];
          Positions << QPointF(Xs[i], Baseline);
          continue;
        }
        // What was gathered so far is drawn first, so that glyphs land in text order even where
        // they overlap.
        FlushRun();
        FPainter->drawText(QPointF(Xs[i], Baseline), QString(S[qsizetype(i)]));
      }
      FlushRun();
      DrawDecorations();
      FPainter->restore();
      return;
    }
  }

  // Clusters the raw font covers go into one glyph run; the others (font
  // fallback, combining sequences) are drawn one by one at their cell.
  QTextBoundaryFinder Finder(QTextBoundaryFinder::Grapheme, S);
  qsizetype Start = 0;
  while (Start < S.size()) {
    qsizetype End = Finder.toNextBoundary();
    // The finder returns -1 when it has no further boundary; taking the rest of the string ensures
    // the loop moves on and ends.
    if (End <= Start) End = S.size();
    QStringView Cluster = QStringView(S).mid(Start, End - Start);
    // A surrogate pair is two units but one character, so it is joined before the font is asked
    // about it.
    char32_t Cp = Cluster.size() == 2 && Cluster[0].isHighSurrogate() ? QChar::surrogateToUcs4(Cluster[0], Cluster[1])
                                                                      : char32_t(Cluster[0].unicode());
    bool Single = Cluster.size() == 1 || (Cluster.size() == 2 && Cluster[0].isHighSurrogate());
    if (Single && !IsCombining(Cp) && Raw.isValid() && Raw.supportsCharacter(Cp)) {
      QList<quint32> G = Raw.glyphIndexesForString(Cluster.toString());
      if (G.size() == 1) {
        Glyphs << G[0];
        // A cluster sits at its first unit's position; the advances of its other units only push
        // the next cluster along.
        Positions << QPointF(Xs[size_t(Start)], Baseline);
        Start = End;
        continue;
      }
    }
    FlushRun();
    FPainter->drawText(QPointF(Xs[size_t(Start)], Baseline), Cluster.toString());
    Start = End;
  }
  FlushRun();
  DrawDecorations();
  FPainter->restore();
}

namespace {

// Image() ends any painting in progress on the bitmap, so the pixels returned are complete.
// Bitmaps of another class give null, and the callers then draw nothing.
const QImage* ImageOf(const TBitmap& ABitmap) {
  if (auto* Img = dynamic_cast<const TQtImage*>(&ABitmap)) return &Img->Image();
  return nullptr;
}

}  // namespace

void TQtCanvas::Draw(int X, int Y, const TBitmap& ABitmap, bool ATransparent) {
  // Looked up before P() is called, because the lookup may end a painter, and that painter is this
  // canvas's own when a picture is drawn onto itself.
  const QImage* Src = ImageOf(ABitmap);
  if (!Src || Src->isNull() || !P()) return;
  if (!ATransparent) {
    FPainter->drawImage(X, Y, *Src);
    return;
  }
  // The bottom-left pixel's colour is the transparent one.
  QImage Masked = Src->convertToFormat(QImage::Format_ARGB32);
  // Alpha is forced to full here and in the comparison, so only the colour decides; matching
  // pixels become 0, fully transparent.
  QRgb Key = Src->pixel(0, Src->height() - 1) | 0xFF000000u;
  for (int y = 0; y < Masked.height(); ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Masked.scanLine(y));
    for (int x = 0; x < Masked.width(); ++x)
      if ((Line[x] | 0xFF000000u) == Key) Line[x] = 0;
  }
  FPainter->drawImage(X, Y, Masked);
}

void TQtCanvas::CopyRect(const TRect& ADest, const TBitmap& ABitmap, const TRect& ASource) {
  const QImage* Src = ImageOf(ABitmap);
  if (!Src || ADest.IsEmpty() || !P()) return;
  // Qt scales the source part when its size differs from the destination.
  FPainter->drawImage(ToQRect(ADest), *Src, ToQRect(ASource));
}

// --- TQtImage ---

class TQtImage::TImageCanvas final : public TQtCanvas {
 public:
  // Starts without a painter, so a picture never drawn on does not open one. The pointer to FImage
  // stays valid over SetSize, which assigns to the same member.
  explicit TImageCanvas(TQtImage& AOwner)
      : TQtCanvas(nullptr, AOwner.Width(), AOwner.Height(), &AOwner.FImage), FOwner(AOwner) {}
  void Detach() { DetachPainter(); }
  void Resized() { SetSurface(FOwner.Width(), FOwner.Height(), &FOwner.FImage); }

 protected:
  QPainter* BeginPainter() override {
    if (FOwner.FImage.isNull()) return nullptr;
    // The picture owns the painter and the canvas holds only a bare pointer, which is why
    // EndPainting has to detach the canvas.
    FOwner.FPainter = std::make_unique<QPainter>(&FOwner.FImage);
    FOwner.FPainter->setRenderHint(QPainter::TextAntialiasing, true);
    return FOwner.FPainter.get();
  }

 private:
  TQtImage& FOwner;
};

// At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
TQtImage::TQtImage(int AWidth, int AHeight) : FImage(std::max(AWidth, 1), std::max(AHeight, 1), QImage::Format_RGB32) {
  FImage.fill(Qt::white);
  FCanvas = std::make_unique<TImageCanvas>(*this);
}

TQtImage::TQtImage(const QImage& APicture) : TQtImage(APicture.width(), APicture.height()) {
  // Transparent parts of APicture show the white laid down by the other constructor. This local
  // painter ends with the constructor, before the canvas can open its own.
  QPainter P(&FImage);
  P.drawImage(0, 0, APicture);
}

TQtImage::~TQtImage() {
  // The painter has to end while FImage, the device it paints on, still exists.
  EndPainting();
  FCanvas.reset();
}

TCanvas& TQtImage::Canvas() { return *FCanvas; }

void TQtImage::EndPainting() const {
  if (!FPainter) return;
  FPainter->end();
  FPainter.reset();
  // Without this the canvas would go on using the deleted painter; once detached, its next P()
  // call begins a new one.
  if (FCanvas) FCanvas->Detach();
}

const QImage& TQtImage::Image() const {
  EndPainting();
  return FImage;
}

void TQtImage::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 1);
  AHeight = std::max(AHeight, 1);
  if (AWidth == FImage.width() && AHeight == FImage.height()) return;
  // No painter may be active on FImage when it is replaced below.
  EndPainting();
  QImage Next(AWidth, AHeight, QImage::Format_RGB32);
  Next.fill(Qt::white);
  {
    // The old content stays at the top left, cropped or bordered in white. The inner block ends
    // this painter before Next is moved from.
    QPainter Copy(&Next);
    Copy.drawImage(0, 0, FImage);
  }
  FImage = std::move(Next);
  // Gives the canvas the new size, which ClipRect reports when no clip is set.
  FCanvas->Resized();
}

}  // namespace palimpa
