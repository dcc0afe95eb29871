#include "platform/base/scroll_info.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

TEST(ScrollInfo, PositionClampsToMaxMinusPagePlusOne) {
  struct Case {
    TScrollInfo In;
    TScrollInfo Out;
    bool Needed;
  };
  const Case Cases[] = {
      // 100 rows 0..99, 20 visible: the last page starts at 80.
      {{0, 99, 20, 95}, {0, 99, 20, 80}, true},
      {{0, 99, 20, 80}, {0, 99, 20, 80}, true},
      {{0, 99, 20, -5}, {0, 99, 20, 0}, true},
      // A page holding the whole range hides the bar and pins the position.
      {{0, 99, 100, 50}, {0, 99, 100, 0}, false},
      {{0, 99, 500, 50}, {0, 99, 100, 0}, false},
      // A page of one less than the range still needs the bar.
      {{0, 99, 99, 50}, {0, 99, 99, 1}, true},
      // Page 0 behaves like page 1.
      {{0, 9, 0, 20}, {0, 9, 0, 9}, true},
      {{10, 20, 5, 0}, {10, 20, 5, 10}, true},
      {{5, 3, 1, 4}, {5, 5, 1, 5}, false},
      // No overflow at the ends of the integer range.
      {{0, 2147483647, 2147483647, 2147483647}, {0, 2147483647, 2147483647, 1}, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.In.Min << ".." << C.In.Max << " page " << C.In.Page << " pos " << C.In.Pos);
    TScrollInfo N = NormalizeScrollInfo(C.In);
    EXPECT_EQ(N, C.Out);
    EXPECT_EQ(ScrollBarNeeded(N), C.Needed);
  }
}

}  // namespace
}  // namespace palimpa
