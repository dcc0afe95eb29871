// A timer that never fires on its own: tests (and code with no message loop)
// call Fire() to run one tick as the message loop would.
#pragma once

#include "platform/base/timer.h"

namespace palimpa {

class TManualTimer final : public TTimer {
 public:
  void SetInterval(int AMs) override { FInterval = AMs < 0 ? 0 : AMs; }
  int Interval() const override { return FInterval; }
  void SetEnabled(bool AOn) override { FEnabled = AOn; }
  bool Enabled() const override { return FEnabled; }

  // Runs the handler once when enabled, as one elapsed interval would.
  // Returns whether the handler ran.
  bool Fire() {
    if (!FEnabled || !OnTimer) return false;
    ++FFireCount;
    auto handler = OnTimer;  // the handler may replace OnTimer while running
    handler();
    return true;
  }

  // Fires until the timer is disabled or AMaxTicks ticks ran; returns the
  // number of ticks.
  int FireUntilIdle(int AMaxTicks = 1000000) {
    int n = 0;
    while (n < AMaxTicks && Fire()) ++n;
    return n;
  }

  int FireCount() const { return FFireCount; }

  static TTimerFactory Factory() {
    return [] { return std::make_unique<TManualTimer>(); };
  }

 private:
  int FInterval = 1000;
  bool FEnabled = false;
  int FFireCount = 0;
};

}  // namespace palimpa
