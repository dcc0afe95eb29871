// dlg_custom's body.
#include "plugins/host/custom_dialog_api.h"

// Python's headers before Qt's, whose "slots" would break them.
// clang-format off
#include "plugins/engine/api_module.h"
// clang-format on

#include "plugins/host/custom_dialog_form.h"

namespace palimpa {

// Puts the handler behind the API's dlg_custom: it parses the arguments, runs the modal dialog
// through DoDialogCustom and turns the outcome into a Python object.
void ServeCustomDialog(TPythonModule& AModule) {
  AModule.SetBody("dlg_custom", [](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "siisi:dlg_custom")) return nullptr;
    TCustomDialogRun run;
    try {
      run = DoDialogCustom(a.Str(0), a.Int(1), a.Int(2), a.Str(3), a.Int(4));
    } catch (const ECustomDialogDescription& e) {
      const std::string message = std::string("dlg_custom: ") + e.what();
      // A C++ exception must not unwind through Python's C frames, so it becomes a pending Python
      // error, which the null result then announces.
      Py().PyErr_SetString(*Py().PyExc_ValueError, message.c_str());
      return nullptr;
    }
    if (run.ButtonIndex < 0) return Py().NewNone();
    return Py().Py_BuildValue("(is)", run.ButtonIndex, run.State.c_str());
  });
}

void StopServingCustomDialog(TPythonModule& AModule) { AModule.SetBody("dlg_custom", {}); }

}  // namespace palimpa
