// The palette's filter over a small key map, its hotkey texts and the row
// moves of the list keys.
#include "app/dialogs/palette_filter.h"

#include <gtest/gtest.h>

#include "app/settings/string_helpers.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

TKwKeymap SmallKeymap() {
  TKwKeymap km;
  km.Add(99, "options: editor pen width", {});
  km.Add(101, "file: new file", {"Ctrl+N"});
  km.Add(102, "file: open file", {"Ctrl+O"});
  km.Add(103, "dialog: go to line", {"Ctrl+G"}, {"Ctrl+K", "Ctrl+L"});
  km.Add(104, "dialog: go to bookmark", {"Ctrl+B"});
  km.Add(105, "search: go to next match", {"F3"}, {"Ctrl+K", "Ctrl+G"});
  km.Add(6000, "lexer: C++", {});
  km.Add(6401, "plugin: Ёлка Tree", {});
  return km;
}

std::vector<int> Codes(const TPaletteFilter& F) {
  std::vector<int> r;
  for (const TKwKeymapItem* I : F.Items()) r.push_back(I->Command);
  return r;
}

TEST(PaletteFilter, PassesItemsInKeymapOrder) {
  const std::vector<int> all{99, 101, 102, 103, 104, 105, 6000, 6401};
  struct TCase {
    const char16_t* Filter;
    bool Fuzzy;
    std::vector<int> Codes;
  } cases[] = {
      {u"", true, all},
      {u" \t\r\n ", true, all},  // blanks only: nothing to filter by
      {u"@", true, {}},          // a hotkey search with no text finds nothing
      {u"  @  ", true, {}},
      {u"@CTRL+g", true, {103, 105}},  // any letter case, first or second sequence
      {u"@ctrl+l", true, {103}},       // found in the second sequence only
      {u"@f3", false, {105}},
      // Fuzzy: the filter's characters in order, any case; no ranking, so a
      // scattered match keeps its place before an exact one.
      {u"open", true, {99, 102}},
      {u"GTL", true, {103}},
      {u"  gtl \n", true, {103}},
      {u"gtb", true, {104}},
      {u"line go", true, {}},
      {u"ёЛКА", true, {6401}},  // non-ASCII letters compared in lower case too
      {u"zzz", true, {}},
      // Words: each word anywhere, in any order; initials are not words.
      {u"line go", false, {103}},
      {u"GO  to", false, {103, 104, 105}},
      {u"go  zzz", false, {}},  // a word after two blanks still has to be there
      {u"gtl", false, {}},
      {u"file", false, {101, 102}},
  };
  const TKwKeymap km = SmallKeymap();
  TPaletteFilter f;
  f.SetKeymap(km);
  for (const TCase& c : cases) {
    f.Apply(c.Filter, c.Fuzzy);
    EXPECT_EQ(Codes(f), c.Codes) << Utf16ToUtf8(c.Filter) << " fuzzy " << c.Fuzzy;
  }
}

// A full palette: every application and editor command, the lexers and the
// plug-in commands. The per-keystroke path compares texts prepared once;
// it must pass exactly the items the shared fuzzy match finds.
TEST(PaletteFilter, LargeKeymapAgreesWithTheFuzzyMatch) {
  TKwKeymap km;
  for (int i = 0; i < 600; ++i) km.Add(100 + i, "editor: command number " + std::to_string(i), {});
  for (int i = 0; i < 400; ++i) km.Add(6000 + i, std::string("lexer: Язык ") + std::to_string(i), {});
  for (int i = 0; i < 1000; ++i) km.Add(6400 + i, "plugin: Tool " + std::to_string(i) + " - Run", {"Ctrl+Alt+F5"});
  ASSERT_EQ(km.Count(), 2000);
  TPaletteFilter f;
  f.SetKeymap(km);
  for (const char16_t* filter : {u"cmd 59", u"ЯЗЫК 39", u"tool 999 run", u"pn r", u"x"}) {
    f.Apply(filter, true);
    std::vector<int> expected;
    for (int i = 0; i < km.Count(); ++i)
      if (!FuzzyMatchPositions(Utf8ToUtf16(km.Items(i)->Name), filter).empty())
        expected.push_back(km.Items(i)->Command);
    EXPECT_EQ(Codes(f), expected) << Utf16ToUtf8(filter);
  }
  f.Apply(u"tool 999", true);
  EXPECT_EQ(Codes(f).back(), 7399);
}

TEST(PaletteFilter, HotkeyTextJoinsKeysAndSequences) {
  TKwKeymap km;
  km.Add(1, "a", {"Ctrl+K", "Ctrl+N"}, {"F5"});
  km.Add(2, "b", {"Ctrl+N"});
  km.Add(3, "c", {});
  EXPECT_EQ(PaletteHotkeyText(*km.Items(0)), "Ctrl+K * Ctrl+N / F5");
  EXPECT_EQ(PaletteHotkeyText(*km.Items(1)), "Ctrl+N");
  EXPECT_EQ(PaletteHotkeyText(*km.Items(2)), "");
}

TEST(PaletteFilter, RowAfterKey) {
  struct TCase {
    uint16_t Key;
    int Row, Count, Page;
    bool PageKeys;
    int Expected;
  } cases[] = {
      {VK_DOWN, 0, 5, 3, true, 1},    {VK_DOWN, 4, 5, 3, true, 0},  // from the last to the first
      {VK_UP, 0, 5, 3, true, 4},      {VK_UP, 3, 5, 3, true, 2},    {VK_HOME, 3, 5, 3, true, 0},
      {VK_END, 1, 5, 3, true, 4},     {VK_NEXT, 1, 5, 3, true, 4},  {VK_NEXT, 3, 5, 3, true, 4},    // stops at the end
      {VK_PRIOR, 4, 5, 3, true, 1},   {VK_PRIOR, 2, 5, 3, true, 0}, {VK_NEXT, 1, 5, 3, false, -1},  // not a key here
      {VK_DOWN, 0, 0, 3, true, -1},                                                                 // an empty list
      {VK_UP, -1, 5, 3, true, 4},     {VK_DOWN, -1, 5, 3, true, 0},  // no row selected yet
      {VK_RETURN, 1, 5, 3, true, -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ListRowAfterKey(c.Key, c.Row, c.Count, c.Page, c.PageKeys), c.Expected)
        << "key " << c.Key << " row " << c.Row << " count " << c.Count;
}

}  // namespace
}  // namespace palimpa
