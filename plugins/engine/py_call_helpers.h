// The Python texts the host runs to call plug-ins. Every call is a method of
// the plug-in module's command object, an instance of its class `Command`
// made on first use and kept in __main__ as "_plimcmd_" + module; so the
// texts below are part of what plug-ins rely on and stay as they are.
//
// Each helper returns the evaluated answer as text, the empty string when
// anything failed (Python not running, a Python error, which is printed to
// the console). A module or method that is not a Python name is never pasted
// into source: the helper prints why and returns the empty string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace palimpa {

class TPythonEngine;

std::string PluginCommandObjectName(const std::string& module);

// Statements: "import M", then create _plimcmd_M = M.Command() unless it
// exists; answer: _plimcmd_M.F(P), P pasted as Python argument text.
std::string Py_RunPluginCommand(TPythonEngine* engine, const std::string& module, const std::string& method,
                                const std::string& param);
// The same preceded by "import palimpa"; answer: _plimcmd_M.E(palimpa.Editor(editor), params...).
std::string Py_RunPluginEvent(TPythonEngine* engine, const std::string& module, const std::string& event,
                              int64_t editor, const std::vector<std::string>& params);
// "import M"; answer: M.F(params joined by ", ").
std::string Py_RunModuleFunction(TPythonEngine* engine, const std::string& module, const std::string& function,
                                 const std::vector<std::string>& params);
std::string Py_EvalToText(TPythonEngine* engine, const std::string& expression);

}  // namespace palimpa
