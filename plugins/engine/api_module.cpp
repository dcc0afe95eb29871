// Registration of "palimpa_api" and the guard around every call into it.
#include "plugins/engine/api_module.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "plugins/engine/py_process.h"

namespace palimpa {

namespace {

// Gives the interpreter one C function pointer per API function and leads them all into a single
// guarded call. The index of a function in cApiFunctions is compiled into its ApiEntry, and the
// same number picks its row in the method table, its format string and its body in Bodies_. Create
// hands the table to the interpreter; a call then goes from ApiEntry to TPythonModule::Call and on
// to the body or RaiseNotServed. Bodies are looked up at call time, so they may be set before or
// after Create. With no module object in the process, a call answers None.
template <int N>
PyObject* ApiEntry(PyObject* /*module*/, PyObject* args) {
  TPythonModule* module = PythonProcess().Module;
  if (!module) return Py().NewNone();
  return module->Call(N, args);
}

// The expansion makes one row per listed function, in list order. The all-null row after them is
// how the interpreter finds the end of the table, hence the + 1 in the size.
template <size_t... I>
std::array<PyMethodDef, cApiFunctionCount + 1> MakeMethodTable(std::index_sequence<I...>) {
  return {{{cApiFunctions[I].Name.data(), &ApiEntry<I>, METH_VARARGS, ""}..., {nullptr, nullptr, 0, nullptr}}};
}

PyObject* RaiseNotServed(int index, PyObject* args) {
  TApiArgs parsed;
  // Parsing comes first so that wrong arguments give the same TypeError as they would once a body
  // is set.
  if (!parsed.Parse(args, cApiFunctions[index].Format)) return nullptr;
  const std::string message = "palimpa_api." + std::string(cApiFunctions[index].Name) + " is not served yet";
  Py().PyErr_SetString(*Py().PyExc_NotImplementedError, message.c_str());
  return nullptr;
}

}  // namespace

// An index outside the table makes at() throw std::out_of_range. An empty body is allowed and
// brings back the NotImplementedError answer.
void TPythonModule::SetBody(int index, TApiFunctionBody body) { Bodies_.at(index) = std::move(body); }

void TPythonModule::SetBody(std::string_view name, TApiFunctionBody body) {
  const int index = ApiFunctionIndex(name);
  if (index < 0) throw std::invalid_argument("no API function " + std::string(name));
  SetBody(index, std::move(body));
}

void TPythonModule::ClearBodies() { Bodies_.fill(nullptr); }

bool TPythonModule::Create() {
  // Both tables must outlive the module, which lives until the interpreter is
  // finalised; they are plain data, so they stay valid to the very end.
  static std::array<PyMethodDef, cApiFunctionCount + 1> methods =
      MakeMethodTable(std::make_index_sequence<cApiFunctionCount>());
  static PyModuleDef definition = {
      PyModuleDef_HEAD_INIT, cApiModuleName, "", -1, methods.data(), nullptr, nullptr, nullptr, nullptr};
  const TPythonApi& py = Py();
  TPyRef module(py.PyModule_Create2(&definition, cApiModuleApiVersion));
  if (!module) return false;
  return py.PyDict_SetItemString(py.PyImport_GetModuleDict(), cApiModuleName, module.Get()) == 0;
}

PyObject* TPythonModule::Call(int index, PyObject* args) {
  const TPythonApi& py = Py();
  // This test comes before Bodies_ is touched, so calls read the bodies on one thread only.
  if (std::this_thread::get_id() != PythonProcess().MainThread) {
    py.PyErr_SetString(*py.PyExc_RuntimeError, "palimpa_api may only be called from the main thread");
    return nullptr;
  }
  try {
    // A copy: a body may replace bodies (its own too) while it runs.
    const TApiFunctionBody body = Bodies_[index];
    return body ? body(args) : RaiseNotServed(index, args);
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this handler must stay ahead of the general
    // one, or running out of memory would be reported as RuntimeError.
    return py.PyErr_NoMemory();
  } catch (const std::exception& e) {
    py.PyErr_SetString(*py.PyExc_RuntimeError, e.what());
    return nullptr;
  } catch (...) {
    py.PyErr_SetString(*py.PyExc_RuntimeError, "unexpected error in the editor");
    return nullptr;
  }
}

bool TApiArgs::Parse(PyObject* args, std::string_view format) {
  // For "iis:name" find gives 3, so three targets are filled. Without a colon find gives npos and
  // the minimum picks the whole length.
  const size_t letters = std::min(format.find(':'), format.size());
  if (letters > static_cast<size_t>(cMaxArgs)) throw std::logic_error("too many API arguments");
  std::array<void*, cMaxArgs> targets{};
  for (size_t i = 0; i < letters; ++i) {
    // The slots are unions: the letter decides which member is written, so a body must read
    // argument i with the accessor that matches its letter, such as Long for L.
    TSlot& slot = Slots_[i];
    switch (format[i]) {
      case 'L':
        targets[i] = &slot.L;
        break;
      case 'i':
        targets[i] = &slot.I;
        break;
      case 's':
        targets[i] = &slot.S;
        break;
      case 'd':
        targets[i] = &slot.D;
        break;
      default:
        throw std::logic_error("unknown API argument letter");
    }
  }
  // A string_view need not end in a null character, which the C parser relies on.
  const std::string fmt(format);
  // The interpreter reads only as many targets as the format has letters.
  return Py().PyArg_ParseTuple(args, fmt.c_str(), targets[0], targets[1], targets[2], targets[3], targets[4],
                               targets[5], targets[6], targets[7], targets[8], targets[9], targets[10], targets[11],
                               targets[12], targets[13], targets[14], targets[15], targets[16], targets[17],
                               targets[18], targets[19], targets[20], targets[21]) != 0;
}

PyObject* Py_RectToTuple(int left, int top, int right, int bottom) {
  return Py().Py_BuildValue("(iiii)", left, top, right, bottom);
}

PyObject* Py_MonitorRect(const std::vector<TScreenRect>& monitors, int index) {
  if (index < 0 || static_cast<size_t>(index) >= monitors.size()) return Py().NewNone();
  const TScreenRect& r = monitors[index];
  return Py_RectToTuple(r.Left, r.Top, r.Right, r.Bottom);
}

}  // namespace palimpa
