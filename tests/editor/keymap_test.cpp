/*
 * Checks the text form of keys and chords, and how a map turns key presses into commands. A
 * binding is an array of up to three keys with 0 for an unused place, and each item has two of
 * them. Lookups depend on earlier ones: a key that completes no binding stays in the map's
 * history, and a match empties it, so the order of calls within a test decides the results.
 */
#include "editor/keymap.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

// The check is not fatal: unreadable text is reported, and 0 is still returned to the caller.
TShortCut K(const char* AText) {
  const TShortCut k = TextToShortCut(AText);
  EXPECT_NE(0, k) << AText;
  return k;
}

TEST(Keymap, ShortcutTextRoundTrip) {
  for (const char* t : {"Shift+Left", "Ctrl+K", "Bksp", "Ctrl+Shift+Z", "Shift+Alt+PgDn", "F12", "Ctrl+Ins", "Esc",
                        "Num *", "Ctrl+Num *", "Enter", "Del", "Meta+A", "Alt+7", "Ctrl+=", "Ctrl+-"})
    EXPECT_EQ(t, ShortCutToText(K(t)));
  EXPECT_EQ(K("Ctrl+K"), TextToShortCut("ctrl+k"));
  EXPECT_EQ(0, TextToShortCut(""));
  EXPECT_EQ(0, TextToShortCut("Ctrl+"));
  EXPECT_EQ(0, TextToShortCut("Hyper+Q"));
}

TEST(Keymap, KeyArrayText) {
  // The same chord with and without a hole. Their texts agree because zeros are skipped, yet
  // KeyArraysEqual further down tells them apart.
  TKwKeyArray a{K("Ctrl+K"), 0, K("Ctrl+B")}, b{K("Ctrl+K"), K("Ctrl+B"), 0};
  EXPECT_EQ("Ctrl+K * Ctrl+B", KeyArrayToString(a));
  EXPECT_EQ(KeyArrayToString(b), KeyArrayToString(a));
  EXPECT_EQ("", KeyArrayToString(TKwKeyArray{}));

  struct Row {
    const char* text;
    TKwKeyArray want;
  } rows[] = {
      {"Ctrl+K*Ctrl+B", b},
      {"  Ctrl+K   *   Ctrl+B \t", b},
      {"", {}},
      {"Ctrl+K * Ctrl+B * Esc * F1", {K("Ctrl+K"), K("Ctrl+B"), K("Esc")}},
      {"Ctrl+Num * * Num *", {K("Ctrl+Num *"), K("Num *"), 0}},
      // An unreadable middle key leaves no hole that would make the chord dead.
      {"Ctrl+K * Bogus * Ctrl+B", b},
  };
  for (const auto& r : rows) {
    // Starts with other values so that a place left unwritten shows up.
    TKwKeyArray got{1, 2, 3};
    StringToKeyArray(got, r.text);
    EXPECT_EQ(r.want, got) << r.text;
  }
  // Two empty arrays do not count as equal.
  EXPECT_FALSE(KeyArraysEqual(TKwKeyArray{}, TKwKeyArray{}));
  EXPECT_TRUE(KeyArraysEqual(a, a));
  EXPECT_FALSE(KeyArraysEqual(a, b));
}

TEST(Keymap, ChordsWinOverSingleKeys) {
  TKwKeymap m;
  m.Add(1, "chord", {"Ctrl+K", "Ctrl+B"});
  m.Add(2, "single", {"Ctrl+B"});
  EXPECT_EQ(2, m.GetCommandFromShortcut(K("Ctrl+B")));
  EXPECT_EQ(0, m.GetCommandFromShortcut(K("Ctrl+K")));
  EXPECT_EQ(K("Ctrl+K"), m.History[0]);
  // The same key gave 2 above; with Ctrl+K waiting in the history it completes the chord instead.
  EXPECT_EQ(1, m.GetCommandFromShortcut(K("Ctrl+B")));
  EXPECT_EQ(0, KeyArrayLength(m.History));

  // A key bound alone is taken at once, so a chord starting with it never completes.
  TKwKeymap n;
  n.Add(3, "k", {"Ctrl+K"});
  n.Add(4, "kb", {"Ctrl+K", "Ctrl+B"});
  EXPECT_EQ(3, n.GetCommandFromShortcut(K("Ctrl+K")));
  EXPECT_EQ(0, n.GetCommandFromShortcut(K("Ctrl+B")));

  // Three-key chord through Keys2.
  TKwKeymap t;
  t.Add(5, "three", {"F1"}, {"Ctrl+K", "Ctrl+K", "X"});
  t.GetCommandFromShortcut(K("Ctrl+K"));
  t.GetCommandFromShortcut(K("Ctrl+K"));
  EXPECT_EQ(5, t.GetCommandFromShortcut(K("X")));
}

TEST(Keymap, HistoryOverflowAndItems) {
  TKwKeymap m;
  for (const char* k : {"X", "Y", "Z", "W"}) EXPECT_EQ(0, m.GetCommandFromShortcut(K(k)));
  // X, Y and Z fill the three places, so W starts the history afresh.
  EXPECT_EQ((TKwKeyArray{K("W"), 0, 0}), m.History);
  m.GetCommandFromShortcut(0);  // no key: nothing recorded
  EXPECT_EQ(1, KeyArrayLength(m.History));

  m.Add(7, "four keys", {"A", "B", "C", "D"});
  EXPECT_EQ((TKwKeyArray{K("A"), K("B"), K("C")}), m.Items(0)->Keys1);
  m.Add(8, "second only", {}, {"F2"});
  // Only Keys1 is consulted, so F2 is not found.
  EXPECT_EQ(0, m.GetShortcutFromCommand(8));
  EXPECT_EQ(K("A"), m.GetShortcutFromCommand(7));
  EXPECT_EQ(1, m.IndexOf(8));
  EXPECT_EQ(-1, m.IndexOf(9));
  // An index outside the list is ignored.
  m.Delete(5);
  EXPECT_EQ(2, m.Count());
  m.Clear();
  EXPECT_EQ(nullptr, m.Items(0));
  EXPECT_EQ(1, KeyArrayLength(m.History));  // Clear keeps the history
}

}  // namespace
}  // namespace palimpa
