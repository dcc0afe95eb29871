// The platform timer seen by code below the UI layer: an interval, an enabled
// flag and a handler. The UI half of the platform layer supplies a message-loop
// implementation; tests use TManualTimer (manual_timer.h).
#pragma once

#include <functional>
#include <memory>

namespace palimpa {

class TTimer {
 public:
  virtual ~TTimer() = default;

  // Interval in milliseconds; 0 means "as soon as the message loop is idle".
  // Changing it while enabled restarts the countdown.
  virtual void SetInterval(int AMs) = 0;
  virtual int Interval() const = 0;

  // An enabled timer calls OnTimer once per interval until disabled. The
  // handler may disable, re-arm or change the interval of its own timer.
  virtual void SetEnabled(bool AOn) = 0;
  virtual bool Enabled() const = 0;

  std::function<void()> OnTimer;
};

// How owners of timers get them: the application passes the platform's
// factory down; code given an empty factory falls back to a timer that only
// fires when driven by hand (see manual_timer.h).
using TTimerFactory = std::function<std::unique_ptr<TTimer>()>;

}  // namespace palimpa
