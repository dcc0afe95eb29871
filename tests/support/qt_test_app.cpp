#include "tests/support/qt_test_app.h"

#include <QApplication>

namespace palimpa::test {

QApplication& TestApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int Argc = 1;
  static char Name[] = "palimpa_tests";
  static char* Argv[] = {Name, nullptr};
  // Never destroyed: at exit Qt's own globals (input devices made by
  // synthetic events) are torn down in an order that a destroyed
  // application would trip over. The pointer keeps it reachable.
  static QApplication* App = new QApplication(Argc, Argv);
  return *App;
}

}  // namespace palimpa::test
