// Reading the plug-ins' "install.inf" files into the command and event
// tables, and what is built from the command table: the names the key map
// and the command palette know plug-in commands by, and the Plugins menu.
#pragma once

#include <string>
#include <vector>

#include "app/settings/plugin_tables.h"
#include "platform/base/ini_file.h"

namespace palimpa {

// An "install.inf" as the program's INI class reads it; a missing or
// unreadable file reads as empty.
TIniFile ReadInstallInf(const std::string& path);

// One plug-in folder's description into the tables. The module name is the
// folder's name. Commands without caption or method and subscriptions
// without events are skipped; a full table ends the file.
void LoadPluginFromInf(TAppPluginTables& tables, const std::string& module, const TIniFile& ini);

// Rereads every "install.inf" directly inside the plug-in folder (folders in
// ascending order of their full paths, ignoring ASCII case). Commands added
// through the API stay; the event table is cleared first, API entries too.
void LoadPlugins(TAppPluginTables& tables, const std::string& pyFolder);

// A command of the key map made from a plug-in command entry.
struct TPluginKeymapItem {
  int Command = 0;   // 6400 + index
  std::string Name;  // "plugin: " + caption, "\" -> ": ", "&" removed
  bool operator==(const TPluginKeymapItem&) const = default;
};
// Every used entry whose caption does not end with "-".
std::vector<TPluginKeymapItem> PluginKeymapItems(const TAppPluginTables& tables);

// The Plugins menu as the main window shows it: items with captions ("-" is
// a separator) and, for the item of a command, the command's index.
struct TPluginMenuItem {
  std::string Caption;
  int Tag = -1;  // the command index, -1 for a submenu or a caption part already there
  std::vector<TPluginMenuItem> Items;
};
// Builds the menu's items from the commands shown in the menu. A caption part
// that a child of the same menu already has is descended into (exact
// comparison); "-" always makes a new item; an entry all of whose parts
// existed gets no item.
TPluginMenuItem BuildPluginsMenu(const TAppPluginTables& tables);
// The tree as indented text, one item per line ("caption" or "caption #tag").
std::string DumpPluginMenu(const TPluginMenuItem& root);

}  // namespace palimpa
