// The console form driven as the user drives it: lines typed into its input
// and entered, the history keys, double clicks and Enter in the log, and the
// log's limit; lines run in the test process's interpreter through the
// plug-in host, with the sample plug-ins' on_console.
#include "plugins/host/console_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <string>

#include "app/settings/message_texts.h"
#include "app/settings/translation_file.h"
#include "editor/commands.h"
#include "platform/base/manual_control_host.h"
#include "platform/base/recording_canvas.h"
#include "platform/ui/qt_control_host.h"
#include "platform/ui/qt_platform.h"
#include "tests/plugins/python/python_env.h"
#include "tests/support/qt_test_app.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

// The window's console sink: engine output reaches the form.
class TConsoleApp : public test::TFakeHostApp {
 public:
  TfmConsole* Form = nullptr;
  void ConsoleAddLine(const std::string& line) override {
    TFakeHostApp::ConsoleAddLine(line);
    if (Form) Form->DoAddLine(line);
  }
};

class ConsoleForm : public testing::Test {
 protected:
  ConsoleForm() : Host(App, test::PythonForTests().Engine, Handles, test::PythonForTests().PyFolder) {}

  void SetUp() override {
    ASSERT_TRUE(test::PythonForTests().Engine.Loaded()) << test::PythonForTests().Engine.FailureReason();
    Host.LoadPlugins();
    ConnectConsole(Form, Host);
    App.Form = &Form;
    Form.resize(640, 300);
    Form.show();
    QApplication::processEvents();
  }
  void TearDown() override { App.Form = nullptr; }

  QWidget* Input() { return Form.edConsoleInput.Host() ? FindWidget(Form.edConsoleInput) : nullptr; }
  QWidget* Log() { return FindWidget(Form.edConsoleLog); }
  QWidget* FindWidget(TControl& AControl) {
    for (QWidget* w : Form.findChildren<QWidget*>())
      if (auto* cw = dynamic_cast<TQtControlWidget*>(w); cw && cw->Host() && cw->Host()->Control() == &AControl)
        return w;
    return nullptr;
  }
  static void Key(QWidget* AWidget, int AKey, const QString& AText = {}) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(AWidget, &press);
  }
  void Type(const std::string& AText) {
    for (QChar c : QString::fromStdString(AText)) Key(Input(), 0, QString(c));
  }
  void Enter(const std::string& AText) {
    Type(AText);
    Key(Input(), Qt::Key_Return, "\r");
  }
  static std::string Eval(const std::string& AExpression) {
    std::string text;
    test::PythonForTests().Engine.EvalToText(AExpression, text);
    return text;
  }
  std::string InputText() { return Utf16ToUtf8(Form.edConsoleInput.Text()); }
  // The log's lines from the given line on.
  std::string LogFrom(int ALine) {
    std::string text;
    for (int i = ALine; i < Form.LogLineCount(); ++i)
      text += Utf16ToUtf8(Form.edConsoleLog.GetStrings().GetLine(i)) + "\n";
    return text;
  }

  struct TAppFirst {
    TAppFirst() { test::TestApplication(); }
  } AppFirst;
  TQtPlatform Platform;
  TConsoleApp App;
  THandleRegistry Handles;
  TPluginHost Host;
  TfmConsole Form{Platform};
};

TEST_F(ConsoleForm, EnteredLinesRunInPython) {
  ASSERT_NE(Input(), nullptr);
  Enter("=2+3");
  EXPECT_EQ(LogFrom(0), ">>> =2+3\n5\n");
  EXPECT_EQ(InputText(), "");  // the input is emptied for the next line
  // A statement keeps its effect for the lines after it; an error prints
  // its traceback to the log and the console goes on.
  Enter("x = 40");
  Enter("=x + 2");
  Enter("1/0");
  Enter("=len('abc')");
  const std::string log = LogFrom(0);
  EXPECT_NE(log.find(">>> =x + 2\n42\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ZeroDivisionError: division by zero\n"), std::string::npos) << log;
  EXPECT_NE(log.find(">>> =len('abc')\n3\n"), std::string::npos) << log;
}

