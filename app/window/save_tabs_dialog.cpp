/*
 * Shows the rows as a checkable list in a modal dialog that lives only for one Execute call. Each
 * button stores its answer in a local variable and ends the dialog; then the check marks go back
 * into the caller's rows. List items and rows are matched by position alone, so the list must keep
 * the order of the rows.
 */
#include "app/window/save_tabs_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace palimpa {

namespace {

class TQtSaveTabsDialog final : public TSaveTabsDialog {
 public:
  explicit TQtSaveTabsDialog(QWidget* AParent) : FParent(AParent) {}

  TSaveTabsAnswer Execute(std::vector<TSaveTabsRow>& ARows, bool AOfferKeep) override {
    QDialog dialog(FParent);
    dialog.setWindowTitle(QString::fromStdString(Texts.Caption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    for (const TSaveTabsRow& r : ARows) {
      auto* item = new QListWidgetItem(QString::fromStdString(r.Caption), list);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(r.Checked ? Qt::Checked : Qt::Unchecked);
    }
    if (list->count() > 0) list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    TSaveTabsAnswer answer = TSaveTabsAnswer::Cancel;
    auto add = [&](const std::string& ACaption, TSaveTabsAnswer AAnswer) {
      auto* b = new QPushButton(QString::fromStdString(ACaption), &dialog);
      // The answer is captured by reference, which holds because exec returns before Execute's
      // locals go.
      QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &answer, AAnswer] {
        answer = AAnswer;
        dialog.accept();
      });
      buttons->addWidget(b);
      return b;
    };
    // As the default button, Save is also what Enter presses.
    add(Texts.Save, TSaveTabsAnswer::Save)->setDefault(true);
    if (AOfferKeep) add(Texts.DontSaveKeep, TSaveTabsAnswer::DontSaveKeep);
    add(Texts.DontSave, TSaveTabsAnswer::DontSave);
    add(Texts.Cancel, TSaveTabsAnswer::Cancel);
    layout->addLayout(buttons);
    // Esc or closing the dialog rejects it, and the rows keep their old check marks. The Cancel
    // button accepts like the others and returns its own answer below.
    if (dialog.exec() != QDialog::Accepted) return TSaveTabsAnswer::Cancel;
    for (int i = 0; i < list->count(); ++i) ARows[size_t(i)].Checked = list->item(i)->checkState() == Qt::Checked;
    return answer;
  }

 private:
  QWidget* FParent;
};

}  // namespace

std::unique_ptr<TSaveTabsDialog> MakeQtSaveTabsDialog(QWidget* AParent) {
  return std::make_unique<TQtSaveTabsDialog>(AParent);
}

}  // namespace palimpa
