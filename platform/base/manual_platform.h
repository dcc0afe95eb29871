// Platform services without a message loop or a display: timers fire by
// hand, images record their drawing, hosts keep state in memory.
#pragma once

#include "platform/base/manual_control_host.h"
#include "platform/base/manual_timer.h"
#include "platform/base/platform_services.h"
#include "platform/base/recording_canvas.h"

namespace palimpa {

class TManualPlatform {
 public:
  TMemoryClipboard Clipboard;
  TManualPump Pump;
  TDragManager DragManager;
  int Beeps = 0;
  TShiftState Modifiers = 0;

  TPlatformServices Services() {
    TPlatformServices S;
    S.Timers = TManualTimer::Factory();
    S.Images = TRecordingImage::Factory();
    S.Hosts = [this](TControl& AControl, TControlHost* AParent) -> std::unique_ptr<TControlHost> {
      if (AParent) return AParent->CreateChildHost(AControl);
      auto H = std::make_unique<TManualControlHost>(AControl);
      H->DragManager = &DragManager;
      return H;
    };
    S.Clipboard = &Clipboard;
    S.Pump = &Pump;
    S.DragManager = &DragManager;
    S.Beep = [this] { ++Beeps; };
    S.KeyboardModifiers = [this] { return Modifiers; };
    return S;
  }
};

}  // namespace palimpa
