// The gap list: adding, finding and moving gaps with line changes.
#include "text/gaps.h"

#include <algorithm>

namespace palimpa {

void TKwSynGaps::Delete(int32_t n) {
  if (IsIndexValid(n)) Items_.erase(Items_.begin() + n);
}

bool TKwSynGaps::Add(int32_t lineIndex, int32_t size, std::unique_ptr<TBitmap> bitmap, int64_t tag) {
  if (lineIndex < 0 || size < cGapMinSize || size > cGapMaxSize) return false;
  // Tag -1 matches any tag, so a gap already on the line refuses the new one whoever owns it.
  if (Find(lineIndex, -1) != nullptr) return false;
  Items_.push_back(TKwSynGapItem{lineIndex, size, std::move(bitmap), tag});
  return true;
}

// Scans in order of adding, as the list is not sorted by line. The pointer goes into the vector,
// so adding or deleting gaps can invalidate it.
TKwSynGapItem* TKwSynGaps::Find(int32_t lineIndex, int64_t tag) {
  for (auto& item : Items_)
    if (item.LineIndex == lineIndex && (tag < 0 || item.Tag == tag)) return &item;
  return nullptr;
}

const TKwSynGapItem* TKwSynGaps::Find(int32_t lineIndex, int64_t tag) const {
  return const_cast<TKwSynGaps*>(this)->Find(lineIndex, tag);
}

// Both ends are included; the result tells whether any gap was removed.
bool TKwSynGaps::DeleteForLineRange(int32_t lineFrom, int32_t lineTo) {
  auto old = Items_.size();
  std::erase_if(Items_, [&](const TKwSynGapItem& g) { return g.LineIndex >= lineFrom && g.LineIndex <= lineTo; });
  return Items_.size() != old;
}

int32_t TKwSynGaps::SizeOfGapsForLines(int32_t lineFrom, int32_t lineTo) const {
  int32_t sum = 0;
  for (const auto& g : Items_)
    if (g.LineIndex >= lineFrom && g.LineIndex <= lineTo) sum += g.Size;
  return sum;
}

void TKwSynGaps::UpdateRange(int32_t line, int32_t count, TKwLineChangeKind change) {
  if (count <= 0) return;
  switch (change) {
    // A gap on the insertion line moves too: 3 lines added at 5 take a gap from 5 to 8 and leave
    // one at 4.
    case cLineChangeAdded:
      for (auto& g : Items_)
        if (g.LineIndex >= line) g.LineIndex += count;
      break;
    case cLineChangeDeleted:
      std::erase_if(Items_, [&](const TKwSynGapItem& g) { return g.LineIndex >= line && g.LineIndex < line + count; });
      for (auto& g : Items_)
        if (g.LineIndex >= line + count) g.LineIndex -= count;
      break;
    case cLineChangeAllCleared:
      Items_.clear();
      break;
    case cLineChangeEdited:
      break;
  }
}

// For Left 10, Right 110 and width 40 the result is 40; width 140 would give -10 and is held at
// 10. No bitmap counts as width 0.
int32_t GetCenteredLeft(const TRect& rect, const TBitmap* bitmap) {
  int32_t width = bitmap ? bitmap->Width() : 0;
  return std::max(rect.Left, (rect.Left + rect.Right - width) / 2);
}

}  // namespace palimpa
