// The plug-in menu dialog: its entries and filter as tables, its keys, and
// the window shown off screen with the filter typed into its edit line and
// its rows painted.
#include "plugins/host/menu_api_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/widget_queries.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_control_host.h"
#include "platform/ui/qt_platform.h"
#include "tests/support/qt_test_app.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

std::vector<std::string> Names(const TMenuApiItems& AItems) {
  std::vector<std::string> names;
  for (int i : AItems.Filtered()) names.push_back(Utf16ToUtf8(AItems.ItemLines()[i]));
  return names;
}

TEST(MenuApiItems, EntriesEndAtTheFirstEmptyLine) {
  struct TCase {
    const char* Text;
    size_t Count;
  };
  const TCase cases[] = {{"a\nb\n\nc", 2}, {"a\nb\n", 2}, {"a", 1}, {"", 0}, {"\na", 0}};
  for (const TCase& c : cases) {
    TMenuApiItems items;
    items.SetText(c.Text);
    EXPECT_EQ(items.ItemLines().size(), c.Count) << c.Text;
  }
  std::u16string name, hint;
  TMenuApiItems::SplitLine(u"Open\tCtrl+O\tignored", name, hint);
  EXPECT_EQ(name, u"Open");
  EXPECT_EQ(hint, u"Ctrl+O");
  TMenuApiItems::SplitLine(u"Close", name, hint);
  EXPECT_EQ(hint, u"");
}

TEST(MenuApiItems, FilterTable) {
  TMenuApiItems items;
  items.SetText("Open\tCtrl+O\nClose\nOpen recent\tAlt+R\nSave all\n");
  struct TCase {
    const char* Filter;
    bool Fuzzy;
    std::vector<std::string> Passing;
  };
  const std::vector<TCase> cases = {
      {"", true, {"Open\tCtrl+O", "Close", "Open recent\tAlt+R", "Save all"}},
      {" \t ", true, {"Open\tCtrl+O", "Close", "Open recent\tAlt+R", "Save all"}},  // blanks are trimmed
      {"ctrl", true, {"Open\tCtrl+O"}},                                             // the hint text takes part
      {"ose", true, {"Close"}},
      {"opr", true, {"Open\tCtrl+O", "Open recent\tAlt+R"}},  // in order, not together, across the tab
      {"opre", true, {"Open recent\tAlt+R"}},
      {"SAL", true, {"Save all"}},  // case-insensitive
      {"rpo", true, {}},
      {"recent open", false, {"Open recent\tAlt+R"}},  // every word anywhere
      {"opr", false, {}},
      {"  save  ", false, {"Save all"}},
  };
  for (const TCase& c : cases) {
    items.Fill(Utf8ToUtf16(c.Filter), c.Fuzzy);
    EXPECT_EQ(Names(items), c.Passing) << "'" << c.Filter << "' fuzzy " << c.Fuzzy;
  }
}

TEST(MenuApiItems, NavigationKeysWrapAndStopAtThePages) {
  struct TCase {
    uint16_t Key;
    int Row, Count, Page, Expected;
  };
  const TCase cases[] = {
      {mkDown, 0, 3, 5, 1},
      {mkDown, 2, 3, 5, 0},  // from the last row to the first
      {mkUp, 0, 3, 5, 2},
      {mkUp, 2, 3, 5, 1},  // from the first row to the last
      {mkHome, 2, 3, 5, 0},
      {mkEnd, 0, 3, 5, 2},
      {mkPageDown, 1, 20, 5, 6},
      {mkPageDown, 18, 20, 5, 19},
      {mkPageUp, 7, 20, 5, 2},
      {mkPageUp, 3, 20, 5, 0},
      {mkPageDown, 0, 20, 0, 1},  // a list lower than a row pages by
                                  // one
      {mkDown, 0, 0, 5, -1},
      {mkUp, -1, 0, 5, -1},  // no rows: nothing to select
      {mkEnd, 0, 0, 5, -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MenuApiRowAfterKey(c.Key, c.Row, c.Count, c.Page), c.Expected)
        << "key " << c.Key << " row " << c.Row << " of " << c.Count;
  EXPECT_EQ(MenuApiRowHeight(20, true), 37);
  EXPECT_EQ(MenuApiRowHeight(20, false), 20);
}

TEST(MenuApiItems, DlgMenuShowsOnlyForItsIdsAndCancelGivesNone) {
  int shown = 0;
  bool multiline = false;
  int chosen = -1;
  const TMenuApiShow show = [&](const std::string&, bool AMultiline, int) {
    ++shown;
    multiline = AMultiline;
    return chosen;
  };
  EXPECT_EQ(DlgMenu(2, "a\nb", 0, show), std::nullopt);
  EXPECT_EQ(DlgMenu(-1, "a\nb", 0, show), std::nullopt);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(DlgMenu(1, "a\nb", 0, show), std::nullopt);  // cancelled
  EXPECT_TRUE(multiline);
  chosen = 1;
  EXPECT_EQ(DlgMenu(0, "a\nb", 0, show), 1);
  EXPECT_FALSE(multiline);
}

class MenuApiDialog : public testing::Test {
 protected:
  void SetUp() override {
    ThemeInitDefault(AppTheme);
    AppUiOps.ui_listbox_fuzzy = true;
  }
  void Open(const char* AText, int AInitialIndex = 0, bool AMultiline = false) {
    Form = std::make_unique<TfmMenuApi>(Platform);
    Form->Items.SetText(AText);
    Form->SetMultiline(AMultiline);
    Form->InitialIndex = AInitialIndex;
    Form->show();
    QApplication::processEvents();
  }
  QWidget* EditWidget() {
    for (QWidget* w : Form->findChildren<QWidget*>())
      if (auto* cw = dynamic_cast<TQtControlWidget*>(w); cw && cw->Host() && cw->Host()->Control() == &Form->edit)
        return w;
    return nullptr;
  }
  void Key(int AKey, const QString& AText = {}) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(EditWidget(), &press);
  }
  void Type(const char* AText) {
    for (QChar c : QString::fromUtf8(AText)) Key(0, QString(c));
  }
  // Pixels near a colour in a painted row of the list, left of AMaxX (text
  // edges are smoothed, so the cores of the strokes are what is counted).
  int CountColorInRow(int ARow, TColor AColor, int AMaxX = 1 << 30) {
    TQtImage image(Form->list.ClientWidth(), Form->list.ClientHeight());
    Form->list.PaintTo(image.Canvas());
    const QImage& picture = image.Image();
    int count = 0;
    const int h = Form->list.ItemHeight();
    for (int y = ARow * h; y < (ARow + 1) * h && y < picture.height(); ++y)
      for (int x = 0; x < std::min(AMaxX, picture.width()); ++x) {
        const QRgb p = picture.pixel(x, y);
        if (std::abs(qRed(p) - Red(AColor)) + std::abs(qGreen(p) - Green(AColor)) + std::abs(qBlue(p) - Blue(AColor)) <
            30)
          ++count;
      }
    return count;
  }

  struct TAppFirst {
    TAppFirst() { test::TestApplication(); }
  } AppFirst;
  TQtPlatform Platform;
  std::unique_ptr<TfmMenuApi> Form;
};

