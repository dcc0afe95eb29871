// The console's line runner: echo, history, veto, "=" and re-running echoed
// lines.
#include "plugins/engine/console_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palimpa {
namespace {

// Runs console lines through the runner and records what comes out of each callback: lines added
// to the log, statements run and log lines passed on for navigation. The callbacks capture this,
// so a probe must stay where it was built; each test or case makes a fresh one, which also gives
// it an empty history.
struct RunnerProbe {
  RunnerProbe() {
    Runner.AddLine = [this](const std::string& l) { Log.push_back(l); };
    Runner.RunStatements = [this](const std::string& c) { Ran.push_back(c); };
    Runner.OnConsoleInput = [this](const std::string& l) {
      Offered.push_back(l);
      // False is the veto: the line is still echoed and kept in history, but not run.
      return l != "vetoed";
    };
    Runner.OnConsoleNav = [this](const std::string& l) { Navigated.push_back(l); };
  }
  TConsoleRunner Runner;
  std::vector<std::string> Log, Ran, Offered, Navigated;
};

TEST(ConsoleRunner, LinesAreEchoedKeptOfferedAndRun) {
  using L = std::vector<std::string>;
  struct Case {
    std::string Line;
    L Log, Ran, History;
  };
  // A trailing ";" is dropped before the echo and keeps the line out of history. A leading "="
  // wraps the rest in print() for running only.
  const Case cases[] = {
      {"x=1", {">>> x=1"}, {"x=1"}, {"x=1"}},
      {"x=1;", {">>> x=1"}, {"x=1"}, {}},
      {"=2+3", {">>> =2+3"}, {"print(2+3)"}, {"=2+3"}},
      {"=len('abc');", {">>> =len('abc')"}, {"print(len('abc'))"}, {}},
      {"vetoed", {">>> vetoed"}, {}, {"vetoed"}},
      {"", {">>> "}, {""}, {}},
  };
  for (const Case& c : cases) {
    RunnerProbe p;
    p.Runner.DoRunLine(c.Line);
    EXPECT_EQ(p.Log, c.Log) << c.Line;
    EXPECT_EQ(p.Ran, c.Ran) << c.Line;
    EXPECT_EQ(p.Runner.History(), c.History) << c.Line;
  }
}

TEST(ConsoleRunner, HistoryKeepsTwentyNewestFirst) {
  RunnerProbe p;
  for (int i = 0; i < 25; ++i) p.Runner.DoRunLine("a" + std::to_string(i));
  // The list holds a24 down to a5 here. Repeating a10 moves it to the front instead of adding a
  // copy, so a5 is not pushed out.
  p.Runner.DoRunLine("a10");
  ASSERT_EQ(p.Runner.History().size(), 20u);
  EXPECT_EQ(p.Runner.History()[0], "a10");
  EXPECT_EQ(p.Runner.History()[1], "a24");
  EXPECT_EQ(p.Runner.History()[19], "a5");
}

TEST(ConsoleRunner, ChosenLogLinesRunAgainOrNavigate) {
  RunnerProbe p;
  p.Runner.ActivateLogLine(">>> x=1");
  p.Runner.ActivateLogLine("  File \"<string>\", line 1");
  // The prompt counts only with its blank, so this line navigates.
  p.Runner.ActivateLogLine(">>>no blank");
  EXPECT_EQ(p.Ran, std::vector<std::string>{"x=1"});
  EXPECT_EQ(p.Log, std::vector<std::string>{">>> x=1"});
  EXPECT_EQ(p.Navigated, (std::vector<std::string>{"  File \"<string>\", line 1", ">>>no blank"}));
}

}  // namespace
}  // namespace palimpa
