/*
 * Shows a table of characters and passes the text of a chosen cell to a callback. Switching the
 * mode or choosing a page or block builds a new grid of cells, which the form stores and a thin
 * model reads through a pointer for the view to paint. The status line and the insertion read the
 * same stored grid, so they agree with the view on what a cell holds. Plain keys and cell clicks
 * pass through one event filter before the controls see them. The model has to be detached while
 * the stored grid is replaced.
 */
#include "app/dialogs/charmap_form.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/settings/message_texts.h"
#include "platform/base/ansi_code_page.h"
#include "platform/base/ini_file.h"

namespace palimpa {

namespace {

constexpr int kRowHeight = 24;
// Room around a character in its cell, so neighbours do not touch.
constexpr int kCellPadding = 10;
constexpr int kComboRows = 30;

QString FromStd(const std::string& AText) { return QString::fromStdString(AText); }

}  // namespace

// The grid's cells as a model: the view asks only for the cells it paints,
// so a block of twenty thousand characters costs no more to show than one
// of a hundred.
class TCharmapModel final : public QAbstractTableModel {
 public:
  // Not owned: it points at the form's grid data, and null stands for an empty table.
  const TCharmapGrid* Grid = nullptr;

  // The pointer changes between the begin and end calls, so the view drops its old indexes and
  // sizes together with the old data. Setting the same address again is how new contents behind it
  // are announced.
  void Reset(const TCharmapGrid* AGrid) {
    beginResetModel();
    Grid = AGrid;
    endResetModel();
  }
  // A valid parent asks for the children of a cell; a table has none, so the answer is 0.
  int rowCount(const QModelIndex& AParent) const override { return AParent.isValid() || !Grid ? 0 : Grid->Rows; }
  int columnCount(const QModelIndex& AParent) const override {
    return AParent.isValid() || !Grid ? 0 : TCharmapGrid::cColumns;
  }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (!Grid) return {};
    if (ARole == Qt::DisplayRole) return FromStd(Grid->TextAt(AIndex.row(), AIndex.column()));
    if (ARole == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
  }
  // The two labels add up to the code of a cell. With sixteen columns, row 2 is labelled 032+ and
  // column 5 is labelled 05, so the cell where they meet is code 37. Unicode grids get no labels.
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override {
    if (ARole != Qt::DisplayRole || !Grid || Grid->Unicode) return {};
    char buf[8];
    if (AOrientation == Qt::Horizontal)
      std::snprintf(buf, sizeof buf, "%2.2d", ASection);
    else
      std::snprintf(buf, sizeof buf, "%3.3d+", ASection * TCharmapGrid::cColumns);
    return QString::fromLatin1(buf);
  }
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override {
    return AIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }
};

TfmCharmaps::TfmCharmaps(QWidget* AParent) : QDialog(AParent), FModel(std::make_unique<TCharmapModel>()) {
  setWindowTitle("Char map");
  setSizeGripEnabled(true);
  setModal(false);
  resize(640, 480);

  auto* layout = new QVBoxLayout(this);
  auto* panelInfo = new QHBoxLayout;
  comboAnsi = new QComboBox(this);
  comboAnsi->setMaxVisibleItems(kComboRows);
  // The position in the combo is used later as the index into CharmapCodePages(), so the entries
  // are added complete and in table order.
  for (std::string_view entry : CharmapCodePages())
    comboAnsi->addItem(QString::fromUtf8(entry.data(), int(entry.size())));
  comboUnicode = new QComboBox(this);
  comboUnicode->setMaxVisibleItems(kComboRows);
  // Positions must match CharmapBlocks() here as well. The filter may therefore drop blocks only
  // at the end of the table; one dropped in the middle would shift the blocks after it.
  for (const TCharmapBlock& B : CharmapBlocks())
    if (B.Last <= 0xFFFF) comboUnicode->addItem(QString::fromUtf8(B.Name.data(), int(B.Name.size())));
  comboUnicode->setCurrentIndex(0);
  panelInfo->addWidget(comboAnsi, 1);
  panelInfo->addWidget(comboUnicode, 1);
  layout->addLayout(panelInfo);

  Grid = new QTableView(this);
  Grid->setModel(FModel.get());
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  Grid->setShowGrid(true);
  // Without tracking, entered() would come only while a mouse button is held, and the status line
  // would not follow the mouse.
  Grid->setMouseTracking(true);
  Grid->setWordWrap(false);
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->horizontalHeader()->setSectionsClickable(false);
  Grid->verticalHeader()->setSectionsClickable(false);
  layout->addWidget(Grid, 1);

  auto* panelBtm = new QHBoxLayout;
  LabelInfo = new QLabel("---", this);
  btnAnsi = new QPushButton("1: ANSI", this);
  btnUnicode = new QPushButton("2: Unicode", this);
  btnClose = new QPushButton(FromStd(txtButtonClose), this);
  // In a QDialog, Enter clicks an auto-default button. With this off, an Enter that FormKeyDown
  // leaves alone in a combo box does not press one of these.
  for (QPushButton* B : {btnAnsi, btnUnicode, btnClose}) B->setAutoDefault(false);
  panelBtm->addWidget(LabelInfo, 1);
  panelBtm->addWidget(btnAnsi);
  panelBtm->addWidget(btnUnicode);
  panelBtm->addWidget(btnClose);
  layout->addLayout(panelBtm);

  connect(btnAnsi, &QPushButton::clicked, this, [this] { DoShowAnsi(); });
  connect(btnUnicode, &QPushButton::clicked, this, [this] { DoShowUnicode(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { hide(); });
  // activated comes from a choice by the user and not from setCurrentIndex, so showEvent can move
  // the selection without filling the grid through this handler.
  connect(comboAnsi, &QComboBox::activated, this, [this] {
    if (!UnicodeMode()) DoShowAnsi();
  });
  connect(comboUnicode, &QComboBox::activated, this, [this] { DoShowUnicode(); });
  connect(Grid, &QTableView::entered, this, [this](const QModelIndex& I) { ShowStatus(I.row(), I.column()); });
  // setModel creates the selection model, so this connection has to come after it. Later fills
  // reset the same model instead of setting another, which keeps the connection alive.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& I) { ShowStatus(I.row(), I.column()); });
  // Key preview: the form sees the keys of its controls first.
  for (QWidget* W : std::initializer_list<QWidget*>{Grid, comboAnsi, comboUnicode, btnAnsi, btnUnicode, btnClose})
    W->installEventFilter(this);
  // Clicks on the cells (the headers are other widgets: a click there
  // inserts nothing).
  Grid->viewport()->installEventFilter(this);
  DoShowAnsi();
  Grid->setFocus();
}

// Members are destroyed before QDialog deletes its child widgets, so the view would outlive FModel
// and FGridData. Taking the model away first leaves it nothing to read.
TfmCharmaps::~TfmCharmaps() { Grid->setModel(nullptr); }

void TfmCharmaps::Localize(const TIniFile& AIni) {
  auto text = [&](const char* AKey, const std::string& ACurrent) {
    return AIni.ReadString("d_charmap", AKey, ACurrent);
  };
  setWindowTitle(FromStd(text("_", windowTitle().toStdString())));
  btnAnsi->setText(FromStd(text("mod1", btnAnsi->text().toStdString())));
  btnUnicode->setText(FromStd(text("mod2", btnUnicode->text().toStdString())));
  // The formats are checked when they are filled.
  MsgAnsiFormat = text("stat1", MsgAnsiFormat);
  MsgUnicodeFormat = text("stat2", MsgUnicodeFormat);
  btnClose->setText(FromStd(txtButtonClose));
}

void TfmCharmaps::FillGrid(TCharmapGrid AGrid) {
  // The model reads FGridData through a pointer, so it is emptied before the move and attached
  // again after it; the view cannot ask for a cell while the contents change. The columns are
  // sized last, from the new cells.
  FModel->Reset(nullptr);
  FGridData = std::move(AGrid);
  FModel->Reset(&FGridData);
  const bool headers = !FGridData.Unicode;
  Grid->horizontalHeader()->setVisible(headers);
  Grid->verticalHeader()->setVisible(headers);
  SizeColumns();
}

void TfmCharmaps::SizeColumns() {
  const QFontMetrics metrics(Grid->font());
  // Two digits are the width of a column's header label, so a column of narrow or missing
  // characters still has room for it.
  const int minimum = metrics.horizontalAdvance(QStringLiteral("00")) + kCellPadding;
  // Every cell holds one character of the basic plane: its advance comes
  // from the font's glyph cache without shaping a string, which keeps a
  // block of twenty thousand cells quick to size.
  for (int c = 0; c < TCharmapGrid::cColumns; ++c) {
    int w = minimum;
    for (int r = 0; r < FGridData.Rows; ++r) {
      const std::string& t = FGridData.TextAt(r, c);
      if (t.empty()) continue;
      const QString q = FromStd(t);
      w = std::max(w, (q.size() == 1 ? metrics.horizontalAdvance(q[0]) : metrics.horizontalAdvance(q)) + kCellPadding);
    }
    Grid->setColumnWidth(c, w);
  }
}

void TfmCharmaps::DoShowAnsi() {
  comboAnsi->show();
  comboUnicode->hide();
  const int entry = comboAnsi->currentIndex();
  // Without a page of the list (a system page it lacks) the West European
  // one fills the grid.
  const int page = entry >= 0 ? CharmapCodePageOfEntry(CharmapCodePages()[size_t(entry)]) : 1252;
  FillGrid(CharmapAnsiGrid(page));
  const QModelIndex current = Grid->currentIndex();
  if (current.isValid()) ShowStatus(current.row(), current.column());
}

void TfmCharmaps::DoShowUnicode() {
  comboAnsi->hide();
  comboUnicode->show();
  const int entry = comboUnicode->currentIndex();
  if (entry < 0) {
    // An empty grid that is still marked as Unicode, so UnicodeMode() and the hidden headers match
    // the combo on screen.
    TCharmapGrid none;
    none.Unicode = true;
    FillGrid(std::move(none));
    return;
  }
  // The combo lists the blocks up to U+FFFF, which come first in the table.
  FillGrid(CharmapUnicodeGrid(CharmapBlocks()[size_t(entry)]));
  // The fill reset the model and with it the current cell. Choosing the first one again gives
  // Enter a cell to insert.
  Grid->setCurrentIndex(FModel->index(0, 0));
  ShowStatus(0, 0);
}

void TfmCharmaps::ShowStatus(int ARow, int AColumn) {
  // A position outside the grid or past its last code leaves the line as it was. A cell without a
  // character still has a code, so it is named.
  if (FGridData.CodeAt(ARow, AColumn) < 0) return;
  LabelInfo->setText(FromStd(CharmapStatusText(FGridData, ARow, AColumn, MsgAnsiFormat, MsgUnicodeFormat)));
}

void TfmCharmaps::InsertCell(int ARow, int AColumn) {
  // This refers straight into FGridData, so the text handed to OnInsert is valid only until the
  // next FillGrid.
  const std::string& text = FGridData.TextAt(ARow, AColumn);
  if (!text.empty() && OnInsert) OnInsert(text);
}

// Enter is consumed while the grid has the focus, even without a current cell, and left to the
// other controls otherwise. Esc and the digits work from whichever filtered control has the focus.
bool TfmCharmaps::FormKeyDown(int AKey, bool AGridFocused) {
  switch (AKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!AGridFocused) return false;
      if (const QModelIndex I = Grid->currentIndex(); I.isValid()) InsertCell(I.row(), I.column());
      return true;
    case Qt::Key_Escape:
      hide();
      return true;
    case Qt::Key_1:
      DoShowAnsi();
      return true;
    case Qt::Key_2:
      DoShowUnicode();
      return true;
    default:
      return false;
  }
}

bool TfmCharmaps::eventFilter(QObject* AObject, QEvent* AEvent) {
  // Cells are painted on the viewport, and indexAt expects its coordinates. A press on a cell
  // makes it current, inserts it and stops there, so the view does not start a selection of its
  // own; a press beside the cells goes on to the code below.
  if (AObject == Grid->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(AEvent);
    if (mouse->button() == Qt::LeftButton)
      if (const QModelIndex I = Grid->indexAt(mouse->position().toPoint()); I.isValid()) {
        Grid->setCurrentIndex(I);
        InsertCell(I.row(), I.column());
        return true;
      }
  }
  if (AEvent->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    // Keys of the number pad carry KeypadModifier, so its Enter, 1 and 2 count as plain keys. With
    // Ctrl, Alt or Shift held the key goes on to the control.
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
      if (FormKeyDown(key->key(), AObject == Grid)) return true;
  }
  return QDialog::eventFilter(AObject, AEvent);
}

void TfmCharmaps::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // A page that is not in the list gives -1, which clears the choice and makes DoShowAnsi fall
  // back to 1252. In Unicode mode the combo is hidden and only its choice changes.
  comboAnsi->setCurrentIndex(CharmapEntryOfCodePage(GetAnsiCodePage()));
  if (UnicodeMode()) return;
  DoShowAnsi();
  int row = 0, column = 0;
  // An empty InitialChar, or one the page lacks, is not found, and then no cell is selected here.
  if (CharmapFindText(FGridData, InitialChar, row, column)) {
    Grid->setCurrentIndex(FModel->index(row, column));
    ShowStatus(row, column);
  }
}

}  // namespace palimpa
