// Sorted containers, range lists, the string list and character helpers.
#include "lexer/sorted_lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "lexer/lexer_char_classes.h"

namespace palimpa {
namespace {

// Checks the containers the lexer searches by position or by name, and the character helpers. The
// lookups differ in what they report on a miss: the binary search and the range lookup give the
// item before, the string list gives the place to insert. Range lists are compared through a dump
// into plain pairs, and their cached lookup against a linear scan. The character helpers take
// one-based positions and are tried on whole texts and on texts split in two runs.
TEST(LexerSortedLists, QuickSearchMissesNameThePriorItem) {
  const std::vector<int> keys = {10, 20, 30};
  // The callback compares the item with the key, not the key with the item: negative means the
  // item is too small and the search goes on to the right.
  const auto search = [&](int key, int& idx) {
    return QuickSearch(
        static_cast<int>(keys.size()), [&](int i) { return keys[i] < key ? -1 : (keys[i] > key ? 1 : 0); }, idx);
  };
  const struct {
    int Key;
    bool Found;
    int Index;
  } cases[] = {{20, true, 1}, {25, false, 1}, {5, false, -1}, {35, false, 2}, {10, true, 0}};
  for (const auto& c : cases) {
    // 99 is no possible answer, so a search that left the index unset would fail.
    int idx = 99;
    EXPECT_EQ(search(c.Key, idx), c.Found) << c.Key;
    EXPECT_EQ(idx, c.Index) << c.Key;
  }
  int idx = 0;
  EXPECT_FALSE(QuickSearch(
      0, [](int) { return 0; }, idx));
  EXPECT_EQ(idx, -1);
}

struct TKeyed : TSortedItem {
  explicit TKeyed(int k, int tag = 0) : Key(k), Tag(tag) {}
  int Key, Tag;
  int GetKey() const override { return Key; }
};

TEST(LexerSortedLists, SortedListKeepsKeyOrder) {
  // The list owns its items here; the plain list further down gets addresses of stack objects,
  // which it must not free.
  TSortedList<TKeyed> list(true);
  for (int k : {5, 1, 9, 5, 3}) list.Add(std::make_unique<TKeyed>(k));
  std::vector<int> got;
  for (int i = 0; i < list.Count(); ++i) got.push_back(list[i]->Key);
  EXPECT_EQ(got, (std::vector<int>{1, 3, 5, 5, 9}));
  // The keys are 1, 3, 5, 5, 9, so the last one not above 4 is the 3 at index 1.
  EXPECT_EQ(list.PriorAt(4), 1);
  EXPECT_EQ(list.PriorAt(0), -1);
  EXPECT_EQ(list.Items(99), nullptr);
  list.Delete(99);  // ignored

  // A plain list does not free what it forgets.
  TKeyed a(1), b(2);
  {
    TSortedList<TKeyed> plain(false);
    plain.Add(&b);
    plain.Add(&a);
    EXPECT_EQ(plain[0], &a);
    plain.Remove(&a);
    EXPECT_EQ(plain.Count(), 1);
  }
  EXPECT_EQ(a.Key, 1);
}

std::vector<std::pair<int, int>> Dump(const TRangeList& L) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < L.Count(); ++i) v.emplace_back(L[i].StartPos, L[i].EndPos);
  return v;
}

