// Command palette filter: one keystroke's filtering of a 2,000-entry key map
// (the editor's and the application's commands, lexers, plug-in commands),
// next to the floor measured in the same run: a plain case-insensitive
// substring scan of the same names. Also the whole keystroke in the palette
// window (filter, refill, paint of the rows that show) next to the scan
// plus a plain paint of as many rows.
#include "app/dialogs/palette_filter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "app/dialogs/palette_form.h"
#include "app/window/app_commands.h"
#include "editor/commands.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace {

using namespace palimpa;

constexpr int kEntries = 2000;

// The key map a palette shows with many lexers and plug-ins installed.
const TKwKeymap& BigKeymap() {
  static const TKwKeymap km = [] {
    TKwKeymap k;
    FillDefaultKeymap(k);
    InitKeymapApp(k);
    for (int i = 0; i < 300; ++i) k.Add(6000 + i, "lexer: Language " + std::to_string(i), {});
    k.Add(6399, "lexer: (none)", {});
    for (int i = 0; k.Count() < kEntries; ++i)
      k.Add(6400 + i, "plugin: Package " + std::to_string(i / 8) + " - Command " + std::to_string(i % 8),
            {i % 5 == 0 ? "Ctrl+Alt+F5" : ""});
    return k;
  }();
  return km;
}

// What the user types, one keystroke at a time.
const std::vector<std::u16string>& Keystrokes() {
  static const std::vector<std::u16string> keys = [] {
    std::vector<std::u16string> r;
    const std::u16string typed = u"go to line";
    for (size_t n = 1; n <= typed.size(); ++n) r.push_back(typed.substr(0, n));
    return r;
  }();
  return keys;
}

void BM_PaletteFilterFuzzy(benchmark::State& state) {
  TPaletteFilter f;
  f.SetKeymap(BigKeymap());
  size_t k = 0;
  for (auto _ : state) {
    f.Apply(Keystrokes()[k++ % Keystrokes().size()], true);
    benchmark::DoNotOptimize(f.Count());
  }
  state.counters["entries"] = BigKeymap().Count();
}

void BM_PaletteFilterWords(benchmark::State& state) {
  TPaletteFilter f;
  f.SetKeymap(BigKeymap());
  size_t k = 0;
  for (auto _ : state) {
    f.Apply(Keystrokes()[k++ % Keystrokes().size()], false);
    benchmark::DoNotOptimize(f.Count());
  }
}

void BM_PaletteFilterHotkeys(benchmark::State& state) {
  TPaletteFilter f;
  f.SetKeymap(BigKeymap());
  for (auto _ : state) {
    f.Apply(u"@ctrl+alt", true);
    benchmark::DoNotOptimize(f.Count());
  }
}

// Once per palette opening: the texts the keystrokes compare.
void BM_PaletteFilterPrepare(benchmark::State& state) {
  for (auto _ : state) {
    TPaletteFilter f;
    f.SetKeymap(BigKeymap());
    benchmark::DoNotOptimize(&f);
  }
}

// The floor: each name searched for the typed text, ASCII case ignored.
void ReferenceScan(const std::string& ANeedle, std::vector<const TKwKeymapItem*>& AFound) {
  const TKwKeymap& km = BigKeymap();
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  AFound.clear();
  for (int i = 0; i < km.Count(); ++i) {
    const std::string& name = km.Items(i)->Name;
    if (std::search(name.begin(), name.end(), ANeedle.begin(), ANeedle.end(),
                    [&](char a, char b) { return lower(a) == lower(b); }) != name.end())
      AFound.push_back(km.Items(i));
  }
}

std::vector<std::string> TypedUtf8() {
  std::vector<std::string> typed;
  for (const std::u16string& s : Keystrokes()) typed.push_back(Utf16ToUtf8(s));
  return typed;
}

void BM_ReferenceSubstringScan(benchmark::State& state) {
  const std::vector<std::string> typed = TypedUtf8();
  std::vector<const TKwKeymapItem*> found;
  size_t k = 0;
  for (auto _ : state) {
    ReferenceScan(typed[k++ % typed.size()], found);
    benchmark::DoNotOptimize(found.size());
  }
}

// The palette as the user types into it: the edit's change fills the list,
// then the list paints its visible rows onto the screen picture.
void BM_PaletteKeystrokeAndPaint(benchmark::State& state) {
  TQtPlatform platform;
  TKwKeymap km = BigKeymap();
  TfmCommands form(platform);
  form.Keymap = &km;
  form.show();  // laid out at its real size (offscreen)
  QApplication::processEvents();
  const TRect area{0, 0, form.list.ClientWidth(), form.list.ClientHeight()};
  TQtImage screen(std::max(1, area.Right), std::max(1, area.Bottom));
  size_t k = 0;
  for (auto _ : state) {
    form.edit.SetText(Keystrokes()[k++ % Keystrokes().size()]);
    form.list.Paint(screen.Canvas(), area);
    benchmark::DoNotOptimize(screen.Image().constBits());
  }
  state.counters["rows"] = form.list.VisibleItems();
}

// The floor: the scan, then as many plain rows (fill and name) painted.
void BM_ReferenceScanAndPlainPaint(benchmark::State& state) {
  const std::vector<std::string> typed = TypedUtf8();
  TQtPlatform platform;
  TfmCommands form(platform);  // for the same list size, rows and font
  form.show();
  QApplication::processEvents();
  const int width = form.list.ClientWidth(), rowHeight = form.list.ItemHeight();
  const int rows = form.list.VisibleItems();
  TQtImage screen(std::max(1, width), std::max(1, form.list.ClientHeight()));
  std::vector<const TKwKeymapItem*> found;
  size_t k = 0;
  for (auto _ : state) {
    ReferenceScan(typed[k++ % typed.size()], found);
    TCanvas& C = screen.Canvas();
    C.SetFont(form.list.Font);
    for (int r = 0; r < rows && r < int(found.size()); ++r) {
      const TRect row{0, r * rowHeight, width, (r + 1) * rowHeight};
      C.FillRect(row, clWhite);
      C.SetBrush({clWhite, bsClear});
      C.TextOut(4, row.Top, Utf8ToUtf16(found[size_t(r)]->Name));
    }
    benchmark::DoNotOptimize(screen.Image().constBits());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
           {"Palette_Filter_Fuzzy/2000_entries", BM_PaletteFilterFuzzy},
           {"Palette_Filter_Words/2000_entries", BM_PaletteFilterWords},
           {"Palette_Filter_Hotkeys/2000_entries", BM_PaletteFilterHotkeys},
           {"Reference_SubstringScan/2000_entries", BM_ReferenceSubstringScan},
           {"Palette_Prepare_OnOpen/2000_entries", BM_PaletteFilterPrepare},
           {"Palette_KeystrokeAndPaint/2000_entries", BM_PaletteKeystrokeAndPaint},
           {"Reference_ScanAndPlainPaint/2000_entries", BM_ReferenceScanAndPlainPaint}})
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
