// The main window's operations that plug-ins call through the API to reshape
// it: menu items added, cleared and listed, toolbar buttons, list-box log
// panels in the bottom area, and the splitters. Each owns its text format
// and its result; texts are UTF-8, items separated by ";" and taken in
// order (an absent item is empty, the rest after the last one ignored).
//
// Menus live here as TAppMenuItem trees whose items are in the handle
// registry; the window builds its menu bar ("top") and the editor's pop-up
// menu ("text") into them and names its top-level menus with SetNamedMenu.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/engine/api_handles.h"
#include "plugins/engine/handle_registry.h"
#include "plugins/engine/plugin_descriptions.h"
#include "plugins/host/app_menu_item.h"
#include "plugins/host/app_panel_props.h"
#include "plugins/host/plugin_ui_window.h"
#include "widgets/listbox.h"

namespace palimpa {

// A list-box panel a plug-in added to the bottom area.
struct TPluginLogPanel {
  std::string Caption;
  std::unique_ptr<TKwListbox> ListBox;
  TAppPanelProps Props;
  int64_t Tab = 0;  // the window's id of the panel's own tab
};

class TPluginUi {
 public:
  // The window and the registry outlive it; the window stops showing the
  // log panels' lists and the menus before it goes (it owns both).
  TPluginUi(IPluginUiWindow& window, THandleRegistry& handles);
  ~TPluginUi();
  TPluginUi(const TPluginUi&) = delete;
  TPluginUi& operator=(const TPluginUi&) = delete;

  THandleRegistry& Handles() { return Handles_; }

  // ---- Menus ----
  TAppMenuItem& MainMenu() { return *MainMenu_; }  // "top": its items are the menu bar's menus
  TAppMenuItem& TextMenu() { return *TextMenu_; }  // "text": the editor's pop-up menu
  // Names one of the menu bar's menus ("top-file" ... "top-help"); other
  // kinds are ignored.
  void SetNamedMenu(TApiMenuKind kind, TAppMenuItem* item);
  // The window's special items; an item that is gone reads as null.
  void SetSlot(TAppMenuSlot slot, TAppMenuItem* item);
  TAppMenuItem* Slot(TAppMenuSlot slot) const;
  // The menu a menu id names, null for none (case-sensitive ids).
  TAppMenuItem* MenuFromApiId(std::string_view id);

  // text = menu id ; command ; caption ; index. The new item's handle in
  // decimal, "" when nothing was added (unknown menu, empty caption).
  std::string MenuAdd(const std::string& text);
  void MenuClear(const std::string& id);
  // One line per child: caption|command|handle and a line feed.
  std::string MenuEnum(const std::string& id);
  // The common click handler: a command code runs in the current editor, a
  // plug-in command ("module,method[,param]") through DoPyCommand.
  void MenuMainClick(const TAppMenuItem& item);
  // Replaces the items of the Plugins menu slot (wherever a plug-in put it)
  // by the plug-in commands' tree; nothing while the slot is empty.
  void ShowPluginsMenu(const TPluginMenuItem& tree);

  // ---- Toolbar ----
  // text = hint ; icon index ; command ; caption, or empty for a separator.
  void ToolbarAdd(const std::string& text);
  void ToolbarButtonClick(const std::string& dataString);

  // ---- Log panels ----
  // text = caption (; anything). False for "Console", "Output", "Validate"
  // and for a caption already in the list (ignoring case).
  bool LogPanelAdd(const std::string& text);
  // Frees the panel of that caption (ignoring case) and removes its own tab;
  // False when there is none. The built-in tabs are never touched.
  bool LogPanelDelete(const std::string& caption);
  // Selects the first bottom tab of exactly that caption (built-in tabs too).
  bool LogPanelFocus(const std::string& caption);
  TPluginLogPanel* FindLogPanel(std::string_view caption);
  const std::vector<std::unique_ptr<TPluginLogPanel>>& LogPanels() const { return LogPanels_; }

  // ---- Splitters: "L", "B", "G1", "G2", "G3" ----
  // Unknown ids give vertical false, visible true, position 0, size 0.
  TAppSplitterInfo SplitterGetInfo(std::string_view id);
  // A negative position or an unknown id does nothing.
  void SplitterSetPos(std::string_view id, int position);

 private:
  std::unique_ptr<TAppMenuItem> NewItem(std::string caption);
  void ForgetSlotsOfMenu(std::string_view id);

  IPluginUiWindow& Window_;
  THandleRegistry& Handles_;
  std::unique_ptr<TAppMenuItem> MainMenu_, TextMenu_;
  // Registry ids, so a freed item reads as gone (0: never set or forgotten).
  std::array<int64_t, cAppMenuSlotCount> Slots_{};
  std::array<int64_t, 8> NamedMenus_{};  // TopFile ... TopHelp
  // The drop-down menus of toolbar buttons, named by their command.
  std::vector<std::pair<std::string, std::unique_ptr<TAppMenuItem>>> ToolMenus_;
  std::vector<std::unique_ptr<TPluginLogPanel>> LogPanels_;
};

}  // namespace palimpa
