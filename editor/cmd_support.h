// Small helpers shared by the command handlers.
#pragma once

#include "editor/text_storage.h"
#include "platform/base/graphics.h"

namespace palimpa {

// Opens an undo group of the text buffer when asked, and closes it on every
// way out (an edit that throws must not leave the group open).
class TEditorUndoGroup {
 public:
  TEditorUndoGroup(TKwStrings& AStrings, bool AOpen) : FStrings(AOpen ? &AStrings : nullptr) {
    if (FStrings) FStrings->BeginUndoGroup();
  }
  ~TEditorUndoGroup() {
    if (FStrings) FStrings->EndUndoGroup();
  }
  TEditorUndoGroup(const TEditorUndoGroup&) = delete;
  TEditorUndoGroup& operator=(const TEditorUndoGroup&) = delete;

 private:
  TKwStrings* FStrings;
};

// The column block SelRect is absent when all four sides are 0 (a block of
// zero width is still a block).
inline bool IsSelRectNone(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }

}  // namespace palimpa
