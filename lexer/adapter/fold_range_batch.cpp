// Fold ranges handed over in bulk.
#include "lexer/adapter/fold_range_batch.h"

#include <algorithm>

namespace palimpa {

void TKwFoldRangeBatch::Clear() {
  FItems.clear();
  FHints.clear();
}

bool TKwFoldRangeBatch::Add(int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple, std::string_view AHint) {
  if (AX < 1 || AY < 0 || AY2 < AY) return false;
  TKwSynRange item;
  item.X = AX;
  item.Y = AY;
  item.Y2 = AY2;
  item.WithStaple = AWithStaple;
  item.HintStart = static_cast<uint32_t>(FHints.size());
  item.HintLength = static_cast<uint32_t>(AHint.size());
  FHints.append(AHint);
  FItems.push_back(item);
  return true;
}

bool TKwFoldRangeBatch::SameAs(const TKwSynRanges& ARanges) const {
  if (ARanges.Count() != Count()) return false;
  // The list keeps its ranges by first line, the one reaching furthest
  // first among those of one line, else in the order they came: the batch
  // is compared in that order.
  const auto before = [](const TKwSynRange& A, const TKwSynRange& B) { return A.Y != B.Y ? A.Y < B.Y : A.Y2 > B.Y2; };
  std::vector<int32_t> order;
  if (!std::is_sorted(FItems.begin(), FItems.end(), before)) {
    order.resize(FItems.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    const auto byOrder = [&](int32_t A, int32_t B) {
      return before(FItems[static_cast<size_t>(A)], FItems[static_cast<size_t>(B)]);
    };
    const auto byLine = [](const TKwSynRange& A, const TKwSynRange& B) { return A.Y < B.Y; };
    if (std::is_sorted(FItems.begin(), FItems.end(), byLine)) {
      // A parse gives its ranges by start, so only those of one first line
      // can be out of order: each such run is sorted on its own.
      for (size_t from = 0; from < order.size();) {
        size_t to = from + 1;
        while (to < order.size() && FItems[to].Y == FItems[from].Y) ++to;
        if (to - from > 1) std::stable_sort(order.begin() + from, order.begin() + to, byOrder);
        from = to;
      }
    } else {
      std::stable_sort(order.begin(), order.end(), byOrder);
    }
  }
  for (int i = 0; i < Count(); ++i) {
    const TKwSynRange& a =
        FItems[order.empty() ? static_cast<size_t>(i) : static_cast<size_t>(order[static_cast<size_t>(i)])];
    const TKwSynRange& b = ARanges.Items(i);
    if (a.X != b.X || a.Y != b.Y || a.Y2 != b.Y2 || a.WithStaple != b.WithStaple) return false;
    if (std::string_view(FHints).substr(a.HintStart, a.HintLength) != ARanges.Hint(i)) return false;
  }
  return true;
}

void TKwFoldRangeBatch::AssignTo(TKwSynRanges& ATarget) const {
  ATarget.Assign(std::vector<TKwSynRange>(FItems), std::string(FHints));
}

}  // namespace palimpa
