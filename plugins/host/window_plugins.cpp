// The plug-in host wired to the main window.
#include "plugins/host/window_plugins.h"

#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/about_form.h"
#include "app/dialogs/hotkey_form.h"
#include "app/documents/editor_frame.h"
#include "app/documents/history_file.h"
#include "app/settings/app_paths.h"
#include "app/settings/editor_procs.h"
#include "app/settings/key_files.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/code_tree_panel.h"
#include "app/window/main_menus.h"
#include "app/window/main_toolbar.h"
#include "app/window/main_window.h"
#include "app/window/panel_area.h"
#include "app/window/theme_apply.h"
#include "app/window/window_panels.h"
#include "lexer/adapter/adapter_vandor.h"
#include "platform/base/ini_file.h"
#include "platform/base/keys.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/py_call_helpers.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/api_app.h"
#include "plugins/host/api_app_proc.h"
#include "plugins/host/api_editor_marks.h"
#include "plugins/host/api_editor_props.h"
#include "plugins/host/api_editor_text.h"
#include "plugins/host/api_lexers.h"
#include "plugins/host/api_log.h"
#include "plugins/host/console_form.h"
#include "plugins/host/custom_dialog_shown.h"
#include "plugins/host/menu_api_binding.h"
#include "plugins/host/menu_api_dialog.h"
#include "plugins/host/plugin_dialogs_api.h"
#include "plugins/host/qt_app_menus.h"

