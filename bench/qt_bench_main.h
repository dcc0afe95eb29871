// The main of a benchmark that needs a Qt application: offscreen unless
// the environment names a platform, the benchmarks registered by ARegister.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

namespace palimpa::bench {

inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& ARegister) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  ARegister();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace palimpa::bench
