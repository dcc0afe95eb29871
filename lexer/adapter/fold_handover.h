// Where the fold ranges of a parse enter an editor's folding: the editor's
// ranges are replaced by the batch in one step and what was folded before
// folds again.
#pragma once

namespace palimpa {

class TKwSynEdit;
class TKwFoldRangeBatch;

void HandFoldRangesTo(TKwSynEdit& AEditor, const TKwFoldRangeBatch& ARanges);

}  // namespace palimpa
