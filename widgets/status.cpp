/*
 * Holds a row of cells, lays them out from their widths on demand and paints them through an
 * off-screen picture. Since no positions are stored, painting and hit testing both ask
 * GetPanelRect and so agree on where a cell lies. A press records the cell under it, and the click
 * that follows reports that index.
 */
#include "widgets/status.h"

#include <algorithm>

#include "platform/base/buffered_paint.h"

namespace palimpa {

TKwStatus::TKwStatus(const TPlatformServices& AServices) : TPanel(AServices) {
  Font = TFont{cDefaultUiFont, 8, 0, clBlack};
  Color = RGBToColor(224, 224, 224);
  SetBounds({0, 0, 400, 24});
  if (FServices.Images) FBitmap = FServices.Images(cBitmapWidth, cBitmapHeight);
}

TKwStatus::~TKwStatus() {
  while (!FCells.empty()) FCells.pop_back();
}

void TKwStatus::AddPanel(int AWidth, TAlignment AAlign, const std::u16string& ACaption) {
  // Each cell has its own allocation, so a pointer from GetPanelData survives further additions,
  // until that cell is deleted.
  FCells.push_back(std::make_unique<TKwStatusData>(TKwStatusData{AWidth, AAlign, ACaption}));
  Invalidate();
}

void TKwStatus::DeletePanel(int AIndex) {
  if (!IsIndexOk(AIndex)) return;
  FCells.erase(FCells.begin() + AIndex);
  Invalidate();
}

void TKwStatus::DeletePanels() {
  while (PanelCount() > 0) DeletePanel(PanelCount() - 1);
}

TKwStatusData* TKwStatus::GetPanelData(int AIndex) {
  return IsIndexOk(AIndex) ? FCells[size_t(AIndex)].get() : nullptr;
}

void TKwStatus::SetCaption(int AIndex, const std::u16string& AText) {
  if (!IsIndexOk(AIndex)) return;
  FCells[size_t(AIndex)]->ItemCaption = AText;
  Invalidate();
}

void TKwStatus::DoPanelAutosize(int AIndex) {
  if (!IsIndexOk(AIndex)) return;
  // Summed in 64 bits so that large widths cannot overflow an int. In a 400-pixel bar with other
  // cells of 100 and 50 the cell gets 250; if the others already fill the bar it gets 0.
  int64_t Others = 0;
  for (int i = 0; i < PanelCount(); ++i)
    if (i != AIndex) Others += FCells[size_t(i)]->ItemWidth;
  FCells[size_t(AIndex)]->ItemWidth = int(std::max<int64_t>(0, Width() - Others));
}

TRect TKwStatus::GetPanelRect(int AIndex) const {
  const int H = ClientHeight();
  if (!IsIndexOk(AIndex)) return {0, 1, -1, H};
  int Left = 0, Right = -1;
  for (int i = 0; i <= AIndex; ++i) {
    // Right is the cell's last pixel column: widths 100 and 50 give 0 to 99 and 100 to 149.
    Left = i == 0 ? 0 : Right + 1;
    Right = Left + FCells[size_t(i)]->ItemWidth - 1;
  }
  return {Left, 1, Right, H};
}

void TKwStatus::Resize() {
  TPanel::Resize();
  GrowPicture(FBitmap.get(), Width(), Height());
}

void TKwStatus::Paint(TCanvas& ACanvas, const TRect& /*AClip*/) {
  PaintBuffered(ACanvas, FBitmap.get(), DoubleBuffered, ClientWidth(), ClientHeight(),
                [this](TCanvas& C) { PaintTo(C); });
}

void TKwStatus::PaintTo(TCanvas& C) {
  const int W = ClientWidth();
  C.FillRect({0, 0, W, ClientHeight()}, ColorToRGB(Color));
  for (int k = 0; k < PanelCount(); ++k) {
    const TRect R = GetPanelRect(k);
    bool Can = true;
    if (OnPanelDrawBefore) OnPanelDrawBefore(this, k, C, R, Can);
    // A handler that clears Can takes over the cell: neither its borders nor OnPanelDrawAfter
    // follow.
    if (!Can) continue;
    DrawCell(C, R, *FCells[size_t(k)]);
    if (OnPanelDrawAfter) OnPanelDrawAfter(this, k, C, R, Can);
  }
  // Cells start at y 1, which leaves row 0 for this line.
  C.SetPen({ColorToRGB(ColorBorderTop), psSolid, 1, pmCopy});
  C.Line(0, 0, W, 0);
}

void TKwStatus::DrawCell(TCanvas& C, const TRect& R, const TKwStatusData& D) {
  const TColor Bg = ColorToRGB(Color);
  C.FillRect(R, Bg);
  const TRect T{R.Left + IndentLeft, R.Top, R.Right - IndentLeft, R.Bottom};
  C.FillRect(T, Bg);
  C.SetFont(Font);
  const TSize S = C.TextExtent(D.ItemCaption);
  int Dx = 0;
  // With R from 0 to 100, a caption 30 wide and an indent of 5, this gives Dx 60 and a start at
  // 62; centring gives 30 and 32.
  if (D.ItemAlign == taRightJustify) Dx = R.Width() - S.cx - 2 * IndentLeft;
  if (D.ItemAlign == taCenter) Dx = R.Width() / 2 - S.cx / 2 - IndentLeft;
  const int Dy = (ClientHeight() - S.cy) / 2;
  C.SetBrush({Bg, bsSolid});
  // A left-aligned caption starts at its clip's edge: two pixels in, the
  // margin would cut its first letter.
  const int X = D.ItemAlign == taLeftJustify ? T.Left : R.Left + Dx + 2;
  C.TextRect(T, X, R.Top + Dy, D.ItemCaption, true);
  auto Border = [&](TColor AColor, int X1, int Y1, int X2, int Y2) {
    if (AColor == clNone) return;
    C.SetPen({ColorToRGB(AColor), psSolid, 1, pmCopy});
    C.Line(X1, Y1, X2, Y2);
  };
  Border(ColorBorderR, R.Right, R.Top, R.Right, R.Bottom);
  Border(ColorBorderL, R.Left, R.Top, R.Left, R.Bottom);
  Border(ColorBorderU, R.Left, R.Top, R.Right, R.Top);
  Border(ColorBorderD, R.Left, R.Bottom - 1, R.Right, R.Bottom - 1);
}

void TKwStatus::MouseDown(TMouseButton /*AButton*/, TShiftState /*AShift*/, int X, int Y) {
  // A press outside the cells leaves -1, which Click then passes to OnPanelClick.
  FClickedIndex = -1;
  for (int k = 0; k < PanelCount(); ++k)
    if (GetPanelRect(k).Contains(X, Y)) {
      FClickedIndex = k;
      break;
    }
}

void TKwStatus::Click() {
  if (OnClick) OnClick(this);
  if (OnPanelClick) OnPanelClick(this, FClickedIndex);
}

}  // namespace palimpa
