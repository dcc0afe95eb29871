// Searching through the main window as a user does: the find bar's keys and
// buttons, replace and replace-all with their undo, the confirm question,
// and find actions recorded into a macro and replayed.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <deque>
#include <functional>

#include "app/dialogs/confirm_replace.h"
#include "app/dialogs/find_form.h"
#include "app/settings/message_texts.h"
#include "app/window/main_status_bar.h"
#include "editor/commands.h"
#include "tests/app/window/main_window_fixture.h"
#include "text/utf_convert.h"
#include "widgets/status.h"

namespace palimpa::test {
namespace {

class FindReplace : public MainWindow {
 protected:
  void TearDown() override {
    ResetMessageTexts();
    MainWindow::TearDown();
  }
  // A key pressed on the focused control (through the application, so that
  // the key previews of the window and the find bar see it first).
  static void Key(int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier, const QString& AText = {}) {
    // Alt is pressed and released around the key, as on a keyboard: the
    // menu bar watches Alt to take the focus when it comes alone.
    const bool alt = AMods.testFlag(Qt::AltModifier);
    auto send = [](QEvent::Type AType, int AK, Qt::KeyboardModifiers AM, const QString& AT) {
      QWidget* target = QApplication::focusWidget();
      ASSERT_NE(target, nullptr);
      QKeyEvent e(AType, AK, AM, AT);
      QApplication::sendEvent(target, &e);
    };
    if (alt) send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, {});
    send(QEvent::KeyPress, AKey, AMods, AText);
    send(QEvent::KeyRelease, AKey, AMods, AText);
    if (alt) send(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, {});
    Pump();
  }
  static void TypeKeys(const std::string& AText) {
    for (char c : AText) Key(Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
  }
  // The first caret's selection as "x1,y1-x2,y2" in text order.
  static std::string Sel(TKwSynEdit& E) {
    const TKwCaretItem& c = *E.Carets.Items(0);
    int x1 = c.PosX, y1 = c.PosY, x2 = c.EndX, y2 = c.EndY;
    if (x2 < 0) x2 = x1, y2 = y1;
    if (y2 < y1 || (y2 == y1 && x2 < x1)) std::swap(x1, x2), std::swap(y1, y2);
    return std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," + std::to_string(y2);
  }
  static std::string Text(TKwSynEdit& E) { return Utf16ToUtf8(E.Text()); }
  std::string Message() { return Form->StatusBar().MessageText(); }
  TfmFind& Bar() {
    EXPECT_NE(Form->FindDialog(), nullptr);
    return *Form->FindDialog();
  }
  // Answers each confirm question with the next action, noting its text and
  // whether the "to all" buttons were enabled. Unexpected questions fail.
  void AnswerConfirms(std::deque<std::function<void(TfmConfirmReplace&)>> AActions) {
    ConfirmActions = std::move(AActions);
    if (ConfirmTimer) return;
    ConfirmTimer = new QTimer(Form.get());
    ConfirmTimer->setInterval(1);
    QObject::connect(ConfirmTimer, &QTimer::timeout, [this] {
      auto* dlg = dynamic_cast<TfmConfirmReplace*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible()) return;
      Questions.push_back(dlg->LabelInfo->text().toStdString() + (dlg->bYesAll.Host()->Enabled() ? " [many]" : ""));
      if (ConfirmActions.empty()) {
        ADD_FAILURE() << "unexpected confirm question";
        dlg->done(cConfirmNoToAll);
        return;
      }
      auto act = ConfirmActions.front();
      ConfirmActions.pop_front();
      act(*dlg);
    });
    ConfirmTimer->start();
  }
  static std::function<void(TfmConfirmReplace&)> Press(int AQtKey) {
    return [AQtKey](TfmConfirmReplace& D) {
      QKeyEvent press(QEvent::KeyPress, AQtKey, Qt::NoModifier);
      QApplication::sendEvent(&D, &press);
    };
  }
  static std::function<void(TfmConfirmReplace&)> Click(TKwButton TfmConfirmReplace::*AButton) {
    return [AButton](TfmConfirmReplace& D) { (D.*AButton).DoClick(); };
  }
  std::vector<std::string> Questions;
  std::deque<std::function<void(TfmConfirmReplace&)>> ConfirmActions;
  QTimer* ConfirmTimer = nullptr;
};

TEST_F(FindReplace, FindBarEnterStepsThroughMatches) {
  TfmMain& W = Open({Dir.Write("a.txt", "one foo two\nfoo three foo\n")});
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  E.DoCaretSingle(0, 0);
  Key(Qt::Key_F, Qt::ControlModifier);
  RunDeferredCommands(W);
  ASSERT_TRUE(Bar().isVisible());
  EXPECT_TRUE(Bar().FocusInside());
  EXPECT_FALSE(Bar().LabelRep->isVisible());
  TypeKeys("foo");
  EXPECT_EQ(Utf16ToUtf8(Bar().FindText()), "foo");
  Key(Qt::Key_Return);
  EXPECT_EQ(Sel(E), "4,0-7,0");
  EXPECT_EQ(Message(), "Found next match");
  Key(Qt::Key_Return);
  EXPECT_EQ(Sel(E), "0,1-3,1");
  // The search went into the history; the focus stays in the bar.
  ASSERT_FALSE(Bar().edFind.HistoryItems.empty());
  EXPECT_EQ(Bar().edFind.HistoryItems[0], "foo");
  EXPECT_TRUE(Bar().FocusInside());
  // Not found: the options in the message. Esc closes the bar.
  Bar().SetTexts(u"nothing", u"");
  Key(Qt::Key_Return);
  EXPECT_EQ(Message(), "Cannot find (regex, from-caret): nothing");
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Bar().isVisible());
  EXPECT_TRUE(W.isVisible());
  // The keys go back to the text, not to the hidden bar.
  EXPECT_FALSE(Bar().FocusInside());
  TypeKeys("z");
  EXPECT_EQ(Text(E).find('z') != std::string::npos, true);
  EXPECT_EQ(Utf16ToUtf8(Bar().FindText()), "nothing");
}

