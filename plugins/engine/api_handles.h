// How the API names editors and menus. An editor handle is 0 (the current
// editor), 1 (the other view of the current tab), 10 to 10000 (the active
// editor of tab number handle - 10, across all groups) or an object handle of
// the registry. A menu id is a positive object handle, or a word naming one
// of the main window's menus. Both resolve to nothing rather than guess.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/engine/handle_registry.h"

namespace palimpa {

// The editors of the main window, as registry handles (0 for none).
class IApiEditors {
 public:
  virtual ~IApiEditors() = default;
  virtual int64_t CurrentEditor() = 0;
  virtual int64_t BrotherEditor() = 0;  // the current tab's other editor
  virtual int FrameCount() = 0;
  virtual int64_t FrameEditor(int index) = 0;  // the active editor of tab index
};

// The registry handle of a live editor, 0 when the handle names none.
int64_t EditorFromApiHandle(int64_t handle, IApiEditors& editors, const THandleRegistry& handles);

// ed_handles: the range of valid tab handles, (10, count + 9) capped at 10000.
struct THandleRange {
  int64_t First = 10, Last = 9;
};
THandleRange ApiEditorHandleRange(int frameCount);

enum class TApiMenuKind {
  None,
  Item,  // a menu item's object handle
  Top,   // the main menu bar
  TopFile,
  TopEdit,
  TopSel,
  TopSr,
  TopView,
  TopOp,
  TopHelp,
  Text,      // the editor's pop-up menu
  Side,      // the context menu of the side panel of that caption
  Bottom,    // the same for a bottom panel
  ToolMenu,  // the drop-down menu of the toolbar button whose command is the whole id
};

struct TApiMenuId {
  TApiMenuKind Kind = TApiMenuKind::None;
  int64_t Handle = 0;   // Item
  std::string Caption;  // Side and Bottom: the caption; ToolMenu: the whole id
};

// Reads a menu id; case-sensitive, "text" before the prefixes. The window
// resolves the result (an Item through the registry, as THandleKind::MenuItem).
TApiMenuId ParseApiMenuId(std::string_view id);

}  // namespace palimpa
