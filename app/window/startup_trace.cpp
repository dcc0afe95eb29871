// The start-up trace and its "interactive" and "parsed" moments.
#include "app/window/startup_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/settings/startup_counters.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/client_analyzer.h"

namespace palimpa {

namespace {

// The peak resident memory of the process in kB, 0 where unknown.
long PeakKilobytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// The moments after the start: the current editor's first paint, then the
// next idle turn ("interactive"); with a lexer, its first whole parse, then
// the paint that shows it and the next idle turn ("parsed").
class TStartupWatch final : public QObject {
 public:
  TStartupWatch(QObject& AParent, QWidget* AWidget, TKwAdapterVandor* AAdapter, std::function<void()> AInteractive,
                std::function<void()> AParsed)
      : QObject(&AParent), FInteractive(std::move(AInteractive)), FParsed(std::move(AParsed)) {
    const bool parsed = !AAdapter || !AAdapter->Parser() || AAdapter->Parser()->CompletedOnce();
    if (!parsed)
      FParseDone = AAdapter->ParseDone.Subscribe([this] {
        FParseDone.Reset();
        FWaitParsedPaint = true;
      });
    if (AWidget)
      AWidget->installEventFilter(this);
    else
      QTimer::singleShot(0, this, [this] { Interactive(); });
    FParsedBeforeInteractive = parsed;
  }
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::Paint) return false;
    // After the paint is done and whatever it posted has run.
    if (!FPainted) {
      FPainted = true;
      QTimer::singleShot(0, this, [this] { Interactive(); });
    }
    if (FWaitParsedPaint) {
      FWaitParsedPaint = false;
      QTimer::singleShot(0, this, FParsed);
    }
    return false;
  }

 private:
  void Interactive() {
    FInteractive();
    if (FParsedBeforeInteractive) FParsed();
  }
  std::function<void()> FInteractive, FParsed;
  TKwSubscription FParseDone;
  bool FPainted = false, FWaitParsedPaint = false, FParsedBeforeInteractive = false;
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

void TStartupTrace::ArmInteractive(QWidget* AWidget, TKwAdapterVandor* AAdapter, std::function<void()> AExit) const {
  if (!On()) return;
  // Both moments are told; the program ends after the later one.
  auto done = std::make_shared<int>(0);
  auto then = [this, done, AExit = std::move(AExit)] {
    if (++*done == 2 && FMode == TStartupTraceMode::PrintAndExit && AExit) AExit();
  };
  auto interactive = [this, then] {
    Step("interactive");
    Counters();
    then();
  };
  // Without a lexer there is no parse to tell of.
  auto parsed = [this, then, told = AAdapter != nullptr] {
    if (told) Step("parsed");
    then();
  };
  // A hidden widget never paints.
  QWidget* widget = AWidget && AWidget->isVisible() ? AWidget : nullptr;
  new TStartupWatch(widget ? static_cast<QObject&>(*widget) : *QCoreApplication::instance(), widget, AAdapter,
                    interactive, parsed);
}

}  // namespace palimpa
