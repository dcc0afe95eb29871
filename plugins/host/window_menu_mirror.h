// The window's Qt menus as plug-ins see them: every menu of the menu bar and
// every item in them gets an item of the "top" tree, so adding, clearing and
// listing act on the real menus. A changed tree is put back into its Qt menu:
// the window's own actions are taken out and put in again, never freed (the
// window's menus still name them), and items plug-ins made get actions and
// submenus of their own, freed once their item is gone.
#pragma once

#include <QPointer>
#include <cstdint>
#include <map>
#include <vector>

#include "plugins/host/qt_app_menus.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace palimpa {

class TAppMenuItem;
class THandleRegistry;

class TWindowMenuMirror {
 public:
  // AOnClick runs for the items plug-ins made; the window's own actions keep
  // their own handlers.
  TWindowMenuMirror(THandleRegistry& AHandles, TAppMenuClick AOnClick);
  ~TWindowMenuMirror();
  TWindowMenuMirror(const TWindowMenuMirror&) = delete;
  TWindowMenuMirror& operator=(const TWindowMenuMirror&) = delete;

  // Enters the bar's menus as the items of ATop, with their items below;
  // the items of the menus in AFilledByWindow are left out (the window
  // builds those afresh each time, their actions come and go).
  void MirrorBar(QMenuBar& ABar, TAppMenuItem& ATop, const std::vector<const QMenu*>& AFilledByWindow);
  // The tree item of one of the window's menus; null for none.
  TAppMenuItem* ItemOf(const QMenu* AMenu) const;
  // The Qt menu shown for a tree item: the window's own, or one made for a
  // plug-in's item when AMake (its action then opens it); null for none.
  QMenu* MenuOf(const TAppMenuItem& AItem, bool AMake);
  // Puts the tree below AItem back into its Qt menu (the bar for the top),
  // and the trees of plug-in items below it; false when AItem is not
  // shown by this mirror.
  bool Sync(TAppMenuItem& AItem);

 private:
  struct TShown {
    QPointer<QAction> Action;
    QPointer<QMenu> Menu;
    bool Owned = false;  // made here for a plug-in's item
  };
  void MirrorMenu(QMenu& AMenu, TAppMenuItem& AItem, const std::vector<const QMenu*>& AFilledByWindow);
  QAction* ActionOf(TAppMenuItem& AItem, QWidget& AParent);
  void SyncInto(QWidget& ATarget, TAppMenuItem& AItem);
  // Frees what was made for items that are gone.
  void Sweep();

  THandleRegistry& FHandles;
  TAppMenuClick FOnClick;
  QPointer<QMenuBar> FBar;
  int64_t FTop = 0;
  std::map<int64_t, TShown> FShown;  // by the tree item's handle
};

}  // namespace palimpa
