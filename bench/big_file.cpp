// A 100 MB document in the window: opening it and pasting it whole. Every
// measured step runs in a fresh process (the palimpa program, or this one
// again with --step), and each figure is printed beside its target and a
// reference measured the same way in the same run:
//   - opening: the load without a view (`palimpa --info`) against the first
//     painted screen of the window (`palimpa --render`), and the window kept
//     open until the rows past the screen are built too;
//   - pasting: the buffer's own InsertText of the same text at its end
//     (no view) against Ctrl+A, Ctrl+C, Ctrl+End, Ctrl+V in the window, and
//     the undo of the paste.
// Times and peaks are medians of a few runs (the machine is shared).
//
// Usage: bench_big_file [MEGABYTES [RUNS]] (default 100 MB, 3 runs); the
// generated file is kept in TMPDIR (or /tmp) for later runs.
#include <fcntl.h>
#include <sys/resource.h>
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
#include <random>
#include <string>
#include <vector>

#include "big_text.h"
#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "platform/ui/qt_application.h"
#include "proc_status.h"
#include "text/line_store.h"

using namespace palimpa;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

// ---- Steps run in a child process; each prints "key value" lines ----

// Flushed at once: the driver notes when each line arrives.
void Print(const char* AKey, double AValue) {
  std::printf("%s %.6f\n", AKey, AValue);
  std::fflush(stdout);
}

// The window (offscreen) with the file loaded, once its first screen is
// painted.
struct TWindow {
  TQtApplication App;
  TKwSynEdit Edit;
  std::unique_ptr<TControlHost> Host;
  TWindow(int argc, char** argv, const std::string& AFile) : App(argc, argv, "Palimpa", true), Edit(App.Services()) {
    Edit.LoadFromFile(AFile);
    Host = App.ShowWindow(Edit, "Palimpa", 1000, 700);
    App.ProcessEvents(3);
  }
  // Until the last rows are built (the build runs on the message loop).
  void UntilRowsBuilt() {
    while (!Edit.WrapInfo.IsComplete()) App.ProcessEvents();
    App.ProcessEvents();
  }
};

int StepWindow(int argc, char** argv, const std::string& AFile) {
  TWindow w(argc, argv, AFile);
  Print("first_screen_peak_bytes", double(StatusBytes("VmHWM:")));
  Print("first_screen", 0);  // the driver times its arrival
  const auto t0 = Clock::now();
  w.UntilRowsBuilt();
  Print("rows_built_after_s", SecondsSince(t0));
  Print("peak_bytes", double(StatusBytes("VmHWM:")));
  return 0;
}

int StepPaste(int argc, char** argv, const std::string& AFile) {
  TWindow w(argc, argv, AFile);
  w.UntilRowsBuilt();
  const int lines = w.Edit.GetStrings().Count();
  Print("lines", lines);
  auto command = [&](int ACmd) {
    const auto t = Clock::now();
    w.Edit.DoCommand(ACmd, u"");
    w.App.ProcessEvents(2);  // the paint after it
    return SecondsSince(t);
  };
  Print("select_all_s", command(cCmdSelectionSelectAll));
  Print("copy_s", command(cCmdClipboardCopy));
  Print("go_to_end_s", command(cCmdGoToTextEnd));
  w.App.ProcessEvents(2);
  ResetPeak();
  const long long before = StatusBytes("VmRSS:");
  Print("paste_s", command(cCmdClipboardPaste));
  Print("paste_extra_bytes", double(StatusBytes("VmHWM:") - before));
  Print("lines_after_paste", w.Edit.GetStrings().Count());
  Print("undo_s", command(cCmdPerformUndo));
  Print("undo_restores_lines", w.Edit.GetStrings().Count() == lines ? 1 : 0);
  return 0;
}

int StepInsert(const std::string& AFile) {
  TKwStrings s;
  s.LoadFromFile(AFile);
  const std::u16string text = s.GetTextString();
  const int32_t y = s.Count() - 1;
  ResetPeak();
  const long long before = StatusBytes("VmRSS:");
  const auto t = Clock::now();
  TPoint shift, after;
  s.InsertText(s.GetLineLength(y), y, text, false, shift, after);
  Print("insert_s", SecondsSince(t));
  Print("insert_extra_bytes", double(StatusBytes("VmHWM:") - before));
  return 0;
}

// ---- The driver ----

struct TRun {
  double Seconds = 0;                     // the process from start to exit
  double PeakBytes = 0;                   // its peak resident memory
  std::map<std::string, double> Values;   // what it printed
  std::map<std::string, double> Arrival;  // when each of those lines came, from the start
};

