// The program's scroll bar docked at the right edge of a list box or a tree
// view: its width and border, the services it is made with and its place.
// The list box and the tree view share these settings.
#pragma once

#include "editor/scroll_bar.h"

namespace palimpa {

inline constexpr int cAttachedScrollWidth = 14;
inline constexpr int cAttachedScrollIndentBorder = 0;

// The services for the bar: its window is made inside its control's (once
// the control has one), not as a window of its own.
TPlatformServices AttachedScrollServices(TPlatformServices AServices);
// Vertical, with the shared border.
void SetUpAttachedScroll(TKwScroll& AScroll);
// Along the right edge of a client area of AWidth x AHeight, and shown.
void PlaceAttachedScroll(TKwScroll& AScroll, int AWidth, int AHeight);

}  // namespace palimpa
