// Platform scroll bars with the classic range semantics: a range Min..Max
// (both inclusive), a page of Page items and a position that can go no
// further than Max - Page + 1, so the page never runs past the range. The
// bar is needed (shown) only while the page is smaller than the range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

namespace palimpa {

struct TScrollInfo {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Pos = 0;
  friend bool operator==(const TScrollInfo&, const TScrollInfo&) = default;
};

// What a scroll message asks for (numbers as in the classic messages).
enum TScrollCode : uint8_t {
  scrLineUp = 0,
  scrLineDown = 1,
  scrPageUp = 2,
  scrPageDown = 3,
  scrThumbPosition = 4,  // the thumb was released at a position
  scrThumbTrack = 5,     // the thumb is being dragged
  scrTop = 6,
  scrBottom = 7,
  scrEndScroll = 8,
};

enum TScrollBarKind : uint8_t { sbHorizontal = 0, sbVertical = 1 };

// Highest position allowed: Max - max(Page - 1, 0), never below Min.
constexpr int ScrollMaxPos(const TScrollInfo& AInfo) {
  int64_t Top = int64_t(AInfo.Max) - std::max(AInfo.Page - 1, 0);
  return int(std::max<int64_t>(Top, AInfo.Min));
}

// The info as the platform stores it: Page limited to 0..(Max - Min + 1),
// Pos clamped to Min..ScrollMaxPos.
constexpr TScrollInfo NormalizeScrollInfo(TScrollInfo AInfo) {
  if (AInfo.Max < AInfo.Min) AInfo.Max = AInfo.Min;
  int64_t Range = int64_t(AInfo.Max) - AInfo.Min + 1;
  AInfo.Page = int(std::clamp<int64_t>(AInfo.Page, 0, Range));
  AInfo.Pos = std::clamp(AInfo.Pos, AInfo.Min, ScrollMaxPos(AInfo));
  return AInfo;
}

// Whether the bar is needed: the page does not hold the whole range.
constexpr bool ScrollBarNeeded(const TScrollInfo& AInfo) { return AInfo.Page <= int64_t(AInfo.Max) - AInfo.Min; }

// A platform scroll bar belonging to a control host.
class TPlatformScrollBar {
 public:
  virtual ~TPlatformScrollBar() = default;
  // Stores the normalized info without raising OnScroll; shows the bar when
  // needed and hides it otherwise.
  virtual void SetScrollInfo(const TScrollInfo& AInfo) = 0;
  virtual TScrollInfo ScrollInfo() const = 0;
  virtual bool Visible() const = 0;
  // Thickness in pixels while shown.
  virtual int Thickness() const = 0;
  // The user scrolled: the code and the position it leads to (for the thumb
  // codes the thumb's position).
  std::function<void(TScrollCode ACode, int APos)> OnScroll;
};

}  // namespace palimpa
