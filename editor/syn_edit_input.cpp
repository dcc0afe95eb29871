// Keyboard input and commands of the editor: keys become command codes
// through the key map, typed characters become the typing command, DoCommand
// runs a command between its events (the command runner does the handling)
// and ApplyCommandOutcome does the work its result flags ask for.
#include <iostream>

#include "editor/command_runner.h"
#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "editor/text_view.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Keys whose character arrives as typed text when pressed alone or with
// Shift: digits, letters, the numeric keypad and the punctuation keys (the
// minus key 189 is left to the key map).
bool IsTextKey(uint16_t AKey) {
  return (AKey >= 48 && AKey <= 57) || (AKey >= 65 && AKey <= 90) || (AKey >= 96 && AKey <= 111) ||
         (AKey >= 186 && AKey <= 188) || (AKey >= 190 && AKey <= 192) || (AKey >= 219 && AKey <= 222);
}

// A modifier pressed on its own is not part of a key sequence: looking it up
// would put it into the key map's chord history and break chords.
bool IsModifierKey(uint16_t AKey) {
  return AKey == VK_SHIFT || AKey == VK_CONTROL || AKey == VK_MENU || AKey == VK_LWIN || AKey == VK_RWIN;
}

// Characters that are never typed: C0 controls, DEL and the C1 controls.
bool IsControlChar(char32_t ACh) { return ACh < 0x20 || (ACh >= 0x7F && ACh <= 0x9F); }

}  // namespace

void TKwSynEdit::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (OnKeyDown) OnKeyDown(*this, AKey, AShift);
  if ((!WantTabs && AKey == VK_TAB) || (!WantReturns && AKey == VK_RETURN)) return;
  if (AKey == VK_APPS) {
    DoContextMenuKey();
    AKey = 0;
    return;
  }
  StopBlinking();
  try {
    const int cmd = KeyToCommand(AKey, AShift);
    DoCommand(cmd, {});
  } catch (...) {
    RestartBlinking();
    throw;
  }
  RestartBlinking();
}

int TKwSynEdit::KeyToCommand(uint16_t& AKey, TShiftState AShift) {
  if (AKey == 0 || IsModifierKey(AKey)) return 0;
  const TShiftState mods = AShift & cShortcutModifiers;
  if (AKey == VK_TAB && mods == 0) {
    AKey = 0;
    return cCmdTabulationKey;
  }
  if (IsTextKey(AKey) && (mods == 0 || mods == ssShift)) return 0;
  if (!Keymap) {
    ShowMessage(u"Keymap not assigned: cannot input keys");
    return 0;
  }
  const int cmd = Keymap->GetCommandFromShortcut(ShortCut(AKey, mods));
  if (cmd <= 0) return 0;
  AKey = 0;
  return cmd;
}

void TKwSynEdit::KeyUp(uint16_t& AKey, TShiftState AShift) {
  if (OnKeyUp) OnKeyUp(*this, AKey, AShift);
}

void TKwSynEdit::UTF8KeyPress(std::string& AUtf8Char) {
  if (OnUTF8KeyPress) OnUTF8KeyPress(*this, AUtf8Char);
  if (AUtf8Char.empty()) return;
  const std::u16string text = Utf8ToUtf16(AUtf8Char);
  if (text.empty()) return;
  char32_t first = text[0];
  if (first >= 0xD800 && first <= 0xDBFF && text.size() > 1)
    first = 0x10000 + ((first - 0xD800) << 10) + (text[1] - 0xDC00);
  if (IsControlChar(first)) return;
  DoCommand(cCmdTyping, text);
  AUtf8Char.clear();
}

void TKwSynEdit::DoContextMenuKey() {
  TPopupMenu* menu = PopupText ? PopupText : PopupTextDefault.get();
  const TPixelPoint at = Host() ? Host()->ClientToScreen({0, 0}) : TPixelPoint{0, 0};
  PopupMenuAt(FServices.PopupMenu, *menu, at);
}

void TKwSynEdit::ShowMessage(const std::u16string& AText) {
  if (OnShowMessage)
    OnShowMessage(*this, AText);
  else
    std::cerr << Utf16ToUtf8(AText) << '\n';
}

void TKwSynEdit::DoCommand(int ACmd, std::u16string_view AText) {
  if (ACmd <= 0) return;
  // The events take the text as UTF-8; converted only when someone listens.
  std::string utf8;
  if (OnCommand || OnCommandAfter) utf8 = Utf16ToUtf8(AText);
  if (OnCommand) {
    bool handled = false;
    OnCommand(*this, ACmd, utf8, handled);
    if (handled) return;
  }
  ApplyCommandOutcome(FCommands->Run(ACmd, AText));
  if (OnCommandAfter) OnCommandAfter(*this, ACmd, utf8);
}

void TKwSynEdit::ApplyCommandOutcome(int AResults) {
  const int r = AResults;
  if (r & cOutcomeLayout) SetWrapFullRebuildNeeded();
  if (r & (cOutcomeText | cOutcomeLayout)) {
    WrapUpdateNeeded = true;
    UpdateWrapInfo();
  }
  if ((r & cOutcomeText) && OptMouseHideCursorOnType && Host()) {
    const TPixelPoint p = Host()->CursorPos();
    if (p.X >= RectMain.Left && p.X < RectMain.Right && p.Y >= RectMain.Top && p.Y < RectMain.Bottom)
      Host()->SetCursor(crNone);
  }
  SortCarets();
  RefreshCaretCoords();
  if (r & cOutcomeShowLeftmost) DoGotoCaret(2);
  if (r & cOutcomeShowRightmost) DoGotoCaret(3);
  if (r & cOutcomeShowFirst) DoGotoCaret(0);
  if (r & cOutcomeShowLast) DoGotoCaret(1);
  if (r & cOutcomeAnyCarets) {
    if (!(r & cOutcomeKeepBlock)) SelRect = {};
    FixCaretsInFolds();
    DoEventCarets();
  }
  if (r & cOutcomeText) {
    if (!(r & cOutcomeKeepBlock)) SelRect = {};
    DoEventChange();
  }
  if (r & cOutcomeScrolled) DoEventScroll();
  if (r & cOutcomeState) DoEventState();
  // A change repaints the rows it changed; a new layout, scrolling or a
  // mode repaints the whole view.
  if ((r & (cOutcomeLayout | cOutcomeScrolled | cOutcomeState)) || !FView->InvalidateChangedRows()) Update(false, true);
}

}  // namespace palimpa
