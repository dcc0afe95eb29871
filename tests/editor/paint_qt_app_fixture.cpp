#include "paint_qt_app.h"

#include <QApplication>
#include <QFontDatabase>

#include <cstdio>

namespace palimpa::test {

namespace {
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
}

QApplication& PaintTestApplication() {
  static QApplication* App = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int Argc = 1;
    static char Name[] = "editor_tests";
    static char* Argv[] = {Name, nullptr};
    // Never destroyed: Qt's globals go down in an order a destroyed
    // application would trip over at exit.
    auto* app = new QApplication(Argc, Argv);
    if (QFontDatabase::addApplicationFont(kFontFile) < 0)
      std::fprintf(stderr, "editor_tests: cannot load %s (install fonts-dejavu-core)\n", kFontFile);
    return app;
  }();
  return *App;
}

}  // namespace palimpa::test
