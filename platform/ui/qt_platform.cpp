/*
 * Binds the application's platform services to Qt. The constructor installs the palette as the
 * source of system colours and hooks the drag manager's cursor changes; the destructor takes the
 * cursor and the colour source back. Services hands out factories, plain functions and pointers to
 * the platform's own members, and the hosts it makes share one drag manager.
 */
#include "platform/ui/qt_platform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>
#include <algorithm>

#include "platform/base/system_colors.h"
#include "platform/ui/key_translate.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_control_host.h"
#include "platform/ui/qt_menu.h"
#include "platform/ui/qt_move_cursors.h"
#include "platform/ui/qt_open_url.h"
#include "platform/ui/qt_timer.h"
#include "platform/ui/qt_tree_view.h"

namespace palimpa {

TColor QtSystemColor(TSystemColor AKind) {
  QPalette P = QGuiApplication::palette();
  switch (AKind) {
    // Text areas are the palette's base, not its window colour.
    case scWindow:
      return FromQColor(P.color(QPalette::Base));
    case scWindowText:
      return FromQColor(P.color(QPalette::Text));
    case scBtnFace:
      return FromQColor(P.color(QPalette::Button));
    case scBtnText:
      return FromQColor(P.color(QPalette::ButtonText));
    case scHighlight:
      return FromQColor(P.color(QPalette::Highlight));
    case scHighlightText:
      return FromQColor(P.color(QPalette::HighlightedText));
    case scGrayText:
      // Grey text has no palette role of its own; it is the text colour of the disabled group.
      return FromQColor(P.color(QPalette::Disabled, QPalette::Text));
    case scInfoBk:
      return FromQColor(P.color(QPalette::ToolTipBase));
    case scInfoText:
      return FromQColor(P.color(QPalette::ToolTipText));
    case scBtnShadow:
      return FromQColor(P.color(QPalette::Dark));
    case scBtnHighlight:
      return FromQColor(P.color(QPalette::Light));
    default:
      // Kinds without a case above come out black.
      return clBlack;
  }
}

TQtPlatform::TQtPlatform() {
  SetSystemColorSource(QtSystemColor);
  RegisterMoveCursors();
  // A style hint of 0 still gives a threshold of 1.
  DragManager.DefaultThreshold = std::max(1, QGuiApplication::styleHints()->startDragDistance());
  DragManager.OnCursorChange = [this](TCursor C) {
    // Qt keeps override cursors on a stack. Popping the previous one before pushing keeps at most
    // one entry here, so a single restore is enough in the destructor.
    if (FOverrideCursor) {
      QGuiApplication::restoreOverrideCursor();
      FOverrideCursor = false;
    }
    if (C != crDefault) {
      QGuiApplication::setOverrideCursor(ToQCursor(C));
      FOverrideCursor = true;
    }
  };
}

TQtPlatform::~TQtPlatform() {
  if (FOverrideCursor) QGuiApplication::restoreOverrideCursor();
  SetSystemColorSource(nullptr);
}

// The result points into this object and its host factory captures it, so the platform must
// outlive the users of the result.
TPlatformServices TQtPlatform::Services() {
  TPlatformServices S;
  S.Timers = TQtTimer::Factory();
  S.Images = TQtImage::Factory();
  S.Hosts = [this](TControl& AControl, TControlHost* AParent) -> std::unique_ptr<TControlHost> {
    if (AParent) return AParent->CreateChildHost(AControl);
    return CreateHost(AControl, nullptr);
  };
  S.Clipboard = &Clipboard;
  S.Pump = &Pump;
  S.DragManager = &DragManager;
  S.PopupMenu = QtPopupMenu;
  S.OpenUrl = QtOpenUrl;
  S.FileChanges = &FileChanges;
  S.WheelScrollLines = [] { return QApplication::wheelScrollLines(); };
  S.Beep = [] { QApplication::beep(); };
  S.KeyboardModifiers = [] {
    // Asks for the keys held right now, not those of the last event Qt delivered; the mask then
    // drops the other bits.
    return QtModifiersToShift(uint32_t(QGuiApplication::queryKeyboardModifiers().toInt())) & cShortcutModifiers;
  };
  S.TreeViews = TQtTreeWindow::Factory();
  return S;
}

std::unique_ptr<TControlHost> TQtPlatform::CreateHost(TControl& AControl, QWidget* AParent) {
  return std::make_unique<TQtControlHost>(AControl, AParent, &DragManager);
}

QWidget* TQtPlatform::HostWidget(TControlHost& AHost) {
  auto* H = dynamic_cast<TQtControlHost*>(&AHost);
  return H ? H->Widget() : nullptr;
}

}  // namespace palimpa
