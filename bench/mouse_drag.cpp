// Timing of a column selection made with the mouse: Alt+drag from the first
// line of a 50,000-line document to its last, each move building the block
// of one caret per line again. Each figure is printed next to the same
// block set directly (DoSelectColumnBlock, as a command would) in the same
// run; the target is 16 ms per move, one frame at 60 Hz.
// No arguments: generates its own input.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"

using namespace palimpa;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 50000, kMoves = 20;

double Ms(Clock::time_point A) { return std::chrono::duration<double, std::milli>(Clock::now() - A).count(); }

}  // namespace

int main() {
  TManualPlatform platform;
  TKwSynEdit edit{platform.Services()};
  TManualControlHost host{edit, 120 * 8, 40 * 16};
  TRecordingCanvas canvas;
  edit.OptGutterVisible = false;
  edit.OptRulerVisible = false;
  std::u16string text;
  for (int i = 0; i < kLines; ++i) text += u"\tcol " + std::u16string(i % 13, u'x') + u" some words here\n";
  edit.GetStrings().SetLinesFromUtf16(text);
  edit.Update(true, true);
  host.PaintTo(canvas);

  const int cw = edit.CharSize.X, lh = edit.CharSize.Y;
  auto pixel = [&](int ACol, int ARow) {
    return TPixelPoint{edit.RectMain.Left + ACol * cw + 1, edit.RectMain.Top + ARow * lh + lh / 2};
  };
  // The press on the first line, then the view goes to the end (as drag
  // scrolling takes it there) and the pointer moves over the last rows.
  const TPixelPoint down = pixel(10, 0);
  host.MousePos = down;
  edit.MouseDown(mbLeft, ssAlt | ssLeft, down.X, down.Y);
  edit.SetLineTop(kLines - 30);
  host.PaintTo(canvas);
  double moveMax = 0, moveSum = 0, paintMax = 0;
  for (int i = 0; i < kMoves; ++i) {
    const TPixelPoint p = pixel(12 + i % 9, 10 + i % 15);
    host.MousePos = p;
    const auto t0 = Clock::now();
    edit.MouseMove(ssAlt | ssLeft, p.X, p.Y);
    const double m = Ms(t0);
    const auto t1 = Clock::now();
    host.PaintTo(canvas);
    paintMax = std::max(paintMax, Ms(t1));
    moveMax = std::max(moveMax, m);
    moveSum += m;
  }
  const int carets = edit.Carets.Count();
  edit.MouseUp(mbLeft, ssAlt, down.X, down.Y);

  // The same blocks set directly.
  double refMax = 0, refSum = 0;
  for (int i = 0; i < kMoves; ++i) {
    const auto t0 = Clock::now();
    edit.DoSelectColumnBlock({10, 0}, {12 + i % 9, kLines - 30 + 10 + i % 15});
    edit.SortCarets();
    edit.Update(false, true);
    const double m = Ms(t0);
    refMax = std::max(refMax, m);
    refSum += m;
  }
  std::printf("Alt+drag over %d lines, %d moves, %d carets at the end\n", kLines, kMoves, carets);
  std::printf("  mouse move:               mean %7.2f ms, worst %7.2f ms (target <= 16 ms)\n", moveSum / kMoves,
              moveMax);
  std::printf("  same block set directly:  mean %7.2f ms, worst %7.2f ms (reference)\n", refSum / kMoves, refMax);
  std::printf("  paint after a move:       worst %7.2f ms\n", paintMax);
  // The block reached the bottom of the view at the end of the text.
  return carets > kLines - 100 ? 0 : 1;
}
