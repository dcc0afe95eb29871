// The highlight row cache.
#include "editor/adapter_hilite.h"

namespace palimpa {

// Keeps computed rows in a deque, newest at the front, so that a row painted again can be copied
// out instead of computed. Add and Get do nothing while the cache is off, and switching it off
// drops the rows, so it starts empty when switched on again.
void TKwAdapterHiliteCache::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  if (!AValue) Clear();
}

void TKwAdapterHiliteCache::Add(int ALineIndex, int ACharIndex, int ALineLen, const TKwLineParts& AParts,
                                TColor AColorAfterEol) {
  if (!FEnabled || AParts[0].Len == 0) return;
  if (MaxCount <= 0) return;
  while (Count() >= MaxCount) FItems.pop_back();
  const int n = AParts.Count();
  TItem item{ALineIndex, ACharIndex, ALineLen, AColorAfterEol, {}};
  item.Parts.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) item.Parts.push_back(AParts[i]);
  FItems.push_front(std::move(item));
}

bool TKwAdapterHiliteCache::Get(int ALineIndex, int ACharIndex, int ALineLen, TKwLineParts& AParts,
                                TColor& AColorAfterEol) const {
  if (!FEnabled) return false;
  for (const TItem& item : FItems) {
    if (item.LineIndex != ALineIndex || item.CharIndex != ACharIndex || item.LineLen != ALineLen) continue;
    // The item holds only the used parts, so entries of the caller's previous row must be cleared
    // first.
    AParts.Clear();
    for (size_t i = 0; i < item.Parts.size(); ++i) AParts[static_cast<int>(i)] = item.Parts[i];
    AColorAfterEol = item.ColorAfterEol;
    return true;
  }
  return false;
}

}  // namespace palimpa
