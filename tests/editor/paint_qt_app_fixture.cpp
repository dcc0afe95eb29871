#include <QApplication>
#include <QFontDatabase>
#include <cstdio>

#include "paint_qt_app.h"
#include "tests/support/qt_test_app.h"

namespace palimpa::test {

namespace {
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
}

QApplication& PaintTestApplication() {
  static QApplication* App = [] {
    QApplication* app = &TestApplication();
    if (QFontDatabase::addApplicationFont(kFontFile) < 0)
      std::fprintf(stderr, "editor_tests: cannot load %s (install fonts-dejavu-core)\n", kFontFile);
    return app;
  }();
  return *App;
}

}  // namespace palimpa::test
