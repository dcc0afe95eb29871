// TfmLexerProp: the properties of one lexer of the library, on four pages:
// name, file types and a coloured sample; the comment strings (the line
// comment is the lexer's, the rest lives in its map file); the styles,
// edited in a working copy that reaches the lexer only on OK; the notes.
// OK is refused while the name is blank or names another lexer's files, so
// a refused OK writes nothing anywhere.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "lexer/syntax_format.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace palimpa {

class TControlHost;
class TIniFile;
class TKwAdapterVandor;
class TKwSynEdit;
class TLexerStyleControls;
class TQtPlatform;
class TvdSyntAnalyzer;

class TfmLexerProp final : public QDialog {
 public:
  TfmLexerProp(TQtPlatform& APlatform, QWidget* AParent = nullptr);
  ~TfmLexerProp() override;

  QTabWidget* Pages;
  QWidget *TabSheetGeneral, *TabSheetComments, *TabSheetStyles, *TabSheetNotes;
  QLabel *LabelLexerName, *LabelFileTypes, *LabelSample;
  QLineEdit *edName, *edTypes;
  std::unique_ptr<TKwSynEdit> edSample;
  QLabel *LabelCmtLine, *LabelCmtStream, *LabelCmtFull, *LabelStylesCmt, *LabelStylesStrings;
  QLineEdit *edCmtLine, *edCmtStream1, *edCmtStream2, *edCmtFull1, *edCmtFull2, *edStylesCmt, *edStylesStrings;
  QListWidget* ListStyles;
  TLexerStyleControls* StyleControls;
  QPlainTextEdit* edNotes;
  QDialogButtonBox* ButtonPanel1;

  // Themes the lexer from its map file and fills the controls; AStylesBackup
  // is the file the styles are backed up into on OK (empty: none).
  void Open(TvdSyntAnalyzer& ALexer, const std::string& AFontName, int AFontSize, const std::string& AStylesBackup);
  // The pages from the lexer (the working styles, the map file's comments),
  // then edits count as changes. Runs when the form shows.
  void FormShow();
  // After the dialog closed: on OK, the changed styles go to the lexer (and
  // the backup file), changed comments to the map file, and when name,
  // types, line comment or styles changed the lexer takes the first three
  // (true: the lexer file needs saving). A file that cannot be written is
  // reported in a message box.
  bool Finish(bool AOk);

  // Why OK is refused now (empty: it is not).
  std::string NameProblem() const;
  bool GeneralChanged() const { return FGeneralChanged; }
  bool CommentsChanged() const { return FCommentsChanged; }
  const TvdStylesCollection& WorkingStyles() const { return FWorking; }
  TKwAdapterVandor& SampleAdapter() { return *FAdapter; }

  void Localize(const TIniFile& AIni);

  void accept() override;

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  void ListStylesClick();
  void StyleEdited();
  void UpdateOk();

  TvdSyntAnalyzer* FLexer = nullptr;
  TvdStylesCollection FWorking{nullptr};
  std::string FStylesBackup;
  std::unique_ptr<TKwAdapterVandor> FAdapter;
  std::unique_ptr<TControlHost> FSampleHost;
  bool FShown = false;
  bool FLoading = false;   // controls being filled: their changes write nothing back
  bool FTracking = false;  // off until filled: edits before do not count
  bool FGeneralChanged = false;
  bool FCommentsChanged = false;
};

// The dialog for a lexer (false for none). True when the lexer's name,
// types, line comment or styles changed: the caller saves its file. AExec
// runs the dialog (its exec when empty) and gives its result.
bool DoShowDialogLexerProp(TQtPlatform& APlatform, QWidget* AParent, TvdSyntAnalyzer* ALexer,
                           const std::string& AFontName, int AFontSize, const std::string& AStylesBackup,
                           const std::function<int(TfmLexerProp&)>& AExec = {});

}  // namespace palimpa
