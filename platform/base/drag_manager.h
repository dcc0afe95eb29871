// In-process drag and drop between controls (text inside an editor, tabs
// between tab strips). A press makes a drag pending; it starts once the
// pointer has moved by the threshold; targets under the pointer are asked
// whether they accept; the release drops on an accepting target, Escape or
// the source's removal cancels. The UI layer feeds the pointer in and shows
// the cursor it is told.
#pragma once

#include <functional>

#include "platform/base/control.h"

namespace palimpa {

class TDragManager {
 public:
  // Pixels the pointer must move (on either axis) before a pending drag starts.
  static constexpr int cDefaultThreshold = 5;
  // The threshold of drags that name none (the desktop's drag distance).
  int DefaultThreshold = cDefaultThreshold;

  // A press on ASource at screen point AScreenPos. With AImmediate the drag
  // starts at once; otherwise once the pointer has moved AThreshold pixels
  // (a negative value takes the default). Replaces a drag already running,
  // which is cancelled.
  void BeginDrag(TControl* ASource, TPixelPoint AScreenPos, bool AImmediate = false, int AThreshold = -1);
  // The pointer is at AScreenPos, over ATarget at its client point AClient
  // (ATarget null: over no control of ours).
  void MouseMove(TControl* ATarget, TPixelPoint AClient, TPixelPoint AScreenPos);
  // The button went up there. Returns true when a drag was running (so the
  // release is not a click); a merely pending drag is forgotten.
  bool MouseUp(TControl* ATarget, TPixelPoint AClient, TPixelPoint AScreenPos);
  // Stops a pending or running drag without dropping.
  void CancelDrag();
  // A control going away: a drag from it is cancelled, and it stops being
  // the target.
  void ControlDestroyed(TControl* AControl);

  bool IsPending() const { return FSource != nullptr && !FDragging; }
  bool IsDragging() const { return FDragging; }
  TControl* DragSource() const { return FSource; }
  TControl* DragTarget() const { return FTarget; }
  bool Accepted() const { return FAccepted; }
  // crDrag over an accepting target, crNoDrop elsewhere, crDefault when idle.
  TCursor DragCursor() const;

  // Called whenever DragCursor changes.
  std::function<void(TCursor)> OnCursorChange;

 private:
  void SetTarget(TControl* ATarget, TPixelPoint AClient);
  void Finish(TControl* ADropTarget, TPixelPoint AClient);
  void NotifyCursor();

  TControl* FSource = nullptr;
  TControl* FTarget = nullptr;
  bool FDragging = false;
  bool FAccepted = false;
  TPixelPoint FPressPos;
  int FThreshold = cDefaultThreshold;
  TCursor FLastCursor = crDefault;
};

}  // namespace palimpa
