/*
 * Checks a marker list along three paths: hit-testing by column and line, ordering together with
 * deletion by index, range or tag, and ownership of attached objects, which a counter of live
 * instances makes visible.
 */
#include "editor/markers.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

struct Probe : TKwMarkerData {
  explicit Probe(int& ACount) : Count(ACount) { ++Count; }
  ~Probe() override { --Count; }
  int& Count;
};

TEST(Markers, FindAtCoversLengthOrRestOfLine) {
  TKwMarkers m;
  m.Add(4, 2, 0, 3, 0);
  for (int x : {4, 5, 6}) EXPECT_NE(nullptr, m.FindAt(x, 2)) << x;
  EXPECT_EQ(nullptr, m.FindAt(7, 2));
  EXPECT_EQ(nullptr, m.FindAt(3, 2));
  EXPECT_EQ(nullptr, m.FindAt(4, 3));
  // A non-zero LenY replaces the span of columns 4 to 6 by the rest of the line.
  m.Items(0)->LenY = 1;
  EXPECT_NE(nullptr, m.FindAt(400, 2));
  EXPECT_EQ(-1, m.Items(0)->CoordX);
}

TEST(Markers, OrderRangeAndTagDeletion) {
  TKwMarkers m;
  m.Add(0, 1, 7);
  m.Add(5, 2, 8);
  m.Add(0, 3, 7);
  m.Add(9, 0, 9, 0, 0, nullptr, true);  // put first
  EXPECT_EQ(9, m.Items(0)->Tag);
  // The end is exclusive: (0, 1) and (5, 2) go, (0, 3) stays.
  m.DeleteInRange(0, 1, 0, 3);
  ASSERT_EQ(2, m.Count());
  EXPECT_EQ(3, m.Items(1)->PosY);
  m.DeleteWithTag(7);
  ASSERT_EQ(1, m.Count());
  EXPECT_EQ(9, m.Items(0)->Tag);
  m.Delete(3);  // invalid: ignored
  EXPECT_EQ(1, m.Count());
  EXPECT_EQ(nullptr, m.Items(1));
}

TEST(Markers, OwnedObjectsAreFreed) {
  int alive = 0;
  {
    TKwMarkers m;
    for (int i = 0; i < 4; ++i) m.Add(i, i, i % 2, 1, 0, std::make_unique<Probe>(alive));
    EXPECT_EQ(4, alive);
    m.Delete(0);
    EXPECT_EQ(3, alive);
    m.DeleteWithTag(1);
    EXPECT_EQ(1, alive);
    m.Add(0, 9, 0, 1, 0, std::make_unique<Probe>(alive));
    m.Clear();
    EXPECT_EQ(0, alive);
    // Left in the list so that its destructor has an object to free.
    m.Add(0, 9, 0, 1, 0, std::make_unique<Probe>(alive));
  }
  EXPECT_EQ(0, alive);
}

}  // namespace
}  // namespace palimpa
