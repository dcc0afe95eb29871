// Menus, toolbar buttons, log panels and splitters reshaped by plug-ins,
// against a window stand-in with a small menu bar of its own.
#include "plugins/host/plugin_ui.h"

#include <gtest/gtest.h>

#include "plugins/host/custom_dialog_shown.h"
#include "tests/plugins/ui/fake_plugin_window.h"

namespace palimpa {
namespace {

class PluginUi : public testing::Test {
 protected:
  PluginUi() : Window(Handles), Ui(Window, Handles) {
    // File (New, Recent files), View (Lexers); the text menu: Undo.
    TAppMenuItem& file = Ui.MainMenu().Add(Handles, "&File");
    TAppMenuItem& newItem = file.Add(Handles, "New");
    newItem.Tag = 2001;
    Ui.SetSlot(TAppMenuSlot::mnuFileOpenSub, &file.Add(Handles, "Recent files"));
    TAppMenuItem& view = Ui.MainMenu().Add(Handles, "&View");
    Ui.SetSlot(TAppMenuSlot::mnuLexers, &view.Add(Handles, "Lexers"));
    Ui.SetNamedMenu(TApiMenuKind::TopFile, &file);
    Ui.SetNamedMenu(TApiMenuKind::TopView, &view);
    Ui.SetSlot(TAppMenuSlot::mnuTextUndo, &Ui.TextMenu().Add(Handles, "Undo"));
  }
  std::string Dump(const std::string& id) {
    TAppMenuItem* menu = Ui.MenuFromApiId(id);
    return menu ? DumpAppMenu(*menu) : "(none)";
  }

