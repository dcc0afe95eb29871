// The plug-in host: starts Python, reads the plug-in descriptions, raises
// events to the subscribed plug-ins in order of priority and runs plug-in
// commands. It meets the main window only through IPluginHostApp, which the
// application implements; editors are named by their handles in the handle
// registry (THandleKind::Editor), which the frames enter them into.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/plugin_tables.h"
#include "plugins/engine/handle_registry.h"
#include "plugins/engine/plugin_descriptions.h"

namespace palimpa {

class TPythonEngine;

// What the host needs of the main window.
class IPluginHostApp {
 public:
  virtual ~IPluginHostApp() = default;
  // Appends one line (UTF-8) to the console log.
  virtual void ConsoleAddLine(const std::string& line) = 0;
  // Whether a current tab exists, and the name of its lexer ("" for none).
  virtual bool HasCurrentFrame() = 0;
  virtual std::string CurrentLexerName() = 0;
  // The handle of the current tab's active editor, 0 when there is none.
  virtual int64_t CurrentEditor() = 0;
  // Undo grouping in an editor's text storage (the handle names a live editor).
  virtual void BeginUndoGroup(int64_t editor) = 0;
  virtual void EndUndoGroup(int64_t editor) = 0;
  // Macro recording of the current tab.
  virtual bool IsMacroRecording() = 0;
  virtual void AppendToMacro(const std::string& text) = 0;
  virtual void MsgStatus(const std::string& text) = 0;
  // The modal message box: Win32 flags and results (16 error, 33 OK/Cancel).
  virtual int MsgBox(const std::string& text, int flags) = 0;
  // Python could not be started: the Plugins menu item is disabled.
  virtual void DisablePluginsMenu() = 0;
  // The key map's plug-in commands after the descriptions were read.
  virtual void UpdateKeymapDynamicItems(const std::vector<TPluginKeymapItem>& items) = 0;
  // Rereads the key-binding files.
  virtual void ReloadKeyBindings() = 0;
  // Replaces the items of the Plugins menu (if the window has one) by these.
  virtual void ShowPluginsMenu(const TPluginMenuItem& menu) = 0;
};

struct TLastPluginCommand {
  std::string Module, Method, Param;
};

class TPluginHost {
 public:
  // pyFolder: the plug-in folder (the program's "py" folder). The engine and
  // the registry outlive the host; the engine's output goes to app's console
  // while the host lives. The host fills the program's plug-in tables (the
  // ones the key-binding files look plug-in commands up in) unless it is
  // given others.
  TPluginHost(IPluginHostApp& app, TPythonEngine& engine, THandleRegistry& handles, std::string pyFolder,
              TAppPluginTables& tables = AppPluginTables);
  ~TPluginHost();
  TPluginHost(const TPluginHost&) = delete;
  TPluginHost& operator=(const TPluginHost&) = delete;

  // Start-up: loads the library pylib names and starts Python, appends the
  // plug-in folder to sys.path, prints "Python x.y.z" and imports the support
  // package. When Python cannot be used: the console gets the two lines that
  // say so, the Plugins menu is disabled, PythonUnavailable() is set and the
  // editor goes on without plug-ins.
  void LoadPythonEngine(const std::string& pylib);
  bool PythonUnavailable() const { return PythonUnavailable_; }
  TPythonEngine* RunningEngine();  // nullptr while Python does not run

  // Descriptions: reread every "install.inf", then the key map's plug-in
  // commands. UpdateMenuPlugins rebuilds the Plugins menu.
  void LoadPlugins();
  void UpdateMenuPlugins();
  TAppPluginTables& Tables() { return Tables_; }
  const std::string& PyFolder() const { return PyFolder_; }

  // Raises an event to the subscribed plug-ins (see the .cpp for the order and
  // the filters). editor: a handle, 0 for none; params: Python expressions.
  // The last answer ("" when no plug-in was called).
  std::string DoPyEvent(int64_t editor, TAppPyEvent event, const std::vector<std::string>& params = {});
  // on_panel for a plug-in's side-panel control: its handle and the event word.
  void DoPanelEvent(int64_t control, const std::string& word);
  // The console asks before it runs a line: false when a plug-in answers False.
  bool DoOnConsole(const std::string& line);
  void DoOnConsoleNav(const std::string& line);

  // Runs one plug-in command in the current editor, its edits one undo step.
  void DoPyCommand(const std::string& module, const std::string& method, const std::string& param);
  // Command codes 6400 + index and the Plugins menu items.
  void RunPluginCommand(int index);
  bool IsLexerAllowed(const std::string& lexerList);
  void DoPyRunLastCommand();
  void DoPyRescanPlugins();
  void DoPyResetPlugins();

  // The flags other parts of the program read while plug-ins run.
  bool PluginCallRunning() const { return CallDepth_ > 0; }
  bool EscapePressed = false;
  bool PluginTabClosed = false;  // set by the main window when a tab is closed
  const TLastPluginCommand& LastPluginCommand() const { return LastPluginCommand_; }

 private:
  struct TCallScope;
  void PrintToConsole(const std::string& line);

  IPluginHostApp& App_;
  TPythonEngine& Engine_;
  THandleRegistry& Handles_;
  std::string PyFolder_;
  TAppPluginTables& Tables_;
  bool PythonUnavailable_ = false;
  // Nested plug-in calls (a command whose edit raises an event): "running"
  // holds until the outermost one returns.
  int CallDepth_ = 0;
  TLastPluginCommand LastPluginCommand_;
  std::shared_ptr<bool> Alive_ = std::make_shared<bool>(true);
};

}  // namespace palimpa
