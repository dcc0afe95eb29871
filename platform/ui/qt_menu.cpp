#include "platform/ui/qt_menu.h"

#include <QAction>
#include <QMenu>

namespace palimpa {

void QtPopupMenu(TPopupMenu& AMenu, TPixelPoint AScreenPos) {
  QMenu Menu;
  for (size_t i = 0; i < AMenu.Items.size(); ++i) {
    const TMenuItem& Item = AMenu.Items[i];
    if (Item.Caption == u"-") {
      Menu.addSeparator();
      continue;
    }
    // File names may hold '&'; doubled, it is shown and is no mnemonic.
    QString Caption = QString::fromStdU16String(Item.Caption);
    Caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* A = Menu.addAction(Caption);
    A->setData(qulonglong(i));
    A->setCheckable(Item.Checked);
    A->setChecked(Item.Checked);
    A->setEnabled(Item.Enabled);
  }
  QAction* Chosen = Menu.exec(QPoint(AScreenPos.X, AScreenPos.Y));
  if (!Chosen) return;
  const size_t Index = size_t(Chosen->data().toULongLong());
  if (Index >= AMenu.Items.size()) return;
  // A copy: the handler may rebuild or destroy the menu.
  const TMenuItem Item = AMenu.Items[Index];
  if (Item.OnClick) Item.OnClick(AMenu, Item);
}

}  // namespace palimpa
