/*
 * Works out fold answers the slow way, keeping nothing between calls. The marks that the ranges
 * define and the marks that the buffer holds are written by the same helper, so two strings can be
 * compared directly. Folding to a level clears all folds, then goes down the nesting with the
 * plain search, one level per call.
 */
#include "fold_reference_fixture.h"

#include "text/line_store.h"

namespace palimpa {

std::vector<int> PlainFindRanges(const TKwSynRanges& R, int L1, int L2, int ARange, bool AFolded, bool ATop,
                                 int AMode) {
  std::vector<int> found;
  for (int i = 0; i < R.Count(); ++i) {
    const TKwSynRange& r = R.Items(i);
    if (r.IsSimple() || (AFolded && !r.Folded)) continue;
    const bool ok = AMode == cLineModeAll || (AMode == cLineModeContaining && r.Y <= L1 && r.Y2 >= L2) ||
                    (AMode == cLineModeCrossing && r.Y <= L2 && r.Y2 >= L1) ||
                    (AMode == cLineModeOthers && i != ARange);
    if (!ok) continue;
    if (ARange >= 0) {
      const TKwSynRange& o = R.Items(ARange);
      // The outer range itself is dropped first, so only ranges within it remain.
      if (TKwSynRanges::IsRangesSame(o, r) || !TKwSynRanges::IsRangeInsideOther(r, o)) continue;
    }
    found.push_back(i);
  }
  // Going from the end, an erase leaves the positions still to be checked in place. Only earlier
  // entries are compared, since an outer range comes before its inner ones.
  if (ATop)
    for (int k = static_cast<int>(found.size()) - 1; k >= 1; --k)
      for (int j = 0; j < k; ++j)
        if (TKwSynRanges::IsRangeInsideOther(R.Items(found[static_cast<size_t>(k)]),
                                             R.Items(found[static_cast<size_t>(j)]))) {
          found.erase(found.begin() + k);
          break;
        }
  return found;
}

namespace {

// The bar ends the number: column 12 gives "12|" when shown and "12h|" when hidden.
void PutMark(std::string& AOut, bool AHidden, int AMark) {
  if (AMark > 0)
    AOut += std::to_string(AMark) + (AHidden ? "h|" : "|");
  else
    AOut += AHidden ? 'h' : '.';
}

}  // namespace

std::string PlainLineMarks(const TKwSynRanges& R, const TKwStrings& S, TKwFoldStyle AStyle) {
  std::string out;
  for (int line = 0; line < S.Count(); ++line) {
    bool hidden = false;
    int mark = 0;
    // Kept apart from mark, because a fold may rightly give 0. The first folded range on the line
    // decides.
    bool marked = false;
    for (int i = 0; i < R.Count(); ++i) {
      const TKwSynRange& r = R.Items(i);
      if (!r.Folded) continue;
      // The first line stays visible: a fold of 2..5 hides 3, 4 and 5.
      if (r.Y < line && line <= r.Y2) hidden = true;
      if (r.Y == line && !marked) {
        marked = true;
        // One past the last character, so 201 for a line of 200.
        const int eol = S.GetLineLength(line) + 1;
        switch (AStyle) {
          case cFoldHereWithDots:
          case cFoldHereWithTruncatedText:
            mark = r.X;
            break;
          case cFoldFromEndOfLine:
            mark = R.Hint(i).empty() ? eol : r.X;
            break;
          case cFoldFromEndOfLineAlways:
            mark = eol;
            break;
          case cFoldFromNextLine:
            mark = 0;
            break;
        }
      }
    }
    PutMark(out, hidden, mark);
  }
  return out;
}

std::string BufferLineMarks(const TKwStrings& S, int AView) {
  std::string out;
  for (int line = 0; line < S.Count(); ++line)
    PutMark(out, S.GetLineHidden(line, AView), S.GetLineFoldFrom(line, AView));
  return out;
}

namespace {

void FoldNested(TKwSynRanges& R, int L1, int L2, int AOuter, int ALevel) {
  if (ALevel < 0) return;
  // The result is a separate list of indexes, so folding inside the loop does not disturb it.
  for (int i : PlainFindRanges(R, L1, L2, AOuter, false, true, cLineModeOthers)) {
    const TKwSynRange& r = R.Items(i);
    if (r.IsSimple() || r.Folded) continue;
    if (ALevel > 0)
      FoldNested(R, r.Y, r.Y2, i, ALevel - 1);
    else
      R.SetFolded(i, true);
  }
}

}  // namespace

void PlainFoldToLevel(TKwSynRanges& R, int ALastLine, int ALevel) {
  // Must come first, as FoldNested passes over folded ranges and would not look inside them.
  R.SetAllFolded(false);
  FoldNested(R, 0, ALastLine, -1, ALevel);
}

}  // namespace palimpa
