// What the plug-ins' menus, toolbar buttons, log panels and splitters need of
// the main window. The window implements it; TPluginUi keeps the texts, the
// tables and the handles, and calls these for what only the window can do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace palimpa {

class TAppMenuItem;
class TKwListbox;

// The submenus the main window fills itself, and the items it enables or
// checks. A plug-in may clear the menu that held one and add it back with a
// special command ("recents", "plugins", ...).
enum class TAppMenuSlot {
  mnuFileOpenSub,  // recent files
  mnuThemesUI,
  mnuThemesSyntax,
  mnuLang,
  mnuPlug,  // plug-in commands
  mnuLexers,
  mnuFileEnc,
  mnuThemes,
  mnuTextUndo,
  mnuTextRedo,
  mnuTextCut,
  mnuTextCopy,
  mnuTextPaste,
  mnuTextDelete,
  mnuTextSel,
  mnuTextGotoDef,
  mnuTextOpenUrl,
};
inline constexpr int cAppMenuSlotCount = 17;

// The splitters plug-ins may read and move.
enum class TAppSplitter {
  SidePanel,    // "L"
  BottomPanel,  // "B"
  Group1,       // "G1" to "G3": the editor groups' splitters
  Group2,
  Group3,
};

struct TAppSplitterInfo {
  bool Vertical = false;  // aligned to the left or right
  bool Visible = true;
  int Position = 0;
  int Size = 0;  // the parent's width when vertical, else its height
};

// A toolbar button made by a plug-in.
struct TPluginToolbarButton {
  std::string Hint;
  int ImageIndex = -1;
  std::string DataString;  // the command
  std::string Caption;     // shown only when not empty
  // A drop-down button shows this menu under itself and has no click
  // handler; a normal button calls TPluginUi::ToolbarButtonClick with its
  // data string.
  TAppMenuItem* DropDownMenu = nullptr;
};

class IPluginUiWindow {
 public:
  virtual ~IPluginUiWindow() = default;

  // ---- Menus ----
  // The context menu of the side ("side:") or bottom ("btm:") panel of that
  // caption; null when there is none.
  virtual TAppMenuItem* PanelMenu(bool side, const std::string& caption) = 0;
  // The items of menu changed (added, removed or cleared): a shown menu is
  // rebuilt from the tree.
  virtual void MenuChanged(TAppMenuItem& menu) = 0;
  // The shortcut text the key map gives a command code ("" for none).
  virtual std::string CommandShortcutText(int command) = 0;
  // Fills a special submenu that a plug-in placed (recent files, themes,
  // translations, plug-in commands, lexers, encodings).
  virtual void FillSpecialMenu(TAppMenuSlot slot, TAppMenuItem& item) = 0;
  // Brings the text pop-up menu's items to their current state.
  virtual void PopupTextPopup() = 0;

  // ---- Commands ----
  // Runs a command code through the current editor's command entry (editor
  // and application commands both).
  virtual void RunCommandCode(int command) = 0;
  virtual void DoPyCommand(const std::string& module, const std::string& method, const std::string& param) = 0;
  // Repaints the current tab's editors and refreshes the status bar.
  virtual void RefreshCurrentFrame() = 0;

  // ---- Toolbar ----
  virtual void ToolbarAddSeparator() = 0;
  virtual void ToolbarAddButton(const TPluginToolbarButton& button) = 0;

  // ---- Bottom panel ----
  // A list box of the program's class for output panels, with the Output
  // list's handlers, colours and item height.
  virtual std::unique_ptr<TKwListbox> CreateLogListbox() = 0;
  // Adds a tab at the end of the bottom tab strip showing list; returns an
  // id the window gives that tab (never reused).
  virtual int64_t AddBottomTab(const std::string& caption, TKwListbox& list) = 0;
  // Removes that tab (and stops showing its list) without asking.
  virtual void DeleteBottomTab(int64_t tab) = 0;
  // The captions of the bottom tab strip, first to last.
  virtual std::vector<std::string> BottomTabCaptions() = 0;
  virtual void SelectBottomTab(int index) = 0;

  // ---- Splitters ----
  // False when the window has no such splitter.
  virtual bool GetSplitterInfo(TAppSplitter splitter, TAppSplitterInfo& info) = 0;
  // Moves the splitter as the class library's splitter does, then calls its
  // moved handler so its owner lays out as after a drag.
  virtual void SetSplitterPos(TAppSplitter splitter, int position) = 0;
};

}  // namespace palimpa
