// The plug-in host's side of the window's panels: the context menus plug-ins
// reach as "side:" and "btm:" followed by a panel's caption, and the panel
// controls' events raised as on_panel with the control's handle.
#include "app/window/main_window.h"
#include "app/window/panel_tables.h"
#include "app/window/window_panels.h"
#include "platform/base/tree_view.h"
#include "plugins/host/popup_menu_items.h"
#include "plugins/host/window_plugins.h"
#include "widgets/listbox.h"

namespace palimpa {

// The first request for a panel's menu makes an empty tree and saves the popup's present items;
// SyncPanelMenus later rebuilds the popup as the saved items followed by the tree's. Events run
// the other way: the callback ServePanelEvents sets turns the control into a registry handle and
// passes it to the host with the event's text.
TAppMenuItem* TWindowPlugins::PanelMenu(bool side, const std::string& caption) {
  TPopupMenu* popup = FForm.Panels().Tables().PanelMenu(side, caption);
  if (!popup) return nullptr;
  TPanelMenu& menu = FPanelMenus[popup];
  if (!menu.Tree) {
    menu.Tree = std::make_unique<TAppMenuItem>(FHandles, "");
    menu.Own = popup->Items;
  }
  return menu.Tree.get();
}

void TWindowPlugins::SyncPanelMenus(const TAppMenuItem& AChanged) {
  for (auto& [popup, menu] : FPanelMenus) {
    if (!AChanged.IsInside(*menu.Tree)) continue;
    // Starting from the saved items, not from the popup, keeps repeated changes from piling up:
    // two own items and three tree items give five after each sync.
    std::vector<TMenuItem> items = menu.Own;
    for (TMenuItem& item : PopupItemsOf(*menu.Tree, FHandles, [this](const TAppMenuItem& I) { MenuClick(I); }))
      items.push_back(std::move(item));
    popup->Items = std::move(items);
  }
}

int64_t TWindowPlugins::PanelControlHandle(TWinControl* AControl) {
  if (!AControl) return 0;
  auto it = FPanelControls.find(AControl);
  if (it == FPanelControls.end()) {
    THandleToken token;
    if (auto* tree = dynamic_cast<TTreeView*>(AControl))
      token = FHandles.Register(THandleKind::Tree, tree);
    else if (auto* list = dynamic_cast<TKwListbox*>(AControl))
      token = FHandles.Register(THandleKind::Listbox, list);
    else
      return 0;
    // Keyed by the control's address, so later events from the same control carry the same number.
    it = FPanelControls.emplace(AControl, std::move(token)).first;
  }
  return it->second.Id();
}

void TWindowPlugins::ServePanelEvents() {
  FForm.Panels().Tables().OnPanelEvent = [this](TWinControl& AControl, const std::string& AEvent) {
    FHost.DoPanelEvent(PanelControlHandle(&AControl), AEvent);
  };
}

// The callback captured this object's pointer; once it is cleared, a panel event no longer reaches
// it.
void TWindowPlugins::StopServingPanelEvents() { FForm.Panels().Tables().OnPanelEvent = nullptr; }

}  // namespace palimpa