// The inputs' lists and the finder's options come back in the next run,
// through history.json.
TEST_F(FindReplace, FindHistoryAndOptionsSurviveARestart) {
  {
    TfmMain& W = Open({Dir.Write("a.txt", "one foo two\n")});
    Key(Qt::Key_F, Qt::ControlModifier);
    RunDeferredCommands(W);
    TypeKeys("foo");
    Key(Qt::Key_Return);
    W.Finder.OptCase = true;
    W.Finder.OptRegex = false;
    EXPECT_TRUE(W.close());
  }
  TfmMain& W = Open();
  EXPECT_TRUE(W.Finder.OptCase);
  EXPECT_FALSE(W.Finder.OptRegex);
  Key(Qt::Key_F, Qt::ControlModifier);
  RunDeferredCommands(W);
  EXPECT_EQ(Bar().edFind.HistoryItems, std::vector<std::string>{"foo"});
}

TEST_F(FindReplace, BarKeysFollowTheModeAndTheRegexToggle) {
  TfmMain& W = Open({Dir.Write("a.txt", "ab ab ab\n")});
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  W.DoDialogFind(false);
  Bar().SetTexts(u"ab", u"X");
  // Alt+Enter and Alt+A only replace in replace mode.
  Key(Qt::Key_Return, Qt::AltModifier);
  Key(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Text(E), "ab ab ab\n");
  // With regex on, Shift+Enter is dropped, and Alt+W still flips the
  // disabled words toggle.
  ASSERT_TRUE(Bar().chkRegex.Checked());
  E.DoCaretSingle(8, 0);
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Sel(E), "8,0-8,0");
  Key(Qt::Key_W, Qt::AltModifier);
  EXPECT_TRUE(Bar().chkWords.Checked());
  Key(Qt::Key_R, Qt::AltModifier);
  EXPECT_FALSE(Bar().chkRegex.Checked());
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Sel(E), "6,0-8,0") << Message();
  // An empty search text sends nothing and adds nothing to the history.
  Bar().edFind.HistoryItems.clear();
  Bar().SetTexts(u"", u"");
  Key(Qt::Key_Return);
  EXPECT_TRUE(Bar().edFind.HistoryItems.empty());
  EXPECT_TRUE(Bar().isVisible());
}

