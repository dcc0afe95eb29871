// Plug-in descriptions: "install.inf" into the tables, the key-map names and
// the Plugins menu built from them.
#include "plugins/engine/plugin_descriptions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/ascii_text.h"
#include "platform/base/file_access.h"
#include "text/string_items.h"

namespace palimpa {

namespace {

// Turns the plug-in folders' install.inf files into rows of the command and event tables, then
// derives key-map names and the Plugins menu from the command rows. LoadPlugins clears old rows,
// sorts the folders and passes each file to LoadPluginFromInf, which fills free rows. Both derived
// lists stop at the first free command row, so used rows must be contiguous from index 0. The row
// index links a command to its key-map number and menu tag, so both lists must be rebuilt after a
// reload.
bool LessIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return AsciiLowerChar(x) < AsciiLowerChar(y); });
}

// The menu flag: shown when absent or empty, else when it starts with "1".
bool ReadMenuFlag(const TIniFile& ini, const std::string& section) {
  const std::string v = ini.ReadString(section, "menu", "");
  return v.empty() || v.front() == '1';
}

}  // namespace

TIniFile ReadInstallInf(const std::string& path) {
  TIniFile ini;
  try {
    ini.LoadFile(path);
  } catch (const FileError&) {
    // Replaces the object so that nothing read before the failure is kept.
    ini = TIniFile();
  }
  return ini;
}

void LoadPluginFromInf(TAppPluginTables& tables, const std::string& module, const TIniFile& ini) {
  // Each number is tried, so a gap such as item1, item3 does not end the reading.
  for (int n = 1; n <= cMaxPluginCommandIndex; ++n) {
    const std::string s = "item" + std::to_string(n);
    const std::string section = ini.ReadString(s, "section", "");
    const std::string caption = ini.ReadString(s, "caption", "");
    const std::string method = ini.ReadString(s, "method", "");
    std::string lexers = ini.ReadString(s, "lexers", "");
    const std::string events = ini.ReadString(s, "events", "");
    const std::string keys = ini.ReadString(s, "keys", "");
    // A value such as "$web" is looked up in the info section under the key "$web", dollar sign
    // included. A missing key gives an empty list, which for an event means no lexer limit.
    if (!lexers.empty() && lexers.front() == '$') lexers = ini.ReadString("info", lexers, "");

    if (section == "commands") {
      if (caption.empty() || method.empty()) continue;
      const int index = tables.FirstFreeCommand(cMaxPluginCommandIndex - 1);
      // Leaving here also passes over event items further down the file, even if the event table
      // still has room.
      if (index < 0) return;
      TAppPluginCmd& c = tables.Commands[index];
      // Clears the row first, so that fields not read from the file, such as MethodParam, take
      // their defaults.
      c = TAppPluginCmd{};
      c.PluginModule = module;
      c.PluginMethod = method;
      c.MenuCaption = caption;
      c.LexerList = lexers;
      c.ShowInMenu = ReadMenuFlag(ini, s);
    } else if (section == "events") {
      if (events.empty()) continue;
      const int index = tables.FirstFreeEvent(cMaxPluginEventIndex - 1);
      if (index < 0) return;
      TAppPluginEvent& e = tables.Events[index];
      e = TAppPluginEvent{};
      e.PluginModule = module;
      ParseEventsList(events, e.EventSet, e.EventPriority);
      e.LexerList = lexers;
      e.KeyList = keys;
    }
  }
}

void LoadPlugins(TAppPluginTables& tables, const std::string& pyFolder) {
  // Going down from the last index, a deletion that moves later rows up cannot make the loop skip
  // one.
  for (int i = cMaxPluginCommandIndex; i >= 0; --i) {
    const TAppPluginCmd& c = tables.Commands[i];
    if (!c.IsFree() && !c.AddedByApi) tables.PluginCommandDelete(i);
  }
  tables.Events.fill(TAppPluginEvent{});

  namespace fs = std::filesystem;
  std::vector<std::string> folders;
  std::error_code ec;
  // The error_code forms do not throw: a missing plug-in folder gives no folders, and an error
  // midway ends the loop with those found so far.
  for (fs::directory_iterator it(pyFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) folders.push_back(it->path().string());
  }
  // Directory iteration has no set order. Sorting keeps the row order, and with it command indexes
  // and the order of equal-priority events, the same from one run to the next.
  std::sort(folders.begin(), folders.end(), LessIgnoringAsciiCase);
  for (const std::string& folder : folders) {
    const std::string inf = folder + "/install.inf";
    std::error_code existsError;
    if (!fs::is_regular_file(inf, existsError)) continue;
    LoadPluginFromInf(tables, fs::path(folder).filename().string(), ReadInstallInf(inf));
  }
}

std::vector<TPluginKeymapItem> PluginKeymapItems(const TAppPluginTables& tables) {
  std::vector<TPluginKeymapItem> items;
  for (int i = 0; i <= cMaxPluginCommandIndex; ++i) {
    const TAppPluginCmd& c = tables.Commands[i];
    if (c.IsFree()) break;
    // Skips the entry but not its index, so the commands after it keep their numbers.
    if (!c.MenuCaption.empty() && c.MenuCaption.back() == '-') continue;
    std::string name = c.MenuCaption;
    // The caption "&Tools\Sort" becomes "Tools: Sort" in these two steps and is listed as "plugin:
    // Tools: Sort".
    ReplaceAllText(name, "\\", ": ");
    ReplaceAllText(name, "&", "");
    items.push_back({cmd_FirstPluginCommand + i, "plugin: " + name});
  }
  return items;
}

TPluginMenuItem BuildPluginsMenu(const TAppPluginTables& tables) {
  TPluginMenuItem root;
  for (int i = 0; i <= cMaxPluginCommandIndex; ++i) {
    const TAppPluginCmd& c = tables.Commands[i];
    if (c.IsFree()) break;
    if (!c.ShowInMenu) continue;
    TPluginMenuItem* menu = &root;
    // The last item made for this caption. A new item has no children, so once one part is new the
    // deeper ones are too, and this ends on the final part. With "Edit\Sort" at index 0 and
    // "Edit\Join" at index 1, the second reuses Edit and only Join gets tag 1.
    TPluginMenuItem* created = nullptr;
    std::string rest = c.MenuCaption;
    while (!rest.empty()) {
      const std::string part = TakeNextItem(rest, "\\");
      if (part.empty()) break;
      TPluginMenuItem* child = nullptr;
      if (part != "-")
        for (TPluginMenuItem& existing : menu->Items)
          if (existing.Caption == part) {
            child = &existing;
            break;
          }
      if (!child) {
        // Growing this vector may move the siblings, but the pointers still in use lead to this
        // menu or its ancestors, which stay where they are.
        menu->Items.push_back(TPluginMenuItem{part, -1, {}});
        child = created = &menu->Items.back();
      }
      menu = child;
    }
    if (created) created->Tag = i;
  }
  return root;
}

namespace {

// Prints the children and not the menu itself, so the root's caption never appears. A command Sort
// with tag 0 inside Edit comes out as "  Sort #0", two spaces for each level.
void DumpItems(const TPluginMenuItem& menu, int depth, std::string& out) {
  for (const TPluginMenuItem& item : menu.Items) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += item.Caption;
    if (item.Tag >= 0) out += " #" + std::to_string(item.Tag);
    out += '\n';
    DumpItems(item, depth + 1, out);
  }
}

}  // namespace

std::string DumpPluginMenu(const TPluginMenuItem& root) {
  std::string out;
  DumpItems(root, 0, out);
  return out;
}

}  // namespace palimpa
