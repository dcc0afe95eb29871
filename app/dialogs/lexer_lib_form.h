// TfmLexerLib: every lexer of the library with a check box (unchecked: the
// lexer is hidden from the program's lexer lists) and the lexers it links
// as sub-lexers; Config opens a lexer's properties, Delete removes a lexer
// with its file. Every change is written at once, so there is only Close.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;
class QToolBar;
class QAction;

namespace palimpa {

class TIniFile;
class TLibSyntAnalyzer;
class TvdSyntAnalyzer;
class TvdSyntaxManager;

// "  (links: A, B)" for the distinct lexers of the sub-lexer rules in rule
// order (a rule linked to no lexer adds nothing); empty without links.
std::string LexerLinksText(const TvdSyntAnalyzer& ALexer);

struct TLexerLibRow {
  TLibSyntAnalyzer* Lexer;
  std::string Text;  // the name and its links
  bool Checked;      // not hidden
};
// The library's lexers sorted by name ignoring case.
std::vector<TLexerLibRow> LexerLibRows(const TvdSyntaxManager& ALibrary);

class TfmLexerLib final : public QDialog {
 public:
  TfmLexerLib(TvdSyntaxManager& ALibrary, QWidget* AParent = nullptr);

  QToolBar* ToolBar1;
  QAction *bProp, *bDel;
  QListWidget* List;
  QDialogButtonBox* ButtonPanel1;

  // The properties dialog for a lexer (true: it changed and needs saving).
  std::function<bool(TvdSyntAnalyzer& ALexer)> OnConfig;
  // Called before a lexer is freed: whatever uses it must let go of it.
  std::function<void(TvdSyntAnalyzer& ALexer)> OnLexerDeleting;
  // Saves a lexer's file after a change (the old name when it was renamed,
  // else its name); the library's own save when empty.
  std::function<void(TvdSyntAnalyzer& ALexer, const std::string& AOldName)> OnSaveLexer;

  // Fills the list, keeping the selected row index (clamped to the list).
  void FillList(int ASelect);
  TLibSyntAnalyzer* LexerOfRow(int ARow) const;
  // The row's check box was toggled: that row's lexer (not the selected
  // one's) is hidden or shown and saved.
  void ListClickCheck(QListWidgetItem* AItem);
  void bPropClick();
  void bDelClick();

  void Localize(const TIniFile& AIni);
  const TvdSyntaxManager& Library() const { return FLibrary; }

 private:
  void SaveLexer(TvdSyntAnalyzer& ALexer, const std::string& AOldName);
  TvdSyntaxManager& FLibrary;
  bool FFilling = false;
};

// Shows the library dialog; returns the library's modified flag as it is
// when the dialog closes (set by hiding, showing, deleting and renaming a
// lexer: what the lexer lists show). AExec runs the dialog (its exec when empty).
bool DoShowDialogLexerLib(TfmLexerLib& AForm, const std::function<int(TfmLexerLib&)>& AExec = {});

}  // namespace palimpa
