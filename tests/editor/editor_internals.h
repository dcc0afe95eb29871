// The editor's collaborators as tests reach them: state the control does not
// publish (the caret blink phase, whether the carets are drawn, the wrap rows
// built by the last update, the middle-button scroll origin, the preference
// of vertical moves at wrap points).
#pragma once

#include "editor/display_rows.h"
#include "editor/minimap_view.h"
#include "editor/mouse_input.h"
#include "editor/syn_edit.h"
#include "editor/text_view.h"

namespace palimpa {

struct TKwSynEditInternals {
  static TKwTextView& View(TKwSynEdit& AEdit) { return *AEdit.FView; }
  static TKwDisplayRows& Rows(TKwSynEdit& AEdit) { return *AEdit.FRows; }
  static TKwMouseState& Mouse(TKwSynEdit& AEdit) { return AEdit.FMouseInput->State; }
  static TKwMinimapView& Minimap(TKwSynEdit& AEdit) { return *AEdit.FMinimap; }
};

inline TKwTextView& TextViewOf(TKwSynEdit& AEdit) { return TKwSynEditInternals::View(AEdit); }
// How many wrap rows the last update built (a full rebuild counts every row).
inline int WrapRowsBuiltLastUpdate(TKwSynEdit& AEdit) { return TKwSynEditInternals::Rows(AEdit).RowsBuiltLastUpdate(); }

}  // namespace palimpa
