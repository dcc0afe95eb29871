// The index of the coloured ranges of one view.
#include "lexer/adapter/colored_ranges.h"

#include <algorithm>
#include <queue>

#include "lexer/block_rule.h"

namespace palimpa {

namespace {

// A range without a rule is a sub-lexer background and paints; a dhBound range only marks its
// first and last token, so it stays out of the sweep.
bool PaintsBackground(const TKwRangeColored& R) {
  return !R.Rule || R.Rule->DynHighlight() == dhRangeNoBound || R.Rule->DynHighlight() == dhRange;
}

bool HighlightsBounds(const TKwRangeColored& R) { return R.Rule && R.Rule->DynHighlight() == dhBound; }

}  // namespace

void TKwColoredRangeIndex::Clear() {
  FStarts.clear();
  FColors.clear();
  FBounds.clear();
}

// AEdIndex must be 0 or 1, as it indexes the Active flags. The old index is dropped first, so the
// call can be repeated after flags change.
void TKwColoredRangeIndex::Build(const std::vector<TKwRangeColored>& ARanges, int AEdIndex) {
  Clear();
  // Backgrounds: a sweep over the range ends; at each boundary the colour
  // is that of the highest list index among the ranges open there.
  struct TEvent {
    int32_t Pos;
    int32_t Index;
    bool Opens;
  };
  std::vector<TEvent> events;
  for (size_t i = 0; i < ARanges.size(); ++i) {
    const TKwRangeColored& r = ARanges[i];
    if (r.Active[static_cast<size_t>(AEdIndex)] && HighlightsBounds(r)) {
      FBounds.emplace_back(r.Token1, static_cast<int32_t>(i));
      if (r.Token2 != r.Token1) FBounds.emplace_back(r.Token2, static_cast<int32_t>(i));
    }
    if (!r.Active[static_cast<size_t>(AEdIndex)] || !PaintsBackground(r) || r.Pos >= r.PosEnd) continue;
    events.push_back({r.Pos, static_cast<int32_t>(i), true});
    events.push_back({r.PosEnd, static_cast<int32_t>(i), false});
  }
  // The first range of a token wins: after sorting by (token, index) the
  // first of each token stays.
  std::sort(FBounds.begin(), FBounds.end());
  FBounds.erase(
      std::unique(FBounds.begin(), FBounds.end(), [](const auto& A, const auto& B) { return A.first == B.first; }),
      FBounds.end());
  // With FStarts empty, ColorAt gives the default for every offset.
  if (events.empty()) return;

  // Ties need no order: the events at one position are all taken in before its colour is picked.
  std::sort(events.begin(), events.end(), [](const TEvent& A, const TEvent& B) { return A.Pos < B.Pos; });
  // The largest index is on top. A range that ends below the top can't be removed there, so it is
  // only marked in closed and popped once it surfaces.
  std::priority_queue<int32_t> open;
  std::vector<bool> closed(ARanges.size(), false);
  for (size_t e = 0; e < events.size();) {
    const int32_t pos = events[e].Pos;
    for (; e < events.size() && events[e].Pos == pos; ++e) {
      if (events[e].Opens)
        open.push(events[e].Index);
      else
        closed[static_cast<size_t>(events[e].Index)] = true;
    }
    while (!open.empty() && closed[static_cast<size_t>(open.top())]) open.pop();
    // With range 0 red over [0, 10) and range 1 blue over [4, 6), the starts become 0, 4, 6, 10
    // and the colours red, blue, red, clNone.
    const TColor color = open.empty() ? clNone : ARanges[static_cast<size_t>(open.top())].Color;
    // Neighbouring stretches of one colour merge into a single segment.
    if (!FColors.empty() && FColors.back() == color) continue;
    FStarts.push_back(pos);
    FColors.push_back(color);
  }
}

TColor TKwColoredRangeIndex::ColorAt(int32_t AOffset, TColor ADefault) const {
  // Finds the first start beyond AOffset; the segment before it holds the offset. With starts 0,
  // 4, 6, 10, offset 4 finds 6 and so takes the segment from 4. An offset before the first start
  // has no segment.
  const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), AOffset);
  if (it == FStarts.begin()) return ADefault;
  const TColor c = FColors[static_cast<size_t>(it - FStarts.begin() - 1)];
  return c == clNone ? ADefault : c;
}

int TKwColoredRangeIndex::BoundRangeOfToken(int32_t AToken) const {
  // INT32_MIN sorts before any range index, so the search lands on the token's own entry if there
  // is one, else on a later token or the end.
  const auto it = std::lower_bound(FBounds.begin(), FBounds.end(), std::make_pair(AToken, INT32_MIN));
  return it != FBounds.end() && it->first == AToken ? it->second : -1;
}

}  // namespace palimpa
