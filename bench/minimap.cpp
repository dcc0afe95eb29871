// The minimap's paint on a 100 MB file, per frame, on the offscreen Qt
// platform: a 1920 x 1080 view (line numbers, wrap on) with the minimap
// shown, at the top, the middle and the end of the file, still and while
// scrolling by a page; plain text and rows coloured word by word as a
// highlighter colours them; and one 10 MB line wrapped into rows (a minified
// file). Reference in the same run: the same view's full
// repaint without the minimap. Printed: the minimap's own pass (its rows,
// the frame and the border line) measured alone, and the whole picture with
// and without it; medians. Target: the minimap's pass at most 5 ms a frame.
//
// Usage: bench_minimap [MEGABYTES [--pass-only | --pictures | --pictures-without]]
// or bench_minimap --long-pass-only (default 100 MB); the generated file is
// kept in TMPDIR (or /tmp) for later runs. The modes repeat one step, for
// profilers.
#include <QApplication>
#include <QFontDatabase>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/editor_paint_rig.h"

namespace {

using namespace palimpa;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFrames = 40;

// Source-like lines: indents, punctuation, a few long lines that wrap.
std::filesystem::path MakeFile(size_t AMegabytes) {
  const char* dir = std::getenv("TMPDIR");
  const std::filesystem::path path =
      std::filesystem::path(dir ? dir : "/tmp") / ("palimpa-minimap-" + std::to_string(AMegabytes) + "mb.cpp");
  const uintmax_t want = uintmax_t(AMegabytes) << 20;
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == want) return path;
  static const char* const kLines[] = {
      "// Walks the items and sums the weights of those that match the filter.",
      "template <typename T>",
      "int64_t TWeights<T>::Sum(const std::vector<T>& AItems, const TFilter& AFilter) const {",
      "  int64_t total = 0;",
      "  for (const T& item : AItems) {",
      "    if (!AFilter.Matches(item.Name, item.Kind)) continue;",
      "\t\ttotal += item.Weight * FScale + (item.Extra ? item.Extra->Weight : 0);  // extras count once, "
      "whatever their kind, and keep the sum stable over repeated runs",
      "  }",
      "  return total;",
      "}",
      "",
  };
  std::string text;
  for (size_t i = 0; text.size() < want; ++i) {
    text += kLines[i % std::size(kLines)];
    text += '\n';
  }
  text.resize(want);
  text.back() = '\n';
  std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
  return path;
}

double TimeMs(const std::function<void()>& AStep) { return bench::MedianMs(kFrames, AStep); }

// Colours as a highlighter would: words, numbers and punctuation each in
// their own colour, a part a run (the rows then change colour often).
class TWordColours final : public TKwAdapterHilite {
 public:
  void CalcLineColors(TKwSynEdit& AEditor, TKwLineParts& AParts, int ALineIndex, int ACharIndex, int ALineLen,
                      TColor&) override {
    const std::u16string line = AEditor.GetStrings().GetLine(ALineIndex);
    const size_t from = static_cast<size_t>(std::max(0, ACharIndex - 1));
    const size_t to = std::min(line.size(), from + static_cast<size_t>(std::max(0, ALineLen)));
    auto kind = [](char16_t ACh) {
      if (ACh == u' ' || ACh == u'\t') return 0;
      if ((ACh >= u'a' && ACh <= u'z') || (ACh >= u'A' && ACh <= u'Z') || ACh == u'_') return 1;
      return ACh >= u'0' && ACh <= u'9' ? 2 : 3;
    };
    static constexpr TColor kColours[] = {0x000000, 0x802000, 0x0000C0, 0x008080};
    int n = 0;
    for (size_t i = from; i < to && n < TKwLineParts::cMaxFilled;) {
      size_t j = i + 1;
      while (j < to && kind(line[j]) == kind(line[i])) ++j;
      AParts[n++] = {static_cast<int32_t>(i - from), static_cast<int32_t>(j - i), kColours[kind(line[i])], clNone};
      i = j;
    }
  }
};