TEST_F(ConsoleForm, PrintedTextReachesTheLogThroughTheOutputSplitter) {
  // Carriage returns and other controls go, tabs stay, a long line comes in
  // pieces of 2000 characters, text written without a line feed shows when
  // the line's call ends.
  Enter("print('a\\rb\\tc\\x07d')");
  Enter("print('x' * 4500)");
  Enter("import sys; sys.stdout.write('no end')");
  EXPECT_EQ(LogFrom(0), ">>> print('a\\rb\\tc\\x07d')\nab\tcd\n>>> print('x' * 4500)\n" + std::string(2000, 'x') +
                            "\n" + std::string(2000, 'x') + "\n" + std::string(500, 'x') +
                            "\n>>> import sys; sys.stdout.write('no end')\nno end\n");
}

TEST_F(ConsoleForm, HistoryKeysStepThroughEnteredLines) {
  Enter("a1 = 1");
  Enter("b2 = 2;");  // a trailing ";" runs the line without keeping it
  Enter("c3 = 3");
  EXPECT_EQ(Form.History(), (std::vector<std::string>{"c3 = 3", "a1 = 1"}));
  EXPECT_NE(LogFrom(0).find(">>> b2 = 2\n"), std::string::npos);
  EXPECT_EQ(Eval("b2"), "2");

  // Down and Up step through the history, newest first, and stay at its ends.
  struct TStep {
    int Key;
    const char* Shown;
  };
  const TStep steps[] = {{Qt::Key_Down, "c3 = 3"},
                         {Qt::Key_Down, "a1 = 1"},
                         {Qt::Key_Down, "a1 = 1"},
                         {Qt::Key_Up, "c3 = 3"},
                         {Qt::Key_Up, "c3 = 3"}};
  for (const TStep& s : steps) {
    Key(Input(), s.Key);
    EXPECT_EQ(InputText(), s.Shown);
  }
  // The shown entry is selected: typing replaces it; entering it moves it to
  // the top and the next step starts from the newest again.
  Key(Input(), Qt::Key_Down);
  Key(Input(), Qt::Key_Down);
  EXPECT_EQ(InputText(), "a1 = 1");
  Key(Input(), Qt::Key_Return, "\r");
  EXPECT_EQ(Form.History(), (std::vector<std::string>{"a1 = 1", "c3 = 3"}));
  Key(Input(), Qt::Key_Up);
  EXPECT_EQ(InputText(), "a1 = 1");
  Type("q = 5");
  EXPECT_EQ(InputText(), "q = 5");
}

TEST_F(ConsoleForm, PluginVetoKeepsTheLineInHistoryWithoutRunningIt) {
  Enter("veto_var = 1");
  EXPECT_EQ(LogFrom(0), ">>> veto_var = 1\n");
  EXPECT_EQ(Form.History().front(), "veto_var = 1");
  EXPECT_EQ(Eval("'veto_var' in globals()"), "False");
  // Lines not vetoed run.
  Enter("not_vetoed = 1");
  EXPECT_EQ(Eval("'not_vetoed' in globals()"), "True");
}

TEST_F(ConsoleForm, EchoedLogLineRunsAgainAndOtherLinesNavigate) {
  std::vector<std::string> navigated;
  Form.OnConsoleNav = [&](TfmConsole&, const std::string& ALine) { navigated.push_back(ALine); };
  Enter("n_runs = globals().get('n_runs', 0) + 1");
  Enter("print('file.py:3')");
  // Double click on the first (echoed) line runs it again and echoes it again.
  Form.edConsoleLog.DoCaretSingle(0, 0);
  Form.edConsoleLog.DblClick();
  EXPECT_EQ(Eval("n_runs"), "2");
  EXPECT_EQ(LogFrom(3), ">>> n_runs = globals().get('n_runs', 0) + 1\n");
  // Enter in the log acts as a double click: an output line navigates.
  Form.edConsoleLog.DoCaretSingle(0, 2);
  Key(Log(), Qt::Key_Return, "\r");
  EXPECT_EQ(navigated, std::vector<std::string>{"file.py:3"});
  // The log's pop-up menu has "Clear" and "Navigate" after the standard items.
  auto& items = Form.edConsoleLog.PopupTextDefault->Items;
  ASSERT_GE(Form.mnuConsoleNav, 0);
  EXPECT_EQ(items[Form.mnuConsoleClear].Caption, u"Clear");
  EXPECT_EQ(items[Form.mnuConsoleNav].Caption, u"Navigate");
  items[Form.mnuConsoleNav].OnClick(*Form.edConsoleLog.PopupTextDefault, items[Form.mnuConsoleNav]);
  EXPECT_EQ(navigated.size(), 2u);
  items[Form.mnuConsoleClear].OnClick(*Form.edConsoleLog.PopupTextDefault, items[Form.mnuConsoleClear]);
  EXPECT_EQ(Form.LogText(), "");
  EXPECT_TRUE(Form.edConsoleLog.ReadOnly());
}

