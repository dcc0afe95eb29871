// 8-bit string procedures and history lists.
#include "text/string_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palimpa {
namespace {

using List = std::vector<std::string>;

// TakeNextItem returns the text before the first separator and removes both from its argument, so
// "a::b::c" gives "a" and leaves "b::c". An empty separator takes the whole string. "a;" and "ab"
// both leave an empty rest, so the rest alone does not tell whether a separator was found.
TEST(StringItems, TakeNextItemAndSplit) {
  struct Case {
    std::string S, Sep, Item, Left;
  };
  const Case cases[] = {
      {"a;b", ";", "a", "b"}, {"ab", ";", "ab", ""},          {";b", ";", "", "b"},
      {"a;", ";", "a", ""},   {"a::b::c", "::", "a", "b::c"}, {"a;b", "", "a;b", ""},
  };
  for (const Case& c : cases) {
    std::string s = c.S;
    EXPECT_EQ(TakeNextItem(s, c.Sep), c.Item) << c.S;
    EXPECT_EQ(s, c.Left) << c.S;
  }
  // The rest starts as "old" in both calls to show that SplitAtChar overwrites it, with an empty
  // string when the character is absent. The split is at the first '=', so the second one stays in
  // the rest.
  std::string s = "key=val=ue", rest = "old";
  SplitAtChar(s, '=', rest);
  EXPECT_EQ(s, "key");
  EXPECT_EQ(rest, "val=ue");
  s = "plain";
  rest = "old";
  SplitAtChar(s, '=', rest);
  EXPECT_EQ(s, "plain");
  EXPECT_EQ(rest, "");
}

// An empty prefix or suffix does not match here, unlike std::string::starts_with and ends_with,
// which accept it.
TEST(StringItems, PrefixesAndReplacement) {
  EXPECT_TRUE(StartsWithText("abc", "ab"));
  EXPECT_FALSE(StartsWithText("abc", "Ab"));
  EXPECT_FALSE(StartsWithText("abc", ""));
  EXPECT_FALSE(StartsWithText("a", "ab"));
  EXPECT_TRUE(EndsWithText("abc", "bc"));
  EXPECT_FALSE(EndsWithText("abc", ""));
  EXPECT_FALSE(EndsWithText("", ""));

  struct Case {
    std::string S, From, To, Out;
  };
  const Case cases[] = {
      {"a.b.c", ".", "::", "a::b::c"}, {"aaa", "aa", "b", "ba"},  // left to right, no overlaps
      {"aaa", "a", "aa", "aaaaaa"},                               // replacements are not searched again
      {"abc", "", "x", "abc"},         {"abc", "x", "y", "abc"}, {"abc", "abc", "", ""},
  };
  for (const Case& c : cases) {
    std::string s = c.S;
    ReplaceAllText(s, c.From, c.To);
    EXPECT_EQ(s, c.Out) << c.S << " " << c.From;
  }
  std::string tabs = "\ta\t\tb";
  TabsToSingleSpaces(tabs);
  EXPECT_EQ(tabs, " a  b");
}

TEST(StringItems, DecodePercentEscapes) {
  struct Case {
    std::string In, Out;
  };
  // The escapes that decode run from %20 (32) to %2F (47), plus %7C (124). %3B is 59, %41 is 65
  // and %7B is 123, so they stay as they are.
  const Case cases[] = {
      {"a%20b%2Fc%7C", "a b/c|"},
      {"%2f%7c", "%2f%7c"},  // lower-case digits are not decoded
      {"%21%22%23%2C%2E", "!\"#,."},
      {"%3B%41%7B", "%3B%41%7B"},  // only codes 32-47 and 124
      {"100%", "100%"},
      {"%2", "%2"},
      {"%2520", "%20"},  // the percent sign comes from code 37, after code 32
      {"%252F", "/"},    // ... and before code 47, which decodes it once more
  };
  for (const Case& c : cases) {
    std::string s = c.In;
    DecodePercentEscapes(s);
    EXPECT_EQ(s, c.Out) << c.In;
  }
}

// The marker goes together with what follows it, so the blank before the slashes disappears
// because it belongs to " //". An empty marker cuts nothing.
TEST(StringItems, Truncation) {
  std::string s = "name // comment // more";
  TruncateAtText(s, " //");
  EXPECT_EQ(s, "name");
  s = "abc";
  TruncateAtText(s, "");
  EXPECT_EQ(s, "abc");
  s = "one\rtwo\nthree";
  TruncateAtLineBreak(s);
  EXPECT_EQ(s, "one");
}

TEST(StringItems, History) {
  struct Case {
    std::string Item;
    List Before;
    int Max;
    List After;
  };
  // An item already in the list moves to the front before the trim: "x" turns a, x, b into x, a,
  // b, and the limit of 2 then drops b.
  const Case cases[] = {
      {"x", {"a", "x", "b"}, 2, {"x", "a"}},
      {"x", {"a", "b"}, 5, {"x", "a", "b"}},
      {"a", {"a", "b"}, 5, {"a", "b"}},
      {"", {"a", "b", "c"}, 2, {"a", "b"}},  // an empty item still trims
      {"", {"a"}, 5, {"a"}},
      {"X", {"x"}, 5, {"X", "x"}},  // case-sensitive
      {"x", {"a"}, 0, {}},
      {"x", {"a"}, -1, {}},
  };
  for (const Case& c : cases) {
    List list = c.Before;
    AddToHistory(c.Item, list, c.Max);
    EXPECT_EQ(list, c.After) << c.Item << " " << c.Max;
  }
  List list{"a", ""};
  DeleteLastEmptyItem(list);
  EXPECT_EQ(list, List{"a"});
  // The last item is now "a", so a second call must leave the list alone, as must a call on an
  // empty list.
  DeleteLastEmptyItem(list);
  EXPECT_EQ(list, List{"a"});
  list.clear();
  DeleteLastEmptyItem(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(BoolToSign(true), 1);
  EXPECT_EQ(BoolToSign(false), -1);
}

}  // namespace
}  // namespace palimpa
