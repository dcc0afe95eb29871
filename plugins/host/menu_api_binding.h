// The API's dlg_menu served by the plug-in menu dialog.
#pragma once

#include "plugins/host/menu_api_items.h"

namespace palimpa {

class TPythonModule;

// dlg_menu (id, text, focused) shows the dialog through AShow (the main
// window places it over the current editor) and returns the chosen index,
// or None when cancelled or for an id other than 0 and 1.
void ServeDlgMenu(TPythonModule& AModule, TMenuApiShow AShow);
// dlg_menu without a dialog to show (the window that showed it is going).
void StopServingDlgMenu(TPythonModule& AModule);

}  // namespace palimpa