TEST_F(MenuApiDialog, TypingFiltersAndEnterChoosesTheEntry) {
  Open("Open\tCtrl+O\nClose\nOpen recent\tAlt+R", 1);
  EXPECT_EQ(Form->list.ItemCount(), 3);
  EXPECT_EQ(Form->list.ItemIndex(), 1);  // the initial row
  Type("rec");
  EXPECT_EQ(Form->list.ItemCount(), 1);
  EXPECT_EQ(Form->list.ItemIndex(), 0);
  Key(Qt::Key_Backspace, "\b");
  Key(Qt::Key_Backspace, "\b");
  Key(Qt::Key_Backspace, "\b");
  EXPECT_EQ(Form->list.ItemCount(), 3);
  // The navigation keys go to the list, not to the edit line.
  Key(Qt::Key_Up);
  EXPECT_EQ(Form->list.ItemIndex(), 2);
  Key(Qt::Key_Down);
  EXPECT_EQ(Form->list.ItemIndex(), 0);
  Key(Qt::Key_End);
  EXPECT_EQ(Form->FilterText(), u"");
  Type("o");  // all three pass; the list starts at its first row again
  Key(Qt::Key_Down);
  Key(Qt::Key_Return, "\r");
  EXPECT_EQ(Form->Result, 1);
  EXPECT_EQ(Form->result(), QDialog::Accepted);
}

TEST_F(MenuApiDialog, EnterOnAnEmptyListDoesNothingAndEscapeCancels) {
  Open("Open\nClose", 5);
  EXPECT_EQ(Form->list.ItemIndex(), 0);  // an initial row beyond the list
  Type("zzz");
  EXPECT_EQ(Form->list.ItemCount(), 0);
  Key(Qt::Key_Return, "\r");
  Key(Qt::Key_Down);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Form->Result, -1);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->Result, -1);
  EXPECT_EQ(Form->result(), QDialog::Rejected);
}

TEST_F(MenuApiDialog, ClickChoosesTheSelectedRow) {
  Open("a\nb\nc");
  Form->list.SetItemIndex(2);
  Form->listClick();
  EXPECT_EQ(Form->Result, 2);
}

TEST_F(MenuApiDialog, MatchedCharactersOfTheNameAreHighlighted) {
  const TColor hilite = static_cast<TColor>(GetAppColor("ListFontHilite"));
  Open("Open\tCtrl+O\nClose");
  // The name's part of the row (the hint text, right-aligned, may share
  // the colour).
  const int nameWidth = Form->list.ClientWidth() / 3;
  EXPECT_EQ(CountColorInRow(0, hilite, nameWidth), 0);
  Type("op");
  ASSERT_EQ(Form->list.ItemCount(), 1);
  EXPECT_GT(CountColorInRow(0, hilite, nameWidth), 0);
  // A match that lies only in the hint text highlights nothing.
  for (int i = 0; i < 2; ++i) Key(Qt::Key_Backspace, "\b");
  Type("ctrl");
  ASSERT_EQ(Form->list.ItemCount(), 1);
  EXPECT_EQ(CountColorInRow(0, hilite, nameWidth), 0);
}

TEST_F(MenuApiDialog, TwoLineRowsAreTallerAndShowTheHintBelow) {
  Open("Open\tCtrl+O", 0, true);
  const int itemHeight = GetItemHeightForFont(AppUiOps.ui_font_name, AppUiOps.ui_font_size);
  EXPECT_EQ(Form->list.ItemHeight(), itemHeight * 185 / 100);
  const TColor hotkey = static_cast<TColor>(GetAppColor("ListFontHotkey"));
  EXPECT_GT(CountColorInRow(0, hotkey), 0);
  Form->SetMultiline(false);
  EXPECT_EQ(Form->list.ItemHeight(), itemHeight);
}

}  // namespace
}  // namespace palimpa
