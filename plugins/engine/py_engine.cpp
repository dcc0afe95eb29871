// The plug-in host's Python interpreter.
#include "plugins/engine/py_engine.h"

#include <new>
#include <thread>

#include "plugins/engine/api_module.h"
#include "plugins/engine/py_api.h"
#include "plugins/engine/py_process.h"

namespace palimpa {

TPythonProcess& PythonProcess() {
  static TPythonProcess process;
  return process;
}

const TPythonApi& Py() { return *PythonProcess().Api; }

namespace {

// CPython cannot be started again in the same process once it was started
// (extension modules keep their state), so one start is all a process gets.
bool gInterpreterWasStarted = false;

// Text written by a Python thread other than the main one: kept until the
// main thread passes it on, so the console is only ever touched from the main
// thread. Guarded by the interpreter's lock, which every writer holds.
std::string gForeignOutput;

// Kept code objects per mode; a full cache starts over (a few hundred texts
// cover every event of every plug-in with its usual parameters).
constexpr size_t cMaxCachedCodes = 512;

std::string ToUtf8(PyObject* text) {
  const TPythonApi& py = Py();
  Py_ssize_t size = 0;
  if (const char* utf8 = py.PyUnicode_AsUTF8AndSize(text, &size)) return std::string(utf8, size);
  // Lone surrogates have no UTF-8 form: shown as escapes.
  py.PyErr_Clear();
  TPyRef encoded(py.PyUnicode_AsEncodedString(text, "utf-8", "backslashreplace"));
  char* bytes = nullptr;
  if (!encoded || py.PyBytes_AsStringAndSize(encoded.Get(), &bytes, &size) < 0) {
    py.PyErr_Clear();
    return std::string();
  }
  return std::string(bytes, size);
}

// str(object) as UTF-8; empty (and no error left) when that fails.
std::string StrOf(PyObject* object) {
  const TPythonApi& py = Py();
  TPyRef text(py.PyObject_Str(object));
  if (!text) {
    py.PyErr_Clear();
    return std::string();
  }
  return ToUtf8(text.Get());
}

PyObject* IoWrite(PyObject* /*module*/, PyObject* args) {
  const TPythonApi& py = Py();
  PyObject* text = nullptr;
  if (!py.PyArg_ParseTuple(args, "U:write", &text)) return nullptr;
  try {
    const std::string utf8 = ToUtf8(text);
    TPythonProcess& process = PythonProcess();
    if (std::this_thread::get_id() != process.MainThread)
      gForeignOutput += utf8;
    else if (process.Output)
      process.Output->Write(utf8);
  } catch (const std::bad_alloc&) {
    return py.PyErr_NoMemory();
  } catch (const std::exception& e) {
    py.PyErr_SetString(*py.PyExc_RuntimeError, e.what());
    return nullptr;
  }
  return py.PyLong_FromLongLong(py.PyUnicode_GetLength(text));
}

// The streams the interpreter's sys.stdin, sys.stdout and sys.stderr become,
// and the signal handling it leaves to the editor.
constexpr const char* cRedirectSource = R"(import sys, _palimpa_io
class _PalimpaOutput:
    encoding = "utf-8"
    errors = "backslashreplace"
    closed = False
    def write(self, s): return _palimpa_io.write(s)
    def writelines(self, lines):
        for s in lines: _palimpa_io.write(s)
    def flush(self): pass
    def isatty(self): return False
    def writable(self): return True
    def readable(self): return False
    def close(self): pass
class _PalimpaInput:
    encoding = "utf-8"
    closed = False
    def read(self, size=-1): return ""
    def readline(self, size=-1): return ""
    def readlines(self, hint=-1): return []
    def isatty(self): return False
    def readable(self): return True
    def writable(self): return False
    def close(self): pass
sys.stdout = sys.stderr = _PalimpaOutput()
sys.stdin = _PalimpaInput()
# The signal module, wherever it is first imported (subprocess imports it),
# puts its own handler on a SIGINT that has the default one; imported here
# and put back, Ctrl+C stays the editor's.
import signal
if signal.getsignal(signal.SIGINT) is signal.default_int_handler:
    signal.signal(signal.SIGINT, signal.SIG_DFL)
)";

}  // namespace

