// What the main window asks of the plug-in host: the window calls these at
// its start-up steps, for its frames' events, for the plug-in commands and
// for an add-on archive opened as a document. The window lives below the
// plug-in host, so it knows the host only through this hook; every call has
// a default that does nothing, which is what a window without plug-ins (the
// tests of the window, a build without Python) gets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/settings/plugin_tables.h"

namespace palimpa {

class TEditorFrame;
class TIniFile;
class TfmMain;
class TKwSynEdit;
class TQtPlatform;
struct THistoryState;

class TWindowPluginHook {
 public:
  virtual ~TWindowPluginHook() = default;

  // ---- Start-up, in the window's order ----
  // Python started (or the console told why not).
  virtual void LoadPythonEngine() {}
  // The plug-ins' descriptions read from the plug-in folder.
  virtual void LoadPlugins() {}
  // The history file was read: the hook takes its own keys.
  virtual void ReadHistory(const THistoryState&) {}
  // The Plugins menu rebuilt from the plug-in commands.
  virtual void UpdateMenuPlugins() {}

  // The window applies a translation file: the hook's own controls (the
  // console) take their texts from it.
  virtual void Localize(const TIniFile&) {}

  // ---- Closing ----
  // The window writes the history file: the hook puts its own keys in.
  virtual void WriteHistory(THistoryState&) {}

  // ---- Frames and events ----
  // A frame was made (its editors become nameable by plug-ins), or was
  // freed (its address only; its editors stop being nameable). Its on_close
  // came while it was being freed, still naming its editor.
  virtual void FrameCreated(TEditorFrame&) {}
  virtual void FrameGone(const TEditorFrame*) {}
  // Raises a plug-in event; the last plug-in's answer, "" when none answered.
  // AEditor: the editor the event is about, null for none.
  virtual std::string DoPyEvent(TKwSynEdit*, TAppPyEvent, const std::vector<std::string>&) { return {}; }
  // A tab was deleted from the groups (a running plug-in command may have
  // lost its editor).
  virtual void TabClosed() {}

  // ---- Commands and keys ----
  // Runs a plug-in command code (run, reset, rescan, run last, 6400 + N);
  // false when the code is none of them.
  virtual bool DoCommand(int) { return false; }
  // Runs a plug-in module's command method in the current editor, its edits
  // one undo step (an error goes to the console).
  virtual void DoPyCommand(const std::string&, const std::string&, const std::string&) {}
  // A plug-in module's function with its parameters (Python expressions):
  // its answer as text, "" when it could not be called.
  virtual std::string DoPyModuleFunction(const std::string&, const std::string&, const std::vector<std::string>&) {
    return {};
  }
  // Esc was pressed in the window (plug-ins may poll it).
  virtual void SetEscapePressed() {}
  // True while a plug-in command or event handler runs.
  virtual bool PluginCallRunning() { return false; }

  // ---- Files ----
  // An add-on archive opened as a document; true when the hook took it.
  virtual bool InstallAddon(const std::string&) { return false; }
  // While a plug-in's own dialog is up the window opens no files from
  // outside (drops, later starts).
  virtual bool IsDialogCustomShown() { return false; }

  // ---- Theme ----
  // The window applied the current theme: the console's editors and the
  // panels plug-ins made take its colours.
  virtual void ApplyTheme() {}
};

// The program's plug-in host for its window (Python, the plug-ins of the
// program's py folder, the console), defined by the plug-in host's library.
// Only the program calls it, so the window's library and its tests link
// without the host.
std::unique_ptr<TWindowPluginHook> MakeWindowPluginHook(TfmMain& AForm, TQtPlatform& APlatform);

}  // namespace palimpa
