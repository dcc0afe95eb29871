// TfmCommands, the command palette: a borderless pop-up listing every
// command of a key map with its hotkeys, filtered as the user types into
// the line above the list; Enter or a click returns the row's command code.
// F9 hands the selected command to the hotkey dialog.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/palette_filter.h"
#include "editor/one_line_edits.h"
#include "platform/base/control.h"
#include "widgets/listbox.h"

namespace palimpa {

class TIniFile;
class TQtPlatform;

class TfmCommands : public QDialog {
 public:
  static constexpr int cMargin = 6;

  explicit TfmCommands(TQtPlatform& APlatform, QWidget* AParent = nullptr);
  ~TfmCommands() override;

  TKwEdit edit;
  TKwListbox list;
  // The key map whose items are listed; set by the opener, not owned.
  TKwKeymap* Keymap = nullptr;
  // The current document's lexer (may be empty), for the hotkey dialog.
  std::string CurrentLexer;
  // The chosen command; 0: none.
  int ResultCommand = 0;
  // A status message in the main window; an empty text clears it.
  std::function<void(const std::string& AText)> OnMsg;
  // The hotkey dialog for a command and lexer; true when it changed keys.
  // Not set: F9 on an assignable command does nothing more.
  std::function<bool(int ACommand, const std::string& ALexer)> OnDialogHotkeys;

  // The rows that passed the filter, in key-map order.
  const TPaletteFilter& Filtered() const { return FFilter; }

  // Handlers. FormShow runs from the show event; FormKeyDown sees every
  // key before the filter line and says whether it took the key.
  void FormShow();
  // Its filter line's menu from the interface message texts (the palette
  // has no section of its own).
  void Localize(const TIniFile& AIni);
  bool FormKeyDown(uint16_t AKey, TShiftState AShift);
  void editChange();
  void listClick();
  void listDrawItem(TKwListbox* ASender, TCanvas& C, int AIndex, const TRect& ARect);

 protected:
  void showEvent(QShowEvent* E) override;
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  void FillList();
  void ChooseSelected();
  void AssignHotkeys();

  TPaletteFilter FFilter;
  std::unique_ptr<TControlHost> FEditHost, FListHost;
};

}  // namespace palimpa
