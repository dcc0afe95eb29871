// The plug-in menu dialog (dlg_menu): a borderless window with a filter line
// above a list of entries, each a name with an optional hint text (a hotkey)
// right-aligned or on a second line; typing filters, matched characters are
// highlighted, Enter or a click returns the chosen entry's index.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/base/control.h"
#include "plugins/host/console_edits.h"
#include "plugins/host/menu_api_items.h"
#include "widgets/listbox.h"

class QKeyEvent;

namespace palimpa {

class TQtPlatform;

class TfmMenuApi : public QDialog {
 public:
  // Design size; the window takes ui_listbox_size_x/_y when created.
  static constexpr int cDesignWidth = 500, cDesignHeight = 248;
  static constexpr int cMargin = 6;

  explicit TfmMenuApi(TQtPlatform& APlatform, QWidget* AParent = nullptr);
  ~TfmMenuApi() override;

  TOneLineEdit edit;
  TKwScrolledListbox list;
  TMenuApiItems Items;
  // Index into the item lines of the chosen entry; -1 = none.
  int Result = -1;
  // Row selected when the window is shown.
  int InitialIndex = 0;

  bool Multiline() const { return FMultiline; }
  void SetMultiline(bool AValue);

  // Handlers (FormShow runs from the show event; FormKeyDown sees every key
  // before the filter line does and says whether it took it).
  void FormShow();
  bool FormKeyDown(int AQtKey);
  void editChange();
  void listClick();
  void listDrawItem(TKwListbox* ASender, TCanvas& C, int AIndex, const TRect& ARect);

  // The filter line's text (what editChange filters by).
  std::u16string FilterText() { return edit.Text(); }

 protected:
  void showEvent(QShowEvent* E) override;
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  void FillList();
  void ChooseSelected();
  int ItemHeightForFont() const;

  std::unique_ptr<TControlHost> FEditHost, FListHost;
  bool FMultiline = false;
};

// Shows the dialog modally at ATopLeft (screen coordinates; the left edge is
// kept on the screen) with the entries, and returns the chosen index or -1.
int DoDialogMenuApi(TQtPlatform& APlatform, QWidget* AParent, const std::string& AText, bool AMultiline,
                    int AInitialIndex, QPoint ATopLeft);

}  // namespace palimpa
