// The start-up trace and its "interactive" moment.
#include "app/window/startup_trace.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/settings/startup_counters.h"

namespace palimpa {

namespace {

// The peak resident memory of the process in kB, 0 where unknown.
long PeakKilobytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// Waits for the watched widget's first paint, then for the loop to be idle.
class TFirstPaintWatch final : public QObject {
 public:
  TFirstPaintWatch(QWidget& AWidget, std::function<void()> AThen) : QObject(&AWidget), FThen(std::move(AThen)) {
    AWidget.installEventFilter(this);
  }
  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint && !FSeen) {
      FSeen = true;
      // After the paint is done and whatever it posted has run.
      QTimer::singleShot(0, AObject, FThen);
    }
    return false;
  }

 private:
  std::function<void()> FThen;
  bool FSeen = false;
};

}  // namespace

TStartupTraceMode StartupTraceModeFromEnvironment() {
  const char* v = std::getenv("PALIMPA_TRACE_STARTUP");
  if (!v) return TStartupTraceMode::Off;
  if (std::strcmp(v, "exit") == 0) return TStartupTraceMode::PrintAndExit;
  return v[0] == '1' ? TStartupTraceMode::Print : TStartupTraceMode::Off;
}

TStartupTrace::TStartupTrace(TStartupTraceMode AMode) : FMode(AMode) {}

void TStartupTrace::Step(const char* AName) const {
  if (!On()) return;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FStart).count();
  std::fprintf(stderr, "startup %9.3f ms  %s\n", ms, AName);
}

void TStartupTrace::Counters() const {
  if (!On()) return;
  std::istringstream lines(StartupCounters().Report());
  for (std::string line; std::getline(lines, line);) std::fprintf(stderr, "startup counter %s\n", line.c_str());
  std::fprintf(stderr, "startup counter peak_kb %ld\n", PeakKilobytes());
  std::fflush(stderr);
}

void TStartupTrace::ArmInteractive(QWidget* AWidget, std::function<void()> AExit) const {
  if (!On()) return;
  auto interactive = [this, AExit = std::move(AExit)] {
    Step("interactive");
    Counters();
    if (FMode == TStartupTraceMode::PrintAndExit && AExit) AExit();
  };
  // A hidden widget never paints.
  if (AWidget && AWidget->isVisible())
    new TFirstPaintWatch(*AWidget, interactive);
  else
    QTimer::singleShot(0, interactive);
}

}  // namespace palimpa
