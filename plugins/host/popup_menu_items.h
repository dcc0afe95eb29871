// Menu trees of the plug-ins shown as our own pop-up menus (the toolbar's
// drop-downs, the editors' text menu).
#pragma once

#include <vector>

#include "platform/base/menu.h"
#include "plugins/host/qt_app_menus.h"

namespace palimpa {

class TAppMenuItem;
class THandleRegistry;

// The items below ATree as pop-up menu items (submenus included); a chosen
// item is looked up by its handle when chosen, so one freed meanwhile does
// nothing. AHandles outlives the items.
std::vector<TMenuItem> PopupItemsOf(const TAppMenuItem& ATree, const THandleRegistry& AHandles,
                                    const TAppMenuClick& AOnClick);
TMenuItem PopupItemOf(const TAppMenuItem& ANode, const THandleRegistry& AHandles, const TAppMenuClick& AOnClick);

}  // namespace palimpa
