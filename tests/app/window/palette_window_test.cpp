// The command palette, the go-to bar and the bookmark list in the main
// window, driven by keys as the user would: each opens from its command,
// the window acts on the answer.
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/dialogs/goto_form.h"
#include "app/dialogs/list_chooser.h"
#include "app/dialogs/palette_form.h"
#include "app/settings/message_texts.h"
#include "tests/app/window/main_window_fixture.h"

namespace palimpa::test {
namespace {

class PaletteWindow : public MainWindow {
 protected:
  static void Key(QWidget* ATarget, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier, const QString& AText = {}) {
    QKeyEvent press(QEvent::KeyPress, AKey, AMods, 0, 0, 0, AText);
    QApplication::sendEvent(ATarget, &press);
  }
  static void Type(QWidget* ATarget, const QString& AText) {
    for (QChar c : AText) Key(ATarget, 0, Qt::NoModifier, QString(c));
  }
  static QWidget* EditorWidget(TfmMain& W) { return TQtPlatform::HostWidget(*W.CurrentFrame()->Ed1->Host()); }
  std::string Message() const { return Form->StatusText(TfmMain::cStatusMessageCell); }
  int CaretLine() { return Form->CurrentFrame()->Editor().Carets.Items(0)->PosY; }
  static std::string Lines(int N) {
    std::string r;
    for (int i = 1; i <= N; ++i) r += "line " + std::to_string(i) + "\n";
    return r;
  }
  QWidget* GotoInput() { return TQtPlatform::HostWidget(*Form->GotoBar()->InputHost()); }
};

// The palette over the window, painted as one picture.
QImage Composite(QWidget& AWindow, QWidget& APopup) {
  QPixmap shot = AWindow.grab();
  QPainter p(&shot);
  p.drawPixmap(AWindow.mapFromGlobal(APopup.mapToGlobal(QPoint(0, 0))), APopup.grab());
  p.end();
  return shot.toImage();
}

TEST_F(PaletteWindow, F1OpensThePaletteAndRunsTheChosenCommand) {
  TfmMain& W = Open({Dir.Write("a.txt", Lines(10))});
  QApplication::setActiveWindow(&W);
  Key(EditorWidget(W), Qt::Key_F1);
  // The palette waits for the editor to finish its key.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  std::vector<int> rows;
  QImage shot;
  OnNextModal([&](QWidget* M) {
    auto* palette = dynamic_cast<TfmCommands*>(M);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(Message(), txtCommandsHint);
    EXPECT_GE(palette->Filtered().Count(), 194);
    // Over the editor: centred across it, at its top, as high as the option
    // says, and kept on the screen (the window is wider than the screen).
    QWidget* ed = EditorWidget(W);
    const QPoint edTop = ed->mapToGlobal(QPoint(0, 0));
    const int centred = edTop.x() + (ed->width() - palette->width()) / 2;
    EXPECT_EQ(palette->y(), edTop.y());
    EXPECT_EQ(palette->x(), std::clamp(centred, 0, palette->screen()->geometry().width() - palette->width()));
    EXPECT_EQ(palette->height(), AppUiOps.ui_listbox_size_y);
    QWidget* input = palette->focusProxy();
    Type(input, "go to");
    shot = Composite(W, *palette);
    for (int i = 0; i < 5; ++i) Key(input, Qt::Key_Backspace, Qt::NoModifier, "\b");
    Type(input, "dialog: go to line");
    for (const TKwKeymapItem* I : palette->Filtered().Items()) rows.push_back(I->Command);
    Key(input, Qt::Key_Return);
  });
  RunDeferredCommands(W);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), cmd_DialogGoToLine);
  ASSERT_FALSE(shot.isNull());
  // Not blank: the palette's rows differ from the window behind them.
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 7)
    for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 4u);
  const std::string shotPath = Dir.Path("palette_over_window.png");
  EXPECT_TRUE(shot.save(QString::fromStdString(shotPath)));
  if (const char* keep = std::getenv("PALIMPA_SHOT_DIR")) shot.save(QString(keep) + "/palette_over_window.png");

  // The chosen command ran: the go-to bar is up with an empty input.
  ASSERT_NE(W.GotoBar(), nullptr);
  EXPECT_TRUE(W.GotoBar()->isVisible());
  EXPECT_FALSE(W.GotoBar()->bGoto.Enabled());
  Type(GotoInput(), "5");
  EXPECT_TRUE(W.GotoBar()->bGoto.Enabled());
  Key(GotoInput(), Qt::Key_Return);
  EXPECT_FALSE(W.GotoBar()->isVisible());
  EXPECT_EQ(CaretLine(), 4);
  EXPECT_EQ(Message(), "Go to line: 5");
}

