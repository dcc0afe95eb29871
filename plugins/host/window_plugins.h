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
#include <vector>

#include "app/window/plugin_hook.h"
#include "plugins/engine/addon_install.h"
#include "plugins/engine/plugin_host.h"
#include "plugins/host/plugin_ui.h"

namespace palimpa {

class TControlHost;
class TfmConsole;
class TfmMain;
class TKwSynEdit;
class TPythonEngine;
class TQtPlatform;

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
  // The Plugins menu of the menu bar and its tree.
  QMenu* PluginsMenu() const { return FPluginsMenu; }
  // The Plugins item of the "top" tree; null once a plug-in cleared it.
  TAppMenuItem* PluginsItem() const;
  // The registry handle of an editor of a frame, 0 when it has none.
  int64_t EditorHandle(const TKwSynEdit* AEditor) const;
  // Toolbar buttons plug-ins asked for, kept until the window has a toolbar
  // for plug-ins to add to.
  const std::vector<TPluginToolbarButton>& ToolbarButtons() const { return FToolbar; }

  // ---- TWindowPluginHook ----
  void LoadPythonEngine() override;
  void LoadPlugins() override;
  void ReadHistory(const THistoryState& AState) override;
  void UpdateMenuPlugins() override;
  void WriteHistory(THistoryState& AState) override;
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
  void ReloadKeyBindings() override {}
  void ShowPluginsMenu(const TPluginMenuItem& menu) override { FUi.ShowPluginsMenu(menu); }

  // ---- IPluginUiWindow ----
  TAppMenuItem* PanelMenu(bool side, const std::string& caption) override;
  void MenuChanged(TAppMenuItem& menu) override;
  std::string CommandShortcutText(int command) override;
  void FillSpecialMenu(TAppMenuSlot slot, TAppMenuItem& item) override;
  void PopupTextPopup() override {}
  void RunCommandCode(int command) override;
  void DoPyCommand(const std::string& module, const std::string& method, const std::string& param) override {
    FHost.DoPyCommand(module, method, param);
  }
  void RefreshCurrentFrame() override;
  void ToolbarAddSeparator() override { FToolbar.push_back({}); }
  void ToolbarAddButton(const TPluginToolbarButton& button) override { FToolbar.push_back(button); }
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
  void RestoreLexerStyles(const std::string&) override {}
  int SubLexerRuleCount(const std::string&) override { return 0; }
  void WriteLexmapRef(const std::string&, int, const std::string&) override {}
  bool LinkSubLexer(const std::string&, int, const std::string&) override { return false; }

 private:
  TKwSynEdit* EditorOf(int64_t AHandle) const;
  // The plug-in menus of the menu bar, shown from the "top" tree.
  void RebuildBarMenus();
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
  int64_t FPluginsItem = 0;  // handle of the Plugins item in FUi's "top" tree
  QPointer<QMenu> FPluginsMenu;
  // The bar's menus made from the items of "top", by their handle.
  std::vector<std::pair<int64_t, QPointer<QMenu>>> FBarMenus;
  // The registry entries of each live frame's two editors.
  std::map<const TEditorFrame*, std::vector<THandleToken>> FEditors;
  // The windows of the plug-ins' log panels, and the panel area's ids.
  struct TLogPage {
    std::unique_ptr<TControlHost> Host;
    int64_t Page = 0;
  };
  std::vector<TLogPage> FLogPages;
  std::vector<TPluginToolbarButton> FToolbar;
};

}  // namespace palimpa
