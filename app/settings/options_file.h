// The options files: user.json read at start and on reload, "lexer
// <name>.json" for the documents of one lexer, and filetypes.json that maps
// file names and extensions to lexers. Reading never writes; a file that does
// not parse is reported and nothing of it is taken.
#pragma once

#include <string>
#include <vector>

#include "app/settings/option_records.h"

namespace palimpa {

class TKwSynEdit;

struct TOptionsLoadResult {
  // False when the file did not parse (already reported with MsgBox).
  bool Parsed = true;
  // Keys whose value did not convert and so kept the current value, for the
  // caller to report once (the status bar).
  std::vector<std::string> BadValues;
};

// Reads one options file: interface keys into AUi, editor keys into AEditor
// (AppEditorOps for user.json, a private copy for a lexer's file), in the
// fixed reading order, with the read ranges applied. A missing file changes
// nothing; a file that does not parse shows "Error in config file" with the
// file name and the parser's message, and changes nothing.
TOptionsLoadResult LoadOptions(const std::string& AFileName, TEditorOps& AEditor, TUiOps& AUi = AppUiOps);
// Every key in the order LoadOptions reads them.
const std::vector<std::string>& OptionsReadOrder();

// What applying options needs of a document frame; the frame implements it.
class TFrameOptionsTarget {
 public:
  virtual ~TFrameOptionsTarget() = default;
  virtual TKwSynEdit& Editor1() = 0;
  virtual TKwSynEdit& Editor2() = 0;
  virtual bool Splitted() const = 0;
  // The name of the frame's lexer, empty without one.
  virtual std::string LexerName() const = 0;
  // Hands the three lexer options to the frame's lexer adapter.
  virtual void SetAdapterOptions(bool ADynamicHilite, int ADynamicHiliteMaxLines, bool ALineSeparators) = 0;
  virtual void UpdateStatusbar() = 0;
};

// Copies a record into both editors of the frame (AApplyViewOps as in
// EditorApplyOps), gives the adapter its options, repaints, updates the
// status bar.
void DoApplyFrameOps(TFrameOptionsTarget& AFrame, const TEditorOps& AOps, bool AApplyViewOps);
// When the frame's lexer has its own options file: a copy of AppEditorOps
// with that file read over it, applied with AApplyViewOps true. Otherwise
// nothing (the editors keep what they have).
TOptionsLoadResult ApplyLexerSpecificOptions(TFrameOptionsTarget& AFrame);
// The reload: user.json over the current values, then every frame gets
// AppEditorOps (keeping its wrap and unprinted choices) and its lexer's
// options. The interface half (fonts, main window) is the caller's.
TOptionsLoadResult ReloadUserOptions(const std::vector<TFrameOptionsTarget*>& AFrames);

}  // namespace palimpa
