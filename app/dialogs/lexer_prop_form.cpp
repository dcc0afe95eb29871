// The lexer properties dialog.
#include "app/dialogs/lexer_prop_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialogs/lexer_style_form.h"
#include "app/settings/app_paths.h"
#include "app/settings/editor_procs.h"
#include "app/settings/lexer_map_files.h"
#include "app/settings/lexer_styles.h"
#include "app/settings/message_texts.h"
#include "app/window/translation.h"
#include "editor/editor_types.h"
#include "editor/syn_edit.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/syntax_manager.h"
#include "platform/base/ascii_text.h"
#include "platform/base/file_access.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Edits a lexer's name, file types, comment signs and styles in a tabbed form with a sample
// editor. Open borrows the lexer and fills the general page and the notes, the first show runs
// FormShow for comments and styles, and Finish takes the edits over. Style edits go to copies in
// FWorking and other edits stay in the input fields, so those edits reach the lexer only through
// Finish. FTracking tells user edits from values set by code, while FGeneralChanged and
// FCommentsChanged decide what Finish writes.
bool IsBlank(const std::string& AText) {
  // Bytes below 33, the space and the control characters, count as blank, and so does an empty
  // text. The unsigned type matters for UTF-8: a byte such as 0xD0 is 208 here, but would be
  // negative as a signed char and pass for blank.
  for (unsigned char c : AText)
    if (c >= 33) return false;
  return true;
}

std::string Text(const QLineEdit* AEdit) { return AEdit->text().toStdString(); }

// A file that cannot be written is told; the rest of OK still happens.
void Report(const std::string& AFile, const std::function<void()>& AWrite) {
  // Only FileError is caught; any other exception leaves through the caller.
  try {
    AWrite();
  } catch (const FileError& e) {
    MsgBox(txtErrCannotSaveFile + "\r" + AFile + "\r\r" + e.what(), cMbOk | cMbIconError);
  }
}

}  // namespace

