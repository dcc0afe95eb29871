// Fold ranges handed over in bulk: order and nesting.
#include "lexer/adapter/fold_range_batch.h"

#include <algorithm>

namespace palimpa {

void TKwFoldRangeBatch::Clear() {
  FItems.clear();
  FHints.clear();
  FChildStart.clear();
  FChildren.clear();
}

void TKwFoldRangeBatch::Add(int32_t AX, int32_t AY, int32_t AY2, bool AWithStaple, std::string_view AHint) {
  TKwFoldRangeItem item;
  item.X = AX;
  item.Y = AY;
  item.Y2 = AY2;
  item.WithStaple = AWithStaple;
  item.HintStart = static_cast<uint32_t>(FHints.size());
  item.HintLength = static_cast<uint32_t>(AHint.size());
  FHints.append(AHint);
  FItems.push_back(item);
}

void TKwFoldRangeBatch::Finish() {
  // The parse gives its ranges by start offset, so the order is nearly
  // right already; a stable sort keeps the parse's order among equals.
  const auto before = [](const TKwFoldRangeItem& A, const TKwFoldRangeItem& B) {
    return A.Y != B.Y ? A.Y < B.Y : A.Y2 > B.Y2;
  };
  if (!std::is_sorted(FItems.begin(), FItems.end(), before)) std::stable_sort(FItems.begin(), FItems.end(), before);

  // Nesting by a stack of the ranges still around the current one.
  std::vector<int32_t> open;
  std::vector<int32_t> childCount(FItems.size() + 1, 0);
  for (size_t i = 0; i < FItems.size(); ++i) {
    TKwFoldRangeItem& r = FItems[i];
    while (!open.empty()) {
      const TKwFoldRangeItem& top = FItems[static_cast<size_t>(open.back())];
      if (top.Y <= r.Y && top.Y2 >= r.Y2) break;
      open.pop_back();
    }
    r.Parent = open.empty() ? -1 : open.back();
    ++childCount[static_cast<size_t>(r.Parent + 1)];
    open.push_back(static_cast<int32_t>(i));
  }
  FChildStart.assign(FItems.size() + 2, 0);
  for (size_t s = 0; s < childCount.size(); ++s) FChildStart[s + 1] = FChildStart[s] + childCount[s];
  FChildren.assign(FItems.size(), 0);
  std::vector<int32_t> fill(FChildStart.begin(), FChildStart.end() - 1);
  for (size_t i = 0; i < FItems.size(); ++i)
    FChildren[static_cast<size_t>(fill[static_cast<size_t>(FItems[i].Parent + 1)]++)] = static_cast<int32_t>(i);
}

std::string_view TKwFoldRangeBatch::Hint(int AIndex) const {
  const TKwFoldRangeItem& r = Item(AIndex);
  return std::string_view(FHints).substr(r.HintStart, r.HintLength);
}

std::span<const int32_t> TKwFoldRangeBatch::Children(int AParent) const {
  const size_t slot = static_cast<size_t>(AParent + 1);
  if (slot + 1 >= FChildStart.size()) return {};
  return std::span<const int32_t>(FChildren).subspan(static_cast<size_t>(FChildStart[slot]),
                                                     static_cast<size_t>(FChildStart[slot + 1] - FChildStart[slot]));
}

}  // namespace palimpa
