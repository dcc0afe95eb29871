// A control that keeps its own window inside a parent window: the window is
// made as a child of the parent's host, moves with the control from one
// parent to another, and goes with the control. Containers lay such
// children out themselves (align_layout.h).
#pragma once

#include <memory>

#include "platform/base/control.h"

namespace palimpa {

class TPanel;

class TWinControl : public TControl {
 public:
  TWinControl() = default;
  ~TWinControl() override;
  TWinControl(const TWinControl&) = delete;
  TWinControl& operator=(const TWinControl&) = delete;

  // Puts the control's window into AParent's client area: the window moves
  // there when it exists (a new one is made where the platform cannot move
  // windows), and is made there when it does not. Null drops the window.
  // A control whose host was attached from outside is left as it is.
  void SetParentWindow(TControlHost* AParent);
  // The host the window lies in; null for none or a top-level window.
  TControlHost* ParentWindow() const { return Host() ? Host()->ParentHost() : FParent; }

  // The window's size and place in its parent; kept without a window too
  // and given to the window when it is made.
  TRect BoundsRect() const { return Host() ? Host()->BoundsRect() : FBounds; }
  void SetBounds(const TRect& ARect);
  int Width() const { return BoundsRect().Width(); }
  int Height() const { return BoundsRect().Height(); }
  void SetWidth(int AWidth);
  void SetHeight(int AHeight);
  int ClientWidth() const { return Host() ? Host()->ClientWidth() : 0; }
  int ClientHeight() const { return Host() ? Host()->ClientHeight() : 0; }

  bool Enabled() const { return Host() ? Host()->Enabled() : FEnabled; }
  // A disabled control and its children take no input.
  void SetEnabled(bool AEnabled) {
    FEnabled = AEnabled;
    if (Host()) Host()->SetEnabled(AEnabled);
  }

  // Visibility is kept without a window too and applied when one is made.
  bool Visible() const { return Host() ? Host()->Visible() : FVisible; }
  void SetVisible(bool AVisible);
  // Visible itself and inside a parent chain that is visible up to a top
  // level that has a window.
  bool Showing() const;

  void Invalidate() {
    if (Host()) Host()->Invalidate();
  }

  // Lays out the control's children (containers override it); called by
  // the parent's layout after it placed this control, and after resizes.
  virtual void AlignControls() {}

  // The container gave the control another align.
  virtual void AlignChanged(TAlign /*AAlign*/) {}

  // The panel that lays this control out (panel.h); null for none.
  TPanel* Container() const { return FContainer; }

 private:
  friend class TPanel;
  TPanel* FContainer = nullptr;
  std::unique_ptr<TControlHost> FOwnHost;
  TControlHost* FParent = nullptr;  // while there is no window
  bool FVisible = true;
  bool FEnabled = true;
  bool FBoundsSet = false;
  TRect FBounds;  // while there is no window
};

}  // namespace palimpa
