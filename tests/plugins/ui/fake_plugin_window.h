// A main window stand-in for the plug-ins' menus, toolbar, log panels and
// splitters: it keeps a bottom tab strip (with the built-in Console, Output
// and Validate tabs), a toolbar, side and bottom panel menus and two
// splitters, and writes everything else it is asked to do into a journal.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugins/host/plugin_ui.h"
#include "widgets/listbox.h"

namespace palimpa::test {

class TFakePluginWindow : public IPluginUiWindow {
 public:
  struct TTab {
    int64_t Id;
    std::string Caption;
    TKwListbox* List;  // null for the built-in tabs
  };

  explicit TFakePluginWindow(THandleRegistry& handles) {
    for (const char* caption : {"Console", "Output", "Validate"}) Tabs.push_back({NextTab_++, caption, nullptr});
    SidePanelMenus["Tree"] = std::make_unique<TAppMenuItem>(handles, "");
  }

  std::vector<std::string> Journal;
  std::vector<TTab> Tabs;
  int SelectedTab = 0;
  std::vector<TPluginToolbarButton> Toolbar;  // a separator has an empty data string and no hint
  std::map<std::string, std::unique_ptr<TAppMenuItem>> SidePanelMenus;
  std::map<TAppSplitter, TAppSplitterInfo> Splitters = {
      {TAppSplitter::SidePanel, {true, true, 250, 1200}},
      {TAppSplitter::BottomPanel, {false, false, 600, 800}},
  };

  std::vector<std::string> TabCaptions() const {
    std::vector<std::string> captions;
    for (const TTab& t : Tabs) captions.push_back(t.Caption);
    return captions;
  }

  TAppMenuItem* PanelMenu(bool side, const std::string& caption) override {
    if (!side) return nullptr;
    auto it = SidePanelMenus.find(caption);
    return it == SidePanelMenus.end() ? nullptr : it->second.get();
  }
  void MenuChanged(TAppMenuItem& menu) override { Journal.push_back("changed " + std::to_string(menu.Handle())); }
  std::string CommandShortcutText(int command) override { return command == 2001 ? "Ctrl+N" : ""; }
  void FillSpecialMenu(TAppMenuSlot slot, TAppMenuItem& item) override {
    Journal.push_back("fill " + std::to_string(static_cast<int>(slot)) + " " + item.Caption);
  }
  void PopupTextPopup() override { Journal.push_back("text popup"); }
  void RunCommandCode(int command) override { Journal.push_back("command " + std::to_string(command)); }
  void DoPyCommand(const std::string& module, const std::string& method, const std::string& param) override {
    Journal.push_back("py " + module + "|" + method + "|" + param);
  }
  void RefreshCurrentFrame() override { Journal.push_back("refresh"); }
  void ToolbarAddSeparator() override { Toolbar.push_back({}); }
  void ToolbarAddButton(const TPluginToolbarButton& button) override { Toolbar.push_back(button); }
  std::unique_ptr<TKwListbox> CreateLogListbox() override { return std::make_unique<TKwListbox>(); }
  int64_t AddBottomTab(const std::string& caption, TKwListbox& list) override {
    Tabs.push_back({NextTab_, caption, &list});
    return NextTab_++;
  }
  void DeleteBottomTab(int64_t tab) override {
    std::erase_if(Tabs, [tab](const TTab& t) { return t.Id == tab; });
  }
  std::vector<std::string> BottomTabCaptions() override { return TabCaptions(); }
  void SelectBottomTab(int index) override { SelectedTab = index; }
  bool GetSplitterInfo(TAppSplitter splitter, TAppSplitterInfo& info) override {
    auto it = Splitters.find(splitter);
    if (it == Splitters.end()) return false;
    info = it->second;
    return true;
  }
  void SetSplitterPos(TAppSplitter splitter, int position) override {
    Splitters[splitter].Position = position;
    Journal.push_back("splitter moved " + std::to_string(static_cast<int>(splitter)));
  }

 private:
  int64_t NextTab_ = 1;
};

}  // namespace palimpa::test
