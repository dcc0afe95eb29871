// Editor handles and menu ids of the API.
#include "plugins/engine/api_handles.h"

#include <algorithm>
#include <charconv>

namespace palimpa {

// Whichever way the number is read, the outcome passes the same registry check at the end, so a
// closed editor or a handle of another kind gives 0.
int64_t EditorFromApiHandle(int64_t handle, IApiEditors& editors, const THandleRegistry& handles) {
  int64_t editor = 0;
  if (handle == 0) {
    editor = editors.CurrentEditor();
  } else if (handle == 1) {
    editor = editors.BrotherEditor();
  } else if (handle >= 10 && handle <= 10000) {
    // With three tabs, 12 means index 2, the last one; 13 leaves editor at 0.
    const int64_t index = handle - 10;
    if (index < editors.FrameCount()) editor = editors.FrameEditor(static_cast<int>(index));
  } else {
    editor = handle;
  }
  return handles.IsLive(editor, THandleKind::Editor) ? editor : 0;
}

// Three tabs give (10, 12), none give (10, 9), an empty range. The count is widened before 9 is
// added, so it cannot overflow.
THandleRange ApiEditorHandleRange(int frameCount) { return {10, std::min<int64_t>(int64_t{frameCount} + 9, 10000)}; }

TApiMenuId ParseApiMenuId(std::string_view id) {
  TApiMenuId result;
  int64_t number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
  // The whole id must be a number above zero: "12x" and "0" go on to the word tests and end as
  // None.
  if (error == std::errc() && end == id.data() + id.size() && number > 0) {
    result.Kind = TApiMenuKind::Item;
    result.Handle = number;
    return result;
  }
  struct TWord {
    std::string_view Word;
    TApiMenuKind Kind;
  };
  static constexpr TWord cWords[] = {
      {"top", TApiMenuKind::Top},        {"top-file", TApiMenuKind::TopFile}, {"top-edit", TApiMenuKind::TopEdit},
      {"top-sel", TApiMenuKind::TopSel}, {"top-sr", TApiMenuKind::TopSr},     {"top-view", TApiMenuKind::TopView},
      {"top-op", TApiMenuKind::TopOp},   {"top-help", TApiMenuKind::TopHelp}, {"text", TApiMenuKind::Text},
  };
  for (const TWord& w : cWords)
    if (id == w.Word) {
      result.Kind = w.Kind;
      return result;
    }
  struct TPrefix {
    std::string_view Prefix;
    TApiMenuKind Kind;
  };
  static constexpr TPrefix cPrefixes[] = {
      {"side:", TApiMenuKind::Side}, {"btm:", TApiMenuKind::Bottom}, {"toolmenu:", TApiMenuKind::ToolMenu}};
  // "side:Tree" gives the caption "Tree", while a "toolmenu:" id is kept whole. On an id shorter
  // than the prefix, substr returns what there is and the comparison fails.
  for (const TPrefix& p : cPrefixes)
    if (id.substr(0, p.Prefix.size()) == p.Prefix) {
      result.Kind = p.Kind;
      result.Caption = std::string(p.Kind == TApiMenuKind::ToolMenu ? id : id.substr(p.Prefix.size()));
      return result;
    }
  return result;
}

}  // namespace palimpa
