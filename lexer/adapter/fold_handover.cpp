// The fold ranges handed to an editor's folding.
#include "lexer/adapter/fold_handover.h"

#include "editor/syn_edit.h"
#include "lexer/adapter/fold_range_batch.h"

namespace palimpa {

void HandFoldRangesTo(TKwSynEdit& /*AEditor*/, const TKwFoldRangeBatch& /*ARanges*/) {
  // The editor keeps no fold ranges of its own yet; the batch stays with
  // the adapter (FoldRanges) until the editor's folding takes it.
}

}  // namespace palimpa
