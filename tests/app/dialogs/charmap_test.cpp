// The character map: the cells of both modes (which codes hold a character
// and which insert nothing), the status line, the cell chosen for the caret's
// character, and the form driven by keys and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "app/dialogs/charmap_form.h"
#include "app/dialogs/charmap_table.h"
#include "platform/base/ansi_code_page.h"
#include "platform/base/ini_file.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

const TCharmapBlock& Block(std::string_view AName) {
  for (const TCharmapBlock& B : CharmapBlocks())
    if (B.Name == AName) return B;
  static const TCharmapBlock none{"", 0, 0};
  ADD_FAILURE() << "no block " << AName;
  return none;
}

TEST(CharmapTable, TheListsAreThoseTheMapOffers) {
  EXPECT_EQ(CharmapCodePages().size(), 13u);
  EXPECT_EQ(CharmapCodePages()[2], "cp1252 - West European Latin");
  // Blocks ascend, do not overlap and start on a row of 16.
  EXPECT_EQ(CharmapBlocks().size(), 126u);
  char32_t after = 0;
  for (const TCharmapBlock& B : CharmapBlocks()) {
    EXPECT_GE(B.First, after) << B.Name;
    EXPECT_EQ(B.First % 16, 0u) << B.Name;
    EXPECT_LE(B.Last, 0xFFFFu) << B.Name;
    after = B.Last + 1;
  }
  struct TCase {
    int Page;
    int Entry;
  };
  for (const TCase& c : {TCase{1252, 2}, TCase{1250, 0}, TCase{437, 9}, TCase{866, 12}, TCase{932, -1}, TCase{874, -1},
                         TCase{1259, -1}, TCase{436, -1}, TCase{0, -1}})
    EXPECT_EQ(CharmapEntryOfCodePage(c.Page), c.Entry) << c.Page;
  EXPECT_EQ(CharmapCodePageOfEntry("cp866 - Belarusian, Russian, Ukrainian"), 866);
  EXPECT_EQ(CharmapCodePageOfEntry("utf8"), 0);
}

TEST(CharmapTable, CellsHoldPrintableCharactersOnly) {
  const TCharmapGrid cp1252 = CharmapAnsiGrid(1252);
  const TCharmapGrid cp1251 = CharmapAnsiGrid(1251);
  const TCharmapGrid latin = CharmapUnicodeGrid(Block("Basic Latin"));
  const TCharmapGrid high = CharmapUnicodeGrid(Block("High Surrogates"));
  const TCharmapGrid cjk = CharmapUnicodeGrid(Block("CJK Unified Ideographs"));
  struct TCase {
    const TCharmapGrid* Grid;
    int Row, Column;
    int64_t Code;
    const char* Text;
  };
  const TCase cases[] = {
      {&cp1252, 14, 9, 233, "\xC3\xA9"},         // e acute
      {&cp1252, 8, 0, 128, "\xE2\x82\xAC"},      // the euro sign
      {&cp1252, 0, 0, 0, ""},                    // the first row: control codes
      {&cp1252, 0, 9, 9, ""},                    // tab
      {&cp1252, 1, 0, 16, ""},                   // a control code below the blank
      {&cp1252, 2, 0, 32, " "},                  // the blank
      {&cp1252, 7, 15, 127, ""},                 // DEL
      {&cp1252, 8, 1, 129, ""},                  // a byte the page leaves undefined
      {&cp1251, 12, 0, 192, "\xD0\x90"},         // Cyrillic A
      {&latin, 0, 0, 0x20, " "},                 // the block's first code top left
      {&latin, 2, 1, 0x41, "A"},                 // column = offset mod 16, row = offset div 16
      {&latin, 5, 15, 0x7F, ""},                 // DEL
      {&latin, 6, 0, -1, ""},                    // past the block
      {&high, 0, 0, 0xD800, ""},                 // half a pair never goes into a text
      {&cjk, 0, 0, 0x4E00, "\xE4\xB8\x80"},      // the first ideograph
      {&cjk, 1311, 15, 0x9FFF, "\xE9\xBF\xBF"},  // the last one
      {&cjk, 1312, 0, -1, ""},                   // no row beyond
      {&cjk, 0, 16, -1, ""},                     // no column beyond
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Grid->CodeAt(c.Row, c.Column), c.Code) << c.Row << "," << c.Column;
    EXPECT_EQ(c.Grid->TextAt(c.Row, c.Column), c.Text) << c.Row << "," << c.Column;
  }
  EXPECT_EQ(cjk.Rows, 1312);
  EXPECT_EQ(latin.Rows, 6);
}

