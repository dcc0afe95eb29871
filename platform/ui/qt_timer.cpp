#include "platform/ui/qt_timer.h"

#include <algorithm>

namespace palimpa {

namespace {
constexpr int cDefaultIntervalMs = 1000;  // as a freshly made platform timer
}

TQtTimer::TQtTimer() {
  FTimer.setInterval(cDefaultIntervalMs);
  FTimer.setTimerType(Qt::CoarseTimer);
  QObject::connect(&FTimer, &QTimer::timeout, [this] {
    if (!OnTimer) return;
    auto Handler = OnTimer;  // the handler may replace OnTimer while running
    Handler();
  });
}

void TQtTimer::SetInterval(int AMs) {
  AMs = std::max(AMs, 0);
  bool Active = FTimer.isActive();
  FTimer.setInterval(AMs);
  if (Active) FTimer.start();  // restart the countdown with the new interval
}

void TQtTimer::SetEnabled(bool AOn) {
  if (AOn == FTimer.isActive()) return;
  if (AOn)
    FTimer.start();
  else
    FTimer.stop();
}

}  // namespace palimpa
