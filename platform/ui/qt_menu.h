// Popup menus on Qt: a TPopupMenu shown as a QMenu at a screen point.
#pragma once

#include <vector>

#include "platform/base/menu.h"

class QMenu;

namespace palimpa {

// Shows the menu and waits until it closes; the chosen item's handler runs
// after that.
void QtPopupMenu(TPopupMenu& AMenu, TPixelPoint AScreenPos);

// Fills AMenu with the visible items of AModel (submenus as menus of their
// own); each action's data is its item's index in ALeaves. Captions keep
// their '&' unless the item asks for mnemonics.
void FillQtPopupMenu(QMenu& AMenu, const TPopupMenu& AModel, std::vector<const TMenuItem*>& ALeaves);

}  // namespace palimpa
