/*
 * Runs made-up native key events through TranslateKeyEvent and checks the three results that leave
 * it: key code, shift state and typed text. The expected values show the order in which the
 * translation decides. A Latin letter reported by the toolkit wins, a character from another
 * script falls back to the key's position, and text is dropped where a command modifier is held or
 * the key types a control character. A second test covers the modifier conversion on its own,
 * through QtModifiersToShift.
 */
#include "platform/ui/key_translate.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

namespace palimpa {
namespace {

// xkb keycodes (evdev + 8) of some US-layout positions.
// The toolkit reports keys of non-Latin characters by their upper-case code.
constexpr int kKeyCyrillicEs = 0x0421, kKeyGreekPsi = 0x03A8, kKeyEuro = 0x20AC;
// The evdev code of the C key is 46, so its value here is 46 + 8 = 54.
constexpr uint32_t kScan1 = 10, kScanC = 54, kScanQ = 24, kScanSemicolon = 47, kScanMinus = 20;

TEST(KeyTranslate, KeysShiftsAndTextTable) {
  struct Case {
    const char* Name;
    TNativeKeyEvent In;
    uint16_t Key;
    TShiftState Shift;
    std::u16string Text;
  };
  // Kept as plain integers so that rows can join them with | and still fit the event's modifier
  // field; joining the Qt enumerators directly would give a QFlags object.
  const uint32_t Ctrl = Qt::ControlModifier, Shift = Qt::ShiftModifier, Alt = Qt::AltModifier, Meta = Qt::MetaModifier,
                 Keypad = Qt::KeypadModifier;
  // The inner braces hold toolkit key, modifiers, scan code and text. Key_A at kScanQ must give
  // 'A', so position does not override a Latin letter, while Cyrillic 0x0421 at kScanC has no
  // Latin code and becomes 'C'. A scan code of 0 leaves only the toolkit key, and Key_Exclam must
  // still lead to '1'. Backtab implies Shift even when the flag is absent.
  const Case Cases[] = {
      {"plain letter", {Qt::Key_A, 0, 38, u"a"}, 'A', 0, u"a"},
      {"shifted letter", {Qt::Key_A, Shift, 38, u"A"}, 'A', ssShift, u"A"},
      {"Ctrl+C on a Cyrillic layout", {kKeyCyrillicEs, Ctrl, kScanC, u"\x0441"}, 'C', ssCtrl, u""},
      {"Cyrillic letter typed", {kKeyCyrillicEs, 0, kScanC, u"\x0441"}, 'C', 0, u"\x0441"},
      {"Ctrl+Greek letter", {kKeyGreekPsi, Ctrl, kScanC, u"\x03C8"}, 'C', ssCtrl, u""},
      {"AZERTY letter moves with layout", {Qt::Key_A, Ctrl, kScanQ, u"a"}, 'A', ssCtrl, u""},
      {"Shift+1 is the digit key", {Qt::Key_Exclam, Shift, kScan1, u"!"}, '1', ssShift, u"!"},
      {"AZERTY top row by position", {Qt::Key_Ampersand, 0, kScan1, u"&"}, '1', 0, u"&"},
      {"shifted digit without scan code", {Qt::Key_Exclam, Shift | Ctrl, 0, u"!"}, '1', ssShift | ssCtrl, u""},
      {"punctuation by position", {Qt::Key_Odiaeresis, 0, kScanSemicolon, u"\x00F6"}, VK_OEM_1, 0, u"\x00F6"},
      {"minus key", {Qt::Key_Minus, 0, kScanMinus, u"-"}, VK_OEM_MINUS, 0, u"-"},
      {"Shift+Tab arrives as Backtab", {Qt::Key_Backtab, Shift, 23, u""}, VK_TAB, ssShift, u""},
      {"Backtab without Shift flag", {Qt::Key_Backtab, 0, 23, u""}, VK_TAB, ssShift, u""},
      {"Tab", {Qt::Key_Tab, 0, 23, u"\t"}, VK_TAB, 0, u""},
      {"Enter", {Qt::Key_Return, 0, 36, u"\r"}, VK_RETURN, 0, u""},
      {"keypad Enter", {Qt::Key_Enter, Keypad, 104, u"\r"}, VK_RETURN, 0, u""},
      {"keypad Home without NumLock", {Qt::Key_Home, Keypad | Shift, 79, u""}, VK_HOME, ssShift, u""},
      {"keypad digit", {Qt::Key_5, Keypad, 84, u"5"}, VK_NUMPAD5, 0, u"5"},
      {"keypad plus", {Qt::Key_Plus, Keypad, 86, u"+"}, VK_ADD, 0, u"+"},
      {"Backspace", {Qt::Key_Backspace, 0, 22, u"\b"}, VK_BACK, 0, u""},
      {"Delete sends DEL", {Qt::Key_Delete, 0, 119, u"\x7F"}, VK_DELETE, 0, u""},
      {"Alt+letter types nothing", {Qt::Key_X, Alt, 53, u"x"}, 'X', ssAlt, u""},
      {"Meta+letter types nothing", {Qt::Key_X, Meta, 53, u"x"}, 'X', ssMeta, u""},
      {"AltGr character is typed", {kKeyEuro, 0, 26, u"\x20AC"}, 'E', 0, u"\x20AC"},
      {"F5", {Qt::Key_F5, 0, 71, u""}, 116, 0, u""},
      {"context-menu key", {Qt::Key_Menu, 0, 135, u""}, VK_APPS, 0, u""},
      {"Ctrl alone", {Qt::Key_Control, Ctrl, 37, u""}, VK_CONTROL, ssCtrl, u""},
      {"dead key", {Qt::Key_Dead_Acute, 0, 48, u""}, VK_OEM_7, 0, u""},
      {"PgDn", {Qt::Key_PageDown, 0, 117, u""}, VK_NEXT, 0, u""},
  };
  for (const Case& C : Cases) {
    // Names the row in failure output, since the checks below share the same source lines for the
    // whole table.
    SCOPED_TRACE(C.Name);
    TTranslatedKey R = TranslateKeyEvent(C.In);
    EXPECT_EQ(R.Key, C.Key);
    EXPECT_EQ(R.Shift, C.Shift);
    EXPECT_EQ(R.Text, C.Text);
  }
}

TEST(KeyTranslate, ModifierFlagsForKeypadAndGroupAreDropped) {
  // Neither flag has a counterpart in the shift state. The keypad flag still matters for choosing
  // the key: Key_5 with it becomes VK_NUMPAD5, with a shift state of 0.
  EXPECT_EQ(QtModifiersToShift(Qt::KeypadModifier | Qt::GroupSwitchModifier), 0u);
  EXPECT_EQ(QtModifiersToShift(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
            ssShift | ssCtrl | ssAlt | ssMeta);
}

}  // namespace
}  // namespace palimpa
