// Keys as the editor sees them: virtual-key codes with the numbers of the
// Windows key codes, shift states (keyboard modifiers, mouse buttons and
// click counts), mouse buttons, and 16-bit shortcuts with their text form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace palimpa {

// --- Virtual-key codes ---
inline constexpr uint16_t VK_UNKNOWN = 0;
inline constexpr uint16_t VK_LBUTTON = 1;
inline constexpr uint16_t VK_RBUTTON = 2;
inline constexpr uint16_t VK_MBUTTON = 4;
inline constexpr uint16_t VK_BACK = 8;
inline constexpr uint16_t VK_TAB = 9;
inline constexpr uint16_t VK_CLEAR = 12;
inline constexpr uint16_t VK_RETURN = 13;
inline constexpr uint16_t VK_SHIFT = 16;
inline constexpr uint16_t VK_CONTROL = 17;
inline constexpr uint16_t VK_MENU = 18;  // Alt
inline constexpr uint16_t VK_PAUSE = 19;
inline constexpr uint16_t VK_CAPITAL = 20;
inline constexpr uint16_t VK_ESCAPE = 27;
inline constexpr uint16_t VK_SPACE = 32;
inline constexpr uint16_t VK_PRIOR = 33;  // Page Up
inline constexpr uint16_t VK_NEXT = 34;   // Page Down
inline constexpr uint16_t VK_END = 35;
inline constexpr uint16_t VK_HOME = 36;
inline constexpr uint16_t VK_LEFT = 37;
inline constexpr uint16_t VK_UP = 38;
inline constexpr uint16_t VK_RIGHT = 39;
inline constexpr uint16_t VK_DOWN = 40;
inline constexpr uint16_t VK_SNAPSHOT = 44;
inline constexpr uint16_t VK_INSERT = 45;
inline constexpr uint16_t VK_DELETE = 46;
inline constexpr uint16_t VK_HELP = 47;
inline constexpr uint16_t VK_0 = 48;  // '0'..'9' are 48..57
inline constexpr uint16_t VK_9 = 57;
inline constexpr uint16_t VK_A = 65;  // 'A'..'Z' are 65..90
inline constexpr uint16_t VK_Z = 90;
inline constexpr uint16_t VK_LWIN = 91;
inline constexpr uint16_t VK_RWIN = 92;
inline constexpr uint16_t VK_APPS = 93;     // the context-menu key
inline constexpr uint16_t VK_NUMPAD0 = 96;  // keypad digits are 96..105
inline constexpr uint16_t VK_NUMPAD1 = 97;
inline constexpr uint16_t VK_NUMPAD2 = 98;
inline constexpr uint16_t VK_NUMPAD3 = 99;
inline constexpr uint16_t VK_NUMPAD4 = 100;
inline constexpr uint16_t VK_NUMPAD5 = 101;
inline constexpr uint16_t VK_NUMPAD6 = 102;
inline constexpr uint16_t VK_NUMPAD7 = 103;
inline constexpr uint16_t VK_NUMPAD8 = 104;
inline constexpr uint16_t VK_NUMPAD9 = 105;
inline constexpr uint16_t VK_MULTIPLY = 106;
inline constexpr uint16_t VK_ADD = 107;
inline constexpr uint16_t VK_SEPARATOR = 108;
inline constexpr uint16_t VK_SUBTRACT = 109;
inline constexpr uint16_t VK_DECIMAL = 110;
inline constexpr uint16_t VK_DIVIDE = 111;
inline constexpr uint16_t VK_F1 = 112;  // F1..F24 are 112..135
inline constexpr uint16_t VK_F2 = 113;
inline constexpr uint16_t VK_F3 = 114;
inline constexpr uint16_t VK_F4 = 115;
inline constexpr uint16_t VK_F5 = 116;
inline constexpr uint16_t VK_F6 = 117;
inline constexpr uint16_t VK_F7 = 118;
inline constexpr uint16_t VK_F8 = 119;
inline constexpr uint16_t VK_F9 = 120;
inline constexpr uint16_t VK_F10 = 121;
inline constexpr uint16_t VK_F11 = 122;
inline constexpr uint16_t VK_F12 = 123;
inline constexpr uint16_t VK_F24 = 135;
inline constexpr uint16_t VK_NUMLOCK = 144;
inline constexpr uint16_t VK_SCROLL = 145;
inline constexpr uint16_t VK_OEM_1 = 186;       // ;:
inline constexpr uint16_t VK_OEM_PLUS = 187;    // =+
inline constexpr uint16_t VK_OEM_COMMA = 188;   // ,<
inline constexpr uint16_t VK_OEM_MINUS = 189;   // -_
inline constexpr uint16_t VK_OEM_PERIOD = 190;  // .>
inline constexpr uint16_t VK_OEM_2 = 191;       // /?
inline constexpr uint16_t VK_OEM_3 = 192;       // `~
inline constexpr uint16_t VK_OEM_4 = 219;       // [{
inline constexpr uint16_t VK_OEM_5 = 220;       // \|
inline constexpr uint16_t VK_OEM_6 = 221;       // ]}
inline constexpr uint16_t VK_OEM_7 = 222;       // '"
inline constexpr uint16_t VK_OEM_102 = 226;     // the extra key of ISO keyboards

