/*
 * Checks the packing of a key and its modifiers into one shortcut value and the conversion of that
 * value to and from text. Canonical texts must survive the trip in both directions, while looser
 * spellings are read but written back in canonical form. Zero stands for no shortcut throughout:
 * unreadable text produces it, and it turns into empty text.
 */
#include "platform/base/keys.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

TEST(ShortCutText, CanonicalTextsRoundTrip) {
  struct Case {
    uint16_t Key;
    TShiftState Shift;
    const char* Text;
  };
  // Modifiers are written in the order Ctrl, Shift, Alt, Meta, as the Space row with its four
  // modifiers shows.
  const Case Cases[] = {
      {'Z', ssCtrl | ssShift, "Ctrl+Shift+Z"},
      {VK_LEFT, ssShift | ssAlt, "Shift+Alt+Left"},
      {VK_BACK, ssCtrl, "Ctrl+Bksp"},
      {VK_DELETE, ssShift, "Shift+Del"},
      {VK_INSERT, ssCtrl, "Ctrl+Ins"},
      {VK_PRIOR, ssShift | ssAlt, "Shift+Alt+PgUp"},
      {VK_NEXT, 0, "PgDn"},
      {VK_ESCAPE, 0, "Esc"},
      {VK_RETURN, ssAlt, "Alt+Enter"},
      {VK_TAB, ssShift, "Shift+Tab"},
      {VK_F3, ssShift, "Shift+F3"},
      {VK_F24, 0, "F24"},
      {'7', ssAlt, "Alt+7"},
      {VK_NUMPAD5, ssCtrl, "Ctrl+Num 5"},
      {VK_ADD, 0, "Num +"},
      {VK_OEM_PLUS, ssCtrl, "Ctrl+="},
      {VK_OEM_MINUS, ssCtrl, "Ctrl+-"},
      {VK_OEM_5, 0, "\\"},
      {VK_SPACE, ssCtrl | ssShift | ssAlt | ssMeta, "Ctrl+Shift+Alt+Meta+Space"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    TShortCut S = ShortCut(C.Key, C.Shift);
    EXPECT_EQ(ShortCutToText(S), C.Text);
    EXPECT_EQ(TextToShortCut(C.Text), S);
    uint16_t Key;
    TShiftState Shift;
    // Fills both variables through references, which is why they are declared without values.
    ShortCutToKey(S, Key, Shift);
    EXPECT_EQ(Key, C.Key);
    EXPECT_EQ(Shift, C.Shift);
  }
}

TEST(ShortCutText, ReadsOtherOrdersCasesAndSpellings) {
  // In "Ctrl++" the first plus separates and the second is the key itself, which is written as
  // "=". "Num+" must likewise be read as a keypad key and not as a modifier with nothing after it.
  const std::pair<const char*, const char*> Cases[] = {
      {"shift+ctrl+z", "Ctrl+Shift+Z"},
      {"ALT+SHIFT+LEFT", "Shift+Alt+Left"},
      {"Ctrl+Backspace", "Ctrl+Bksp"},
      {"Ctrl+BkSp", "Ctrl+Bksp"},
      {"Control+Return", "Ctrl+Enter"},
      {"Escape", "Esc"},
      {"Shift+Delete", "Shift+Del"},
      {"PageUp", "PgUp"},
      {"  Ctrl+K  ", "Ctrl+K"},
      {"Ctrl+ Shift+ a", "Ctrl+Shift+A"},
      {"Ctrl++", "Ctrl+="},
      {"Num+", "Num +"},
      {"Win+E", "Meta+E"},
      {"f12", "F12"},
  };
  for (const auto& [In, Out] : Cases) {
    SCOPED_TRACE(In);
    EXPECT_EQ(ShortCutToText(TextToShortCut(In)), Out);
  }
}

TEST(ShortCutText, UnreadableTextsGiveZero) {
  // A modifier without a key, an unknown modifier and an unknown key name all make the whole text
  // unreadable; no part of it is kept. Function keys are bounded on both sides, so F0 and F25
  // fail.
  for (const char* T : {"", "Ctrl+", "Ctrl+Shift+", "Hyper+A", "F25", "F0", "Ctrl+Nothing", "AB"})
    EXPECT_EQ(TextToShortCut(T), 0) << T;
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(ShortCut(250, ssCtrl)), "");  // a key without a name
  EXPECT_EQ(ShortCut(0, ssCtrl), 0);
  EXPECT_EQ(ShortCut(300, 0), 0);  // no room for keys above 255
}

TEST(ShortCutText, MouseAndClickFlagsDoNotEnterShortcuts) {
  // A shift state can also carry mouse button and double-click bits. They must be masked out, or
  // the same key press would compare unequal to its stored shortcut.
  EXPECT_EQ(ShortCut('A', ssCtrl | ssLeft | ssDouble), ShortCut('A', ssCtrl));
}

}  // namespace
}  // namespace palimpa
