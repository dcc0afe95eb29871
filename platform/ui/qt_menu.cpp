#include "platform/ui/qt_menu.h"

#include <QAction>
#include <QBitmap>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <vector>

#include "platform/base/image_list.h"
#include "platform/ui/qt_canvas.h"

namespace palimpa {

namespace {

// The image list's picture as an icon; its bottom-left colour is see-through,
// as when the list draws it.
QIcon ItemIcon(const TImageList* AImages, int AIndex) {
  const auto* Image = AImages ? dynamic_cast<const TQtImage*>(AImages->Get(AIndex)) : nullptr;
  if (!Image || Image->Width() <= 0 || Image->Height() <= 0) return {};
  const QImage& Picture = Image->Image();
  QPixmap Pixmap = QPixmap::fromImage(Picture);
  Pixmap.setMask(Pixmap.createMaskFromColor(Picture.pixelColor(0, Picture.height() - 1)));
  return QIcon(Pixmap);
}

void AddItems(QMenu& AMenu, const std::vector<TMenuItem>& AItems, const TImageList* AImages,
              std::vector<const TMenuItem*>& ALeaves) {
  for (const TMenuItem& Item : AItems) {
    if (!Item.Visible) continue;
    if (Item.Caption == u"-") {
      AMenu.addSeparator();
      continue;
    }
    // File names may hold '&'; doubled, it is shown and is no mnemonic.
    QString Caption = QString::fromStdU16String(Item.Caption);
    if (!Item.Mnemonics) Caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QIcon Icon = ItemIcon(AImages, Item.ImageIndex);
    if (!Item.SubItems.empty()) {
      QMenu* Sub = AMenu.addMenu(Caption);
      Sub->setEnabled(Item.Enabled);
      if (!Icon.isNull()) Sub->setIcon(Icon);
      AddItems(*Sub, Item.SubItems, AImages, ALeaves);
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
    if (!Icon.isNull()) A->setIcon(Icon);
  }
}

}  // namespace

void FillQtPopupMenu(QMenu& AMenu, const TPopupMenu& AModel, std::vector<const TMenuItem*>& ALeaves) {
  AddItems(AMenu, AModel.Items, AModel.Images, ALeaves);
}

void QtPopupMenu(TPopupMenu& AMenu, TPixelPoint AScreenPos) {
  QMenu Menu;
  std::vector<const TMenuItem*> Leaves;
  FillQtPopupMenu(Menu, AMenu, Leaves);
  QAction* Chosen = Menu.exec(QPoint(AScreenPos.X, AScreenPos.Y));
  if (!Chosen) return;
  const size_t Index = size_t(Chosen->data().toULongLong());
  if (Index >= Leaves.size()) return;
  // A copy: the handler may rebuild or destroy the menu.
  const TMenuItem Item = *Leaves[Index];
  if (Item.OnClick) Item.OnClick(AMenu, Item);
}

}  // namespace palimpa
