// TfmLexerStyleMap: which style of the syntax theme each style of one lexer
// takes its colours from. The lexer's styles on the left ("name  ---  theme
// style", "?" while unassigned), the theme's on the right; OK writes the
// lexer's map file and themes the lexer at once.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace palimpa {

class TIniFile;
class TvdSyntAnalyzer;

class TfmLexerStyleMap final : public QDialog {
 public:
  explicit TfmLexerStyleMap(QWidget* AParent = nullptr);

  QLabel *LabelLex, *LabelTh;
  QListWidget *ListLex, *ListTh;
  QPushButton *btnSet, *btnSetNone, *btnClear;
  QDialogButtonBox* ButtonPanel1;

  std::string LexerName;
  std::vector<std::string> LexerStyleNames, ThemeStyleNames;
  // One value per lexer style: a theme style name, "-" or empty.
  std::vector<std::string> Assigned;

  // The lists from the lexer, the current theme and the lexer's map file.
  void Fill(const TvdSyntAnalyzer& ALexer);
  // The rows of ListLex from the assigned names, keeping its selection.
  void UpdateRows();
  void btnSetClick();
  void btnSetNoneClick();
  void btnClearClick();

  void Localize(const TIniFile& AIni);

 private:
  void Assign(const std::string& AValue);
};

// The dialog for a lexer; false without a dialog for none or a lexer
// without styles, and after Cancel (nothing written). On OK the map file is
// written, the lexer leaves the themed list and is themed anew (true).
// AExec runs the dialog (its exec when empty) and gives its result.
bool DoDialogLexerStylesMap(TvdSyntAnalyzer* ALexer, QWidget* AParent,
                            const std::function<int(TfmLexerStyleMap&)>& AExec = {});

}  // namespace palimpa
