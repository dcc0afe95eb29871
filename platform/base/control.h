// A custom-drawn control as a plain object: TControl has the virtual input
// and paint handlers that the UI layer calls; TControlHost is what the
// control asks of its window (repaints, size, cursor, hint, capture, focus).
// Controls render into their own off-screen image and, when painted, copy it
// to the canvas they are given.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/canvas.h"
#include "platform/base/cursors.h"
#include "platform/base/keys.h"
#include "platform/base/scroll_info.h"

namespace palimpa {

class TControl;

// How a drag moves over a target.
enum TDragState : uint8_t { dsDragEnter = 0, dsDragLeave = 1, dsDragMove = 2 };

// Docking of a child inside its parent's client area, applied in creation
// order: top, bottom, left, right, then client takes what is left.
enum TAlign : uint8_t { alNone = 0, alTop, alBottom, alLeft, alRight, alClient };

class TControlHost {
 public:
  virtual ~TControlHost() = default;

  // Schedules a repaint; repeated requests before the paint merge into one.
  virtual void Invalidate() = 0;
  virtual void InvalidateRect(const TRect& ARect) = 0;

  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Position and size inside the parent (or on the screen for a top level).
  virtual TRect BoundsRect() const = 0;
  virtual void SetBounds(const TRect& ARect) = 0;
  virtual void SetAlign(TAlign AAlign) = 0;
  virtual TAlign Align() const = 0;

  virtual bool Visible() const = 0;
  virtual void SetVisible(bool AVisible) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool AEnabled) = 0;
  // Whether the window exists on the screen (it has been shown once).
  virtual bool HandleAllocated() const = 0;

  virtual void SetCursor(TCursor ACursor) = 0;
  virtual TCursor Cursor() const = 0;
  virtual void SetHint(const std::u16string& AHint) = 0;
  virtual void SetShowHint(bool AShow) = 0;
  // Shows AText in a hint window at client point (X, Y) now; empty hides it.
  // AMaxWidth > 0 wraps the text at that width. The text is shown as plain
  // text (hints may hold document text).
  virtual void ShowHintNow(const std::u16string& AText, int X, int Y, int AMaxWidth = 0) = 0;
  // The size in pixels of a hint window showing AText, wrapped at AMaxWidth.
  virtual TPixelPoint HintSize(const std::u16string& AText, int AMaxWidth) const = 0;

  // While captured, mouse moves and the release reach this control wherever
  // the pointer is.
  virtual void SetMouseCapture(bool ACapture) = 0;
  virtual bool MouseCapture() const = 0;

  virtual bool Focused() const = 0;
  virtual void SetFocus() = 0;
  virtual void SetTabStop(bool ATabStop) = 0;

  // The pointer's position in client coordinates, as of the last mouse event
  // (some desktops do not tell the global position).
  virtual TPixelPoint CursorPos() const = 0;
  virtual TPixelPoint ClientToScreen(TPixelPoint P) const = 0;
  virtual TPixelPoint ScreenToClient(TPixelPoint P) const = 0;

  // The platform scroll bar at the right (vertical) or bottom edge; created
  // hidden on first use, overlaid on the client area so that showing it does
  // not resize the control.
  virtual TPlatformScrollBar& ScrollBar(TScrollBarKind AKind) = 0;

  // Starts an in-process drag from this control (drag_manager.h): at once
  // with AImmediate, else once the pointer has moved AThreshold pixels from
  // its last position (negative: the default threshold).
  virtual void BeginDrag(bool AImmediate, int AThreshold = -1) = 0;
  virtual void CancelDrag() = 0;
  // A drag started here is pending or running.
  virtual bool Dragging() const = 0;

  // Makes a host for a child control inside this one.
  virtual std::unique_ptr<TControlHost> CreateChildHost(TControl& AChild) = 0;

  // The host this one was made inside (null for a top-level window).
  virtual TControlHost* ParentHost() const { return nullptr; }
  // Moves this window, with its children and state, into AParent's client
  // area. False where the platform cannot; the owner then makes a new child
  // host there instead.
  virtual bool SetParentHost(TControlHost* /*AParent*/) { return false; }
  // While off, changes to this window and its children are not shown; back
  // on, the whole window repaints once (see redraw_lock.h).
  virtual void SetRedraw(bool /*AOn*/) {}
};

class TControl {
 public:
  virtual ~TControl() = default;

  // Set by whoever creates the host; the control does not own it unless it
  // chose to keep the unique_ptr itself. HostChanged follows every change.
  void AttachHost(TControlHost* AHost) {
    if (AHost == FHost) return;
    FHost = AHost;
    HostChanged();
  }
  TControlHost* Host() const { return FHost; }

