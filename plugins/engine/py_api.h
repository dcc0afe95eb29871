// The C API of the Python run-time library as the program reaches it: a table
// of function pointers resolved by name from the library opened at run time.
// The program never links the library, so code that talks to the interpreter
// includes this header and calls through Py() (`Py().PyRun_StringFlags(...)`);
// calling a C API name directly, or a header macro that expands to one (the
// reference-count macros among them), fails at link time.
#pragma once

#include <Python.h>

#include <utility>

namespace palimpa {

struct TPythonApi {
#define PY_START_FUNCTION(name) decltype(&::name) name = nullptr;
#define PY_FUNCTION(name) decltype(&::name) name = nullptr;
#define PY_OBJECT(name) decltype(&::name) name = nullptr;
#include "plugins/engine/py_symbol_list.inc"
#undef PY_START_FUNCTION
#undef PY_FUNCTION
#undef PY_OBJECT

  PyObject* None() const { return reinterpret_cast<PyObject*>(_Py_NoneStruct); }
  // None with its reference count raised, as a function result.
  PyObject* NewNone() const {
    Py_IncRef(None());
    return None();
  }
};

// The table of the interpreter this process runs. Only valid while it runs
// (between a successful TPythonEngine::Load and its finalisation); CPython is
// one per process, and the C functions it calls back carry no context of ours.
const TPythonApi& Py();

// An owned reference: released when it goes out of scope.
class TPyRef {
 public:
  TPyRef() = default;
  explicit TPyRef(PyObject* object) : Object_(object) {}  // takes over a new reference
  ~TPyRef() { Reset(); }
  TPyRef(TPyRef&& other) noexcept : Object_(std::exchange(other.Object_, nullptr)) {}
  TPyRef& operator=(TPyRef&& other) noexcept {
    if (this != &other) {
      Reset();
      Object_ = std::exchange(other.Object_, nullptr);
    }
    return *this;
  }
  TPyRef(const TPyRef&) = delete;
  TPyRef& operator=(const TPyRef&) = delete;

  PyObject* Get() const { return Object_; }
  PyObject* Release() { return std::exchange(Object_, nullptr); }
  explicit operator bool() const { return Object_ != nullptr; }
  void Reset() {
    if (Object_) Py().Py_DecRef(std::exchange(Object_, nullptr));
  }

 private:
  PyObject* Object_ = nullptr;
};

}  // namespace palimpa