  THandleRegistry Handles;
  test::TFakePluginWindow Window;
  TPluginUi Ui;
};

TEST_F(PluginUi, MenuAddResolvesIdsAndCommands) {
  const std::string tools = Ui.MenuAdd("top;0;&Tools");
  ASSERT_FALSE(tools.empty());
  struct TCase {
    std::string Text;
    bool Added;
  };
  const TCase cases[] = {
      {tools + ";2001;New file", true},           // a command code: bound like the main menu's items
      {tools + ";plim_a,run,'x',2;Run", true},    // a plug-in command, its parameter with commas
      {tools + ";0;Submenu", true},               // no action
      {tools + ";plim_a,run;First;0", true},      // inserted at index 0
      {tools + ";plim_a,run;Last;99", true},      // an index beyond the items appends
      {tools + ";plim_a,run;Tail;-1", true},      // so does a negative one
      {"top-file;plim_a,run;File item;1", true},  // a named menu of the window
      {"text;plim_a,run;In text menu", true},
      {"side:Tree;plim_a,run;Tree item", true},    // a side panel's context menu
      {tools + ";plim_a,run;", false},             // an empty caption
      {"TOP;plim_a,run;Upper", false},             // ids are case-sensitive
      {"top-sel;plim_a,run;No such menu", false},  // a menu the window did not name
      {"side:Nope;plim_a,run;x", false},
      {"999999;plim_a,run;x", false},  // a handle that names nothing
  };
  for (const TCase& c : cases) EXPECT_EQ(!Ui.MenuAdd(c.Text).empty(), c.Added) << c.Text;

  EXPECT_EQ(
      Dump(tools),
      "First =plim_a,run\nNew file #2001\nRun =plim_a,run,'x',2\nSubmenu =0\nLast =plim_a,run\nTail =plim_a,run\n");
  EXPECT_EQ(Dump("top-file"), "New #2001\nFile item =plim_a,run\nRecent files\n");
  EXPECT_EQ(Dump("text"), "Undo\nIn text menu =plim_a,run\n");
  EXPECT_EQ(Dump("side:Tree"), "Tree item =plim_a,run\n");

  // The items carry what the click handler needs: a shortcut from the key
  // map for codes, no click handler for "0".
  TAppMenuItem& menu = *Ui.MenuFromApiId(tools);
  EXPECT_EQ(menu.Item(1).ShortcutText, "Ctrl+N");
  EXPECT_TRUE(menu.Item(1).Clickable);
  EXPECT_FALSE(menu.Item(3).Clickable);
  Ui.MenuMainClick(menu.Item(1));
  Ui.MenuMainClick(menu.Item(2));
  Ui.MenuMainClick(menu.Item(3));
  EXPECT_EQ(Window.Journal.back(), "py plim_a|run|'x',2");
  EXPECT_EQ(Window.Journal[Window.Journal.size() - 2], "command 2001");
}

TEST_F(PluginUi, MenuEnumListsCaptionsCommandsAndHandles) {
  const std::string item = Ui.MenuAdd("top-file;plim_a,run;Probe");
  const TAppMenuItem& file = *Ui.MenuFromApiId("top-file");
  Window.Journal.clear();
  EXPECT_EQ(Ui.MenuEnum("top-file"), "New|2001|" + std::to_string(file.Item(0).Handle()) + "\nRecent files||" +
                                         std::to_string(file.Item(1).Handle()) + "\nProbe|plim_a,run|" + item + "\n");
  // The text menu is brought up to date first, whatever the id.
  EXPECT_EQ(Window.Journal, std::vector<std::string>{"text popup"});
  EXPECT_EQ(Ui.MenuEnum("nope"), "");
  EXPECT_EQ(Window.Journal.size(), 2u);
  // A menu item's handle is itself a menu id.
  EXPECT_EQ(Ui.MenuEnum(item), "");
  Ui.MenuAdd(item + ";5;Child");
  EXPECT_EQ(Ui.MenuEnum(item).substr(0, 8), "Child|5|");
}

TEST_F(PluginUi, ClearedItemsLeaveNoHandleAndSpecialCommandsRestoreSlots) {
  const std::string item = Ui.MenuAdd("top-file;plim_a,run;Probe");
  TAppMenuItem* recent = Ui.Slot(TAppMenuSlot::mnuFileOpenSub);
  ASSERT_NE(recent, nullptr);
  const int64_t newHandle = Ui.MenuFromApiId("top-file")->Item(0).Handle();

  Ui.MenuClear("top-file");
  EXPECT_EQ(Dump("top-file"), "");
  // Handles of freed items name nothing any more, for menus and the registry.
  EXPECT_EQ(Ui.MenuFromApiId(item), nullptr);
  EXPECT_EQ(Ui.MenuAdd(item + ";0;x"), "");
  EXPECT_FALSE(Handles.IsLive(newHandle, THandleKind::MenuItem));
  EXPECT_EQ(Ui.Slot(TAppMenuSlot::mnuFileOpenSub), nullptr);
  EXPECT_NE(Ui.Slot(TAppMenuSlot::mnuLexers), nullptr);  // not in that menu

  // "_recents" (or "recents") makes the new item the recent-files submenu,
  // filled by the window at once.
  Window.Journal.clear();
  const std::string again = Ui.MenuAdd("top-file;_recents;Recent");
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(std::to_string(Ui.Slot(TAppMenuSlot::mnuFileOpenSub)->Handle()), again);
  EXPECT_EQ(Window.Journal.back(), "fill 0 Recent");

  // Clearing "text" forgets the text menu's fields; clearing "top" every
  // menu bar slot, and the named menus with their items.
  Ui.MenuClear("text");
  EXPECT_EQ(Ui.Slot(TAppMenuSlot::mnuTextUndo), nullptr);
  Ui.MenuClear("top");
  EXPECT_EQ(Ui.Slot(TAppMenuSlot::mnuLexers), nullptr);
  EXPECT_EQ(Ui.MenuFromApiId("top-file"), nullptr);
  EXPECT_EQ(Ui.MenuAdd("top-view;0;x"), "");
  Ui.MenuClear("nope");  // nothing to do
}

TEST_F(PluginUi, PluginsCommandInANewMenuReceivesThePluginCommands) {
  const std::string mine = Ui.MenuAdd("top;0;Mine");
  const std::string plugins = Ui.MenuAdd(mine + ";plugins;Plugins");
  ASSERT_FALSE(plugins.empty());
  TPluginMenuItem tree;
  tree.Items.push_back({"Probe", -1, {{"Run", 0, {}}, {"-", 1, {}}}});
  Ui.ShowPluginsMenu(tree);
  EXPECT_EQ(Dump(plugins), "Probe\n  Run #6400\n  - #6401\n");
  // Rescanning replaces the items.
  tree.Items[0].Items.pop_back();
  Ui.ShowPluginsMenu(tree);
  EXPECT_EQ(Dump(plugins), "Probe\n  Run #6400\n");
  // With the slot gone nothing is filled.
  Ui.MenuClear(mine);
  Ui.ShowPluginsMenu(tree);
  EXPECT_EQ(Ui.Slot(TAppMenuSlot::mnuPlug), nullptr);
}

TEST_F(PluginUi, ToolbarButtonsAndTheirClicks) {
  Ui.ToolbarAdd("");
  Ui.ToolbarAdd("Run probe;3;plim_a,run,'p',1;Probe");
  Ui.ToolbarAdd("Hint;x;toolmenu:mine;Drop");
  Ui.ToolbarAdd("Code;;2001");
  ASSERT_EQ(Window.Toolbar.size(), 4u);
  EXPECT_TRUE(Window.Toolbar[0].DataString.empty());
  EXPECT_EQ(Window.Toolbar[1].ImageIndex, 3);
  EXPECT_EQ(Window.Toolbar[1].Caption, "Probe");
  EXPECT_EQ(Window.Toolbar[1].DropDownMenu, nullptr);
  EXPECT_EQ(Window.Toolbar[2].ImageIndex, -1);
  ASSERT_NE(Window.Toolbar[2].DropDownMenu, nullptr);
  EXPECT_EQ(Window.Toolbar[3].Caption, "");

  // The drop-down menu holds a placeholder until the plug-in fills it by the
  // button's command as menu id.
  EXPECT_EQ(Dump("toolmenu:mine"), "(toolmenu:mine)\n");
  Ui.MenuClear("toolmenu:mine");
  Ui.MenuAdd("toolmenu:mine;plim_a,run;Entry");
  EXPECT_EQ(DumpAppMenu(*Window.Toolbar[2].DropDownMenu), "Entry =plim_a,run\n");
  EXPECT_EQ(Ui.MenuFromApiId("toolmenu:other"), nullptr);

  Window.Journal.clear();
  Ui.ToolbarButtonClick(Window.Toolbar[1].DataString);
  Ui.ToolbarButtonClick(Window.Toolbar[3].DataString);
  Ui.ToolbarButtonClick("plim_a");  // a module without a method: the host reports what Python says
  EXPECT_EQ(Window.Journal, (std::vector<std::string>{"py plim_a|run|'p',1", "refresh", "command 2001", "refresh",
                                                      "py plim_a||", "refresh"}));
}

TEST_F(PluginUi, LogPanelsNeverTouchTheBuiltInTabs) {
  struct TCase {
    const char* Text;
    bool Added;
  };
  const TCase adds[] = {
      {"Output2;anything", true}, {"output2", false},  // the list ignores case
      {"Console", false},         {"Output", false},
      {"Validate", false},        {"console", true},  // another case of a built-in caption is the plug-in's own panel
  };
  for (const TCase& c : adds) EXPECT_EQ(Ui.LogPanelAdd(c.Text), c.Added) << c.Text;
  EXPECT_EQ(Window.TabCaptions(), (std::vector<std::string>{"Console", "Output", "Validate", "Output2", "console"}));
  ASSERT_NE(Ui.FindLogPanel("OUTPUT2"), nullptr);
  EXPECT_EQ(Window.Tabs[3].List, Ui.FindLogPanel("output2")->ListBox.get());

  // Deleting "Console" finds the panel "console" and removes its own tab;
  // the built-in Console tab stays. A case that differs from the tab's still
  // removes the panel's tab, so no tab is left showing a freed list.
  EXPECT_TRUE(Ui.LogPanelDelete("Console"));
  EXPECT_TRUE(Ui.LogPanelDelete("OUTPUT2"));
  EXPECT_EQ(Window.TabCaptions(), (std::vector<std::string>{"Console", "Output", "Validate"}));
  EXPECT_TRUE(Ui.LogPanels().empty());
  EXPECT_FALSE(Ui.LogPanelDelete("Console"));
  EXPECT_FALSE(Ui.LogPanelDelete("Output"));

  // Focus compares the tab captions exactly, built-in tabs included.
  ASSERT_TRUE(Ui.LogPanelAdd("Mine"));
  EXPECT_TRUE(Ui.LogPanelFocus("Mine"));
  EXPECT_EQ(Window.SelectedTab, 3);
  EXPECT_TRUE(Ui.LogPanelFocus("Validate"));
  EXPECT_EQ(Window.SelectedTab, 2);
  EXPECT_FALSE(Ui.LogPanelFocus("mine"));
}

TEST_F(PluginUi, SplitterInfoAndMoves) {
  struct TCase {
    const char* Id;
    bool Vertical, Visible;
    int Position, Size;
  };
  const TCase cases[] = {
      {"L", true, true, 250, 1200}, {"B", false, false, 600, 800},
      {"G1", false, true, 0, 0},  // the window has no such splitter now
      {"X", false, true, 0, 0},     {"l", false, true, 0, 0},
  };
  for (const TCase& c : cases) {
    const TAppSplitterInfo info = Ui.SplitterGetInfo(c.Id);
    EXPECT_EQ(info.Vertical, c.Vertical) << c.Id;
    EXPECT_EQ(info.Visible, c.Visible) << c.Id;
    EXPECT_EQ(info.Position, c.Position) << c.Id;
    EXPECT_EQ(info.Size, c.Size) << c.Id;
  }
  Ui.SplitterSetPos("L", 300);
  Ui.SplitterSetPos("L", -1);
  Ui.SplitterSetPos("X", 10);
  EXPECT_EQ(Ui.SplitterGetInfo("L").Position, 300);
  EXPECT_EQ(Window.Journal, std::vector<std::string>{"splitter moved 0"});
}

TEST(CustomDialogShown, IncomingFilesWaitForTheDialogToClose) {
  const std::vector<std::string> files = {"/tmp/a.txt", "/tmp/b.txt"};
  EXPECT_FALSE(IsDialogCustomShown());
  {
    TDialogCustomShownScope outer;
    EXPECT_TRUE(FilesToOpenFromOutside(files).empty());
    {
      TDialogCustomShownScope inner;  // a dialog shown from a dialog's handler
    }
    EXPECT_TRUE(IsDialogCustomShown());
  }
  EXPECT_EQ(FilesToOpenFromOutside(files), files);
}

}  // namespace
}  // namespace palimpa
