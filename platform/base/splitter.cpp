/*
 * Resizes a neighbouring child of the container as the user drags the bar. MouseDown records the
 * starting pointer place, child size and upper limit; MouseMove derives each new size from those
 * fixed values, so rounding or clamping never adds up over a drag. The size is applied at once in
 * rsUpdate and otherwise waits in FPendingSize for MouseUp. The child to resize is looked up
 * afresh at each step, since the container's children may change meanwhile.
 */
#include "platform/base/splitter.h"

#include <algorithm>

namespace palimpa {

TSplitter::TSplitter(const TPlatformServices& AServices) : FServices(AServices) {
  SetBounds({0, 0, cDefaultThickness, cDefaultThickness});
}

void TSplitter::AlignControls() {
  if (Host()) Host()->SetCursor(Vertical() ? crHSplit : crVSplit);
}

void TSplitter::AlignChanged(TAlign AAlign) {
  const TRect R = BoundsRect();
  if (AAlign == alLeft || AAlign == alRight) SetBounds(RectOfSize(R.Left, R.Top, Thickness, R.Height()));
  if (AAlign == alTop || AAlign == alBottom) SetBounds(RectOfSize(R.Left, R.Top, R.Width(), Thickness));
}

void TSplitter::HostChanged() {
  if (!Host()) return;
  AlignControls();
}

// Without a container this is alNone, which makes Vertical false, so the bar then measures by top
// and height.
TAlign TSplitter::Align() const { return Container() ? Container()->Children().AlignOf(*this) : alNone; }

bool TSplitter::Vertical() const {
  const TAlign A = Align();
  return A == alLeft || A == alRight;
}

int TSplitter::Position() const { return Vertical() ? BoundsRect().Left : BoundsRect().Top; }

int TSplitter::SizeOf(const TWinControl& AControl) const { return Vertical() ? AControl.Width() : AControl.Height(); }

void TSplitter::ApplySize(TWinControl& ATarget, int ASize) {
  if (Vertical())
    ATarget.SetWidth(ASize);
  else
    ATarget.SetHeight(ASize);
  // The new layout is what moves the bar and the other children to the resized child's edge.
  if (Container()) Container()->AlignControls();
}

void TSplitter::SetPosition(int APos) {
  if (!Container()) return;
  TWinControl* Target = Container()->Children().ResizeTarget(*this);
  if (!Target) return;
  const TAlign A = Align();
  const int Delta = APos - Position();
  // A child on the right or bottom grows as the bar moves back: a right-aligned bar going from 300
  // to 280 adds 20 to its child. Only 0 limits the size here, not MinSize.
  const int Sign = (A == alLeft || A == alTop) ? 1 : -1;
  ApplySize(*Target, std::max(0, SizeOf(*Target) + Sign * Delta));
}

int TSplitter::Along(int X, int Y) const {
  const TRect B = BoundsRect();
  // X and Y are relative to the bar, which itself moves during a drag; adding its edge gives a
  // place that can be compared with FStartAlong.
  return Vertical() ? B.Left + X : B.Top + Y;
}

int TSplitter::SizeForPointer(int AAlong) const {
  const TAlign A = Align();
  const int Sign = (A == alLeft || A == alTop) ? 1 : -1;
  int Size = FStartSize + Sign * (AAlong - FStartAlong);
  // With MinSize 30, a size of 14 collapses to 0 while 15 to 29 go on to the clamp below.
  if (AutoSnap && Size < MinSize / 2) return 0;
  // A child that started smaller than MinSize may keep its starting size. The outer max keeps the
  // upper bound from falling below the lower one, which std::clamp requires.
  return std::clamp(Size, std::min(MinSize, FStartSize), std::max(FMaxSize, std::min(MinSize, FStartSize)));
}

void TSplitter::MouseDown(TMouseButton AButton, TShiftState /*AShift*/, int X, int Y) {
  if (AButton != mbLeft || !Container()) return;
  TWinControl* Target = Container()->Children().ResizeTarget(*this);
  if (!Target) return;
  FDragging = true;
  FStartAlong = Along(X, Y);
  FStartSize = SizeOf(*Target);
  FStartBounds = BoundsRect();
  // The room on the other side is what the panel left for its client
  // child; it keeps MinSize of it.
  const TRect Free = Container()->Children().FreeRect();
  const int Room = Vertical() ? Free.Width() : Free.Height();
  // A child of 200 with 300 free and MinSize 30 may grow to 470; with less than 30 free it cannot
  // grow.
  FMaxSize = FStartSize + std::max(0, Room - MinSize);
  // Marks that no size is waiting, so a click without a move leaves the child alone; 0 would mean
  // collapsed.
  FPendingSize = -1;
  if (Host()) Host()->SetMouseCapture(true);
  Invalidate();
}

void TSplitter::MouseMove(TShiftState /*AShift*/, int X, int Y) {
  if (!FDragging || !Container()) return;
  TWinControl* Target = Container()->Children().ResizeTarget(*this);
  if (!Target) return;
  const int Size = SizeForPointer(Along(X, Y));
  if (ResizeStyle == rsUpdate) {
    if (Size != SizeOf(*Target)) ApplySize(*Target, Size);
    return;
  }
  // Only the bar moves; its window follows the pointer.
  FPendingSize = Size;
  const TAlign A = Align();
  const int Sign = (A == alLeft || A == alTop) ? 1 : -1;
  // Follows the clamped size rather than the raw pointer, so the bar stops where the child's limit
  // is.
  const int Shift = Sign * (Size - FStartSize);
  SetBounds(Vertical() ? FStartBounds.Offset(Shift, 0) : FStartBounds.Offset(0, Shift));
  Invalidate();
}

void TSplitter::MouseUp(TMouseButton AButton, TShiftState /*AShift*/, int /*X*/, int /*Y*/) {
  if (AButton != mbLeft || !FDragging) return;
  FDragging = false;
  if (Host()) Host()->SetMouseCapture(false);
  TWinControl* Target = Container() ? Container()->Children().ResizeTarget(*this) : nullptr;
  if (Target && FPendingSize >= 0) ApplySize(*Target, FPendingSize);
  Invalidate();
  // Comes last, so the handler sees the final size and Dragging already false.
  if (Target && SizeOf(*Target) != FStartSize && OnMoved) OnMoved(this);
}

void TSplitter::ContextPopup(int X, int Y, bool& AHandled) {
  if (!PopupMenu || !FServices.PopupMenu || !Host()) return;
  // Set only when a menu will be shown; otherwise the caller's value stands.
  AHandled = true;
  FServices.PopupMenu(*PopupMenu, Host()->ClientToScreen({X, Y}));
}

void TSplitter::Paint(TCanvas& ACanvas, const TRect& /*AClip*/) {
  const TRect R{0, 0, ClientWidth(), ClientHeight()};
  if (OnPaint) {
    OnPaint(this, ACanvas, R);
    return;
  }
  ACanvas.FillRect(R, ColorToRGB(Color));
  if (!FDragging || ResizeStyle == rsUpdate) return;
  // The hatched pattern of a bar being dragged: every other pixel dark.
  ACanvas.SetPen({SystemColor(scBtnShadow), psDot, 1, pmCopy});
  for (int X = 0; X < R.Right; ++X) ACanvas.Line(X, X % 2, X, R.Bottom);
}

}  // namespace palimpa
