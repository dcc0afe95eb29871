/*
 * Turns each drawing call into a TCanvasCall appended to Calls, so the list keeps drawing order.
 * Every drawing method goes through Add, which takes a snapshot of the pen, brush, font and clip,
 * and then fills in just the fields that its kind uses. Set the drawing state before the call:
 * later changes do not reach entries already recorded.
 */
#include "platform/base/recording_canvas.h"

#include <algorithm>

namespace palimpa {

// Returns copies, so the result stays as it is when more calls are recorded.
std::vector<TCanvasCall> TRecordingCanvas::OfKind(TCanvasCallKind AKind) const {
  std::vector<TCanvasCall> R;
  for (const TCanvasCall& C : Calls)
    if (C.Kind == AKind) R.push_back(C);
  return R;
}

int TRecordingCanvas::Count(TCanvasCallKind AKind) const {
  return int(std::count_if(Calls.begin(), Calls.end(), [AKind](const TCanvasCall& C) { return C.Kind == AKind; }));
}

TRect TRecordingCanvas::ClipRect() const {
  TRect Surface{0, 0, FWidth, FHeight};
  // A clip of 80, 10, 150, 40 on a surface of 100 by 50 gives 80, 10, 100, 40.
  return FClip ? IntersectRect(*FClip, Surface) : Surface;
}

TCanvasCall& TRecordingCanvas::Add(TCanvasCallKind AKind) {
  // The reference points into the vector and may dangle after the next Add, so callers finish with
  // it at once.
  TCanvasCall& C = Calls.emplace_back();
  C.Kind = AKind;
  C.Pen = FPen;
  C.Brush = FBrush;
  C.Font = FFont;
  C.Clip = ClipRect();
  return C;
}

void TRecordingCanvas::FillRect(const TRect& ARect, TColor AColor) {
  TCanvasCall& C = Add(ccFillRect);
  C.Rect = ARect;
  C.Color = AColor;
}

void TRecordingCanvas::Line(int X1, int Y1, int X2, int Y2) { Add(ccLine).Points = {{X1, Y1}, {X2, Y2}}; }

void TRecordingCanvas::Polyline(std::span<const TPixelPoint> APoints) {
  // The span only views the caller's points; the record needs its own copy.
  Add(ccPolyline).Points.assign(APoints.begin(), APoints.end());
}

void TRecordingCanvas::Polygon(std::span<const TPixelPoint> APoints) {
  Add(ccPolygon).Points.assign(APoints.begin(), APoints.end());
}

void TRecordingCanvas::Rectangle(const TRect& ARect) { Add(ccRectangle).Rect = ARect; }

void TRecordingCanvas::Ellipse(const TRect& ARect) { Add(ccEllipse).Rect = ARect; }

void TRecordingCanvas::Pie(const TRect& ARect, TPixelPoint AStart, TPixelPoint AEnd) {
  TCanvasCall& C = Add(ccPie);
  C.Rect = ARect;
  // The order matters to readers of the record: start point first, then end point.
  C.Points = {AStart, AEnd};
}

void TRecordingCanvas::FrameRect(const TRect& ARect, TColor AColor) {
  TCanvasCall& C = Add(ccFrameRect);
  C.Rect = ARect;
  C.Color = AColor;
}

void TRecordingCanvas::SetPixel(int X, int Y, TColor AColor) {
  TCanvasCall& C = Add(ccSetPixel);
  C.Points = {{X, Y}};
  C.Color = AColor;
}

void TRecordingCanvas::InvertRect(const TRect& ARect, TColor AColor) {
  TCanvasCall& C = Add(ccInvertRect);
  C.Rect = ARect;
  C.Color = AColor;
}

void TRecordingCanvas::TextOut(int X, int Y, std::u16string_view AText) {
  TCanvasCall& C = Add(ccTextOut);
  C.Points = {{X, Y}};
  C.Text = AText;
  // This call has no opacity argument, so the brush decides: a solid one fills behind the text.
  // TextRect and TextOutAdvances record their argument instead.
  C.Opaque = FBrush.Style == bsSolid;
  C.Color = FFont.Color;
}

void TRecordingCanvas::TextRect(const TRect& AClip, int X, int Y, std::u16string_view AText, bool AOpaque) {
  TCanvasCall& C = Add(ccTextRect);
  C.Rect = AClip;
  C.Points = {{X, Y}};
  C.Text = AText;
  C.Opaque = AOpaque;
  C.Color = FFont.Color;
}

void TRecordingCanvas::TextOutAdvances(int X, int Y, const TRect& AClip, bool AOpaque, std::u16string_view AText,
                                       std::span<const int> AAdvances) {
  TCanvasCall& C = Add(ccTextOutAdvances);
  C.Rect = AClip;
  C.Points = {{X, Y}};
  C.Text = AText;
  // Copied as given; the number of advances is not checked against the length of the text.
  C.Advances.assign(AAdvances.begin(), AAdvances.end());
  C.Opaque = AOpaque;
  C.Color = FFont.Color;
}

void TRecordingCanvas::Draw(int X, int Y, const TBitmap& ABitmap, bool ATransparent) {
  TCanvasCall& C = Add(ccDraw);
  C.Points = {{X, Y}};
  // Only the address is kept: the bitmap must outlive any use of the record, and later changes to
  // it show through.
  C.Bitmap = &ABitmap;
  C.Transparent = ATransparent;
  // The area covered, from the bitmap's size now: 16 by 16 drawn at 10, 20 gives 10, 20, 26, 36.
  C.Rect = RectOfSize(X, Y, ABitmap.Width(), ABitmap.Height());
}

void TRecordingCanvas::CopyRect(const TRect& ADest, const TBitmap& ABitmap, const TRect& ASource) {
  TCanvasCall& C = Add(ccCopyRect);
  // Destination and source are kept apart, so a copy that changes size can be told from a plain
  // one.
  C.Rect = ADest;
  C.Bitmap = &ABitmap;
  C.SourceRect = ASource;
}

}  // namespace palimpa
