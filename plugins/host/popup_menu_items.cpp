// Menu trees as pop-up menu items.
#include "plugins/host/popup_menu_items.h"

#include "plugins/host/app_menu_item.h"
#include "text/utf_convert.h"

namespace palimpa {

// Turns a menu tree into pop-up items by value. PopupItemOf and PopupItemsOf call each other, one
// level deeper each time, until a node without children gives an empty SubItems.
TMenuItem PopupItemOf(const TAppMenuItem& ANode, const THandleRegistry& AHandles, const TAppMenuClick& AOnClick) {
  TMenuItem item;
  item.Caption = Utf8ToUtf16(ANode.Caption);
  item.Mnemonics = true;
  item.Tag = ANode.Tag;
  item.Enabled = ANode.Enabled;
  item.Checked = ANode.Checked;
  item.ShortCutText = Utf8ToUtf16(ANode.ShortcutText);
  item.SubItems = PopupItemsOf(ANode, AHandles, AOnClick);
  const int64_t handle = ANode.Handle();
  // Every item holds its own copy of AOnClick but only a reference to the registry, and keeps the
  // number instead of ANode's address, which may dangle by then.
  item.OnClick = [handle, &AHandles, AOnClick](TPopupMenu&, const TMenuItem&) {
    if (const auto* found = AHandles.Find<TAppMenuItem>(handle, THandleKind::MenuItem)) AOnClick(*found);
  };
  return item;
}

std::vector<TMenuItem> PopupItemsOf(const TAppMenuItem& ATree, const THandleRegistry& AHandles,
                                    const TAppMenuClick& AOnClick) {
  std::vector<TMenuItem> items;
  for (int i = 0; i < ATree.Count(); ++i) items.push_back(PopupItemOf(ATree.Item(i), AHandles, AOnClick));
  return items;
}

}  // namespace palimpa
