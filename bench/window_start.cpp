// The main window's start and a big file opened through it, each figure
// beside a reference measured the same way in the same run. Every launch is
// the real program in a fresh process, in portable mode in a base folder of
// its own with the shipped lexers, run with PALIMPA_TRACE_STARTUP=exit: the
// program ends once the current editor has painted its first screen and the
// message loop is next idle ("interactive", with its counters and peak
// memory) and, with a lexer, once that document is parsed and painted
// ("parsed"). Times run from the launch to the arrival of those lines.
//
//   - time to interactive, offscreen and under a private Xvfb: the floor (a
//     bare QApplication with an empty QMainWindow, shown to idle), the
//     window without files, with 5 files, with a session of 20 tabs;
//   - a big file (bench/big_text.h) opened from the command line beside an
//     empty file: the time to the first painted screen and the peak memory.
//
// Usage: bench_window_start [RUNS [MEGABYTES]] (default 11 runs, 100 MB; the
// big file gets a third of the runs, at least 3). Medians; the machine is
// shared, so the scenarios take turns run by run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/documents/session_file.h"
#include "big_text.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

struct TLaunch {
  double Interactive = -1;  // seconds from the launch to the "interactive" line
  double Parsed = -1;       // and to the "parsed" line
  double PeakBytes = -1;    // the peak resident memory it printed; -1: none
  std::map<std::string, std::string> Counters;
};

// Runs the program with the variables of AEnv set (no display or platform
// of our own) and reads its trace.
TLaunch Launch(const std::vector<std::string>& AArgs, const std::vector<std::string>& AEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e, name = v.substr(0, v.find('='));
    if (name == "DISPLAY" || name == "QT_QPA_PLATFORM" || name == "PALIMPA_TRACE_STARTUP" || name == "WAYLAND_DISPLAY")
      continue;
    env.push_back(v);
  }
  env.insert(env.end(), AEnv.begin(), AEnv.end());
  env.push_back("PALIMPA_TRACE_STARTUP=exit");
  int err[2];
  if (pipe(err) != 0) std::exit(1);
  std::vector<char*> argv, envp;
  for (const std::string& a : AArgs) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // Spawned, not forked: the child does not start as a copy of this
  // process, whose size would then count in its time.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  posix_spawn_file_actions_addclose(&actions, err[1]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto t = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) std::exit(1);
  posix_spawn_file_actions_destroy(&actions);
  close(err[1]);
  TLaunch r;
  std::string pending;
  char buf[4096];
  // A start that never gets there (no paint, a hang) is ended, not waited for.
  constexpr int kGiveUpMs = 60'000;
  pollfd readable{err[0], POLLIN, 0};
  for (ssize_t n; poll(&readable, 1, kGiveUpMs) > 0 && (n = read(err[0], buf, sizeof buf)) > 0;) {
    pending.append(buf, size_t(n));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
      const std::string line = pending.substr(0, nl);
      if (line.rfind("startup ", 0) != 0) continue;
      if (r.Interactive < 0 && line.size() >= 11 && line.compare(line.size() - 11, 11, "interactive") == 0)
        r.Interactive = SecondsSince(t);
      if (r.Parsed < 0 && line.size() >= 7 && line.compare(line.size() - 7, 7, " parsed") == 0)
        r.Parsed = SecondsSince(t);
      if (line.rfind("startup counter ", 0) == 0) {
        const std::string rest = line.substr(16);
        const size_t space = rest.rfind(' ');
        // "read N path" lines keep their count with the path as the key.
        if (rest.rfind("read ", 0) == 0) {
          const size_t sp = rest.find(' ', 5);
          r.Counters["read " + rest.substr(sp + 1)] = rest.substr(5, sp - 5);
        } else if (space != std::string::npos) {
          r.Counters[rest.substr(0, space)] = rest.substr(space + 1);
        }
      }
    }
  }
  close(err[0]);
  // Its output is closed or stalled: it ends by itself, or is ended.
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 500 && (done = waitpid(pid, &status, WNOHANG)) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || r.Interactive < 0) {
    std::fprintf(stderr, "bench_window_start: %s did not reach an interactive window\n", AArgs[0].c_str());
    std::exit(1);
  }
  // As the process tells it: the kernel's figure for a child also holds
  // what it was before its program was loaded.
  if (r.Counters.count("peak_kb")) r.PeakBytes = std::atof(r.Counters["peak_kb"].c_str()) * 1024;
  return r;
}

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

