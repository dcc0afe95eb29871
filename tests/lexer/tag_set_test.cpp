// The tag set behind tcEqual conditions: lookups past its early filters.
#include "lexer/tag_set.h"

#include <gtest/gtest.h>

#include <string>

namespace palimpa {
namespace {

TEST(TagSet, FindsExactlyItsKeysPastTheFilters) {
  TvdTagSet set;
  // Enough keys to grow the table several times, one long enough to share
  // the last length bit, a non-ASCII first unit, the empty key, a duplicate.
  const auto key = [](int i) {
    return u"k" + std::u16string(static_cast<size_t>(i % 7 + 1), char16_t(u'a' + i % 26)) + char16_t(u'0' + i % 10);
  };
  for (int i = 0; i < 300; ++i) set.Insert(key(i));
  const std::u16string longKey(70, u'x');
  set.Insert(longKey);
  set.Insert(u"\u00E9t\u00E9");
  set.Insert(u"");
  set.Insert(u"kaa0");
  for (int i = 0; i < 300; ++i) EXPECT_TRUE(set.Contains(key(i), false)) << i;
  EXPECT_TRUE(set.Contains(longKey, false));
  EXPECT_FALSE(set.Contains(std::u16string(65, u'x'), false)) << "same length bit, other length";
  EXPECT_FALSE(set.Contains(std::u16string(69, u'x') + u'y', false));
  EXPECT_TRUE(set.Contains(u"\u00E9t\u00E9", false));
  EXPECT_TRUE(set.Contains(u"", false));
  EXPECT_FALSE(set.Contains(u"kab0", false));
  EXPECT_FALSE(set.Contains(u"Kaa0", false)) << "case counts unless folding";
  EXPECT_FALSE(set.Contains(u"x", false));

  TvdTagSet folded;  // keys upper-cased, as a folding condition stores them
  folded.Insert(u"BEGIN");
  folded.Insert(u"END_IF");
  EXPECT_TRUE(folded.Contains(u"begin", true));
  EXPECT_TRUE(folded.Contains(u"End_If", true));
  EXPECT_FALSE(folded.Contains(u"begin", false));
  EXPECT_FALSE(folded.Contains(u"beginn", true));
  EXPECT_FALSE(folded.MayContain(3, u'e', true));
  EXPECT_FALSE(folded.MayContain(5, u'x', true));
  EXPECT_FALSE(folded.MayContain(6, u'e', false));
  EXPECT_TRUE(folded.MayContain(5, u'e', true)) << "a filter: lengths and first units are kept apart";
}

}  // namespace
}  // namespace palimpa
