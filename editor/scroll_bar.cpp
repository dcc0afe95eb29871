/*
 * Draws a scroll bar and turns mouse input into position changes. DoPaintTo lays out the element
 * rectangles from the client size, the indents and the position, and the mouse handlers test
 * against these stored rectangles, so the bar has to be painted before presses can hit anything. A
 * press on an arrow or page area starts the repeat timer, whose ticks step the position, while a
 * press on the thumb lets MouseMove drag it. Both paths end in SetPosition, which limits the
 * value, asks for a repaint and notifies the owner.
 */
#include "editor/scroll_bar.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/base/manual_timer.h"

namespace palimpa {

TKwScroll::TKwScroll(const TPlatformServices& AServices, TControlHost* AParentHost) {
  if (AServices.Hosts) FHost = AServices.Hosts(*this, AParentHost);
  if (FHost) FHost->SetBounds({0, 0, cInitialWidth, cInitialHeight});
  if (AServices.Images) FBitmap = AServices.Images(cBitmapWidth, cBitmapHeight);
  // Without a timer service a TManualTimer takes its place, so FTimer is used unchecked
  // everywhere, unlike FHost and FBitmap, which may stay null.
  FTimer = AServices.Timers ? AServices.Timers() : std::make_unique<TManualTimer>();
  FTimer->SetEnabled(false);
  FTimer->SetInterval(FTimerDelay);
  FTimer->OnTimer = [this] { TimerTick(); };
}

TKwScroll::~TKwScroll() {
  // The callback holds this, so it is stopped and dropped before anything is torn down.
  FTimer->SetEnabled(false);
  FTimer->OnTimer = nullptr;
  // The window goes first, so that no event reaches a half-destroyed bar.
  FHost.reset();
}

void TKwScroll::SetParentHost(TControlHost* AParentHost) {
  FHost.reset();
  if (!AParentHost) return;
  FHost = AParentHost->CreateChildHost(*this);
  FHost->SetVisible(false);
  FHost->SetBounds({0, 0, cInitialWidth, cInitialHeight});
}

// Without a host the initial size is reported, so DoPaintTo can still lay out a bar that has no
// window.
int TKwScroll::ClientWidth() const { return FHost ? FHost->ClientWidth() : cInitialWidth; }
int TKwScroll::ClientHeight() const { return FHost ? FHost->ClientHeight() : cInitialHeight; }

void TKwScroll::Invalidate() {
  if (FHost) FHost->Invalidate();
}

void TKwScroll::SetKind(TScrollBarKind AValue) {
  if (AValue == FKind) return;
  FKind = AValue;
  Invalidate();
}

void TKwScroll::SetKindArrows(TKwScrollArrowsKind AValue) {
  if (AValue == FKindArrows) return;
  FKindArrows = AValue;
  Invalidate();
}

void TKwScroll::SetTimerDelay(int AMs) {
  FTimerDelay = AMs;
  FTimer->SetInterval(AMs);
}

void TKwScroll::SetPosition(int AValue) {
  // The minimum is applied last and wins if the maximum lies below it. The comparison uses the
  // limited value, so pushing against an end neither repaints nor calls OnChange.
  AValue = std::min(AValue, FMax);
  AValue = std::max(AValue, FMin);
  if (AValue == FPosition) return;
  FPosition = AValue;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TKwScroll::SetMin(int AValue) {
  if (AValue == FMin) return;
  FMin = AValue;
  // Set directly and not through SetPosition, so OnChange is not called when a new limit pushes
  // the position along. SetMax does the same.
  if (FPosition < FMin) FPosition = FMin;
  Invalidate();
}

void TKwScroll::SetMax(int AValue) {
  if (AValue == FMax) return;
  FMax = AValue;
  if (FPosition > FMax) FPosition = FMax;
  Invalidate();
}

void TKwScroll::SetPageSize(int AValue) {
  if (AValue == FPageSize) return;
  FPageSize = AValue;
  Invalidate();
}

bool TKwScroll::CanDraw(TKwScrollElemType AType, TCanvas& C, const TRect& R) {
  bool Can = true;
  if (OnOwnerDraw) OnOwnerDraw(this, AType, C, R, Can);
  return Can;
}

void TKwScroll::Paint(TCanvas& ACanvas, const TRect& /*AClip*/) {
  TRect Client{0, 0, ClientWidth(), ClientHeight()};
  // The whole picture is built in the bitmap and copied in one go, so half-drawn elements never
  // show. The bitmap can be larger than the bar, hence the copy of the client area only.
  if (DoubleBuffered && FBitmap) {
    DoPaintTo(FBitmap->Canvas());
    ACanvas.CopyRect(Client, *FBitmap, Client);
  } else {
    DoPaintTo(ACanvas);
  }
}

void TKwScroll::DoPaintTo(TCanvas& C) {
  const int W = ClientWidth(), H = ClientHeight();
  // 1. The track starts as the whole client area.
  FRectMain = {0, 0, W, H};
  FRectArrUp = {};
  FRectArrDown = {};

  // 2-3. Corner square cut from one end.
  FRectCorner = {};
  // On a horizontal bar 200 wide, 20 puts the corner at 180..200 and leaves the track 0..180,
  // while -20 puts it at 0..20 and leaves 20..200.
  const int K = IndentCorner;
  if (IsHorz()) {
    if (K > 0) {
      FRectCorner = {W - K, 0, W, H};
      FRectMain.Right -= K;
    } else if (K < 0) {
      FRectCorner = {0, 0, -K, H};
      FRectMain.Left += -K;
    }
  } else {
    if (K > 0) {
      FRectCorner = {0, H - K, W, H};
      FRectMain.Bottom -= K;
    } else if (K < 0) {
      FRectCorner = {0, 0, W, -K};
      FRectMain.Top += -K;
    }
  }
  if (!FRectCorner.IsEmpty() && CanDraw(aseCorner, C, FRectCorner)) C.FillRect(FRectCorner, ScrollColorBG);

  // 4. Border.
  C.FillRect(FRectMain, ScrollColorBorder);
  // The border colour has just filled the whole track, and the later fills stay inside the
  // shrunken rectangle, so a frame of IndentBorder pixels remains.
  FRectMain = FRectMain.Inflated(-IndentBorder, -IndentBorder);

  // 5. Arrow buttons, the up (left) button always before the down (right) one.
  if (FKindArrows != asaArrowsHidden) {
    TRect& M = FRectMain;
    if (IsHorz()) {
      // Buttons are square unless the bar is too short for two, when each gets half the length;
      // IndentArrLonger comes on top. A 200 by 20 bar with border 1 has a track of 198 by 18, so N
      // is 18, the buttons take 1..19 and 181..199, and 19..181 is left for the thumb.
      const int N = std::min(M.Height(), M.Width() / 2) + IndentArrLonger;
      switch (FKindArrows) {
        case asaArrowsNormal:
          // M is a reference to FRectMain, so both buttons must be placed before its edges move
          // inwards.
          FRectArrUp = {M.Left, M.Top, M.Left + N, M.Bottom};
          FRectArrDown = {M.Right - N, M.Top, M.Right, M.Bottom};
          M.Left += N;
          M.Right -= N;
          break;
        case asaArrowsBelow:
          FRectArrUp = {M.Left, M.Top, M.Left + N, M.Bottom};
          FRectArrDown = {M.Left + N, M.Top, M.Left + 2 * N, M.Bottom};
          M.Left += 2 * N;
          break;
        case asaArrowsAbove:
          FRectArrDown = {M.Right - N, M.Top, M.Right, M.Bottom};
          FRectArrUp = {M.Right - 2 * N, M.Top, M.Right - N, M.Bottom};
          M.Right -= 2 * N;
          break;
        default:
          break;
      }
    } else {
      const int N = std::min(M.Width(), M.Height() / 2) + IndentArrLonger;
      switch (FKindArrows) {
        case asaArrowsNormal:
          FRectArrUp = {M.Left, M.Top, M.Right, M.Top + N};
          FRectArrDown = {M.Left, M.Bottom - N, M.Right, M.Bottom};
          M.Top += N;
          M.Bottom -= N;
          break;
        case asaArrowsBelow:
          FRectArrDown = {M.Left, M.Bottom - N, M.Right, M.Bottom};
          FRectArrUp = {M.Left, M.Bottom - 2 * N, M.Right, M.Bottom - N};
          M.Bottom -= 2 * N;
          break;
        case asaArrowsAbove:
          FRectArrUp = {M.Left, M.Top, M.Right, M.Top + N};
          FRectArrDown = {M.Left, M.Top + N, M.Right, M.Top + 2 * N};
          M.Top += 2 * N;
          break;
        default:
          break;
      }
    }
  }

  // 6. The buttons.
  DoPaintArrow(C, FRectArrUp, IsHorz() ? aseArrowLeft : aseArrowUp);
  DoPaintArrow(C, FRectArrDown, IsHorz() ? aseArrowRight : aseArrowDown);

  // 7. The track.
  if (CanDraw(IsHorz() ? aseScrollAreaH : aseScrollAreaV, C, FRectMain)) C.FillRect(FRectMain, ScrollColorBG);

  // 8. Thumb and page areas.
  DoUpdateThumbRect();

  // 9. The page area being scrolled.
  if (FMouseDown) {
    const TKwScrollElemType T = IsHorz() ? aseScrolledAreaH : aseScrolledAreaV;
    if (FMouseDownOnPageUp && !FRectPageUp.IsEmpty() && CanDraw(T, C, FRectPageUp))
      C.FillRect(FRectPageUp, ScrollColorScrolled);
    if (FMouseDownOnPageDown && !FRectPageDown.IsEmpty() && CanDraw(T, C, FRectPageDown))
      C.FillRect(FRectPageDown, ScrollColorScrolled);
  }

  // 10. The thumb with its grip.
  if (!FRectThumb.IsEmpty() && CanDraw(IsHorz() ? aseScrollThumbH : aseScrollThumbV, C, FRectThumb)) {
    C.SetPen({ScrollColorThumbBorder, psSolid, 1, pmCopy});
    C.SetBrush({ScrollColorThumbFill, bsSolid});
    C.Rectangle(FRectThumb);
    const TRect& T = FRectThumb;
    constexpr int cGripInset = 4, cGripGap = 2;
    if (IsHorz()) {
      if (T.Width() > cGripMinThumbSize) {
        const int Cx = (T.Left + T.Right) / 2;
        for (int D : {-cGripGap, 0, cGripGap}) C.Line(Cx + D, T.Top + cGripInset, Cx + D, T.Bottom - cGripInset);
      }
    } else if (T.Height() > cGripMinThumbSize) {
      const int Cy = (T.Top + T.Bottom) / 2;
      for (int D : {-cGripGap, 0, cGripGap}) C.Line(T.Left + cGripInset, Cy + D, T.Right - cGripInset, Cy + D);
    }
  }
}

void TKwScroll::DoPaintArrow(TCanvas& C, const TRect& R, TKwScrollElemType AType) {
  if (R.IsEmpty() || !CanDraw(AType, C, R)) return;
  C.FillRect(R, ScrollColorArrowBorder);
  // Inset by one pixel, so the border colour stays visible as a frame.
  C.FillRect(R.Inflated(-1, -1), ScrollColorArrowFill);
  const int Cx = (R.Left + R.Right) / 2, Cy = (R.Top + R.Bottom) / 2;
  const int A = IndentArrow, H = A / 2;
  std::array<TPixelPoint, 3> P;
  switch (AType) {
    case aseArrowUp:
      // With IndentArrow 3, A is 3 and H is 1: the base lies at Cy + 1 and the tip at Cy - 2,
      // which centres the sign on the button.
      P = {{{Cx - A, Cy + H}, {Cx + A, Cy + H}, {Cx, Cy + H - A}}};
      break;
    case aseArrowDown:
      P = {{{Cx - A, Cy - H}, {Cx + A, Cy - H}, {Cx, Cy + A - H}}};
      break;
    case aseArrowLeft:
      P = {{{Cx + H, Cy - A}, {Cx + H, Cy + A}, {Cx + H - A, Cy}}};
      break;
    default:
      // Handles the right arrow. The extra pixel makes it cover the same columns as the left one:
      // with IndentArrow 3 the base is at Cx - 2 and the tip at Cx + 1.
      P = {{{Cx - H - 1, Cy - A}, {Cx - H - 1, Cy + A}, {Cx + A - H - 1, Cy}}};
      break;
  }
  C.SetPen({ScrollColorArrowSign, psSolid, 1, pmCopy});
  C.SetBrush({ScrollColorArrowSign, bsSolid});
  C.Polygon(P);
}

// Works from the FRectMain of the last layout. With the track at 19..181, limits 0 and 100 and a
// page of 20, position 0 gives a thumb at 19..51 and position 80 gives 148..181.
void TKwScroll::DoUpdateThumbRect() {
  FRectThumb = {};
  FRectPageUp = {};
  FRectPageDown = {};
  const TRect& M = FRectMain;
  const int Start = IsHorz() ? M.Left : M.Top;
  const int End = IsHorz() ? M.Right : M.Bottom;
  const int Len = End - Start;
  // The three rectangles stay empty here, so a very short track has neither a thumb nor page areas
  // to press.
  if (Len < cMinThumbSize) return;
  // 64-bit: track length times a range of millions of rows overflows 32 bits.
  const int64_t Range = std::max<int64_t>(1, int64_t(FMax) - FMin);
  auto Pixel = [&](int64_t V) { return int(Start + int64_t(Len) * (V - FMin) / Range); };
  // P1 is held back first so that a thumb of minimum size fits before End, and P2 is then built on
  // it. With a million rows and a page of 20 both ends fall on nearly the same pixel, and the
  // thumb becomes 10 pixels long.
  int P1 = std::min(Pixel(FPosition), End - cMinThumbSize);
  int P2 = std::max(Pixel(int64_t(FPosition) + FPageSize), P1 + cMinThumbSize);
  P2 = std::min(P2, End);
  if (IsHorz()) {
    FRectThumb = {P1, M.Top, P2, M.Bottom};
    FRectPageUp = {M.Left, M.Top, P1, M.Bottom};
    FRectPageDown = {P2, M.Top, M.Right, M.Bottom};
  } else {
    FRectThumb = {M.Left, P1, M.Right, P2};
    FRectPageUp = {M.Left, M.Top, M.Right, P1};
    FRectPageDown = {M.Left, P2, M.Right, M.Bottom};
  }
}

void TKwScroll::Resize() {
  // The buffer follows the bar's thickness but only grows in length, so shortening the bar does
  // not shrink it.
  if (FBitmap) {
    const int W = ClientWidth(), H = ClientHeight();
    if (IsHorz())
      FBitmap->SetSize(std::max(FBitmap->Width(), W), H);
    else
      FBitmap->SetSize(W, std::max(FBitmap->Height(), H));
  }
  if (OnResize) OnResize(this);
}

void TKwScroll::MouseDown(TMouseButton AButton, TShiftState /*AShift*/, int X, int Y) {
  FMouseDown = AButton == mbLeft;
  // Only a left press grabs an element: a right press on the thumb whose
  // release goes to a context menu must not leave the thumb following the
  // pointer.
  FMouseDownOnThumb = FMouseDown && FRectThumb.Contains(X, Y);
  FMouseDownOnUp = FMouseDown && FRectArrUp.Contains(X, Y);
  FMouseDownOnDown = FMouseDown && FRectArrDown.Contains(X, Y);
  FMouseDownOnPageUp = FMouseDown && FRectPageUp.Contains(X, Y);
  FMouseDownOnPageDown = FMouseDown && FRectPageDown.Contains(X, Y);
  // Where on the thumb it was grabbed. MouseMove subtracts this, so the thumb does not jump to put
  // its edge under the pointer.
  FMouseDragOffset = IsHorz() ? X - FRectThumb.Left : Y - FRectThumb.Top;
  if (FMouseDown && (FMouseDownOnUp || FMouseDownOnDown || FMouseDownOnPageUp || FMouseDownOnPageDown))
    FTimer->SetEnabled(true);  // the first step comes with the first tick
  if (FMouseDown) Invalidate();
}

void TKwScroll::MouseMove(TShiftState /*AShift*/, int X, int Y) {
  if (!(FMouseDown && FMouseDownOnThumb)) return;
  const int Start = IsHorz() ? FRectMain.Left : FRectMain.Top;
  int Len = IsHorz() ? FRectMain.Width() : FRectMain.Height();
  // Keeps the division below from dividing by zero on an empty track.
  if (Len < 2) Len = 1;
  const int64_t Offset = int64_t(IsHorz() ? X : Y) - FMouseDragOffset - Start;
  // With the track at 19..181, limits 0 and 100 and the thumb grabbed 10 pixels in, a pointer at
  // 110 gives offset 81 of 162 and so position 50.
  int64_t P = FMin + (int64_t(FMax) - FMin) * Offset / Len;
  P = std::max<int64_t>(P, FMin);
  // Dragging ends at the last full page. If the page is larger than the range, this falls below
  // FMin and SetPosition brings it back.
  P = std::min<int64_t>(P, int64_t(FMax) - FPageSize);
  SetPosition(int(std::clamp<int64_t>(P, INT32_MIN, INT32_MAX)));
}

void TKwScroll::MouseUp(TMouseButton /*AButton*/, TShiftState /*AShift*/, int /*X*/, int /*Y*/) {
  FMouseDown = false;
  FMouseDownOnThumb = false;
  FTimer->SetEnabled(false);
  // Removes the highlight of the pressed page area.
  Invalidate();
}

void TKwScroll::ContextPopup(int X, int Y, bool& AHandled) {
  if (OnContextPopup) OnContextPopup(this, {X, Y}, AHandled);
}

void TKwScroll::DoScrollBy(int ADelta) {
  // Summed in 64 bits so that a large page cannot overflow. With maximum 100 and page 20, a page
  // forward from 75 stops at 80, and one from 90 stays at 90.
  int64_t P = int64_t(FPosition) + ADelta;
  // Forward steps stop at the last page; a position already beyond it (set
  // from outside) stays instead of jumping back against the step.
  if (ADelta > 0) P = std::min<int64_t>(P, std::max<int64_t>(int64_t(FMax) - FPageSize, FPosition));
  SetPosition(int(std::clamp<int64_t>(P, INT32_MIN, INT32_MAX)));
}

void TKwScroll::TimerTick() {
  // The thumb may have moved since the last picture.
  DoUpdateThumbRect();
  // The pointer is read afresh each tick and the timer runs until release, so stepping pauses
  // while the pointer is off the pressed element and resumes when it returns. Page steps end once
  // the thumb reaches the pointer, because the page area no longer contains it.
  const TPixelPoint P = FHost ? FHost->CursorPos() : TPixelPoint{};
  if (FMouseDownOnDown && FRectArrDown.Contains(P))
    DoScrollBy(1);
  else if (FMouseDownOnUp && FRectArrUp.Contains(P))
    DoScrollBy(-1);
  else if (FMouseDownOnPageDown && FRectPageDown.Contains(P))
    DoScrollBy(FPageSize);
  else if (FMouseDownOnPageUp && FRectPageUp.Contains(P))
    DoScrollBy(-FPageSize);
}

}  // namespace palimpa