TEST_F(PaletteWindow, HotkeySearchInThePalette) {
  TfmMain& W = Open({Dir.Write("a.txt", "abc\n")});
  std::vector<std::string> keys;
  OnNextModal([&](QWidget* M) {
    auto* palette = dynamic_cast<TfmCommands*>(M);
    ASSERT_NE(palette, nullptr);
    Type(palette->focusProxy(), "@ctrl+g");
    for (const TKwKeymapItem* I : palette->Filtered().Items()) keys.push_back(PaletteHotkeyText(*I));
    Key(palette->focusProxy(), Qt::Key_Escape);
  });
  W.DoCommand(cmd_DialogCommandList);
  ASSERT_FALSE(keys.empty());
  for (const std::string& k : keys) EXPECT_NE(QString::fromStdString(k).toLower().indexOf("ctrl+g"), -1) << k;
  EXPECT_EQ(W.GotoBar(), nullptr);  // Esc ran nothing
}

// A chosen command that itself waits for the command timer still runs.
TEST_F(PaletteWindow, ChosenDeferredCommandRuns) {
  TfmMain& W = Open({Dir.Write("a.txt", "abc\n")});
  OnNextModal([&](QWidget* M) {
    Type(M->focusProxy(), "dialog: go to bookmark");
    Key(M->focusProxy(), Qt::Key_Return);
  });
  W.DoCommand(cmd_DialogCommandList);
  RunDeferredCommands(W);
  EXPECT_EQ(Message(), "Cannot find bookmarks in text");
}

TEST_F(PaletteWindow, GotoLineInputs) {
  struct TCase {
    const char* Input;
    const char* Message;
    int Line;  // the caret's line after; -1: the bar stays open
  } cases[] = {
      {"0", "Incorrect number entered", -1},
      {"-3", "Incorrect number entered", -1},
      {"abc", "Incorrect number entered", -1},
      {"7x", "Incorrect number entered", -1},
      {"", "Incorrect number entered", -1},  // Enter still asks, with Go disabled
      {"3", "Go to line: 3", 2},
      {"99", "Go to line: 10", 9},  // beyond the end: the last line
      {"99999999999999999999", "Go to line: 10", 9},
      {"-99999999999999999999", "Incorrect number entered", -1},
      {" +4 ", "Go to line: 4", 3},
      {"- 4", "Incorrect number entered", -1},
  };
  TfmMain& W = Open({Dir.Write("a.txt", Lines(9) + "line 10")});
  for (const TCase& c : cases) {
    W.CurrentFrame()->Editor().DoGotoPos(TPoint{0, 5}, TPoint{-1, -1}, 0, 0, false);
    W.DoCommand(cmd_DialogGoToLine);
    ASSERT_TRUE(W.GotoBar() && W.GotoBar()->isVisible());
    EXPECT_EQ(W.GotoBar()->edInput.Text(), u"") << c.Input;
    Type(GotoInput(), c.Input);
    EXPECT_EQ(W.GotoBar()->bGoto.Enabled(), *c.Input != 0) << c.Input;
    Key(GotoInput(), Qt::Key_Return);
    EXPECT_EQ(Message(), c.Message) << c.Input;
    EXPECT_EQ(W.GotoBar()->isVisible(), c.Line < 0) << c.Input;
    EXPECT_EQ(CaretLine(), c.Line < 0 ? 5 : c.Line) << c.Input;
  }
  // Esc closes the bar (and not the window) and hands the focus back.
  Key(GotoInput(), Qt::Key_Escape);
  EXPECT_FALSE(W.GotoBar()->isVisible());
  EXPECT_TRUE(W.isVisible());
}

TEST_F(PaletteWindow, GotoLineInADocumentWithoutLines) {
  TfmMain& W = Open();
  TKwStrings& S = W.CurrentFrame()->Editor().GetStrings();
  S.DeleteLines(0, S.Count(), false);
  ASSERT_EQ(S.Count(), 0);
  W.DoCommand(cmd_DialogGoToLine);
  Type(GotoInput(), "5");
  Key(GotoInput(), Qt::Key_Return);
  EXPECT_EQ(Message(), "Go to line: 1");
  EXPECT_FALSE(W.GotoBar()->isVisible());
}

TEST_F(PaletteWindow, GotoBookmark) {
  TfmMain& W = Open({Dir.Write("a.txt", Lines(10))});
  W.DoCommand(cmd_DialogGoToBookmark);
  EXPECT_EQ(Message(), "Cannot find bookmarks in text");

  TKwStrings& S = W.CurrentFrame()->Editor().GetStrings();
  S.SetLineBookmark(2, 1);
  S.SetLineBookmark(7, 1);
  std::vector<std::u16string> items;
  OnNextModal([&](QWidget* M) {
    auto* list = dynamic_cast<TfmGotoList*>(M);
    ASSERT_NE(list, nullptr);
    items = list->Items;
    Key(list, Qt::Key_Up);  // from the first row to the last
    Key(list, Qt::Key_Return);
  });
  W.DoCommand(cmd_DialogGoToBookmark);
  EXPECT_EQ(items, (std::vector<std::u16string>{u"Line3: line 3", u"Line8: line 8"}));
  EXPECT_EQ(CaretLine(), 7);
  EXPECT_EQ(Message(), "Go to line: 8");

  OnNextModal([&](QWidget* M) { Key(M, Qt::Key_Escape); });
  W.DoCommand(cmd_DialogGoToBookmark);
  EXPECT_EQ(Message(), "Cancelled");
  EXPECT_EQ(CaretLine(), 7);
}

}  // namespace
}  // namespace palimpa::test
