// The window's menus mirrored into the plug-ins' menu trees.
#include "plugins/host/window_menu_mirror.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "app/window/main_menus.h"
#include "plugins/host/app_menu_item.h"

namespace palimpa {

namespace {

// Keeps FShown, a table from tree item handles to Qt actions and menus. MirrorBar fills it from
// the window's bar with entries that are not Owned, and sets FBar and FTop, so it has to run
// before the top can be synced. Sync works the other way: SyncInto lists the actions a tree level
// needs, ActionOf and MenuOf make the missing ones as Owned, and Sweep then drops entries whose
// handle no longer finds an item.
QString ShownCaption(const TAppMenuItem& AItem) {
  QString caption = QString::fromStdString(AItem.Caption);
  // Qt menus show what follows the tab in the shortcut column: "Open" with "Ctrl+O" becomes
  // "Open", a tab, "Ctrl+O".
  if (!AItem.ShortcutText.empty()) caption += QLatin1Char('\t') + QString::fromStdString(AItem.ShortcutText);
  return caption;
}

}  // namespace

TWindowMenuMirror::TWindowMenuMirror(THandleRegistry& AHandles, TAppMenuClick AOnClick)
    : FHandles(AHandles), FOnClick(std::move(AOnClick)) {}

TWindowMenuMirror::~TWindowMenuMirror() {
  for (auto& [handle, shown] : FShown)
    if (shown.Owned) {
      // The QPointers turn null when a Qt parent has already destroyed the object, so nothing is
      // deleted twice.
      delete shown.Menu.data();
      delete shown.Action.data();
    }
}

void TWindowMenuMirror::MirrorBar(QMenuBar& ABar, TAppMenuItem& ATop,
                                  const std::vector<const QMenu*>& AFilledByWindow) {
  FBar = &ABar;
  FTop = ATop.Handle();
  for (QAction* A : ABar.actions()) {
    QMenu* M = A->menu();
    if (!M) continue;
    TAppMenuItem& item = ATop.Add(FHandles, TMainMenus::CaptionOf(*A).toStdString());
    FShown[item.Handle()] = {A, M, false};
    MirrorMenu(*M, item, AFilledByWindow);
  }
}

void TWindowMenuMirror::MirrorMenu(QMenu& AMenu, TAppMenuItem& AItem,
                                   const std::vector<const QMenu*>& AFilledByWindow) {
  // The caller has already added AItem, so a menu filled by the window still has its tree item,
  // just without children.
  if (std::find(AFilledByWindow.begin(), AFilledByWindow.end(), &AMenu) != AFilledByWindow.end()) return;
  for (QAction* A : AMenu.actions()) {
    TAppMenuItem& item =
        AItem.Add(FHandles, A->isSeparator() ? std::string("-") : TMainMenus::CaptionOf(*A).toStdString());
    QMenu* M = A->menu();
    FShown[item.Handle()] = {A, M, false};
    if (M) {
      MirrorMenu(*M, item, AFilledByWindow);
      continue;
    }
    // An action without numeric data gives 0 here and stays without a Tag.
    const int code = A->data().toInt();
    if (code > 0 && !A->isSeparator()) {
      item.Tag = code;
      item.Clickable = true;
    }
  }
}

TAppMenuItem* TWindowMenuMirror::ItemOf(const QMenu* AMenu) const {
  // Entries of plain actions hold a null Menu, so a null AMenu would match the first of them.
  if (!AMenu) return nullptr;
  for (const auto& [handle, shown] : FShown)
    if (shown.Menu == AMenu) return FHandles.Find<TAppMenuItem>(handle, THandleKind::MenuItem);
  return nullptr;
}

QMenu* TWindowMenuMirror::MenuOf(const TAppMenuItem& AItem, bool AMake) {
  auto it = FShown.find(AItem.Handle());
  if (it != FShown.end() && it->second.Menu) return it->second.Menu;
  if (!AMake || it == FShown.end() || !it->second.Owned || !it->second.Action) return nullptr;
  // A plug-in's item that becomes a submenu: its action opens a menu of its own.
  auto* menu = new QMenu(QString::fromStdString(AItem.Caption));
  // The menu has no parent and setMenu does not take ownership, so the destructor or Sweep has to
  // free it.
  it->second.Menu = menu;
  it->second.Action->setMenu(menu);
  return menu;
}

QAction* TWindowMenuMirror::ActionOf(TAppMenuItem& AItem, QWidget& AParent) {
  // Makes an empty entry for a new handle. The reference stays valid while other entries are
  // added, since std::map does not move its nodes.
  TShown& shown = FShown[AItem.Handle()];
  if (shown.Action) {
    if (shown.Owned && !AItem.Caption.empty() && AItem.Caption != "-") {
      shown.Action->setText(ShownCaption(AItem));
      shown.Action->setEnabled(AItem.Enabled);
      shown.Action->setCheckable(AItem.Checked);
      shown.Action->setChecked(AItem.Checked);
    }
    return shown.Action;
  }
  if (AItem.Caption == "-") {
    // Without a text: some styles show a separator's text beside its line.
    auto* line = new QAction(&AParent);
    line->setSeparator(true);
    shown = {line, nullptr, true};
    return line;
  }
  auto* action = new QAction(ShownCaption(AItem), &AParent);
  shown = {action, nullptr, true};
  action->setEnabled(AItem.Enabled);
  action->setCheckable(AItem.Checked);
  action->setChecked(AItem.Checked);
  // Looked up when chosen: an item freed while its menu was open does nothing.
  const int64_t handle = AItem.Handle();
  // The lambda holds this, so the action must not outlive the mirror; the destructor deletes it.
  QObject::connect(action, &QAction::triggered, action, [this, handle] {
    if (const auto* item = FHandles.Find<TAppMenuItem>(handle, THandleKind::MenuItem); item && FOnClick)
      FOnClick(*item);
  });
  // The items of the bar are menus, even while still empty.
  if (AItem.Parent() && AItem.Parent()->Handle() == FTop) MenuOf(AItem, true);
  return action;
}

void TWindowMenuMirror::SyncInto(QWidget& ATarget, TAppMenuItem& AItem) {
  std::vector<QAction*> wanted;
  for (int i = 0; i < AItem.Count(); ++i) {
    TAppMenuItem& child = AItem.Item(i);
    wanted.push_back(ActionOf(child, ATarget));
    const TShown& shown = FShown[child.Handle()];
    // Submenus of the window's own items are not entered; they change only when Sync is called for
    // them.
    if (shown.Owned && child.Count() > 0)
      if (QMenu* sub = MenuOf(child, true)) SyncInto(*sub, child);
  }
  // Put back in the tree's order: taken out and added again when they differ.
  const QList<QAction*> now = ATarget.actions();
  // Lengths count too: A, B against A, B, C differs and is rebuilt.
  if (std::equal(now.begin(), now.end(), wanted.begin(), wanted.end())) return;
  for (QAction* A : now) ATarget.removeAction(A);
  for (QAction* A : wanted) ATarget.addAction(A);
}

bool TWindowMenuMirror::Sync(TAppMenuItem& AItem) {
  QWidget* target = nullptr;
  if (AItem.Handle() == FTop)
    target = FBar.data();
  else if (FShown.count(AItem.Handle()))
    target = MenuOf(AItem, true);
  if (!target) return false;
  SyncInto(*target, AItem);
  // Runs after SyncInto, which has already taken the actions of freed items out of the target.
  Sweep();
  return true;
}

void TWindowMenuMirror::Sweep() {
  for (auto it = FShown.begin(); it != FShown.end();) {
    if (FHandles.Find<TAppMenuItem>(it->first, THandleKind::MenuItem)) {
      ++it;
      continue;
    }
    if (it->second.Owned) {
      // Later: the click that freed the item may still be running in it.
      if (it->second.Action) it->second.Action->deleteLater();
      if (it->second.Menu) it->second.Menu->deleteLater();
    }
    it = FShown.erase(it);
  }
}

}  // namespace palimpa
