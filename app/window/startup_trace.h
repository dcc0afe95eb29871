// The start-up trace. With PALIMPA_TRACE_STARTUP=1 each start-up step prints
// the milliseconds since the trace began to the standard error stream; once
// the current editor has painted its first screen and the message loop is
// next idle, the "interactive" step prints, then the run's counters of
// settings work and the peak memory; "parsed" follows once the current
// document's lexer has parsed all of it and that is painted. With
// PALIMPA_TRACE_STARTUP=exit the program then ends at once (nothing is
// saved: the benchmarks' way to time a start).
#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace palimpa {

class TKwAdapterVandor;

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
  // the message loop: the "interactive" step and the counters. With
  // AAdapter (the current document's) after its lexer's first whole parse
  // and the paint that shows it, on the next idle turn: the "parsed" step
  // (at once after "interactive" when the parse was done before; never
  // without a lexer). After both, AExit when the mode says so. Nothing when
  // the trace is off.
  void ArmInteractive(QWidget* AWidget, TKwAdapterVandor* AAdapter, std::function<void()> AExit) const;

 private:
  TStartupTraceMode FMode;
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

}  // namespace palimpa
