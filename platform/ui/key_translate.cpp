/*
 * Turns Qt key codes, modifier bits and hardware keycodes into virtual-key codes, a shift state
 * and typed text. TranslateKeyEvent is where the pieces meet: it picks one of two lookups, by what
 * the key means to Qt or by where it sits on the keyboard, and then decides whether the event also
 * types something. In both lookups 0 means that no virtual key was found, which lets the
 * positional lookup fall back on the Qt one. Nothing is kept between calls, so a result depends on
 * the arguments alone.
 */
#include "platform/ui/key_translate.h"

#include <QtCore/qnamespace.h>

#include <array>

namespace palimpa {

namespace {

// xkb keycodes are evdev codes + 8.
constexpr uint32_t cXkbOffset = 8;

// Positional table: evdev code -> virtual key of the US layout.
uint16_t EvdevToVirtualKey(uint32_t ACode) {
  switch (ACode) {
    case 2:
      return '1';
    case 3:
      return '2';
    case 4:
      return '3';
    case 5:
      return '4';
    case 6:
      return '5';
    case 7:
      return '6';
    case 8:
      return '7';
    case 9:
      return '8';
    case 10:
      return '9';
    case 11:
      return '0';
    case 12:
      return VK_OEM_MINUS;
    case 13:
      return VK_OEM_PLUS;
    case 16:
      return 'Q';
    case 17:
      return 'W';
    case 18:
      return 'E';
    case 19:
      return 'R';
    case 20:
      return 'T';
    case 21:
      return 'Y';
    case 22:
      return 'U';
    case 23:
      return 'I';
    case 24:
      return 'O';
    case 25:
      return 'P';
    case 26:
      return VK_OEM_4;
    case 27:
      return VK_OEM_6;
    case 30:
      return 'A';
    case 31:
      return 'S';
    case 32:
      return 'D';
    case 33:
      return 'F';
    case 34:
      return 'G';
    case 35:
      return 'H';
    case 36:
      return 'J';
    case 37:
      return 'K';
    case 38:
      return 'L';
    case 39:
      return VK_OEM_1;
    case 40:
      return VK_OEM_7;
    case 41:
      return VK_OEM_3;
    case 43:
      return VK_OEM_5;
    case 44:
      return 'Z';
    case 45:
      return 'X';
    case 46:
      return 'C';
    case 47:
      return 'V';
    case 48:
      return 'B';
    case 49:
      return 'N';
    case 50:
      return 'M';
    case 51:
      return VK_OEM_COMMA;
    case 52:
      return VK_OEM_PERIOD;
    case 53:
      return VK_OEM_2;
    case 86:
      return VK_OEM_102;
    default:
      return 0;
  }
}

// Qt's codes for A to Z are the ASCII capitals, as are the virtual keys, so a key that passes this
// test can be cast without a table.
bool IsLatinLetterKey(int K) { return K >= Qt::Key_A && K <= Qt::Key_Z; }

}  // namespace

TShiftState QtModifiersToShift(uint32_t M) {
  TShiftState S = 0;
  if (M & Qt::ShiftModifier) S |= ssShift;
  if (M & Qt::ControlModifier) S |= ssCtrl;
  if (M & Qt::AltModifier) S |= ssAlt;
  if (M & Qt::MetaModifier) S |= ssMeta;
  return S;
}

uint16_t ScanCodeToVirtualKey(uint32_t AScanCode) {
  // 0 stands for an unknown keycode; without this test the unsigned subtraction would wrap round
  // to a huge number.
  if (AScanCode < cXkbOffset) return 0;
  // For example, keycode 24 becomes evdev code 16, the key where a US keyboard has Q.
  return EvdevToVirtualKey(AScanCode - cXkbOffset);
}

uint16_t QtKeyToVirtualKey(int K, bool AKeypad) {
  // The keypad is handled first because its keys share Qt codes with the main block: Key_5 is
  // VK_NUMPAD5 here but '5' below, and Key_Asterisk is VK_MULTIPLY here but the shifted 8 below.
  if (AKeypad) {
    if (K >= Qt::Key_0 && K <= Qt::Key_9) return uint16_t(VK_NUMPAD0 + (K - Qt::Key_0));
    switch (K) {
      case Qt::Key_Asterisk:
        return VK_MULTIPLY;
      case Qt::Key_Plus:
        return VK_ADD;
      case Qt::Key_Minus:
        return VK_SUBTRACT;
      case Qt::Key_Period:
      // Some layouts put a comma on the keypad's decimal key; both characters are the same key.
      case Qt::Key_Comma:
        return VK_DECIMAL;
      case Qt::Key_Slash:
        return VK_DIVIDE;
      case Qt::Key_Enter:
        return VK_RETURN;
      case Qt::Key_Clear:
        return VK_CLEAR;
      default:
        break;  // NumLock off: navigation keys, below
    }
  }
  if (IsLatinLetterKey(K)) return uint16_t(K);
  if (K >= Qt::Key_0 && K <= Qt::Key_9) return uint16_t(K);
  // Both ranges run without gaps, so the offset carries over: Key_F5 is 4 past Key_F1 and gives
  // VK_F1 + 4.
  if (K >= Qt::Key_F1 && K <= Qt::Key_F24) return uint16_t(VK_F1 + (K - Qt::Key_F1));
  switch (K) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; TranslateKeyEvent puts the Shift back into the
    // state.
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Clear:
      return VK_CLEAR;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return VK_LWIN;
    case Qt::Key_Super_R:
      return VK_RWIN;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_CapsLock:
      return VK_CAPITAL;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Print:
      return VK_SNAPSHOT;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Help:
      return VK_HELP;
    case Qt::Key_Menu:
      return VK_APPS;
    case Qt::Key_NumLock:
      return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
      return VK_SCROLL;
    // Shifted digits of the US layout give their digit key.
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    // From here on each US punctuation key is listed with both its plain and its shifted symbol,
    // so the shift level does not change the virtual key.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return VK_OEM_7;
    default:
      return 0;
  }
}