TfmLexerProp::TfmLexerProp(TQtPlatform& APlatform, QWidget* AParent) : QDialog(AParent) {
  setWindowTitle(QStringLiteral("Lexer properties"));
  setObjectName(QStringLiteral("fmLexerProp"));
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages, 1);

  // General
  TabSheetGeneral = new QWidget(Pages);
  auto* general = new QVBoxLayout(TabSheetGeneral);
  LabelLexerName = new QLabel(QStringLiteral("Lexer name:"), TabSheetGeneral);
  edName = new QLineEdit(TabSheetGeneral);
  LabelFileTypes = new QLabel(QStringLiteral("File types:"), TabSheetGeneral);
  edTypes = new QLineEdit(TabSheetGeneral);
  LabelSample = new QLabel(QStringLiteral("Sample text:"), TabSheetGeneral);
  // The editor is not a Qt widget. The form owns it, the host created for it supplies the widget,
  // and that widget is what goes into the layout.
  edSample = std::make_unique<TKwSynEdit>(APlatform.Services());
  edSample->SetOptTabSize(4);
  FSampleHost = APlatform.CreateHost(*edSample, TabSheetGeneral);
  for (QWidget* w : std::initializer_list<QWidget*>{LabelLexerName, edName, LabelFileTypes, edTypes, LabelSample})
    general->addWidget(w);
  QWidget* sample = TQtPlatform::HostWidget(*FSampleHost);
  sample->setMinimumSize(360, 160);
  general->addWidget(sample, 1);
  Pages->addTab(TabSheetGeneral, QStringLiteral("General"));

  // Commenting
  TabSheetComments = new QWidget(Pages);
  auto* comments = new QFormLayout(TabSheetComments);
  LabelCmtLine = new QLabel(QStringLiteral("Comment to line-end:"), TabSheetComments);
  edCmtLine = new QLineEdit(TabSheetComments);
  comments->addRow(LabelCmtLine, edCmtLine);
  // Takes the member pointers by reference, so one piece of code creates a label with two edits
  // side by side and stores all three in the form.
  auto pair = [&](QLabel*& ALabel, const char* AText, QLineEdit*& A1, QLineEdit*& A2) {
    ALabel = new QLabel(QString::fromLatin1(AText), TabSheetComments);
    A1 = new QLineEdit(TabSheetComments);
    A2 = new QLineEdit(TabSheetComments);
    auto* row = new QHBoxLayout;
    row->addWidget(A1);
    row->addWidget(A2);
    comments->addRow(ALabel, row);
  };
  pair(LabelCmtStream, "Comment range:", edCmtStream1, edCmtStream2);
  pair(LabelCmtFull, "Comment range, for full lines:", edCmtFull1, edCmtFull2);
  LabelStylesCmt = new QLabel(QStringLiteral("Styles of comments:"), TabSheetComments);
  edStylesCmt = new QLineEdit(TabSheetComments);
  comments->addRow(LabelStylesCmt, edStylesCmt);
  LabelStylesStrings = new QLabel(QStringLiteral("Styles of strings:"), TabSheetComments);
  edStylesStrings = new QLineEdit(TabSheetComments);
  comments->addRow(LabelStylesStrings, edStylesStrings);
  Pages->addTab(TabSheetComments, QStringLiteral("Commenting"));

  // Styles
  TabSheetStyles = new QWidget(Pages);
  auto* styles = new QHBoxLayout(TabSheetStyles);
  ListStyles = new QListWidget(TabSheetStyles);
  StyleControls = new TLexerStyleControls(false, TabSheetStyles);
  styles->addWidget(ListStyles, 1);
  styles->addWidget(StyleControls, 2);
  Pages->addTab(TabSheetStyles, QStringLiteral("Styles"));

  // Notes
  TabSheetNotes = new QWidget(Pages);
  auto* notes = new QVBoxLayout(TabSheetNotes);
  edNotes = new QPlainTextEdit(TabSheetNotes);
  edNotes->setReadOnly(true);
  edNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
  edNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  notes->addWidget(edNotes);
  Pages->addTab(TabSheetNotes, QStringLiteral("Notes"));

  ButtonPanel1 = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(ButtonPanel1);
  connect(ButtonPanel1, &QDialogButtonBox::accepted, this, &TfmLexerProp::accept);
  connect(ButtonPanel1, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The adapter is attached to the sample editor here but gets its lexer only in Open.
  FAdapter = std::make_unique<TKwAdapterVandor>(APlatform.Services().Timers);
  FAdapter->AttachEditor(edSample.get());

  // textChanged also fires for setText, so FTracking has to be on before a change counts. UpdateOk
  // runs in either case, which keeps the OK button right while Open fills the name.
  for (QLineEdit* e : {edName, edTypes, edCmtLine})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (FTracking) FGeneralChanged = true;
      UpdateOk();
    });
  // These fields live in the lexer's map file rather than in the lexer, so they have a flag of
  // their own. They cannot affect NameProblem, so OK needs no update.
  for (QLineEdit* e : {edCmtStream1, edCmtStream2, edCmtFull1, edCmtFull2, edStylesCmt, edStylesStrings})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (FTracking) FCommentsChanged = true;
    });
  connect(ListStyles, &QListWidget::currentRowChanged, this, [this] { ListStylesClick(); });
  StyleControls->OnEdited = [this] { StyleEdited(); };
}

// The adapter lets go of the editor first, then the adapter and the host are freed while edSample
// still exists. Doing it here makes the order independent of how the members are declared.
TfmLexerProp::~TfmLexerProp() {
  FAdapter->AttachEditor(nullptr);
  FAdapter.reset();
  FSampleHost.reset();
}

// Call this before the form is shown, because FormShow does nothing without a lexer. The lexer is
// not owned and must outlive the form. FTracking is still off at this point, so filling the fields
// marks nothing as changed.
void TfmLexerProp::Open(TvdSyntAnalyzer& ALexer, const std::string& AFontName, int AFontSize,
                        const std::string& AStylesBackup) {
  FLexer = &ALexer;
  FStylesBackup = AStylesBackup;
  // The colours in use, so the sample shows them.
  TvdSyntAnalyzer* bad = nullptr;
  DoCheckLexerStylesMap(&ALexer, bad);
  EditorApplyTheme(*edSample);

  edName->setText(QString::fromStdString(ALexer.LexerName()));
  edTypes->setText(QString::fromStdString(ALexer.Extentions()));
  // The line comment is kept as UTF-16, unlike the name and the file types, hence the different
  // conversion.
  edCmtLine->setText(QString::fromStdU16String(ALexer.LineComment()));
  QStringList notes;
  for (const std::string& line : ALexer.Notes()) notes << QString::fromStdString(line);
  edNotes->setPlainText(notes.join('\n'));
  edSample->Font.Name = Utf8ToUtf16(AFontName);
  edSample->Font.Size = AFontSize;
  for (int band : {GutterBandBookmarks, GutterBandNumbers})
    if (TKwGutterItem* b = edSample->Gutter.Items(band)) b->Visible = false;
  FAdapter->AssignLexer(&ALexer);
  if (!ALexer.SampleText().empty()) {
    // Lines are joined with a newline between them and none at the end: "a" and "b" give "a\nb". A
    // lexer without sample text skips the block and leaves the editor's text alone.
    std::u16string text;
    for (size_t i = 0; i < ALexer.SampleText().size(); ++i) {
      if (i) text += u'\n';
      text += Utf8ToUtf16(ALexer.SampleText()[i]);
    }
    edSample->SetText(text);
    edSample->Update(true);
    edSample->DoEventChange();
  }
  UpdateOk();
}

