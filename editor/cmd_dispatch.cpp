// Keyboard input and command dispatch: keys become command codes through the
// key map, typed characters become the typing command, and DoCommand runs a
// command with its events, flag bits, result work and repetition.
#include <iostream>

#include "editor/commands.h"
#include "editor/syn_edit.h"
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

bool IsVerticalMove(int ACmd) {
  return ACmd == cCmdCaretLineUp || ACmd == cCmdCaretLineDown || ACmd == cCmdCaretLineUpSel ||
         ACmd == cCmdCaretLineDownSel;
}

}  // namespace

// Undo items take the carets as they stood before the command, also when a
// handler moves or drops carets before its first change (deleting the
// selection, keeping one caret per line). While the scope lives, the
// buffer's first request for carets (the snapshot of the step's first
// item) gets those; later requests (remembering the last edit's carets) get
// the current ones.
class TKwSynEdit::TCommandCaretsScope {
 public:
  explicit TCommandCaretsScope(TKwSynEdit& AEdit) : FStrings(AEdit.GetStrings()) {
    TKwPointArray points;
    AEdit.Carets.SaveToArray(points);
    FSaved = std::move(FStrings.OnCaretsGet);
    FStrings.OnCaretsGet = [this, points = std::move(points), first = true](TKwPointArray& APoints) mutable {
      if (first) {
        first = false;
        APoints = std::move(points);
      } else if (FSaved) {
        FSaved(APoints);
      }
    };
  }
  ~TCommandCaretsScope() { FStrings.OnCaretsGet = std::move(FSaved); }
  TCommandCaretsScope(const TCommandCaretsScope&) = delete;
  TCommandCaretsScope& operator=(const TCommandCaretsScope&) = delete;

 private:
  TKwStrings& FStrings;
  std::function<void(TKwPointArray&)> FSaved;
};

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
  // The popup layer answers the context-menu request at the top-left corner.
  bool handled = false;
  ContextPopup(0, 0, handled);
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
  VerticalMoveFlag = false;
  ShowCaretsNow();
  int res;
  {
    // Before the flag bits: undo gives back selections that they removed.
    TCommandCaretsScope carets(*this);
    ApplyCommandFlags(ACmd);
    res = RunCommandHandler(ACmd, AText);
  }
  // A text change moves the carets without the caret bit: the next line up
  // or down starts from where the caret now is, not from a column of
  // earlier vertical moves.
  if (res & cOutcomeText) Carets.UpdateSavedX(false);
  if ((res & cOutcomeText) && ACmd != cCmdRepeatLastTextCommand) {
    RepeatCmdCode = ACmd;
    RepeatCmdText.assign(AText.begin(), AText.end());
  }
  ApplyCommandOutcome(res);
  if (OnCommandAfter) OnCommandAfter(*this, ACmd, utf8);
}

void TKwSynEdit::ApplyCommandFlags(int ACmd) {
  if (ACmd & cCmdFlagSelKeep)
    for (int i = 0; i < Carets.Count(); ++i) {
      TKwCaretItem& c = *Carets.Items(i);
      if (c.EndY < 0) c.EndY = c.PosY;
      if (c.EndX < 0) c.EndX = c.PosX;
    }
  if (ACmd & cCmdFlagSelReset) DoSelectNone();
  if (ACmd & cCmdFlagCaret) {
    GetStrings().SetUndoSoftMark();
    Carets.UpdateSavedX(IsVerticalMove(ACmd));
  }
}

int TKwSynEdit::RunCommandHandler(int ACmd, std::u16string_view AText) {
  switch (ACmd) {
    // Scrolling to a caret and cancelling the selection need no handler:
    // the outcome does the work (the flag bit already removed selections).
    case cCmdScrollToCaretTop:
      return cOutcomeShowFirst;
    case cCmdScrollToCaretBottom:
      return cOutcomeShowLast;
    case cCmdScrollToCaretLeft:
      return cOutcomeShowLeftmost;
    case cCmdScrollToCaretRight:
      return cOutcomeShowRightmost;
    case cCmdSelectionCancelSelection:
      return cOutcomeCarets;
    case cCmdRepeatLastTextCommand: {
      // Copies: the nested command overwrites the remembered ones.
      const int code = RepeatCmdCode;
      const std::u16string text = RepeatCmdText;
      DoCommand(code, text);
      return 0;
    }

    case cCmdTyping:
      return DoCmdTextInsert(AText, false, OverwriteMode, false);
    case cCmdInsertTabChar:
      return DoCmdTextInsert(u"\t", false, OverwriteMode, false);
    case cCmdTabulationKey:
      return DoCmdTabKey();
    case cCmdDeleteCharLeftBackspace:
      return DoCmdBackspace();
    case cCmdDeleteCharRightDelete:
      return DoCmdDeleteKey();
    case cCmdInsertLineBreakEnter:
      return DoCmdLineBreak();
    case cCmdSelectionDeleteSelectedText:
      return DoCmdDeleteSelection();
    case cCmdDeleteToLineStart:
      return DoCmdDeleteToLineStart();
    case cCmdDeleteToLineEnd:
      return DoCmdDeleteToLineEnd();
    case cCmdDeleteToTextEnd:
      return DoCmdDeleteToTextEnd();
    case cCmdDeleteWordRight:
      return DoCmdDeleteWord(true);
    case cCmdDeleteWordLeft:
      return DoCmdDeleteWord(false);

    case cCmdClipboardCopy:
      return DoCmdCopy(false);
    case cCmdClipboardCopyAppend:
      return DoCmdCopy(true);
    case cCmdClipboardCut:
      return DoCmdCut();
    case cCmdClipboardPaste:
      return DoCmdPaste(false, false);
    case cCmdClipboardPasteSelect:
      return DoCmdPaste(false, true);
    case cCmdClipboardPasteKeepCaret:
      return DoCmdPaste(true, false);
    case cCmdClipboardPasteForceColumnBlock:
      return DoCmdPasteColumnBlock(false);
    case cCmdClipboardPasteForceColumnBlockKeepCaret:
      return DoCmdPasteColumnBlock(true);

    default:
      return RunMoreCommandHandlers(ACmd, AText);
  }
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
  Update(false, true);
}

