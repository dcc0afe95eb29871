// The editor's mouse: presses, moves and releases in the text, the gutter,
// the minimap and the micromap; double and triple clicks; the wheel; drag
// scrolling and middle-button scrolling on their timers; dragging selected
// text inside the editor and between editors; the pointer shape, line hints
// and the popup menu of the area under the pointer. It works on the
// editor's public face and reaches what the face does not publish (the
// beep, the drag distance, the popper) through TKwMouseHost.
#pragma once

#include <string>

#include "editor/mouse_state.h"
#include "platform/base/control.h"
#include "platform/base/menu.h"
#include "text/text_types.h"

namespace palimpa {

class TKwSynEdit;
class TKwStrings;

// The pointer shapes of middle-button scrolling: the pointer at rest within
// the dead zone, then the direction it scrolls.
inline constexpr TCursor cCursorMoveAll = -30;
inline constexpr TCursor cCursorMoveUp = -31;
inline constexpr TCursor cCursorMoveDown = -32;
inline constexpr TCursor cCursorMoveLeft = -33;
inline constexpr TCursor cCursorMoveRight = -34;

// Moves (or with ACopy copies) the text of [AFrom, ATo) to AWhere in the
// buffer, inside one undo group. False, and nothing changed, when AWhere
// lies inside the range or the range is empty. ANewAnchor..ANewPos is where
// the text stands afterwards; ASourceStart (when given) is where AFrom, the
// start of the text's old place, stands afterwards.
bool MoveTextInBuffer(TKwStrings& AStrings, TPoint AFrom, TPoint ATo, TPoint AWhere, bool ACopy, TPoint& ANewAnchor,
                      TPoint& ANewPos, TPoint* ASourceStart = nullptr);

class TKwMouseHost {
 public:
  virtual TKwSynEdit& Edit() = 0;
  virtual void Beep() = 0;
  // Pixels a press must move before it becomes a drag.
  virtual int DragDistance() const = 0;
  // Rows one wheel notch scrolls.
  virtual int WheelScrollLines() const = 0;
  // Shows a menu at a screen point (nothing without a popper).
  virtual void Popup(TPopupMenu& AMenu, TPixelPoint AScreenPos) = 0;
  // The modifier keys held now (a drop copies with Ctrl).
  virtual TShiftState KeyboardModifiers() const = 0;
  // Forgets that the last caret move was vertical (a click ends that run).
  virtual void ClearVerticalMove() = 0;

 protected:
  ~TKwMouseHost() = default;
};

// Which of the editor's click events DoClickEvent raises.
enum class TKwClickEventKind { Double, Triple, Middle };

class TKwMouseInput {
 public:
  explicit TKwMouseInput(TKwMouseHost& AHost);
  TKwMouseInput(const TKwMouseInput&) = delete;
  TKwMouseInput& operator=(const TKwMouseInput&) = delete;

  TKwMouseState State;
  bool MouseDragDropPending = false;
  bool MouseMinimapDragging = false;
  int MouseGutterDragLine = -1;
  bool MouseDoubleClicked = false;
  bool MouseRightDown = false;
  // 0 none, 1 left, 2 right, 3 up, 4 down.
  int MouseDragDirection = 0;

  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y);
  void MouseMove(TShiftState AShift, int X, int Y);
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y);
  void MouseLeave();
  void DblClick();
  void TripleClick();
  // One notch; whether it was handled.
  bool MouseWheel(TShiftState AShift, bool AUp);
  void DragOver(TControl* ASource, int X, int Y, TDragState AState, bool& AAccept);
  void DragDrop(TControl* ASource, int X, int Y);
  // The drag this editor started ended (ATarget null: cancelled or refused).
  void EndDrag(TControl* ATarget);

  void RefreshPointerShape();
  void PopupMenuAtPoint(int X, int Y);
  void ShowLineHint(int ALine);
  void SelectWordAtPointer();
  void SelectLineAtPointer();
  void DoDropSelection();
  void MinimapClickScroll(int Y);
  void MinimapDragScroll(int Y);
  bool IsNiceScrollActive() const;
  void SetNiceScroll(bool AOn);
  bool DoClickEvent(TKwClickEventKind AKind);
  void DoEventClickGutter(int ABand, int ALine);
  void DoEventClickMicromap(int AX, int AY);

  // The timer ticks: drag scrolling (80 ms) and middle-button scrolling
  // (200 ms).
  void DragScrollTick();
  void NiceScrollTick();

 private:
  TPixelPoint PointerPos() const;
  // The line-number and bookmark bands' rectangles beside the text (empty
  // while hidden).
  TRect BandRect(int ABand) const;

  void SetDropPos(TPixelPoint APos);
  // The word or the line under the pointer becomes the selection.
  void SelectAtPointer(bool ALine);
  // The scroll hint and the line hint go.
  void HideHints();

  TKwMouseHost& FHost;
  bool FLineHintShown = false;
  // Where the left button went down in pixels, to tell a click from a drag.
  TPixelPoint FPressPixel{-1, -1};
  // The pointer went beyond the drag distance since the press (a release
  // back near the press is a drop then, not a click).
  bool FDragRan = false;
};

}  // namespace palimpa