struct TView : bench::TQtEditorView {
  TView() : TQtEditorView(kWidth, kHeight) {}
  // The minimap's pass alone, onto the picture of the last full paint.
  void PaintMinimap() {
    Edit.DoPaintMinimapTo(Image().Canvas());
    (void)Image().Image();
  }
  // Showing or hiding the minimap changes the text area's width: the rows
  // are built again, wholly before anything is timed.
  void ShowMinimap(bool AShow) {
    Edit.SetOptMinimapVisible(AShow);
    Repaint();
    (void)Edit.WrapInfo.Count();
  }
  // One 10 MB line (a minified file) in wrapped rows, with the minimap,
  // viewed in its middle.
  void ShowLongLine() {
    std::u16string line;
    for (int i = 0; line.size() < (10u << 20); ++i) line += u"a.b(c, d[" + std::u16string(i % 9 + 1, u'x') + u"]); ";
    Edit.SetText(line);
    ShowMinimap(true);
    ScrollToRow(Edit.ScrollVert.NPosLast / 2);
  }
  void ScrollToRow(int ARow) {
    Edit.ScrollVert.NPos = std::clamp(ARow, 0, std::max(0, Edit.ScrollVert.NPosLast));
    Edit.Update(false, true);
    Repaint();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
  if (argc > 1 && std::string(argv[1]) == "--long-pass-only") {
    // For profilers: the minimap's pass over the rows of one long line.
    TView longView;
    longView.ShowLongLine();
    for (int i = 0; i < 500; ++i) longView.PaintMinimap();
    return 0;
  }
  const size_t megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  const std::filesystem::path file = MakeFile(megabytes);

  TView view;
  view.Edit.LoadFromFile(file.string());
  view.Edit.SetOptMinimapVisible(true);
  view.Repaint();
  // The whole wrap table first: its building is not the paint's cost.
  const int rows = view.Edit.WrapInfo.Count();
  view.Repaint();
  view.Repaint();

  if (argc > 2 && std::string(argv[2]).starts_with("--")) {
    // For profilers: only the minimap's pass, or only whole pictures with or
    // without the minimap, in the middle of the file.
    const std::string mode = argv[2];
    view.ShowMinimap(mode != "--pictures-without");
    view.ScrollToRow(view.Edit.ScrollVert.NPosLast / 2);
    for (int i = 0; i < 2000; ++i) mode == "--pass-only" ? view.PaintMinimap() : view.Repaint();
    return 0;
  }
  std::printf("%zu MB file, %d lines, %d wrap rows; view %dx%d, minimap %d px wide; medians of %d frames\n", megabytes,
              view.Edit.GetStrings().Count(), rows, kWidth, kHeight, view.Edit.MinimapWidth, kFrames);
  const int last = view.Edit.ScrollVert.NPosLast;
  TWordColours colours;
  for (TKwAdapterHilite* adapter :
       {static_cast<TKwAdapterHilite*>(nullptr), static_cast<TKwAdapterHilite*>(&colours)}) {
    view.Edit.AdapterHilite = adapter;
    view.Edit.InvalidateHiliteCache();
    std::printf("%-24s %14s %16s %16s\n", adapter ? "coloured words:" : "plain text:", "minimap pass",
                "picture with it", "picture without");
    struct TPlace {
      const char* Name;
      int Row;
    } places[] = {{"  top", 0}, {"  middle", last / 2}, {"  end", last}};
    for (const TPlace& p : places) {
      view.ShowMinimap(true);
      view.ScrollToRow(p.Row);
      const double pass = TimeMs([&] { view.PaintMinimap(); });
      const double with = TimeMs([&] { view.Repaint(); });
      view.ShowMinimap(false);
      view.ScrollToRow(p.Row);
      const double without = TimeMs([&] { view.Repaint(); });
      std::printf("%-24s %11.3f ms %13.3f ms %13.3f ms\n", p.Name, pass, with, without);
    }
    // Scrolling by a page from the middle: each frame paints new rows in
    // both (and colours them).
    auto scrolling = [&](bool AMinimap) {
      view.ShowMinimap(AMinimap);
      view.ScrollToRow(last / 2);
      return TimeMs([&] { view.ScrollToRow(view.Edit.ScrollVert.NPos + std::max(1, view.Edit.ScrollVert.NPage)); });
    };
    const double scrollWith = scrolling(true), scrollWithout = scrolling(false);
    std::printf("%-24s %14s %13.3f ms %13.3f ms\n", "  page scroll, middle", "", scrollWith, scrollWithout);
  }
  view.Edit.AdapterHilite = nullptr;

  TView longView;
  longView.ShowLongLine();
  const double longPass = TimeMs([&] { longView.PaintMinimap(); });
  const double longWith = TimeMs([&] { longView.Repaint(); });
  longView.ShowMinimap(false);
  longView.ScrollToRow(longView.Edit.ScrollVert.NPosLast / 2);
  const double longWithout = TimeMs([&] { longView.Repaint(); });
  std::printf("%-24s %11.3f ms %13.3f ms %13.3f ms (%d rows)\n", "one 10 MB line, middle", longPass, longWith,
              longWithout, longView.Edit.WrapInfo.Count());
  std::printf("target: minimap pass <= 5 ms a frame\n");
  return 0;
}
