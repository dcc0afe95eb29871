// The platform services that controls and long-running work are given by
// whoever creates them: the UI layer fills this with its message-loop
// implementations (platform/ui/qt_platform.h); tests use manual ones.
#pragma once

#include "platform/base/canvas.h"
#include "platform/base/clipboard.h"
#include "platform/base/control.h"
#include "platform/base/drag_manager.h"
#include "platform/base/file_change_trigger.h"
#include "platform/base/menu.h"
#include "platform/base/message_pump.h"
#include "platform/base/open_url.h"
#include "platform/base/timer.h"

namespace palimpa {

class TTreeView;
class TTreeViewWindow;

// Makes the platform's tree view inside a tree's window (tree_view.h); null
// where the platform has none for that host.
using TTreeViewWindowFactory = std::function<std::unique_ptr<TTreeViewWindow>(TTreeView& ATree, TControlHost& AHost)>;

struct TPlatformServices {
  TTimerFactory Timers;
  TRasterImageFactory Images;
  // Hosts for top-level controls (children get theirs from the parent host).
  TControlHostFactory Hosts;
  TClipboard* Clipboard = nullptr;
  TMessagePump* Pump = nullptr;
  TDragManager* DragManager = nullptr;
  // Shows popup menus; without it menus are not shown.
  TMenuPopper PopupMenu;
  // Opens links; without it nothing opens.
  TUrlOpener OpenUrl;
  // Early notices of file changes; null: watchers only poll.
  TFileChangeTrigger* FileChanges = nullptr;
  // Rows a wheel notch scrolls (the desktop's setting); 3 without it.
  std::function<int()> WheelScrollLines;
  // Tree views; without it trees are headless.
  TTreeViewWindowFactory TreeViews;
  // The desktop's warning sound; without it there is none.
  std::function<void()> Beep;
  // The modifier keys held now (ssShift, ssCtrl, ssAlt, ssMeta); none
  // without it.
  std::function<TShiftState()> KeyboardModifiers;
};

}  // namespace palimpa
