#include "platform/ui/qt_menu.h"

#include <QAction>
#include <QMenu>
#include <vector>

namespace palimpa {

namespace {

// Adds AItems to AMenu (submenus as menus of their own); each action's data
// is its item's index in ALeaves.
void AddItems(QMenu& AMenu, const std::vector<TMenuItem>& AItems, std::vector<const TMenuItem*>& ALeaves) {
  for (const TMenuItem& Item : AItems) {
    if (!Item.Visible) continue;
    if (Item.Caption == u"-") {
      AMenu.addSeparator();
      continue;
    }
    // File names may hold '&'; doubled, it is shown and is no mnemonic.
    QString Caption = QString::fromStdU16String(Item.Caption);
    Caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!Item.SubItems.empty()) {
      QMenu* Sub = AMenu.addMenu(Caption);
      Sub->setEnabled(Item.Enabled);
      AddItems(*Sub, Item.SubItems, ALeaves);
      continue;
    }
    // Text after a tab is the menu's shortcut column.
    if (!Item.ShortCutText.empty()) Caption += QLatin1Char('\t') + QString::fromStdU16String(Item.ShortCutText);
    QAction* A = AMenu.addAction(Caption);
    A->setData(qulonglong(ALeaves.size()));
    ALeaves.push_back(&Item);
    A->setCheckable(Item.Checked);
    A->setChecked(Item.Checked);
    A->setEnabled(Item.Enabled);
  }
}

}  // namespace

void QtPopupMenu(TPopupMenu& AMenu, TPixelPoint AScreenPos) {
  QMenu Menu;
  std::vector<const TMenuItem*> Leaves;
  AddItems(Menu, AMenu.Items, Leaves);
  QAction* Chosen = Menu.exec(QPoint(AScreenPos.X, AScreenPos.Y));
  if (!Chosen) return;
  const size_t Index = size_t(Chosen->data().toULongLong());
  if (Index >= Leaves.size()) return;
  // A copy: the handler may rebuild or destroy the menu.
  const TMenuItem Item = *Leaves[Index];
  if (Item.OnClick) Item.OnClick(AMenu, Item);
}

}  // namespace palimpa
