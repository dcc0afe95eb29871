// Qt menus shown from the main window's menu trees (TAppMenuItem): the
// window fills its menu bar and pop-up menus with these and fills them again
// when IPluginUiWindow::MenuChanged names the tree. A chosen item is looked
// up by its handle when it is chosen, so an item freed while its menu was
// open does nothing.
#pragma once

#include <functional>

class QMenu;
class QMenuBar;

namespace palimpa {

class TAppMenuItem;
class THandleRegistry;

using TAppMenuClick = std::function<void(const TAppMenuItem& AItem)>;

// Replaces the menu's actions by the tree's items: "-" a separator, an item
// with items a submenu, else an action with the caption ("&" marks the
// mnemonic), the shortcut text, enabled and checked.
void FillQtMenu(QMenu& AMenu, const TAppMenuItem& ATree, const THandleRegistry& AHandles,
                const TAppMenuClick& AOnClick);
// The same for a menu bar: each item of the tree is one menu of the bar.
void FillQtMenuBar(QMenuBar& ABar, const TAppMenuItem& ATree, const THandleRegistry& AHandles,
                   const TAppMenuClick& AOnClick);

}  // namespace palimpa
