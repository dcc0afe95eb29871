// Scripting modal dialogs in tests: work run on the next modal dialog of a
// kind once its loop runs, and key presses as the user types them.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace palimpa::test {

// Runs AWork on the next visible modal dialog of type T (polled from the
// event loop, so it runs inside the dialog's own loop).
template <class T>
void OnNextModalOf(std::function<void(T&)> AWork) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, AWork] {
    auto* modal = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    AWork(*modal);
  });
  poll->start(0);
}

inline void SendKey(QWidget* ATarget, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier,
                    const QString& AText = {}) {
  QKeyEvent press(QEvent::KeyPress, AKey, AMods, 0, 0, 0, AText);
  QApplication::sendEvent(ATarget, &press);
  QKeyEvent release(QEvent::KeyRelease, AKey, AMods, 0, 0, 0, AText);
  QApplication::sendEvent(ATarget, &release);
}

}  // namespace palimpa::test
