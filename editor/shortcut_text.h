// Key shortcuts as 16-bit values (key code in the low byte, modifier flags in
// the high bits) and their English text form ("Shift+Left", "Ctrl+K") as
// stored in key-binding files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace palimpa {

using TShortCut = uint16_t;

inline constexpr TShortCut scMeta = 0x1000;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// "" for 0 or a key code without a name.
std::string ShortCutToText(TShortCut AKey);
// 0 for an empty or unknown text. Modifier names and key names are matched
// ignoring case.
TShortCut TextToShortCut(std::string_view AText);

}  // namespace palimpa
