// dlg_menu's body.
#include "plugins/host/menu_api_binding.h"

#include "plugins/engine/api_module.h"

namespace palimpa {

// Serves dlg_menu by parsing a number, a text and a number, passing them with the show callback to
// DlgMenu, and returning the chosen index or None.
void ServeDlgMenu(TPythonModule& AModule, TMenuApiShow AShow) {
  AModule.SetBody("dlg_menu", [show = std::move(AShow)](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "isi:dlg_menu")) return nullptr;
    const std::optional<int> chosen = DlgMenu(a.Int(0), a.Str(1), a.Int(2), show);
    return chosen ? Py().PyLong_FromLong(*chosen) : Py().NewNone();
  });
}

void StopServingDlgMenu(TPythonModule& AModule) { AModule.SetBody("dlg_menu", {}); }

}  // namespace palimpa
