// The API's functions on one property of an editor or of its tab
// (ed_get_prop, ed_set_prop), and on the tab as a whole: saving it and its
// split view (ed_save, ed_get_split, ed_set_split).
#pragma once

#include "plugins/host/api_editor_handle.h"

namespace palimpa {

class TfmMain;
class TPythonModule;
class THandleRegistry;

// Handles are read as the API reads them; an unknown or stale one gives
// None. An editor of no tab (the console's) answers its own properties and
// None for the tab's; setting a tab's property on it does nothing, saving
// it gives False. Enumerated values a setter cannot show (a wrap mode, a
// caret shape) are brought into their range. The form and the registry
// outlive the bodies (StopServingEditorPropsApi before they go).
void ServeEditorPropsApi(TPythonModule& AModule, TfmMain& AForm, const THandleRegistry& AHandles,
                         TApiEditorHandleOf AHandleOf);
void StopServingEditorPropsApi(TPythonModule& AModule);

// The group (1 to 6) and the index of the tab that shows the frame in it;
// false when no tab does.
class TEditorFrame;
bool GetFrameGroupAndTab(TfmMain& AForm, const TEditorFrame& AFrame, int& AGroup, int& ATab);

}  // namespace palimpa
