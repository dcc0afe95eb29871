// Pictures of the plug-in host's windows, drawn without a display: the
// console after a few lines ran in Python, and the plug-in menu dialog with a
// filter typed (one-line and two-line rows). For looking at them before the
// main window hosts them.
//
//   palimpa-plugin-pictures OUTPUT_FOLDER [--base FOLDER] [--pylib LIBRARY]
#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/settings/app_theme.h"
#include "platform/ui/qt_control_host.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/plugin_host.h"
#include "plugins/engine/py_engine.h"
#include "plugins/engine/py_library.h"
#include "plugins/engine/quiet_host_app.h"
#include "plugins/host/console_form.h"
#include "plugins/host/menu_api_binding.h"
#include "plugins/host/menu_api_dialog.h"

namespace palimpa {
namespace {

// Starts the plug-in host with a console form, then either saves pictures or, with --show, leaves
// the console open for use. For the pictures, key events are sent to the forms as if typed, and
// each form is then drawn into a PNG file. Host output reaches the console through this class's
// pointer; lines that come while it is null are dropped.
class TPictureApp : public TQuietHostApp {
 public:
  TfmConsole* Console = nullptr;
  void ConsoleAddLine(const std::string& line) override {
    if (Console) Console->DoAddLine(line);
  }
};

// False when the PNG cannot be written, for instance because the output folder does not exist: it
// is not created here.
bool Save(QWidget& AWidget, const std::string& APath) {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  (void)AWidget.grab();  // the first paint lays the controls out
  QApplication::processEvents();
  if (AWidget.grab().save(QString::fromStdString(APath), "PNG")) return true;
  std::fprintf(stderr, "palimpa-plugin-pictures: cannot write %s\n", APath.c_str());
  return false;
}

// Key events need a QWidget, so the form's children are searched for the one that hosts the
// control; if none does, nothing is typed. sendEvent delivers at once, so the text has been
// handled on return.
void TypeInto(TControl& AControl, QWidget& AForm, const QString& AText, int AFinalKey = 0) {
  for (QWidget* w : AForm.findChildren<QWidget*>())
    if (auto* cw = dynamic_cast<TQtControlWidget*>(w); cw && cw->Host() && cw->Host()->Control() == &AControl) {
      for (QChar c : AText) {
        // The key code is 0 and the character travels in the event's text: "=2+3" makes four
        // presses.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
      }
      if (AFinalKey) {
        QKeyEvent press(QEvent::KeyPress, AFinalKey, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &press);
      }
    }
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: palimpa-plugin-pictures OUTPUT_FOLDER|--show [--base FOLDER] [--pylib LIBRARY]\n");
    return 2;
  }
  const std::string out = argv[1];
  std::string base = std::filesystem::current_path().string();
  std::string pylib = DefaultPythonLibrary();
  // Options are read as pairs from argument 2 on; a last option without a value is ignored, so
  // "OUT --base" keeps the current folder.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--base") base = argv[i + 1];
    if (option == "--pylib") pylib = argv[i + 1];
  }
  const bool show = out == "--show";
  // Must come before QApplication is constructed, which picks its platform plug-in then.
  if (!show) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  TQtPlatform platform;
  ThemeInitDefault(AppTheme);

  TPictureApp app;
  TPythonEngine engine;
  THandleRegistry handles;
  TfmConsole console(platform);
  // Set before Python starts, so that lines added during start-up and plug-in loading are shown
  // too.
  app.Console = &console;
  TPluginHost host(app, engine, handles, base + "/py");
  host.LoadPythonEngine(pylib);
  host.LoadPlugins();
  ConnectConsole(console, host);
  console.resize(760, 300);
  console.show();
  if (show) {
    console.setWindowTitle(QStringLiteral("Console"));
    ServeDlgMenu(engine.ApiModule(), [&](const std::string& AText, bool AMultiline, int AInitial) {
      return DoDialogMenuApi(platform, &console, AText, AMultiline, AInitial, console.mapToGlobal(QPoint(40, 20)));
    });
    return qtApp.exec();
  }
  // The division by zero and exit(3) come before the last two lines, so the picture shows whether
  // the console still runs code after them.
  for (const char* line : {"=2+3", "import sys; print(sys.version_info[:2])", "for i in range(3): print('line', i)",
                           "print('tab\\there')", "1/0", "exit(3)", "x = 'still running'", "=x"})
    TypeInto(console.edConsoleInput, console, QString::fromUtf8(line), Qt::Key_Return);
  // No final key: this line stays in the input field, unsent, for the picture.
  TypeInto(console.edConsoleInput, console, QStringLiteral("=len('abc')"));
  bool ok = Save(console, out + "/console.png");

  for (bool multiline : {false, true}) {
    TfmMenuApi menu(platform);
    menu.Items.SetText(
        "Open file\tCtrl+O\nClose tab\tCtrl+W\nOpen recent\nSave all\tCtrl+Shift+S\nOptions\nCopy full path\n");
    menu.SetMultiline(multiline);
    menu.show();
    TypeInto(menu.edit, menu, QStringLiteral("op"));
    // Save stands before "&& ok", so the second picture is still tried when an earlier one failed;
    // one failure is enough for exit code 1.
    ok = Save(menu, out + (multiline ? "/menu_two_lines.png" : "/menu.png")) && ok;
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) { return palimpa::Run(argc, argv); }
