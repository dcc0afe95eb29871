// The global state every subsystem shares, brought to life in a fixed order
// before the main window exists: folders, option defaults, the application
// key map, the bookmark kinds with their pictures, the plug-in tables and the
// side and bottom panel tables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/settings/app_paths.h"
#include "app/settings/plugin_tables.h"
#include "editor/keymap.h"

namespace palimpa {

class TImageList;
class TKwListbox;
class TPopupMenu;
class TTreeView;

// ---- Bookmark kinds 2..255: the frame draws them with this picture and line colour ----
struct TAppBookmarkKind {
  int ImageIndex = 0;  // into AppBookmarkImagelist; -1: no picture
  uint32_t Color = 0;
};
// Indexed by kind (0 and 1 unused: the editor's own bookmark look).
extern std::array<TAppBookmarkKind, 256> AppBookmarkSetup;
// The pictures of the bookmark kinds (platform/base/image_list.h): the main
// window's numbered bookmarks first, then what plug-ins add; gutter icons of
// this many pixels square.
inline constexpr int cAppBookmarkImageSize = 16;
extern TImageList AppBookmarkImagelist;

// ---- Side and bottom panels: one entry a panel, found by its caption ----
// The controls belong to the main window, which builds a panel and keeps its
// controls for the whole run; an entry only names them.
struct TAppSidePanel {
  std::string Caption;  // also the tab's; empty: a free entry; "?": removed
  TTreeView* TreeView = nullptr;
  TKwListbox* ListBox = nullptr;
  TImageList* ImageList = nullptr;  // the tree's icons
  TPopupMenu* Menu = nullptr;       // the panel's context menu
  bool IsFree() const { return Caption.empty(); }
};
// Entry 0 of the side table is the code tree. Entries are never freed or
// reused, so these are the most panels a run can add.
inline constexpr int cAppSidePanelCount = 21;
inline constexpr int cAppBottomPanelCount = 51;
extern std::array<TAppSidePanel, cAppSidePanelCount> AppPanels;
extern std::array<TAppSidePanel, cAppBottomPanelCount> AppBottomPanels;

// The application key map every document editor uses.
extern TKwKeymap AppKeymap;
// Esc without modifiers: a menu item whose command's first key is Esc shows
// no shortcut.
extern TShortCut AppShortcutEscape;

struct TSettingsUnitSetup {
  TAppDirsSetup Dirs;
  // Adds the application commands to the key map after the editor's (the
  // command table of the main window); none: only the editor's commands.
  std::function<void(TKwKeymap&)> FillApplicationCommands;
};

// In this order: the folders, the option defaults, the key map (editor
// commands, then the application commands), the cleared bookmark kinds, an
// empty bookmark picture list, the cleared plug-in and panel tables, the Esc
// shortcut.
void SettingsUnitStart(const TSettingsUnitSetup& ASetup = {});
// At the program's end, while the platform still runs: empties the key map,
// the bookmark pictures and the tables.
void SettingsUnitEnd();

}  // namespace palimpa