TEST_F(ConsoleForm, LogKeepsItsLastLinesAndStaysReadOnly) {
  for (int i = 0; i < 1000; ++i) Form.DoAddLine("line " + std::to_string(i));
  EXPECT_EQ(Form.LogLineCount(), 1000);
  Form.DoAddLine("line 1000");
  EXPECT_EQ(Form.LogLineCount(), 1001);
  Form.DoAddLine("line 1001");
  Form.DoAddLine("line 1002");
  EXPECT_EQ(Form.LogLineCount(), 1001);
  EXPECT_EQ(Utf16ToUtf8(Form.edConsoleLog.GetStrings().GetLine(0)), "line 2");
  EXPECT_TRUE(Form.edConsoleLog.ReadOnly());
  // Typing into the log changes nothing; the caret follows the newest line.
  Key(Log(), 0, "z");
  EXPECT_EQ(LogFrom(1000), "line 1002\n");
  EXPECT_EQ(Form.edConsoleLog.Carets.Items(0)->PosY, Form.LogLineCount());
}

TEST_F(ConsoleForm, ApiReachesHistoryInputAndLog) {
  Form.AddToHistory("older");
  Form.AddToHistory("newer");
  Type("half typed");
  Form.ClearInput();
  EXPECT_EQ(InputText(), "");
  EXPECT_EQ(Form.History(), (std::vector<std::string>{"newer", "older"}));
  Form.DoAddLine("one");
  Form.DoAddLine("two");
  EXPECT_EQ(Form.LogText(), "one\ntwo");
  // A saved history comes back in its order, without empty or repeated
  // entries, and at most 20 of them.
  std::vector<std::string> saved = {"n1", "", "n2", "n1"};
  for (int i = 3; i <= 30; ++i) saved.push_back("n" + std::to_string(i));
  Form.SetHistory(saved);
  ASSERT_EQ(Form.History().size(), 20u);
  EXPECT_EQ(Form.History()[0], "n1");
  EXPECT_EQ(Form.History()[1], "n2");
  EXPECT_EQ(Form.History()[19], "n20");
  Key(Input(), Qt::Key_Up);
  EXPECT_EQ(InputText(), "n1");
  Form.ClearHistory();
  EXPECT_TRUE(Form.History().empty());
  Form.ClearInput();
  Key(Input(), Qt::Key_Up);  // nothing to step to
  EXPECT_EQ(InputText(), "");
}

TEST(ConsoleWithoutPython, LinesAreEchoedAndKeptButNothingRuns) {
  test::TestApplication();
  TQtPlatform platform;
  TfmConsole form(platform);  // no interpreter connected: Python could not start
  std::vector<std::string> offered;
  form.OnConsoleInput = [&](TfmConsole&, const std::string& ALine) {
    offered.push_back(ALine);
    return true;
  };
  form.DoRunLine("=2+3");
  EXPECT_EQ(form.LogText(), ">>> =2+3");
  EXPECT_EQ(offered, std::vector<std::string>{"=2+3"});
  EXPECT_EQ(form.History(), std::vector<std::string>{"=2+3"});
}

