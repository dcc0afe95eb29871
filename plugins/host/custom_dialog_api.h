// The API's dlg_custom served by the custom dialog.
#pragma once

namespace palimpa {

class TPythonModule;

// dlg_custom (caption, size_x, size_y, text, focused): the tuple (index,
// state) of the control that closed the dialog, None when it was
// cancelled. A malformed description raises ValueError naming the line,
// and no dialog is shown.
void ServeCustomDialog(TPythonModule& AModule);
void StopServingCustomDialog(TPythonModule& AModule);

}  // namespace palimpa
