#include "qt_app.h"

#include <QApplication>

namespace palimpa::test {

QApplication& TestApplication() {
  static int Argc = 1;
  static char Name[] = "platform_tests";
  static char* Argv[] = {Name, nullptr};
  static QApplication App(Argc, Argv);
  return App;
}

}  // namespace palimpa::test
