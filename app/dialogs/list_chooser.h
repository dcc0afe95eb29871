// TfmGotoList, the list chooser: a borderless pop-up list (the command
// palette without its filter) from which the user picks one row with the
// keys or the mouse; the opener reads the row's index.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/control.h"
#include "widgets/listbox.h"

class QKeyEvent;

namespace palimpa {

class TQtPlatform;

class TfmGotoList : public QDialog {
 public:
  static constexpr int cMargin = 6;

  explicit TfmGotoList(TQtPlatform& APlatform, QWidget* AParent = nullptr);
  ~TfmGotoList() override;

  TKwListbox List;
  // The row texts, set by the opener.
  std::vector<std::u16string> Items;
  // The chosen row; -1 until one is chosen.
  int ResultIndex = -1;

  void FormShow();
  // Sees every key first; true when it took the key.
  bool FormKeyDown(uint16_t AKey);
  void ListClick();
  void ListDrawItem(TKwListbox* ASender, TCanvas& C, int AIndex, const TRect& ARect);

 protected:
  void showEvent(QShowEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override;
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  void ChooseSelected();
  bool TakeKey(const QKeyEvent& E);

  std::unique_ptr<TControlHost> FListHost;
};

}  // namespace palimpa
