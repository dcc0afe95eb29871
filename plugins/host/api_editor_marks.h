// The API's functions on an editor's decorations: markers, text attributes,
// bookmarks, gaps with pictures between lines, and fold ranges.
#pragma once

#include "plugins/host/api_editor_handle.h"

namespace palimpa {

class TfmMain;
class TPythonModule;
class THandleRegistry;

// ed_markers, ed_attr, ed_bookmark, ed_gap and ed_folding on the window's
// editors (handles as the API reads them; an unknown or stale one gives
// None). A position off the text is refused with ValueError where the
// function has no failure value of its own. Pictures made for gaps and not
// yet placed belong to their editor and go with it; a placed one belongs to
// its gap, and its handles (the picture's and its canvas's) go with it.
// The form and the registry outlive the bodies (StopServingEditorMarksApi
// before they go).
void ServeEditorMarksApi(TPythonModule& AModule, TfmMain& AForm, THandleRegistry& AHandles,
                         TApiEditorHandleOf AHandleOf);
void StopServingEditorMarksApi(TPythonModule& AModule);

}  // namespace palimpa