void TfmLexerProp::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // A dialog can get a show event again after being hidden. Loading a second time would replace
  // the user's edits with the stored values.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfmLexerProp::FormShow() {
  if (!FLexer) return;
  Pages->setCurrentIndex(0);
  // While this is set StyleEdited ignores the controls, so loading a style cannot write
  // half-filled controls back into FWorking.
  FLoading = true;
  FWorking.Clear();
  const TvdStylesCollection& styles = FLexer->Formats();
  // The copies are added in the order of the lexer's styles. Index i of FWorking, row i of
  // ListStyles and style i of the lexer therefore match, and Finish relies on that when it copies
  // back.
  for (int i = 0; i < styles.Count(); ++i) styles.Items(i)->AssignTo(*FWorking.Add());

  const TLexerMapComments c = ReadLexerMapComments(FLexer->LexerName());
  edCmtStream1->setText(QString::fromStdString(c.Str1));
  edCmtStream2->setText(QString::fromStdString(c.Str2));
  edCmtFull1->setText(QString::fromStdString(c.Full1));
  edCmtFull2->setText(QString::fromStdString(c.Full2));
  edStylesCmt->setText(QString::fromStdString(c.StylesCmt));
  edStylesStrings->setText(QString::fromStdString(c.StylesStr));

  ListStyles->clear();
  for (int i = 0; i < FWorking.Count(); ++i)
    ListStyles->addItem(QString::fromStdString(FWorking.Items(i)->DisplayName()));
  if (FWorking.Count() > 0) {
    ListStyles->setCurrentRow(0);
    // Setting the current row loads the style through ListStylesClick only when the row really
    // changes, so the first style is also loaded directly.
    StyleControls->LoadStyle(*FWorking.Items(0));
  }
  FLoading = false;
  // Switched on last: from here on a changed field counts as an edit by the user.
  FTracking = true;
}

void TfmLexerProp::ListStylesClick() {
  const int row = ListStyles->currentRow();
  if (row < 0 || row >= FWorking.Count()) return;
  // The old values are put back rather than fixed ones because this also runs from inside
  // FormShow. There loading is true and tracking false, and both must stay so until FormShow ends;
  // on a later click they are false and true.
  const bool tracking = FTracking, loading = FLoading;
  FTracking = false;
  FLoading = true;
  StyleControls->LoadStyle(*FWorking.Items(row));
  FLoading = loading;
  FTracking = tracking;
}

// Moves the controls' values into the working copy of the selected style. It raises the general
// flag because Finish copies styles back only when that flag is set.
void TfmLexerProp::StyleEdited() {
  const int row = ListStyles->currentRow();
  if (FLoading || row < 0 || row >= FWorking.Count()) return;
  if (FTracking) FGeneralChanged = true;
  StyleControls->WriteStyle(*FWorking.Items(row));
}

// Gives the reason the name cannot be used, or an empty text when it can. UpdateOk, accept and
// Finish all ask here, so they agree on the rule.
std::string TfmLexerProp::NameProblem() const {
  const std::string name = Text(edName);
  if (IsBlank(name)) return "The lexer needs a name.";
  // Another lexer's definition file would be overwritten by this one, and
  // lexers are found by name ignoring case.
  if (const auto* lib = dynamic_cast<const TLibSyntAnalyzer*>(FLexer); lib && lib->SyntaxManager()) {
    const TvdSyntaxManager& manager = *lib->SyntaxManager();
    // File stems are compared, not the names themselves, so two different names that lead to the
    // same stem also clash. The lexer being edited is skipped by its address and can keep its own
    // name. A lexer outside a library only needs a name that is not blank.
    const std::string stem = LexerFileStem(name);
    for (int i = 0; i < manager.AnalyzerCount(); ++i) {
      const TLibSyntAnalyzer* other = manager.Analyzers(i);
      if (other != FLexer && SameTextAscii(LexerFileStem(other->LexerName()), stem))
        return "Another lexer has this name.";
    }
  }
  return {};
}