TEST_F(FindReplace, ReplaceAndReplaceAllWithOneUndo) {
  const std::string original = "foo x\r\nfoo foo\r\nend\r\n";
  const std::string path = Dir.Write("a.txt", original);
  TfmMain& W = Open({path});
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  E.DoCaretSingle(0, 0);
  Key(Qt::Key_R, Qt::ControlModifier);
  RunDeferredCommands(W);
  ASSERT_TRUE(Bar().ReplaceMode());
  EXPECT_TRUE(Bar().LabelRep->isVisible());
  TypeKeys("foo");
  Key(Qt::Key_Tab);
  TypeKeys("bar");
  EXPECT_EQ(Utf16ToUtf8(Bar().ReplaceText()), "bar");
  // "rep" on no match selected only selects the first match.
  Key(Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(Text(E), "foo x\nfoo foo\nend\n");
  EXPECT_EQ(Sel(E), "0,0-3,0");
  Key(Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(Text(E), "bar x\nfoo foo\nend\n");
  EXPECT_EQ(Sel(E), "0,1-3,1");
  E.DoCommand(cCmdPerformUndo, u"");
  E.DoCaretSingle(2, 2);
  Key(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Message(), "Replaces made: 3");
  EXPECT_EQ(Text(E), "bar x\nbar bar\nend\n");
  EXPECT_EQ(Sel(E), "2,2-2,2");
  EXPECT_EQ(TTempFolder::Read(path), original);
  E.DoCommand(cCmdPerformUndo, u"");
  EXPECT_EQ(Text(E), "foo x\nfoo foo\nend\n");
  // No match: a count of 0, the caret where it was.
  Bar().SetTexts(u"zzz", u"q");
  E.DoCaretSingle(1, 1);
  Key(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Message(), "Replaces made: 0");
  EXPECT_EQ(Sel(E), "1,1-1,1");
  // The caret's place is kept inside what the replacements leave.
  Bar().SetTexts(u"foo", u"");
  E.DoCaretSingle(7, 1);
  Key(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Text(E), " x\n \nend\n");
  EXPECT_EQ(Sel(E), "1,1-1,1");
}

TEST_F(FindReplace, ReplaceAllIsOneUndoStepBeyondTheUndoLimit) {
  // More replacements, across line ends, than the undo list keeps steps:
  // the one step is never cut, and undo gives the file's bytes back.
  std::string original;
  for (int i = 0; i < 60; ++i) original += "k" + std::to_string(i) + " foo" + (i % 2 ? "\r\n" : "\n");
  const std::string path = Dir.Write("big.txt", original);
  TfmMain& W = Open({path});
  TEditorFrame& F = *W.CurrentFrame();
  TKwSynEdit& E = F.Editor();
  E.SetOptUndoLimit(5);
  W.DoDialogFind(true);
  Bar().chkRegex.SetChecked(true);
  Bar().SetMultiLine(true);
  Bar().SetTexts(u"(\\d+) foo", u"\\1\nbar");
  Bar().DoResult("repall");
  EXPECT_EQ(Message(), "Replaces made: 60");
  EXPECT_EQ(E.GetStrings().GetLine(1), u"bar");
  E.DoCommand(cCmdPerformUndo, u"");
  ASSERT_TRUE(W.DoFileSave(F, false));
  EXPECT_EQ(TTempFolder::Read(path), original);
}

TEST_F(FindReplace, ConfirmReplaceAnswers) {
  TfmMain& W = Open({Dir.Write("a.txt", "ab\nab ab\nab ab\n")});
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  W.DoDialogFind(true);
  Bar().chkConfirm.SetChecked(true);
  Bar().SetTexts(u"ab", u"X");
  // Yes, No, then Yes to all answers the rest without asking.
  AnswerConfirms({Click(&TfmConfirmReplace::bYes), Click(&TfmConfirmReplace::bNo), Click(&TfmConfirmReplace::bYesAll)});
  Bar().DoResult("repall");
  EXPECT_EQ(Text(E), "X\nab X\nX X\n");
  EXPECT_EQ(Message(), "Replaces made: 4");
  EXPECT_EQ(Questions, (std::vector<std::string>{"Replace match at line 1 ? [many]", "Replace match at line 2 ? [many]",
                                                 "Replace match at line 2 ? [many]"}));
  // No to all stops the run at once; Esc does the same.
  for (auto stop : {Click(&TfmConfirmReplace::bNoAll), Press(Qt::Key_Escape)}) {
    Questions.clear();
    AnswerConfirms({Click(&TfmConfirmReplace::bYes), stop});
    E.DoCaretSingle(0, 0);
    Bar().SetTexts(u"X", u"ab");
    Bar().DoResult("repall");
    EXPECT_EQ(Text(E), "ab\nab X\nX X\n");
    EXPECT_EQ(Questions.size(), 2u);
    E.DoCommand(cCmdPerformUndo, u"");
    EXPECT_EQ(Text(E), "X\nab X\nX X\n");
  }
}

TEST_F(FindReplace, ConfirmDialogKeysIgnoreModifiers) {
  // In a single replace the "to all" buttons are off, yet their keys answer.
  TfmConfirmReplace dlg(Qt, nullptr);
  dlg.Line = 1;
  dlg.SetForMany(false);
  EXPECT_FALSE(dlg.bYesAll.Host()->Enabled());
  const std::pair<int, int> keys[] = {{Qt::Key_A, cConfirmYesToAll},
                                      {Qt::Key_Escape, cConfirmNoToAll},
                                      {Qt::Key_Y, cConfirmYes},
                                      {Qt::Key_N, cConfirmNo}};
  for (auto [key, result] : keys) {
    dlg.show();
    EXPECT_EQ(dlg.LabelInfo->text().toStdString(), "Replace match at line 1 ?");
    QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier | Qt::ControlModifier);
    QApplication::sendEvent(&dlg, &press);
    EXPECT_EQ(dlg.result(), result) << key;
    EXPECT_FALSE(dlg.isVisible());
  }
  // A translated question without its one number placeholder is not used.
  dlg.MsgFormat = "Zeile %s ersetzen?";
  dlg.Line = 7;
  EXPECT_EQ(dlg.InfoText(), "Replace match at line 7 ?");
  dlg.MsgFormat = "Zeile %d ersetzen?";
  EXPECT_EQ(dlg.InfoText(), "Zeile 7 ersetzen?");
}

TEST_F(FindReplace, MacroRecordKeepsTextsWhole) {
  TfmMain& W = Open();
  TEditorFrame& F = *W.CurrentFrame();
  TKwSynEdit& E = F.Editor();
  E.SetText(
      u"a,b\nc\x01"
      "d a,b\nc\x01"
      "d\n");
  const std::string original = Text(E);
  W.DoDialogFind(true);
  Bar().SetMultiLine(true);
  Bar().chkRegex.SetChecked(false);
  Bar().chkCase.SetChecked(true);
  Bar().SetTexts(
      u"a,b\nc\x01"
      "d",
      u"x\\n,\ny");
  F.DoMacroStart();
  Bar().DoResult("repall");
  F.DoMacroStop(false);
  const std::string replaced = Text(E);
  EXPECT_EQ(replaced, "x\\n,\ny x\\n,\ny\n");
  // One line: the comma as it is, the line feeds and code 1 escaped, the
  // option letters last.
  const std::string& line = F.MacroString;
  EXPECT_EQ(line.find("2492,repall\x01"), 0u);
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_NE(line.find("a,b"), std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 3),
            "\x01"
            "c\n");
  // Replay on the original text gives the same result.
  E.DoCommand(cCmdPerformUndo, u"");
  ASSERT_EQ(Text(E), original);
  W.FinderOptionsFromStr("");
  W.Finder.SetStrFind(u"other");
  W.DoMacroFindAction(line.substr(5, line.size() - 6));
  EXPECT_EQ(Text(E), replaced);
  EXPECT_EQ(W.FinderOptionsToStr(), "c");
}

