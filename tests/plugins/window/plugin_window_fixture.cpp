// The plug-in window fixture and the test process's interpreter.
#include <QKeyEvent>
#include <filesystem>

#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "plugins/engine/py_engine.h"
#include "plugins/engine/py_library.h"
#include "plugins/host/console_form.h"
#include "tests/plugins/window/plugin_window.h"
#include "text/utf_convert.h"

namespace palimpa::test {

namespace {

// The library the windows of this executable start Python from.
std::string TestPylib() {
#ifdef PLUGIN_WINDOW_PYLIB
  return PLUGIN_WINDOW_PYLIB;
#else
  return DefaultPythonLibrary();
#endif
}

// The struct's Engine is a plain pointer; gEngine below owns the interpreter object. Both live
// from the environment's SetUp to its TearDown, so they outlast each test's window.
std::unique_ptr<TWindowTestProcess> gProcess;
std::unique_ptr<TPythonEngine> gEngine;

// Registered before main runs. GoogleTest calls SetUp ahead of the first test and TearDown after
// the last, so WindowProcess() may be used only between the two.
class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    gProcess = std::make_unique<TWindowTestProcess>();
    gProcess->PyFolder = gProcess->Base / "py";
    MakeSamplePluginFolder(gProcess->PyFolder);
    // A plug-in that records every editor event it hears, with the handle
    // of the editor it was given and the event's parameters.
    WriteTextFile(gProcess->PyFolder + "/plim_ev/install.inf",
                  "[info]\ntitle=Events\ntype=palimpa-plugin\n[item1]\nsection=events\n"
                  "events=on_open,on_open_pre,on_close,on_save,on_change,on_change_slow,on_caret,on_state,on_focus,"
                  "on_tab_move\n");
    // Python calls __getattr__ only for names the class lacks, so on_open_pre and say bypass the
    // generic recorder. A state event with parameter 3 is kept as ('on_state', handle, 3). A file
    // name containing "veto" makes on_open_pre answer False, which refuses the opening.
    WriteTextFile(gProcess->PyFolder + "/plim_ev/__init__.py",
                  "import plim_calls\n"
                  "class Command:\n"
                  "    def __getattr__(self, name):\n"
                  "        if not name.startswith('on_'): raise AttributeError(name)\n"
                  "        return lambda ed, *args: plim_calls.CALLS.append((name, ed.h) + args)\n"
                  "    def on_open_pre(self, ed, name):\n"
                  "        plim_calls.CALLS.append(('on_open_pre', name))\n"
                  "        return False if 'veto' in name else None\n"
                  "    def say(self):\n"
                  "        print('busy')\n");
    gEngine = std::make_unique<TPythonEngine>();
    gProcess->Engine = gEngine.get();
  }
  void TearDown() override {
    // The engine goes first, while the folder it read plug-ins from and the struct pointing at it
    // still exist.
    gEngine.reset();
    gProcess.reset();
  }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

}  // namespace

TWindowTestProcess& WindowProcess() { return *gProcess; }

void PluginWindow::SetUp() {
  std::filesystem::create_directories(Dir / "data/lexlib");
  std::filesystem::create_directories(Dir / "settings");
  TSettingsUnitSetup setup;
  setup.Dirs.ExecutablePath = Dir / "palimpa";
  setup.FillApplicationCommands = InitKeymapApp;
  SettingsUnitStart(setup);
  ASSERT_TRUE(AppPortableMode());
  ThemeInitDefault(AppTheme);
  // Must be set before Open(), since the first window starts the interpreter.
  AppUiOps.pylib = TestPylib();
  SetAppMessageBox(&Box);
}

// Plugins was built on a reference to *Form, so it is freed first. The answers are checked after
// both are gone, which lets boxes shown during destruction use theirs up.
void PluginWindow::TearDown() {
  Plugins.reset();
  Form.reset();
  EXPECT_TRUE(Box.Answers.empty()) << "boxes left unanswered";
  SetAppMessageBox(nullptr);
  SettingsUnitEnd();
  ResetMessageTexts();
}

// May be called again within a test: the old host and window are dropped, and the new ones read
// the same history and session files.
void PluginWindow::Open() {
  Plugins.reset();
  Form.reset();
  TMainWindowSetup setup;
  setup.HistoryFilename = HistoryPath();
  setup.SessionFilename = SessionPath();
  // OpenNames is read when the dialog is asked for, so a test can change it after Open().
  setup.OpenDialog = [this](const std::string&) { return OpenNames; };
  Form = std::make_unique<TfmMain>(Qt, setup);
  Plugins = std::make_unique<TWindowPlugins>(*Form, Qt, *WindowProcess().Engine, WindowProcess().PyFolder);
  Form->resize(900, 600);
  Form->show();
  QApplication::setActiveWindow(Form.get());
  Pump();
  // Drops what the start-up events recorded, so Calls() holds only what the test causes.
  ClearCalls();
}

void PluginWindow::ClearCalls() {
  if (WindowProcess().Engine->Loaded())
    WindowProcess().Engine->ExecStatements("import plim_calls\nplim_calls.CALLS.clear()");
}

void PluginWindow::Close() {
  Form->close();
  Pump();
  Plugins.reset();
  Form.reset();
}

// Several passes, because handling one event can queue another. It does not wait for timers: one
// with 150 ms left stays pending unless its interval is set to 0.
void PluginWindow::Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QWidget* PluginWindow::WidgetOf(TControl& AControl) const {
  return AControl.Host() ? TQtPlatform::HostWidget(*AControl.Host()) : nullptr;
}

// sendEvent delivers at once, straight to the widget and whatever has the focus; only work the
// handlers queue needs Pump().
void PluginWindow::Key(QWidget* AWidget, int AKey, const QString& AText, Qt::KeyboardModifiers AModifiers) {
  QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
  QApplication::sendEvent(AWidget, &press);
  QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
  QApplication::sendEvent(AWidget, &release);
}

void PluginWindow::EnterInConsole(const std::string& ALine) {
  QWidget* input = WidgetOf(Plugins->Console().edConsoleInput);
  // Key code 0 leaves the text to carry the character: "=2+3" becomes four press and release
  // pairs, then Return.
  for (QChar c : QString::fromStdString(ALine)) Key(input, 0, QString(c));
  Key(input, Qt::Key_Return, "\r");
}

std::string PluginWindow::ConsoleLog() const { return Plugins->Console().LogText(); }

// A failed evaluation marks the test failed but lets it go on. The console log is read only then,
// and needs Plugins to exist.
std::string PluginWindow::Eval(const std::string& AExpression) const {
  std::string text;
  EXPECT_TRUE(WindowProcess().Engine->EvalToText(AExpression, text)) << AExpression << "\n" << ConsoleLog();
  return text;
}

}  // namespace palimpa::test
