// Popup menus on Qt: a TPopupMenu shown as a QMenu at a screen point.
#pragma once

#include "platform/base/menu.h"

namespace palimpa {

// Shows the menu and waits until it closes; the chosen item's handler runs
// after that. Captions are shown as they stand ('&' is no mnemonic).
void QtPopupMenu(TPopupMenu& AMenu, TPixelPoint AScreenPos);

}  // namespace palimpa
