// The editor's mouse handlers (handed to the mouse input), its default text
// popup menu and input-method composition.
#include <algorithm>

#include "editor/command_runner.h"
#include "editor/commands.h"
#include "editor/mouse_input.h"
#include "editor/syn_edit.h"
#include "editor/text_view.h"
#include "text/char_boundary.h"
#include "text/undo_group.h"
#include "text/utf_convert.h"

namespace palimpa {

// ---- Mouse ----

void TKwSynEdit::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  FMouseInput->MouseDown(AButton, AShift, X, Y);
}

void TKwSynEdit::MouseMove(TShiftState AShift, int X, int Y) { FMouseInput->MouseMove(AShift, X, Y); }

void TKwSynEdit::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  FMouseInput->MouseUp(AButton, AShift, X, Y);
}

void TKwSynEdit::MouseLeave() { FMouseInput->MouseLeave(); }

void TKwSynEdit::DblClick() { FMouseInput->DblClick(); }

void TKwSynEdit::TripleClick() { FMouseInput->TripleClick(); }

// The delta is cut to whole notches of 120 and the remainder is not carried over: 240 gives two
// upward steps, -120 one downward step, and 60 none, with false returned.
bool TKwSynEdit::MouseWheel(TShiftState AShift, int AWheelDelta, int, int) {
  bool handled = false;
  const int notches = AWheelDelta / 120;
  // The step call stands left of the ||, so later notches are still passed on after an earlier one
  // was handled.
  for (int i = 0; i < std::abs(notches); ++i)
    handled = (notches > 0 ? DoMouseWheelUp(AShift) : DoMouseWheelDown(AShift)) || handled;
  return handled;
}

// Shares the vertical path by adding Shift. With Ctrl, Alt or Meta held the turn is reported as
// not handled, so those keys are not combined with the added Shift.
bool TKwSynEdit::MouseWheelHorz(TShiftState AShift, int AWheelDelta, int X, int Y) {
  if (AShift & (ssCtrl | ssAlt | ssMeta)) return false;
  // Positive turns go left, as the wheel up with Shift.
  return MouseWheel(AShift | ssShift, AWheelDelta, X, Y);
}

bool TKwSynEdit::DoMouseWheelDown(TShiftState AShift) { return FMouseInput->MouseWheel(AShift, false); }

bool TKwSynEdit::DoMouseWheelUp(TShiftState AShift) { return FMouseInput->MouseWheel(AShift, true); }

void TKwSynEdit::ContextPopup(int, int, bool& AHandled) { AHandled = true; }

void TKwSynEdit::DragOver(TControl* ASource, int X, int Y, TDragState AState, bool& AAccept) {
  FMouseInput->DragOver(ASource, X, Y, AState, AAccept);
}

void TKwSynEdit::DragDrop(TControl* ASource, int X, int Y) { FMouseInput->DragDrop(ASource, X, Y); }

void TKwSynEdit::EndDrag(TControl* ATarget, int, int) { FMouseInput->EndDrag(ATarget); }

void TKwSynEdit::RefreshPointerShape() { FMouseInput->RefreshPointerShape(); }

void TKwSynEdit::PopupMenuAtPoint(int X, int Y) { FMouseInput->PopupMenuAtPoint(X, Y); }

void TKwSynEdit::ShowLineHint(int ALine) { FMouseInput->ShowLineHint(ALine); }

void TKwSynEdit::SelectWordAtPointer() { FMouseInput->SelectWordAtPointer(); }

void TKwSynEdit::SelectLineAtPointer() { FMouseInput->SelectLineAtPointer(); }

void TKwSynEdit::DoDropSelection() { FMouseInput->DoDropSelection(); }

void TKwSynEdit::MinimapClickScroll(int Y) { FMouseInput->MinimapClickScroll(Y); }

void TKwSynEdit::MinimapDragScroll(int Y) { FMouseInput->MinimapDragScroll(Y); }

bool TKwSynEdit::IsNiceScrollActive() const { return FMouseInput->IsNiceScrollActive(); }

void TKwSynEdit::SetNiceScroll(bool AOn) { FMouseInput->SetNiceScroll(AOn); }

bool TKwSynEdit::MouseDragDropPending() const { return FMouseInput->MouseDragDropPending; }

bool TKwSynEdit::MouseDoubleClicked() const { return FMouseInput->MouseDoubleClicked; }

int TKwSynEdit::MouseGutterDragLine() const { return FMouseInput->MouseGutterDragLine; }

