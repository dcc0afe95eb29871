// A bar between two aligned children of a panel that the user drags to
// resize the child before it (left of a left-aligned bar, above a
// top-aligned one, and so on). The child keeps at least MinSize pixels, and
// so does what the panel has left on the other side.
#pragma once

#include <functional>

#include "platform/base/menu.h"
#include "platform/base/panel.h"

namespace palimpa {

enum TResizeStyle : uint8_t {
  rsNone = 0,     // nothing moves while dragging; the size changes on release
  rsLine = 1,     // as rsPattern
  rsUpdate = 2,   // the child follows the pointer while dragging
  rsPattern = 3,  // only the bar follows, drawn hatched; the size changes on release
};

class TSplitter : public TWinControl {
 public:
  // Thickness of a new bar.
  static constexpr int cDefaultThickness = 5;

  explicit TSplitter(const TPlatformServices& AServices = {});

  int MinSize = 30;
  TResizeStyle ResizeStyle = rsUpdate;
  // A drag below half of MinSize collapses the child to 0.
  bool AutoSnap = true;
  TColor Color = clBtnFace;
  TPopupMenu* PopupMenu = nullptr;  // not owned
  // After a drag that changed the size.
  std::function<void(TSplitter* Sender)> OnMoved;
  // Replaces the bar's own look when set.
  std::function<void(TSplitter* Sender, TCanvas& ACanvas, const TRect& ARect)> OnPaint;

  // Its align in the container; alLeft / alRight bars are vertical.
  TAlign Align() const;
  bool Vertical() const;
  // Left (vertical bar) or top edge in the container's client area.
  int Position() const;
  // Resizes the child so that the bar's edge comes to APos.
  void SetPosition(int APos);
  bool Dragging() const { return FDragging; }

  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void ContextPopup(int X, int Y, bool& AHandled) override;
  void HostChanged() override;
  // Placed by the container: the cursor follows the bar's direction.
  void AlignControls() override;
  // A bar turned across keeps its thickness.
  void AlignChanged(TAlign AAlign) override;
  int Thickness = cDefaultThickness;

 private:
  // The pointer's place along the bar's axis, in container coordinates.
  int Along(int X, int Y) const;
  int SizeOf(const TWinControl& AControl) const;
  void ApplySize(TWinControl& ATarget, int ASize);
  int SizeForPointer(int AAlong) const;

  TPlatformServices FServices;
  bool FDragging = false;
  int FStartAlong = 0;
  int FStartSize = 0;
  int FMaxSize = 0;
  int FPendingSize = -1;
  TRect FStartBounds;
};

}  // namespace palimpa