TEST(CharmapTable, StatusLineAndTranslatedFormats) {
  const TCharmapGrid cp1252 = CharmapAnsiGrid(1252);
  const TCharmapGrid latin = CharmapUnicodeGrid(Block("Basic Latin"));
  const std::string ansi(cCharmapAnsiFormat), uni(cCharmapUnicodeFormat);
  EXPECT_EQ(CharmapStatusText(cp1252, 14, 9, ansi, uni), "Decimal 233, Hex E9, Char \"\xC3\xA9\"");
  EXPECT_EQ(CharmapStatusText(cp1252, 0, 0, ansi, uni), "Decimal 0, Hex 00, Char \"\"");
  EXPECT_EQ(CharmapStatusText(latin, 0, 0, ansi, uni), "U+0020, Char \" \"");
  EXPECT_EQ(CharmapStatusText(latin, 2, 1, "Dez %d", "Code %s: %s"), "Code 0041: A");
  // A translation that drops or adds a placeholder is not used.
  EXPECT_EQ(CharmapStatusText(cp1252, 14, 9, "Dezimal %d %d %s", uni), "Decimal 233, Hex E9, Char \"\xC3\xA9\"");
  EXPECT_EQ(CharmapStatusText(latin, 2, 1, ansi, "U+%s"), "U+0041, Char \"A\"");
}

TEST(CharmapTable, TheCaretsCharacterInTheRightmostColumnThatHasIt) {
  TCharmapGrid G = CharmapUnicodeGrid(Block("Basic Latin"));
  // An e acute in column 3 (rows 1 and 4) and column 9 (row 2).
  const std::string e = "\xC3\xA9";
  G.Cells[1 * 16 + 3] = G.Cells[4 * 16 + 3] = G.Cells[2 * 16 + 9] = e;
  int row = -1, column = -1;
  ASSERT_TRUE(CharmapFindText(G, e, row, column));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 9);
  G.Cells[2 * 16 + 9] = "";
  ASSERT_TRUE(CharmapFindText(G, e, row, column));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 3);
  EXPECT_FALSE(CharmapFindText(G, "\xE2\x82\xAC", row, column));
  EXPECT_FALSE(CharmapFindText(G, "", row, column));
}

class CharmapForm : public testing::Test {
 protected:
  void SetUp() override { SetAnsiCodePage(1252); }
  void TearDown() override { SetAnsiCodePage(0); }
  static void Key(QWidget* ATarget, int AKey, const QString& AText = {}) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(ATarget, &press);
  }
  static void Press(QWidget* ATarget, QPoint AAt) {
    QMouseEvent press(QEvent::MouseButtonPress, AAt, ATarget->mapToGlobal(AAt), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(ATarget, &press);
  }
  static QPoint CellCentre(QTableView& AGrid, int ARow, int AColumn) {
    return AGrid.visualRect(AGrid.model()->index(ARow, AColumn)).center();
  }
  QApplication& App = test::TestApplication();
  TfmCharmaps Form{nullptr};
  std::vector<std::string> Inserted;
};

