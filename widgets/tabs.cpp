// The tab strip's data, geometry and painting.
#include "widgets/tabs.h"

#include <algorithm>

#include "platform/base/buffered_paint.h"
#include "widgets/antialiased_line.h"

namespace palimpa {

// Replaces each "%d" in one pass, so inserted digits are not scanned again. Prefix "%d. " with 3
// gives "3. ", "%%d" gives "%3", and a lone "%" at the end stays as it is.
std::u16string FormatTabNumber(const std::u16string& APrefix, int ANumber) {
  // Only "%d" is replaced: the prefix comes from options and is never used
  // as a format string.
  std::u16string R;
  const std::u16string N = [&] {
    std::u16string S;
    for (char Ch : std::to_string(ANumber)) S += char16_t(Ch);
    return S;
  }();
  for (size_t i = 0; i < APrefix.size(); ++i) {
    if (APrefix[i] == u'%' && i + 1 < APrefix.size() && APrefix[i + 1] == u'd') {
      R += N;
      ++i;
    } else {
      R += APrefix[i];
    }
  }
  return R;
}

TKwTabs::TKwTabs(const TPlatformServices& AServices) : TPanel(AServices) {
  Font = TFont{cDefaultUiFont, 8, 0, RGBToColor(224, 224, 224)};
  SetBounds({0, 0, 400, 35});
  if (FServices.Images) FBitmap = FServices.Images(cBitmapWidth, cBitmapHeight);
}

TKwTabs::~TKwTabs() {
  // Records go last first, as they were made.
  while (!FTabList.empty()) FTabList.pop_back();
}

void TKwTabs::SetTabAngle(int N) {
  if (N != FTabAngle) FTabAngle = N;
}

TKwTabData* TKwTabs::GetTabData(int AIndex) { return IsIndexOk(AIndex) ? FTabList[size_t(AIndex)].get() : nullptr; }

const TKwTabData* TKwTabs::GetTabData(int AIndex) const {
  return IsIndexOk(AIndex) ? FTabList[size_t(AIndex)].get() : nullptr;
}

std::u16string TKwTabs::CaptionOf(int N) const {
  // Shown numbers start at 1 while indices start at 0. N is not checked here, so callers pass a
  // valid index.
  return FormatTabNumber(TabNumPrefix, N + 1) + FTabList[size_t(N)]->TabCaption;
}

// --- Geometry ---

int TKwTabs::PlusTextWidth(TCanvas& C) {
  // The width depends on the font, so it is selected first. The result is kept for GetPlusTabRect,
  // which has no canvas to measure with.
  C.SetFont(Font);
  FPlusTextWidth = C.TextWidth(TabShowPlusText);
  return FPlusTextWidth;
}

void TKwTabs::UpdateTabWidth(TCanvas& C) {
  // Measured even with no tabs, since the plus tab's rectangle needs it in an empty strip too.
  const int PlusWidth = PlusTextWidth(C);
  if (TabCount() == 0) return;
  const int PlusReserve = TabShowPlus ? PlusWidth + 2 * TabIndentLeft + FTabAngle : 0;
  const int ArrowReserve = TabShowMenu ? TabIndentArrowRight : 0;
  // Shares what the reserves leave among the tabs, less one gap each. With 400 pixels, 4 tabs, a
  // gap of 2 and no other reserves, (400 - 2) / 4 - 2 gives 97.
  const int W =
      (ClientWidth() - PlusReserve - 2 * FTabAngle - TabIndentInter - TabIndentInit - ArrowReserve) / TabCount() -
      TabIndentInter;
  // At the minimum width the tabs may run past the right edge.
  FTabWidth = W < TabWidthMin ? TabWidthMin : W > TabWidthMax ? TabWidthMax : W;
}

void TKwTabs::UpdateTabRects() {
  // Lays tabs left to right from the shared width. With no initial indent or angle, a gap of 2 and
  // width 97 they span 2 to 99, 101 to 198 and so on.
  int X = TabIndentInit + FTabAngle;
  for (auto& T : FTabList) {
    const int Left = X + TabIndentInter;
    T->TabRect = {Left, TabIndentTop, Left + FTabWidth, TabIndentTop + TabHeight};
    X = T->TabRect.Right;
  }
}

void TKwTabs::UpdateTabs(TCanvas& C) {
  UpdateTabWidth(C);
  UpdateTabRects();
}

TRect TKwTabs::GetTabRect(int N) const {
  if (!IsIndexOk(N)) return {0, 0, 200, 50};
  return FTabList[size_t(N)]->TabRect;
}

// Follows the last tab, or starts at the indents in an empty strip. It relies on the tab
// rectangles and plus text width left by the latest UpdateTabs.
TRect TKwTabs::GetPlusTabRect() const {
  TRect R;
  if (TabCount() == 0) {
    R.Left = TabIndentInit + FTabAngle;
    R.Top = TabIndentTop;
    R.Bottom = R.Top + TabHeight;
  } else {
    R = FTabList.back()->TabRect;
    R.Left = R.Right + TabIndentInter;
  }
  R.Right = R.Left + FPlusTextWidth + 2 * TabIndentLeft + 2 * FTabAngle;
  return R;
}

bool TKwTabs::IsCloseButtonShown(int N) const {
  // Too narrow a tab has no cross in any mode, the active tab included.
  if (FTabWidth < TabWidthCloseMin) return false;
  switch (TabShowClose) {
    case tbShowNone:
      return false;
    case tbShowAll:
      return true;
    case tbShowActive:
      return N == FTabIndex;
    case tbShowMouseOver:
      return N == FTabIndexOver;
  }
  return false;
}

TRect TKwTabs::GetCloseButtonRect(const TRect& R) const {
  const int S = TabIndentXSize;
  // For a tab from 0 to 100 across and 1 to 25 down, with no angle, a right indent of 10 and a
  // size of 14, the centre is 90, 14 and the square runs from 83, 7 to 97, 21.
  const int Cx = R.Right - FTabAngle - TabIndentXRight;
  const int Cy = (R.Top + R.Bottom) / 2 + 1;
  const int Left = Cx - S / 2, Top = Cy - S / 2;
  return {Left, Top, Left + S, Top + S};
}

TRect TKwTabs::GetMenuArrowRect() const {
  const int W = ClientWidth();
  return {W - TabIndentArrowRight, TabIndentTop, W, TabIndentTop + TabHeight};
}

int TKwTabs::GetTabAt(int X, int Y) const {
  // The arrow is tested first because tabs squeezed to their minimum width can reach under it.
  if (TabShowMenu && GetMenuArrowRect().Contains(X, Y)) return cTabArrow;
  for (int i = 0; i < TabCount(); ++i) {
    const TRect& R = FTabList[size_t(i)]->TabRect;
    // Rectangles run left to right, so a tab starting beyond X means that X lies in a gap or
    // before the first tab.
    if (R.Left > X) return cTabNone;
    if (R.Contains(X, Y)) return i;
  }
  if (TabShowPlus && GetPlusTabRect().Contains(X, Y)) return cTabPlus;
  return cTabNone;
}

// --- Painting ---

void TKwTabs::Resize() {
  TPanel::Resize();
  GrowPicture(FBitmap.get(), ClientWidth(), ClientHeight());
}

void TKwTabs::Paint(TCanvas& ACanvas, const TRect& /*AClip*/) {
  PaintBuffered(ACanvas, FBitmap.get(), DoubleBuffered, ClientWidth(), ClientHeight(),
                [this](TCanvas& C) { PaintTo(C); });
}

bool TKwTabs::DrawEvent(TKwTabElemType AType, int AIndex, TCanvas& C, const TRect& R) {
  // Without a handler the element is drawn; a handler that clears Can suppresses the built-in
  // drawing.
  bool Can = true;
  if (OnTabDrawBefore) OnTabDrawBefore(this, AType, AIndex, C, R, Can);
  return Can;
}

void TKwTabs::DrawEventAfter(TKwTabElemType AType, int AIndex, TCanvas& C, const TRect& R) {
  bool Can = true;
  if (OnTabDrawAfter) OnTabDrawAfter(this, AType, AIndex, C, R, Can);
}

void TKwTabs::PaintTo(TCanvas& C) {
  const int W = ClientWidth(), H = ClientHeight();
  const TRect Client{0, 0, W, H};
  C.FillRect(Client, ColorToRGB(ColorBg));
  {
    // The background is already filled, so Can has no effect on it and both events run one after
    // the other.
    bool Can = true;
    if (OnTabDrawBefore) OnTabDrawBefore(this, aeBackground, -1, C, Client, Can);
    if (OnTabDrawAfter) OnTabDrawAfter(this, aeBackground, -1, C, Client, Can);
  }
  // Everything below reads the tab rectangles, so they are recomputed here, once per paint, after
  // the background events.
  UpdateTabs(C);

  // The page band and the line between it and the tabs.
  const TColor BorderActive = ColorToRGB(ColorBorderActive);
  if (!TabBottom) {
    C.FillRect({0, TabIndentTop + TabHeight, W, H}, ColorToRGB(ColorTabActive));
    C.SetPen({BorderActive, psSolid, 1, pmCopy});
    C.Line(0, TabIndentTop + TabHeight, W, TabIndentTop + TabHeight);
  } else {
    C.FillRect({0, 0, W, TabIndentTop}, ColorToRGB(ColorTabActive));
    C.SetPen({BorderActive, psSolid, 1, pmCopy});
    C.Line(0, TabIndentTop, W, TabIndentTop);
  }

  const TPixelPoint Mouse = FMousePos;
  auto CrossColors = [&](int N, const TRect& R, TColor& Bg, TColor& Border, TColor& X) {
    Bg = ColorCloseBg;
    Border = ColorCloseBg;
    X = ColorCloseX;
    // Hover colours need the pointer inside this tab's cross; during a drag the cross stays plain.
    if (!FDragging && IsCloseButtonShown(N) && N == FTabIndexOver && GetCloseButtonRect(R).Contains(Mouse)) {
      Bg = ColorCloseBgOver;
      Border = ColorCloseBorderOver;
      X = ColorCloseXOver;
    }
  };

  if (TabShowPlus) {
    const TRect R = GetPlusTabRect();
    const TKwTabElemType E = FTabIndexOver == cTabPlus ? aeTabPlusOver : aeTabPlus;
    if (DrawEvent(E, -1, C, R)) {
      const TColor Fill = FTabIndexOver == cTabPlus && !FDragging ? ColorTabOver : ColorTabPassive;
      DrawTab(C, R, TabShowPlusText, Fill, ColorBorderPassive, ColorBorderActive, clNone, false, false, clNone, clNone,
              clNone);
      DrawEventAfter(E, -1, C, R);
    }
  }

  // With a non-zero angle the slanted sides reach into the neighbouring tab. Going from right to
  // left puts each tab over the one to its right, and the active tab, drawn afterwards, covers
  // both neighbours.
  for (int i = TabCount() - 1; i >= 0; --i) {
    if (i == FTabIndex) continue;
    const TKwTabData& T = *FTabList[size_t(i)];
    // Tabs that start past the right edge are not drawn at all.
    if (T.TabRect.Left >= W) continue;
    const TKwTabElemType E = i == FTabIndexOver ? aeTabPassiveOver : aeTabPassive;
    if (!DrawEvent(E, i, C, T.TabRect)) continue;
    TColor Bg, Border, X;
    CrossColors(i, T.TabRect, Bg, Border, X);
    const TColor Fill = i == FTabIndexOver && !FDragging ? ColorTabOver : ColorTabPassive;
    DrawTab(C, T.TabRect, CaptionOf(i), Fill, ColorBorderPassive, ColorBorderActive, T.TabColor, IsCloseButtonShown(i),
            T.TabModified, Bg, Border, X);
    DrawEventAfter(E, i, C, T.TabRect);
  }

  if (IsIndexOk(FTabIndex)) {
    const TKwTabData& T = *FTabList[size_t(FTabIndex)];
    if (T.TabRect.Left < W && DrawEvent(aeTabActive, FTabIndex, C, T.TabRect)) {
      TColor Bg, Border, X;
      CrossColors(FTabIndex, T.TabRect, Bg, Border, X);
      DrawTab(C, T.TabRect, CaptionOf(FTabIndex), ColorTabActive, ColorBorderActive,
              TabShowBorderActiveLow ? ColorBorderActive : clNone, T.TabColor, IsCloseButtonShown(FTabIndex),
              T.TabModified, Bg, Border, X);
      DrawEventAfter(aeTabActive, FTabIndex, C, T.TabRect);
    }
  }

  if (TabShowMenu) DrawMenuArrow(C, FTabIndexOver == cTabArrow && !FDragging ? ColorArrowOver : ColorArrow);
  if (FDragging && FMouseInside && Client.Contains(Mouse)) DrawDropMark(C);
}

void TKwTabs::DrawTab(TCanvas& C, const TRect& R, const std::u16string& ACaption, TColor AFill, TColor ABorder,
                      TColor APageLine, TColor AStripe, bool ACross, bool AModified, TColor ACloseBg,
                      TColor ACloseBorder, TColor ACloseX) {
  const int L = R.Left, T = R.Top, Rr = R.Right, B = R.Bottom;
  const int A = FTabAngle;
  const int D = TabBottom ? -1 : 1;
  if (ClientWidth() <= L) return;
  // The tests against clNone further down run after this conversion, so they rely on ColorToRGB
  // returning clNone unchanged.
  AStripe = ColorToRGB(AStripe);
  if (TabShowEntireColor && AStripe != clNone) AFill = AStripe;
  AFill = ColorToRGB(AFill);
  ABorder = ColorToRGB(ABorder);
  APageLine = ColorToRGB(APageLine);
  C.SetPen({AFill, psSolid, 1, pmCopy});
  C.SetBrush({AFill, bsSolid});

  // D mirrors the slant for bottom tabs. With an angle of 5 and a tab from 0 to 100, a top tab's
  // upper edge runs from 5 to 94 and its lower one from -5 to 104; a bottom tab swaps the two.
  const TPixelPoint P1{L + D * A, T}, P2{L - D * A, B - 1}, P3{Rr - D * A - 1, T}, P4{Rr + D * A - 1, B - 1};
  C.FillRect({L + A, T, Rr - A, B}, AFill);
  if (A > 0) {
    if (!TabBottom) {
      const TPixelPoint Left[3] = {P1, {P2.X + 1, P2.Y}, {P1.X, P2.Y}};
      const TPixelPoint Right[3] = {P3, {P4.X - 1, P4.Y}, {P3.X, P4.Y}};
      C.Polygon(Left);
      C.Polygon(Right);
    } else {
      const TPixelPoint Left[3] = {P1, {P2.X + 1, P2.Y}, {P2.X, P1.Y}};
      const TPixelPoint Right[3] = {P3, {P4.X - 1, P4.Y}, {P4.X, P3.Y}};
      C.Polygon(Left);
      C.Polygon(Right);
    }
  }

  // Caption.
  const int Filled = (Rr - A) - (L + A);
  // A body of 30 pixels or less gives the caption 2-pixel margins; the plus text keeps its normal
  // indent.
  const bool Narrow = Filled <= 30 && ACaption != TabShowPlusText;
  const int IndentL = Narrow ? 2 : A + TabIndentLeft;
  const int IndentR = ACross ? IndentL + TabIndentXRight : IndentL;
  const TRect TextR{L + IndentL, T, Rr - IndentR, B};
  if (TextR.Width() >= 8) {
    TFont F = Font;
    if (AModified) F.Color = ColorFontModified;
    F.Color = ColorToRGB(F.Color);
    C.SetFont(F);
    C.SetBrush({AFill, bsClear});
    const std::u16string Text = AModified ? TabShowModifiedText + ACaption : ACaption;
    // A fixed sample with a tall and a descending letter keeps captions at one height across tabs.
    // Height 24 and text height 13 put it at T + 6.
    const int Y = T + (TabHeight - C.TextHeight(u"Wj")) / 2 + 1;
    C.TextRect(TextR, TextR.Left, Y, Text, false);
    C.SetBrush({AFill, bsSolid});
  }

  // Borders.
  DrawAntialiasedLine(C, P1.X, P1.Y, P2.X, P2.Y + 1, ABorder);
  DrawAntialiasedLine(C, P3.X, P3.Y, P4.X, P4.Y + 1, ABorder);
  if (!TabBottom)
    DrawAntialiasedLine(C, P1.X, P1.Y, P3.X, P1.Y, ABorder);
  else
    DrawAntialiasedLine(C, P2.X, B, P4.X, B, ABorder);

  // The page side: a line in its colour, or the fill over the band's line
  // so that the active tab runs into the page.
  if (!TabBottom) {
    if (APageLine != clNone) {
      DrawAntialiasedLine(C, P2.X, B, P4.X, B, APageLine);
    } else {
      C.SetPen({AFill, psSolid, 1, pmCopy});
      C.Line(P2.X + 1, B, P4.X, B);
    }
  } else if (APageLine != clNone) {
    DrawAntialiasedLine(C, P1.X, T, P3.X, T, APageLine);
  }

  if (AStripe != clNone) {
    if (!TabBottom)
      C.FillRect({P1.X + 1, T + 1, P3.X, T + 1 + TabIndentColor}, AStripe);
    else
      C.FillRect({P2.X + 1, B - 3, P4.X, B - 3 + TabIndentColor}, AStripe);
  }
  C.SetBrush({AFill, bsSolid});

  if (ACross) {
    const TRect X = GetCloseButtonRect(R);
    // The button counts as hovered for the draw events when its background colour is set, whatever
    // the pointer does.
    const TKwTabElemType E = ACloseBg != clNone ? aeXButtonOver : aeXButton;
    if (DrawEvent(E, -1, C, X)) {
      DrawCloseButton(C, X, AFill, ACloseBg, ACloseBorder, ACloseX);
      DrawEventAfter(E, -1, C, X);
    }
  }
}

void TKwTabs::DrawCloseButton(TCanvas& C, const TRect& R, TColor AFill, TColor ABg, TColor ABorder, TColor AX) {
  ABg = ABg == clNone ? AFill : ColorToRGB(ABg);
  ABorder = ABorder == clNone ? AFill : ColorToRGB(ABorder);
  AX = ColorToRGB(AX);
  C.FillRect(R, ABg);
  C.FrameRect(R, ABorder);
  C.SetPen({AX, psSolid, 1, pmCopy});
  C.SetBrush({AX, bsSolid});
  const int I = TabIndentXInner;
  const int x1 = R.Left + I, y1 = R.Top + I, x2 = R.Right - I - 1, y2 = R.Bottom - I - 1;
  // Each stroke is a thin six-sided shape with two extra points at either corner, thicker than a
  // plain diagonal. A button from 0 to 14 with an inner indent of 4 has corners at 4 and 9,
  // leaving 4 pixels free on both sides.
  const TPixelPoint Down[6] = {{x1 + 1, y1}, {x1, y1}, {x1, y1 + 1}, {x2 - 1, y2}, {x2, y2}, {x2, y2 - 1}};
  const TPixelPoint Up[6] = {{x2 - 1, y1}, {x2, y1}, {x2, y1 + 1}, {x1 + 1, y2}, {x1, y2}, {x1, y2 - 1}};
  C.Polygon(Down);
  C.Polygon(Up);
  C.SetBrush({AFill, bsSolid});
}

void TKwTabs::DrawMenuArrow(TCanvas& C, TColor AColor) {
  AColor = ColorToRGB(AColor);
  const TRect R = GetMenuArrowRect();
  const int S = TabIndentArrowSize;
  const int Cx = (R.Left + R.Right) / 2, Cy = (R.Top + R.Bottom) / 2;
  // A size of 4 makes a triangle 8 wide and 4 high, pointing down.
  const TRect Box{Cx - S, Cy - S / 2, Cx + S, Cy + S / 2};
  C.SetPen({AColor, psSolid, 1, pmCopy});
  C.SetBrush({AColor, bsSolid});
  const TPixelPoint Tri[3] = {{Box.Left, Box.Top}, {Box.Right, Box.Top}, {(Box.Left + Box.Right) / 2, Box.Bottom}};
  C.Polygon(Tri);
}

void TKwTabs::DrawDropMark(TCanvas& C) {
  int N = FTabIndexDrop;
  if (N < 0) N = TabCount() - 1;
  const int Dragged = IsIndexOk(FDragTab) ? FDragTab : FTabIndex;
  if (N == Dragged || !IsIndexOk(N)) return;
  const TRect R = GetTabRect(N);
  // The side follows the direction of travel: dragging tab 3 to 1 marks the left edge of tab 1,
  // dragging 1 to 3 the right edge of tab 3.
  const int X = Dragged > N ? R.Left : R.Right;
  const int I = TabIndentDropI;
  const int Left = X - I / 2;
  C.FillRect({Left, R.Top, Left + I - I / 2 + 1, R.Bottom}, ColorToRGB(ColorDrop));
}

}  // namespace palimpa