std::string MakeFolder(const char* AName) {
  std::string t = (fs::temp_directory_path() / AName).string() + "_XXXXXX";
  if (!::mkdtemp(t.data())) std::exit(1);
  return t;
}

// A portable program folder: the program linked in, the shipped data from
// the build tree beside the real program, an empty options file.
std::string MakeBase(const std::string& AFolder) {
  const fs::path real = PALIMPA_APP_PATH;
  std::error_code ec;
  fs::create_hard_link(real, AFolder + "/palimpa", ec);
  if (ec) fs::copy_file(real, AFolder + "/palimpa");
  fs::copy(real.parent_path() / "data", AFolder + "/data", fs::copy_options::recursive);
  fs::create_directories(AFolder + "/settings");
  std::ofstream(AFolder + "/settings/user.json") << "{}\n";
  return AFolder + "/palimpa";
}

// Source files of the kinds the shipped lexers colour, about 40 kB each.
std::vector<std::string> MakeSources(const std::string& AFolder, int ACount) {
  static const char* const kExt[] = {"cpp", "py", "js", "json", "md", "html", "css", "go", "rs", "sh"};
  std::vector<std::string> r;
  const std::string text = palimpa::MakeCodeLikeText(40'000);
  for (int i = 0; i < ACount; ++i) {
    r.push_back(AFolder + "/file" + std::to_string(i) + "." + kExt[i % std::size(kExt)]);
    palimpa::WriteFile(r.back(), text);
  }
  return r;
}

// A private X server on a display of the :200-:299 range nobody uses.
class TXvfb {
 public:
  TXvfb() {
    for (int tries = 0; tries < 100; ++tries) {
      const int n = 200 + int(getpid() + tries) % 100;
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (fs::exists(lock) || fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      FDisplay = ":" + std::to_string(n);
      break;
    }
    if (FDisplay.empty()) return;
    FPid = fork();
    if (FPid == 0) {
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      execlp("Xvfb", "Xvfb", FDisplay.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + FDisplay.substr(1);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(socket)) Stop();
  }
  ~TXvfb() { Stop(); }
  bool Running() const { return FPid > 0; }
  const std::string& Display() const { return FDisplay; }

 private:
  void Stop() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
    FPid = -1;
  }
  std::string FDisplay;
  pid_t FPid = -1;
};

struct TScenario {
  const char* Name;
  std::vector<std::string> Args;
  std::vector<double> Times, Parsed, Peaks;
  TLaunch Last;
};

void RunScenarios(const char* ATitle, std::vector<TScenario>& AScenarios, const std::vector<std::string>& AEnv,
                  int ARuns, double ATargetMs) {
  for (int i = 0; i < ARuns; ++i)
    for (TScenario& s : AScenarios) {
      s.Last = Launch(s.Args, AEnv);
      s.Times.push_back(s.Last.Interactive);
      s.Parsed.push_back(s.Last.Parsed);
      s.Peaks.push_back(s.Last.PeakBytes);
    }
  const double floor = Median(AScenarios[0].Times);
  std::printf("%s (medians of %d launches)\n", ATitle, ARuns);
  for (const TScenario& s : AScenarios) {
    const double t = Median(s.Times);
    std::printf("  %-40s %8.1f ms  %+8.1f ms over the floor", s.Name, t * 1e3, (t - floor) * 1e3);
    if (&s == &AScenarios[2]) std::printf("  target <= %+.0f ms", ATargetMs);
    if (Median(s.Peaks) > 0) std::printf("  peak %6.1f MB", Median(s.Peaks) / 1e6);
    if (Median(s.Parsed) > 0) std::printf("  parsed and painted at %.1f ms", Median(s.Parsed) * 1e3);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  const double mb = argc > 2 ? std::atof(argv[2]) : 100;
  const std::string base = MakeFolder("palimpa_bench_start");
  const std::string program = MakeBase(base);
  fs::create_directories(base + "/five");
  const std::vector<std::string> five = MakeSources(base + "/five", 5);

  // The session base: the same program, 20 file tabs in two groups.
  const std::string sessionBase = MakeFolder("palimpa_bench_session");
  const std::string sessionProgram = MakeBase(sessionBase);
  fs::create_directories(sessionBase + "/tabs");
  palimpa::TSessionData session;
  session.Groups.Mode = 2;
  int number = 0;
  for (const std::string& f : MakeSources(sessionBase + "/tabs", 20)) {
    palimpa::TSessionTab t;
    t.Number = number;
    t.File = f;
    t.Group = number++ < 10 ? 1 : 2;
    session.Tabs.push_back(t);
  }
  palimpa::WriteSessionFile(sessionBase + "/settings/history session.json", session);

  auto scenarios = [&] {
    std::vector<TScenario> s;
    s.push_back({"floor: bare QApplication + QMainWindow", {PALIMPA_FLOOR_PATH}, {}, {}, {}, {}});
    s.push_back({"palimpa, no files", {program}, {}, {}, {}, {}});
    std::vector<std::string> withFive = {program};
    withFive.insert(withFive.end(), five.begin(), five.end());
    s.push_back({"palimpa, 5 files", withFive, {}, {}, {}, {}});
    s.push_back({"palimpa, session of 20 tabs", {sessionProgram}, {}, {}, {}, {}});
    return s;
  };
  std::printf("load average: ");
  std::fflush(stdout);
  std::system("cut -d' ' -f1-3 /proc/loadavg");

  std::vector<TScenario> offscreen = scenarios();
  RunScenarios("time to interactive, offscreen", offscreen, {"QT_QPA_PLATFORM=offscreen"}, runs, 100);
  const TLaunch& counted = offscreen[2].Last;
  std::printf("  counters of a start with 5 files:");
  for (const char* k :
       {"lexer_file_parses", "folder_scans", "theme_applications", "editor_theme_applications", "key_file_reads"})
    std::printf(" %s %s", k, counted.Counters.count(k) ? counted.Counters.at(k).c_str() : "?");
  int twice = 0;
  for (const auto& [k, v] : counted.Counters)
    if (k.rfind("read ", 0) == 0 && std::atoi(v.c_str()) > 1) ++twice;
  std::printf(", files read more than once %d\n", twice);

  {
    TXvfb x;
    if (x.Running()) {
      std::vector<TScenario> xcb = scenarios();
      RunScenarios(("time to interactive, Xvfb " + x.Display()).c_str(), xcb,
                   {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display()}, runs, 100);
    } else {
      std::puts("time to interactive under Xvfb: no X server could be started");
    }
  }

  // A big file beside an empty one, both from the command line.
  const size_t bytes = static_cast<size_t>(mb * 1e6);
  const char* tmp = std::getenv("TMPDIR");
  const std::string big = std::string(tmp && *tmp ? tmp : "/tmp") + "/palimpa_bench_" + std::to_string(bytes) + ".txt";
  std::error_code ec;
  if (fs::file_size(big, ec) < bytes || ec) palimpa::WriteFile(big, palimpa::MakeCodeLikeText(bytes));
  const std::string empty = base + "/empty.txt";
  std::ofstream(empty).close();
  const double fileBytes = double(fs::file_size(big));
  std::vector<double> bigT, bigPeak, emptyT, emptyPeak;
  for (int i = 0; i < std::max(3, runs / 3); ++i) {
    const TLaunch e = Launch({program, empty}, {"QT_QPA_PLATFORM=offscreen"});
    const TLaunch b = Launch({program, big}, {"QT_QPA_PLATFORM=offscreen"});
    emptyT.push_back(e.Interactive);
    emptyPeak.push_back(e.PeakBytes);
    bigT.push_back(b.Interactive);
    bigPeak.push_back(b.PeakBytes);
  }
  const double dt = Median(bigT) - Median(emptyT), extra = Median(bigPeak) - Median(emptyPeak);
  std::printf("a %.1f MB file through the window, offscreen (medians of %zu launches)\n", fileBytes / 1e6, bigT.size());
  std::printf("  %-40s %8.3f s   peak %7.1f MB  (reference)\n", "empty file: launch to first screen", Median(emptyT),
              Median(emptyPeak) / 1e6);
  std::printf("  %-40s %8.3f s   peak %7.1f MB\n", "big file: launch to first screen", Median(bigT),
              Median(bigPeak) / 1e6);
  std::printf("  %-40s %+8.3f s   target <= +0.300 s\n", "big minus empty", dt);
  std::printf("  %-40s %+8.1f MB  %.2fx the file  target <= 1.60x\n", "extra peak memory", extra / 1e6,
              extra / fileBytes);

  fs::remove_all(base, ec);
  fs::remove_all(sessionBase, ec);
  return 0;
}
