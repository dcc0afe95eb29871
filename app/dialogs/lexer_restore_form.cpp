// The lexer styles restore dialog.
#include "app/dialogs/lexer_restore_form.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/lexer_style_form.h"
#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "platform/base/file_access.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"

namespace palimpa {

// Lists the sections of an ini file as checkable rows and lets the user delete checked sections
// from it. Showing the dialog refills the list from StylesFilename, and a tick or a bulk selection
// ends in UpdateStates, which keeps the buttons in step with the rows. Deletion edits the file and
// then refills, so the rows are read back from disk and not patched in place. OK only closes the
// dialog; the caller reads CheckedNames afterwards.
TfmLexerStylesRestore::TfmLexerStylesRestore(QWidget* AParent) : QDialog(AParent) {
  setWindowTitle(QStringLiteral("Restore lexer styles"));
  setObjectName(QStringLiteral("fmLexerStylesRestore"));
  auto* layout = new QVBoxLayout(this);
  LabelInfo = new QLabel(
      QStringLiteral("Using this dialog you can restore your own lexer styles, after Palimpa reinstallation. This "
                     "feature works like this. Lexer styles are automatically backed up in the file \"lexer styles "
                     "backup.ini\", on each OK button pressing in Lexer Properties dialog. Then you can reinstall "
                     "Palimpa, and call this dialog. Here you can restore backed up styles from ini file back to the "
                     "lexer library file."),
      this);
  LabelInfo->setWordWrap(true);
  layout->addWidget(LabelInfo);
  GroupBox1 = new QGroupBox(QStringLiteral("Check lexers to restore"), this);
  auto* group = new QVBoxLayout(GroupBox1);
  List = new QListWidget(GroupBox1);
  group->addWidget(List, 1);
  auto* buttons = new QHBoxLayout;
  bSelAll = new QPushButton(QStringLiteral("Select all"), GroupBox1);
  bSelNone = new QPushButton(QStringLiteral("Select none"), GroupBox1);
  bDelete = new QPushButton(QStringLiteral("Remove checked"), GroupBox1);
  // A push button in a dialog is an auto-default button unless told otherwise, so Enter on one of
  // these would press it; turning that off leaves Enter to the button box.
  for (QPushButton* b : {bSelAll, bSelNone, bDelete}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  group->addLayout(buttons);
  layout->addWidget(GroupBox1, 1);
  ButtonPanel1 = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(ButtonPanel1);
  connect(ButtonPanel1, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ButtonPanel1, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(bSelAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(bSelNone, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(bDelete, &QPushButton::clicked, this, [this] { bDeleteClick(); });
  // Raised for ticks by the user and also for changes made in code, which is why SelectAll blocks
  // it.
  connect(List, &QListWidget::itemChanged, this, [this] { UpdateStates(); });
  resize(480, 420);
}

void TfmLexerStylesRestore::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  FormShow();
}

// Rebuilds the rows from scratch, so earlier ticks are lost and every row starts checked. With no
// file name, or with a file that gives no sections, the list stays empty.
void TfmLexerStylesRestore::FormShow() {
  List->clear();
  if (!StylesFilename.empty()) {
    TIniFile ini;
    try {
      ini.LoadFile(StylesFilename);
    } catch (const FileError&) {
      // An unreadable file lists nothing, like a missing one.
    }
    std::vector<std::string> names = ini.ReadSections();
    // Ignores case, so "ada" comes before "Bash" and "C++"; a plain byte comparison would put the
    // capitals first.
    std::sort(names.begin(), names.end(), [](const std::string& A, const std::string& B) {
      return QString::fromStdString(A).compare(QString::fromStdString(B), Qt::CaseInsensitive) < 0;
    });
    for (const std::string& n : names) {
      // Giving the list as parent appends the item and hands over its ownership; the clear above
      // deletes the old ones.
      auto* item = new QListWidgetItem(QString::fromStdString(n), List);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Checked);
    }
  }
  // Needed even after the ticks set above, since an empty list raises no item change and the
  // buttons would keep their former state.
  UpdateStates();
}

void TfmLexerStylesRestore::SelectAll(bool AChecked) {
  // Without the block each row would raise itemChanged, and each of those would scan the whole
  // list again; one UpdateStates at the end does the same work once.
  const QSignalBlocker block(List);
  for (int i = 0; i < List->count(); ++i) List->item(i)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
  UpdateStates();
}

// The row text is the section name itself, and bDeleteClick erases by it, so the text must not be
// decorated or translated.
std::vector<std::string> TfmLexerStylesRestore::CheckedNames() const {
  std::vector<std::string> r;
  for (int i = 0; i < List->count(); ++i)
    if (List->item(i)->checkState() == Qt::Checked) r.push_back(List->item(i)->text().toStdString());
  return r;
}

void TfmLexerStylesRestore::UpdateStates() {
  const bool rows = List->count() > 0;
  bSelAll->setEnabled(rows);
  bSelNone->setEnabled(rows);
  if (QPushButton* ok = ButtonPanel1->button(QDialogButtonBox::Ok)) ok->setEnabled(!CheckedNames().empty());
}

void TfmLexerStylesRestore::bDeleteClick() {
  const std::vector<std::string> names = CheckedNames();
  // The delete button stays enabled when nothing is checked, so this stops it before the question
  // is asked.
  if (names.empty() || StylesFilename.empty()) return;
  if (MsgBox(txtAskRemoveBackupStyles, cMbOkCancel | cMbIconWarning) != cIdOk) return;
  try {
    TIniFile ini;
    // Works on a fresh read of the file, so sections that are not checked are written back as they
    // are on disk now.
    ini.LoadFile(StylesFilename);
    for (const std::string& n : names) ini.EraseSection(n);
    ini.SaveIfModified(StylesFilename);
  } catch (const FileError& e) {
    MsgBox(txtErrCannotSaveFile + "\r" + StylesFilename + "\r\r" + e.what(), cMbOk | cMbIconError);
  }
  // Runs after a failure too, so the list shows what the file really holds; the remaining rows
  // come back checked.
  FormShow();
}

void TfmLexerStylesRestore::Localize(const TIniFile& AIni) {
  constexpr std::string_view s = "d_lex_restore";
  setWindowTitle(DialogIniText(AIni, s, "_", windowTitle()));
  bSelAll->setText(DialogIniText(AIni, s, "sel_a", bSelAll->text()));
  bSelNone->setText(DialogIniText(AIni, s, "sel_n", bSelNone->text()));
  bDelete->setText(DialogIniText(AIni, s, "del", bDelete->text()));
  GroupBox1->setTitle(DialogIniText(AIni, s, "grp", GroupBox1->title()));
  LabelInfo->setText(DialogIniText(AIni, s, "msg", LabelInfo->text()));
  DialogLocalizeButtons(*ButtonPanel1);
}

}  // namespace palimpa