// --- Shift state: a bit set, compared as a whole by mouse handlers ---
using TShiftState = uint32_t;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;
inline constexpr TShiftState ssDouble = 1u << 6;
inline constexpr TShiftState ssMeta = 1u << 7;
inline constexpr TShiftState ssSuper = 1u << 8;
inline constexpr TShiftState ssHyper = 1u << 9;
inline constexpr TShiftState ssAltGr = 1u << 10;
inline constexpr TShiftState ssCaps = 1u << 11;
inline constexpr TShiftState ssNum = 1u << 12;
inline constexpr TShiftState ssScroll = 1u << 13;
inline constexpr TShiftState ssTriple = 1u << 14;
inline constexpr TShiftState ssQuad = 1u << 15;
inline constexpr TShiftState ssExtra1 = 1u << 16;
inline constexpr TShiftState ssExtra2 = 1u << 17;
// The keyboard modifiers that take part in shortcuts.
inline constexpr TShiftState cShortcutModifiers = ssShift | ssCtrl | ssAlt | ssMeta;

enum TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2, mbExtra1 = 3, mbExtra2 = 4 };

// --- Shortcuts: key code in the low byte, modifier flags above it ---
using TShortCut = uint16_t;
inline constexpr TShortCut scMeta = 0x1000;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

// Key and the shortcut modifiers of AShift as one value; 0 for key 0 or a
// key above 255.
TShortCut ShortCut(uint16_t AKey, TShiftState AShift);
void ShortCutToKey(TShortCut AShortCut, uint16_t& AKey, TShiftState& AShift);

// Text form: modifiers in the order "Ctrl+", "Shift+", "Alt+", "Meta+", then
// the key name ("A", "5", "F3", "Bksp", "Del", "Ins", "PgUp", "PgDn", "Esc",
// "Enter", "Tab", "Space", "Home", "End", "Left", "Up", "Right", "Down",
// "Num 5", "Num +", ";", "=", ",", "-", ".", "/", "`", "[", "\", "]", "'"),
// for example "Ctrl+Shift+Z". Empty for 0 or a key without a name.
std::string ShortCutToText(TShortCut AShortCut);
// Reads the text form; modifiers in any order and any letter case, common
// other spellings of key names accepted ("Backspace", "Return", "Delete",
// "PageUp", "Escape", "Control", ...). 0 for an unreadable text.
TShortCut TextToShortCut(std::string_view AText);

// The name of a key without modifiers, empty when it has none.
std::string KeyCodeName(uint16_t AKey);

}  // namespace palimpa
