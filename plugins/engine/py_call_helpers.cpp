// The Python texts of plug-in commands and events.
#include "plugins/engine/py_call_helpers.h"

#include "app/settings/string_helpers.h"
#include "plugins/engine/py_engine.h"
#include "plugins/engine/python_text.h"

namespace palimpa {

namespace {

// Turns a plug-in call into Python source and runs it in two steps: statements that import what is
// needed, then one expression whose value becomes the answer. Module and function names are
// checked before any source is built, while parameters are pasted as they come and must already be
// valid Python expressions. Commands and events share one object per module, so state a plug-in
// keeps in it carries over between them.
bool NamesArePython(TPythonEngine& engine, std::initializer_list<const std::string*> names) {
  for (const std::string* name : names) {
    if (IsPythonIdentifier(*name)) continue;
    engine.Output().Flush();
    engine.Output().Write("Plugin name is not a Python name: " + StrToPythonLiteral(*name) + "\n");
    return false;
  }
  return true;
}

// The three statements that import a module and make its command object.
std::string CommandObjectStatements(const std::string& module) {
  const std::string object = PluginCommandObjectName(module);
  // The engine runs this with the dictionary of __main__ as both globals and locals, so locals()
  // finds the object made by an earlier call. For module "foo" the first run executes _plimcmd_foo
  // = foo.Command() and later runs skip it. The engine caches compiled code by exact text, so an
  // unchanged text is not compiled again while it stays cached.
  return "import " + module + "               \r\n" + "if \"" + object + "\" not in locals():\r\n" + "    " + object +
         " = " + module + ".Command()        ";
}

std::string RunAndEvaluate(TPythonEngine& engine, const std::string& statements, const std::string& expression) {
  std::string answer;
  // After a failed import or constructor the expression is skipped; the engine has already printed
  // the error. A call that returns None answers "None", not the empty string.
  if (!engine.ExecStatements(statements)) return answer;
  engine.EvalToText(expression, answer);
  return answer;
}

}  // namespace

std::string PluginCommandObjectName(const std::string& module) { return "_plimcmd_" + module; }

std::string Py_RunPluginCommand(TPythonEngine* engine, const std::string& module, const std::string& method,
                                const std::string& param) {
  // The order matters: the name check writes to the engine's output, so the null test has to come
  // first.
  if (!engine || !engine->Loaded() || !NamesArePython(*engine, {&module, &method})) return std::string();
  return RunAndEvaluate(*engine, CommandObjectStatements(module),
                        PluginCommandObjectName(module) + "." + method + "(" + param + ")");
}

std::string Py_RunPluginEvent(TPythonEngine* engine, const std::string& module, const std::string& event,
                              int64_t editor, const std::vector<std::string>& params) {
  if (!engine || !engine->Loaded() || !NamesArePython(*engine, {&module, &event})) return std::string();
  std::string arguments = "palimpa.Editor(" + std::to_string(editor) + ")";
  // The editor argument is always there, so each parameter brings its own comma: editor 5 with "1"
  // and "'a'" gives palimpa.Editor(5), 1, 'a'.
  for (const std::string& p : params) arguments += ", " + p;
  return RunAndEvaluate(*engine, "import palimpa\r\n" + CommandObjectStatements(module),
                        PluginCommandObjectName(module) + "." + event + "(" + arguments + ")");
}

std::string Py_RunModuleFunction(TPythonEngine* engine, const std::string& module, const std::string& function,
                                 const std::vector<std::string>& params) {
  if (!engine || !engine->Loaded() || !NamesArePython(*engine, {&module, &function})) return std::string();
  std::string arguments;
  for (const std::string& p : params) arguments += (arguments.empty() ? "" : ", ") + p;
  return RunAndEvaluate(*engine, "import " + module, module + "." + function + "(" + arguments + ")");
}

std::string Py_EvalToText(TPythonEngine* engine, const std::string& expression) {
  std::string answer;
  // No Loaded() test is needed: EvalToText clears the answer and returns at once when Python is
  // not running.
  if (engine) engine->EvalToText(expression, answer);
  return answer;
}

}  // namespace palimpa
