// The platform timer on the Qt message loop.
#pragma once

#include <QTimer>

#include "platform/base/timer.h"

namespace palimpa {

class TQtTimer final : public TTimer {
 public:
  TQtTimer();
  void SetInterval(int AMs) override;
  int Interval() const override { return FTimer.interval(); }
  void SetEnabled(bool AOn) override;
  bool Enabled() const override { return FTimer.isActive(); }

  static TTimerFactory Factory() {
    return [] { return std::make_unique<TQtTimer>(); };
  }

 private:
  QTimer FTimer;
};

}  // namespace palimpa
