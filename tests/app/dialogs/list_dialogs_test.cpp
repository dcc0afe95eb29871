// The command palette and the list chooser as the user drives them: keys
// sent to the focused control, the rows and the results read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/dialogs/list_chooser.h"
#include "app/dialogs/palette_form.h"
#include "app/settings/message_texts.h"
#include "platform/ui/qt_platform.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

// Exercises the command palette and the list chooser by sending key and mouse events straight to
// their widgets, then reading back rows, selection and result. The base fixture keeps the
// application and platform object alive and supplies the input helpers. The palette fixture adds a
// six-entry key map and a form that is already shown. Events sent this way are handled before the
// call returns, so state can be checked on the next line; only queued work such as painting needs
// the event loop pumped.
class ListDialogs : public testing::Test {
 protected:
  // Runs several passes because handling one batch of events can queue another, as showing a
  // window leads to painting it.
  static void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  static void Key(QWidget* ATarget, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier, const QString& AText = {}) {
    QKeyEvent press(QEvent::KeyPress, AKey, AMods, 0, 0, 0, AText);
    QApplication::sendEvent(ATarget, &press);
  }
  // Sends each character as event text with key code 0, so the filter is rebuilt keystroke by
  // keystroke as in real typing.
  static void Type(QWidget* ATarget, const QString& AText) {
    for (QChar c : AText) Key(ATarget, 0, Qt::NoModifier, QString(c));
  }

