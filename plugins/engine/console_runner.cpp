// The console's line runner.
#include "plugins/engine/console_runner.h"

#include "plugins/engine/plugin_host.h"
#include "plugins/engine/py_engine.h"
#include "text/string_items.h"

namespace palimpa {

// Takes a typed line through echo, history, plug-in veto and execution, in that order. The outward
// steps are callbacks, and one that is unset is skipped. ConnectConsoleRunner binds them to the
// host and the log.
void TConsoleRunner::AddToHistory(const std::string& line) { palimpa::AddToHistory(line, History_, cMaxHistory); }

void TConsoleRunner::DoRunLine(std::string text) {
  bool keepInHistory = true;
  if (!text.empty() && text.back() == ';') {
    text.pop_back();
    keepInHistory = false;
  }
  if (AddLine) AddLine(cEcho + text);
  // Stored before the veto and the "=" rewriting, so a refused line is kept too, and "=2+2" is
  // recalled as typed although "print(2+2)" runs.
  if (keepInHistory) AddToHistory(text);
  if (OnConsoleInput && !OnConsoleInput(text)) return;
  if (!text.empty() && text.front() == '=') text = "print(" + text.substr(1) + ")";
  if (RunStatements) RunStatements(text);
}

void TConsoleRunner::ActivateLogLine(const std::string& line) {
  const std::string echo = cEcho;
  // The echo has already lost its ";", so running "x;" again from the log does put "x" in the
  // history.
  if (line.compare(0, echo.size(), echo) == 0)
    DoRunLine(line.substr(echo.size()));
  else if (OnConsoleNav)
    OnConsoleNav(line);
}

void ConnectConsoleRunner(TConsoleRunner& runner, TPluginHost& host, std::function<void(const std::string&)> addLine) {
  runner.AddLine = std::move(addLine);
  // The callbacks hold the host by reference, so it must outlive their use.
  runner.OnConsoleInput = [&host](const std::string& line) { return host.DoOnConsole(line); };
  runner.OnConsoleNav = [&host](const std::string& line) { host.DoOnConsoleNav(line); };
  runner.RunStatements = [&host](const std::string& code) {
    if (TPythonEngine* engine = host.RunningEngine()) engine->ExecStatements(code);
  };
}

}  // namespace palimpa
