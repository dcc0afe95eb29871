// The start-up trace. With PALIMPA_TRACE_STARTUP=1 each start-up step prints
// the milliseconds since the trace began to the standard error stream; once
// the current editor has painted its first screen and the message loop is
// next idle, the "interactive" step prints, then the run's counters of
// settings work and the peak memory. With PALIMPA_TRACE_STARTUP=exit the
// program then ends at once (nothing is saved: the benchmarks' way to time
// a start to the moment a user could type).
#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace palimpa {

enum class TStartupTraceMode { Off, Print, PrintAndExit };

// The mode the environment asks for.
TStartupTraceMode StartupTraceModeFromEnvironment();

class TStartupTrace {
 public:
  explicit TStartupTrace(TStartupTraceMode AMode = StartupTraceModeFromEnvironment());
  bool On() const { return FMode != TStartupTraceMode::Off; }
  void Step(const char* AName) const;
  // Prints the counters and the peak memory ("startup counter ..." lines).
  void Counters() const;
  // After AWidget's first paint (none: at once), on the next idle turn of
  // the message loop: the "interactive" step and the counters, then
  // AExit when the mode says so. Nothing when the trace is off.
  void ArmInteractive(QWidget* AWidget, std::function<void()> AExit) const;

 private:
  TStartupTraceMode FMode;
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

}  // namespace palimpa
