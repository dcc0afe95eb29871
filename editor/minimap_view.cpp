// The minimap's geometry and paint, and the micromap's paint.
#include "editor/minimap_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "editor/canvas_proc.h"
#include "editor/syn_edit.h"

namespace palimpa {

namespace {

// The minimap is never narrower than this many pixels.
constexpr int kMinimapWidthMin = 30;
// The minimap's rows have no upper scroll limit: its position is set from
// the editor's at every paint.
constexpr int32_t kMinimapNoLastPos = 0x3FFFFFFF;
// The micromap's colour without a handler that paints it.
constexpr TColor kMicromapBG = RGBToColor(0xFF, 0xFB, 0xF0);

int ClampToInt(int64_t AValue) { return static_cast<int>(std::clamp<int64_t>(AValue, INT32_MIN, INT32_MAX)); }

}  // namespace

TKwMinimapView::TKwMinimapView(TKwSynEdit& AEdit, TKwDisplayRows& ARows, const TKwMouseState& AMouse)
    : FEdit(AEdit), FRows(ARows), FMouse(AMouse) {}

int64_t TKwMinimapView::RowCount() const { return std::max<int64_t>(0, FRows.EstimatedRowCount()); }

void TKwMinimapView::UpdateMinimapAutosize() {
  // In 64 bits: the cell count is the user's option, any integer.
  int64_t width;
  if (FEdit.OptMinimapCharWidth != 0) {
    width = int64_t(CharSizeMinimap.X) * FEdit.OptMinimapCharWidth;
  } else {
    const int micro = FEdit.MicromapWidth();
    // The text offset is the previous picture's: this one's depends on the
    // areas laid out from this width.
    const int64_t free = int64_t(FEdit.ClientWidth()) - micro - FEdit.TextOffset.X;
    width = int64_t(CharSizeMinimap.X) * free / std::max(1, FEdit.CharSize.X + CharSizeMinimap.X);
  }
  // Never wider than the control: the areas beside it are laid out from the
  // client width less this one.
  MinimapWidth =
      static_cast<int>(std::clamp<int64_t>(width, kMinimapWidthMin, std::max(kMinimapWidthMin, FEdit.ClientWidth())));
}

int TKwMinimapView::GetMinimapVisibleLines() const {
  return FEdit.RectMinimap.Height() / std::max(1, CharSizeMinimap.Y) - 1;
}

int TKwMinimapView::GetMinimapScrollPos() const {
  const TKwSynScrollInfo& v = FEdit.ScrollVert;
  const int64_t range = std::max<int64_t>(0, int64_t(v.NMax) - GetMinimapVisibleLines());
  const int64_t span = std::max<int64_t>(1, int64_t(v.NMax) - v.NPage);
  return static_cast<int>(std::clamp<int64_t>(int64_t(std::max(0, v.NPos)) * range / span, 0, INT32_MAX));
}

int TKwMinimapView::GetMinimapActualHeight() const {
  const int64_t rows = RowCount() * std::max(1, CharSizeMinimap.Y);
  return static_cast<int>(std::max<int64_t>(2, std::min<int64_t>(FEdit.RectMinimap.Height(), rows)));
}

TRect TKwMinimapView::GetRectMinimapSel() const {
  const TRect& area = FEdit.RectMinimap;
  const int64_t cellY = CharSizeMinimap.Y;
  const int64_t top = (int64_t(FEdit.ScrollVert.NPos) - ScrollVertMinimap.NPos) * cellY + area.Top;
  const int64_t height = std::min<int64_t>((int64_t(FEdit.ScrollVert.NPage) + 1) * cellY, GetMinimapActualHeight());
  return {area.Left, ClampToInt(top), area.Right, ClampToInt(top + height)};
}

int TKwMinimapView::GetMinimapClickedRow(int APosY) const {
  double f = double(int64_t(APosY) - FEdit.RectMinimap.Top) / GetMinimapActualHeight();
  if (f < 0.1)
    f = std::max(0.0, f - 0.02);
  else if (f > 0.9)
    f = std::min(1.0, f + 0.02);
  // Halves to even, as the default rounding mode does.
  return ClampToInt(static_cast<int64_t>(std::nearbyint(double(RowCount()) * f)));
}

void TKwMinimapView::DoPaintMinimapTo(TCanvas& C) {
  ScrollHorzMinimap.Reset();
  ScrollVertMinimap.Reset();
  ScrollVertMinimap.NPos = GetMinimapScrollPos();
  ScrollVertMinimap.NPosLast = kMinimapNoLastPos;
  FEdit.DoPaintTextTo(C, FEdit.RectMinimap, CharSizeMinimap, false, false, ScrollHorzMinimap, ScrollVertMinimap, -1);
  DoPaintMinimapSelTo(C);
  if (FEdit.Colors.MinimapBorder != clNone) {
    const TRect& r = FEdit.RectMinimap;
    C.SetPen({FEdit.Colors.MinimapBorder, psSolid, 1, pmCopy});
    C.Line(r.Left - 1, r.Top, r.Left - 1, r.Bottom);
  }
}

void TKwMinimapView::DoPaintMinimapSelTo(TCanvas& C) {
  if (!FEdit.OptMinimapShowSelAlways && !FMouse.OverMinimap) return;
  const TRect r = IntersectRect(GetRectMinimapSel(), FEdit.RectMinimap);
  if (r.IsEmpty()) return;
  CanvasInvertRect(C, r, FEdit.Colors.MinimapSelBG);
  if (FEdit.OptMinimapShowSelBorder && FEdit.Colors.MinimapBorder != clNone) {
    const TBrush brush = C.Brush();
    C.SetPen({FEdit.Colors.MinimapBorder, psSolid, 1, pmCopy});
    C.SetBrush({brush.Color, bsClear});
    C.Rectangle(r);
    C.SetBrush({brush.Color, bsSolid});
  }
}

void TKwMinimapView::DoPaintMicromapTo(TCanvas& C) {
  if (FEdit.OnDrawMicromap) {
    FEdit.OnDrawMicromap(FEdit, C, FEdit.RectMicromap);
    return;
  }
  C.FillRect(FEdit.RectMicromap, kMicromapBG);
}

}  // namespace palimpa
