// Gaps: adding rules, finding, following line changes of the buffer, and
// centring pictures.
#include "text/gaps.h"

#include <gtest/gtest.h>

#include "text/line_store.h"
#include "text_test_util.h"

namespace palimpa {
namespace {

// Counts living pictures in the caller's variable, which shows when a gap list frees one it was
// given. The variable must still exist when the picture is destroyed.
class FakeBitmap : public TBitmap {
 public:
  FakeBitmap(int w, int* alive) : W_(w), Alive_(alive) { ++*Alive_; }
  ~FakeBitmap() override { --*Alive_; }
  int Width() const override { return W_; }
  int Height() const override { return 10; }

 private:
  int W_;
  int* Alive_;
};

// Sizes from 8 to 500 are accepted, checked on both sides of each limit. A line holds one gap at
// most, and the refused second one leaves the first in place, so the sum is 8 + 500 = 508.
TEST(Gaps, AddRefusesBadSizesLinesAndSecondGaps) {
  TKwSynGaps gaps;
  int alive = 0;
  EXPECT_FALSE(gaps.Add(1, 7, nullptr, 0));
  EXPECT_FALSE(gaps.Add(1, 501, std::make_unique<FakeBitmap>(5, &alive), 0));
  EXPECT_EQ(alive, 0);  // a refused picture is freed
  EXPECT_FALSE(gaps.Add(-1, 10, nullptr, 0));
  EXPECT_TRUE(gaps.Add(1, 8, nullptr, 0));
  EXPECT_TRUE(gaps.Add(2, 500, std::make_unique<FakeBitmap>(5, &alive), 0));
  EXPECT_FALSE(gaps.Add(2, 20, nullptr, 99));
  EXPECT_EQ(gaps.Count(), 2);
  EXPECT_EQ(gaps.SizeOfGapsForLines(0, 5), 508);
  EXPECT_EQ(gaps.SizeOfGapsForLines(3, 2), 0);
  EXPECT_TRUE(gaps.DeleteForLineRange(2, 9));
  EXPECT_FALSE(gaps.DeleteForLineRange(2, 9));
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(gaps.Items(5), nullptr);
}

TEST(Gaps, FindByTag) {
  TKwSynGaps gaps;
  gaps.Add(3, 10, nullptr, 77);
  // A tag of -1 matches whatever tag the gap has; another value must be equal.
  ASSERT_NE(gaps.Find(3, -1), nullptr);
  EXPECT_EQ(gaps.Find(3, -1)->Tag, 77);
  EXPECT_NE(gaps.Find(3, 77), nullptr);
  EXPECT_EQ(gaps.Find(3, 5), nullptr);
  EXPECT_EQ(gaps.Find(4, -1), nullptr);
}

// The buffer moves its gaps with single and block line changes.
TEST(Gaps, FollowLineChangesOfTheBuffer) {
  TKwStrings s;
  test::Load(s, std::string(20, '\n'));
  auto lines = [&] {
    std::vector<int> out;
    for (int i = 0; i < s.Gaps().Count(); ++i) out.push_back(s.Gaps().Items(i)->LineIndex);
    return out;
  };
  for (int line : {4, 5, 9, 15}) s.Gaps().Add(line, 10, nullptr, 0);
  // The gap on the insertion line moves down with its text: 5 becomes 6, while 4 stays.
  s.InsertLine(5, u"new");
  EXPECT_EQ(lines(), (std::vector<int>{4, 6, 10, 16}));
  s.DeleteLine(6, false);
  EXPECT_EQ(lines(), (std::vector<int>{4, 9, 15}));
  s.SetLine(4, u"edit");
  EXPECT_EQ(lines(), (std::vector<int>{4, 9, 15}));
  s.DeleteLines(8, 3, false);  // lines 8..10 go
  EXPECT_EQ(lines(), (std::vector<int>{4, 12}));
  s.Undo(false);  // the block comes back
  EXPECT_EQ(lines(), (std::vector<int>{4, 15}));
  s.Clear();
  EXPECT_EQ(s.Gaps().Count(), 0);
}

TEST(Gaps, CenteredLeftNeverLeavesTheRectangle) {
  int alive = 0;
  FakeBitmap narrow(10, &alive), wide(300, &alive);
  // 20 + (100 - 10) / 2 = 65. The wide picture would start at 20 - 100 = -80 and is held at the
  // left edge.
  EXPECT_EQ(GetCenteredLeft(TRect{20, 0, 120, 10}, &narrow), 65);
  EXPECT_EQ(GetCenteredLeft(TRect{20, 0, 120, 10}, &wide), 20);
}

}  // namespace
}  // namespace palimpa