int TKwSynEdit::MouseDragDirection() const { return FMouseInput->MouseDragDirection; }

// ---- Text popup menu ----

void TKwSynEdit::BuildPopupTextDefault() {
  // Builds the menu afresh, so a pointer got earlier from PopupItemOf must not be used after this.
  // Shortcut texts and states are not set here but at each opening, through OnPopup.
  PopupTextDefault = std::make_unique<TPopupMenu>();
  TPopupMenu& menu = *PopupTextDefault;
  menu.OnPopup = [this](TPopupMenu&) { UpdatePopupTextDefault(); };
  const struct {
    const char16_t* Caption;
    int Tag;
  } items[] = {{u"Undo", cCmdPerformUndo},
               {u"Redo", cCmdPerformRedo},
               {u"-", 0},
               {u"Cut", cCmdClipboardCut},
               {u"Copy", cCmdClipboardCopy},
               {u"Paste", cCmdClipboardPaste},
               {u"Delete", cCmdSelectionDeleteSelectedText},
               {u"-", 0},
               {u"Select all", cCmdSelectionSelectAll}};
  for (const auto& it : items) {
    TMenuItem item;
    item.Caption = it.Caption;
    item.Tag = it.Tag;
    // Separators carry tag 0 and so run no command. The handler captures the editor itself, which
    // has to be alive whenever an item is clicked.
    item.OnClick = [this](TPopupMenu&, const TMenuItem& AItem) {
      if (AItem.Tag > 0) DoCommand(AItem.Tag, u"");
      Update(false, true);
    };
    menu.Items.push_back(std::move(item));
  }
}

// The menu must have been built before. The search goes by tag, so 0 would find the first
// separator. The pointer leads into the Items list and must not be kept across changes to that
// list.
TMenuItem* TKwSynEdit::PopupItemOf(int ACommand) {
  for (TMenuItem& item : PopupTextDefault->Items)
    if (item.Tag == ACommand) return &item;
  return nullptr;
}

// Brings the menu in line with the editor just before it opens. In a read-only editor the
// separators and the changing commands are hidden, which leaves "Copy" and "Select all".
void TKwSynEdit::UpdatePopupTextDefault() {
  const bool writable = !ReadOnly();
  for (TMenuItem& item : PopupTextDefault->Items) {
    // Without a keymap the shortcut texts stay as they were. With one, a command that has no
    // shortcut gets an empty text, which clears an outdated one.
    if (Keymap) {
      const TShortCut sc = item.Tag > 0 ? Keymap->GetShortcutFromCommand(item.Tag) : 0;
      item.ShortCutText = sc ? Utf8ToUtf16(ShortCutToText(sc)) : std::u16string();
    }
    if (item.Caption == u"-") {
      item.Visible = writable;
      continue;
    }
    switch (item.Tag) {
      case cCmdSelectionDeleteSelectedText:
        item.Enabled = writable && Carets.IsSelection();
        break;
      case cCmdClipboardPaste:
        item.Enabled = writable && Clipboard() && Clipboard()->HasText();
        break;
      case cCmdClipboardCut:
        item.Enabled = writable;
        break;
      case cCmdPerformUndo:
        item.Enabled = writable && GetUndoCount() > 0;
        break;
      case cCmdPerformRedo:
        item.Enabled = writable && GetRedoCount() > 0;
        break;
      default:
        continue;  // "Copy" and "Select all" are always there
    }
    item.Visible = writable;
  }
}

int TKwSynEdit::GetUndoCount() const { return GetStrings().GetUndoCount(); }

int TKwSynEdit::GetRedoCount() const { return GetStrings().GetRedoCount(); }

void TKwSynEdit::StopCaretBlink() {
  StopBlinking();
  Invalidate();
}

void TKwSynEdit::StartCaretBlink() {
  StopBlinking();
  RestartBlinking();
}

// ---- Input-method composition ----

bool TKwSynEdit::ImeComposition(const std::u16string& AText, bool AIsResult) {
  if (ReadOnly()) return true;
  if (!AIsResult) {
    if (AText == FImePreedit) return true;
    FImePreedit = AText;
    Invalidate();
    return true;
  }
  // The confirmed string replaces the composition: it is typed, with its
  // events, overwriting in overwrite mode as typing does.
  FImePreedit.clear();
  DoCommand(cCmdTyping, AText);
  Invalidate();
  return true;
}

