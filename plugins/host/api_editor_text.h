// The API's functions on an editor's text, carets and selection, served on
// the editors of the main window.
#pragma once

#include "plugins/host/api_editor_handle.h"

namespace palimpa {

class TfmMain;
class TPythonModule;
class THandleRegistry;

// ed_get_text_line, ed_set_text_all, ed_insert ... and the caret and
// selection functions. Editor handles are read as the API reads them (0 the
// current editor, 1 its brother, 10 + N tab N, else a registry handle); an
// unknown or stale one gives None. After a change the window refreshes the
// editor's tab and the status bar. The form and the registry outlive the
// bodies (StopServingEditorTextApi before they go).
void ServeEditorTextApi(TPythonModule& AModule, TfmMain& AForm, const THandleRegistry& AHandles,
                        TApiEditorHandleOf AHandleOf);
// The same functions without a window to act on.
void StopServingEditorTextApi(TPythonModule& AModule);

}  // namespace palimpa
