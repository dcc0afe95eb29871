// The console: the Python prompt of the editor, shown as the "Console" page of
// the bottom panel. A read-only log above a one-line input; a line entered
// is echoed, kept in the input's history, offered to the plug-ins and run in
// the interpreter's main namespace (TConsoleRunner); everything Python
// prints is appended to the log. The main window creates it once, before
// Python starts, and adds lines to it.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/control.h"
#include "plugins/engine/console_runner.h"
#include "plugins/host/console_edits.h"

namespace palimpa {

class TIniFile;
class TQtPlatform;
class TPluginHost;

class TfmConsole : public QWidget {
 public:
  // Lines kept in the log before a new one is appended.
  static constexpr int cMaxLogLines = 1000;

  explicit TfmConsole(TQtPlatform& APlatform, QWidget* AParent = nullptr);
  ~TfmConsole() override;

  QWidget* panelConsole;  // fills the form, holds both controls
  TPopupMenu PopupMenu1;  // empty
  TConsoleLogEdit edConsoleLog;
  TConsoleInputEdit edConsoleInput;
  // Indexes of "Clear" and "Navigate" in the log's PopupTextDefault.
  int mnuConsoleClear = -1, mnuConsoleNav = -1;

  // Asked before a line runs; false vetoes it (the plug-ins' on_console).
  std::function<bool(TfmConsole& ASender, const std::string& ALine)> OnConsoleInput;
  // Asked to navigate from a log line (the plug-ins' on_console_nav).
  std::function<void(TfmConsole& ASender, const std::string& ALine)> OnConsoleNav;
  // Runs statements in the interpreter (errors are printed by the engine).
  std::function<void(const std::string& ACode)> RunStatements;

  // Appends one line (UTF-8) to the log, keeping it at cMaxLogLines + 1
  // lines; shows it at once, even in the middle of a plug-in call.
  void DoAddLine(const std::string& AText);
  // Echoes and runs one line as if it had been typed.
  void DoRunLine(const std::string& AText);
  // Painting goes through the controls' pictures on Qt whatever the option
  // says; kept for the window's option handling.
  void SetIsDoubleBuffered(bool AValue) { FDoubleBuffered = AValue; }

  // Handlers.
  void InputCommand(TKwSynEdit& ASender, int ACommand, const std::string& AText, bool& AHandled);
  void LogCommand(TKwSynEdit& ASender, int ACommand, const std::string& AText, bool& AHandled);
  void MemoClickDbl(TKwSynEdit& ASender, bool& AHandled);
  void ClearClick();
  void NavigateClick();
  // Section "ct": "clr" and "nav" caption the log's two items of its own;
  // both editors' menus take the interface message texts.
  void Localize(const TIniFile& AIni);

  // What the API reaches: the input history (newest first), adding to it,
  // clearing the input line, and the whole log.
  const std::vector<std::string>& History() const { return FRunner.History(); }
  void AddToHistory(const std::string& ALine);
  void ClearHistory();
  // Replaces the history by a saved one (newest first, as History gives it;
  // empty and repeated entries are dropped, at most 20 kept).
  void SetHistory(const std::vector<std::string>& AHistory);
  void ClearInput();
  std::string LogText() const;
  int LogLineCount() const;

 private:
  // The first caret's line of the log, or false when it is not a line.
  bool CaretLine(std::string& ALine) const;
  void SetLogText(const std::u16string& AText);

  TPlatformServices FServices;
  std::unique_ptr<TControlHost> FLogHost, FInputHost;
  TConsoleRunner FRunner;
  bool FDoubleBuffered = true;
};

// The console wired to the plug-in host: lines go to the plug-ins'
// on_console and on_console_nav, and run in the host's interpreter.
void ConnectConsole(TfmConsole& AConsole, TPluginHost& AHost);

}  // namespace palimpa
