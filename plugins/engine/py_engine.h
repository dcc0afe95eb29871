// The Python interpreter of the plug-in host: opened from the library the
// `pylib` option names, started once per run, its standard streams sent to
// the console through the output splitter, the API module created. Then it
// runs statements and evaluates expressions in the main module `__main__`.
//
// Nothing that happens inside Python ends the editor: a start that fails
// leaves the engine unloaded (the caller reports it), a Python error is
// printed to the console with its traceback, and SystemExit (exit() typed in
// the console, sys.exit() in a plug-in) is printed as one line
// "SystemExit: <code>" instead of ending the process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugins/engine/py_library.h"
#include "plugins/engine/py_output.h"

struct _object;

namespace palimpa {

class TPythonModule;

class TPythonEngine {
 public:
  TPythonEngine();
  // Finalises a running interpreter (its atexit handlers run).
  ~TPythonEngine();
  TPythonEngine(const TPythonEngine&) = delete;
  TPythonEngine& operator=(const TPythonEngine&) = delete;

  // Where interpreter output goes, one UTF-8 line at a time.
  void SetOutputSink(std::function<void(const std::string& line)> sink);

  // Opens the library, checks its version, starts the interpreter (ignoring
  // PYTHON* environment variables, installing no signal handlers, leaving the
  // C stdio alone), redirects sys.stdin, sys.stdout and sys.stderr and
  // creates "palimpa_api". False when any step fails, with FailureReason()
  // saying which; the process goes on either way. An interpreter starts at
  // most once per process: a second Load after one was started fails.
  bool Load(const std::string& pylib);
  bool Loaded() const { return Running_; }
  const std::string& FailureReason() const { return FailureReason_; }

  // Appends a folder to the end of sys.path (the interpreter's own entries
  // stay first, so the standard library is found before any plug-in).
  bool AppendSysPath(const std::string& folder);

  // Runs statements in __main__. False when Python is not running or the
  // code raised (the error is printed).
  bool ExecStatements(const std::string& code);
  // Evaluates an expression in __main__; text := its str (a str's own
  // characters, "None" for None). False, with text empty, on any failure.
  bool EvalToText(const std::string& expression, std::string& text);
  // Runs the lines as one block of statements.
  bool ExecLines(const std::vector<std::string>& lines);

  TPythonInputOutput& Output() { return Output_; }
  TPythonModule& ApiModule() { return *Module_; }

  // Ends the interpreter now (the destructor does it otherwise). Code objects
  // kept for reuse are released first.
  void Finalize();

 private:
  struct TRunScope;
  bool Start();
  bool RedirectStreams();
  // The compiled form of a text, compiled once: the same event or command
  // statement runs on every keystroke.
  _object* Compiled(const std::string& code, int mode);
  _object* MainDict();
  void PrintError();
  void ClearCodeCache();

  TPythonLibrary Library_;
  TPythonInputOutput Output_;
  std::unique_ptr<TPythonModule> Module_;
  bool Running_ = false;
  int RunDepth_ = 0;  // nested runs; output is flushed when the outermost ends
  std::string FailureReason_;
  std::unordered_map<std::string, _object*> CodeCache_[2];  // statements, expressions
};

}  // namespace palimpa
