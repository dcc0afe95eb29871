// Building the tag set's table.
#include "lexer/tag_set.h"

namespace palimpa {

void TvdTagSet::Insert(std::u16string AKey) {
  if (Contains(AKey, false)) return;
  FLengths |= uint64_t{1} << LengthBit(AKey.size());
  if (!AKey.empty()) {
    if (AKey[0] < 128)
      FFirst.set(AKey[0]);
    else
      FFirstNonAscii = true;
  }
  FKeys.push_back(std::move(AKey));
  // The count includes the new key: a ninth key in 16 slots gives 18 > 16, and Rehash grows the
  // table to 32 and places that key as well.
  if (FKeys.size() * 2 > FSlots.size()) {
    Rehash();
  } else {
    const uint32_t mask = static_cast<uint32_t>(FSlots.size() - 1);
    // Hashed without folding: a folding lookup folds its text instead, and so reaches the same
    // slot for an upper-cased key.
    uint32_t i = Hash(FKeys.back(), false) & mask;
    while (FSlots[i] >= 0) i = (i + 1) & mask;
    FSlots[i] = static_cast<int32_t>(FKeys.size() - 1);
  }
}

void TvdTagSet::Rehash() {
  size_t size = 16;
  while (size < FKeys.size() * 2) size *= 2;
  FSlots.assign(size, -1);
  const uint32_t mask = static_cast<uint32_t>(size - 1);
  for (size_t k = 0; k < FKeys.size(); ++k) {
    uint32_t i = Hash(FKeys[k], false) & mask;
    while (FSlots[i] >= 0) i = (i + 1) & mask;
    FSlots[i] = static_cast<int32_t>(k);
  }
}

}  // namespace palimpa