TEST(LexerSortedLists, RangeListMergesOverlapsAndSiblings) {
  using V = std::vector<std::pair<int, int>>;
  // The flag decides whether ranges that only touch, such as 0..3 and 3..5, become one. Real
  // overlaps merge with either setting.
  TRangeList apart(false), joined(true);
  for (TRangeList* l : {&apart, &joined}) {
    l->Add({0, 3});
    l->Add({3, 5});
  }
  EXPECT_EQ(Dump(apart), (V{{0, 3}, {3, 5}}));
  EXPECT_EQ(Dump(joined), (V{{0, 5}}));

  for (bool union_ : {false, true}) {
    SCOPED_TRACE(union_ ? "siblings joined" : "siblings apart");
    TRangeList l(union_);
    l.Add({0, 3});
    l.Add({5, 6});
    l.Add({7, 9});
    // 2..8 overlaps 0..3 and 7..9 and swallows 5..6, so all three collapse into 0..9. The result
    // is the index of the merged range.
    EXPECT_EQ(l.Add({2, 8}), 0);
    EXPECT_EQ(Dump(l), (V{{0, 9}}));
  }

  TRangeList l(false);
  l.Add({0, 3});
  l.Add({5, 8});
  EXPECT_EQ(l.NextAt(10), -1);
  // Offset 4 lies in the gap between 0..3 and 5..8. NextAt gives the first range that ends after
  // the offset, RangeAt the last one that starts at or before it, even if that range has already
  // ended.
  EXPECT_EQ(l.NextAt(4), 1);
  EXPECT_EQ(l.NextAt(6), 1);
  EXPECT_EQ(l.RangeAt(4), 0);
  EXPECT_EQ(l.RangeAt(-1), -1);
  l.Add({1, 2});  // inside: merged away
  EXPECT_EQ(Dump(l), (V{{0, 3}, {5, 8}}));
}

TEST(LexerSortedLists, RangeListCacheAgreesWithSearch) {
  // Many ranges with gaps, queried in sequence and at random: the cached path
  // must give the same index as a plain search.
  TRangeList l(false);
  for (int i = 0; i < 5000; ++i) l.Add({i * 4, i * 4 + 2});
  uint32_t seed = 7;
  for (int q = 0; q < 20000; ++q) {
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same queries on each
    // run.
    seed = seed * 1103515245u + 12345u;
    // The first 10000 queries climb by 2, from 0 to 19998; the rest jump about between -5 and
    // 20004, which also reaches before the first range and past the last.
    const int pos = q < 10000 ? q * 2 : static_cast<int>(seed % 20010) - 5;
    const int got = l.RangeAt(pos);
    int want = -1;
    for (int i = 0; i < l.Count() && l[i].StartPos <= pos; ++i) want = i;
    ASSERT_EQ(got, want) << pos;
  }
}

TEST(LexerSortedLists, ClearFromPosCutsAndReportsTheRestart) {
  using V = std::vector<std::pair<int, int>>;
  TRangeList l(false), moved(false);
  for (auto r : {TRange{0, 3}, TRange{3, 6}, TRange{6, 9}}) l.Add(r);
  // Nothing reaches offset 10, so the list stays whole and the offset itself comes back.
  EXPECT_EQ(l.ClearFromPos(10), 10);
  EXPECT_EQ(l.Count(), 3);
  // Offset 4 falls inside 3..6. That range goes whole, not cut at 4, and its start, 3, is returned
  // as the place to restart; the removed ranges are handed to the second list.
  EXPECT_EQ(l.ClearFromPos(4, &moved), 3);
  EXPECT_EQ(Dump(l), (V{{0, 3}}));
  EXPECT_EQ(Dump(moved), (V{{3, 6}, {6, 9}}));
  EXPECT_EQ(l.ClearFromPos(0), 0);
  EXPECT_EQ(l.Count(), 0);
}

