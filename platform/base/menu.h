// A popup menu as controls refer to it. There is no menu class on the
// platform yet: this is the handle that controls own (their default menus)
// or point at (menus the application sets); null means no menu.
#pragma once

namespace palimpa {

class TPopupMenu {
 public:
  virtual ~TPopupMenu() = default;
};

}  // namespace palimpa
