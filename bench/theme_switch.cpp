// What switching the theme costs with 50 tabs open: the UI theme and the
// syntax theme of the shipped dark pair picked (each applied to every
// control, every frame's lexer themed again and both editors of every tab
// recoloured), and the switch back to the defaults, each beside the same
// run's repaint of the 50 tabs without a theme change. Offscreen; each
// figure the median of several rounds, in milliseconds.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/app_theme.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/main_window.h"
#include "platform/base/file_access.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int cTabs = 50;
constexpr int cLinesPerTab = 2000;
constexpr int cRounds = 9;

// A private portable program folder with the shipped lexers and themes.
class TBenchFolder {
 public:
  TBenchFolder() {
    std::string base = (fs::temp_directory_path() / "palimpa_theme_bench_XXXXXX").string();
    if (!mkdtemp(base.data())) return;
    FBase = base;
    fs::create_directories(fs::path(base) / "settings");
    fs::create_directories(fs::path(base) / "data");
    for (const char* sub : {"lexlib", "themes"})
      fs::copy(fs::path(PALIMPA_SOURCE_DIR) / "data" / sub, fs::path(base) / "data" / sub, fs::copy_options::recursive);
    TSettingsUnitSetup setup;
    setup.Dirs.ExecutablePath = base + "/palimpa";
    setup.FillApplicationCommands = InitKeymapApp;
    SettingsUnitStart(setup);
    ThemeInitDefault(AppTheme);
  }
  ~TBenchFolder() {
    if (FBase.empty()) return;
    SettingsUnitEnd();
    std::error_code ec;
    fs::remove_all(FBase, ec);
  }
  const std::string& Base() const { return FBase; }

 private:
  std::string FBase;
};

// C source, so every tab has a lexer with comments, strings and keywords.
std::string Source() {
  std::string r;
  for (int i = 0; i < cLinesPerTab; ++i)
    r +=
        "int f" + std::to_string(i) + "(int a) { /* comment */ return a + \"text\"[0] * " + std::to_string(i) + "; }\n";
  return r;
}

template <class F>
double MedianMs(F AWork) {
  std::vector<double> ms;
  for (int r = 0; r < cRounds; ++r) {
    const auto start = Clock::now();
    AWork();
    QApplication::processEvents();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

int Run(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const TBenchFolder folder;
  if (folder.Base().empty()) return 1;
  const std::string text = Source();
  for (int i = 0; i < cTabs; ++i) SaveFileSafely(folder.Base() + "/f" + std::to_string(i) + ".c", text);
  TQtPlatform platform;
  TfmMain form(platform, TMainWindowSetup{});
  form.resize(1000, 700);
  form.show();
  QApplication::processEvents();
  for (int i = 0; i < cTabs; ++i) form.DoFileOpen(folder.Base() + "/f" + std::to_string(i) + ".c");
  QApplication::processEvents();
  int withLexer = 0;
  for (TEditorFrame* F : form.Frames()) withLexer += F->GetLexer() != nullptr;

  const double repaint = MedianMs([&] {
    for (TEditorFrame* F : form.Frames()) {
      F->Ed1->Update(false, true);
      F->Ed2->Update(false, true);
    }
  });
  // Each round switches there and back, timing the two halves apart.
  std::vector<double> dark, back;
  for (int r = 0; r < cRounds; ++r) {
    auto start = Clock::now();
    form.SetThemeUi("nocturne");
    form.SetThemeSyntax("nocturne");
    QApplication::processEvents();
    dark.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    start = Clock::now();
    form.SetThemeUi("");
    QApplication::processEvents();
    back.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(dark.begin(), dark.end());
  std::sort(back.begin(), back.end());
  std::printf("theme switch with %d tabs open (%d with a lexer), %d lines each, median of %d:\n",
              int(form.Frames().size()), withLexer, cLinesPerTab, cRounds);
  std::printf("  repaint of the tabs, no theme change (reference)  %8.2f ms\n", repaint);
  std::printf("  UI + syntax theme \"nocturne\" picked               %8.2f ms  (target <= 100 ms)\n",
              dark[dark.size() / 2]);
  std::printf("  back to the default theme                         %8.2f ms\n", back[back.size() / 2]);
  return 0;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) { return palimpa::Run(argc, argv); }
