#include "platform/base/win_control.h"

#include "platform/base/panel.h"

namespace palimpa {

TWinControl::~TWinControl() {
  // Out of the container's layout without re-laying it out: the container
  // may be part way through its own destruction.
  if (FContainer) FContainer->FChildren.Remove(*this);
  // The window goes first, so that no event reaches a half-destroyed control.
  FOwnHost.reset();
}

void TWinControl::SetParentWindow(TControlHost* AParent) {
  if (Host() && Host() != FOwnHost.get()) return;
  FParent = AParent;
  if (FOwnHost) {
    if (FOwnHost->ParentHost() == AParent && AParent) return;
    if (AParent && FOwnHost->SetParentHost(AParent)) return;
    FVisible = FOwnHost->Visible();
    FEnabled = FOwnHost->Enabled();
    FBounds = FOwnHost->BoundsRect();
    FBoundsSet = true;
    FOwnHost.reset();
  }
  if (!AParent) return;
  FOwnHost = AParent->CreateChildHost(*this);
  if (FBoundsSet) FOwnHost->SetBounds(FBounds);
  if (!FVisible) FOwnHost->SetVisible(false);
  if (!FEnabled) FOwnHost->SetEnabled(false);
}

void TWinControl::SetBounds(const TRect& ARect) {
  FBounds = ARect;
  FBoundsSet = true;
  if (Host()) Host()->SetBounds(ARect);
}

void TWinControl::SetWidth(int AWidth) {
  TRect R = BoundsRect();
  SetBounds({R.Left, R.Top, R.Left + AWidth, R.Bottom});
}

void TWinControl::SetHeight(int AHeight) {
  TRect R = BoundsRect();
  SetBounds({R.Left, R.Top, R.Right, R.Top + AHeight});
}

void TWinControl::SetVisible(bool AVisible) {
  FVisible = AVisible;
  if (Host()) Host()->SetVisible(AVisible);
}

bool TWinControl::Showing() const {
  if (!Host() || !Host()->Visible()) return false;
  for (TControlHost* P = Host()->ParentHost(); P; P = P->ParentHost())
    if (!P->Visible()) return false;
  return true;
}

}  // namespace palimpa
