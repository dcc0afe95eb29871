/*
 * Runs pending Qt events on request and keeps a flag that ends the caller's loop; once set,
 * nothing here resets it.
 */
#include "platform/ui/qt_message_pump.h"

#include <QCoreApplication>

namespace palimpa {

TQtMessagePump::TQtMessagePump() {
  if (QCoreApplication* App = QCoreApplication::instance())
    FQuitConnection = QObject::connect(App, &QCoreApplication::aboutToQuit, [this] { FTerminated = true; });
}

// The lambda captures this, so the connection must not outlive the pump.
TQtMessagePump::~TQtMessagePump() { QObject::disconnect(FQuitConnection); }

void TQtMessagePump::ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TQtMessagePump::Terminate() {
  FTerminated = true;
  if (QCoreApplication::instance()) QCoreApplication::quit();
}

}  // namespace palimpa
