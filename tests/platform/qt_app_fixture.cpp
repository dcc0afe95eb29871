#include "qt_app.h"

#include <QApplication>

namespace palimpa::test {

QApplication& TestApplication() {
  static int Argc = 1;
  static char Name[] = "platform_tests";
  static char* Argv[] = {Name, nullptr};
  // Never destroyed: at exit Qt's own globals (input devices made by
  // synthetic events) are torn down in an order that a destroyed
  // application would trip over. The pointer keeps it reachable.
  static QApplication* App = new QApplication(Argc, Argv);
  return *App;
}

}  // namespace palimpa::test
