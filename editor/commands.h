// Editor command codes, the flag bits a code may carry, the result flags
// that every command handler returns, and the default key maps.
//
// A code below 2500 is a command number plus flag bits: cCmdFlagCaret marks
// a caret movement (a new undo step starts with the next change),
// cCmdFlagSelKeep anchors every caret first so that the move extends a
// selection, cCmdFlagSelReset removes all selections first. Codes from 2500
// up belong to the application.
#pragma once

#include <string_view>

#include "editor/keymap.h"

namespace palimpa {

// ---- Flag bits of a command code ----
inline constexpr int cCmdFlagSelKeep = 0x10000;
inline constexpr int cCmdFlagSelReset = 0x20000;
inline constexpr int cCmdFlagCaret = 0x80000;

// ---- Result flags of a command handler (0: nothing changed) ----
inline constexpr int cOutcomeText = 0x1;            // the text changed
inline constexpr int cOutcomeLayout = 0x2;          // the line layout changed (folding)
inline constexpr int cOutcomeCarets = 0x4;          // carets moved; no scrolling
inline constexpr int cOutcomeShowLeftmost = 0x8;    // carets moved; scroll to the leftmost caret
inline constexpr int cOutcomeShowFirst = 0x10;      // carets moved; scroll to the first caret
inline constexpr int cOutcomeShowRightmost = 0x20;  // carets moved; scroll to the rightmost caret
inline constexpr int cOutcomeShowLast = 0x40;       // carets moved; scroll to the last caret
inline constexpr int cOutcomeKeepBlock = 0x80;      // keep the column selection SelRect
inline constexpr int cOutcomeScrolled = 0x100;      // the view scrolled
inline constexpr int cOutcomeState = 0x200;         // an option or mode changed
// Any of the flags saying that carets moved.
inline constexpr int cOutcomeAnyCarets =
    cOutcomeCarets | cOutcomeShowLeftmost | cOutcomeShowFirst | cOutcomeShowRightmost | cOutcomeShowLast;

// ---- Column selection by keyboard ----
inline constexpr int cCmdColumnSelectUp = 110;
inline constexpr int cCmdColumnSelectDown = 111;
inline constexpr int cCmdColumnSelectLeft = 112;
inline constexpr int cCmdColumnSelectRight = 113;
inline constexpr int cCmdColumnSelectToLineBegin = 114;
inline constexpr int cCmdColumnSelectToLineEnd = 115;
inline constexpr int cCmdColumnSelectPageUp = 116;
inline constexpr int cCmdColumnSelectPageDown = 117;

// ---- Typing and deletion ----
inline constexpr int cCmdTyping = 150;
inline constexpr int cCmdInsertTabChar = 151;
inline constexpr int cCmdDeleteCharLeftBackspace = 152;
inline constexpr int cCmdDeleteCharRightDelete = 153;
inline constexpr int cCmdInsertLineBreakEnter = 154;
inline constexpr int cCmdTabulationKey = 155;
inline constexpr int cCmdSelectionDeleteSelectedText = 170;
inline constexpr int cCmdDeleteLine = 171;
inline constexpr int cCmdDuplicateLine = 172;
inline constexpr int cCmdDeleteToLineStart = 0x200AD;
inline constexpr int cCmdDeleteToLineEnd = 0x200AE;
inline constexpr int cCmdDeleteToTextEnd = 0x200AF;
inline constexpr int cCmdDeleteWordRight = 0x200B0;
inline constexpr int cCmdDeleteWordLeft = 0x200B1;

// ---- Indent, undo ----
inline constexpr int cCmdIndentSelection = 240;
inline constexpr int cCmdUnindentSelection = 241;
inline constexpr int cCmdPerformUndo = 0x200EB;
inline constexpr int cCmdPerformRedo = 0x200EC;

// ---- Scrolling ----
inline constexpr int cCmdScrollLineUp = 250;
inline constexpr int cCmdScrollLineDown = 251;
inline constexpr int cCmdScrollToCaretTop = 252;
inline constexpr int cCmdScrollToCaretBottom = 253;
inline constexpr int cCmdScrollToCaretLeft = 254;
inline constexpr int cCmdScrollToCaretRight = 255;

// ---- Toggles ----
inline constexpr int cCmdToggleInsertOverwriteMode = 300;
inline constexpr int cCmdToggleReadOnlyMode = 301;
inline constexpr int cCmdToggleWordWrapMode = 302;
inline constexpr int cCmdToggleUnprintedCharsEnableAll = 303;
inline constexpr int cCmdToggleUnprintedCharsSpacesTabs = 304;
inline constexpr int cCmdToggleUnprintedCharsEnds = 305;
inline constexpr int cCmdToggleUnprintedCharsEndDetails = 306;
inline constexpr int cCmdToggleShowLineNumbers = 307;
inline constexpr int cCmdToggleShowFoldingBar = 308;
inline constexpr int cCmdToggleShowRuler = 309;
inline constexpr int cCmdToggleShowMiniMap = 310;
inline constexpr int cCmdToggleShowMicroMap = 311;

// ---- Clipboard ----
inline constexpr int cCmdClipboardPaste = 1000;
inline constexpr int cCmdClipboardPasteSelect = 1001;
inline constexpr int cCmdClipboardPasteKeepCaret = 1002;
inline constexpr int cCmdClipboardPasteForceColumnBlock = 0x203EB;
inline constexpr int cCmdClipboardPasteForceColumnBlockKeepCaret = 0x203EC;
inline constexpr int cCmdClipboardCopy = 1006;
inline constexpr int cCmdClipboardCopyAppend = 1007;
inline constexpr int cCmdClipboardCut = 1008;

// ---- Case conversion and trimming (1025 is not used) ----
inline constexpr int cCmdConvertCaseLowerCase = 1020;
inline constexpr int cCmdConvertCaseUpperCase = 1021;
inline constexpr int cCmdConvertCaseTitleCase = 1022;
inline constexpr int cCmdConvertCaseInvertCase = 1023;
inline constexpr int cCmdConvertCaseSentenceCase = 1024;
inline constexpr int cCmdTrimSpacesLeft = 1026;
inline constexpr int cCmdTrimSpacesRight = 1027;
inline constexpr int cCmdTrimSpacesAll = 1028;

// ---- Folding ----
inline constexpr int cCmdFoldingUnfoldAll = 1029;
inline constexpr int cCmdFoldingFoldAll = 1030;
inline constexpr int cCmdFoldingFoldLevel1 = 1031;
inline constexpr int cCmdFoldingFoldLevel2 = 1032;
inline constexpr int cCmdFoldingFoldLevel3 = 1033;
inline constexpr int cCmdFoldingFoldLevel4 = 1034;
inline constexpr int cCmdFoldingFoldLevel5 = 1035;
inline constexpr int cCmdFoldingFoldLevel6 = 1036;
inline constexpr int cCmdFoldingFoldLevel7 = 1037;
inline constexpr int cCmdFoldingFoldLevel8 = 1038;
inline constexpr int cCmdFoldingFoldLevel9 = 1039;

// ---- Carets, repetition, zoom, recent items, last editing position ----
inline constexpr int cCmdSelectionCancelCaretsSelectionDragDrop = 2001;
inline constexpr int cCmdRepeatLastTextCommand = 2002;
inline constexpr int cCmdZoomIn = 2003;
inline constexpr int cCmdZoomOut = 2004;
inline constexpr int cCmdComboboxRecentItemsMenu = 2005;
inline constexpr int cCmdGoToLastEditingPos = 2006;
inline constexpr int cCmdCaretsExtendDownALine = 2010;
inline constexpr int cCmdCaretsExtendDownAPage = 2011;
inline constexpr int cCmdCaretsExtendDownToEnd = 2012;
inline constexpr int cCmdCaretsExtendUpALine = 2013;
inline constexpr int cCmdCaretsExtendUpAPage = 2014;
inline constexpr int cCmdCaretsExtendUpToTop = 2015;

// ---- Caret movement (0x80000 + 100..107, 200..203) ----
inline constexpr int cCmdCaretLineUp = 0xA0064;
inline constexpr int cCmdCaretLineUpSel = 0x90064;
inline constexpr int cCmdCaretLineDown = 0xA0065;
inline constexpr int cCmdCaretLineDownSel = 0x90065;
inline constexpr int cCmdCaretCharLeft = 0x80066;
inline constexpr int cCmdCaretCharLeftSel = 0x90066;
inline constexpr int cCmdCaretCharRight = 0x80067;
inline constexpr int cCmdCaretCharRightSel = 0x90067;
inline constexpr int cCmdCaretToLineStart = 0xA0068;
inline constexpr int cCmdCaretToLineStartSel = 0x90068;
inline constexpr int cCmdCaretToLineEnd = 0xA0069;
inline constexpr int cCmdCaretToLineEndSel = 0x90069;
inline constexpr int cCmdCaretPageUp = 0xA006A;
inline constexpr int cCmdCaretPageUpSel = 0x9006A;
inline constexpr int cCmdCaretPageDown = 0xA006B;
inline constexpr int cCmdCaretPageDownSel = 0x9006B;
inline constexpr int cCmdGoToTextBegin = 0xA00C8;
inline constexpr int cCmdGoToTextBeginSel = 0x900C8;
inline constexpr int cCmdGoToTextEnd = 0xA00C9;
inline constexpr int cCmdGoToTextEndSel = 0x900C9;
inline constexpr int cCmdGoToWordRight = 0xA00CA;
inline constexpr int cCmdGoToWordRightSel = 0x900CA;
inline constexpr int cCmdGoToWordLeft = 0xA00CB;
inline constexpr int cCmdGoToWordLeftSel = 0x900CB;

// ---- Selection and line moves (0x80000 + 260..271) ----
inline constexpr int cCmdSelectionSelectAll = 0xA0104;
inline constexpr int cCmdSelectionCancelSelection = 0xA0105;
inline constexpr int cCmdSelectionSelectWordsAtCarets = 0xA0106;
inline constexpr int cCmdSelectionSelectLinesAtCarets = 0xA0107;
inline constexpr int cCmdSelectionInvertSelection = 0x80108;
inline constexpr int cCmdSelectionSplitSelectionIntoLines = 0x80109;
inline constexpr int cCmdSelectionExtendSelectionByLine = 0x8010A;
inline constexpr int cCmdMoveSelectedLinesUp = 0x8010C;
inline constexpr int cCmdMoveSelectedLinesDown = 0x8010D;
inline constexpr int cCmdInsertEmptyLineAbove = 0xA010E;
inline constexpr int cCmdInsertEmptyLineBelow = 0xA010F;

// ---- Clipboard formats ----
// The private format that marks a copied column block; readers test only
// whether it is present, the block's text is the plain text.
inline constexpr std::string_view cClipboardBlockFormat = "Application/X-Zul-KwSynEdit-Block";
// Its 4-byte payload.
inline constexpr std::string_view cClipboardBlockPayload{"\x00\x10\x00\x00", 4};

// ---- Default key maps ----

// One row of a default key table: up to one single-key sequence in each of
// the two key slots ("" for none), as key texts of the key map.
struct TKwDefaultKeyRow {
  int Command;
  const char* Name;
  const char* Keys1;
  const char* Keys2;
};

// The rows of the full editor's and of the one-line editor's default maps,
// in the order in which they are added (lookup and lists follow it).
const TKwDefaultKeyRow* DefaultKeyRows(int& ACount);
const TKwDefaultKeyRow* ComboKeyRows(int& ACount);

// Clear, then one item per row of the table.
void FillDefaultKeymap(TKwKeymap& AKeymap);
void FillComboKeymap(TKwKeymap& AKeymap);

// The shared map of one-line editors (filled on first use). The shared map
// of full editors is EditorKeymap() (keymap.h), filled the same way.
TKwKeymap& OneLineKeymap();

}  // namespace palimpa