// Runs a program and reads the "key value" lines it prints.
TRun RunProcess(const std::vector<std::string>& AArgs) {
  int out[2];
  if (pipe(out) != 0) std::exit(1);
  const auto t = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    std::vector<char*> argv;
    for (const std::string& a : AArgs) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  std::vector<double> arrivals;  // when each byte of text came
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    text.append(buf, size_t(n));
    arrivals.resize(text.size(), SecondsSince(t));
  }
  close(out[0]);
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  TRun r;
  r.Seconds = SecondsSince(t);
  r.PeakBytes = double(ru.ru_maxrss) * 1024;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_big_file: %s failed\n", AArgs[1].c_str());
    std::exit(1);
  }
  char key[64];
  double value;
  for (const char* p = text.c_str(); std::sscanf(p, "%63s %lf", key, &value) == 2;) {
    r.Values[key] = value;
    r.Arrival[key] = arrivals[size_t(p - text.c_str())];
    p = std::strchr(p, '\n');
    if (!p) break;
    ++p;
  }
  return r;
}

// Medians over the runs of one step.
struct TStep {
  std::vector<TRun> Runs;
  double Median(double TRun::*AField) const {
    std::vector<double> v;
    for (const TRun& r : Runs) v.push_back(r.*AField);
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  double Median(const std::string& AKey, bool AArrival = false) const {
    std::vector<double> v;
    for (const TRun& r : Runs) v.push_back((AArrival ? r.Arrival : r.Values).at(AKey));
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--step") == 0) {
    const std::string step = argv[2], file = argv[3];
    if (step == "window") return StepWindow(1, argv, file);
    if (step == "paste") return StepPaste(1, argv, file);
    if (step == "insert") return StepInsert(file);
    return 2;
  }
  const double mb = argc > 1 ? std::atof(argv[1]) : 100;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const size_t bytes = static_cast<size_t>(mb * 1e6);
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = tmp && *tmp ? tmp : "/tmp";
  const std::string file = dir + "/palimpa_bench_" + std::to_string(bytes) + ".txt";
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) < bytes || ec) WriteFile(file, MakeCodeLikeText(bytes));
  const double fileBytes = double(std::filesystem::file_size(file));
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::string app = PALIMPA_APP_PATH;
  const std::string picture = dir + "/palimpa_bench_render.png";

  // The steps take turns, so that a busy moment of the machine does not
  // fall on one of them only.
  TStep info, render, window, insert, paste;
  for (int i = 0; i < runs; ++i) {
    info.Runs.push_back(RunProcess({app, "--info", file}));
    render.Runs.push_back(RunProcess({app, "--render", picture, file}));
    window.Runs.push_back(RunProcess({self, "--step", "window", file}));
    insert.Runs.push_back(RunProcess({self, "--step", "insert", file}));
    paste.Runs.push_back(RunProcess({self, "--step", "paste", file}));
  }
  const double MB = 1e6;
  std::printf("a %.1f MB file, %d lines; medians of %d fresh processes\n", fileBytes / MB, int(paste.Median("lines")),
              runs);
  std::puts("opening it in the window (peaks as multiples of the file)");
  auto open = [&](const char* AName, double ASeconds, double APeak, const char* ATarget) {
    std::printf("  %-44s %7.3f s  %7.1f MB  %4.2fx  %s\n", AName, ASeconds, APeak / MB, APeak / fileBytes, ATarget);
  };
  open("load without a view (palimpa --info)", info.Median(&TRun::Seconds), info.Median(&TRun::PeakBytes),
       "(reference)");
  open("picture of the window (palimpa --render)", render.Median(&TRun::Seconds), render.Median(&TRun::PeakBytes),
       "(start to exit)");
  open("window: start to first painted screen", window.Median("first_screen", true),
       window.Median("first_screen_peak_bytes"), "target <= 0.300 s, <= 1.60x");
  open("window: then until every row is built", window.Median("rows_built_after_s"), window.Median("peak_bytes"),
       "peak <= 1.60x");
  std::puts("pasting the whole text at its end (memory added while pasting)");
  auto add = [&](const char* AName, double ASeconds, double AExtra, const char* ATarget) {
    std::printf("  %-44s %7.3f s  %+7.1f MB  %4.2fx  %s\n", AName, ASeconds, AExtra / MB, AExtra / fileBytes, ATarget);
  };
  add("InsertText of the text, no view", insert.Median("insert_s"), insert.Median("insert_extra_bytes"), "(reference)");
  add("Ctrl+V in the window", paste.Median("paste_s"), paste.Median("paste_extra_bytes"),
      "target <= 0.500 s, <= 3.00x");
  std::printf("  %-44s %7.3f s   (Ctrl+A %.3f s, Ctrl+C %.3f s, Ctrl+End %.3f s)\n", "undo of the paste",
              paste.Median("undo_s"), paste.Median("select_all_s"), paste.Median("copy_s"),
              paste.Median("go_to_end_s"));
  if (paste.Median("undo_restores_lines") != 1) std::puts("  undo left another number of lines!");
  return 0;
}
