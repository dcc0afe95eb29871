/*
 * Turns pointer events, wheel notches and timer ticks into caret, selection, scroll and text
 * changes on the editor behind FHost. A press records where it fell and which gesture starts;
 * moves read that record to extend the gesture; the release completes it and clears the record.
 * When a left drag leaves the text, MouseMove only picks a direction and switches a timer on, and
 * DragScrollTick then scrolls and extends the selection. Text dragged within one buffer goes
 * through MoveTextInBuffer, whether one view or two are involved. Positions come in two kinds,
 * client pixels and text points (column, line), and ClientPosToCaretPos leads from the first to
 * the second.
 */
#include "editor/mouse_input.h"

#include <algorithm>
#include <cstdlib>

#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "text/tabs_indent.h"
#include "text/undo_group.h"

namespace palimpa {

namespace {

// Lock keys are no modifiers: a click with Num Lock on is a plain click.
constexpr TShiftState kLockKeys = ssCaps | ssNum | ssScroll;
// Middle-button scrolling: pixels around the origin that do not scroll, and
// how much faster it goes sideways.
constexpr int kNiceDeadZone = 16, kNiceHorzFactor = 4;
// Drag scrolling per tick.
constexpr int kDragScrollColumns = 10;
// Line hints: the widest they get and where they go from the pointer.
constexpr int kLineHintMaxWidth = 500;
constexpr TPixelPoint kLineHintOffset{6, 16};

// The handlers compare the result with == against exact combinations, so Ctrl+left with Num Lock
// on still equals ssCtrl | ssLeft, while an additional held button or modifier makes it a
// different gesture.
TShiftState Whole(TShiftState AShift) { return AShift & ~kLockKeys; }

// Orders by line, then by column. It is strict: equal points are not before each other, which is
// what makes the ranges below half-open.
bool Before(TPoint A, TPoint B) { return A.Y < B.Y || (A.Y == B.Y && A.X < B.X); }

// Where a point after the range [AFrom, ATo) stands once the range is
// deleted.
TPoint AfterDeletion(TPoint P, TPoint AFrom, TPoint ATo) {
  // The caller passes points at or after ATo, so this return only covers points the deletion
  // cannot move.
  if (Before(P, ATo)) return P;
  if (P.Y == ATo.Y) return {AFrom.X + P.X - ATo.X, AFrom.Y};
  return {P.X, P.Y - (ATo.Y - AFrom.Y)};
}

// Where a point stands once text is inserted at AWhere, ending at AAfter:
// points before AWhere stay, those after it move with the inserted text.
TPoint AfterInsertion(TPoint P, TPoint AWhere, TPoint AAfter) {
  // A point equal to AWhere counts as after it and ends up at AAfter. If two-line text inserted at
  // (3,1) ends at (2,2), the point (5,1) goes to (2+5-3, 2) = (4,2).
  if (Before(P, AWhere)) return P;
  if (P.Y == AWhere.Y) return {AAfter.X + P.X - AWhere.X, AAfter.Y};
  return {P.X, P.Y + (AAfter.Y - AWhere.Y)};
}

// Zero gives 1, but NiceScrollTick never passes zero: the axis it picks is always beyond the dead
// zone.
int Sign(int A) { return A < 0 ? -1 : 1; }

}  // namespace

// One switch for all editors: whether DragDrop gives the keyboard focus to the editor that took
// the text.
bool GlobalDropFocusesTarget = true;

// All points passed in refer to the buffer before the edit. Each branch therefore orders its
// insertion and deletion so that the second edit's coordinates are still valid, and then converts
// the results to the final buffer.
bool MoveTextInBuffer(TKwStrings& AStrings, TPoint AFrom, TPoint ATo, TPoint AWhere, bool ACopy, TPoint& ANewAnchor,
                      TPoint& ANewPos, TPoint* ASourceStart) {
  if (!Before(AFrom, ATo)) return false;
  // A target equal to ATo is allowed. Moving (2,0)-(5,0) to (5,0) inserts up to (8,0), deletes the
  // old range and reports (2,0)..(5,0), the same place as before.
  if (!Before(AWhere, AFrom) && Before(AWhere, ATo)) return false;
  // Read before any edit, while AFrom and ATo still enclose the text.
  const std::u16string text = AStrings.GetTextBetween(AFrom.X, AFrom.Y, ATo.X, ATo.Y, u"\n");
  if (text.empty()) return false;
  // Lives until the return, so the insertion and the deletion are undone in one step.
  TKwUndoGroup group(AStrings);
  TPoint shift, after;
  TPoint sourceStart = AFrom;
  if (ACopy) {
    AStrings.InsertText(AWhere.X, AWhere.Y, text, false, shift, after);
    ANewAnchor = AWhere;
    ANewPos = after;
    // A copy placed before the range pushes the original along; one placed after it leaves AFrom
    // as it is.
    sourceStart = AfterInsertion(AFrom, AWhere, after);
  } else if (Before(AWhere, AFrom)) {
    // The target lies before the range, so deleting first does not disturb it. Moving (4,0)-(6,0)
    // to (1,0) gives (1,0)..(3,0), and the old start goes to column 3+4-1 = 6.
    AStrings.DeleteRange(AFrom.X, AFrom.Y, ATo.X, ATo.Y, shift, after);
    AStrings.InsertText(AWhere.X, AWhere.Y, text, false, shift, after);
    ANewAnchor = AWhere;
    ANewPos = after;
    sourceStart = AfterInsertion(AFrom, AWhere, after);
  } else {
    // Inserted after the range, which is then deleted: its start stays.
    AStrings.InsertText(AWhere.X, AWhere.Y, text, false, shift, after);
    // Kept aside because the deletion overwrites after. Moving (0,0)-(2,0) to (5,0) inserts up to
    // (7,0); once two characters are deleted in front, the text stands at (3,0)..(5,0).
    TPoint end = after;
    AStrings.DeleteRange(AFrom.X, AFrom.Y, ATo.X, ATo.Y, shift, after);
    ANewAnchor = AfterDeletion(AWhere, AFrom, ATo);
    ANewPos = AfterDeletion(end, AFrom, ATo);
  }
  if (ASourceStart) *ASourceStart = sourceStart;
  return true;
}

TKwMouseInput::TKwMouseInput(TKwMouseHost& AHost) : FHost(AHost) {}

// Without a host window the answer is (-1, -1), which lies outside the client area.
TPixelPoint TKwMouseInput::PointerPos() const {
  const TKwSynEdit& e = FHost.Edit();
  return e.Host() ? e.Host()->CursorPos() : TPixelPoint{-1, -1};
}

// Takes its height from RectMain, not from the gutter, so the band covers just the rows beside the
// text. A missing or hidden band gives an empty rectangle, which spares MouseMove and
// RefreshPointerShape a visibility test.
TRect TKwMouseInput::BandRect(int ABand) const {
  const TKwSynEdit& e = FHost.Edit();
  if (!e.OptGutterVisible) return {};
  const TKwGutterItem* band = e.Gutter.Items(ABand);
  if (!band || !band->Visible) return {};
  return {band->Left, e.RectMain.Top, band->Right, e.RectMain.Bottom};
}

// The button is read from AShift rather than from the first argument, since only the shift state
// tells which keys go with it. The areas are tried in turn, and a branch that returns early skips
// the caret event and the update at the end.
void TKwMouseInput::MouseDown(TMouseButton, TShiftState AShift, int X, int Y) {
  TKwSynEdit& e = FHost.Edit();
  if (!e.OptMouseEnableAll) return;
  const TShiftState shift = Whole(AShift);
  if (e.Host()) e.Host()->SetFocus();
  TKwPosDetails details;
  const TPoint p = e.ClientPosToCaretPos({X, Y}, details, cGapClickLineEndAbove);
  FHost.ClearVerticalMove();
  // Cleared before any early return, so that nothing of an earlier gesture carries over into this
  // press.
  MouseGutterDragLine = -1;
  MouseDragDropPending = false;
  MouseRightDown = shift == ssRight;
  FPressPixel = {X, Y};
  FDragRan = false;

  // While middle-button scrolling runs, a press of any button only ends it and does nothing to the
  // text.
  if (IsNiceScrollActive()) {
    SetNiceScroll(false);
    return;
  }
  // A left press scrolls at once; on the frame it also arms the drag that MouseMove continues.
  // Returning here leaves DownPos unset, which is what sends MouseMove to its minimap branch
  // instead of selecting text.
  if (e.OptMinimapVisible() && e.RectMinimap.Contains(X, Y)) {
    if (e.GetRectMinimapSel().Contains(X, Y)) MouseMinimapDragging = true;
    if (shift == ssLeft) {
      MinimapClickScroll(Y);
      return;
    }
  }
  if (e.RectMain.Contains(X, Y)) {
    // A text position despite its pixel type. Later moves use it as the fixed end of the selection
    // and to find the caret this press set.
    State.DownPos = {p.X, p.Y};
    if (shift == ssMiddle) {
      if (DoClickEvent(TKwClickEventKind::Middle)) return;
      if (!e.OptMouseNiceScroll) return;
      // The origin is stored before the timer starts, because each tick measures the pointer's
      // distance from it.
      State.NiceScrollPos = {X, Y};
      SetNiceScroll(true);
      return;
    }
    if (shift == ssLeft) {
      e.SelRect = {};
      e.GetStrings().SetUndoSoftMark();
      e.DoCaretSingleAsIs();
      if (details.OnGapItem && e.OnClickGap) e.OnClickGap(e, *details.OnGapItem, details.OnGapPos);
      // A press inside a selection changes neither caret nor selection yet: MouseUp decides
      // whether it was a click, which sets the caret, or a drop, which needs the selection intact.
      if (e.OptMouseDragDrop && !e.ReadOnly() && e.FindCaretSelectingPos(p) >= 0) {
        MouseDragDropPending = true;
        // The drag starts once the pointer has moved by the drag distance: a
        // release before that is a click.
        if (e.Host()) e.Host()->BeginDrag(false, FHost.DragDistance());
      } else {
        // Raised before the caret moves, so the listener gets both the old position and the new
        // one.
        if (e.OnClickMoveCaret && e.Carets.Count() > 0) {
          const TKwCaretItem* c = e.Carets.Items(0);
          e.OnClickMoveCaret(e, {c->PosX, c->PosY}, p);
        }
        e.DoCaretSingleAtPos(p.X, p.Y, true);
        e.DoSelectNone();
      }
    } else if (shift == (ssShift | ssLeft)) {
      e.SelRect = {};
      e.DoCaretSingleAsIs();
      // The first caret keeps its anchor and the selection is stretched to the pressed point.
      if (e.Carets.Count() > 0) e.Carets.Items(0)->SelectToPoint(p.X, p.Y);
    } else if (shift == (ssCtrl | ssLeft)) {
      e.SelRect = {};
      e.ToggleCaretAtPos(p.X, p.Y);
    } else if (shift == (ssShift | ssCtrl | ssLeft)) {
      e.SelRect = {};
      e.AddCaretsColumnToPoint(p.X, p.Y);
    } else if (shift == ssRight && e.OptMouseRightClickMovesCaret && !e.Carets.IsPosSelected(p.X, p.Y)) {
      e.DoCaretSingleAtPos(p.X, p.Y, true);
      e.DoSelectNone();
      e.Invalidate();
    }
  }
  // The menu opens either here or in MouseUp, depending on the option, never in both. Here the
  // caret has already been moved to the press.
  if (shift == ssRight && e.OptMouseDownForPopup) PopupMenuAtPoint(X, Y);
  if (e.OptGutterVisible && e.RectGutter.Contains(X, Y) && shift == ssLeft) {
    // Folding and line numbers are handled here and raise no gutter event; the other bands only
    // raise it. A negative band means that no band was hit.
    const int band = e.Gutter.IndexAt(X);
    if (band == GutterBandFolding) {
      const int line = e.FoldBandLineAt({X, Y});
      if (line >= 0) e.ToggleFoldAtLine(line);
    } else if (band >= 0 && band != GutterBandNumbers) {
      DoEventClickGutter(band, p.Y);
    } else if (band == GutterBandNumbers && e.OptMouseGutterClickSelectsLine && p.Y >= 0) {
      e.SelRect = {};
      // A value of 0 or more marks a running line-number drag. MouseMove and DragScrollTick extend
      // the selection by whole lines from it.
      MouseGutterDragLine = p.Y;
      e.SelectLineAtPos(p);
    }
  }
  if (e.OptMicromapVisible() && e.RectMicromap.Contains(X, Y) && shift == ssLeft) {
    // The listener gets pixels counted from the micromap's own corner.
    DoEventClickMicromap(X - e.RectMicromap.Left, Y - e.RectMicromap.Top);
    return;
  }
  // Sorted before the event, so listeners see the carets in order.
  e.SortCarets();
  e.DoEventCarets();
  e.Update(false, true);
}

// Updates the hover state first, then the drag scroll timer, and only then extends the gesture
// that MouseDown began. The early returns below therefore never leave the timer or the direction
// stale.
void TKwMouseInput::MouseMove(TShiftState AShift, int X, int Y) {
  TKwSynEdit& e = FHost.Edit();
  if (!e.OptMouseEnableAll) return;
  const TShiftState shift = Whole(AShift);
  RefreshPointerShape();

  if (e.OptMinimapVisible()) {
    const bool over = e.RectMinimap.Contains(X, Y);
    // Repaints only when the pointer crosses the edge, and not at all when the option keeps the
    // frame visible anyway.
    if (over != State.OverMinimap) {
      State.OverMinimap = over;
      if (!e.OptMinimapShowSelAlways) e.Invalidate();
    }
  }
  if (e.OptGutterVisible) {
    const bool over = e.RectGutter.Contains(X, Y);
    if (over != State.OverGutter) {
      State.OverGutter = over;
      if (!e.OptGutterShowFoldAlways) e.Invalidate();
    }
  }
  const TRect numbers = BandRect(GutterBandNumbers), bookmarks = BandRect(GutterBandBookmarks);
  TKwPosDetails details;
  if (bookmarks.Contains(X, Y)) {
    ShowLineHint(e.ClientPosToCaretPos({X, Y}, details).Y);
  } else {
    HideHints();
  }

  const bool leftHeld = (shift & ssLeft) != 0;
  const TRect client{0, 0, e.ClientWidth(), e.ClientHeight()};
  // The gutter counts as outside although it is part of the client area, so dragging a selection
  // over it scrolls the text sideways.
  const bool outside = !client.Contains(X, Y) || (e.OptGutterVisible && e.RectGutter.Contains(X, Y));
  e.TimerScroll().SetEnabled(!e.OneLine() && leftHeld && outside);
  // Vertical directions are tested first: a pointer both above and left of the text gives 3, not
  // 1.
  if (Y < e.RectMain.Top)
    MouseDragDirection = 3;
  else if (Y >= e.RectMain.Bottom)
    MouseDragDirection = 4;
  else if (X < e.RectMain.Left)
    MouseDragDirection = 1;
  else if (X >= e.RectMain.Right)
    MouseDragDirection = 2;
  else
    MouseDragDirection = 0;

  if (numbers.Contains(X, Y)) {
    // A drag that began in the text is not extended from here; the timer enabled above does that
    // in DragScrollTick.
    if (shift != ssLeft || MouseGutterDragLine < 0) return;
    const TPoint p = e.ClientPosToCaretPos({X, Y}, details);
    if (p.Y < 0) return;
    e.SelectLinesFromLine(MouseGutterDragLine, p);
    e.SortCarets();
    e.DoEventCarets();
    e.Update();
    return;
  }
  if (MouseDragDropPending && !FDragRan) {
    // A distance of 0 counts as 1, so a press without movement stays a click. With a distance of
    // 4, moving by (3,3) is still a click and (4,0) is a drag.
    const int d = std::max(1, FHost.DragDistance());
    FDragRan = std::abs(X - FPressPixel.X) >= d || std::abs(Y - FPressPixel.Y) >= d;
  }
  // DownPos.X below 0 means that no press in the text is being held. A pending text drag also
  // stops here, or the move would change the selection being dragged.
  if (MouseDragDropPending || State.DownPos.X < 0 || !e.RectMain.Contains(X, Y)) {
    if (e.OptMinimapVisible() && e.RectMinimap.Contains(X, Y) && MouseMinimapDragging && shift == ssLeft)
      MinimapDragScroll(Y);
    return;
  }
  if (!leftHeld || e.Carets.Count() == 0) return;
  const TPoint t = e.ClientPosToCaretPos({X, Y}, details);
  if (t.Y < 0) return;
  const TPoint down{State.DownPos.X, State.DownPos.Y};
  if (e.OptMouseEnableNormalSelection && !(shift & (ssShift | ssAlt | ssCtrl))) {
    e.DoCaretSingleAsIs();
    // The flag is set by DblClick and lasts until the release, so only the drag that follows a
    // double click goes word by word.
    if (MouseDoubleClicked && e.OptMouse2ClickDragSelectsWords)
      e.CaretSelectWords(0, down, t);
    else
      e.Carets.Items(0)->SelectToPoint(t.X, t.Y);
  } else if (shift == (ssCtrl | ssLeft)) {
    // Looks up the caret by the press position. There may be none, as when Ctrl+click took an
    // existing caret away, and then nothing is extended.
    const int i = e.Carets.IndexOfPosXY(down.X, down.Y, true);
    if (i >= 0) e.Carets.Items(i)->SelectToPoint(t.X, t.Y);
  } else if (shift == (ssAlt | ssLeft) && e.OptMouseEnableColumnSelection) {
    // The block is built anew on each move from a single caret at the press, so lines the pointer
    // has left again drop out of it.
    e.DoCaretSingleAtPos(down.X, down.Y, true);
    e.DoSelectNone();
    const TKwStrings& s = e.GetStrings();
    // Caret positions count characters, while a block needs screen columns, and the two differ on
    // lines with tabs. Past the last line there is no text to expand, so X serves as the column.
    auto expanded = [&](TPoint P) {
      return TPoint{s.IsIndexValid(P.Y) ? CharIndexToColumn(s.GetLine(P.Y), P.X, e.OptTabSize()) : P.X, P.Y};
    };
    e.DoSelectColumnBlock(expanded(down), expanded(t));
  }
  e.SortCarets();
  e.DoEventCarets();
  e.Update(false, true);
}

// The pending drag is settled first, because the resets below erase what it depends on. A release
// outside the client area changes no text but still resets everything.
void TKwMouseInput::MouseUp(TMouseButton, TShiftState, int X, int Y) {
  TKwSynEdit& e = FHost.Edit();
  if (!e.OptMouseEnableAll) return;
  const TRect client{0, 0, e.ClientWidth(), e.ClientHeight()};
  if (client.Contains(X, Y) && MouseDragDropPending) {
    const int d = std::max(1, FHost.DragDistance());
    // Both tests are needed: FDragRan catches a pointer that went away and came back, the
    // distances catch a release that no move event preceded.
    if (!FDragRan && std::abs(X - FPressPixel.X) < d && std::abs(Y - FPressPixel.Y) < d) {
      // The pointer hardly moved: a click inside the selection.
      TKwPosDetails details;
      const TPoint p = e.ClientPosToCaretPos({X, Y}, details);
      if (p.Y >= 0) {
        // Does what MouseDown put off: the caret goes to the click and the selection goes.
        e.DoCaretSingleAtPos(p.X, p.Y, true);
        e.DoSelectNone();
        e.DoEventCarets();
      }
    } else {
      TKwUndoGroup group(e.GetStrings());
      DoDropSelection();
    }
    e.Update(false, true);
  }
  if (e.Host() && e.Host()->Dragging()) e.Host()->CancelDrag();
  State.DownPos = {-1, -1};
  MouseGutterDragLine = -1;
  MouseDoubleClicked = false;
  MouseDragDropPending = false;
  MouseMinimapDragging = false;
  e.TimerScroll().SetEnabled(false);
  if (MouseRightDown) {
    // Cleared before the menu opens, so that code run from the menu no longer sees the press as
    // held.
    MouseRightDown = false;
    if (!e.OptMouseDownForPopup) PopupMenuAtPoint(X, Y);
  }
  if (e.Carets.Count() == 1 && e.OnClickEndSelect) {
    const TKwCaretItem* c = e.Carets.Items(0);
    // A negative EndY means the caret has no selection. The listener gets the selection's fixed
    // end first, then the caret.
    if (c->EndY >= 0) e.OnClickEndSelect(e, {c->EndX, c->EndY}, {c->PosX, c->PosY});
  }
}

void TKwMouseInput::MouseLeave() {
  TKwSynEdit& e = FHost.Edit();
  if (!e.OptMouseEnableAll) return;
  HideHints();
  // The fold marks and the minimap frame shown only while hovered go.
  if (State.OverGutter || State.OverMinimap) {
    State.OverGutter = State.OverMinimap = false;
    if (!e.OptGutterShowFoldAlways || !e.OptMinimapShowSelAlways) e.Invalidate();
  }
}

void TKwMouseInput::DblClick() {
  TKwSynEdit& e = FHost.Edit();
  if (!e.OptMouseEnableAll) return;
  // A listener that reports the click as handled suppresses the built-in selection.
  if (DoClickEvent(TKwClickEventKind::Double)) return;
  if (e.OptMouse2ClickSelectsLine) {
    SelectLineAtPointer();
  } else {
    // Not set when double click selects lines, so a drag after that extends by characters.
    MouseDoubleClicked = true;
    SelectWordAtPointer();
  }
  e.DoEventCarets();
}

void TKwMouseInput::TripleClick() {
  TKwSynEdit& e = FHost.Edit();
  if (!e.OptMouseEnableAll) return;
  if (DoClickEvent(TKwClickEventKind::Triple)) return;
  if (e.OptMouse3ClickSelectsLine) SelectLineAtPointer();
}

bool TKwMouseInput::MouseWheel(TShiftState AShift, bool AUp) {
  TKwSynEdit& e = FHost.Edit();
  if (!e.OptMouseEnableAll) return false;
  const TShiftState shift = Whole(AShift);
  // Up means towards smaller rows: with 3 lines per notch, up scrolls by -3.
  const int d = AUp ? -1 : 1;
  if (shift == ssCtrl && e.OptMouseWheelWithCtrlChangeSize) {
    e.ZoomByFontStep(AUp);
    return true;
  }
  if (shift == 0 && !e.OneLine() && e.OptMouseWheelScrollVert) {
    e.ScrollByOffset(0, d * FHost.WheelScrollLines());
  } else if (shift == ssShift && !e.OneLine() && e.OptMouseWheelScrollHorz) {
    e.ScrollByOffset(d * e.OptMouseWheelScrollHorzColumns, 0);
  } else {
    // Tells the caller that the notch was not used here, for instance when an option is off or
    // other modifiers are held.
    return false;
  }
  e.Update(false, true);
  return true;
}

void TKwMouseInput::DragOver(TControl* ASource, int X, int Y, TDragState AState, bool& AAccept) {
  TKwSynEdit& e = FHost.Edit();
  const auto* source = dynamic_cast<const TKwSynEdit*>(ASource);
  // The source may be this editor itself or another one, but it must be an editor with selected
  // text.
  AAccept = e.OptMouseDragDrop && !e.ReadOnly() && !e.OneLine() && source && !source->GetTextSelected().empty();
  // The place the text would land is marked while it is over the text.
  TPixelPoint drop{-1, -1};
  if (AAccept && AState != dsDragLeave && e.RectMain.Contains(X, Y)) {
    TKwPosDetails details;
    const TPoint t = e.ClientPosToCaretPos({X, Y}, details);
    if (t.Y >= 0) drop = {t.X, t.Y};
  }
  SetDropPos(drop);
}

void TKwMouseInput::SetDropPos(TPixelPoint APos) {
  // DragOver arrives repeatedly during a drag; only a changed position costs a repaint.
  if (APos == State.DropPos) return;
  State.DropPos = APos;
  FHost.Edit().Invalidate();
}

void TKwMouseInput::DragDrop(TControl* ASource, int X, int Y) {
  TKwSynEdit& e = FHost.Edit();
  SetDropPos({-1, -1});
  auto* source = dynamic_cast<TKwSynEdit*>(ASource);
  // A drop from this same editor is left to MouseUp, which moves the text through DoDropSelection.
  // Handling it here too would move it twice.
  if (!source || source == &e || e.ReadOnly()) return;
  const std::u16string text = source->GetTextSelected();
  TKwPosDetails details;
  const TPoint t = e.ClientPosToCaretPos({X, Y}, details);
  if (text.empty() || t.Y < 0) return;
  // Ctrl is read at the moment of the drop, so it may be pressed or let go during the drag.
  const bool copy = (FHost.KeyboardModifiers() & ssCtrl) != 0;
  if (source->GetStringsShared() == e.GetStringsShared()) {
    // Two views of one buffer: one move inside it, as within one editor.
    const TKwCaretItem* c = source->Carets.Items(0);
    int x1, y1, x2, y2;
    bool selected;
    c->GetRange(x1, y1, x2, y2, selected);
    TPoint anchor, pos, sourceStart;
    // Fails without a selection or when the target lies inside it; the buffer is then unchanged
    // and both views keep their carets.
    if (!selected || !MoveTextInBuffer(e.GetStrings(), {x1, y1}, {x2, y2}, t, copy, anchor, pos, &sourceStart)) {
      FHost.Beep();
      return;
    }
    // The source view's caret stays where its selection began, in the text
    // as the move left it.
    source->DoCaretSingleAtPos(sourceStart.X, sourceStart.Y, true);
    source->DoSelectNone();
    source->DoCaretsFixIncorrectPos();
    source->Update(true, true);
    // The anchor and the end of the moved text make it the selection in the target view.
    e.DoCaretSingle(pos.X, pos.Y, anchor.X, anchor.Y);
    e.Update(true, true);
    e.DoEventChange();
    e.DoEventCarets();
  } else {
    e.DoCaretSingleAtPos(t.X, t.Y, true);
    // A drop inserts: in overwrite mode too it must not eat the text there.
    const bool overwrite = e.OverwriteMode;
    // Restored on both ways out, so a throwing command does not leave the editor in insert mode.
    e.OverwriteMode = false;
    try {
      e.DoCommand(cCmdTyping, text);
    } catch (...) {
      e.OverwriteMode = overwrite;
      throw;
    }
    e.OverwriteMode = overwrite;
    // The source loses its text only after the insertion has gone through; if that throws, the
    // text is still there.
    if (!copy) source->DoCommand(cCmdSelectionDeleteSelectedText, u"");
  }
  if (GlobalDropFocusesTarget && e.Host()) e.Host()->SetFocus();
}

void TKwMouseInput::EndDrag(TControl* ATarget) {
  // Cancelled (Escape) or dropped where nobody took it: the release that
  // follows must not move the text.
  if (!ATarget) MouseDragDropPending = false;
  SetDropPos({-1, -1});
  // The drag ran its course, so a release near the press must not count as a click. With a target
  // the drag stays pending, and MouseUp performs the drop.
  FDragRan = true;
}

void TKwMouseInput::RefreshPointerShape() {
  TKwSynEdit& e = FHost.Edit();
  // During middle-button scrolling NiceScrollTick chooses the shape, and this must not override
  // it.
  if (IsNiceScrollActive() || !e.Host()) return;
  const TPixelPoint p = PointerPos();
  TCursor c = crDefault;
  if (e.RectMain.Contains(p))
    c = e.CursorText;
  else if (BandRect(GutterBandBookmarks).Contains(p))
    c = e.CursorBm;
  if (e.Host()->Cursor() != c) e.Host()->SetCursor(c);
}

void TKwMouseInput::PopupMenuAtPoint(int X, int Y) {
  TKwSynEdit& e = FHost.Edit();
  // Without a host window the client point is used unchanged.
  const TPixelPoint screen = e.Host() ? e.Host()->ClientToScreen({X, Y}) : TPixelPoint{X, Y};
  TPopupMenu* menu = nullptr;
  if (e.RectMain.Contains(X, Y)) {
    menu = e.PopupText ? e.PopupText : e.PopupTextDefault.get();
  } else if (e.OptGutterVisible && e.RectGutter.Contains(X, Y)) {
    const int band = e.Gutter.IndexAt(X);
    if (band == GutterBandBookmarks) menu = e.PopupGutterBm;
    if (band == GutterBandNumbers) menu = e.PopupGutterNum;
    if (band == GutterBandFolding) {
      // The folding band brings its own menu and leaves at once. Elsewhere an area without an
      // assigned menu shows nothing.
      e.ShowGutterFoldMenu({X, Y}, screen);
      return;
    }
  } else if (e.OptMinimapVisible() && e.RectMinimap.Contains(X, Y)) {
    menu = e.PopupMinimap;
  } else if (e.OptMicromapVisible() && e.RectMicromap.Contains(X, Y)) {
    menu = e.PopupMicromap;
  } else if (e.OptRulerVisible && e.RectRuler.Contains(X, Y)) {
    menu = e.PopupRuler;
  }
  if (menu) FHost.Popup(*menu, screen);
}

void TKwMouseInput::ShowLineHint(int ALine) {
  TKwSynEdit& e = FHost.Edit();
  const TKwStrings& s = e.GetStrings();
  // Lines outside the buffer, such as -1 for no line, count as having no hint and so hide the one
  // on show.
  const std::u16string hint = s.IsIndexValid(ALine) ? s.GetLineHint(ALine) : std::u16string();
  if (hint.empty() || !e.Host()) {
    HideHints();
    return;
  }
  FLineHintShown = true;
  const TPixelPoint p = PointerPos();
  e.Host()->ShowHintNow(hint, p.X + kLineHintOffset.X, p.Y + kLineHintOffset.Y, kLineHintMaxWidth);
  e.Invalidate();
}

void TKwMouseInput::HideHints() {
  TKwSynEdit& e = FHost.Edit();
  e.HideHint();
  // An empty text takes the hint away. The flag limits this to a hint that ShowLineHint put up.
  if (FLineHintShown && e.Host()) e.Host()->ShowHintNow(u"", 0, 0);
  FLineHintShown = false;
}

void TKwMouseInput::SelectAtPointer(bool ALine) {
  TKwSynEdit& e = FHost.Edit();
  // Double and triple clicks arrive without coordinates, so the place is taken from the pointer as
  // it is now.
  const TPixelPoint p = PointerPos();
  if (!e.RectMain.Contains(p)) return;
  TKwPosDetails details;
  const TPoint t = e.ClientPosToCaretPos(p, details);
  if (t.Y < 0) return;
  if (ALine)
    e.SelectLineAtPos(t);
  else
    e.SelectWordAtPos(t);
  e.Update(false, true);
}

void TKwMouseInput::SelectWordAtPointer() { SelectAtPointer(false); }

void TKwMouseInput::SelectLineAtPointer() { SelectAtPointer(true); }

void TKwMouseInput::DoDropSelection() {
  TKwSynEdit& e = FHost.Edit();
  if (e.Carets.Count() != 1) return;
  int x1, y1, x2, y2;
  bool selected;
  // The range is read before DoSelectNone below clears it.
  e.Carets.Items(0)->GetRange(x1, y1, x2, y2, selected);
  if (!selected) return;
  e.DoSelectNone();
  e.DoEventCarets();
  TKwPosDetails details;
  const TPoint t = e.ClientPosToCaretPos(PointerPos(), details);
  TPoint anchor, pos;
  // A target inside the old range or off the text is refused with a beep. The selection is already
  // gone by then, but the text is untouched.
  if (t.Y < 0 || !MoveTextInBuffer(e.GetStrings(), {x1, y1}, {x2, y2}, t, false, anchor, pos)) {
    FHost.Beep();
    return;
  }
  e.DoCaretSingle(pos.X, pos.Y, anchor.X, anchor.Y);
  e.Update(true, true);
  e.DoEventChange();
}

void TKwMouseInput::MinimapClickScroll(int Y) {
  TKwSynEdit& e = FHost.Edit();
  const int h = std::max(1, e.CharSizeMinimap.Y);
  // With 2-pixel rows, a click 45 pixels down on a minimap scrolled to row 10 hits row 45/2+10 =
  // 32. With 20 visible lines the view then starts at 32-10 = 22, which centres that row.
  const int row = (Y - e.RectMinimap.Top) / h + e.ScrollVertMinimap.NPos;
  if (!e.WrapInfo.HasRow(row)) return;
  e.ScrollVert.NPos = std::min(std::max(0, row - e.GetVisibleLines() / 2), e.ScrollVert.NMax);
  e.Update();
}

void TKwMouseInput::MinimapDragScroll(int Y) {
  TKwSynEdit& e = FHost.Edit();
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  e.ScrollVert.NPos = std::clamp(e.GetMinimapClickedRow(Y), 0, std::max(0, e.ScrollVert.NMax));
  e.Update();
}

bool TKwMouseInput::IsNiceScrollActive() const { return FHost.Edit().TimerNiceScroll().Enabled(); }

void TKwMouseInput::SetNiceScroll(bool AOn) {
  TKwSynEdit& e = FHost.Edit();
  // Set before the shape is refreshed, because RefreshPointerShape does nothing while this timer
  // runs.
  e.TimerNiceScroll().SetEnabled(AOn);
  if (!AOn) RefreshPointerShape();
  e.Invalidate();
}

bool TKwMouseInput::DoClickEvent(TKwClickEventKind AKind) {
  TKwSynEdit& e = FHost.Edit();
  const TKwSynEdit::TClickEvent& ev = AKind == TKwClickEventKind::Double   ? e.OnClickDouble
                                      : AKind == TKwClickEventKind::Triple ? e.OnClickTriple
                                                                           : e.OnClickMiddle;
  if (!ev) return false;
  bool handled = false;
  ev(e, handled);
  return handled;
}

void TKwMouseInput::DoEventClickGutter(int ABand, int ALine) {
  TKwSynEdit& e = FHost.Edit();
  if (e.OnClickGutter) e.OnClickGutter(e, ABand, ALine);
}

void TKwMouseInput::DoEventClickMicromap(int AX, int AY) {
  TKwSynEdit& e = FHost.Edit();
  if (e.OnClickMicromap) e.OnClickMicromap(e, AX, AY);
}

void TKwMouseInput::DragScrollTick() {
  TKwSynEdit& e = FHost.Edit();
  const TPixelPoint p = PointerPos();
  const TRect& r = e.RectMain;
  // The pointer is outside the text, so the nearest pixel inside stands in for it: in a text area
  // from 50 to 450, X = 500 becomes 449. The inner max keeps the bounds in order when the area is
  // empty.
  const TPixelPoint q{std::clamp(p.X, r.Left, std::max(r.Left, r.Right - 1)),
                      std::clamp(p.Y, r.Top, std::max(r.Top, r.Bottom - 1))};
  switch (MouseDragDirection) {
    case 1:
      e.ScrollByOffset(-kDragScrollColumns, 0);
      break;
    case 2:
      e.ScrollByOffset(kDragScrollColumns, 0);
      break;
    case 3:
      e.ScrollByOffset(0, -1);
      break;
    case 4:
      e.ScrollByOffset(0, 1);
      break;
    default:
      return;
  }
  TKwPosDetails details;
  // Taken after the scroll, so the selection reaches into the text that has just come into view.
  const TPoint t = e.ClientPosToCaretPos(q, details);
  if (t.Y >= 0) {
    if (MouseGutterDragLine < 0) {
      const int i = e.Carets.IndexOfPosXY(State.DownPos.X, State.DownPos.Y, true);
      if (i >= 0) e.Carets.Items(i)->SelectToPoint(t.X, t.Y);
    } else {
      e.SelectLinesFromLine(MouseGutterDragLine, t);
    }
  }
  e.SortCarets();
  e.DoEventCarets();
  e.DoEventScroll();
  e.Update(false, true);
}

void TKwMouseInput::NiceScrollTick() {
  TKwSynEdit& e = FHost.Edit();
  const TPixelPoint p = PointerPos();
  // Outside the text the scrolling pauses, but the timer keeps running and it resumes when the
  // pointer returns.
  if (!e.RectMain.Contains(p) || !e.Host()) return;
  const int dx = p.X - State.NiceScrollPos.X, dy = p.Y - State.NiceScrollPos.Y;
  if (std::abs(dx) <= kNiceDeadZone && std::abs(dy) <= kNiceDeadZone) {
    e.Host()->SetCursor(cCursorMoveAll);
    return;
  }
  // Metrics of 0 (no font yet) count as 1 pixel.
  const int cw = std::max(1, e.CharSize.X), lh = std::max(1, e.CharSize.Y);
  // The axis with the larger distance wins, and a tie goes sideways.
  if (std::abs(dx) < std::abs(dy)) {
    e.Host()->SetCursor(dy < 0 ? cCursorMoveUp : cCursorMoveDown);
    // The speed grows with the distance: 60 pixels down with 20-pixel lines gives (60-16)/20+1 = 3
    // rows per tick, and 17 pixels give 1.
    e.ScrollByOffset(0, Sign(dy) * ((std::abs(dy) - kNiceDeadZone) / lh + 1));
  } else {
    e.Host()->SetCursor(dx < 0 ? cCursorMoveLeft : cCursorMoveRight);
    // Forty pixels to the left with 8-pixel characters give ((40-16)/8+1)*4 = 16 columns per tick.
    e.ScrollByOffset(Sign(dx) * ((std::abs(dx) - kNiceDeadZone) / cw + 1) * kNiceHorzFactor, 0);
  }
  e.Invalidate();
}

}  // namespace palimpa
