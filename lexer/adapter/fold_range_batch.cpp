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

void TKwFoldRangeBatch::AssignTo(TKwSynRanges& ATarget) const {
  ATarget.Assign(std::vector<TKwSynRange>(FItems), std::string(FHints));
}

}  // namespace palimpa
