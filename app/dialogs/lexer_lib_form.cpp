// The lexer library dialog.
#include "app/dialogs/lexer_lib_form.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/dialogs/lexer_style_form.h"
#include "app/settings/app_paths.h"
#include "app/settings/lexer_library.h"
#include "app/settings/lexer_map_files.h"
#include "app/settings/message_texts.h"
#include "lexer/syntax_manager.h"
#include "platform/base/ascii_text.h"
#include "platform/base/file_access.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"

namespace palimpa {

// Lists a library's lexers in a checkable list and applies toggles, property edits and deletions
// as they happen, so closing has nothing to confirm. LexerLibRows builds the sorted rows, FillList
// turns them into items that carry the lexer pointer, and the click handlers get from a row back
// to its lexer through LexerOfRow. They change the lexer, save or remove its file and raise the
// library's modified flag where the lexer lists are affected. The callbacks are read at click
// time, so a caller can set them after construction.
std::string LexerLinksText(const TvdSyntAnalyzer& ALexer) {
  std::string text;
  std::vector<const TvdSyntAnalyzer*> seen;
  const TvdSubAnalyzerRules& rules = ALexer.SubAnalyzers();
  for (int i = 0; i < rules.Count(); ++i) {
    const TvdSyntAnalyzer* linked = rules.Items(i)->SyntAnalyzer();
    // The search keeps the order of first use: rules linked to A, B and A again give "  (links: A,
    // B)".
    if (std::find(seen.begin(), seen.end(), linked) != seen.end()) continue;
    text += seen.empty() ? "links: " : ", ";
    seen.push_back(linked);
    if (linked) text += linked->LexerName();
  }
  return text.empty() ? text : "  (" + text + ")";
}

std::vector<TLexerLibRow> LexerLibRows(const TvdSyntaxManager& ALibrary) {
  std::vector<TLexerLibRow> rows;
  for (int i = 0; i < ALibrary.AnalyzerCount(); ++i) {
    TLibSyntAnalyzer* a = ALibrary.Analyzers(i);
    rows.push_back({a, a->LexerName() + LexerLinksText(*a), !a->Internal()});
  }
  // Orders by the lexer name rather than the row text, so the links suffix has no influence. Names
  // that differ only in case compare equal and keep the library's order, because the sort is
  // stable.
  std::stable_sort(rows.begin(), rows.end(), [](const TLexerLibRow& A, const TLexerLibRow& B) {
    return AsciiLowerCase(A.Lexer->LexerName()) < AsciiLowerCase(B.Lexer->LexerName());
  });
  return rows;
}

TfmLexerLib::TfmLexerLib(TvdSyntaxManager& ALibrary, QWidget* AParent) : QDialog(AParent), FLibrary(ALibrary) {
  setWindowTitle(QStringLiteral("Lexer library"));
  setObjectName(QStringLiteral("fmLexerLib"));
  auto* layout = new QVBoxLayout(this);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bProp = ToolBar1->addAction(QStringLiteral("Config"));
  bDel = ToolBar1->addAction(QStringLiteral("Delete"));
  layout->addWidget(ToolBar1);
  List = new QListWidget(this);
  layout->addWidget(List, 1);
  ButtonPanel1 = new QDialogButtonBox(QDialogButtonBox::Close, this);
  layout->addWidget(ButtonPanel1);
  connect(ButtonPanel1, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(bProp, &QAction::triggered, this, [this] { bPropClick(); });
  connect(bDel, &QAction::triggered, this, [this] { bDelClick(); });
  connect(List, &QListWidget::itemChanged, this, [this](QListWidgetItem* I) {
    if (!FFilling) ListClickCheck(I);
  });
  resize(420, 480);
  FillList(0);
}

void TfmLexerLib::FillList(int ASelect) {
  // Changing flags, check state or data of an item already in the list emits itemChanged. The flag
  // keeps those signals from ListClickCheck, which would otherwise save lexers during a mere fill.
  FFilling = true;
  List->clear();
  for (const TLexerLibRow& r : LexerLibRows(FLibrary)) {
    auto* item = new QListWidgetItem(QString::fromStdString(r.Text), List);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(r.Checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(r.Lexer)));
  }
  // std::clamp needs a low bound that is not above the high one, so an empty list is skipped.
  // After the last of five rows (index 4) is deleted the selection becomes 3, and -1 for no
  // selection becomes 0.
  if (List->count() > 0) List->setCurrentRow(std::clamp(ASelect, 0, List->count() - 1));
  FFilling = false;
}

TLibSyntAnalyzer* TfmLexerLib::LexerOfRow(int ARow) const {
  const QListWidgetItem* item = ARow >= 0 ? List->item(ARow) : nullptr;
  if (!item) return nullptr;
  // This pointer may be stale, so it is only compared with the library's own and not dereferenced
  // here.
  auto* lexer = reinterpret_cast<TLibSyntAnalyzer*>(item->data(Qt::UserRole).value<quintptr>());
  // Only a lexer the library still holds.
  for (int i = 0; i < FLibrary.AnalyzerCount(); ++i)
    if (FLibrary.Analyzers(i) == lexer) return lexer;
  return nullptr;
}

// Only FileError becomes a message. The change in memory stays, and the caller goes on as after a
// successful save.
void TfmLexerLib::SaveLexer(TvdSyntAnalyzer& ALexer, const std::string& AOldName) {
  try {
    if (OnSaveLexer)
      OnSaveLexer(ALexer, AOldName);
    else
      SaveEditedLexer(ALexer, AOldName);
  } catch (const FileError& e) {
    MsgBox(txtErrCannotSaveFile + "\r" + GetLexerFilename(ALexer.LexerName()) + "\r\r" + e.what(),
           cMbOk | cMbIconError);
  }
}

void TfmLexerLib::ListClickCheck(QListWidgetItem* AItem) {
  TLibSyntAnalyzer* lexer = AItem ? LexerOfRow(List->row(AItem)) : nullptr;
  if (!lexer) return;
  lexer->SetInternal(AItem->checkState() != Qt::Checked);
  FLibrary.SetModified(true);
  SaveLexer(*lexer, lexer->LexerName());
}

void TfmLexerLib::bPropClick() {
  const int row = List->currentRow();
  TLibSyntAnalyzer* lexer = LexerOfRow(row);
  if (!lexer || !OnConfig) return;
  // Copied before OnConfig runs, because that call may rename the lexer and the save needs both
  // names.
  const std::string oldName = lexer->LexerName();
  if (!OnConfig(*lexer)) return;
  SaveLexer(*lexer, oldName);
  // The lexer menus show names: a renamed lexer rebuilds them too.
  if (lexer->LexerName() != oldName) FLibrary.SetModified(true);
  FillList(row);
}

void TfmLexerLib::bDelClick() {
  const int row = List->currentRow();
  TLibSyntAnalyzer* lexer = LexerOfRow(row);
  if (!lexer) return;
  if (MsgBox(FormatMessage(txtAskDeleteLexer, {lexer->LexerName()}), cMbOkCancel | cMbIconWarning) != cIdOk) return;
  std::error_code ec;
  // The path is derived from the lexer's name, so this must come before RemoveAnalyzer. With the
  // error_code overload a failed removal does not throw, and the lexer still leaves the library.
  std::filesystem::remove(GetLexerFilename(lexer->LexerName()), ec);
  // Documents, adapters and the themed list hold the lexer: they let go first.
  if (OnLexerDeleting) OnLexerDeleting(*lexer);
  DoClearLexerStylesMapCache(lexer);
  FLibrary.RemoveAnalyzer(lexer);
  FLibrary.SetModified(true);
  FillList(row);
}

void TfmLexerLib::Localize(const TIniFile& AIni) {
  constexpr std::string_view s = "d_lex_lib";
  setWindowTitle(DialogIniText(AIni, s, "_", windowTitle()));
  bProp->setText(DialogIniText(AIni, s, "cfg", bProp->text()));
  bDel->setText(DialogIniText(AIni, s, "del", bDel->text()));
  DialogLocalizeButtons(*ButtonPanel1);
}

bool DoShowDialogLexerLib(TfmLexerLib& AForm, const std::function<int(TfmLexerLib&)>& AExec) {
  if (AExec)
    AExec(AForm);
  else
    AForm.exec();
  // The dialog's result code plays no part. The flag is not reset here, so one raised before the
  // dialog opened also gives true.
  return AForm.Library().Modified();
}

}  // namespace palimpa
