// Fold ranges handed over in bulk.
#include "lexer/adapter/fold_range_batch.h"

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
  for (int i = 0; i < Count(); ++i) {
    const TKwSynRange& a = FItems[static_cast<size_t>(i)];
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