TEST_F(FindReplace, OptionLettersAndCountMessages) {
  TfmMain& W = Open({Dir.Write("a.txt", "Foo foo FOO\n")});
  W.FinderOptionsFromStr("x?awrfco");
  EXPECT_EQ(W.FinderOptionsToStr(), "crwfoa");
  W.FinderOptionsFromStr("xyz");
  EXPECT_EQ(W.FinderOptionsToStr(), "");
  // The count message with a translated text whose placeholders are wrong:
  // the English text is used, nothing is read past the arguments.
  txtStatusCountOf = "Zahl %d von %s %s";
  W.DoMacroFindAction(
      "findcnt\x01"
      "foo\x01\x01");
  EXPECT_EQ(Message(), "Count of \"foo\": 3");
  txtStatusCountOf = "Anzahl \"%s\": %d";
  W.DoMacroFindAction(
      "findcnt\x01"
      "foo\x01\x01"
      "c");
  EXPECT_EQ(Message(), "Anzahl \"foo\": 1");
  // Select all: a caret on each match.
  W.DoMacroFindAction(
      "findsel\x01"
      "foo");
  EXPECT_EQ(W.CurrentFrame()->Editor().Carets.Count(), 3);
  // A bad expression: the error box, then "Cannot find".
  Box.Answers = {cIdOk};
  W.DoMacroFindAction(
      "findnext\x01"
      "(a\x01\x01"
      "r");
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "Incorrect regex passed:\r(a");
  EXPECT_EQ(Message().find("Cannot find (regex"), 0u);
}

