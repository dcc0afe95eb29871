// The program run as a user runs it, in a process of its own: the window
// needs a display and says so plainly when there is none; every other mode
// works without one; --info says how the text ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace palimpa {
namespace {

struct TRun {
  bool Exited = false;
  int Status = -1;  // the exit status, or the signal that ended it
  std::string Out, Err;
};

std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program with AArgs in an environment without any display or Qt
// platform setting, plus AEnv.
TRun RunProgram(const test::TTempFolder& ADir, const std::vector<std::string>& AArgs,
                const std::map<std::string, std::string>& AEnv = {}, const std::string& AProgram = PALIMPA_PROGRAM) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    const std::string name = v.substr(0, v.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" || AEnv.count(name)) continue;
    env.push_back(v);
  }
  for (const auto& [name, value] : AEnv) env.push_back(name + "=" + value);
  std::vector<std::string> args = {AProgram};
  args.insert(args.end(), AArgs.begin(), AArgs.end());
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string out = ADir.Path("stdout"), err = ADir.Path("stderr");

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(120);  // a hang ends the child, not the run
    const int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fo < 0 || fe < 0 || ::dup2(fo, 1) < 0 || ::dup2(fe, 2) < 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  TRun r;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return r;
  r.Exited = WIFEXITED(status);
  r.Status = r.Exited ? WEXITSTATUS(status) : WTERMSIG(status);
  r.Out = ReadAll(out);
  r.Err = ReadAll(err);
  return r;
}

TEST(ProgramModes, WindowWithoutADisplayFailsPlainly) {
  test::TTempFolder dir;
  const std::string file = dir.Write("a.txt", "text\n");
  struct {
    const char* name;
    std::map<std::string, std::string> env;
    const char* message;  // the start of the line on stderr
  } cases[] = {
      {"no display at all", {}, "palimpa: cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
      {"X asked for, no DISPLAY",
       {{"QT_QPA_PLATFORM", "xcb"}},
       "palimpa: cannot open a display (DISPLAY is not set)\n"},
      // Set, but no server answers there: the platform itself fails.
      {"no server at DISPLAY", {{"DISPLAY", ":54321"}}, "palimpa: cannot open a display ("},
      {"no server at DISPLAY, X asked for",
       {{"DISPLAY", ":54321"}, {"QT_QPA_PLATFORM", "xcb"}},
       "palimpa: cannot open a display ("},
  };
  for (const auto& k : cases) {
    const TRun r = RunProgram(dir, {file}, k.env);
    EXPECT_TRUE(r.Exited) << k.name << ": ended by signal " << r.Status << "\n" << r.Err;
    EXPECT_EQ(1, r.Status) << k.name << "\n" << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find(k.message)) << k.name << "\n" << r.Err;
  }
}

TEST(ProgramModes, DisplayFreeModesNeedNoDisplay) {
  test::TTempFolder dir;
  const std::string file = dir.Write("a.txt", "one\ntwo\n");
  const std::string file2 = dir.Write("b.txt", "three\n");
  const std::string png = dir.Path("view.png"), shot = dir.Path("window.png"), widgets = dir.Path("widgets.png"),
                    copy = dir.Path("copy.txt"), json = dir.Path("default.json");
  // Per-user folders inside the test's folder.
  const std::map<std::string, std::string> home = {
      {"HOME", dir.Path()}, {"XDG_CONFIG_HOME", dir.Path("config")}, {"XDG_DATA_HOME", dir.Path("data")}};
  struct {
    std::vector<std::string> args;
    std::string made;  // a file the mode writes
  } cases[] = {
      {{"--render", png, "--size", "300x120", file}, png},
      {{"--render-widgets", widgets}, widgets},
      {{"--screenshot", shot, file, file2}, shot},
      {{"--info", file}, ""},
      {{"--resave", copy, "utf16le", file}, copy},
      {{"--print-paths"}, ""},
      {{"--dump-default-json", json}, json},
      {{"--help"}, ""},
  };
  for (const auto& k : cases) {
    const TRun r = RunProgram(dir, k.args, home);
    EXPECT_TRUE(r.Exited && r.Status == 0) << k.args[0] << ": status " << r.Status << "\n" << r.Err;
    EXPECT_EQ(std::string::npos, r.Err.find("display")) << k.args[0] << "\n" << r.Err;
    if (!k.made.empty()) {
      EXPECT_FALSE(ReadAll(k.made).empty()) << k.args[0];
    }
  }
}

TEST(ProgramModes, InfoSaysHowTheTextEnds) {
  test::TTempFolder dir;
  struct {
    const char* bytes;
    const char* lines;
  } cases[] = {
      {"", "lines: 1 (the file is empty: one empty line without a line end)\n"},
      {"one\ntwo", "lines: 2 (no line end after the last one)\n"},
      {"one\ntwo\n", "lines: 3 (the last one empty after the final line end)\n"},
      {"\n", "lines: 2 (the last one empty after the final line end)\n"},
  };
  for (const auto& k : cases) {
    const std::string file = dir.Write("in.txt", k.bytes);
    const TRun r = RunProgram(dir, {"--info", file});
    EXPECT_EQ(0, r.Status) << k.bytes << "\n" << r.Err;
    EXPECT_NE(std::string::npos, r.Out.find(k.lines)) << '"' << k.bytes << "\"\n" << r.Out;
  }
}