// Counts nested runs; the outermost passes on what is left of the output.
struct TPythonEngine::TRunScope {
  explicit TRunScope(TPythonEngine& engine) : Engine(engine) { ++Engine.RunDepth_; }
  ~TRunScope() {
    if (--Engine.RunDepth_ > 0) return;
    if (!gForeignOutput.empty()) {
      std::string text;
      text.swap(gForeignOutput);
      Engine.Output_.Write(text);
    }
    Engine.Output_.Flush();
  }
  TPythonEngine& Engine;
};

TPythonEngine::TPythonEngine() : Module_(std::make_unique<TPythonModule>()) {}

TPythonEngine::~TPythonEngine() { Finalize(); }

void TPythonEngine::SetOutputSink(std::function<void(const std::string& line)> sink) {
  Output_.OnSendUniData = std::move(sink);
}

bool TPythonEngine::Load(const std::string& pylib) {
  FailureReason_.clear();
  if (Running_) return true;
  if (gInterpreterWasStarted) {
    FailureReason_ = "Python was already started in this process";
    return false;
  }
  if (!Library_.Open(pylib)) {
    FailureReason_ = Library_.Error();
    return false;
  }
  return Start();
}

bool TPythonEngine::Start() {
  const TPythonApi& api = Library_.Api();
  PyConfig config;
  api.PyConfig_InitPythonConfig(&config);
  config.use_environment = 0;
  config.install_signal_handlers = 0;  // Ctrl+C and the other signals stay the editor's
  config.parse_argv = 0;
  config.configure_c_stdio = 0;  // the editor's own stdio is not reconfigured
  const PyStatus status = api.Py_InitializeFromConfig(&config);
  api.PyConfig_Clear(&config);
  gInterpreterWasStarted = true;
  Library_.Keep();
  if (api.PyStatus_Exception(status)) {
    FailureReason_ = std::string("Python did not start: ") + (status.err_msg ? status.err_msg : "unknown error");
    if (status.func) FailureReason_ += std::string(" (") + status.func + ")";
    return false;
  }
  TPythonProcess& process = PythonProcess();
  process.Api = &api;
  process.Module = Module_.get();
  process.Output = &Output_;
  process.MainThread = std::this_thread::get_id();
  Running_ = true;
  if (!RedirectStreams() || !Module_->Create()) {
    FailureReason_ = "the Python streams or the palimpa_api module could not be set up";
    api.PyErr_Clear();
    Finalize();
    return false;
  }
  return true;
}

bool TPythonEngine::RedirectStreams() {
  const TPythonApi& py = Py();
  static PyMethodDef methods[] = {{"write", &IoWrite, METH_VARARGS, ""}, {nullptr, nullptr, 0, nullptr}};
  static PyModuleDef definition = {
      PyModuleDef_HEAD_INIT, "_palimpa_io", "", -1, methods, nullptr, nullptr, nullptr, nullptr};
  TPyRef io(py.PyModule_Create2(&definition, cApiModuleApiVersion));
  if (!io || py.PyDict_SetItemString(py.PyImport_GetModuleDict(), "_palimpa_io", io.Get()) != 0) return false;
  // Run in a namespace of its own, so the helper classes stay out of __main__.
  TPyRef globals(py.PyDict_New());
  if (!globals || py.PyDict_SetItemString(globals.Get(), "__builtins__", py.PyEval_GetBuiltins()) != 0) return false;
  TPyRef result(py.PyRun_StringFlags(cRedirectSource, Py_file_input, globals.Get(), globals.Get(), nullptr));
  return static_cast<bool>(result);
}

