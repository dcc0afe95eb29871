// Colours and their "#RRGGBB" text form used by HTML export and theme files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/graphics.h"
#include "platform/base/system_colors.h"

namespace palimpa {

// "#RRGGBB" in upper case; empty for clNone.
std::string ColorToHtmlString(TColor AColor);

// Parses "#RGB", "#RRGGBB" (the "#" optional). ALen is the length of the run
// of ASCII word characters after the "#"; anything but 3 or 6 hex digits gives
// ADefault.
TColor HtmlStringToColor(std::string_view AText, int& ALen, TColor ADefault);

bool IsAsciiWordChar(char ACh);
bool IsHexDigitChar(char ACh);

}  // namespace palimpa
