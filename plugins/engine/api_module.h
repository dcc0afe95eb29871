// The API module "palimpa_api": its 63 functions registered in order, each
// entered through one guard, and the argument parsing they share. The bodies
// are set by the parts of the program that serve them; a function without a
// body checks its arguments and raises NotImplementedError.
//
// The guard every call passes: a call from a thread other than the one that
// started the interpreter raises RuntimeError (the editor is single-threaded);
// a C++ exception thrown by a body never reaches the interpreter, it becomes
// RuntimeError with its message (MemoryError for an allocation failure).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "plugins/engine/api_functions.h"
#include "plugins/engine/py_api.h"

namespace palimpa {

// A body returns a new reference, or nullptr with a Python error set.
using TApiFunctionBody = std::function<PyObject*(PyObject* args)>;

class TPythonModule {
 public:
  void SetBody(int index, TApiFunctionBody body);
  void SetBody(std::string_view name, TApiFunctionBody body);  // a name not in the list is a programming error
  void ClearBodies();

  // Creates the module (C API version 1013) and enters it in sys.modules.
  // False with a Python error printed when that fails.
  bool Create();
  // The entry of every function (the guard above).
  PyObject* Call(int index, PyObject* args);

 private:
  std::array<TApiFunctionBody, cApiFunctionCount> Bodies_;
};

// The arguments of one call, parsed by a format string of the letters
// L (64-bit int), i (int), s (str as UTF-8) and d (float), ":" and a label.
class TApiArgs {
 public:
  static constexpr int cMaxArgs = 22;  // dlg_input_ex

  // False with the interpreter's TypeError (naming the label) set.
  bool Parse(PyObject* args, std::string_view format);
  int64_t Long(int i) const { return Slots_[i].L; }
  int Int(int i) const { return Slots_[i].I; }
  const char* Str(int i) const { return Slots_[i].S; }  // valid while the arguments live
  double Double(int i) const { return Slots_[i].D; }

 private:
  union TSlot {
    long long L;
    int I;
    const char* S;
    double D;
  };
  std::array<TSlot, cMaxArgs> Slots_{};
};

// Result helpers of the API functions: a tuple of four ints, and the bounds
// (left, top, right, bottom) of one monitor, None for an index that names no
// monitor. New references, nullptr with a Python error when building fails.
PyObject* Py_RectToTuple(int left, int top, int right, int bottom);
struct TScreenRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
PyObject* Py_MonitorRect(const std::vector<TScreenRect>& monitors, int index);

}  // namespace palimpa