TEST_F(CharmapForm, OpensOnTheSystemPageAtTheCaretsCharacter) {
  Form.OnInsert = [this](const std::string& T) { Inserted.push_back(T); };
  Form.InitialChar = "\xC3\xA9";
  Form.show();
  QApplication::processEvents();
  EXPECT_EQ(Form.comboAnsi->currentText().toStdString(), "cp1252 - West European Latin");
  EXPECT_FALSE(Form.comboAnsi->isHidden());
  EXPECT_TRUE(Form.comboUnicode->isHidden());
  const QModelIndex current = Form.Grid->currentIndex();
  EXPECT_EQ(Form.GridData().CodeAt(current.row(), current.column()), 233);
  EXPECT_EQ(Form.LabelInfo->text().toStdString(), "Decimal 233, Hex E9, Char \"\xC3\xA9\"");
  // Headers: "00" .. "15" across, "000+" .. "240+" down.
  EXPECT_EQ(Form.Grid->model()->headerData(15, Qt::Horizontal).toString(), "15");
  EXPECT_EQ(Form.Grid->model()->headerData(15, Qt::Vertical).toString(), "240+");

  // Enter in the grid inserts the current cell's character; Esc hides.
  Key(Form.Grid, Qt::Key_Return);
  EXPECT_EQ(Inserted, std::vector<std::string>{"\xC3\xA9"});
  Key(Form.Grid, Qt::Key_Escape);
  EXPECT_FALSE(Form.isVisible());
}

TEST_F(CharmapForm, KeyTwoShowsBasicLatinAndClicksInsertOnlyCharacters) {
  Form.OnInsert = [this](const std::string& T) { Inserted.push_back(T); };
  Form.show();
  QApplication::processEvents();
  // A click on a header cell, and on a cell of the control-code row, inserts
  // nothing.
  QHeaderView* top = Form.Grid->horizontalHeader();
  Press(top->viewport(), QPoint(top->sectionViewportPosition(3) + 4, top->height() / 2));
  Press(Form.Grid->viewport(), CellCentre(*Form.Grid, 0, 9));
  EXPECT_TRUE(Inserted.empty());

  Key(Form.Grid, Qt::Key_2, "2");
  EXPECT_TRUE(Form.UnicodeMode());
  EXPECT_EQ(Form.BlockStart(), U' ');
  EXPECT_EQ(Form.comboUnicode->currentText().toStdString(), "Basic Latin");
  EXPECT_TRUE(Form.Grid->horizontalHeader()->isHidden());
  EXPECT_EQ(Form.Grid->model()->data(Form.Grid->model()->index(0, 0)).toString(), " ");
  EXPECT_EQ(Form.LabelInfo->text().toStdString(), "U+0020, Char \" \"");
  Press(Form.Grid->viewport(), CellCentre(*Form.Grid, 2, 1));
  EXPECT_EQ(Inserted, std::vector<std::string>{"A"});
  EXPECT_EQ(Form.LabelInfo->text().toStdString(), "U+0041, Char \"A\"");

  // The surrogate blocks show empty cells that insert nothing.
  const int high = Form.comboUnicode->findText("High Surrogates");
  ASSERT_GE(high, 0);
  Form.comboUnicode->setCurrentIndex(high);
  Form.DoShowUnicode();
  Press(Form.Grid->viewport(), CellCentre(*Form.Grid, 0, 0));
  EXPECT_EQ(Inserted.size(), 1u);
  Key(Form.Grid, Qt::Key_1, "1");
  EXPECT_FALSE(Form.UnicodeMode());
}

TEST_F(CharmapForm, LocalizeKeepsWhatTheFileLacksAndRefusesBrokenFormats) {
  TIniFile ini;
  ini.LoadText("[d_charmap]\n_=Zeichen\nmod2=2: Unicode-Block\nstat1=Dezimal %d, Hex %s, Zeichen \"%s\"\nstat2=U+%d\n");
  Form.Localize(ini);
  EXPECT_EQ(Form.windowTitle().toStdString(), "Zeichen");
  EXPECT_EQ(Form.btnAnsi->text().toStdString(), "1: ANSI");
  EXPECT_EQ(Form.btnUnicode->text().toStdString(), "2: Unicode-Block");
  Form.ShowStatus(14, 9);
  EXPECT_EQ(Form.LabelInfo->text().toStdString(), "Dezimal 233, Hex E9, Zeichen \"\xC3\xA9\"");
  Form.DoShowUnicode();
  EXPECT_EQ(Form.LabelInfo->text().toStdString(), "U+0020, Char \" \"");
}

}  // namespace
}  // namespace palimpa
