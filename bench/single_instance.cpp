// A second start while the editor runs: the program from launch to exit,
// and from launch to the files reaching the first instance, beside the same
// program's "--help" launch to exit measured in the same run.
//
// The first instance is this process (the listener the window uses); the
// second starts are the real program in portable mode in a folder of its
// own, with the single-instance option on.
#include "app/window/single_instance.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 30;

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

std::string MakeFolder(const char* AName) {
  std::string t = (std::filesystem::temp_directory_path() / AName).string() + "_XXXXXX";
  if (!::mkdtemp(t.data())) std::exit(1);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string base = MakeFolder("palimpa_bench_base"), runtime = MakeFolder("palimpa_bench_run");
  const std::string program = base + "/palimpa";
  std::error_code ec;
  std::filesystem::create_hard_link(PALIMPA_APP_PATH, program, ec);
  if (ec) std::filesystem::copy_file(PALIMPA_APP_PATH, program);
  std::filesystem::create_directories(base + "/data/lexlib");
  std::filesystem::create_directories(base + "/settings");
  std::ofstream(base + "/settings/user.json") << "{\"ui_one_instance\": true}\n";
  std::ofstream(base + "/note.txt") << "text\n";

  palimpa::TSingleInstanceSetup setup;
  setup.Folder = runtime;
  palimpa::TSingleInstance first(setup);
  if (first.TryHandOver({}) || !first.Listen()) {
    std::fprintf(stderr, "cannot listen in %s\n", runtime.c_str());
    return 1;
  }
  QElapsedTimer clock;
  QEventLoop loop;
  qint64 received = -1;
  first.SetOnOtherInstance([&](const palimpa::THandOverMessage&) {
    received = clock.nsecsElapsed();
    loop.quit();
  });

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // Launch to exit of the program with AArgs, in ms; the hand-over's
  // arrival (ms after the launch) into AReceived when asked for.
  auto launch = [&](const QStringList& AArgs, double* AReceived, const std::string& AProgram = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(base));
    received = -1;
    clock.start();
    p.start(QString::fromStdString(AProgram.empty() ? program : AProgram), AArgs);
    // The first instance's answer goes out from this loop, so it runs while
    // the second start waits for it.
    QObject::connect(&p, &QProcess::finished, &loop, [&] {
      if (!AReceived || received >= 0) loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    while (p.state() != QProcess::NotRunning || (AReceived && received < 0)) {
      loop.exec();
      if (clock.elapsed() > 10000) break;
    }
    const double ended = clock.nsecsElapsed() / 1e6;
    p.waitForFinished(1000);
    if (AReceived) *AReceived = received / 1e6;
    return ended;
  };
  std::vector<double> spawn, help, handOver, arrival;
  for (int i = 0; i < kRuns; ++i) {
    spawn.push_back(launch({}, nullptr, "/bin/true"));
    help.push_back(launch({"--help"}, nullptr));
    double got = 0;
    handOver.push_back(launch({"note.txt:2"}, &got));
    arrival.push_back(got);
  }
  std::printf("second start, median of %d runs (same-run reference: palimpa --help launch to exit)\n", kRuns);
  std::printf("  /bin/true, launch to exit (process floor):  %7.2f ms\n", Median(spawn));
  std::printf("  palimpa --help, launch to exit:             %7.2f ms\n", Median(help));
  std::printf("  palimpa FILE handing over, launch to exit:  %7.2f ms  (target <= 50 ms)\n", Median(handOver));
  std::printf("  launch to the first instance's callback:    %7.2f ms  (target <= 50 ms)\n", Median(arrival));
  std::filesystem::remove_all(base, ec);
  std::filesystem::remove_all(runtime, ec);
  return 0;
}
