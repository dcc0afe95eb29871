// Where the fold ranges of a parse enter an editor's folding: the editor's
// ranges are replaced by the batch in one step and what was folded before
// folds again.
#pragma once

namespace palimpa {

class TKwSynEdit;
class TKwSynRanges;
class TKwFoldRangeBatch;

// Replaces ATarget's ranges by the batch's through the list's bulk
// assignment (a copy of two buffers, no allocation per range). The folded
// state is the caller's to restore.
void HandFoldRangesTo(TKwSynRanges& ATarget, const TKwFoldRangeBatch& ARanges);
// The same for an editor's fold ranges, then the editor folds again what was
// folded.
void HandFoldRangesTo(TKwSynEdit& AEditor, const TKwFoldRangeBatch& ARanges);

}  // namespace palimpa
