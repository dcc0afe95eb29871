// The items of the main menu: name, the submenu they stand in, English
// caption and the command code they run. Menus built at run time (recent
// files, encodings, lexers, themes, translations, plug-ins) are listed as
// empty submenus and filled by their owners.
#pragma once

#include <span>

namespace palimpa {

struct TMainMenuItemDef {
  const char* Name;    // "mnuFileNew"; "-" for a separator
  const char* Parent;  // "" for the menu bar
  const char* Caption;
  // The command the item runs; 0 for a submenu (or an item with a handler
  // of its own when Submenu is false).
  int Code;
  bool Submenu = false;
};

std::span<const TMainMenuItemDef> MainMenuItems();

}  // namespace palimpa
