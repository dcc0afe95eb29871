#include "platform/ui/qt_application.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/ui/qt_platform.h"

namespace palimpa {

namespace {

// Qt ends the process (abort) when its platform cannot start, so while the
// application object is made its messages come here: a failure to start
// becomes one plain line and exit status 1; what else it reported is handed
// on once the start went well.
struct TStartMessages {
  const char* Program;
  std::vector<std::pair<QtMsgType, QString>> Held;
};
TStartMessages* gStarting = nullptr;  // set only while the application object is made

void OnStartMessage(QtMsgType AType, const QMessageLogContext&, const QString& AText) {
  if (AType != QtFatalMsg) {
    gStarting->Held.emplace_back(AType, AText);
    return;
  }
  // The platform's own warning says why (no server at that display, no
  // plug-in); the fatal text after it only says that none could start.
  QString reason = QStringLiteral("the window system could not be reached");
  for (auto it = gStarting->Held.rbegin(); it != gStarting->Held.rend(); ++it)
    if (it->first == QtWarningMsg || it->first == QtCriticalMsg) {
      reason = it->second;
      break;
    }
  std::fprintf(stderr, "%s: cannot open a display (%s)\n", gStarting->Program, reason.toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(1);
}

const char* ProgramName(char** argv) {
  const char* p = argv && argv[0] ? argv[0] : "";
  for (const char* c = p; *c; ++c)
    if (*c == '/') p = c + 1;
  return *p ? p : "palimpa";
}

// Qt's choice when nothing names a platform is the X window system, or the
// Wayland one in a Wayland session: without either display variable there
// is nothing to connect to.
void CheckDisplaySet() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "xcb") return;  // another platform (or a list) decides itself
  const bool x = !qEnvironmentVariableIsEmpty("DISPLAY");
  if (platform == "xcb" && !x) throw std::runtime_error("cannot open a display (DISPLAY is not set)");
  if (!x && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    throw std::runtime_error("cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
}

}  // namespace

TQtApplication::TQtApplication(int argc, char** argv, const std::string& AName, bool AHeadless) : FArgc(argc) {
  if (AHeadless) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FApp = std::make_unique<QApplication>(FArgc, argv);
  } else {
    CheckDisplaySet();
    TStartMessages start{ProgramName(argv), {}};
    gStarting = &start;
    const QtMessageHandler previous = qInstallMessageHandler(OnStartMessage);
    FApp = std::make_unique<QApplication>(FArgc, argv);
    qInstallMessageHandler(previous);
    gStarting = nullptr;
    for (const auto& [type, text] : start.Held) qt_message_output(type, QMessageLogContext(), text);
  }
  QApplication::setApplicationName(QString::fromStdString(AName));
  FPlatform = std::make_unique<TQtPlatform>();
}

TQtApplication::~TQtApplication() {
  FPlatform.reset();
  FApp.reset();
}

TPlatformServices TQtApplication::Services() { return FPlatform->Services(); }

std::unique_ptr<TControlHost> TQtApplication::ShowWindow(TControl& AControl, const std::string& ATitle, int AWidth,
                                                         int AHeight) {
  std::unique_ptr<TControlHost> host = FPlatform->CreateHost(AControl);
  QWidget* window = TQtPlatform::HostWidget(*host);
  window->setWindowTitle(QString::fromStdString(ATitle));
  window->resize(AWidth, AHeight);
  window->show();
  host->SetFocus();
  return host;
}

int TQtApplication::Run() { return QApplication::exec(); }

void TQtApplication::ProcessEvents(int ATimes) {
  for (int i = 0; i < ATimes; ++i) QApplication::processEvents();
}

bool TQtApplication::SaveWindowPicture(TControlHost& AHost, const std::string& APath) {
  const QImage picture = TQtPlatform::HostWidget(AHost)->grab().toImage();
  return picture.save(QString::fromStdString(APath), "PNG");
}

}  // namespace palimpa