  // A left click on row ARow of the list in AList's window.
  static void ClickRow(QWidget* AList, int ARow, int ARowHeight) {
    // Aims at the middle of the row: row 1 at height 20 gives y = 30. This holds only while the
    // list is scrolled to its top.
    const QPoint at(20, ARow * ARowHeight + ARowHeight / 2);
    // Moves the real pointer too, so code that asks for the cursor position instead of reading the
    // event sees the same spot.
    QCursor::setPos(AList->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, AList->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The button set describes the state after the event, so it is empty on release, while the
    // press names the left button.
    QMouseEvent release(QEvent::MouseButtonRelease, at, AList->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(AList, &press);
    QApplication::sendEvent(AList, &release);
  }
  // The window hosting a control: the form's child that is not its input.
  static QWidget* ListWidget(QWidget& AForm, const QWidget* AExcept) {
    // Looks at direct children only, so widgets nested inside the list or the input are not
    // returned. A null AExcept yields the first child.
    for (QWidget* w : AForm.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != AExcept) return w;
    return nullptr;
  }

  // Members are built in declaration order, so this one creates the QApplication before the
  // platform object below it needs one.
  struct TAppFirst {
    TAppFirst() { test::TestApplication(); }
  } AppFirst;
  TQtPlatform Qt;
};

class Palette : public ListDialogs {
 protected:
  void SetUp() override {
    Keymap.Add(101, "file: new file", {"Ctrl+N"});
    Keymap.Add(102, "file: open file", {"Ctrl+O"});
    Keymap.Add(103, "dialog: go to line", {"Ctrl+G"}, {"Ctrl+K", "Ctrl+L"});
    Keymap.Add(104, "dialog: go to bookmark", {"Ctrl+B"});
    Keymap.Add(105, "search: go to next match", {"F3"});
    Keymap.Add(6000, "lexer: C++", {});
    Form = std::make_unique<TfmCommands>(Qt);
    // The form keeps a pointer to the fixture's key map. Entries added after show() need another
    // FormShow() call, as later tests do.
    Form->Keymap = &Keymap;
    Form->CurrentLexer = "Python";
    Form->OnMsg = [this](const std::string& A) { Msgs.push_back(A); };
    Form->show();
    Pump();
    Input = Form->focusProxy();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test sends keys to a
    // null input.
    ASSERT_NE(Input, nullptr);
  }
  // Destroys the form while Msgs still exists. Msgs is declared after Form and would otherwise go
  // first, leaving the OnMsg handler with a dead vector.
  void TearDown() override { Form.reset(); }
  // Gives command codes in row order, so one comparison checks both what passed the filter and its
  // order.
  std::vector<int> Rows() const {
    std::vector<int> r;
    for (const TKwKeymapItem* I : Form->Filtered().Items()) r.push_back(I->Command);
    return r;
  }
  int Selected() const { return Form->list.ItemIndex(); }

  TKwKeymap Keymap;
  std::unique_ptr<TfmCommands> Form;
  QWidget* Input = nullptr;
  std::vector<std::string> Msgs;
};

TEST_F(Palette, TypingFiltersAndArrowsWrap) {
  EXPECT_EQ(Rows().size(), 6u);
  Type(Input, "go to");
  EXPECT_EQ(Form->edit.Text(), u"go to");
  EXPECT_EQ(Rows(), (std::vector<int>{103, 104, 105}));
  EXPECT_EQ(Selected(), 0);
  Key(Input, Qt::Key_Up);  // from the first row to the last
  EXPECT_EQ(Selected(), 2);
  Key(Input, Qt::Key_Down);  // and from the last to the first
  EXPECT_EQ(Selected(), 0);
  Key(Input, Qt::Key_End);
  // PageUp from row 2 lands on row 0: the move stops at the top instead of wrapping as the arrows
  // do.
  Key(Input, Qt::Key_PageUp);
  EXPECT_EQ(Selected(), 0);
  Key(Input, Qt::Key_Down);
  Key(Input, Qt::Key_Return);
  EXPECT_EQ(Form->ResultCommand, 104);
  EXPECT_EQ(Form->result(), QDialog::Accepted);
}

TEST_F(Palette, EnterOnNoRowsWaitsForTheNextFilter) {
  Type(Input, "zzz");
  EXPECT_TRUE(Rows().empty());
  Key(Input, Qt::Key_Return);
  Key(Input, Qt::Key_Down);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Form->ResultCommand, 0);
  // One Backspace for each typed "z", which empties the filter before the next word.
  for (int i = 0; i < 3; ++i) Key(Input, Qt::Key_Backspace, Qt::NoModifier, "\b");
  Type(Input, "open");
  // The first row of the new result is selected, so Enter runs it at once.
  EXPECT_EQ(Selected(), 0);
  Key(Input, Qt::Key_Return);
  EXPECT_EQ(Form->ResultCommand, 102);
}

TEST_F(Palette, EscChoosesNothing) {
  Key(Input, Qt::Key_Down);
  Key(Input, Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->ResultCommand, 0);
  EXPECT_EQ(Form->result(), QDialog::Rejected);
}

TEST_F(Palette, HotkeysTextAndSearch) {
  Type(Input, "@ctrl+L");
  EXPECT_EQ(Rows(), (std::vector<int>{103}));
  EXPECT_EQ(PaletteHotkeyText(*Form->Filtered().Items()[0]), "Ctrl+G / Ctrl+K * Ctrl+L");
}

TEST_F(Palette, F9AssignsHotkeysExceptToLexerCommands) {
  std::vector<std::pair<int, std::string>> dialogs;
  Form->OnDialogHotkeys = [&](int ACmd, const std::string& ALexer) {
    dialogs.emplace_back(ACmd, ALexer);
    // False reports that no hotkey changed, so this test exercises F9 without the refill that the
    // next one checks.
    return false;
  };
  Key(Input, Qt::Key_F9, Qt::ControlModifier);  // with a modifier: not the palette's key
  EXPECT_TRUE(dialogs.empty());
  EXPECT_TRUE(Msgs.empty());
  Key(Input, Qt::Key_F9);
  EXPECT_EQ(dialogs, (std::vector<std::pair<int, std::string>>{{101, "Python"}}));
  // F9 sends an empty message even when nothing is wrong; for a lexer command the error text
  // follows it as a second message.
  EXPECT_EQ(Msgs, std::vector<std::string>{""});
  Type(Input, "lexer");
  Msgs.clear();
  Key(Input, Qt::Key_F9);
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(Msgs, (std::vector<std::string>{"", txtErrCannotSetHotkey}));
  EXPECT_TRUE(Form->isVisible());
}

// New keys refill the list: the filter sees them, and the row stays selected.
TEST_F(Palette, ChangedHotkeysRefillTheList) {
  Form->OnDialogHotkeys = [&](int ACmd, const std::string&) {
    StringToKeyArray(Keymap.Items(Keymap.IndexOf(ACmd))->Keys1, "Ctrl+P");
    return true;
  };
  Type(Input, "@ctrl+");
  ASSERT_EQ(Rows(), (std::vector<int>{101, 102, 103, 104}));
  Key(Input, Qt::Key_Down);
  Key(Input, Qt::Key_F9);
  EXPECT_EQ(PaletteHotkeyText(*Form->Filtered().Items()[1]), "Ctrl+P");
  EXPECT_EQ(Selected(), 1);
  // Removes five of the six characters of "@ctrl+", leaving "@". Typing "p" then searches hotkeys
  // for "p", which only the new Ctrl+P contains.
  for (int i = 0; i < 5; ++i) Key(Input, Qt::Key_Backspace, Qt::NoModifier, "\b");
  Type(Input, "p");
  EXPECT_EQ(Rows(), (std::vector<int>{102}));
}

TEST_F(Palette, ClickChoosesTheRow) {
  Type(Input, "file");
  QWidget* list = ListWidget(*Form, Input);
  ASSERT_NE(list, nullptr);
  ClickRow(list, 1, Form->list.ItemHeight());
  EXPECT_EQ(Form->ResultCommand, 102);
  EXPECT_FALSE(Form->isVisible());
}

// Names are plug-ins' captions and lexer names: bytes that are not UTF-8
// still give a row that filters and paints.
TEST_F(Palette, NamesThatAreNotUtf8) {
  Keymap.Add(6402, "plugin: bad \xFF\xFE name", {});
  Form->FormShow();
  Type(Input, "bad name");
  ASSERT_EQ(Rows(), (std::vector<int>{6402}));
  Form->list.Invalidate();
  Pump();
  QImage shot = Form->grab().toImage();
  EXPECT_FALSE(shot.isNull());
}

// With a palette of 2,000 entries a keystroke paints the rows that show,
// not the rows that passed.
TEST_F(Palette, KeystrokePaintsOnlyTheVisibleRows) {
  // Counts entries rather than loop turns: six exist already, so 1,994 are added.
  for (int i = 0; Keymap.Count() < 2000; ++i) Keymap.Add(6400 + i, "plugin: tool " + std::to_string(i), {});
  Form->FormShow();
  // Lets the repaint caused by the refill finish before the counting handler is installed.
  Pump();
  int painted = 0;
  auto draw = Form->list.OnDrawItem;
  // Wraps the form's own handler instead of replacing it, so the rows are still drawn while they
  // are counted.
  Form->list.OnDrawItem = [&](TKwListbox* S, TCanvas& C, int I, const TRect& R) {
    ++painted;
    draw(S, C, I, R);
  };
  Type(Input, "t");
  Pump();
  ASSERT_GT(Form->Filtered().Count(), 1900);
  EXPECT_GT(painted, 0);
  // The extra row leaves room for one that is only partly in view.
  EXPECT_LE(painted, 2 * (Form->list.VisibleItems() + 1));  // a paint or two of the visible rows
}

TEST_F(ListDialogs, ListChooserKeys) {
  struct TCase {
    const char* Name;
    std::vector<int> Keys;
    int ResultIndex;
    bool Closed;
  } cases[] = {
      {"Enter takes the first row", {Qt::Key_Return}, 0, true},
      {"Up from the first row goes to the last", {Qt::Key_Up, Qt::Key_Return}, 2, true},
      {"Down from the last row goes to the first", {Qt::Key_End, Qt::Key_Down, Qt::Key_Return}, 0, true},
      {"Home", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Home, Qt::Key_Return}, 0, true},
      {"Page keys do nothing", {Qt::Key_PageDown, Qt::Key_Return}, 0, true},
      {"Esc chooses nothing", {Qt::Key_Down, Qt::Key_Escape}, -1, true},
  };
  for (const TCase& c : cases) {
    // A new form for each case, so no selection or result carries over from the one before.
    TfmGotoList form(Qt);
    form.Items = {u"Line1: a", u"Line5: b", u"Line9: c"};
    form.show();
    Pump();
    for (int k : c.Keys) Key(&form, k);
    EXPECT_EQ(form.ResultIndex, c.ResultIndex) << c.Name;
    EXPECT_EQ(!form.isVisible(), c.Closed) << c.Name;
  }
  TfmGotoList clicked(Qt);
  clicked.Items = {u"a", u"b", u"c"};
  clicked.show();
  Pump();
  ClickRow(ListWidget(clicked, nullptr), 2, clicked.List.ItemHeight());
  EXPECT_EQ(clicked.ResultIndex, 2);

  TfmGotoList empty(Qt);
  empty.show();
  Pump();
  Key(&empty, Qt::Key_Down);
  // Enter on an empty list neither chooses nor closes: the index stays -1 and the window stays
  // open.
  Key(&empty, Qt::Key_Return);
  EXPECT_EQ(empty.ResultIndex, -1);
  EXPECT_TRUE(empty.isVisible());
}

}  // namespace
}  // namespace palimpa
