// Searching a 100 MB text through the find bar of the main window: "Find
// next" from the top to the one match at the very end (the first search,
// which also reads the text, and a repeated one), and "Count all" of a common
// word. Beside them, in the same run: a plain scan of the same text in
// memory (std::u16string::find), and grep -c / grep -o over the same text as
// a file. Offscreen; prints milliseconds (median of several rounds).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/find_form.h"
#include "app/settings/app_theme.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_window.h"
#include "bench/bench_clock.h"
#include "bench/big_text.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t cTextBytes = 100u << 20;
constexpr int cRounds = 5;
const char16_t* const cEndMark = u"zqxj_end_mark";
const char* const cWord = "buffer";

using bench::Median;
using bench::Ms;

// Milliseconds of a shell command, its first output line into AOut.
double ShellMs(const std::string& ACommand, std::string& AOut) {
  const auto t0 = Clock::now();
  FILE* p = popen(ACommand.c_str(), "r");
  char line[256] = {};
  if (p) {
    if (std::fgets(line, sizeof line, p)) AOut = line;
    pclose(p);
  }
  while (!AOut.empty() && (AOut.back() == '\n' || AOut.back() == ' ')) AOut.pop_back();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int Run(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  std::string base = (fs::temp_directory_path() / "palimpa_bench_XXXXXX").string();
  if (!mkdtemp(base.data())) return 1;
  fs::create_directories(fs::path(base) / "data/lexlib");
  fs::create_directories(fs::path(base) / "settings");
  TSettingsUnitSetup setup;
  setup.Dirs.ExecutablePath = base + "/palimpa";
  setup.FillApplicationCommands = InitKeymapApp;
  SettingsUnitStart(setup);
  ThemeInitDefault(AppTheme);
  TQtPlatform platform;

  std::string text = MakeCodeLikeText(cTextBytes);
  text += Utf16ToUtf8(cEndMark) + "\n";
  const std::string file = base + "/big.txt";
  WriteFile(file, text);
  const std::u16string wide = Utf8ToUtf16(text);

  std::vector<double> firstNext, repeatNext, count, scan;
  std::string status, countStatus;
  for (int round = 0; round < cRounds; ++round) {
    TfmMain form(platform, TMainWindowSetup{});
    form.resize(900, 600);
    form.show();
    QApplication::processEvents();
    TKwSynEdit* ed = form.CurrentEditor();
    if (!ed) return 1;
    ed->SetText(wide);
    form.DoDialogFind(false);
    TfmFind& bar = *form.FindDialog();
    bar.chkRegex.SetChecked(false);
    bar.SetTexts(cEndMark, u"");
    ed->DoCaretSingle(0, 0);
    firstNext.push_back(Ms([&] { bar.DoResult("findnext"); }));
    status = form.StatusBar().MessageText();
    ed->DoCaretSingle(0, 0);
    repeatNext.push_back(Ms([&] { bar.DoResult("findnext"); }));
    bar.SetTexts(Utf8ToUtf16(cWord), u"");
    count.push_back(Ms([&] { bar.DoResult("findcnt"); }));
    countStatus = form.StatusBar().MessageText();
    size_t at = 0;
    scan.push_back(Ms([&] { at = wide.find(cEndMark); }));
    if (at == std::u16string::npos) return 1;
  }
  std::string grepLines, grepWords;
  std::vector<double> grepC, grepO;
  for (int round = 0; round < cRounds; ++round) {
    grepC.push_back(ShellMs("LC_ALL=C grep -c " + std::string(cWord) + " " + file, grepLines));
    grepO.push_back(ShellMs("LC_ALL=C grep -o " + std::string(cWord) + " " + file + " | wc -l", grepWords));
  }
  SettingsUnitEnd();
  fs::remove_all(base);

  std::printf("find bar on a %zu MB text, median of %d rounds:\n", cTextBytes >> 20, cRounds);
  std::printf("  find next, top to the match at the end, first  %8.1f ms  (target <= 200 ms)\n", Median(firstNext));
  std::printf("  find next, the same again                      %8.1f ms  (target <= 200 ms)\n", Median(repeatNext));
  std::printf("  std::u16string::find of the same (reference)   %8.1f ms\n", Median(scan));
  std::printf("    status: %s\n", status.c_str());
  std::printf("  count all of \"%s\"                         %8.1f ms\n", cWord, Median(count));
  std::printf("    status: %s\n", countStatus.c_str());
  std::printf("  grep -c %s (reference, lines: %s)         %8.1f ms\n", cWord, grepLines.c_str(), Median(grepC));
  std::printf("  grep -o %s | wc -l (reference, matches: %s) %8.1f ms\n", cWord, grepWords.c_str(), Median(grepO));
  return 0;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) { return palimpa::Run(argc, argv); }
