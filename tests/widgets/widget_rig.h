// Headless widgets: manual timers and hosts, pictures that record their
// drawing (8 x 16 pixel text cells), and a log of the events raised.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/manual_platform.h"
#include "platform/base/recording_canvas.h"

namespace palimpa::test {

struct TEventLog {
  std::vector<std::string> Lines;
  void Add(std::string ALine) { Lines.push_back(std::move(ALine)); }
  std::vector<std::string> Take() { return std::exchange(Lines, {}); }
};

// A top-level manual host for AControl of the given size; the control's
// children get their hosts inside it.
inline std::unique_ptr<TManualControlHost> MakeHost(TManualPlatform& APlatform, TControl& AControl, int AWidth,
                                                    int AHeight) {
  auto H = std::make_unique<TManualControlHost>(AControl, AWidth, AHeight);
  H->DragManager = &APlatform.DragManager;
  return H;
}

// Whether a fill of ARect in AColor was recorded.
inline bool HasFill(const TRecordingCanvas& ACanvas, const TRect& ARect, TColor AColor) {
  for (const TCanvasCall& C : ACanvas.Calls)
    if (C.Kind == ccFillRect && C.Rect == ARect && C.Color == AColor) return true;
  return false;
}

}  // namespace palimpa::test
