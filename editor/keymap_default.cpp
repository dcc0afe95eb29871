// The default key maps: the rows of the full editor's map and of the
// one-line editor's map, and the two shared maps filled from them.
#include <iterator>

#include "editor/commands.h"

namespace palimpa {

namespace {

// No default binds a chord: each key text is one single-key sequence.
const TKwDefaultKeyRow cDefaultRows[] = {
    {cCmdCaretCharLeft, "caret char left", "Left", ""},
    {cCmdCaretCharLeftSel, "caret char left + select", "Shift+Left", ""},
    {cCmdCaretCharRight, "caret char right", "Right", ""},
    {cCmdCaretCharRightSel, "caret char right + select", "Shift+Right", ""},
    {cCmdCaretLineUp, "caret line up", "Up", ""},
    {cCmdCaretLineUpSel, "caret line up + select", "Shift+Up", ""},
    {cCmdCaretLineDown, "caret line down", "Down", ""},
    {cCmdCaretLineDownSel, "caret line down + select", "Shift+Down", ""},
    {cCmdCaretToLineStart, "caret to line start", "Home", ""},
    {cCmdCaretToLineStartSel, "caret to line start + select", "Shift+Home", ""},
    {cCmdCaretToLineEnd, "caret to line end", "End", ""},
    {cCmdCaretToLineEndSel, "caret to line end + select", "Shift+End", ""},
    {cCmdCaretPageUp, "caret page up", "PgUp", ""},
    {cCmdCaretPageUpSel, "caret page up + select", "Shift+PgUp", ""},
    {cCmdCaretPageDown, "caret page down", "PgDn", ""},
    {cCmdCaretPageDownSel, "caret page down + select", "Shift+PgDn", ""},
    {cCmdColumnSelectLeft, "column select: left", "Shift+Alt+Left", ""},
    {cCmdColumnSelectRight, "column select: right", "Shift+Alt+Right", ""},
    {cCmdColumnSelectUp, "column select: up", "Shift+Alt+Up", ""},
    {cCmdColumnSelectDown, "column select: down", "Shift+Alt+Down", ""},
    {cCmdColumnSelectPageUp, "column select: page up", "Shift+Alt+PgUp", ""},
    {cCmdColumnSelectPageDown, "column select: page down", "Shift+Alt+PgDn", ""},
    {cCmdColumnSelectToLineBegin, "column select: to line begin", "Shift+Alt+Home", ""},
    {cCmdColumnSelectToLineEnd, "column select: to line end", "Shift+Alt+End", ""},
    {cCmdDeleteCharLeftBackspace, "delete char left (backspace)", "Bksp", ""},
    {cCmdDeleteCharRightDelete, "delete char right (delete)", "Del", ""},
    {cCmdInsertLineBreakEnter, "insert line-break (enter)", "Enter", ""},
    {cCmdTabulationKey, "tabulation key", "", ""},
    {cCmdInsertTabChar, "insert tab char", "", ""},
    {cCmdDeleteLine, "delete line", "Ctrl+Y", ""},
    {cCmdDuplicateLine, "duplicate line", "Ctrl+D", ""},
    {cCmdGoToTextBegin, "go to text begin", "Ctrl+Home", ""},
    {cCmdGoToTextBeginSel, "go to text begin + select", "Ctrl+Shift+Home", ""},
    {cCmdGoToTextEnd, "go to text end", "Ctrl+End", ""},
    {cCmdGoToTextEndSel, "go to text end + select", "Ctrl+Shift+End", ""},
    {cCmdGoToWordLeft, "go to word left", "Ctrl+Left", ""},
    {cCmdGoToWordLeftSel, "go to word left + select", "Ctrl+Shift+Left", ""},
    {cCmdGoToWordRight, "go to word right", "Ctrl+Right", ""},
    {cCmdGoToWordRightSel, "go to word right + select", "Ctrl+Shift+Right", ""},
    {cCmdSelectionSelectAll, "selection: select all", "Ctrl+A", ""},
    {cCmdSelectionDeleteSelectedText, "selection: delete selected text", "", ""},
    {cCmdSelectionInvertSelection, "selection: invert selection", "", ""},
    {cCmdSelectionSplitSelectionIntoLines, "selection: split selection into lines", "", ""},
    {cCmdSelectionExtendSelectionByLine, "selection: extend selection by line", "Ctrl+L", ""},
    {cCmdSelectionSelectWordsAtCarets, "selection: select words at carets", "", ""},
    {cCmdSelectionSelectLinesAtCarets, "selection: select lines at carets", "", ""},
    {cCmdSelectionCancelSelection, "selection: cancel selection", "", ""},
    {cCmdSelectionCancelCaretsSelectionDragDrop, "selection: cancel carets, selection, drag-drop", "Esc", ""},
    {cCmdToggleInsertOverwriteMode, "toggle insert/overwrite mode", "Ins", ""},
    {cCmdToggleReadOnlyMode, "toggle read-only mode", "Ctrl+Shift+R", ""},
    {cCmdToggleWordWrapMode, "toggle word-wrap mode", "Ctrl+U", ""},
    {cCmdToggleUnprintedCharsEnableAll, "toggle unprinted chars: enable all", "", ""},
    {cCmdToggleUnprintedCharsSpacesTabs, "toggle unprinted chars: spaces/tabs", "", ""},
    {cCmdToggleUnprintedCharsEnds, "toggle unprinted chars: ends", "", ""},
    {cCmdToggleUnprintedCharsEndDetails, "toggle unprinted chars: end details", "", ""},
    {cCmdToggleShowLineNumbers, "toggle show line numbers", "", ""},
    {cCmdToggleShowFoldingBar, "toggle show folding bar", "", ""},
    {cCmdToggleShowRuler, "toggle show ruler", "", ""},
    {cCmdToggleShowMiniMap, "toggle show mini-map", "", ""},
    {cCmdToggleShowMicroMap, "toggle show micro-map", "", ""},
    {cCmdDeleteWordLeft, "delete word left", "Ctrl+Bksp", ""},
    {cCmdDeleteWordRight, "delete word right", "Ctrl+Del", ""},
    {cCmdDeleteToLineStart, "delete to line start", "", ""},
    {cCmdDeleteToLineEnd, "delete to line end", "Ctrl+K", ""},
    {cCmdDeleteToTextEnd, "delete to text end", "", ""},
    {cCmdIndentSelection, "indent selection", "Ctrl+I", ""},
    {cCmdUnindentSelection, "unindent selection", "Shift+Tab", ""},
    {cCmdPerformUndo, "perform undo", "Ctrl+Z", ""},
    {cCmdPerformRedo, "perform redo", "Ctrl+Shift+Z", ""},
    {cCmdClipboardCopy, "clipboard: copy", "Ctrl+C", "Ctrl+Ins"},
    {cCmdClipboardCopyAppend, "clipboard: copy/append", "", ""},
    {cCmdClipboardCut, "clipboard: cut", "Ctrl+X", "Shift+Del"},
    {cCmdClipboardPaste, "clipboard: paste", "Ctrl+V", "Shift+Ins"},
    {cCmdClipboardPasteSelect, "clipboard: paste, select", "", ""},
    {cCmdClipboardPasteKeepCaret, "clipboard: paste, keep caret", "", ""},
    {cCmdClipboardPasteForceColumnBlock, "clipboard: paste, force column block", "", ""},
    {cCmdClipboardPasteForceColumnBlockKeepCaret, "clipboard: paste, force column block, keep caret", "", ""},
    {cCmdScrollLineUp, "scroll line up", "Ctrl+Up", ""},
    {cCmdScrollLineDown, "scroll line down", "Ctrl+Down", ""},
    {cCmdScrollToCaretTop, "scroll to caret, top", "", ""},
    {cCmdScrollToCaretBottom, "scroll to caret, bottom", "", ""},
    {cCmdScrollToCaretLeft, "scroll to caret, left", "", ""},
    {cCmdScrollToCaretRight, "scroll to caret, right", "", ""},
    {cCmdMoveSelectedLinesUp, "move selected lines up", "Alt+Up", ""},
    {cCmdMoveSelectedLinesDown, "move selected lines down", "Alt+Down", ""},
    {cCmdInsertEmptyLineAbove, "insert empty line above", "", ""},
    {cCmdInsertEmptyLineBelow, "insert empty line below", "", ""},
    {cCmdCaretsExtendUpALine, "carets extend: up a line", "", ""},
    {cCmdCaretsExtendUpAPage, "carets extend: up a page", "", ""},
    {cCmdCaretsExtendUpToTop, "carets extend: up to top", "", ""},
    {cCmdCaretsExtendDownALine, "carets extend: down a line", "", ""},
    {cCmdCaretsExtendDownAPage, "carets extend: down a page", "", ""},
    {cCmdCaretsExtendDownToEnd, "carets extend: down to end", "", ""},
    {cCmdZoomIn, "zoom in", "", ""},
    {cCmdZoomOut, "zoom out", "", ""},
    {cCmdConvertCaseLowerCase, "convert case: lower case", "", ""},
    {cCmdConvertCaseUpperCase, "convert case: upper case", "", ""},
    {cCmdConvertCaseTitleCase, "convert case: title case", "", ""},
    {cCmdConvertCaseInvertCase, "convert case: invert case", "", ""},
    {cCmdConvertCaseSentenceCase, "convert case: sentence case", "", ""},
    {cCmdTrimSpacesLeft, "trim spaces: left", "", ""},
    {cCmdTrimSpacesRight, "trim spaces: right", "", ""},
    {cCmdTrimSpacesAll, "trim spaces: all", "", ""},
    {cCmdRepeatLastTextCommand, "repeat last text command", "", ""},
    {cCmdGoToLastEditingPos, "go to last editing pos", "", ""},
    {cCmdFoldingFoldAll, "folding: fold all", "", ""},
    {cCmdFoldingUnfoldAll, "folding: unfold all", "", ""},
    {cCmdFoldingFoldLevel1, "folding: fold level 1", "", ""},
    {cCmdFoldingFoldLevel2, "folding: fold level 2", "", ""},
    {cCmdFoldingFoldLevel3, "folding: fold level 3", "", ""},
    {cCmdFoldingFoldLevel4, "folding: fold level 4", "", ""},
    {cCmdFoldingFoldLevel5, "folding: fold level 5", "", ""},
    {cCmdFoldingFoldLevel6, "folding: fold level 6", "", ""},
    {cCmdFoldingFoldLevel7, "folding: fold level 7", "", ""},
    {cCmdFoldingFoldLevel8, "folding: fold level 8", "", ""},
    {cCmdFoldingFoldLevel9, "folding: fold level 9", "", ""},
};

// The codes of the full table except 2005; five names differ from it (the
// line break and the four "blocked" moves, kept so that the keys do nothing
// surprising in one line).
const TKwDefaultKeyRow cComboRows[] = {
    {cCmdCaretCharLeft, "caret char left", "Left", ""},
    {cCmdCaretCharLeftSel, "caret char left + select", "Shift+Left", ""},
    {cCmdCaretCharRight, "caret char right", "Right", ""},
    {cCmdCaretCharRightSel, "caret char right + select", "Shift+Right", ""},
    {cCmdCaretToLineStart, "caret to line start", "Home", ""},
    {cCmdCaretToLineStartSel, "caret to line start + select", "Shift+Home", ""},
    {cCmdCaretToLineEnd, "caret to line end", "End", ""},
    {cCmdCaretToLineEndSel, "caret to line end + select", "Shift+End", ""},
    {cCmdDeleteCharLeftBackspace, "delete char left (backspace)", "Bksp", ""},
    {cCmdDeleteCharRightDelete, "delete char right (delete)", "Del", ""},
    {cCmdInsertLineBreakEnter, "insert line-break (enter, ctrl+enter)", "Enter", "Ctrl+Enter"},
    {cCmdTabulationKey, "tabulation key", "", ""},
    {cCmdGoToWordLeft, "go to word left", "Ctrl+Left", ""},
    {cCmdGoToWordLeftSel, "go to word left + select", "Ctrl+Shift+Left", ""},
    {cCmdGoToWordRight, "go to word right", "Ctrl+Right", ""},
    {cCmdGoToWordRightSel, "go to word right + select", "Ctrl+Shift+Right", ""},
    {cCmdSelectionSelectAll, "selection: select all", "Ctrl+A", ""},
    {cCmdSelectionDeleteSelectedText, "selection: delete selected text", "", ""},
    {cCmdToggleInsertOverwriteMode, "toggle insert/overwrite mode", "Ins", ""},
    {cCmdDeleteWordLeft, "delete word left", "Ctrl+Bksp", ""},
    {cCmdDeleteWordRight, "delete word right", "Ctrl+Del", ""},
    {cCmdPerformUndo, "perform undo", "Ctrl+Z", ""},
    {cCmdPerformRedo, "perform redo", "Ctrl+Shift+Z", ""},
    {cCmdClipboardCopy, "clipboard: copy", "Ctrl+C", "Ctrl+Ins"},
    {cCmdClipboardCopyAppend, "clipboard: copy/append", "", ""},
    {cCmdClipboardCut, "clipboard: cut", "Ctrl+X", "Shift+Del"},
    {cCmdClipboardPaste, "clipboard: paste", "Ctrl+V", "Shift+Ins"},
    {cCmdComboboxRecentItemsMenu, "combobox: recent items menu", "Alt+Down", "Ctrl+Down"},
    {cCmdCaretLineUp, "blocked: caret line up", "Up", ""},
    {cCmdCaretLineDown, "blocked: caret line down", "Down", ""},
    {cCmdCaretPageUp, "blocked: caret page up", "PgUp", ""},
    {cCmdCaretPageDown, "blocked: caret page down", "PgDn", ""},
};

// Turns table rows into key map items, one item per row and in table order. The order matters when
// two rows share a key, because GetCommandFromShortcut takes the first match, and when two share a
// command, because IndexOf does the same. ARows arrives as a bare pointer, so ACount must be the
// true length of the table; nothing in the rows marks the end. Right after the call, item i of the
// map stands for row i, which holds until something is added or deleted.
void FillFromRows(TKwKeymap& AKeymap, const TKwDefaultKeyRow* ARows, int ACount) {
  // Filling replaces and does not merge: items the caller had added or rebound are gone
  // afterwards. Without this step a second fill would append every row again, and the old items,
  // being first, would go on answering the lookups. Keys already in History are kept, so a caller
  // that wants a fresh start clears them itself.
  AKeymap.Clear();
  for (int i = 0; i < ACount; ++i) {
    const TKwDefaultKeyRow& r = ARows[i];
    // Both key texts are dereferenced, so a row must use "" and not a null pointer for no key. The
    // two texts are alternatives, not a chord: the copy row gives Keys1 = {Ctrl+C, 0, 0} and Keys2
    // = {Ctrl+Ins, 0, 0}, and either key runs the command. A row without keys, such as the one for
    // the tabulation key, still becomes an item, so the command can be found by code and bound
    // later, but IsMatchingKey rejects its empty sequences. A second text counts only beside a
    // first one; alone it would fall through to the last branch and be ignored.
    if (*r.Keys1 && *r.Keys2)
      AKeymap.Add(r.Command, r.Name, {r.Keys1}, {r.Keys2});
    else if (*r.Keys1)
      AKeymap.Add(r.Command, r.Name, {r.Keys1});
    else
      AKeymap.Add(r.Command, r.Name, {});
  }
}

}  // namespace

// Gives read access to the rows themselves, without building a map, for code that needs the
// built-in names and keys whatever the user has changed in a live map. The table has static
// storage: the pointer stays valid for the whole run and is not to be freed. Reading must stop at
// ACount, as there is no closing row.
const TKwDefaultKeyRow* DefaultKeyRows(int& ACount) {
  // std::size takes the length from the array type, so a row added to the table is counted without
  // a change here. It has to be applied to the array itself, since a pointer to the rows no longer
  // carries the length. The cast is there because the result is unsigned while the counts in this
  // code are int.
  ACount = static_cast<int>(std::size(cDefaultRows));
  return cDefaultRows;
}

// Same contract as DefaultKeyRows, for the one-line table. The rows of the two tables do not line
// up by index, so they have to be matched by Command. The same key may also mean different things:
// Ctrl+Down scrolls by a line in the full table and opens the recent items menu here, and Alt+Down
// moves the selected lines there but opens that menu here.
const TKwDefaultKeyRow* ComboKeyRows(int& ACount) {
  ACount = static_cast<int>(std::size(cComboRows));
  return cComboRows;
}

// Works on any map, not just the shared one, so it can set up a private map or put a changed one
// back to the defaults. The caller's map object stays the same, but pointers obtained from Items
// before the call are no longer valid.
void FillDefaultKeymap(TKwKeymap& AKeymap) {
  FillFromRows(AKeymap, cDefaultRows, static_cast<int>(std::size(cDefaultRows)));
}

// The "blocked" rows carry the ordinary caret codes, so pressing Up in this map still yields
// cCmdCaretLineUp and not 0. The key therefore counts as recognised, which clears the history
// instead of adding to it; ignoring the move is left to whoever executes the command.
void FillComboKeymap(TKwKeymap& AKeymap) { FillFromRows(AKeymap, cComboRows, static_cast<int>(std::size(cComboRows))); }

// Function-local statics: filled on first use, so no order of static
// initialisation between units matters.
TKwKeymap& EditorKeymap() {
  // The lambda is called on the spot and runs once. It is needed because FillDefaultKeymap works
  // on an existing map, while a static needs a single initialising expression; this way the map is
  // complete before any caller can see it.
  static TKwKeymap map = [] {
    TKwKeymap m;
    FillDefaultKeymap(m);
    return m;
  }();
  return map;
}

// A separate object from the full editor's map, with its own items and its own History, so
// rebinding a key or starting a chord in one does not touch the other.
TKwKeymap& OneLineKeymap() {
  static TKwKeymap map = [] {
    TKwKeymap m;
    FillComboKeymap(m);
    return m;
  }();
  // Callers get the one shared object and not a copy: a change made through this reference is seen
  // by everything else that uses the map, and keys pressed in one place can complete a chord in
  // another, because History lives in the map. Code that wants bindings of its own fills a
  // separate TKwKeymap with FillComboKeymap.
  return map;
}

}  // namespace palimpa
