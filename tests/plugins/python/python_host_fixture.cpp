// The host fixture of the interpreter tests.
#include "plugins/engine/api_module.h"
#include "plugins/engine/py_engine.h"
#include "tests/plugins/python/python_host.h"
#include "text/string_items.h"

namespace palimpa::test {

// Each test builds its own host, handle registry and tables around the one shared interpreter.
// SetUp registers an editor, loads the plug-ins and installs API bodies that capture this fixture.
// TearDown must clear those bodies, because the engine outlives the fixture and would otherwise
// call into a destroyed object. Effects of the bodies land in App.Journal in the order they
// happen.
PythonHost::PythonHost() : P(PythonForTests()), Host(App, P.Engine, Handles, P.PyFolder, Tables) {}

void PythonHost::SetUp() {
  ASSERT_TRUE(P.Engine.Loaded()) << P.Engine.FailureReason();
  EditorToken = Handles.Register(THandleKind::Editor, &EditorObject);
  EditorId = EditorToken.Id();
  App.Editor = EditorId;
  Host.LoadPlugins();
  // Loading may already have printed lines or recorded calls, so the records are emptied before
  // the test body runs.
  ClearRecords();

  TPythonModule& api = P.Engine.ApiModule();
  api.SetBody("ed_set_text_all", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    // A null result is how a C function tells CPython that an exception is set; normal returns
    // hand back None.
    if (!a.Parse(args, "Ls:set_text_all")) return nullptr;
    if (const int64_t editor = ResolveEditor(a.Long(0)))
      App.Journal.push_back("set_text_all " + std::to_string(editor) + " " + a.Str(1));
    return Py().NewNone();
  });
  // An insert changes the text, which raises on_change from inside the
  // command, as the frame does.
  api.SetBody("ed_insert", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "Liis:insert")) return nullptr;
    const int64_t editor = ResolveEditor(a.Long(0));
    if (!editor) return Py().NewNone();
    App.Journal.push_back("insert " + std::to_string(editor) + " " + std::to_string(a.Int(1)) + " " +
                          std::to_string(a.Int(2)) + " " + a.Str(3));
    Host.DoPyEvent(editor, cEventOnChange);
    // Noted after the nested event has returned, so a test can see whether the outer plug-in call
    // still counts as running.
    App.Journal.push_back(std::string("running ") + (Host.PluginCallRunning() ? "yes" : "no"));
    return Py().NewNone();
  });
  api.SetBody("ed_cmd", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "Lis:cmd")) return nullptr;
    // Only command 2514 has an effect here, and only while the handle still names a live editor.
    if (a.Int(1) == 2514 && ResolveEditor(a.Long(0))) CloseEditor();
    return Py().NewNone();
  });
  api.SetBody("app_proc", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "is:app_proc")) return nullptr;
    if (a.Int(0) == 15) {
      std::string rest = a.Str(1);
      // Each call takes the leading item off rest: "mod,run,1,2" gives module "mod" and method
      // "run", and "1,2" goes on as one parameter text, commas included.
      const std::string module = TakeNextItem(rest, ",");
      const std::string method = TakeNextItem(rest, ",");
      Host.DoPyCommand(module, method, rest);
    }
    return Py().NewNone();
  });
}

void PythonHost::TearDown() { P.Engine.ApiModule().ClearBodies(); }

void PythonHost::ClearRecords() {
  Exec("import plim_calls\nplim_calls.CALLS.clear()");
  App.Console.clear();
  App.Journal.clear();
}

int64_t PythonHost::ResolveEditor(int64_t handle) {
  const int64_t id = handle == 0 ? App.Editor : handle;
  // Once CloseEditor has run, both handle 0 and the old id resolve to 0, so late calls from a
  // plug-in do nothing.
  return Handles.IsLive(id, THandleKind::Editor) ? id : 0;
}

void PythonHost::CloseEditor() {
  EditorToken.Reset();
  App.Editor = 0;
  Host.PluginTabClosed = true;
  App.Journal.push_back("closed");
}

std::string PythonHost::Eval(const std::string& expression) {
  std::string text;
  // A failed evaluation marks the test as failed but does not stop it; the console text in the
  // message carries the traceback.
  EXPECT_TRUE(P.Engine.EvalToText(expression, text)) << expression << "\n" << App.ConsoleSince(0);
  return text;
}

bool PythonHost::Exec(const std::string& code) { return P.Engine.ExecStatements(code); }

}  // namespace palimpa::test
