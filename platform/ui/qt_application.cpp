#include "platform/ui/qt_application.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "platform/ui/qt_platform.h"

namespace palimpa {

TQtApplication::TQtApplication(int argc, char** argv, const std::string& AName, bool AHeadless) : FArgc(argc) {
  if (AHeadless) qputenv("QT_QPA_PLATFORM", "offscreen");
  FApp = std::make_unique<QApplication>(FArgc, argv);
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