  // --- Handlers the UI layer calls; the defaults do nothing ---
  // The host was attached, replaced or detached (null). Called while the
  // host is being made or destroyed: only its child hosts may be asked for
  // or released here. Controls with child controls make their hosts here.
  virtual void HostChanged() {}
  // Copy (or draw) the picture onto ACanvas; AClip is the part to refresh.
  virtual void Paint(TCanvas& /*ACanvas*/, const TRect& /*AClip*/) {}
  // The client size changed.
  virtual void Resize() {}
  // The window came onto the screen or left it, by itself or with a parent
  // (a hidden tab's frame hides the controls inside it).
  virtual void ShowingChanged(bool /*AShowing*/) {}
  virtual void DoEnter() {}
  virtual void DoExit() {}
  // AKey may be set to 0 to stop further handling (and the typed text).
  virtual void KeyDown(uint16_t& /*AKey*/, TShiftState /*AShift*/) {}
  virtual void KeyUp(uint16_t& /*AKey*/, TShiftState /*AShift*/) {}
  // One typed character as UTF-8; may be emptied to swallow it.
  virtual void UTF8KeyPress(std::string& /*AUtf8Char*/) {}
  // Whether the control takes this key itself instead of the form (Tab,
  // Enter, arrows).
  virtual bool WantsKey(uint16_t /*AKey*/, TShiftState /*AShift*/) { return false; }

  // A press: AShift holds the buttons down and ssDouble / ssTriple for the
  // second and third press of a multi-click. MouseDown comes first, then
  // DblClick or TripleClick.
  virtual void MouseDown(TMouseButton /*AButton*/, TShiftState /*AShift*/, int /*X*/, int /*Y*/) {}
  virtual void MouseMove(TShiftState /*AShift*/, int /*X*/, int /*Y*/) {}
  virtual void MouseUp(TMouseButton /*AButton*/, TShiftState /*AShift*/, int /*X*/, int /*Y*/) {}
  // Left press and release inside the control.
  virtual void Click() {}
  virtual void DblClick() {}
  virtual void TripleClick() {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // AWheelDelta: 120 per notch, positive away from the user; returns
  // whether handled.
  virtual bool MouseWheel(TShiftState /*AShift*/, int /*AWheelDelta*/, int /*X*/, int /*Y*/) { return false; }
  virtual bool MouseWheelHorz(TShiftState /*AShift*/, int /*AWheelDelta*/, int /*X*/, int /*Y*/) { return false; }
  // The context menu is asked for at client (X, Y); set AHandled to stop the
  // platform's own menu.
  virtual void ContextPopup(int /*X*/, int /*Y*/, bool& /*AHandled*/) {}

  // Input-method composition: AText is the string being composed (AIsResult
  // false; empty when the composition was cancelled) or the confirmed
  // result. Return false to have a result typed through UTF8KeyPress.
  virtual bool ImeComposition(const std::u16string& /*AText*/, bool /*AIsResult*/) { return false; }
  // A confirmed string that first replaces AReplaceLength units of the text
  // from AReplaceStart units relative to the caret (negative: before it),
  // as input methods that correct or recombine the text before the caret
  // ask. Return false to have the string typed through UTF8KeyPress (the
  // range then stays as it is).
  virtual bool ImeCommit(const std::u16string& AText, int AReplaceStart, int AReplaceLength) {
    return (AReplaceStart == 0 && AReplaceLength == 0) ? ImeComposition(AText, true) : false;
  }
  // Where the input method should place its window: the caret's cell in
  // client coordinates.
  virtual TRect ImeCaretRect() { return {}; }
  // The text an input method reads around the caret: a piece of the caret's
  // line, and the caret's and the selection anchor's places in it (units
  // from its start; the anchor is the caret's place without a selection).
  // False when the control has no text to tell.
  struct TImeSurrounding {
    std::u16string Text;
    int Cursor = 0;
    int Anchor = 0;
  };
  virtual bool ImeSurroundingText(TImeSurrounding& /*AOut*/) { return false; }

  // In-process drag and drop (drag_manager.h). ASource is the control that
  // started the drag.
  virtual void DragOver(TControl* /*ASource*/, int /*X*/, int /*Y*/, TDragState /*AState*/, bool& AAccept) {
    AAccept = false;
  }
  virtual void DragDrop(TControl* /*ASource*/, int /*X*/, int /*Y*/) {}
  // The drag this control started ended; ATarget is null when cancelled or
  // dropped where nobody accepted.
  virtual void EndDrag(TControl* /*ATarget*/, int /*X*/, int /*Y*/) {}

 private:
  TControlHost* FHost = nullptr;
};

// Creates a top-level (or, with a parent, child) host for a control.
using TControlHostFactory = std::function<std::unique_ptr<TControlHost>(TControl& AControl, TControlHost* AParent)>;

}  // namespace palimpa