void TfmLexerProp::UpdateOk() {
  const std::string problem = NameProblem();
  if (QPushButton* ok = ButtonPanel1->button(QDialogButtonBox::Ok)) {
    ok->setEnabled(problem.empty());
    // The reason doubles as the tooltip of the disabled button; an empty problem clears it.
    ok->setToolTip(QString::fromStdString(problem));
  }
}

void TfmLexerProp::accept() {
  // Nothing is taken from the dialog unless all of it can be.
  if (!NameProblem().empty()) return;
  QDialog::accept();
}

// Takes the edits over after the dialog has closed. True means the lexer itself changed and has to
// be saved by the caller. The name is tested again because AExec may return Accepted without going
// through accept.
bool TfmLexerProp::Finish(bool AOk) {
  if (!AOk || !FLexer || !NameProblem().empty()) return false;
  if (FGeneralChanged) {
    TvdStylesCollection& styles = FLexer->Formats();
    // Both counts bound the loop, so a style missing on either side is left alone.
    for (int i = 0; i < FWorking.Count() && i < styles.Count(); ++i) FWorking.Items(i)->AssignTo(*styles.Items(i));
    if (!FStylesBackup.empty()) Report(FStylesBackup, [&] { SaveLexerStylesToIni(*FLexer, FStylesBackup); });
  }
  if (FCommentsChanged)
    Report(GetLexmapFilename(FLexer->LexerName()), [&] {
      // This runs before SetLexerName, so the comments go to the map file of the name the lexer
      // had when the dialog opened.
      WriteLexerMapComments(FLexer->LexerName(), {Text(edCmtStream1), Text(edCmtStream2), Text(edCmtFull1),
                                                  Text(edCmtFull2), Text(edStylesCmt), Text(edStylesStrings)});
    });
  // Edits on the commenting page alone end here: with only a comment range changed, the map file
  // has been written and the result is false, since the lexer's own data is the same.
  if (!FGeneralChanged) return false;
  FLexer->SetLexerName(Text(edName));
  FLexer->SetExtentions(Text(edTypes));
  FLexer->SetLineComment(edCmtLine->text().toStdU16String());
  return true;
}

void TfmLexerProp::Localize(const TIniFile& AIni) {
  constexpr std::string_view s = "d_lex_prop";
  setWindowTitle(DialogIniText(AIni, s, "_", windowTitle()));
  // The keys follow the order in which the constructor adds the pages, because the loop pairs them
  // by index. A new or moved page needs the same change here and in the loop's count.
  const char* tabs[] = {"tab_gen", "tab_cmt", "tab_st", "tab_not"};
  for (int i = 0; i < 4; ++i) Pages->setTabText(i, DialogIniText(AIni, s, tabs[i], Pages->tabText(i)));
  auto label = [&](QLabel* L, const char* AKey) { L->setText(DialogIniText(AIni, s, AKey, L->text())); };
  label(LabelLexerName, "gen_nam");
  label(LabelFileTypes, "gen_typ");
  label(LabelSample, "gen_smp");
  label(LabelCmtLine, "cmt_line");
  label(LabelCmtStream, "cmt_str");
  label(LabelCmtFull, "cmt_full");
  label(LabelStylesCmt, "styles_cmt");
  label(LabelStylesStrings, "styles_str");
  StyleControls->Localize(AIni, s);
  DialogLocalizeButtons(*ButtonPanel1);
}

bool DoShowDialogLexerProp(TQtPlatform& APlatform, QWidget* AParent, TvdSyntAnalyzer* ALexer,
                           const std::string& AFontName, int AFontSize, const std::string& AStylesBackup,
                           const std::function<int(TfmLexerProp&)>& AExec) {
  if (!ALexer) return false;
  TfmLexerProp form(APlatform, AParent);
  LocalizeFromLanguageFile(form);
  form.Open(*ALexer, AFontName, AFontSize, AStylesBackup);
  const int result = AExec ? AExec(form) : form.exec();
  // Finish reads the input fields, so it must run while the form still exists. After Cancel it
  // gets false and returns without writing.
  return form.Finish(result == QDialog::Accepted);
}

}  // namespace palimpa