bool TPythonEngine::AppendSysPath(const std::string& folder) {
  if (!Running_) return false;
  const TPythonApi& py = Py();
  PyObject* path = py.PySys_GetObject("path");  // borrowed
  TPyRef entry(py.PyUnicode_DecodeFSDefault(folder.c_str()));
  if (!path || !entry || py.PyList_Append(path, entry.Get()) != 0) {
    TRunScope scope(*this);
    PrintError();
    return false;
  }
  return true;
}

PyObject* TPythonEngine::MainDict() {
  const TPythonApi& py = Py();
  PyObject* main = py.PyImport_AddModule("__main__");  // borrowed
  return main ? py.PyModule_GetDict(main) : nullptr;
}

PyObject* TPythonEngine::Compiled(const std::string& code, int mode) {
  const TPythonApi& py = Py();
  auto& cache = CodeCache_[mode == Py_eval_input ? 1 : 0];
  auto it = cache.find(code);
  if (it == cache.end()) {
    PyObject* compiled = py.Py_CompileStringExFlags(code.c_str(), "<string>", mode, nullptr, -1);
    if (!compiled) return nullptr;
    if (cache.size() >= cMaxCachedCodes) {
      for (auto& entry : cache) py.Py_DecRef(entry.second);
      cache.clear();
    }
    it = cache.emplace(code, compiled).first;
  }
  py.Py_IncRef(it->second);  // the caller's reference: the cache may be emptied while it runs
  return it->second;
}

void TPythonEngine::ClearCodeCache() {
  for (auto& cache : CodeCache_) {
    for (auto& entry : cache) Py().Py_DecRef(entry.second);
    cache.clear();
  }
}

void TPythonEngine::PrintError() {
  const TPythonApi& py = Py();
  if (!py.PyErr_Occurred()) return;
  const bool systemExit = py.PyErr_ExceptionMatches(*py.PyExc_SystemExit) != 0;
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  py.PyErr_Fetch(&type, &value, &traceback);
  py.PyErr_NormalizeException(&type, &value, &traceback);
  TPyRef holdType(type), holdValue(value), holdTraceback(traceback);
  if (systemExit) {
    // Printing it the interpreter's way would end the process.
    std::string code = "None";
    if (value) {
      TPyRef exitCode(py.PyObject_GetAttrString(value, "code"));
      if (exitCode)
        code = StrOf(exitCode.Get());
      else
        py.PyErr_Clear();
    }
    Output_.Flush();
    Output_.Write("SystemExit: " + code + "\n");
    return;
  }
  Output_.Flush();
  // Prints the traceback to sys.stderr, which is the console; it neither calls
  // sys.excepthook nor acts on SystemExit.
  py.PyErr_Display(type, value, traceback);
  py.PyErr_Clear();
}

bool TPythonEngine::ExecStatements(const std::string& code) {
  if (!Running_) return false;
  const TPythonApi& py = Py();
  TRunScope scope(*this);
  TPyRef compiled(Compiled(code, Py_file_input));
  TPyRef result(compiled ? py.PyEval_EvalCode(compiled.Get(), MainDict(), MainDict()) : nullptr);
  if (!result) {
    PrintError();
    return false;
  }
  return true;
}

bool TPythonEngine::EvalToText(const std::string& expression, std::string& text) {
  text.clear();
  if (!Running_) return false;
  const TPythonApi& py = Py();
  TRunScope scope(*this);
  TPyRef compiled(Compiled(expression, Py_eval_input));
  TPyRef result(compiled ? py.PyEval_EvalCode(compiled.Get(), MainDict(), MainDict()) : nullptr);
  if (!result) {
    PrintError();
    return false;
  }
  text = StrOf(result.Get());
  return true;
}

bool TPythonEngine::ExecLines(const std::vector<std::string>& lines) {
  std::string code;
  for (const std::string& line : lines) {
    code += line;
    code += '\n';
  }
  return ExecStatements(code);
}

void TPythonEngine::Finalize() {
  if (!Running_) return;
  ClearCodeCache();
  Module_->ClearBodies();
  Output_.Flush();
  Py().Py_FinalizeEx();
  Running_ = false;
  PythonProcess() = TPythonProcess{};
}

}  // namespace palimpa