// The range is relative to the caret and applied at every caret: with a caret at 5, start -2 and
// length 2 remove characters 3 and 4 and leave the caret at 3, where AText is then typed.
bool TKwSynEdit::ImeCommit(const std::u16string& AText, int AReplaceStart, int AReplaceLength) {
  // With no range to replace this is an ordinary confirmation, and ImeComposition does the whole
  // work, its own read-only check included.
  if (AReplaceStart == 0 && AReplaceLength == 0) return ImeComposition(AText, true);
  if (ReadOnly()) return true;
  FImePreedit.clear();
  TKwStrings& strings = GetStrings();
  {
    // The removal and the typing undo as one step.
    TKwUndoGroup group(strings);
    bool removed = false;
    // From the last caret, so that the places of those before stay; carets
    // after it on its line move back with the text.
    for (int i = Carets.Count() - 1; i >= 0; --i) {
      TKwCaretItem& c = *Carets.Items(i);
      const int y = c.PosY;
      const int length = strings.GetLineLength(y);
      // A caret may stand past the end of its line; the range is then counted from the end of the
      // text.
      const int x = std::min(c.PosX, length);
      const std::u16string line = strings.GetLine(y);
      // A range edge inside a surrogate pair takes the whole pair.
      const int from = SnapToCharBoundary(line, std::clamp(x + AReplaceStart, 0, length), false);
      const int to =
          SnapToCharBoundary(line, std::clamp(x + AReplaceStart + std::max(AReplaceLength, 0), from, length), true);
      // The selection is dropped before typing, so that the text goes in at the start of the
      // removed range.
      c.EndX = c.EndY = -1;
      c.PosX = from;
      if (to == from) continue;
      TPoint shift, after;
      strings.DeleteRange(from, y, to, y, shift, after);
      removed = true;
      // Relies on the carets being ordered by position. After removing 3 to 5, a caret at 9 moves
      // to 7, and one at 4, inside the removed part, to 3.
      for (int j = i + 1; j < Carets.Count() && Carets.Items(j)->PosY == y; ++j) {
        TKwCaretItem& next = *Carets.Items(j);
        next.PosX = next.PosX >= to ? next.PosX - (to - from) : std::min(next.PosX, from);
      }
    }
    // With nothing to type no command runs, so the removal made directly on the strings has to be
    // reported here.
    if (!AText.empty())
      DoCommand(cCmdTyping, AText);
    else if (removed)
      ApplyCommandOutcome(cOutcomeText | cOutcomeCarets);
  }
  Invalidate();
  return true;
}

// Describes the text around the first caret, on its line alone. Cursor and Anchor are offsets into
// the returned piece, not into the line, and are equal without a selection. On false AOut is left
// untouched.
bool TKwSynEdit::ImeSurroundingText(TImeSurrounding& AOut) {
  const TKwCaretItem* c = Carets.Items(0);
  const TKwStrings& strings = GetStrings();
  if (!c || !strings.IsIndexValid(c->PosY)) return false;
  const std::u16string line = strings.GetLine(c->PosY);
  const int length = static_cast<int>(line.size());
  const int cursor = std::min(c->PosX, length);
  // A piece of a long line: the input method needs the words near the caret.
  const int from = SnapToCharBoundary(line, std::max(0, cursor - cImeSurroundingUnits), true);
  // Both ends are snapped inwards, the start up and the end down, so the piece does not begin or
  // end with half a surrogate pair.
  const int to = SnapToCharBoundary(line, std::min(length, cursor + cImeSurroundingUnits), false);
  int anchor = cursor;
  if (c->IsSelection()) {
    // An anchor on another line lies at the piece's edge on its side.
    anchor = c->EndY < c->PosY ? from : c->EndY > c->PosY ? to : std::clamp(c->EndX, from, to);
  }
  AOut.Text = line.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  AOut.Cursor = cursor - from;
  AOut.Anchor = anchor - from;
  return true;
}

// An empty rectangle is returned while the first caret has no place on the screen, which negative
// coordinates mark. Otherwise each side is at least one pixel.
TRect TKwSynEdit::ImeCaretRect() {
  const TKwCaretItem* c = Carets.Items(0);
  if (!c || c->CoordX < 0 || c->CoordY < 0) return {};
  return {c->CoordX, c->CoordY, c->CoordX + std::max(1, CharSize.X), c->CoordY + std::max(1, CharSize.Y)};
}

}  // namespace palimpa
