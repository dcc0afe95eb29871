// The highlight adapter's dynamic switch and the editor's row cache.
#include "editor/adapter_hilite.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

// Only the first part is filled in; the parts after it keep their zero length, and that is what
// marks the end of the row.
TKwLineParts OnePart(int ALen, TColor AColor) {
  TKwLineParts p;
  p[0].Len = ALen;
  p[0].ColorFont = AColor;
  return p;
}

TEST(AdapterHilite, DynamicHighlightingByLineCount) {
  TKwAdapterHilite a;
  struct {
    bool enabled, supported;
    int lines;
    bool active;
  } cases[] = {
      {true, true, 1000, true},
      {true, true, 1001, false},
      {false, true, 10, false},
      {true, false, 10, false},
  };
  // Both flags must be on and the line count within the limit, which is inclusive: 1000 lines
  // still highlight, 1001 do not.
  for (const auto& c : cases) {
    a.DynamicHiliteEnabled = c.enabled;
    a.DynamicHiliteSupportedInCurrentSyntax = c.supported;
    EXPECT_EQ(c.active, a.IsDynamicHiliteActive(c.lines)) << c.lines;
  }
}

TEST(AdapterHiliteCache, KeysEvictionAndSwitching) {
  TKwAdapterHiliteCache cache;
  TKwLineParts out;
  TColor after = clNone;
  cache.Add(1, 1, 5, OnePart(5, 7), 9);
  EXPECT_EQ(0, cache.Count()) << "disabled at creation";

  cache.SetEnabled(true);
  cache.Add(1, 1, 5, TKwLineParts{}, 9);
  EXPECT_FALSE(cache.Get(1, 1, 5, out, after)) << "an empty row is not kept";

  for (int line = 0; line < 200; ++line) cache.Add(line, 1, 5, OnePart(5, TColor(line)), TColor(line + 1000));
  EXPECT_EQ(200, cache.Count());
  ASSERT_TRUE(cache.Get(0, 1, 5, out, after));
  EXPECT_EQ(0u, out[0].ColorFont);
  EXPECT_EQ(1000u, after);
  EXPECT_FALSE(cache.Get(0, 2, 5, out, after)) << "every key value counts";
  EXPECT_FALSE(cache.Get(0, 1, 4, out, after));
  // Full: the first added goes, even though it was just found.
  cache.Add(500, 1, 5, OnePart(5, 1), 0);
  EXPECT_EQ(200, cache.Count());
  EXPECT_FALSE(cache.Get(0, 1, 5, out, after));
  EXPECT_TRUE(cache.Get(1, 1, 5, out, after));
  EXPECT_EQ(0, out[1].Len) << "copied rows end where they ended";

  // Off and on again must leave no stale rows: key (1, 1, 5), found just above, now misses.
  cache.SetEnabled(false);
  cache.SetEnabled(true);
  EXPECT_EQ(0, cache.Count());
  EXPECT_FALSE(cache.Get(1, 1, 5, out, after));
}

}  // namespace
}  // namespace palimpa
