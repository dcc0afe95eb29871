// The console's line runner: what happens to a line typed into the Python
// console, and to a log line that is double-clicked. The console form (its
// log editor and input line) hands lines here and shows what AddLine gives.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace palimpa {

class TPluginHost;

class TConsoleRunner {
 public:
  static constexpr int cMaxHistory = 20;
  static constexpr const char* cEcho = ">>> ";

  // Appends a line to the log.
  std::function<void(const std::string& line)> AddLine;
  // Asked before a line runs (plug-ins' on_console); false vetoes it.
  std::function<bool(const std::string& line)> OnConsoleInput;
  // Runs statements in the interpreter; errors are printed by the engine.
  std::function<void(const std::string& code)> RunStatements;
  // Navigation from a log line (plug-ins' on_console_nav).
  std::function<void(const std::string& line)> OnConsoleNav;

  // Echoes the line as ">>> " + line, keeps it in the history (unless it ends
  // with ";", which is removed), offers it to OnConsoleInput, turns "=expr"
  // into "print(expr)" and runs it.
  void DoRunLine(std::string text);
  // A log line chosen by a double click or Enter: an echoed line runs again,
  // any other line is navigated from.
  void ActivateLogLine(const std::string& line);
  // Puts a line at the top of the input history (the API adds lines too).
  void AddToHistory(const std::string& line);

  const std::vector<std::string>& History() const { return History_; }  // newest first
  void ClearHistory() { History_.clear(); }

 private:
  std::vector<std::string> History_;
};

// The runner wired to the host: lines are offered to the plug-ins, run in
// Python and echoed through addLine.
void ConnectConsoleRunner(TConsoleRunner& runner, TPluginHost& host, std::function<void(const std::string&)> addLine);

}  // namespace palimpa