namespace palimpa {

namespace {

bool IsPluginCommandCode(int ACode) { return ACode >= cmd_FirstPluginCommand && ACode <= cmd_LastPluginCommand; }

}  // namespace

TWindowPlugins::TWindowPlugins(TfmMain& AForm, TQtPlatform& APlatform, TPythonEngine& AEngine, std::string APyFolder)
    : FForm(AForm),
      FPlatform(APlatform),
      FEngine(AEngine),
      FPyFolder(std::move(APyFolder)),
      FHost(*this, AEngine, FHandles, FPyFolder),
      FUi(*this, FHandles),
      FConsole(std::make_unique<TfmConsole>(APlatform)) {
  // The console exists before Python starts, so the start-up lines have a
  // place to go.
  QWidget* page = FForm.Panels().ConsolePage();
  page->layout()->addWidget(FConsole.get());
  // Focusing the Console tab focuses the input line.
  page->setFocusProxy(FConsole.get());
  ConnectConsole(*FConsole, FHost);

  MirrorWindowMenus();
  ServePanelEvents();
  FForm.Toolbar().OnPyCommand = [this](const std::string& AModule, const std::string& AMethod) {
    FHost.DoPyCommand(AModule, AMethod, "");
  };
  FForm.Menus().OnMenuRefilled = [this](std::string_view AName) { RefillPlacedMenus(AName); };
  FForm.SetPluginHook(this);
}

TWindowPlugins::~TWindowPlugins() {
  FForm.SetPluginHook(nullptr);
  StopServingPanelEvents();
  FForm.Toolbar().OnPyCommand = nullptr;
  FForm.Menus().OnMenuRefilled = nullptr;
  LexerApi.reset(), LogApi.reset(), ProcApi.reset();
  ToolbarDeleteAll(false);
  DropPluginTextItems();
  if (FEngine.Loaded()) StopServingDlgMenu(FEngine.ApiModule());
  if (FEngine.Loaded()) StopServingEditorTextApi(FEngine.ApiModule());
  if (FEngine.Loaded()) StopServingEditorMarksApi(FEngine.ApiModule());
  if (FEngine.Loaded()) StopServingEditorPropsApi(FEngine.ApiModule());
  for (TLogPage& page : FLogPages) {
    FForm.Panels().Bottom().DeletePage(page.Page);
    FForm.Panels().RemoveOutputList(page.List);
  }
  FLogPages.clear();
}

TAppMenuItem* TWindowPlugins::PluginsItem() const {
  return FHandles.Find<TAppMenuItem>(FPluginsItem, THandleKind::MenuItem);
}

int64_t TWindowPlugins::EditorHandle(const TKwSynEdit* AEditor) const {
  return AEditor ? FHandles.IdOf(AEditor, THandleKind::Editor) : 0;
}

TKwSynEdit* TWindowPlugins::EditorOf(int64_t AHandle) const {
  return FHandles.Find<TKwSynEdit>(AHandle, THandleKind::Editor);
}

// ---- Start-up ----

void TWindowPlugins::LoadPythonEngine() {
  // A second window of a process that already runs the interpreter (the
  // tests) goes on with it.
  if (!FEngine.Loaded()) FHost.LoadPythonEngine(AppUiOps.pylib);
  if (!FEngine.Loaded()) return;
  ServeDlgMenu(FEngine.ApiModule(), [this](const std::string& AText, bool AMultiline, int AInitialIndex) {
    return ShowMenuDialog(AText, AMultiline, AInitialIndex);
  });
  AppApi = std::make_unique<TAppApi>(FEngine.ApiModule(), FForm);
  DialogsApi = std::make_unique<TPluginDialogsApi>(FEngine.ApiModule(), FHandles, FForm);
  // tree_proc's node range on the code tree, by the rules of a jump from it:
  // ranges belong to the parse of the current document the tree shows.
  DialogsApi->Controls.TreeRangeOf = [this](const TTreeView& ATree, TTreeNode ANode) -> std::optional<TApiTreeRange> {
    TCodeTreePanel& T = FForm.Panels().CodeTree();
    TEditorFrame* F = FForm.CurrentFrame();
    if (&ATree != &T.Tree || !F || F != T.FilledFrom || !F->Adapter) return std::nullopt;
    const TvdTextRange* range = T.RangeOf(ANode);
    if (!range) return std::nullopt;
    TPoint start{-1, -1}, end{-1, -1};
    F->Adapter->GetRangeBounds(range, start, end);
    if (start.Y < 0) return std::nullopt;
    return TApiTreeRange{start.X, start.Y, end.X, end.Y};
  };
  // dlg_hotkey and dlg_hotkeys get the window's own hotkey dialogs.
  DialogsApi->Hotkeys.Dialogs.KeyInput = [this](const std::string& ATitle) { return AskHotkey(&FForm, ATitle); };
  DialogsApi->Hotkeys.Dialogs.Hotkeys = [this](int ACommand, const std::string& ACommandText,
                                               const std::string& ALexer) {
    return IsPluginCommandCode(ACommand) ? DoDialogHotkeysPlugin(&FForm, AppKeymap, ACommandText, ALexer)
                                         : DoDialogHotkeys(&FForm, AppKeymap, ACommand, ALexer);
  };
  ServeEditorTextApi(FEngine.ApiModule(), FForm, FHandles, [this](const TKwSynEdit* E) { return EditorHandle(E); });
  ServeEditorMarksApi(FEngine.ApiModule(), FForm, FHandles, [this](const TKwSynEdit* E) { return EditorHandle(E); });
  ServeEditorPropsApi(FEngine.ApiModule(), FForm, FHandles, [this](const TKwSynEdit* E) { return EditorHandle(E); });
  ProcApi = std::make_unique<TAppProcApi>(FEngine.ApiModule(), FForm, *this, FPlatform);
  LogApi = std::make_unique<TLogApi>(FEngine.ApiModule(), FForm.Panels(), FUi, *FConsole);
  LexerApi = std::make_unique<TLexerApi>(FEngine.ApiModule(), FForm, *this);
}

void TWindowPlugins::LoadPlugins() { FHost.LoadPlugins(); }

void TWindowPlugins::ReadHistory(const THistoryState& AState) {
  FConsole->SetHistory(AState.ListConsole);
  // Without Python the console's two lines say why; they are shown.
  if (FHost.PythonUnavailable()) FForm.DoShowConsole(false);
}

void TWindowPlugins::UpdateMenuPlugins() { FHost.UpdateMenuPlugins(); }

void TWindowPlugins::WriteHistory(THistoryState& AState) { AState.ListConsole = FConsole->History(); }

void TWindowPlugins::Localize(const TIniFile& AIni) { FConsole->Localize(AIni); }

void TWindowPlugins::ApplyTheme() {
  for (TKwSynEdit* E :
       {static_cast<TKwSynEdit*>(&FConsole->edConsoleLog), static_cast<TKwSynEdit*>(&FConsole->edConsoleInput)}) {
    EditorApplyTheme(*E);
    E->Update(true);
  }
  // The log panels plug-ins added.
  for (TLogPage& page : FLogPages) ApplyThemeToListbox(*page.List);
}

// ---- Frames and events ----

void TWindowPlugins::FrameCreated(TEditorFrame& AFrame) {
  // Entered afresh: a frame at the address of one whose going was not told
  // never inherits that one's handles.
  std::vector<THandleToken>& tokens = FEditors[&AFrame];
  tokens.clear();
  for (TKwSynEdit* E : {static_cast<TKwSynEdit*>(AFrame.Ed1.get()), static_cast<TKwSynEdit*>(AFrame.Ed2.get())})
    tokens.push_back(FHandles.Register(THandleKind::Editor, E));
}

void TWindowPlugins::FrameGone(const TEditorFrame* AFrame) { FEditors.erase(AFrame); }

std::string TWindowPlugins::DoPyEvent(TKwSynEdit* AEditor, TAppPyEvent AEvent,
                                      const std::vector<std::string>& AParams) {
  return FHost.DoPyEvent(EditorHandle(AEditor), AEvent, AParams);
}

bool TWindowPlugins::DoCommand(int ACode) {
  switch (ACode) {
    case cmd_PluginsResetPythonPlugins:
      FHost.DoPyResetPlugins();
      return true;
    case cmd_PluginsRunLastCommandPlugin:
      FHost.DoPyRunLastCommand();
      return true;
    case cmd_PluginsRescanPythonPluginsInfFiles:
      FHost.DoPyRescanPlugins();
      return true;
    default:
      if (!IsPluginCommandCode(ACode)) return false;
      FHost.RunPluginCommand(ACode - cmd_FirstPluginCommand);
      return true;
  }
}

bool TWindowPlugins::InstallAddon(const std::string& AFileName) {
  TAddonFolders folders;
  folders.Py = FPyFolder;
  folders.Data = GetAppPath(cPathData);
  folders.Lexlib = GetAppPath(cPathLexlib);
  folders.Autocomplete = GetAppPath(cPathAutocomplete);
  const TAddonInstallResult r = DoInstallAddon(AFileName, folders, *this);
  // Where the last add-on went (plug-ins ask for it), empty when none was.
  AppLastAddonFolder() = r.IsInstalled ? r.DirTarget : std::string();
  if (!r.IsInstalled) return true;
  if (r.AddonType == cAddonTypePlugin) {
    FHost.LoadPlugins();
    FHost.UpdateMenuPlugins();
  }
  // The lexers are in the library already: the menus and the key map's
  // lexer entries follow, the key files are read again.
  if (r.AddonType == cAddonTypeLexer) FForm.Menus().UpdateMenuLexers();
  // Data files may bring a translation.
  if (r.AddonType == cAddonTypeData) FForm.UpdateMenuLangs();
  DoDialogAddonReport(r.Report, r.Message);
  return true;
}

std::string TWindowPlugins::DoPyModuleFunction(const std::string& module, const std::string& function,
                                               const std::vector<std::string>& params) {
  return Py_RunModuleFunction(FHost.RunningEngine(), module, function, params);
}

bool TWindowPlugins::IsDialogCustomShown() { return palimpa::IsDialogCustomShown(); }

// ---- IPluginHostApp ----

void TWindowPlugins::ConsoleAddLine(const std::string& line) { FConsole->DoAddLine(line); }

bool TWindowPlugins::HasCurrentFrame() { return FForm.CurrentFrame() != nullptr; }

std::string TWindowPlugins::CurrentLexerName() {
  TEditorFrame* F = FForm.CurrentFrame();
  return F ? F->GetLexerName() : std::string();
}

int64_t TWindowPlugins::CurrentEditor() { return EditorHandle(FForm.CurrentEditor()); }

void TWindowPlugins::BeginUndoGroup(int64_t editor) {
  if (TKwSynEdit* E = EditorOf(editor)) E->GetStrings().BeginUndoGroup();
}

void TWindowPlugins::EndUndoGroup(int64_t editor) {
  if (TKwSynEdit* E = EditorOf(editor)) E->GetStrings().EndUndoGroup();
}

bool TWindowPlugins::IsMacroRecording() {
  TEditorFrame* F = FForm.CurrentFrame();
  return F && F->MacroRecord;
}

void TWindowPlugins::AppendToMacro(const std::string& text) {
  if (TEditorFrame* F = FForm.CurrentFrame()) F->MacroString += text;
}

void TWindowPlugins::MsgStatus(const std::string& text) { FForm.SetStatusMessage(text); }

int TWindowPlugins::MsgBox(const std::string& text, int flags) { return palimpa::MsgBox(text, flags); }

void TWindowPlugins::DisablePluginsMenu() {
  if (TAppMenuItem* item = PluginsItem()) item->Enabled = false;
  if (FPluginsMenu) FPluginsMenu->setEnabled(false);
}

void TWindowPlugins::UpdateKeymapDynamicItems(const std::vector<TPluginKeymapItem>& items) {
  // The window keeps them for its lexer rebuilds, rebuilds the key map's
  // lexer and plug-in entries and reads the key files again, so hotkeys
  // given to plug-in commands take effect.
  // The same entries as before (no plug-ins, a rescan that changed
  // nothing): the key files are not read again for them.
  const std::vector<TKeymapDynamicItem>& now = FForm.Menus().PluginKeymapItems();
  if (std::equal(now.begin(), now.end(), items.begin(), items.end(),
                 [](const TKeymapDynamicItem& A, const TPluginKeymapItem& B) {
                   return A.Command == B.Command && A.Name == B.Name;
                 }))
    return;
  std::vector<TKeymapDynamicItem> dynamic;
  dynamic.reserve(items.size());
  for (const TPluginKeymapItem& item : items) dynamic.push_back({item.Command, item.Name});
  FForm.Menus().SetPluginKeymapItems(std::move(dynamic));
}

void TWindowPlugins::ReloadKeyBindings() {
  TEditorFrame* F = FForm.CurrentFrame();
  FForm.Menus().LoadKeymapFor(F ? F->GetLexerName() : std::string(), true);
}

// ---- IPluginUiWindow ----

void TWindowPlugins::MenuChanged(TAppMenuItem& menu) {
  if (menu.IsInside(FUi.MainMenu())) FMirror->Sync(menu);
  if (menu.IsInside(FUi.TextMenu())) SyncTextMenu();
  SyncPanelMenus(menu);
}

void TWindowPlugins::MenuClick(const TAppMenuItem& AItem) {
  // The Plugins menu's own items run their command at once, not through
  // the command timer.
  const TAppMenuItem* plugins = FUi.Slot(TAppMenuSlot::mnuPlug);
  if (plugins && AItem.IsInside(*plugins) && IsPluginCommandCode(AItem.Tag)) {
    FHost.RunPluginCommand(AItem.Tag - cmd_FirstPluginCommand);
    FForm.UpdateStatus();
    return;
  }
  FUi.MenuMainClick(AItem);
}

void TWindowPlugins::PopupTextPopup() { FForm.Menus().PopupTextPopup(); }

std::string TWindowPlugins::CommandShortcutText(int command) {
  const TShortCut key = AppKeymap.GetShortcutFromCommand(command);
  return key ? ShortCutToText(key) : std::string();
}

void TWindowPlugins::RunCommandCode(int command) {
  if (TKwSynEdit* E = FForm.CurrentEditor())
    E->DoCommand(command, u"");
  else
    FForm.DoCommand(command);
}

void TWindowPlugins::RefreshCurrentFrame() {
  if (TEditorFrame* F = FForm.CurrentFrame(); F && F->IsText()) {
    F->Ed1->Update();
    F->Ed2->Update();
  }
  FForm.UpdateStatus();
}

std::unique_ptr<TKwListbox> TWindowPlugins::CreateLogListbox() {
  auto list = std::make_unique<TKwListbox>(FPlatform.Services());
  list->SetItemHeight(FForm.Panels().ListboxOut.ItemHeight());
  list->OnDrawItem = TWindowPanels::DrawListLine;
  return list;
}

int64_t TWindowPlugins::AddBottomTab(const std::string& caption, TKwListbox& list) {
  TLogPage page;
  page.List = &list;
  // Its lines name file positions as the plug-in's record says.
  FForm.Panels().AddOutputList(list, [this, &list]() -> const TAppPanelProps* {
    for (const auto& P : FUi.LogPanels())
      if (P->ListBox.get() == &list) return &P->Props;
    return nullptr;
  });
  ApplyThemeToListbox(list);
  page.Host = FPlatform.CreateHost(list, nullptr);
  page.Host->SetTabStop(true);
  page.Page = FForm.Panels().Bottom().AddPage(caption, TQtPlatform::HostWidget(*page.Host));
  FLogPages.push_back(std::move(page));
  return FLogPages.back().Page;
}

void TWindowPlugins::DeleteBottomTab(int64_t tab) {
  auto it = std::find_if(FLogPages.begin(), FLogPages.end(), [tab](const TLogPage& P) { return P.Page == tab; });
  if (it == FLogPages.end()) return;
  FForm.Panels().Bottom().DeletePage(tab);
  FForm.Panels().RemoveOutputList(it->List);
  // The list's window goes before the list (TPluginUi frees it next).
  FLogPages.erase(it);
}

std::vector<std::string> TWindowPlugins::BottomTabCaptions() { return FForm.Panels().Bottom().Captions(); }

void TWindowPlugins::SelectBottomTab(int index) { FForm.Panels().Bottom().Select(index, true); }

// A splitter's position is the size of the panel it resizes: the side
// panel's width, the bottom panel's height.
bool TWindowPlugins::GetSplitterInfo(TAppSplitter splitter, TAppSplitterInfo& info) {
  TWindowPanels& P = FForm.Panels();
  if (splitter == TAppSplitter::SidePanel) {
    info.Vertical = true;
    info.Visible = P.GetShowSidePanel();
    info.Position = P.SideSize();
    info.Size = P.SplitterVert()->width();
    return true;
  }
  if (splitter == TAppSplitter::BottomPanel) {
    info.Vertical = false;
    info.Visible = P.GetShowBottom();
    info.Position = P.BottomSize();
    info.Size = P.SplitterHorz()->height();
    return true;
  }
  // The groups' own splitters come with the groups' layout commands.
  return false;
}

void TWindowPlugins::SetSplitterPos(TAppSplitter splitter, int position) {
  TWindowPanels& P = FForm.Panels();
  if (splitter == TAppSplitter::SidePanel)
    P.SetSizes(position, P.BottomSize());
  else if (splitter == TAppSplitter::BottomPanel)
    P.SetSizes(P.SideSize(), position);
}

// ---- IAddonInstallHost ----

void TWindowPlugins::AddPluginHotkeyToKeysFile(const std::string& commandName, const std::string& module,
                                               const std::string& hotkey, const std::string& lexer,
                                               const std::string& method) {
  palimpa::AddPluginHotkeyToKeysFile(AppKeymap, false, commandName, module + "," + method, hotkey, lexer, "");
}

bool TWindowPlugins::LexerThemesEnabled() { return AppUiOps.ui_lexer_themes; }

// ---- The plug-in menu dialog ----

int TWindowPlugins::ShowMenuDialog(const std::string& AText, bool AMultiline, int AInitialIndex) {
  // Centred over the current editor, at its top (the window's top without one).
  QWidget* over = &FForm;
  if (TKwSynEdit* E = FForm.CurrentEditor(); E && E->Host()) over = TQtPlatform::HostWidget(*E->Host());
  const QPoint origin = over->mapToGlobal(QPoint(0, 0));
  const int left = std::max(0, origin.x() + (over->width() - AppUiOps.ui_listbox_size_x) / 2);
  const int top = std::max(0, origin.y());
  return DoDialogMenuApi(FPlatform, &FForm, AText, AMultiline, AInitialIndex, QPoint(left, top));
}

}  // namespace palimpa

namespace palimpa {

namespace {

// The program's one interpreter, made before the host around it and ended
// after it.
struct TProgramEngine {
  TPythonEngine Engine;
};

class TProgramPlugins final : private TProgramEngine, public TWindowPlugins {
 public:
  TProgramPlugins(TfmMain& AForm, TQtPlatform& APlatform)
      : TWindowPlugins(AForm, APlatform, Engine, GetAppPath(cPathPy)) {}
};

}  // namespace

std::unique_ptr<TWindowPluginHook> MakeWindowPluginHook(TfmMain& AForm, TQtPlatform& APlatform) {
  return std::make_unique<TProgramPlugins>(AForm, APlatform);
}

}  // namespace palimpa
