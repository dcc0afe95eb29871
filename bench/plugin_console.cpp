// The Qt half of the plug-in host on the offscreen platform, each figure next
// to a reference measured in the same run:
// - the console log taking 10,000 printed lines one at a time (each shown at
//   once: the log cut to its last lines, re-wrapped, pending events handled,
//   scrolled to the end); reference: the same lines appended to a
//   QPlainTextEdit limited to as many blocks, with the same event handling;
// - the plug-in menu dialog's filter over 20,000 entries, one keystroke of a
//   ten-character filter; reference: a plain in-order character search
//   (std::search of each character) over the same entries.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/qt_platform.h"
#include "plugins/host/console_form.h"
#include "plugins/host/menu_api_items.h"

namespace {

using namespace palimpa;

constexpr int kLines = 10'000;
constexpr int kEntries = 20'000;
const char16_t kFilter[] = u"cmdopenfil";

std::string PrintedLine(int N) { return "Traceback line " + std::to_string(N) + ": File \"plugin.py\", in on_key"; }

void BM_ConsoleAddLines(benchmark::State& state) {
  TQtPlatform platform;
  TfmConsole console(platform);
  console.resize(800, 300);
  console.show();
  QApplication::processEvents();
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) console.DoAddLine(PrintedLine(i));
    benchmark::DoNotOptimize(console.LogLineCount());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ReferenceQPlainTextEditAppend(benchmark::State& state) {
  QPlainTextEdit edit;
  edit.setReadOnly(true);
  edit.setMaximumBlockCount(TfmConsole::cMaxLogLines + 1);
  edit.resize(800, 300);
  edit.show();
  QApplication::processEvents();
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) {
      edit.appendPlainText(QString::fromStdString(PrintedLine(i)));
      QApplication::processEvents();
    }
    benchmark::DoNotOptimize(edit.blockCount());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

std::string MenuText() {
  std::string text;
  for (int i = 0; i < kEntries; ++i)
    text += "Command " + std::to_string(i) + (i % 7 ? ": open file in group" : ": close tab") + "\tCtrl+" +
            std::to_string(i % 10) + "\n";
  return text;
}

void BM_MenuDialogFilterKeystroke(benchmark::State& state) {
  TMenuApiItems items;
  items.SetText(MenuText());
  const std::u16string filter(kFilter);
  size_t passed = 0;
  for (auto _ : state) {
    items.Fill(filter, true);
    passed = items.Filtered().size();
  }
  state.counters["passing"] = static_cast<double>(passed);
}

void BM_ReferenceInOrderSearch(benchmark::State& state) {
  TMenuApiItems items;
  items.SetText(MenuText());
  const std::u16string filter(kFilter);
  std::vector<int> passing;
  for (auto _ : state) {
    passing.clear();
    const auto& lines = items.ItemLines();
    for (size_t i = 0; i < lines.size(); ++i) {
      auto at = lines[i].begin();
      bool all = true;
      for (char16_t c : filter) {
        at = std::search(at, lines[i].end(), &c, &c + 1,
                         [](char16_t a, char16_t b) { return (a | 0x20) == (b | 0x20); });
        if (at == lines[i].end()) {
          all = false;
          break;
        }
        ++at;
      }
      if (all) passing.push_back(static_cast<int>(i));
    }
    benchmark::DoNotOptimize(passing.data());
  }
  state.counters["passing"] = static_cast<double>(passing.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int QtArgc = 1;
  QApplication App(QtArgc, argv);
  benchmark::RegisterBenchmark("Console_AddLines/10000_lines", BM_ConsoleAddLines)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Reference_QPlainTextEdit_Append/10000_lines", BM_ReferenceQPlainTextEditAppend)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("MenuDialog_FilterKeystroke/20000_entries", BM_MenuDialogFilterKeystroke)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Reference_InOrderSearch/20000_entries", BM_ReferenceInOrderSearch)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
