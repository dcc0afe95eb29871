// Timers that a bench drives itself, for the adapter's and the parser's
// background work run back to back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/timer.h"

namespace palimpa::bench {

// Timers on a clock of their own that the bench runs: an enabled timer is
// due its interval after it was enabled or last fired, and FireOne runs the
// one due first at once (the waits of an idle message loop cost nothing).
class TBenchTimers {
 public:
  class TTimerItem final : public TTimer {
   public:
    explicit TTimerItem(TBenchTimers& AOwner) : FOwner(AOwner) { FOwner.FItems.push_back(this); }
    ~TTimerItem() override { std::erase(FOwner.FItems, this); }
    void SetInterval(int AMs) override {
      FInterval = std::max(AMs, 0);
      if (FEnabled) Arm();
    }
    int Interval() const override { return FInterval; }
    void SetEnabled(bool AOn) override {
      if (AOn && !FEnabled) Arm();
      FEnabled = AOn;
    }
    bool Enabled() const override { return FEnabled; }
    void Arm() {
      Due = FOwner.FNow + FInterval;
      Sequence = ++FOwner.FSequence;
    }

    int64_t Due = 0, Sequence = 0;

   private:
    TBenchTimers& FOwner;
    int FInterval = 1000;
    bool FEnabled = false;
  };

  TTimerFactory Factory() {
    return [this] { return std::make_unique<TTimerItem>(*this); };
  }
  // False when no timer is enabled.
  bool FireOne() {
    TTimerItem* next = nullptr;
    for (TTimerItem* t : FItems)
      if (t->Enabled() && (!next || t->Due < next->Due || (t->Due == next->Due && t->Sequence < next->Sequence)))
        next = t;
    if (!next) return false;
    FNow = std::max(FNow, next->Due);
    next->Arm();
    if (next->OnTimer) {
      auto handler = next->OnTimer;
      handler();
    }
    return true;
  }

 private:
  std::vector<TTimerItem*> FItems;
  int64_t FNow = 0, FSequence = 0;
};

}  // namespace palimpa::bench
