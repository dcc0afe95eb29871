// The message loop as seen by long-running work (parsing, waiting for a
// parse): handle pending events, and learn whether the application is
// terminating so the loop can stop.
#pragma once

#include <functional>

namespace palimpa {

class TMessagePump {
 public:
  virtual ~TMessagePump() = default;
  // Handles the events waiting now and returns; never blocks.
  virtual void ProcessMessages() = 0;
  virtual bool Terminated() const = 0;
  virtual void Terminate() = 0;
};

// A pump with no events: counts the calls; tests may hook each call.
class TManualPump final : public TMessagePump {
 public:
  void ProcessMessages() override {
    ++FCalls;
    if (OnProcess) OnProcess();
  }
  bool Terminated() const override { return FTerminated; }
  void Terminate() override { FTerminated = true; }
  int Calls() const { return FCalls; }
  // Runs on every ProcessMessages call, as an event arriving meanwhile would.
  std::function<void()> OnProcess;

 private:
  int FCalls = 0;
  bool FTerminated = false;
};

}  // namespace palimpa