TEST(LexerSortedLists, StringListFindAndDelimitedText) {
  TzStringList l;
  l.Delimiter = ',';
  using namespace std::string_view_literals;
  // Blanks separate items as the comma does, but a blank after a comma adds no empty item. A
  // trailing comma does add one. A zero character ends the text, which is why that case needs a
  // string view with its length.
  const struct {
    std::string_view Text;
    std::vector<std::string> Items;
  } cases[] = {
      {"a,b", {"a", "b"}},      {"a, b", {"a", "b"}}, {"a b", {"a", "b"}}, {"a,", {"a", ""}},
      {"a,,b", {"a", "", "b"}}, {"  \t\r\n", {}},     {"x\0y"sv, {"x"}},
  };
  for (const auto& c : cases) {
    l.SetDelimitedText(c.Text);
    EXPECT_EQ(l.Items(), c.Items) << c.Text;
  }

  TzStringList words;
  words.SetSorted(true);
  for (const char* w : {"while", "If", "else", "if"}) words.Add(w);
  int idx = -1;
  EXPECT_TRUE(words.Find("IF", idx));  // case-insensitive by default
  EXPECT_EQ(words.Count(), 3);         // "if" was a duplicate of "If"
  words.SetCaseSensitive(true);
  EXPECT_FALSE(words.Find("IF", idx));
  EXPECT_TRUE(words.Find("If", idx));
  // On a miss the index is where the string would be inserted: "do" belongs before "else".
  EXPECT_FALSE(words.Find("do", idx));
  EXPECT_EQ(words[idx], "else");  // insertion point

  TzStringList dups;
  // Set before the strings are added, since otherwise the repeated "b" would be dropped as "if"
  // was above.
  dups.Duplicates = dupAccept;
  dups.SetSorted(true);
  for (const char* w : {"b", "a", "b", "b", "c"}) dups.Add(w);
  EXPECT_TRUE(dups.Find("b", idx));
  EXPECT_EQ(idx, 1);  // the first of the equal strings
}

TEST(LexerCharClasses, PredicatesAndHelpers) {
  // Position p lies before character p, counted from 1, so 1 and 3 are the two ends of "ab" and
  // both count as breaks.
  EXPECT_TRUE(IsWordBreak(1, u"ab"));
  EXPECT_TRUE(IsWordBreak(3, u"ab"));
  EXPECT_FALSE(IsWordBreak(2, u"ab"));
  EXPECT_TRUE(IsWordBreak(2, u"a b"));
  EXPECT_FALSE(IsWordBreak(2, u"a\u0301"));  // accent joins the word

  int pos = 1;
  // The result is 0 when a character that is not a space was reached and -1 when the text ran out,
  // with the position then one past the end. A tab is not skipped.
  EXPECT_EQ(SkipSpaces(u"  x", pos), 0);
  EXPECT_EQ(pos, 3);
  pos = 1;
  EXPECT_EQ(SkipSpaces(u"  ", pos), -1);
  EXPECT_EQ(pos, 3);
  pos = 1;
  EXPECT_EQ(SkipSpaces(u"\tx", pos), 0);
  EXPECT_EQ(pos, 1);

  // A text in two runs, as a buffer with a gap gives it: "a   b" with the
  // split after "a " (head and tail are indexed by the offset in the text).
  const std::u16string head = u"a ???", tail = u"??  b";
  // The head serves offsets 0 and 1, the tail offsets 2 to 4. The question marks fill the places a
  // correct read never touches, so reading the wrong run would stop the skip early.
  const TKwFlatTextView split(head.data(), tail.data(), 2, 5);
  for (int from : {1, 2, 3, 4}) {
    SCOPED_TRACE(from);
    pos = from;
    EXPECT_EQ(SkipSpaces(split, pos), 0);
    EXPECT_EQ(pos, from == 1 ? 1 : 5);
  }
  const TKwFlatTextView blanks(head.data(), u"?  ", 1, 3);  // "a  ", split after "a"
  pos = 2;
  EXPECT_EQ(SkipSpaces(blanks, pos), -1);
  EXPECT_EQ(pos, 4);
  EXPECT_TRUE(IsWordBreak(5, split));
  EXPECT_FALSE(IsWordBreak(4, split));
  EXPECT_FALSE(IsWordBreak(2, TKwFlatTextView(u"ab", u"?b", 1, 2)));

  EXPECT_EQ(UpperChar(u'a'), u'A');
  EXPECT_EQ(UpperChar(u'\u00E9'), u'\u00C9');
  EXPECT_EQ(UpperChar(u'\u0436'), u'\u0416');
  EXPECT_EQ(UpperChar(u'1'), u'1');
  // Half of a surrogate pair has no upper case and comes back unchanged.
  EXPECT_EQ(UpperChar(0xD800), 0xD800);
  EXPECT_TRUE(IsLineBreakChar(0x2028));
  EXPECT_FALSE(IsSpaceChar(u'\t'));
}

}  // namespace
}  // namespace palimpa