void TKwSynEdit::ShiftCaretsAfterEditFrom(int AIndex, int AX, int AY, TPoint AShift, TPoint APosAfter, int AShiftBelowX,
                                          bool AJoinNext) {
  // The general shift visits every caret; with many carets on their own
  // lines an edit that keeps the line count touches only the carets of its
  // own line, so the walk stops at the first caret wholly below it.
  auto shiftPoint = [&](int32_t& X, int32_t& Y) {
    if (Y > AY) {
      if (AShift.Y == 0) return;
      if (Y == AY + 1) X += AShiftBelowX;
      Y += AShift.Y;
    } else if (Y == AY) {
      if (X < AX) return;
      // A point at the edit point (the end of a deleted range that another
      // selection starts at, a marker) goes where the edit ends.
      if (X == AX || AJoinNext) {
        X = APosAfter.X;
        Y = APosAfter.Y;
      } else if (AShift.Y != 0) {
        X = APosAfter.X + X - AX;
        Y += AShift.Y;
      } else {
        X += AShift.X;
      }
    } else {
      return;
    }
    if (X < 0) X = 0;
    if (Y < 0) Y = 0;
  };
  if (AX < 0 || AY < 0) return;
  for (TKwMarkers* list : {&Markers, &Attribs, &MarkedRange})
    for (auto& m : list->Raw()) shiftPoint(m.PosX, m.PosY);
  if (FShiftBatch || FShiftForward) {
    // An edit that changes the line count while every later caret lies on
    // later lines moves all of them by the same lines: noted once. A walk
    // from the last caret to the first applies the notes when it ends, one
    // from the first to the last to each caret as it comes to it.
    const TKwCaretItem* next = Carets.Items(AIndex + 1);
    const int32_t pending = FShiftForward ? FForwardShiftY : 0;
    if (AShift.Y != 0 && AShiftBelowX == 0 && !AJoinNext &&
        (!next || (next->PosY + pending > AY && (!next->HasAnchor() || next->EndY + pending > AY)))) {
      if (next && FShiftBatch) {
        FPendingShiftY[AIndex + 1] += AShift.Y;
        FPendingShifts = true;
      } else if (next) {
        FForwardShiftY += AShift.Y;
      }
      return;
    }
    if (FShiftBatch) FlushCaretShifts();
    if (FShiftForward)
      for (int i = AIndex + 1; i < Carets.Count(); ++i) TakeForwardShift(i);
    FForwardShiftY = 0;
  }
  for (int i = AIndex + 1; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (AShift.Y == 0 && c.PosY > AY && (!c.HasAnchor() || c.EndY > AY)) break;
    shiftPoint(c.PosX, c.PosY);
    if (c.HasAnchor()) shiftPoint(c.EndX, c.EndY);
  }
}

void TKwSynEdit::BeginCaretShifts() {
  FShiftBatch = true;
  FPendingShiftY.assign(static_cast<size_t>(Carets.Count()) + 1, 0);
  FPendingShifts = false;
}

// Applies the noted line moves: caret j moves by the sum of the moves noted
// at indexes up to j.
void TKwSynEdit::FlushCaretShifts() {
  if (!FShiftBatch || !FPendingShifts) return;
  FPendingShifts = false;
  int32_t sum = 0;
  const int n = std::min<int>(Carets.Count(), static_cast<int>(FPendingShiftY.size()));
  for (int i = 0; i < n; ++i) {
    sum += FPendingShiftY[i];
    FPendingShiftY[i] = 0;
    if (sum == 0) continue;
    TKwCaretItem& c = *Carets.Items(i);
    c.PosY = std::max(c.PosY + sum, 0);
    if (c.HasAnchor()) c.EndY = std::max(c.EndY + sum, 0);
  }
}

void TKwSynEdit::TakeForwardShift(int AIndex) {
  if (!FShiftForward || FForwardShiftY == 0) return;
  TKwCaretItem& c = *Carets.Items(AIndex);
  c.PosY = std::max(c.PosY + FForwardShiftY, 0);
  if (c.HasAnchor()) c.EndY = std::max(c.EndY + FForwardShiftY, 0);
}

void TKwSynEdit::EndCaretShifts() {
  FlushCaretShifts();
  FShiftBatch = false;
  FPendingShiftY.clear();
}

}  // namespace palimpa
