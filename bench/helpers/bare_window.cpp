// The floor of a window start: a bare QApplication and an empty QMainWindow,
// shown; once it has painted and the message loop is next idle it prints
// "interactive" to the standard error stream, as the program's start-up
// trace does, and ends.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

namespace {

class TFloorWindow final : public QMainWindow {
 protected:
  bool event(QEvent* AEvent) override {
    const bool r = QMainWindow::event(AEvent);
    if (AEvent->type() == QEvent::Paint && !FPainted) {
      FPainted = true;
      QTimer::singleShot(0, [] {
        std::fprintf(stderr, "startup interactive\n");
        QApplication::quit();
      });
    }
    return r;
  }

 private:
  bool FPainted = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TFloorWindow window;
  window.resize(1000, 700);
  window.show();
  return app.exec();
}
