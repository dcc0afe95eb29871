// The fold ranges handed to an editor's folding.
#include "lexer/adapter/fold_handover.h"

#include "editor/fold_ranges.h"
#include "editor/syn_edit.h"
#include "lexer/adapter/fold_range_batch.h"

namespace palimpa {

void HandFoldRangesTo(TKwSynRanges& ATarget, const TKwFoldRangeBatch& ARanges) { ARanges.AssignTo(ATarget); }

void HandFoldRangesTo(TKwSynEdit& /*AEditor*/, const TKwFoldRangeBatch& /*ARanges*/) {
  // The editor keeps no fold ranges of its own yet: the adapter's list
  // (FoldRanges) holds them until the editor's folding takes them through
  // the overload above.
}

}  // namespace palimpa