TTranslatedKey TranslateKeyEvent(const TNativeKeyEvent& E) {
  TTranslatedKey R;
  const bool Keypad = (E.QtModifiers & Qt::KeypadModifier) != 0;
  R.Shift = QtModifiersToShift(E.QtModifiers);
  if (E.QtKey == Qt::Key_Backtab) R.Shift |= ssShift;

  // Keypad keys go by Qt code only: the positional table has no entries for them, and the Qt code
  // also tells digits from navigation when NumLock changes.
  if (Keypad) {
    R.Key = QtKeyToVirtualKey(E.QtKey, true);
  } else if (IsLatinLetterKey(E.QtKey)) {
    // A Latin layout moves letters with it (AZERTY's A is where Q is).
    R.Key = uint16_t(E.QtKey);
  } else {
    // Digits, punctuation and the letters of non-Latin layouts: by position,
    // so Ctrl+C and Ctrl+Shift+1 work whatever the layout and level.
    R.Key = ScanCodeToVirtualKey(E.ScanCode);
    // Reached by keys outside the positional table, such as arrows and function keys, and by
    // events with no keycode. Left, for instance, has keycode 113, evdev 105, which the table
    // answers with 0, so Key_Left decides.
    if (R.Key == 0) R.Key = QtKeyToVirtualKey(E.QtKey, false);
  }

  // Text only from keys typed without command modifiers; AltGr characters
  // arrive without them and are typed.
  if (R.Shift & (ssCtrl | ssAlt | ssMeta)) return R;
  // One control character drops the whole text. Enter, Backspace, Escape and Delete may carry such
  // characters, and they are to act through R.Key without also being typed.
  for (char16_t C : E.Text)
    if (C < 32 || C == 0x7F) return R;
  R.Text = E.Text;
  return R;
}

}  // namespace palimpa
