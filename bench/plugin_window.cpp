// What plug-ins cost a keystroke in the main window: a key typed into a
// frame's editor (key event, the frame's on_key, the typing, on_change,
// on_caret, the status bar) with 10 plug-ins subscribed to those events,
// beside the same keystroke in the same kind of window without the plug-in
// host, measured in the same run. Offscreen; prints microseconds per key
// (median of several rounds).
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/main_window.h"
#include "bench/plugin_bench_settings.h"
#include "platform/base/file_access.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/py_engine.h"
#include "plugins/engine/py_library.h"
#include "plugins/host/window_plugins.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int cPlugins = 10;
constexpr int cKeysPerRound = 500;
constexpr int cRounds = 9;

// Through the program's own writer, which makes no folders: they are made first.
void WriteFile(const fs::path& APath, const std::string& AText) {
  fs::create_directories(APath.parent_path());
  SaveFileSafely(APath.string(), AText);
}

// 10 plug-ins in the base folder's py folder that take every on_key,
// on_change and on_caret and do a little work in each.
void WritePlugins(const std::string& ABase) {
  const fs::path py = fs::path(ABase) / "py";
  // One command class, shared: each plug-in gets its own object of it.
  WriteFile(py / "bench_window_common.py",
            "class Command:\n"
            "    keys = 0\n"
            "    def on_key(self, ed, key, state):\n"
            "        self.keys += 1\n"
            "    def on_change(self, ed):\n"
            "        self.changed = ed.h\n"
            "    def on_caret(self, ed):\n"
            "        self.last = ed.h\n");
  for (int i = 0; i < cPlugins; ++i) {
    const fs::path folder = py / ("bench_window_" + std::to_string(i));
    WriteFile(folder / "install.inf", "[item1]\nsection=events\nevents=on_key,on_change,on_caret\n");
    WriteFile(folder / "__init__.py", "from bench_window_common import Command\n");
  }
}

// Microseconds per key typed into the window's current editor: the median
// of the rounds, the text emptied between rounds (not timed).
double MicrosecondsPerKey(TfmMain& AForm) {
  TKwSynEdit* editor = AForm.CurrentEditor();
  QWidget* widget = editor && editor->Host() ? TQtPlatform::HostWidget(*editor->Host()) : nullptr;
  if (!widget) return -1;
  std::vector<double> rounds;
  for (int r = 0; r < cRounds; ++r) {
    editor->SetText(u"");
    QApplication::processEvents();
    const auto start = Clock::now();
    for (int k = 0; k < cKeysPerRound; ++k) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
      QApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
      QApplication::sendEvent(widget, &release);
    }
    QApplication::processEvents();
    rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / cKeysPerRound);
  }
  std::sort(rounds.begin(), rounds.end());
  editor->SetText(u"");
  editor->SetModified(false);
  return rounds[rounds.size() / 2];
}

int Run(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const bench::TPluginBenchSettings settings;
  const std::string& base = settings.Base();
  if (base.empty()) return 1;
  WritePlugins(base);
  TQtPlatform platform;
  TPythonEngine engine;

  double without = -1, with = -1;
  {
    TfmMain form(platform, TMainWindowSetup{});
    form.resize(900, 600);
    form.show();
    QApplication::processEvents();
    without = MicrosecondsPerKey(form);
  }
  {
    TfmMain form(platform, TMainWindowSetup{});
    auto plugins = std::make_unique<TWindowPlugins>(form, platform, engine, base + "/py");
    form.resize(900, 600);
    form.show();
    QApplication::processEvents();
    if (!engine.Loaded()) {
      // Nothing to measure on a machine without the library; the other
      // benches still run.
      std::printf("skipped: Python did not start (%s)\n", engine.FailureReason().c_str());
      return 0;
    }
    with = MicrosecondsPerKey(form);
    plugins.reset();
  }
  std::printf("keystroke in the main window, %d keys x %d rounds (median):\n", cKeysPerRound, cRounds);
  std::printf("  without the plug-in host (reference)          %8.1f us/key\n", without);
  std::printf("  %2d plug-ins on on_key, on_change, on_caret    %8.1f us/key  (+%.1f us, %.1f us per plug-in)\n",
              cPlugins, with, with - without, (with - without) / cPlugins);
  return 0;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) { return palimpa::Run(argc, argv); }
