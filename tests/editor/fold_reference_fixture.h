// Plain folding for tests to hold the editor's against: every search a walk
// over all ranges in list order, every line state taken from its definition.
#pragma once

#include <string>
#include <vector>

#include "editor/editor_types.h"
#include "editor/fold_ranges.h"

namespace palimpa {

class TKwStrings;

// FindRanges as a walk over every range, then the top-level filter pair by
// pair.
std::vector<int> PlainFindRanges(const TKwSynRanges& R, int ALine1, int ALine2, int ARange, bool AOnlyFolded,
                                 bool ATopLevelOnly, int ALineMode);

// The line marks that the folded ranges give, one character a line: '.'
// shown, 'h' hidden, or the fold-from column (as digits, then '|') of a
// shown or hidden line with a mark.
std::string PlainLineMarks(const TKwSynRanges& R, const TKwStrings& AStrings, TKwFoldStyle AStyle);
// The same picture of what the buffer holds for a view.
std::string BufferLineMarks(const TKwStrings& AStrings, int AView);

// FoldToLevel's folding by the recursion over top-level ranges inside each
// other, with the plain search; sets Folded on the ranges it folds.
void PlainFoldToLevel(TKwSynRanges& R, int ALastLine, int ALevel);

}  // namespace palimpa
