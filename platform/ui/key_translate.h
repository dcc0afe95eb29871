// Turning a key event of the UI toolkit into the editor's virtual-key code,
// shift state and typed text. Pure functions over plain numbers, so that the
// tables can be tested without a display; qt_control_host.cpp feeds them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/keys.h"

namespace palimpa {

// What a toolkit key event carries. QtKey and QtModifiers are the toolkit's
// key and modifier values; ScanCode is the hardware key's keycode on the
// X11/Wayland keyboard (evdev code + 8), 0 when unknown.
struct TNativeKeyEvent {
  int QtKey = 0;
  uint32_t QtModifiers = 0;
  uint32_t ScanCode = 0;
  std::u16string Text;
};

struct TTranslatedKey {
  uint16_t Key = 0;       // virtual-key code, 0 when the key has none
  TShiftState Shift = 0;  // keyboard modifiers only
  std::u16string Text;    // characters to type after the key, possibly empty
};

TTranslatedKey TranslateKeyEvent(const TNativeKeyEvent& AEvent);

// The modifiers as a shift state; the keypad and group-switch flags are
// dropped so that keypad keys match their main-block shortcuts.
TShiftState QtModifiersToShift(uint32_t AQtModifiers);

// Virtual key of a toolkit key code (letters and digits of the US layout and
// their shifted symbols, navigation, function and keypad keys); 0 if none.
uint16_t QtKeyToVirtualKey(int AQtKey, bool AKeypad);

// Virtual key of the hardware key at this position on a US keyboard
// (letters, digits and punctuation only); 0 for other keys.
uint16_t ScanCodeToVirtualKey(uint32_t AScanCode);

}  // namespace palimpa
