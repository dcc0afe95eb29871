// The plug-in host: Python start-up, plug-in events and plug-in commands.
#include "plugins/engine/plugin_host.h"

#include <filesystem>
#include <system_error>

#include "app/settings/message_texts.h"
#include "app/settings/string_helpers.h"
#include "platform/base/file_access.h"
#include "plugins/engine/py_call_helpers.h"
#include "plugins/engine/py_engine.h"
#include "plugins/engine/python_text.h"

namespace palimpa {

// One plug-in call: the host counts as running a plug-in until the outermost
// call returns, however the calls nest.
struct TPluginHost::TCallScope {
  explicit TCallScope(TPluginHost& host) : Host(host) { ++Host.CallDepth_; }
  ~TCallScope() { --Host.CallDepth_; }
  TPluginHost& Host;
};

TPluginHost::TPluginHost(IPluginHostApp& app, TPythonEngine& engine, THandleRegistry& handles, std::string pyFolder,
                         TAppPluginTables& tables)
    : App_(app), Engine_(engine), Handles_(handles), PyFolder_(std::move(pyFolder)), Tables_(tables) {
  // Output that arrives after the host is gone (at the interpreter's end) is dropped.
  Engine_.SetOutputSink([alive = std::weak_ptr<bool>(Alive_), this](const std::string& line) {
    if (alive.lock()) App_.ConsoleAddLine(line);
  });
}

TPluginHost::~TPluginHost() = default;

TPythonEngine* TPluginHost::RunningEngine() { return Engine_.Loaded() ? &Engine_ : nullptr; }

void TPluginHost::PrintToConsole(const std::string& line) { App_.ConsoleAddLine(line); }

void TPluginHost::LoadPythonEngine(const std::string& pylib) {
  if (!Engine_.Load(pylib)) {
    PythonUnavailable_ = true;
    PrintToConsole(txtNoPythonEngine);
    PrintToConsole(txtNoPythonEngineHint);
    App_.DisablePluginsMenu();
    return;
  }
  // The interpreter's own path (the standard library first) is kept; the
  // plug-in folder comes last.
  Engine_.AppendSysPath(PyFolder_);
  if (Engine_.ExecStatements("import sys\r\n_v=sys.version_info; print(\"Python %d.%d.%d\" % (_v[0], _v[1], _v[2]) )"))
    Engine_.ExecStatements("from palimpa import *");
}

void TPluginHost::LoadPlugins() {
  palimpa::LoadPlugins(Tables_, PyFolder_);
  App_.UpdateKeymapDynamicItems(PluginKeymapItems(Tables_));
}

void TPluginHost::UpdateMenuPlugins() { App_.ShowPluginsMenu(BuildPluginsMenu(Tables_)); }

// The plug-ins subscribed to the event are called from the highest priority
// down to 0, entries of one priority in table order (the order the folders
// were read, then entries added through the API). An entry is skipped when its
// lexer list does not take the current tab's lexer (also for an event about
// another tab), and for on_key when its key list does not take the key code.
// "False" stops the dispatch, and for on_complete also "True". A plug-in that
// raises gives "" and the next one is called.
std::string TPluginHost::DoPyEvent(int64_t editor, TAppPyEvent event, const std::vector<std::string>& params) {
  if (!App_.HasCurrentFrame() || !RunningEngine()) return std::string();
  const std::string lexer = App_.CurrentLexerName();
  const bool inUndoGroup = event == cEventOnComplete || event == cEventOnSnippet;
  const std::string eventName(cAppPyEventNames[event]);

  int highest = 0;
  for (const TAppPluginEvent& e : Tables_.Events) {
    if (e.IsFree()) break;
    if (e.EventSet.test(event) && e.EventPriority[event] > highest) highest = e.EventPriority[event];
  }

  std::string answer;
  for (int priority = highest; priority >= 0; --priority) {
    // By index: a plug-in may change the table while it is called.
    for (size_t i = 0; i < Tables_.Events.size(); ++i) {
      const TAppPluginEvent& e = Tables_.Events[i];
      if (e.IsFree()) break;
      if (!e.EventSet.test(event) || e.EventPriority[event] != priority) continue;
      if (!e.LexerList.empty() && !IsNameInListOrRegex(lexer, e.LexerList)) continue;
      if (event == cEventOnKey && !params.empty() && !e.KeyList.empty() && !IsNameInListOrRegex(params[0], e.KeyList))
        continue;
      const std::string module = e.PluginModule;
      // The group is ended only in an editor that still exists: the plug-in
      // may have closed its tab.
      const bool grouped = inUndoGroup && Handles_.IsLive(editor, THandleKind::Editor);
      if (grouped) App_.BeginUndoGroup(editor);
      {
        TCallScope call(*this);
        answer = Py_RunPluginEvent(RunningEngine(), module, eventName, editor, params);
      }
      if (grouped && Handles_.IsLive(editor, THandleKind::Editor)) App_.EndUndoGroup(editor);
      if (answer == "False" || (event == cEventOnComplete && answer == "True")) return answer;
    }
  }
  return answer;
}

void TPluginHost::DoPanelEvent(int64_t control, const std::string& word) {
  DoPyEvent(App_.CurrentEditor(), cEventOnPanel, {std::to_string(control), "\"" + word + "\""});
}

bool TPluginHost::DoOnConsole(const std::string& line) {
  return DoPyEvent(App_.CurrentEditor(), cEventOnConsole, {StrToPythonLiteral(line)}) != "False";
}

void TPluginHost::DoOnConsoleNav(const std::string& line) {
  DoPyEvent(App_.CurrentEditor(), cEventOnConsoleNav, {StrToPythonLiteral(line)});
}

void TPluginHost::DoPyCommand(const std::string& module, const std::string& method, const std::string& param) {
  LastPluginCommand_ = {module, method, param};
  PluginTabClosed = false;
  const int64_t editor = App_.CurrentEditor();
  if (!App_.HasCurrentFrame() || editor == 0) return;
  // A command a plug-in runs from inside another one is not recorded: the
  // outer command's line already replays it.
  if (CallDepth_ == 0 && App_.IsMacroRecording())
    App_.AppendToMacro("py:" + module + "," + method + "," + param + "\n");
  App_.BeginUndoGroup(editor);
  {
    TCallScope call(*this);
    Py_RunPluginCommand(RunningEngine(), module, method, param);
  }
  // The editor may be gone with a tab the command closed; only a live one
  // gets its group ended (any other tab closing does not matter).
  if (Handles_.IsLive(editor, THandleKind::Editor)) App_.EndUndoGroup(editor);
}

void TPluginHost::RunPluginCommand(int index) {
  if (index < 0 || index > cMaxPluginCommandIndex) return;
  // A stale menu item or key binding may name a free entry: nothing to run.
  const TAppPluginCmd command = Tables_.Commands[index];
  if (command.IsFree()) return;
  if (IsLexerAllowed(command.LexerList))
    DoPyCommand(command.PluginModule, command.PluginMethod, command.MethodParam);
  else
    App_.MsgStatus(txtCommandOnlyForLexers + " " + command.LexerList);
}

bool TPluginHost::IsLexerAllowed(const std::string& lexerList) {
  return IsNameInListOrRegex(App_.CurrentLexerName(), lexerList);
}

void TPluginHost::DoPyRunLastCommand() {
  if (LastPluginCommand_.Module.empty()) return;
  const TLastPluginCommand last = LastPluginCommand_;
  DoPyCommand(last.Module, last.Method, last.Param);
}

void TPluginHost::DoPyRescanPlugins() {
  LoadPlugins();
  UpdateMenuPlugins();
  App_.ReloadKeyBindings();
  App_.MsgStatus("Rescanned plugins");
}

void TPluginHost::DoPyResetPlugins() {
  const std::string script = PyFolder_ + "/palimpa_reset_plugins.py";
  std::string code;
  std::error_code ec;
  bool found = std::filesystem::is_regular_file(script, ec);
  if (found) {
    try {
      code = ReadWholeFile(script);
    } catch (const FileError&) {
      found = false;
    }
  }
  if (!found) {
    App_.MsgBox(txtErrCannotFindFile + "\r" + script, 16);
    return;
  }
  Engine_.ExecStatements(code);
  Engine_.ExecStatements("_reset_plugins(" + StrToPythonLiteral(PyFolder_) + ")");
}

}  // namespace palimpa