TEST_F(FindReplace, CancelStopsALongCountAndMultiLineInputsTakeLineFeeds) {
  TfmMain& W = Open();
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  std::u16string text;
  for (int i = 0; i < 20000; ++i) text += u"ab ab\n";
  E.SetText(text);
  W.DoDialogFind(false);
  Bar().chkRegex.SetChecked(false);
  Bar().SetTexts(u"ab", u"");
  // Cancel pressed while the count runs: the number reached so far.
  QTimer::singleShot(0, &W, [&W] { W.StatusBar().ButtonCancel().DoClick(); });
  Bar().DoResult("findcnt");
  const std::string prefix = "Count of \"ab\": ";
  ASSERT_EQ(Message().find(prefix), 0u) << Message();
  const int counted = std::stoi(Message().substr(prefix.size()));
  EXPECT_GT(counted, 0);
  EXPECT_LT(counted, 40000);
  // The next run starts afresh.
  Bar().DoResult("findcnt");
  EXPECT_EQ(Message(), prefix + "40000");
  // Ctrl+Enter is a line feed in multi-line inputs only.
  Bar().SetTexts(u"", u"");
  Bar().FocusFind();
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Bar().FindText(), u"");
  Key(Qt::Key_M, Qt::AltModifier);
  ASSERT_TRUE(Bar().MultiLine());
  TypeKeys("a");
  Key(Qt::Key_Return, Qt::ControlModifier);
  TypeKeys("b");
  EXPECT_EQ(Bar().FindText(), u"a\nb");
  EXPECT_TRUE(Bar().FocusInside());
}

TEST_F(FindReplace, SeparateWindowIsKeptOnTheScreen) {
  AppUiOps.find_separate_form = true;
  TfmMain& W = Open();
  W.DoDialogFind(false);
  TfmFind& F = Bar();
  ASSERT_TRUE(F.isWindow());
  EXPECT_TRUE(F.SeparateLayout());
  // Labels and the confirm toggle show in this layout, the cross does not.
  EXPECT_TRUE(F.LabelFind->isVisible());
  EXPECT_FALSE(F.bCancel.Host()->Visible());
  EXPECT_FALSE(F.chkConfirm.Host()->Enabled());
  const QRect screen = F.screen()->geometry();
  F.hide();
  F.move(screen.width() + 50, screen.height() - 10);
  W.DoDialogFind(true);
  EXPECT_EQ(F.x(), screen.width() - F.width());
  EXPECT_EQ(F.y(), screen.height() - 200);
  EXPECT_TRUE(F.chkConfirm.Host()->Enabled());
  F.close();
  EXPECT_FALSE(F.isVisible());
  EXPECT_NE(W.FindDialog(), nullptr);
}

TEST_F(FindReplace, ScreenshotOfTheDockedBarInReplaceMode) {
  TfmMain& W = Open({Dir.Write("a.txt", "int foo = 1;\nreturn foo;\n")});
  W.DoDialogFind(true);
  Bar().SetTexts(u"foo", u"bar");
  // The start-up notice of the popup status bar would cover the bar.
  W.StatusBar().StatusAlt().Host()->SetVisible(false);
  Pump();
  EXPECT_TRUE(Bar().LabelRep->isVisible());
  const QImage image = W.grab().toImage();
  const std::string out = std::filesystem::absolute("find_bar_replace.png").string();
  ASSERT_TRUE(image.save(QString::fromStdString(out)));
  // The bar sits under the groups, inside the window.
  const QPoint at = Bar().mapTo(&W, QPoint(0, 0));
  EXPECT_GT(at.y(), W.height() / 2);
  EXPECT_LE(at.y() + Bar().height(), W.height());
  EXPECT_GT(Bar().width(), W.width() / 2);
}

}  // namespace
}  // namespace palimpa::test
