// The platform services that controls and long-running work are given by
// whoever creates them: the UI layer fills this with its message-loop
// implementations (platform/ui/qt_platform.h); tests use manual ones.
#pragma once

#include "platform/base/canvas.h"
#include "platform/base/clipboard.h"
#include "platform/base/control.h"
#include "platform/base/drag_manager.h"
#include "platform/base/message_pump.h"
#include "platform/base/timer.h"

namespace palimpa {

struct TPlatformServices {
  TTimerFactory Timers;
  TRasterImageFactory Images;
  // Hosts for top-level controls (children get theirs from the parent host).
  TControlHostFactory Hosts;
  TClipboard* Clipboard = nullptr;
  TMessagePump* Pump = nullptr;
  TDragManager* DragManager = nullptr;
};

}  // namespace palimpa
