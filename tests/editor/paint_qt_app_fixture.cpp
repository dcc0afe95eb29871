#include <QApplication>
#include <QFontDatabase>
#include <cstdio>

#include "paint_qt_app.h"
#include "tests/support/qt_test_app.h"

namespace palimpa::test {

namespace {
constexpr const char* kFontFile = PALIMPA_TEST_FONT_DIR "/DejaVuSansMono.ttf";
}

QApplication& PaintTestApplication() {
  static QApplication* App = [] {
    // Before the application (and with it fontconfig) starts: only the font
    // files of tests/fonts exist for this process, also for fallbacks.
    qputenv("FONTCONFIG_FILE", PALIMPA_TEST_FONTS_CONF);
    QApplication* app = &TestApplication();
    if (QFontDatabase::addApplicationFont(kFontFile) < 0)
      std::fprintf(stderr, "editor_tests: cannot load %s\n", kFontFile);
    return app;
  }();
  return *App;
}

}  // namespace palimpa::test
