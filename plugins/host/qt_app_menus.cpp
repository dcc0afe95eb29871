// Qt menus from menu trees.
#include "plugins/host/qt_app_menus.h"

#include <QMenu>
#include <QMenuBar>

#include "plugins/host/app_menu_item.h"

namespace palimpa {

namespace {

// Adds the item to a menu or a menu bar (both are QWidgets holding actions).
template <class TMenuLike>
void AddItem(TMenuLike& AMenu, const TAppMenuItem& AItem, const THandleRegistry& AHandles,
             const TAppMenuClick& AOnClick) {
  const QString caption = QString::fromStdString(AItem.Caption);
  if (AItem.Caption == "-") {
    AMenu.addSeparator();
    return;
  }
  if (AItem.Count() > 0) {
    QMenu* sub = AMenu.addMenu(caption);
    sub->setEnabled(AItem.Enabled);
    FillQtMenu(*sub, AItem, AHandles, AOnClick);
    return;
  }
  QAction* action = AMenu.addAction(caption);
  action->setEnabled(AItem.Enabled);
  action->setCheckable(AItem.Checked);
  action->setChecked(AItem.Checked);
  if (!AItem.ShortcutText.empty())
    action->setText(caption + QLatin1Char('\t') + QString::fromStdString(AItem.ShortcutText));
  const int64_t handle = AItem.Handle();
  QObject::connect(action, &QAction::triggered, action, [handle, &AHandles, AOnClick] {
    if (const auto* item = AHandles.Find<TAppMenuItem>(handle, THandleKind::MenuItem); item && AOnClick)
      AOnClick(*item);
  });
}

// Removes the actions and the submenus made by an earlier fill (clear()
// leaves submenu widgets to their parent).
void ClearMenu(QWidget& AMenu) {
  const QList<QMenu*> subs = AMenu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
  if (auto* menu = qobject_cast<QMenu*>(&AMenu))
    menu->clear();
  else if (auto* bar = qobject_cast<QMenuBar*>(&AMenu))
    bar->clear();
  qDeleteAll(subs);
}

}  // namespace

void FillQtMenu(QMenu& AMenu, const TAppMenuItem& ATree, const THandleRegistry& AHandles,
                const TAppMenuClick& AOnClick) {
  ClearMenu(AMenu);
  for (int i = 0; i < ATree.Count(); ++i) AddItem(AMenu, ATree.Item(i), AHandles, AOnClick);
}

void FillQtMenuBar(QMenuBar& ABar, const TAppMenuItem& ATree, const THandleRegistry& AHandles,
                   const TAppMenuClick& AOnClick) {
  ClearMenu(ABar);
  for (int i = 0; i < ATree.Count(); ++i) AddItem(ABar, ATree.Item(i), AHandles, AOnClick);
}

}  // namespace palimpa
