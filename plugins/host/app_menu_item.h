// The main window's menus as plug-ins reach them: a tree of items, each
// entered in the handle registry for as long as it lives, so a menu id a
// plug-in got back names this item or, once the item is gone, nothing. The
// window builds its menu bar and pop-up menus from these trees and rebuilds
// a shown menu when its items change (IPluginUiWindow::MenuChanged).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/engine/handle_registry.h"

namespace palimpa {

class TAppMenuItem {
 public:
  // Tag of an item whose command is the text in Hint (a plug-in command).
  static constexpr int cTagHintCommand = -1;

  TAppMenuItem(THandleRegistry& handles, std::string caption);
  TAppMenuItem(const TAppMenuItem&) = delete;
  TAppMenuItem& operator=(const TAppMenuItem&) = delete;

  std::string Caption;  // UTF-8; "-" is a separator line
  // A command code (> 0) bound like the main menu's items, or
  // cTagHintCommand with the command text in Hint; 0 for none.
  int Tag = 0;
  std::string Hint;
  std::string ShortcutText;  // shown beside the caption
  // Runs the common menu click handler when chosen; an item made with the
  // command "0" has none (a submenu a plug-in fills next).
  bool Clickable = false;
  bool Enabled = true;
  bool Checked = false;

  int64_t Handle() const { return Token_.Id(); }
  TAppMenuItem* Parent() const { return Parent_; }
  int Count() const { return static_cast<int>(Items_.size()); }
  TAppMenuItem& Item(int index) const { return *Items_[index]; }

  // Inserts at index when 0 <= index <= Count(), else appends.
  TAppMenuItem& Insert(int index, std::unique_ptr<TAppMenuItem> item);
  TAppMenuItem& Add(std::unique_ptr<TAppMenuItem> item) { return Insert(-1, std::move(item)); }
  TAppMenuItem& Add(THandleRegistry& handles, std::string caption);
  // Frees every child (their handles stop naming anything).
  void Clear() { Items_.clear(); }
  // Whether this item is other or lies below it.
  bool IsInside(const TAppMenuItem& other) const;

 private:
  THandleToken Token_;
  TAppMenuItem* Parent_ = nullptr;
  std::vector<std::unique_ptr<TAppMenuItem>> Items_;
};

// The tree below menu as indented text, one item a line: the caption, then
// " #tag" for a command code or " =hint" for a command text.
std::string DumpAppMenu(const TAppMenuItem& menu);

}  // namespace palimpa
