// The platform services on Qt for the application: message-loop timers,
// off-screen images, control hosts, the desktop clipboard, the message pump
// and the process's drag manager. Needs a QApplication; install once after
// creating it.
#pragma once

#include <QWidget>

#include "platform/base/platform_services.h"
#include "platform/base/system_colors.h"
#include "platform/ui/qt_clipboard.h"
#include "platform/ui/qt_file_change_trigger.h"
#include "platform/ui/qt_message_pump.h"

namespace palimpa {

class TQtPlatform {
 public:
  TQtPlatform();
  ~TQtPlatform();
  TQtPlatform(const TQtPlatform&) = delete;
  TQtPlatform& operator=(const TQtPlatform&) = delete;

  TPlatformServices Services();
  // A host whose window is a child of AParent (any Qt widget, for example a
  // dialog's), or a top-level window when AParent is null.
  std::unique_ptr<TControlHost> CreateHost(TControl& AControl, QWidget* AParent = nullptr);
  // The widget of a host made here (to put it into Qt layouts).
  static QWidget* HostWidget(TControlHost& AHost);

  TQtClipboard Clipboard;
  TQtMessagePump Pump;
  TDragManager DragManager;
  TQtFileChangeTrigger FileChanges;

 private:
  bool FOverrideCursor = false;
};

// The system colours from the application's palette.
TColor QtSystemColor(TSystemColor AKind);

}  // namespace palimpa
