// Small helpers shared by the command handlers.
#pragma once

#include "editor/text_storage.h"
#include "platform/base/graphics.h"
#include "text/undo_group.h"

namespace palimpa {

// The column block SelRect is absent when all four sides are 0 (a block of
// zero width is still a block).
inline bool IsSelRectNone(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }

}  // namespace palimpa
