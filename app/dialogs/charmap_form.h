// TfmCharmaps: the character map. A grid of the 256 codes of a single-byte
// code page ("ANSI" mode) or of the characters of one Unicode block
// ("Unicode" mode); the status line names the code under the mouse or of
// the selected cell, and a click or Enter hands the cell's character to the
// opener. Not modal: the opener makes it once and it stays, hidden, between
// uses, keeping its mode, code page and block.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/charmap_table.h"

class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

namespace palimpa {

class TCharmapModel;
class TIniFile;

class TfmCharmaps final : public QDialog {
 public:
  explicit TfmCharmaps(QWidget* AParent);
  ~TfmCharmaps() override;

  QTableView* Grid = nullptr;
  QComboBox* comboAnsi = nullptr;
  QComboBox* comboUnicode = nullptr;
  QLabel* LabelInfo = nullptr;
  QPushButton* btnAnsi = nullptr;
  QPushButton* btnUnicode = nullptr;
  QPushButton* btnClose = nullptr;
  // Receives the UTF-8 text of a chosen cell; set by the opener.
  std::function<void(const std::string& AText)> OnInsert;
  // The character at the caret when the map was opened (UTF-8; empty: none).
  std::string InitialChar;
  // The status formats; a translation that changes their placeholders is
  // not used.
  std::string MsgAnsiFormat{cCharmapAnsiFormat};
  std::string MsgUnicodeFormat{cCharmapUnicodeFormat};

  // The texts of section "d_charmap" of a translation; a missing key keeps
  // the current text.
  void Localize(const TIniFile& AIni);

  bool UnicodeMode() const { return FGridData.Unicode; }
  // The first code of the block shown in Unicode mode.
  char32_t BlockStart() const { return FGridData.Start; }
  const TCharmapGrid& GridData() const { return FGridData; }
  // Fills the grid for the mode (the selected code page or block).
  void DoShowAnsi();
  void DoShowUnicode();
  // The status line for a cell (of the grid's rows and columns).
  void ShowStatus(int ARow, int AColumn);
  // Hands the cell's text to OnInsert; a cell without a character gives
  // nothing.
  void InsertCell(int ARow, int AColumn);
  // The form's keys before the focused control's: Enter in the grid
  // inserts, Esc hides, 1 and 2 switch the mode. True when consumed.
  bool FormKeyDown(int AKey, bool AGridFocused);

 protected:
  void showEvent(QShowEvent* AEvent) override;
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  void FillGrid(TCharmapGrid AGrid);
  void SizeColumns();

  std::unique_ptr<TCharmapModel> FModel;
  TCharmapGrid FGridData;
};

}  // namespace palimpa
