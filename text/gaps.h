// Gaps: vertical spaces of a given height painted after a line, optionally
// with a picture. The text buffer owns the list and moves the gaps with
// every line change so that they stay on their lines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/bitmap.h"
#include "text/text_types.h"

namespace palimpa {

struct TKwSynGapItem {
  int32_t LineIndex = 0;            // the line after which the gap is painted
  int32_t Size = 0;                 // height in pixels, cGapMinSize..cGapMaxSize
  std::unique_ptr<TBitmap> Bitmap;  // painted centred in the gap, may be empty
  int64_t Tag = 0;                  // the owner's identifier
};

inline constexpr int32_t cGapMinSize = 8;
inline constexpr int32_t cGapMaxSize = 500;

// Owned gaps, at most one per line, in the order they were added.
class TKwSynGaps {
 public:
  void Clear() { Items_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(Items_.size()); }
  bool IsIndexValid(int32_t n) const { return n >= 0 && n < Count(); }
  // nullptr for an invalid index.
  TKwSynGapItem* Items(int32_t n) { return IsIndexValid(n) ? &Items_[n] : nullptr; }
  const TKwSynGapItem* Items(int32_t n) const { return IsIndexValid(n) ? &Items_[n] : nullptr; }
  void Delete(int32_t n);

  // Refused (false, the picture is dropped) for a negative line, a size
  // outside cGapMinSize..cGapMaxSize or a line that already has a gap.
  bool Add(int32_t lineIndex, int32_t size, std::unique_ptr<TBitmap> bitmap, int64_t tag);
  // The first gap at the line with that tag; any tag when tag is negative.
  TKwSynGapItem* Find(int32_t lineIndex, int64_t tag);
  const TKwSynGapItem* Find(int32_t lineIndex, int64_t tag) const;
  bool DeleteForLineRange(int32_t lineFrom, int32_t lineTo);
  int32_t SizeOfGapsForLines(int32_t lineFrom, int32_t lineTo) const;

  // Follows one line change of the text buffer.
  void Update(int32_t line, TKwLineChangeKind change) { UpdateRange(line, 1, change); }
  // Follows count lines added (at line .. line+count-1) or deleted (the same
  // lines) at once; equal to count single updates in the buffer's order.
  void UpdateRange(int32_t line, int32_t count, TKwLineChangeKind change);

 private:
  std::vector<TKwSynGapItem> Items_;
};

// The left x that centres the picture in the rectangle, not less than Left.
int32_t GetCenteredLeft(const TRect& rect, const TBitmap* bitmap);

}  // namespace palimpa