// PALIMPA_TRACE_STARTUP=1: one timestamped line per start-up step, in order
// and never going back; nothing without it.
TEST(ProgramModes, StartupTraceListsTheStepsInOrder) {
  test::TTempFolder dir;
  const std::string file = dir.Write("a.txt", "one\n"), shot = dir.Path("w.png");
  const TRun quiet = RunProgram(dir, {"--screenshot", shot, file});
  ASSERT_EQ(0, quiet.Status) << quiet.Err;
  EXPECT_EQ(std::string::npos, quiet.Err.find("startup")) << quiet.Err;
  const TRun r = RunProgram(dir, {"--screenshot", shot, file}, {{"PALIMPA_TRACE_STARTUP", "1"}});
  ASSERT_EQ(0, r.Status) << r.Err;
  std::istringstream lines(r.Err);
  std::vector<std::string> steps;
  double last = -1;
  for (std::string line; std::getline(lines, line);) {
    double ms = 0;
    char name[64] = {};
    if (std::sscanf(line.c_str(), "startup %lf ms %63[^\n]", &ms, name) != 2) continue;
    EXPECT_GE(ms, last) << line;
    last = ms;
    steps.push_back(name);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"application", "settings and options", "window built", "window shown",
                                             "interactive"}))
      << r.Err;
}

// PALIMPA_TRACE_STARTUP=exit: the window with five files ends by itself once
// it could take keys and the current file is parsed, after telling what its
// start read: each settings and lexer file once (the options too, though the
// single-instance check needs them before any window exists), every shipped
// lexer, one theme, and each folder listed once (an installed program also
// walks its shipped files to seed the user's folder). Nothing is written.
TEST(ProgramModes, StartupTraceExitCountsEachReadOnce) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(PALIMPA_PROGRAM).parent_path() / "data/lexlib";
  struct TCase {
    const char* Name;
    std::string Program, Shipped;  // below the test's folder
    std::string Lexlib, Session;   // where the program finds them
    int FolderScans;
  } cases[] = {
      {"portable", "palimpa", "data/lexlib", "data/lexlib", "settings/history session.json", 1},
      {"installed", "inst/bin/palimpa", "inst/share/palimpa/data/lexlib", "xdg-data/palimpa/data/lexlib",
       "xdg-config/palimpa/history session.json", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TTempFolder dir;
    const std::string program = dir.Path(c.Program);
    fs::create_directories(fs::path(program).parent_path());
    std::error_code ec;
    fs::create_hard_link(PALIMPA_PROGRAM, program, ec);
    if (ec) fs::copy_file(PALIMPA_PROGRAM, program);
    fs::create_directories(dir.Path(c.Shipped));
    fs::copy(shipped, dir.Path(c.Shipped));
    std::vector<std::string> files;
    for (const char* name : {"e.txt", "b.py", "c.json", "d.md", "a.cpp"}) files.push_back(dir.Write(name, "x\n"));
    const TRun r = RunProgram(dir, files,
                              {{"PALIMPA_TRACE_STARTUP", "exit"},
                               {"QT_QPA_PLATFORM", "offscreen"},
                               {"HOME", dir.Path()},
                               {"XDG_CONFIG_HOME", dir.Path("xdg-config")},
                               {"XDG_DATA_HOME", dir.Path("xdg-data")}},
                              program);
    ASSERT_TRUE(r.Exited && r.Status == 0) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("files opened\n")) << r.Err;
    // The current document has a lexer: its parse is told after the window could take keys.
    EXPECT_GT(r.Err.find("  parsed\n"), r.Err.find("  interactive\n")) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("  parsed\n")) << r.Err;
    std::istringstream lines(r.Err.substr(r.Err.find("  interactive\n")));
    std::map<std::string, int> counters;
    int reads = 0;
    for (std::string line; std::getline(lines, line);) {
      char name[64] = {}, path[4096] = {};
      int n = 0;
      if (std::sscanf(line.c_str(), "startup counter read %d %4095[^\n]", &n, path) == 2) {
        ++reads;
        EXPECT_EQ(n, 1) << path;
      } else if (std::sscanf(line.c_str(), "startup counter %63s %d", name, &n) == 2) {
        counters[name] = n;
      }
    }
    int lexers = 0;
    for (const auto& e : fs::directory_iterator(dir.Path(c.Lexlib), ec)) lexers += e.path().extension() == ".lcf";
    EXPECT_GT(lexers, 3);
    EXPECT_EQ(counters["lexer_file_parses"], lexers) << r.Err;
    EXPECT_EQ(counters["folder_scans"], c.FolderScans) << r.Err;
    EXPECT_EQ(counters["theme_applications"], 1) << r.Err;
    EXPECT_EQ(counters["editor_theme_applications"], 2 * 5) << r.Err;
    EXPECT_GT(counters["peak_kb"], 0) << r.Err;
    EXPECT_GE(reads, lexers + 1) << r.Err;  // the lexers and the options at least
    // Ended as a benchmark's start ends: nothing written.
    EXPECT_FALSE(fs::exists(dir.Path(c.Session)));
  }
}

}  // namespace
}  // namespace palimpa
