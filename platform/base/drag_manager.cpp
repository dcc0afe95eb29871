/*
 * Runs one in-process drag at a time. BeginDrag leaves the source pending, MouseMove turns that
 * into a running drag once the threshold is reached, and a release, a cancel or the source's
 * destruction ends it. A set FSource means pending or running, and FDragging tells the two apart.
 * Targets answer through DragOver, and that answer decides both the cursor and the drop.
 */
#include "platform/base/drag_manager.h"

#include <cstdlib>

namespace palimpa {

void TDragManager::BeginDrag(TControl* ASource, TPixelPoint AScreenPos, bool AImmediate, int AThreshold) {
  if (FSource) CancelDrag();
  if (!ASource) return;
  FSource = ASource;
  FTarget = nullptr;
  FAccepted = false;
  FDragging = false;
  FPressPos = AScreenPos;
  FThreshold = AThreshold < 0 ? DefaultThreshold : AThreshold;
  if (AImmediate) {
    FDragging = true;
    NotifyCursor();
  }
}

void TDragManager::MouseMove(TControl* ATarget, TPixelPoint AClient, TPixelPoint AScreenPos) {
  if (!FSource) return;
  if (!FDragging) {
    // Each axis is tested alone: with a threshold of 5, a move by (4, 4) stays pending and (5, 0)
    // starts the drag.
    if (std::abs(AScreenPos.X - FPressPos.X) < FThreshold && std::abs(AScreenPos.Y - FPressPos.Y) < FThreshold) return;
    FDragging = true;
  }
  SetTarget(ATarget, AClient);
  NotifyCursor();
}

bool TDragManager::MouseUp(TControl* ATarget, TPixelPoint AClient, TPixelPoint AScreenPos) {
  if (!FSource) return false;
  // Still pending, so no target was told anything and the source gets no EndDrag.
  if (!FDragging) {
    FSource = nullptr;
    return false;
  }
  // The last position counts: the target under the release decides.
  SetTarget(ATarget, AClient);
  (void)AScreenPos;
  Finish(FAccepted ? FTarget : nullptr, AClient);
  return true;
}

void TDragManager::CancelDrag() {
  if (!FSource) return;
  if (!FDragging) {
    FSource = nullptr;
    return;
  }
  Finish(nullptr, {});
}

void TDragManager::ControlDestroyed(TControl* AControl) {
  if (!AControl) return;
  if (AControl == FSource) {
    // No handler may run on the dying source.
    FSource = nullptr;
    if (FTarget && FTarget != AControl) {
      bool Dummy = false;
      FTarget->DragOver(AControl, 0, 0, dsDragLeave, Dummy);
    }
    FTarget = nullptr;
    FDragging = false;
    FAccepted = false;
    NotifyCursor();
    return;
  }
  // The dying target gets no leave call; the drag itself goes on without a target.
  if (AControl == FTarget) {
    FTarget = nullptr;
    FAccepted = false;
    NotifyCursor();
  }
}

TCursor TDragManager::DragCursor() const {
  if (!FDragging) return crDefault;
  return FAccepted ? crDrag : crNoDrop;
}

// Leave reaches the old target before enter reaches the new one. FAccepted is cleared before each
// question, so a handler that doesn't touch it refuses.
void TDragManager::SetTarget(TControl* ATarget, TPixelPoint AClient) {
  if (ATarget != FTarget) {
    if (FTarget) {
      bool Dummy = false;
      FTarget->DragOver(FSource, AClient.X, AClient.Y, dsDragLeave, Dummy);
    }
    FTarget = ATarget;
    FAccepted = false;
    if (FTarget) FTarget->DragOver(FSource, AClient.X, AClient.Y, dsDragEnter, FAccepted);
    return;
  }
  if (FTarget) {
    FAccepted = false;
    FTarget->DragOver(FSource, AClient.X, AClient.Y, dsDragMove, FAccepted);
  }
}

// An accepting target gets DragDrop instead of a leave; EndDrag comes last in either case.
void TDragManager::Finish(TControl* ADropTarget, TPixelPoint AClient) {
  TControl* Source = FSource;
  TControl* Target = FTarget;
  // Reset first: handlers may start a new drag.
  FSource = nullptr;
  FTarget = nullptr;
  FDragging = false;
  FAccepted = false;
  NotifyCursor();
  if (ADropTarget) {
    ADropTarget->DragDrop(Source, AClient.X, AClient.Y);
  } else if (Target) {
    bool Dummy = false;
    Target->DragOver(Source, AClient.X, AClient.Y, dsDragLeave, Dummy);
  }
  Source->EndDrag(ADropTarget, AClient.X, AClient.Y);
}

void TDragManager::NotifyCursor() {
  TCursor C = DragCursor();
  if (C == FLastCursor) return;
  FLastCursor = C;
  if (OnCursorChange) OnCursorChange(C);
}

}  // namespace palimpa
