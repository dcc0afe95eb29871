// The lexer style map dialog.
#include "app/dialogs/lexer_map_form.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/lexer_style_form.h"
#include "app/settings/app_theme.h"
#include "app/settings/lexer_map_files.h"
#include "app/window/translation.h"
#include "lexer/synt_analyzer.h"
#include "lexer/syntax_format.h"
#include "platform/base/ini_file.h"

namespace palimpa {

// Lets the user pair the styles of one lexer with styles of the current theme and stores the
// pairs. Fill loads the names and the saved map; from then on index i of LexerStyleNames, index i
// of Assigned and row i of ListLex stand for the same style. The three assign buttons go through
// Assign, which changes Assigned and refreshes the rows. The map file stays untouched until
// DoDialogLexerStylesMap gets an accepted result and writes the form's vectors.
TfmLexerStyleMap::TfmLexerStyleMap(QWidget* AParent) : QDialog(AParent) {
  setWindowTitle(QStringLiteral("Lexer styles mapping"));
  setObjectName(QStringLiteral("fmLexerStyleMap"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  LabelLex = new QLabel(QStringLiteral("Styles in lexer"), this);
  LabelTh = new QLabel(QStringLiteral("Styles in theme"), this);
  ListLex = new QListWidget(this);
  ListTh = new QListWidget(this);
  grid->addWidget(LabelLex, 0, 0);
  grid->addWidget(LabelTh, 0, 1);
  grid->addWidget(ListLex, 1, 0);
  grid->addWidget(ListTh, 1, 1);
  layout->addLayout(grid, 1);
  auto* buttons = new QHBoxLayout;
  btnSet = new QPushButton(QStringLiteral("Assign selected"), this);
  btnSetNone = new QPushButton(QStringLiteral("Assign none"), this);
  btnClear = new QPushButton(QStringLiteral("Unassign"), this);
  for (QPushButton* b : {btnSet, btnSetNone, btnClear}) {
    // Push buttons in a QDialog are auto-default, so Enter could press one of these when it has
    // the focus. Switching that off leaves Enter to the button box.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  ButtonPanel1 = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(ButtonPanel1);
  connect(ButtonPanel1, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ButtonPanel1, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnSet, &QPushButton::clicked, this, [this] { btnSetClick(); });
  connect(btnSetNone, &QPushButton::clicked, this, [this] { btnSetNoneClick(); });
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  resize(560, 420);
}

void TfmLexerStyleMap::Fill(const TvdSyntAnalyzer& ALexer) {
  LexerName = ALexer.LexerName();
  // The qualifier is needed because the member LexerStyleNames hides the function of the same
  // name. The names must be ready before the map is read, since ReadLexerStylesMap takes them.
  LexerStyleNames = palimpa::LexerStyleNames(ALexer);
  ThemeStyleNames.clear();
  for (const auto& s : AppTheme.Styles) ThemeStyleNames.push_back(s->DisplayName());
  Assigned = ReadLexerStylesMap(LexerName, LexerStyleNames);
  ListLex->clear();
  // The blank items only fix the number of rows; UpdateRows gives them their text at the end. The
  // current row is set before that call because UpdateRows reads it and restores it.
  for (size_t i = 0; i < LexerStyleNames.size(); ++i) ListLex->addItem(QString());
  ListTh->clear();
  for (const std::string& s : ThemeStyleNames) ListTh->addItem(QString::fromStdString(s));
  if (ListLex->count() > 0) ListLex->setCurrentRow(0);
  if (ListTh->count() > 0) ListTh->setCurrentRow(0);
  UpdateRows();
}

void TfmLexerStyleMap::UpdateRows() {
  const int selected = ListLex->currentRow();
  for (size_t i = 0; i < LexerStyleNames.size() && int(i) < ListLex->count(); ++i) {
    const std::string& value = i < Assigned.size() ? Assigned[i] : std::string();
    // A style "Comment" without a value reads "Comment  ---  ?", and with the value "Rem" it reads
    // "Comment  ---  Rem".
    ListLex->item(int(i))->setText(
        QString::fromStdString(LexerStyleNames[i] + "  ---  " + (value.empty() ? "?" : value)));
  }
  ListLex->setCurrentRow(selected);
}

void TfmLexerStyleMap::Assign(const std::string& AValue) {
  const int row = ListLex->currentRow();
  // Nothing happens unless both lists have a current row, whichever button was pressed. The size
  // test guards the index into Assigned below.
  if (row < 0 || size_t(row) >= Assigned.size() || ListTh->currentRow() < 0) return;
  Assigned[size_t(row)] = AValue;
  UpdateRows();
}

void TfmLexerStyleMap::btnSetClick() {
  if (ListTh->currentItem()) Assign(ListTh->currentItem()->text().toStdString());
}

// "-" is a stored choice and is shown as it stands, while the empty value of btnClearClick counts
// as unassigned and is shown as "?".
void TfmLexerStyleMap::btnSetNoneClick() { Assign("-"); }

void TfmLexerStyleMap::btnClearClick() { Assign(""); }

void TfmLexerStyleMap::Localize(const TIniFile& AIni) {
  constexpr std::string_view s = "d_lex_map";
  setWindowTitle(DialogIniText(AIni, s, "_", windowTitle()));
  LabelLex->setText(DialogIniText(AIni, s, "st_lex", LabelLex->text()));
  LabelTh->setText(DialogIniText(AIni, s, "st_th", LabelTh->text()));
  btnSet->setText(DialogIniText(AIni, s, "set_sel", btnSet->text()));
  btnSetNone->setText(DialogIniText(AIni, s, "set_non", btnSetNone->text()));
  btnClear->setText(DialogIniText(AIni, s, "set_un", btnClear->text()));
  DialogLocalizeButtons(*ButtonPanel1);
}

bool DoDialogLexerStylesMap(TvdSyntAnalyzer* ALexer, QWidget* AParent,
                            const std::function<int(TfmLexerStyleMap&)>& AExec) {
  if (!ALexer || ALexer->Formats().Count() == 0) return false;
  TfmLexerStyleMap form(AParent);
  LocalizeFromLanguageFile(form);
  // Localize sets the whole window title, so the lexer's name is appended after it.
  form.setWindowTitle(form.windowTitle() + QStringLiteral(" - ") + QString::fromStdString(ALexer->LexerName()));
  form.Fill(*ALexer);
  const int result = AExec ? AExec(form) : form.exec();
  if (result != QDialog::Accepted) return false;
  WriteLexerStylesMap(form.LexerName, form.LexerStyleNames, form.Assigned);
  // The order matters: the new map is on disk first, then the lexer's cached state is dropped, and
  // only then does the check theme it again. The second argument is required by the call, but its
  // result is not used here.
  DoClearLexerStylesMapCache(ALexer);
  TvdSyntAnalyzer* bad = nullptr;
  DoCheckLexerStylesMap(ALexer, bad);
  return true;
}

}  // namespace palimpa
