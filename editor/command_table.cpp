// Which handler runs for which command code. Codes without a handler
// give 0, as do codes of the application (2500 and up: its OnCommand
// handler takes them first). Each case returns its handler's cOutcome flags;
// 0 when nothing happened (undo with nothing to undo reports no change).
#include "editor/command_runner.h"
#include "editor/commands.h"
#include "editor/text_view.h"

namespace palimpa {

// Maps a command code to its handler and returns that handler's outcome flags to Run. Cases match
// the whole code, flag bits included, so the plain and selecting forms of a move are separate
// labels even where they share a handler. Run has already let ApplyCommandFlags anchor or remove
// selections, and handlers rely on that. Codes that need no handler of their own return an outcome
// at once or call the model or the host directly. Fold levels and mode toggles are matched by
// number range at the end, so their codes must stay contiguous.
int TKwCommandRunner::Dispatch(int ACmd, std::u16string_view AText) {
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
    // The code is 0xA0105, which includes cCmdFlagSelReset, so the selections are gone by now.
    // What is left is to report the carets as changed, without scrolling.
    case cCmdSelectionCancelSelection:
      return cOutcomeCarets;
    case cCmdRepeatLastTextCommand: {
      // Copies: the nested command overwrites the remembered ones.
      const int code = RepeatCmdCode;
      const std::u16string text = RepeatCmdText;
      // This goes through the host instead of calling Dispatch again, which would skip
      // ApplyCommandFlags: a repeated 0x200AD (delete to line start) needs its reset bit applied
      // first. Run does not remember the repeat command itself, so the stored code cannot lead
      // back here. Before the first text change the code is 0.
      FHost.DoCommand(code, text);
      // The nested command has its own outcome; 0 keeps Run from treating this outer command as a
      // text change too.
      return 0;
    }

    case cCmdTyping:
      return DoCmdTextInsert(AText, false, FModel.OverwriteMode, false);
    case cCmdInsertTabChar:
      return DoCmdTextInsert(u"\t", false, FModel.OverwriteMode, false);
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
    // The delete-to and delete-word codes contain 0x20000, so a selection is dropped before these
    // handlers run and does not reach them as text to delete. Backspace (152) and Delete (153)
    // lack that bit and still see the selection.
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
    // 0x203EB is 1003 plus the reset bit: the old selection is removed, not handed to the paste.
    // Plain paste (1000) has no flag bits and meets the selection intact.
    case cCmdClipboardPasteForceColumnBlock:
      return DoCmdPasteColumnBlock(false);
    case cCmdClipboardPasteForceColumnBlockKeepCaret:
      return DoCmdPasteColumnBlock(true);

    // ---- Caret movement ----
    case cCmdCaretCharLeft:
      // 0x80066 has the caret bit but no reset bit, unlike the other plain moves, so a selection
      // may still exist here. The argument tells the handler whether to extend it.
      return DoCmdCaretLeft(false);
    case cCmdCaretCharLeftSel:
      return DoCmdCaretLeft(true);
    case cCmdCaretCharRight:
      return DoCmdCaretRight(false);
    case cCmdCaretCharRightSel:
      return DoCmdCaretRight(true);
    case cCmdCaretLineUp:
    case cCmdCaretLineUpSel:
      return DoCmdCaretUpDown(false, 1, false);
    case cCmdCaretLineDown:
    case cCmdCaretLineDownSel:
      return DoCmdCaretUpDown(true, 1, false);
    case cCmdCaretPageUp:
    case cCmdCaretPageUpSel:
      // The page size is asked for when the command runs, so it follows the current size of the
      // view.
      return DoCmdCaretUpDown(false, FHost.GetPageLines(), FOptions.OptKeyPageKeepsRelativePos);
    case cCmdCaretPageDown:
    case cCmdCaretPageDownSel:
      return DoCmdCaretUpDown(true, FHost.GetPageLines(), FOptions.OptKeyPageKeepsRelativePos);
    case cCmdCaretToLineStart:
    case cCmdCaretToLineStartSel:
      return DoCmdCaretHome();
    case cCmdCaretToLineEnd:
    case cCmdCaretToLineEndSel:
      return DoCmdCaretEnd();
    case cCmdGoToTextBegin:
    case cCmdGoToTextBeginSel:
      return DoCmdGotoTextBegin();
    case cCmdGoToTextEnd:
    case cCmdGoToTextEndSel:
      return DoCmdGotoTextEnd();
    case cCmdGoToWordRight:
    case cCmdGoToWordRightSel:
      return DoCmdGotoWord(true);
    case cCmdGoToWordLeft:
    case cCmdGoToWordLeftSel:
      return DoCmdGotoWord(false);

    // ---- Keyboard column selection ----
    case cCmdColumnSelectUp:
      return DoCmdColumnSelectMove(cColumnSelUp);
    case cCmdColumnSelectDown:
      return DoCmdColumnSelectMove(cColumnSelDown);
    case cCmdColumnSelectLeft:
      return DoCmdColumnSelectMove(cColumnSelLeft);
    case cCmdColumnSelectRight:
      return DoCmdColumnSelectMove(cColumnSelRight);
    case cCmdColumnSelectPageUp:
      return DoCmdColumnSelectMove(cColumnSelPageUp);
    case cCmdColumnSelectPageDown:
      return DoCmdColumnSelectMove(cColumnSelPageDown);
    case cCmdColumnSelectToLineBegin:
      return DoCmdColumnSelectToEdge(false);
    case cCmdColumnSelectToLineEnd:
      return DoCmdColumnSelectToEdge(true);

    // ---- Scrolling, carets ----
    case cCmdScrollLineUp:
      return DoCmdScrollLines(-1);
    case cCmdScrollLineDown:
      return DoCmdScrollLines(1);
    case cCmdSelectionCancelCaretsSelectionDragDrop:
      return DoCmdCancelCarets();
    case cCmdGoToLastEditingPos:
      return DoCmdGotoLastEditingPos();
    case cCmdCaretsExtendDownALine:
      return DoCmdCaretsExtend(true, 1);
    case cCmdCaretsExtendDownAPage:
      return DoCmdCaretsExtend(true, FHost.GetPageLines());
    case cCmdCaretsExtendDownToEnd:
      // The line count is at least the distance from a caret to the last line, so it serves as "as
      // far as possible" without working out the distance per caret.
      return DoCmdCaretsExtend(true, Strings().Count());
    case cCmdCaretsExtendUpALine:
      return DoCmdCaretsExtend(false, 1);
    case cCmdCaretsExtendUpAPage:
      return DoCmdCaretsExtend(false, FHost.GetPageLines());
    case cCmdCaretsExtendUpToTop:
      return DoCmdCaretsExtend(false, Strings().Count());

    // ---- Selections ----
    case cCmdSelectionSelectAll:
      FModel.SelectWholeText();
      return cOutcomeShowLast;
    case cCmdSelectionInvertSelection:
      // Invert, split and extend (0x80108 to 0x8010A) carry the caret bit without the reset bit,
      // because they work from the existing selections. Adding the reset bit to their codes would
      // leave them nothing to work on.
      FModel.InvertSelections();
      return cOutcomeShowLast;
    case cCmdSelectionSplitSelectionIntoLines:
      FModel.SplitSelectionsToLines();
      return cOutcomeShowLast;
    case cCmdSelectionExtendSelectionByLine:
      FModel.ExtendSelectionsByLine();
      return cOutcomeShowLast;
    case cCmdSelectionSelectWordsAtCarets:
      // Here the code does have the reset bit, so words are picked from bare carets. The outcome
      // leaves the scroll position alone.
      FModel.SelectWordsAtCarets();
      return cOutcomeCarets;
    case cCmdSelectionSelectLinesAtCarets:
      FModel.SelectLinesAtCarets();
      return cOutcomeCarets;

    // ---- Lines, indent, case, trimming ----
    case cCmdDeleteLine:
      return DoCmdDeleteLines();
    case cCmdDuplicateLine:
      return DoCmdDuplicateLines();
    case cCmdMoveSelectedLinesUp:
      // 0x8010C keeps the selections, which tell the handler what to move. Inserting an empty line
      // (0xA010E) removes them first.
      return DoCmdMoveLines(false);
    case cCmdMoveSelectedLinesDown:
      return DoCmdMoveLines(true);
    case cCmdInsertEmptyLineAbove:
      return DoCmdInsertEmptyLine(false);
    case cCmdInsertEmptyLineBelow:
      return DoCmdInsertEmptyLine(true);
    case cCmdIndentSelection:
      return DoCmdIndent(true);
    case cCmdUnindentSelection:
      return DoCmdIndent(false);
    case cCmdConvertCaseLowerCase:
      return DoCmdChangeCase(cCaseLower);
    case cCmdConvertCaseUpperCase:
      return DoCmdChangeCase(cCaseUpper);
    case cCmdConvertCaseTitleCase:
      return DoCmdChangeCase(cCaseTitle);
    case cCmdConvertCaseInvertCase:
      return DoCmdChangeCase(cCaseInvert);
    case cCmdConvertCaseSentenceCase:
      return DoCmdChangeCase(cCaseSentence);
    case cCmdTrimSpacesLeft:
      return DoCmdTrimSpaces(0);
    case cCmdTrimSpacesRight:
      return DoCmdTrimSpaces(1);
    case cCmdTrimSpacesAll:
      return DoCmdTrimSpaces(2);
    case cCmdPerformUndo:
      return DoCmdUndo();
    case cCmdPerformRedo:
      return DoCmdRedo();

    // ---- Zoom ----
    case cCmdZoomIn:
      FHost.ZoomByFontStep(true);
      return cOutcomeState;
    case cCmdZoomOut:
      FHost.ZoomByFontStep(false);
      return cOutcomeState;

    // ---- Folding ----
    case cCmdFoldingUnfoldAll:
      return DoCmdFoldAll(false);
    case cCmdFoldingFoldAll:
      return DoCmdFoldAll(true);

    default:
      // The handler takes a level counted from 0: code 1031 gives 0 and code 1039 gives 8. The
      // comparison includes flag bits, so a fold code combined with one would not match.
      if (ACmd >= cCmdFoldingFoldLevel1 && ACmd <= cCmdFoldingFoldLevel9)
        return DoCmdFoldLevel(ACmd - cCmdFoldingFoldLevel1);
      // The toggle handler receives the code itself, not an offset, and passes on which of 300 to
      // 311 was meant. A new code placed inside this range would land here too.
      if (ACmd >= cCmdToggleInsertOverwriteMode && ACmd <= cCmdToggleShowMicroMap) return DoCmdToggle(ACmd);
      // An unknown code changes nothing here and is not remembered for repetition, but flag bits
      // it carries have already been applied by Run.
      return 0;
  }
}

}  // namespace palimpa
