// Folding speed on a generated 2,000,000-line file with about 200,000
// nested ranges (three levels: blocks of 1000 lines holding blocks of 100
// holding blocks of 10): fold all, unfold all, fold to level 1, and the
// restore after a parse (the ranges handed over anew, then refolded), each
// alone and with the rebuild of the rows after it. Reference in the same
// run: one pass over every line setting its hidden flag (what any folding
// of the whole file must at least do). Then a full repaint of a 1200 x 900
// view (offscreen Qt) with fold icons, fold marks and staples, beside the
// same view's repaint without ranges. Prints medians.
#include <QApplication>
#include <QFontDatabase>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"
#include "platform/ui/qt_canvas.h"
#include "qt_editor_view.h"

namespace {

using namespace palimpa;

constexpr int kLines = 2'000'000;
constexpr int kWidth = 1200, kHeight = 900;

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

double TimeMs(int ARepeats, const std::function<void()>& ASetup, const std::function<void()>& AStep) {
  std::vector<double> ms;
  for (int i = 0; i < ARepeats; ++i) {
    if (ASetup) ASetup();
    const auto t0 = std::chrono::steady_clock::now();
    AStep();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return Median(ms);
}

std::u16string MakeText() {
  std::u16string text;
  text.reserve(size_t(kLines) * 24);
  for (int i = 0; i < kLines; ++i) {
    const int depth = (i % 1000 == 0) ? 0 : (i % 100 == 0) ? 1 : (i % 10 == 0) ? 2 : 3;
    text.append(size_t(depth) * 4, u' ');
    text += (i % 10 == 0) ? u"block " + std::u16string(1, u'a' + char16_t(i % 26)) + u" {" : u"statement();";
    text += u'\n';
  }
  return text;
}

// The ranges one parse of the text gives, as the lexer adapter hands them
// over: by value, in line order, hints in one buffer.
std::vector<TKwSynRange> MakeRanges() {
  std::vector<TKwSynRange> ranges;
  ranges.reserve(kLines / 10 + kLines / 100 + kLines / 1000);
  for (int y = 0; y < kLines; y += 10) {
    const int depth = (y % 1000 == 0) ? 0 : (y % 100 == 0) ? 1 : 2;
    auto add = [&](int ADepth, int AY2) {
      TKwSynRange r = TKwSynRange::Create(ADepth * 4 + 9, y, AY2, true);
      ranges.push_back(r);
    };
    if (depth == 0) add(0, std::min(kLines - 1, y + 998));
    if (depth <= 1) add(1, std::min(kLines - 1, y + 98));
    add(2, y + 8);
  }
  return ranges;
}

struct TView : TQtEditorView {
  TView() : TQtEditorView(kWidth, kHeight) {}
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));

  TView view;
  TKwSynEdit& e = view.Edit;
  e.SetOptWrapMode(cWrapOff);
  e.OptFoldStyle = cFoldHereWithTruncatedText;
  e.SetText(MakeText());
  const std::vector<TKwSynRange> ranges = MakeRanges();
  auto handOver = [&] {
    std::vector<TKwSynRange> copy = ranges;
    e.FoldRanges.Assign(std::move(copy), std::string());
  };
  handOver();
  view.Repaint();
  const int repeats = 7;
  TKwStrings& s = e.GetStrings();

  const double linePass = TimeMs(repeats, nullptr, [&] {
    for (int i = 0; i < s.Count(); ++i) s.SetLineHidden(i, 1, !s.GetLineHidden(i, 1));
  });
  const double assign = TimeMs(repeats, nullptr, handOver);
  auto op = [&](const std::function<void()>& ASetup, const std::function<void()>& AStep, double& AWithRows) {
    const double alone = TimeMs(repeats, ASetup, AStep);
    AWithRows = TimeMs(repeats, ASetup, [&] {
      AStep();
      view.Repaint();
    });
    return alone;
  };
  double foldAllRows, unfoldAllRows, levelRows, restoreRows;
  const double foldAll = op(
      [&] {
        e.DoCommand(cCmdFoldingUnfoldAll, u"");
        view.Repaint();
      },
      [&] { e.DoCommand(cCmdFoldingFoldAll, u""); }, foldAllRows);
  const double unfoldAll = op(
      [&] {
        e.DoCommand(cCmdFoldingFoldAll, u"");
        view.Repaint();
      },
      [&] { e.DoCommand(cCmdFoldingUnfoldAll, u""); }, unfoldAllRows);
  const double level = op(
      [&] {
        e.DoCommand(cCmdFoldingUnfoldAll, u"");
        view.Repaint();
      },
      [&] { e.FoldToLevel(1); }, levelRows);
  // A parse after folding the second level (the 20,000 middle blocks):
  // the ranges come anew, unfolded, and are restored from the line marks.
  const double restore = op(
      [&] {
        e.FoldToLevel(1);
        view.Repaint();
        handOver();
      },
      [&] { e.RestoreFoldedRanges(); }, restoreRows);
  int folded = e.FoldRanges.FoldedCount();

  // Painting: a view in the middle of the file with the inner blocks folded
  // (marks and plus icons) and the outer ones open (staples, minus icons).
  e.FoldToLevel(2);
  e.SetLineTop(kLines / 2 + 3);
  view.Repaint();
  const double paintFolded = TimeMs(60, nullptr, [&] { view.Repaint(); });
  e.DoCommand(cCmdFoldingUnfoldAll, u"");
  view.Repaint();
  const double paintOpen = TimeMs(60, nullptr, [&] { view.Repaint(); });
  TView plain;
  plain.Edit.SetOptWrapMode(cWrapOff);
  plain.Edit.SetText(e.Text());
  plain.Edit.SetLineTop(kLines / 2 + 3);
  plain.Repaint();
  const double paintPlain = TimeMs(60, nullptr, [&] { plain.Repaint(); });

  std::printf("%d lines, %d ranges (3 levels); medians of %d runs\n", s.Count(), e.FoldRanges.Count(), repeats);
  std::printf("reference, one pass setting every line's hidden flag:   %8.2f ms\n", linePass);
  std::printf("ranges handed over (Assign, sorted check + index later): %8.2f ms\n", assign);
  std::printf("fold all:             %8.2f ms, with the rows and a repaint %8.2f ms (target 200)\n", foldAll,
              foldAllRows);
  std::printf("unfold all:           %8.2f ms, with the rows and a repaint %8.2f ms (target 200)\n", unfoldAll,
              unfoldAllRows);
  std::printf("FoldToLevel(1):       %8.2f ms, with the rows and a repaint %8.2f ms (target 200)\n", level, levelRows);
  std::printf("RestoreFoldedRanges:  %8.2f ms, with the rows and a repaint %8.2f ms (target 200; %d refolded)\n",
              restore, restoreRows, folded);
  std::printf(
      "full repaint %dx%d with fold icons, marks and staples: %.3f ms; same view, ranges open: %.3f ms; "
      "same text without ranges: %.3f ms (target 2 ms over the latter: %+.3f ms)\n",
      kWidth, kHeight, paintFolded, paintOpen, paintPlain, paintFolded - paintPlain);
  return 0;
}