TEST(ConsoleWithoutPython, KeysTypedWhileALineRunsStayInTheInput) {
  test::TestApplication();
  TQtPlatform platform;
  TfmConsole form(platform);
  int runs = 0;
  // While the line runs, the user types the next one and presses Enter
  // early (the events arrive through the log's pump).
  form.RunStatements = [&](const std::string&) {
    if (++runs > 1) return;
    for (char c : std::string("next")) {
      std::string ch(1, c);
      form.edConsoleInput.UTF8KeyPress(ch);
    }
  };
  form.edConsoleInput.SetText(u"first");
  bool handled = false;
  form.InputCommand(form.edConsoleInput, cCmdInsertLineBreakEnter, "", handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(form.edConsoleInput.Text(), u"next");
  EXPECT_EQ(runs, 1);
}

TEST(ConsoleWithoutPython, LinesPrintedBeforeTheConsoleIsShownEndInView) {
  test::TestApplication();
  TQtPlatform platform;
  TfmConsole form(platform);
  // Start-up lines (the version, a plug-in's traceback) arrive while the
  // console is hidden; shown, it shows the newest of them.
  for (int i = 0; i < 60; ++i) form.DoAddLine("start-up line " + std::to_string(i));
  form.resize(600, 300);
  form.show();
  QApplication::processEvents();
  const TKwSynEdit& log = form.edConsoleLog;
  EXPECT_GT(log.LineTop(), 0);
  EXPECT_GE(log.LineTop() + log.GetVisibleLines(), form.LogLineCount());
  // The input line shows its drop-down arrow at the right edge.
  const TKwSynEdit& input = form.edConsoleInput;
  const QImage picture = form.grab().toImage();
  const int arrowX = form.width() - TConsoleInputEdit::cArrowAreaWidth / 2;
  const int arrowY = form.height() - input.ClientHeight() / 2;
  const QRgb p = picture.pixel(arrowX, arrowY);
  const TColor arrow = input.Colors.ComboboxArrow;
  EXPECT_EQ(qRgb(qRed(p), qGreen(p), qBlue(p)), qRgb(Red(arrow), Green(arrow), Blue(arrow))) << std::hex << p;
  // A caret the user put on an older line stays where it is when the panel
  // is resized.
  form.edConsoleLog.SetLineTop(5);
  form.edConsoleLog.DoCaretSingle(0, 6);
  form.resize(600, 200);
  QApplication::processEvents();
  EXPECT_EQ(log.LineTop(), 5);
}

TEST(ConsoleInputEdit, RecentItemsMenuListsTheHistoryAndPutsTheChosenEntry) {
  std::vector<std::string> history = {"newest", "older"};
  std::vector<std::u16string> captions;
  TPlatformServices services;
  services.PopupMenu = [&](TPopupMenu& AMenu, TPixelPoint) {
    for (const TMenuItem& item : AMenu.Items) captions.push_back(item.Caption);
    AMenu.Items[1].OnClick(AMenu, AMenu.Items[1]);  // the user picks the second entry
  };
  TConsoleInputEdit edit(services);
  TManualControlHost host(edit, 300, 26);
  edit.History = &history;
  edit.DoCommand(cCmdComboboxRecentItemsMenu, u"");
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"newest", u"older"}));
  EXPECT_EQ(edit.Text(), u"older");
  EXPECT_EQ(edit.GetTextSelected(), u"older");  // selected, so typing replaces it
  // A press on the drop-down arrow at the right edge opens the same menu,
  // a press on the text does not.
  TRecordingCanvas canvas(300, 26);
  edit.DoPaint(0, &canvas);
  ASSERT_GT(edit.RectMicromap.Right, edit.RectMicromap.Left);
  captions.clear();
  edit.MouseDown(mbLeft, 0, 10, 10);
  EXPECT_TRUE(captions.empty());
  edit.MouseDown(mbLeft, 0, edit.RectMicromap.Left + 5, 10);
  EXPECT_EQ(captions.size(), 2u);
  // An empty history shows an empty menu.
  history.clear();
  captions.clear();
  int emptyMenus = 0;
  services.PopupMenu = [&](TPopupMenu& AMenu, TPixelPoint) { emptyMenus += AMenu.Items.empty(); };
  TConsoleInputEdit empty(services);
  TManualControlHost emptyHost(empty, 300, 26);
  empty.History = &history;
  empty.DoCommand(cCmdComboboxRecentItemsMenu, u"");
  EXPECT_EQ(emptyMenus, 1);
  EXPECT_EQ(empty.Text(), u"");
}

TEST(ConsoleWithoutPython, TranslationCaptionsItsMenus) {
  test::TestApplication();
  TQtPlatform platform;
  TfmConsole form(platform);
  TIniFile ini;
  ini.LoadText("[ct]\nclr=Leeren\nnav=Navigieren\n[m_e]\ncut=Ausschneiden\n");
  ASSERT_TRUE(LocalizeMessageText(ini, "m_e", "cut", "txtEditCut"));
  form.Localize(ini);
  const auto& log = form.edConsoleLog.PopupTextDefault->Items;
  EXPECT_EQ(log[size_t(form.mnuConsoleClear)].Caption, u"Leeren");
  EXPECT_EQ(log[size_t(form.mnuConsoleNav)].Caption, u"Navigieren");
  EXPECT_EQ(form.edConsoleLog.PopupItemCut()->Caption, u"Ausschneiden");
  EXPECT_EQ(form.edConsoleInput.PopupItemCut()->Caption, u"Ausschneiden");
  EXPECT_EQ(form.edConsoleInput.PopupItemCopy()->Caption, u"Copy");
  ResetMessageTexts();
}

}  // namespace
}  // namespace palimpa
