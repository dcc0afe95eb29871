// The fold ranges handed to an editor's folding.
#include "lexer/adapter/fold_handover.h"

#include "editor/fold_ranges.h"
#include "editor/syn_edit.h"
#include "lexer/adapter/fold_range_batch.h"

namespace palimpa {

void HandFoldRangesTo(TKwSynRanges& ATarget, const TKwFoldRangeBatch& ARanges) { ARanges.AssignTo(ATarget); }

void HandFoldRangesTo(TKwSynEdit& AEditor, const TKwFoldRangeBatch& ARanges) {
  // A parse that found the ranges the editor has (an edit that moved no
  // block) changes nothing: the editor keeps its list and its folds.
  if (ARanges.SameAs(AEditor.FoldRanges)) return;
  HandFoldRangesTo(AEditor.FoldRanges, ARanges);
  // The lines keep their fold marks across a parse: the new ranges fold
  // where the old ones were folded.
  AEditor.RestoreFoldedRanges();
}

}  // namespace palimpa
