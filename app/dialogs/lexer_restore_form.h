// TfmLexerStylesRestore: the lexers of the styles backup file ("lexer
// styles backup.ini", one section per lexer) with check boxes; the opener
// copies the checked lexers' backed-up styles into the library, or the user
// removes checked lexers from the backup file.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace palimpa {

class TIniFile;

class TfmLexerStylesRestore final : public QDialog {
 public:
  explicit TfmLexerStylesRestore(QWidget* AParent = nullptr);

  QLabel* LabelInfo;
  QGroupBox* GroupBox1;
  QListWidget* List;
  QPushButton *bSelAll, *bSelNone, *bDelete;
  QDialogButtonBox* ButtonPanel1;

  // The backup file, set before the form shows.
  std::string StylesFilename;

  // The sections of the backup file, sorted and all checked (nothing
  // without a file name); runs when the form shows.
  void FormShow();
  void SelectAll(bool AChecked);
  // Asks, then erases the checked sections from the file and fills again.
  void bDeleteClick();
  // The checked lexer names in row order.
  std::vector<std::string> CheckedNames() const;
  // OK exactly when a row is checked.
  void UpdateStates();

  void Localize(const TIniFile& AIni);

 protected:
  void showEvent(QShowEvent* AEvent) override;
};

}  // namespace palimpa
