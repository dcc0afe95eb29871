// The Qt window of a custom-drawn control: TQtControlWidget forwards paint,
// resize, focus, key, mouse, wheel, enter/leave and context-menu events to
// its TControl; TQtControlHost gives the control its repaint, size, cursor,
// hint, capture and focus services, the platform scroll bars and the child
// layout. The widget paints opaquely; the control copies its own picture.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/base/control.h"
#include "platform/base/drag_manager.h"
#include "platform/ui/qt_mouse.h"

namespace palimpa {

class TQtControlHost;

class TQtScrollBar final : public TPlatformScrollBar {
 public:
  TQtScrollBar(TScrollBarKind AKind, QWidget* AParent);
  ~TQtScrollBar() override;
  void SetScrollInfo(const TScrollInfo& AInfo) override;
  TScrollInfo ScrollInfo() const override { return FInfo; }
  bool Visible() const override { return FVisible; }
  int Thickness() const override;
  QScrollBar* Widget() const { return FBar; }

 private:
  TScrollBarKind FKind;
  QPointer<QScrollBar> FBar;
  TScrollInfo FInfo;
  bool FVisible = false;
  bool FUpdating = false;
};

class TQtControlWidget final : public QWidget {
  Q_OBJECT
 public:
  TQtControlWidget(TQtControlHost& AHost, QWidget* AParent);
  TQtControlHost* Host() const { return FHost; }
  void DetachHost() { FHost = nullptr; }

 protected:
  bool event(QEvent* E) override;
  void paintEvent(QPaintEvent* E) override;
  void resizeEvent(QResizeEvent* E) override;
  void showEvent(QShowEvent* E) override;
  void hideEvent(QHideEvent* E) override;
  void focusInEvent(QFocusEvent* E) override;
  void focusOutEvent(QFocusEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override;
  void keyReleaseEvent(QKeyEvent* E) override;
  void mousePressEvent(QMouseEvent* E) override;
  void mouseDoubleClickEvent(QMouseEvent* E) override;
  void mouseMoveEvent(QMouseEvent* E) override;
  void mouseReleaseEvent(QMouseEvent* E) override;
  void wheelEvent(QWheelEvent* E) override;
  void enterEvent(QEnterEvent* E) override;
  void leaveEvent(QEvent* E) override;
  void contextMenuEvent(QContextMenuEvent* E) override;
  bool focusNextPrevChild(bool ANext) override;
  void inputMethodEvent(QInputMethodEvent* E) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery AQuery) const override;

 private:
  TControl* Control() const;
  void Press(QMouseEvent* E, bool ADouble);

  TQtControlHost* FHost;
  // Multi-click tracking: the third press soon after a double click, near
  // it, is a triple click.
  QElapsedTimer FLastDoubleClick;
  QPoint FLastDoublePos;
  bool FLeftPressedInside = false;
  bool FDragRan = false;
  TQtWheelNotches FWheel;
};

class TQtControlHost final : public TControlHost {
 public:
  // AParent: the Qt parent widget (null for a top-level window).
  TQtControlHost(TControl& AControl, QWidget* AParent, TDragManager* ADragManager);
  ~TQtControlHost() override;

  void Invalidate() override;
  void InvalidateRect(const TRect& ARect) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  TRect BoundsRect() const override;
  void SetBounds(const TRect& ARect) override;
  void SetAlign(TAlign AAlign) override;
  TAlign Align() const override { return FAlign; }
  bool Visible() const override;
  void SetVisible(bool AVisible) override;
  bool Enabled() const override;
  void SetEnabled(bool AEnabled) override;
  bool HandleAllocated() const override;
  void SetCursor(TCursor ACursor) override;
  TCursor Cursor() const override { return FCursor; }
  void SetHint(const std::u16string& AHint) override;
  void SetShowHint(bool AShow) override;
  void ShowHintNow(const std::u16string& AText, int X, int Y, int AMaxWidth = 0) override;
  TPixelPoint HintSize(const std::u16string& AText, int AMaxWidth) const override;
  void SetMouseCapture(bool ACapture) override;
  bool MouseCapture() const override { return FCapture; }
  bool Focused() const override;
  void SetFocus() override;
  void SetTabStop(bool ATabStop) override;
  TPixelPoint CursorPos() const override;
  TPixelPoint ClientToScreen(TPixelPoint P) const override;
  TPixelPoint ScreenToClient(TPixelPoint P) const override;
  TPlatformScrollBar& ScrollBar(TScrollBarKind AKind) override;
  void BeginDrag(bool AImmediate, int AThreshold = -1) override;
  void CancelDrag() override;
  bool Dragging() const override;
  std::unique_ptr<TControlHost> CreateChildHost(TControl& AChild) override;
  TControlHost* ParentHost() const override { return FParentHost; }
  bool SetParentHost(TControlHost* AParent) override;
  void SetRedraw(bool AOn) override;

  QWidget* Widget() const { return FWidget; }
  TControl* Control() const { return FControl; }
  TDragManager* DragManager() const { return FDragManager; }
  void SetLastMousePos(QPoint P) { FLastMousePos = P; }

  // Lays out the platform scroll bars and the aligned children.
  void Relayout();

 private:
  friend class TQtControlWidget;
  void ApplyHint();
  void ChildGone(TQtControlHost* AChild);

  TControl* FControl;
  QPointer<TQtControlWidget> FWidget;
  TDragManager* FDragManager;
  TQtControlHost* FParentHost = nullptr;
  std::vector<TQtControlHost*> FChildren;  // in creation order; not owned
  std::unique_ptr<TQtScrollBar> FBars[2];
  TAlign FAlign = alNone;
  TCursor FCursor = crDefault;
  std::u16string FHint;
  bool FShowHint = false;
  bool FCapture = false;
  QPoint FLastMousePos;
};

// Hint text as the tool tip shows it: plain text, never markup; wrapped
// when AMaxWidth is above 0.
QString QtPlainHintText(const std::u16string& AText, int AMaxWidth);

// The Qt cursor shape of a cursor number (custom numbers: those registered
// with RegisterCursor).
QCursor ToQCursor(TCursor ACursor);
// Registers a cursor shape under a custom number (below crSizeAll).
void RegisterCursor(TCursor ANumber, const QCursor& ACursor);

}  // namespace palimpa
