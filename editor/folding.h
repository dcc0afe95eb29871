// Folding in one editor view: its fold ranges and the buffer's per-view
// line marks (hidden flag, fold-from column) that show them folded. The
// marks always follow from the folded ranges: a line is hidden exactly when
// it lies after the first line of a folded range and not after its last, and
// a line carries a fold mark exactly when a folded range starts on it (the
// first of them in list order, the outermost, gives the mark). Every
// operation changes the Folded flags and then brings the marks of the lines
// it touched in line with them in one sweep, so folding all, unfolding all,
// folding to a level and restoring after a parse each cost one pass over the
// lines and ranges.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_options.h"
#include "editor/fold_ranges.h"
#include "editor/multicast.h"
#include "text/text_types.h"

namespace palimpa {

class TKwEditModel;

// An entry of the folding band's menu, as a model the editor pops up (and
// tests read without a screen).
struct TKwFoldMenuEntry {
  enum TKind : uint8_t { cFoldAll, cUnfoldAll, cFoldLevel, cSeparator, cRange };
  TKind Kind = cSeparator;
  std::u16string Caption;
  bool Enabled = true;
  // cFoldLevel: the nine levels "1".."9"; cRange: the range and its picture
  // (0 the plus, shown for a folded range; 1 the minus).
  int Range = -1;
  int ImageIndex = -1;
};

class TKwFolding {
 public:
  TKwFolding(TKwEditModel& AModel, const TKwEditorOptions& AOptions);

  TKwSynRanges FoldRanges;
  // Told of the lines whose marks changed (their rows must be built
  // again); not told when none did.
  std::function<void(int32_t AFrom, int32_t ATo)> OnLinesRefolded;

  void DoRangeFold(int ARange);
  void DoRangeUnfold(int ARange);
  // Unfolds every folded range holding the line.
  void DoUnfoldLine(int ALine);
  // The line's fold: when any range starting on the line is folded, those
  // unfold; else the first range starting there folds. False when the line
  // starts no range.
  bool ToggleFoldAtLine(int ALine);
  // The text painted at the line's fold mark: the hint of the range the
  // mark belongs to, "..." when it has none.
  std::string GetFoldMarkText(int ALine) const;
  void FoldAll();
  void UnfoldAll();
  // Unfolds everything, then folds the ranges at nesting depth ALevel
  // (0: the top level).
  void FoldToLevel(int ALevel);
  // After the ranges were replaced (a new parse): folds again each range
  // whose first line still carries its fold mark, and shows again the lines
  // and marks that no folded range accounts for any more.
  void RestoreFoldedRanges();
  // The menu of the folding band for a click on ALine (-1: none).
  std::vector<TKwFoldMenuEntry> FoldMenuEntries(int ALine) const;

  // ---- Following the text until a parse brings new ranges ----
  // Listens to the line changes of the buffer in use; again after the model
  // switched buffers.
  void Connect();
  // Moves the ranges by the lines inserted and deleted since the last call
  // (see TKwSynRanges::ShiftLines), unless the ranges were replaced since:
  // new ones already fit the text. Runs of lines inserted or deleted
  // together (a paste, a block deleted) move the ranges once.
  void FlushLineShifts();

 private:
  void NoteLineChange(int32_t ALine, TKwLineChangeKind AKind);
  // The fold-from column range R gives its first line (0: none).
  int32_t MarkOf(const TKwSynRange& R) const;
  // Sets the hint the fold style asks for when folding R.
  void PrepareHint(int ARange);
  // Brings the hidden flags and fold marks of lines AFrom..ATo in line with
  // the folded ranges.
  void ApplyLines(int32_t AFrom, int32_t ATo);

  TKwEditModel& FModel;
  const TKwEditorOptions& FOptions;
  TKwSubscription FLineChanges;
  // Lines inserted (FShiftCount > 0) at FShiftAt, or deleted from it on
  // (< 0), not yet applied to the ranges of generation FShiftGeneration;
  // FShiftVoid: the text was replaced whole, the ranges wait for new ones.
  int32_t FShiftAt = 0, FShiftCount = 0;
  // False only when no line of the buffer can carry a hidden flag or fold
  // mark in this view: a sweep over every line left none, and no line came
  // in since (lines put back by an undo bring their marks with them).
  bool FMayHaveMarks = true;
  uint64_t FShiftGeneration = 0;
  bool FShiftVoid = false;
};

// Texts of the folding band's menu; the application may translate them.
extern std::u16string MsgFoldAll, MsgUnfoldAll, MsgFoldLevel, MsgFoldLine;

}  // namespace palimpa
