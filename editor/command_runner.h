// The editor's command handlers: typing and deletion, the clipboard, caret
// movement and scrolling, keyboard column selection, selections, the line,
// indent, case and mode commands. The runner sees the editor only through
// TKwCommandHost: the buffer, carets and selections (the edit model), rows
// and pixels (the display rows and the text view), the options, and the few
// editor operations a command may start. Every handler returns the outcome
// flags (cOutcome..., commands.h) that tell the editor what to do after it.
//
// A new command: its code in commands.h, a case in command_table.cpp that
// calls its handler, the handler here, in the cmd_*.cpp file of its kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/caret_shifts.h"
#include "editor/display_rows.h"
#include "editor/edit_model.h"
#include "editor/editor_options.h"
#include "platform/base/clipboard.h"

namespace palimpa {

class TKwTextView;

class TKwCommandHost {
 public:
  virtual TKwEditModel& Model() = 0;
  virtual TKwDisplayRows& Rows() = 0;
  virtual TKwTextView& View() = 0;
  virtual const TKwEditorOptions& Options() const = 0;
  virtual TClipboard* Clipboard() const = 0;
  virtual bool OneLine() const = 0;
  // The editor operations of those names.
  virtual void DoCommand(int ACmd, std::u16string_view AText) = 0;
  virtual void UpdateWrapInfo() = 0;
  virtual int GetPageLines() const = 0;
  virtual void DoGotoCaret(int AEdge) = 0;
  virtual void ZoomByFontStep(bool AIn) = 0;
  virtual void DoFoldAllRanges(bool AFold) = 0;
  virtual void FoldToLevel(int ALevel) = 0;
  // The mode toggles (commands 300 to 311).
  virtual void ToggleMode(int ACmd) = 0;

 protected:
  ~TKwCommandHost() = default;
};

class TKwCommandRunner {
 public:
  explicit TKwCommandRunner(TKwCommandHost& AHost);
  TKwCommandRunner(const TKwCommandRunner&) = delete;
  TKwCommandRunner& operator=(const TKwCommandRunner&) = delete;

  // The last command that changed the text, and its text.
  int RepeatCmdCode = 0;
  std::u16string RepeatCmdText;

  // Runs one command (its events are the editor's): the flag bits, the
  // handler, the bookkeeping of text changes; the handler's outcome flags.
  int Run(int ACmd, std::u16string_view AText);

  // ---- Typing and deletion (cmd_typing.cpp) ----
  int DoCmdTextInsert(std::u16string_view AText, bool AKeepCaret, bool AOverwrite, bool ASelectThen);
  int DoCmdTabKey();
  int DoCmdTabSpaces(bool AOverwrite);
  int DoCmdBackspace();
  int DoCmdDeleteKey();
  int DoCmdDeleteLeft(int ACount, bool AAllowUnindent);
  int DoCmdDeleteRight(int ACount);
  int DoCmdDeleteSelection();
  int DoCmdLineBreak();
  int DoCmdDeleteToLineStart();
  int DoCmdDeleteToLineEnd();
  int DoCmdDeleteToTextEnd();
  int DoCmdDeleteWord(bool ARight);
  // -1, or the column that backspace at (AX, ALine) unindents to.
  int GetUnindentColumn(int AX, int ALine) const;
  // The indentation that a line break at (AX, ALine) starts the new line
  // with; throws std::runtime_error "Unknown autoindent-kind".
  std::u16string BuildNewLineIndent(int AX, int ALine) const;
  void DoReplaceSelectionOnTyping();

  // ---- Clipboard (cmd_clipboard.cpp) ----
  int DoCmdCopy(bool AAppend);
  int DoCmdCut();
  int DoCmdPaste(bool AKeepCaret, bool ASelectThen);
  int DoCmdPasteColumnBlock(bool AKeepCaret);
  std::u16string GetTextForClipboard() const;
  int DoPasteColumnBlockText(std::u16string_view AText, bool AKeepCaret);

  // ---- Caret movement and scrolling (cmd_moves.cpp) ----
  enum TKwColumnSelectKind : uint8_t {
    cColumnSelUp = 0,
    cColumnSelDown,
    cColumnSelLeft,
    cColumnSelRight,
    cColumnSelPageUp,
    cColumnSelPageDown,
  };
  int DoCmdCaretLeft(bool ASelecting);
  int DoCmdCaretRight(bool ASelecting);
  int DoCmdCaretUpDown(bool ADown, int ALines, bool AKeepRelative);
  int DoCmdCaretHome();
  int DoCmdCaretEnd();
  int DoCmdGotoTextBegin();
  int DoCmdGotoTextEnd();
  int DoCmdGotoWord(bool ARight);
  void GetColumnSelectPoints(TPoint& P1, TPoint& P2) const;
  int DoCmdColumnSelectMove(TKwColumnSelectKind AKind);
  int DoCmdColumnSelectToEdge(bool AToEnd);
  int DoCmdScrollLines(int ADelta);
  int DoCmdCancelCarets();
  int DoCmdGotoLastEditingPos();
  int DoCmdCaretsExtend(bool ADown, int ALines);

  // ---- Line, indent, case and mode commands (cmd_lines.cpp) ----
  enum TKwCaseConvert : uint8_t { cCaseLower = 0, cCaseUpper, cCaseTitle, cCaseInvert, cCaseSentence };
  // Deletes the lines that carry carets or selections.
  int DoCmdDeleteLines();
  int DoCmdDuplicateLines();
  int DoCmdMoveLines(bool ADown);
  int DoCmdInsertEmptyLine(bool ABelow);
  // Indents (AIndent) or unindents the selected lines or the column block.
  int DoCmdIndent(bool AIndent);
  int DoCmdChangeCase(TKwCaseConvert AKind);
  // AMode 0 leading, 1 trailing, 2 both.
  int DoCmdTrimSpaces(int AMode);
  int DoCmdUndo();
  int DoCmdRedo();
  int DoCmdFoldAll(bool AFold);
  int DoCmdFoldLevel(int ALevel);
  // Commands 300 to 311.
  int DoCmdToggle(int ACmd);

 private:
  // Which handler runs for a code (command_table.cpp); 0 for a code
  // without one.
  int Dispatch(int ACmd, std::u16string_view AText);
  void ApplyCommandFlags(int ACmd);
  // The wrap row a caret is painted on.
  int CaretRowOf(int AX, int AY) const;
  // Where a vertical move by ADeltaY pixels from the top of row ARow at
  // pixel column APixelX lands.
  TPoint VerticalMoveTarget(int ARow, int APixelX, int64_t ADeltaY, bool& AEndOfWrapped) const;
  // One caret without selection at column AX of ALines lines from AY, less
  // AInsertedBefore[i] on line AY + i when that list is not empty.
  void PlaceCaretColumn(int AX, int AY, int ALines, const std::vector<int>& AInsertedBefore);

  TKwStrings& Strings() const { return FModel.GetStrings(); }
  TKwDisplayRows& Rows() const { return FHost.Rows(); }
  TKwTextView& View() const { return FHost.View(); }

  TKwCommandHost& FHost;
  TKwEditModel& FModel;
  TKwCarets& Carets;
  TRect& SelRect;
  const TKwEditorOptions& FOptions;
  TKwCaretShifts FShifts;
};

}  // namespace palimpa
