// Command handlers of caret movement, scrolling, selections and the line,
// indent, case and mode commands: the dispatcher (cmd_dispatch.cpp) hands
// them every code it does not run itself.
#include "editor/commands.h"
#include "editor/syn_edit.h"

namespace palimpa {

// Zooming out stops at 6 points (a size below 7 does not shrink), so that
// the text stays legible.
void TKwSynEdit::ZoomByFontStep(bool AIn) {
  if (!OptAllowZooming) return;
  if (!AIn && Font.Size < 7) return;
  const int top = LineTop();
  Font.Size += AIn ? 1 : -1;
  SetLineTop(top);
  Update(false, true);
}

// Codes that arrive here: caret moves (cCmdCaret..., cCmdGoTo...), column
// selection (110..117), scrolling by lines (250, 251), the selection
// commands (cCmdSelection... but cancel-selection and delete-selected-text),
// line commands (171, 172, 0x8010C..0xA010F), indent (240, 241), undo and
// redo, toggles (300..311), case and trim (1020..1028), folding
// (1029..1039), 2001, 2003..2015, and any code >= 2500 (the application's,
// which its OnCommand handler takes first). Each case returns the cOutcome
// flags of its handler; 0 when nothing happened (undo with nothing to undo
// reports no change).
int TKwSynEdit::RunMoreCommandHandlers(int ACmd, std::u16string_view /*AText*/) {
  switch (ACmd) {
    // ---- Caret movement ----
    case cCmdCaretCharLeft:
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
      return DoCmdCaretUpDown(false, GetPageLines(), OptKeyPageKeepsRelativePos);
    case cCmdCaretPageDown:
    case cCmdCaretPageDownSel:
      return DoCmdCaretUpDown(true, GetPageLines(), OptKeyPageKeepsRelativePos);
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
      return DoCmdCaretsExtend(true, GetPageLines());
    case cCmdCaretsExtendDownToEnd:
      return DoCmdCaretsExtend(true, GetStrings().Count());
    case cCmdCaretsExtendUpALine:
      return DoCmdCaretsExtend(false, 1);
    case cCmdCaretsExtendUpAPage:
      return DoCmdCaretsExtend(false, GetPageLines());
    case cCmdCaretsExtendUpToTop:
      return DoCmdCaretsExtend(false, GetStrings().Count());

    // ---- Selections ----
    case cCmdSelectionSelectAll:
      SelectWholeText();
      return cOutcomeShowLast;
    case cCmdSelectionInvertSelection:
      InvertSelections();
      return cOutcomeShowLast;
    case cCmdSelectionSplitSelectionIntoLines:
      SplitSelectionsToLines();
      return cOutcomeShowLast;
    case cCmdSelectionExtendSelectionByLine:
      ExtendSelectionsByLine();
      return cOutcomeShowLast;
    case cCmdSelectionSelectWordsAtCarets:
      SelectWordsAtCarets();
      return cOutcomeCarets;
    case cCmdSelectionSelectLinesAtCarets:
      SelectLinesAtCarets();
      return cOutcomeCarets;

    // ---- Lines, indent, case, trimming ----
    case cCmdDeleteLine:
      return DoCmdDeleteLines();
    case cCmdDuplicateLine:
      return DoCmdDuplicateLines();
    case cCmdMoveSelectedLinesUp:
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
      ZoomByFontStep(true);
      return cOutcomeState;
    case cCmdZoomOut:
      ZoomByFontStep(false);
      return cOutcomeState;

    // ---- Folding ----
    case cCmdFoldingUnfoldAll:
      return DoCmdFoldAll(false);
    case cCmdFoldingFoldAll:
      return DoCmdFoldAll(true);

    default:
      if (ACmd >= cCmdFoldingFoldLevel1 && ACmd <= cCmdFoldingFoldLevel9)
        return DoCmdFoldLevel(ACmd - cCmdFoldingFoldLevel1);
      if (ACmd >= cCmdToggleInsertOverwriteMode && ACmd <= cCmdToggleShowMicroMap) return DoCmdToggle(ACmd);
      return 0;
  }
}

}  // namespace palimpa
