// The plug-in host in the main window: owns the host (Python start-up,
// descriptions, events, commands), the plug-ins' menus and panels (TPluginUi)
// and the console, and serves them from the window's public face. The window
// reaches it as its plug-in hook; the host reaches the window as its
// IPluginHostApp and IPluginUiWindow, and the add-on installer as its host.
//
// Editors of the window's frames are entered in the handle registry while
// their frame lives; a handle whose frame is gone names nothing.
#pragma once

#include <QMenu>
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/plugin_hook.h"
#include "platform/base/menu.h"
#include "plugins/engine/addon_install.h"
#include "plugins/engine/plugin_host.h"
#include "plugins/host/plugin_ui.h"
#include "plugins/host/window_menu_mirror.h"

namespace palimpa {

class TControlHost;
class TAppApi;
class TAppProcApi;
class TLexerApi;
class TLogApi;
class TfmConsole;
class TfmMain;
class TKwButton;
class TKwSynEdit;
class TPopupMenu;
class TPythonEngine;
class TQtPlatform;
class TWinControl;

class TWindowPlugins : public TWindowPluginHook,
                       public IPluginHostApp,
                       public IPluginUiWindow,
                       public IAddonInstallHost {
 public:
  // The window and the engine outlive this; the engine is the process's one
  // interpreter (Python starts at most once per process). Installs itself as
  // the window's hook and puts the console into the bottom panel.
  TWindowPlugins(TfmMain& AForm, TQtPlatform& APlatform, TPythonEngine& AEngine, std::string APyFolder);
  ~TWindowPlugins() override;
  TWindowPlugins(const TWindowPlugins&) = delete;
  TWindowPlugins& operator=(const TWindowPlugins&) = delete;

  TPluginHost& Host() { return FHost; }
  TPluginUi& Ui() { return FUi; }
  TfmConsole& Console() { return *FConsole; }
  THandleRegistry& Handles() { return FHandles; }
  // The application, message, dialog and file functions, served once Python runs.
  std::unique_ptr<TAppApi> AppApi;
  std::unique_ptr<class TPluginDialogsApi> DialogsApi;  // custom and hotkey dialogs, list box, tree and canvas procs
  // app_proc, app_log, and the lexer, token and completion functions.
  std::unique_ptr<TAppProcApi> ProcApi;
  std::unique_ptr<TLogApi> LogApi;
  std::unique_ptr<TLexerApi> LexerApi;
  // The Plugins menu of the menu bar and its tree.
  QMenu* PluginsMenu() const { return FPluginsMenu; }
  // The Plugins item of the "top" tree; null once a plug-in cleared it.
  TAppMenuItem* PluginsItem() const;
  // The registry handle of a panel's tree or list box, entered on first
  // use and kept while the host lives; 0 for null or another control.
  int64_t PanelControlHandle(TWinControl* AControl);
  // The registry handle of an editor of a frame, 0 when it has none.
  int64_t EditorHandle(const TKwSynEdit* AEditor) const;
  // The window's menus as the plug-ins' menu trees see them.
  TWindowMenuMirror& MenuMirror() { return *FMirror; }
  // The toolbar buttons plug-ins added that are still on the toolbar, in
  // the toolbar's order (separators have an empty data string).
  std::vector<TPluginToolbarButton> ToolbarButtons() const;
  // Frees the toolbar's button of that index (the window's own ones too),
  // then lays the toolbar out; nothing for a bad index.
  void ToolbarDelete(int AIndex);
  // Frees every button from the last to the first (ALayOut: then lays the
  // toolbar out).
  void ToolbarDeleteAll(bool ALayOut = true);
  // Adds a .png or .bmp picture to the toolbar's image list: its index, -1
  // when the file is missing, unreadable or of another kind.
  int ToolbarIconAdd(const std::string& AFileName);

  // ---- TWindowPluginHook ----
  void LoadPythonEngine() override;
  void LoadPlugins() override;
  void ReadHistory(const THistoryState& AState) override;
  void UpdateMenuPlugins() override;
  void WriteHistory(THistoryState& AState) override;
  void Localize(const TIniFile& AIni) override;
  // The console's two editors take the theme's editor colours, the log
  // panels plug-ins added the list colours.
  void ApplyTheme() override;
  void FrameCreated(TEditorFrame& AFrame) override;
  void FrameGone(const TEditorFrame* AFrame) override;
  std::string DoPyEvent(TKwSynEdit* AEditor, TAppPyEvent AEvent, const std::vector<std::string>& AParams) override;
  void TabClosed() override { FHost.PluginTabClosed = true; }
  bool DoCommand(int ACode) override;
  void SetEscapePressed() override { FHost.EscapePressed = true; }
  bool PluginCallRunning() override { return FHost.PluginCallRunning(); }
  bool InstallAddon(const std::string& AFileName) override;
  bool IsDialogCustomShown() override;

  // ---- IPluginHostApp ----
  void ConsoleAddLine(const std::string& line) override;
  bool HasCurrentFrame() override;
  std::string CurrentLexerName() override;
  int64_t CurrentEditor() override;
  void BeginUndoGroup(int64_t editor) override;
  void EndUndoGroup(int64_t editor) override;
  bool IsMacroRecording() override;
  void AppendToMacro(const std::string& text) override;
  void MsgStatus(const std::string& text) override;
  int MsgBox(const std::string& text, int flags) override;
  void DisablePluginsMenu() override;
  void UpdateKeymapDynamicItems(const std::vector<TPluginKeymapItem>& items) override;
  void ReloadKeyBindings() override;
  void ShowPluginsMenu(const TPluginMenuItem& menu) override { FUi.ShowPluginsMenu(menu); }

  // ---- IPluginUiWindow ----
  TAppMenuItem* PanelMenu(bool side, const std::string& caption) override;
  void MenuChanged(TAppMenuItem& menu) override;
  std::string CommandShortcutText(int command) override;
  void FillSpecialMenu(TAppMenuSlot slot, TAppMenuItem& item) override;
  void PopupTextPopup() override;
  void RunCommandCode(int command) override;
  void DoPyCommand(const std::string& module, const std::string& method, const std::string& param) override {
    FHost.DoPyCommand(module, method, param);
  }
  std::string DoPyModuleFunction(const std::string& module, const std::string& function,
                                 const std::vector<std::string>& params) override;
  void RefreshCurrentFrame() override;
  void ToolbarAddSeparator() override;
  void ToolbarAddButton(const TPluginToolbarButton& button) override;
  std::unique_ptr<TKwListbox> CreateLogListbox() override;
  int64_t AddBottomTab(const std::string& caption, TKwListbox& list) override;
  void DeleteBottomTab(int64_t tab) override;
  std::vector<std::string> BottomTabCaptions() override;
  void SelectBottomTab(int index) override;
  bool GetSplitterInfo(TAppSplitter splitter, TAppSplitterInfo& info) override;
  void SetSplitterPos(TAppSplitter splitter, int position) override;

  // ---- IAddonInstallHost ----
  void AddPluginHotkeyToKeysFile(const std::string& commandName, const std::string& module, const std::string& hotkey,
                                 const std::string& lexer, const std::string& method) override;
  void LoadLexer(const std::string& name, const std::string& lexerFile) override;
  bool LexerThemesEnabled() override;
  void RestoreLexerStyles(const std::string& name) override;
  int SubLexerRuleCount(const std::string& name) override;
  void WriteLexmapRef(const std::string& mapFile, int rule, const std::string& link) override;
  bool LinkSubLexer(const std::string& name, int rule, const std::string& link) override;

 private:
  TKwSynEdit* EditorOf(int64_t AHandle) const;
  // The window's menus entered into the "top" tree, with the slots and
  // the named menus pointing into them.
  void MirrorWindowMenus();
  // The window rebuilt one of its special menus (by its name): a copy a
  // plug-in placed elsewhere is filled again too.
  void RefillPlacedMenus(std::string_view AName);
  // The editors' text menu entered into the "text" tree, and put back into
  // the window's text menu when a plug-in changed the tree.
  void MirrorTextMenu();
  void SyncTextMenu();
  // The window's text menu keeps only its own items (their handlers do not
  // call into this host).
  void DropPluginTextItems();
  // The Qt menu of a special slot's item, made for a plug-in's item.
  QMenu* SlotMenu(TAppMenuSlot ASlot);
  void MenuClick(const TAppMenuItem& AItem);
  // dlg_menu: the dialog over the current editor.
  int ShowMenuDialog(const std::string& AText, bool AMultiline, int AInitialIndex);

  TfmMain& FForm;
  TQtPlatform& FPlatform;
  TPythonEngine& FEngine;
  std::string FPyFolder;
  THandleRegistry FHandles;
  TPluginHost FHost;
  TPluginUi FUi;
  std::unique_ptr<TfmConsole> FConsole;
  std::unique_ptr<TWindowMenuMirror> FMirror;
  int64_t FPluginsItem = 0;  // handle of the window's Plugins menu in FUi's "top" tree
  QPointer<QMenu> FPluginsMenu;
  // The window's own items of the text menu, by their "text" tree handle,
  // with their names.
  std::map<int64_t, std::pair<TMenuItem, std::string>> FTextItems;
  // window_plugins_panels.cpp: the "side:" and "btm:" menus, each a tree
  // whose items follow the window's own items of the panel's context menu;
  // the panel controls' handles for on_panel.
  struct TPanelMenu {
    std::unique_ptr<TAppMenuItem> Tree;
    std::vector<TMenuItem> Own;
  };
  std::map<TPopupMenu*, TPanelMenu> FPanelMenus;
  std::map<const void*, THandleToken> FPanelControls;
  void ServePanelEvents();
  void StopServingPanelEvents();
  void SyncPanelMenus(const TAppMenuItem& AChanged);
  // The registry entries of each live frame's two editors.
  std::map<const TEditorFrame*, std::vector<THandleToken>> FEditors;
  // The windows of the plug-ins' log panels, and the panel area's ids.
  struct TLogPage {
    TKwListbox* List = nullptr;
    std::unique_ptr<TControlHost> Host;
    int64_t Page = 0;
  };
  std::vector<TLogPage> FLogPages;
  // A button plug-ins added, while it is on the toolbar; a drop-down's
  // menu is made from its tree each time it opens.
  struct TToolbarRecord {
    TPluginToolbarButton Button;
    const TKwButton* Shown = nullptr;
    std::unique_ptr<TPopupMenu> Menu;
  };
  std::vector<TToolbarRecord> FToolbar;
};

}  // namespace palimpa
