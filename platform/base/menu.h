// A popup menu as controls refer to it: a list of items that the platform
// shows at a screen point (TPlatformServices::PopupMenu); controls own their
// default menus or point at menus the application sets; null means no menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/graphics.h"

namespace palimpa {

class TImageList;
class TPopupMenu;

struct TMenuItem {
  // "-" is a separator line. Shown as it stands unless Mnemonics is set
  // (captions holding file names or document text must never lose an '&').
  std::u16string Caption;
  int Tag = 0;
  bool Checked = false;
  bool Enabled = true;
  // Runs after the menu has closed; it may change or destroy the menu.
  std::function<void(TPopupMenu& AMenu, const TMenuItem& AItem)> OnClick;
  // Items of a submenu: the item opens them (its own OnClick is not run).
  std::vector<TMenuItem> SubItems;
  // Hidden items are left out of the shown menu.
  bool Visible = true;
  // The keys of the item's command, shown beside the caption ("Ctrl+Z").
  std::u16string ShortCutText;
  // '&' before a character makes it the item's access key; "&&" shows '&'.
  bool Mnemonics = false;
  // A picture of the menu's image list shown beside the caption; -1: none.
  int ImageIndex = -1;
};

class TPopupMenu {
 public:
  virtual ~TPopupMenu() = default;

  std::vector<TMenuItem> Items;
  // The pictures items refer to by ImageIndex; not owned, may be null.
  const TImageList* Images = nullptr;
  // Runs each time before the menu shows (to bring the items up to date).
  std::function<void(TPopupMenu& AMenu)> OnPopup;
};

// Shows AMenu with its top-left corner at AScreenPos and returns once it has
// closed; a chosen item's OnClick runs then.
using TMenuPopper = std::function<void(TPopupMenu& AMenu, TPixelPoint AScreenPos)>;

// Brings the menu up to date (OnPopup), then shows it with APopper (when
// there is one).
inline void PopupMenuAt(const TMenuPopper& APopper, TPopupMenu& AMenu, TPixelPoint AScreenPos) {
  if (AMenu.OnPopup) AMenu.OnPopup(AMenu);
  if (APopper) APopper(AMenu, AScreenPos);
}

}  // namespace palimpa
