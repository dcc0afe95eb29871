// Timings of the editor core: the caret list (sort and join, adding to a
// large list), the wrap table of a 2-million-line document (full build and
// the update after one edit) and position/pixel conversion over wrap rows and
// gaps. Each figure is printed next to a plain reference measured in the
// same run. No arguments: generates its own input.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"

using namespace palimpa;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point A, Clock::time_point B) { return std::chrono::duration<double, std::milli>(B - A).count(); }

// Times a single call, with no warm-up or median. Callers that want a figure per operation loop
// inside AFn and divide the result.
template <class F>
double TimeMs(F&& AFn) {
  const auto t0 = Clock::now();
  AFn();
  return Ms(t0, Clock::now());
}

// One unit is printed for both figures, so the caller must have converted AValue and ARef to it.
void Row(const char* AName, double AValue, const char* AUnit, const char* ARefName, double ARef) {
  std::printf("  %-46s %10.3f %-3s   (reference: %s %.3f %s)\n", AName, AValue, AUnit, ARefName, ARef, AUnit);
}

// Results of the measured loops are added here. Accesses to a volatile cannot be dropped, which
// keeps the optimizer from removing loops whose results nobody else reads.
volatile int64_t gSink = 0;

void BenchCarets() {
  std::puts("caret list");
  // A fixed seed gives the same carets on every run, so figures can be compared between builds.
  std::mt19937 rng(1);
  const int n = 1'000'000;
  std::vector<TPoint> pts(n);
  // Columns 0 to 199 on 2,000,000 lines. Braced initializers are evaluated left to right, so X
  // always takes the first random number and Y the second.
  for (auto& p : pts) p = {static_cast<int>(rng() % 200), static_cast<int>(rng() % 2'000'000)};

  TKwCarets carets;
  for (int i = 0; i < n; ++i) {
    const bool sel = i % 10 == 0;  // every tenth caret selects a few columns
    // The pair -1, -1 stands for no selection. A selecting caret at column 12 has its other end at
    // column 17 of the same line.
    carets.Add(pts[i].X, pts[i].Y, sel ? pts[i].X + 5 : -1, sel ? pts[i].Y : -1);
  }
  const double sortJoin = TimeMs([&] { carets.Sort(); });
  // Copied outside the timing; the reference sorts the same points by line and then column, but
  // joins nothing.
  std::vector<TPoint> plain = pts;
  const double stdSort = TimeMs([&] {
    std::sort(plain.begin(), plain.end(), [](TPoint a, TPoint b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
  });
  Row("sort + join of 1,000,000 carets (ms)", sortJoin, "ms", "std::sort of the points", stdSort);
  std::printf("  %-46s %10d\n", "carets left after joining", carets.Count());

  // A 10,000-caret list: one caret toggled in (binary-search lookup, insert
  // and the join pass over an already sorted list).
  TKwCarets big;
  for (int i = 0; i < 10'000; ++i) big.Add(0, i * 10, -1, -1);
  big.Sort();
  const int rounds = 2000;
  const double toggle = TimeMs([&] {
                          for (int r = 0; r < rounds; ++r) {
                            // Odd lines miss the starting multiples of 10, but a line added in an
                            // earlier round can be drawn again. The lookup then skips the add,
                            // while Sort still runs. The list grows to at most 12,000 carets.
                            const int y = static_cast<int>(rng() % 100'000) | 1;  // odd lines: not in the list
                            if (big.IndexOfPosXY(0, y) < 0) big.Add(0, y, -1, -1);
                            big.Sort();
                          }
                        }) /
                        rounds;
  // The total in milliseconds times 1000 over 100,000 lookups gives microseconds for each: 50 ms
  // in all is 0.5 us.
  const double lookup = TimeMs([&] {
                          for (int r = 0; r < 100'000; ++r)
                            gSink = gSink + (big.IndexOfPosXY(0, static_cast<int>(rng() % 100'000)));
                        }) *
                        1000.0 / 100'000;
  // Comparing the line alone is enough, since the carets of this list were all added at column 0.
  // A line without a caret costs a walk over the whole list.
  const double linear = TimeMs([&] {
                          for (int r = 0; r < 1000; ++r) {
                            const int y = static_cast<int>(rng() % 100'000);
                            int found = -1;
                            for (int i = 0; i < big.Count(); ++i)
                              if (big.Items(i)->PosY == y) {
                                found = i;
                                break;
                              }
                            gSink = gSink + (found);
                          }
                        }) *
                        1000.0 / 1000;
  std::vector<TKwCaretItem> copy;
  for (int i = 0; i < big.Count(); ++i) copy.push_back(*big.Items(i));
  const double resort = TimeMs([&] {
                          for (int r = 0; r < 20; ++r) {
                            // The sort needs a fresh unsorted list each time, so the timing
                            // includes this copy.
                            std::vector<TKwCaretItem> v = copy;
                            // The list is already in order; swapping its ends gives the sort
                            // something to move.
                            std::swap(v.front(), v.back());
                            std::stable_sort(v.begin(), v.end(), [](const TKwCaretItem& a, const TKwCaretItem& b) {
                              return a.PosY != b.PosY ? a.PosY < b.PosY : a.PosX < b.PosX;
                            });
                            gSink = gSink + v[0].PosY;
                          }
                        }) /
                        20;
  Row("add a caret to a 10,000-caret list (ms)", toggle, "ms", "a full re-sort of the list", resort);
  Row("caret lookup by position (us)", lookup, "us", "linear scan", linear);
}

// A document of code-like lines: mostly short, some long enough to wrap,
// some indented by tabs.
std::string MakeDocument(int ALines) {
  std::mt19937 rng(3);
  std::string text;
  // An estimate of 44 bytes a line that saves regrowing; the string still grows if the text is
  // longer.
  text.reserve(static_cast<size_t>(ALines) * 44);
  const char* words[] = {"int", "value", "return", "if", "(x)", "{", "}", "foo_bar", "=", "+", "count;", "//"};
  for (int i = 0; i < ALines; ++i) {
    // Of 20 kinds, three start with a tab and one is long.
    const int kind = static_cast<int>(rng() % 20);
    std::string line = kind < 3 ? "\t" : "";
    // Long lines aim at 100 to 249 characters, the others at 0 to 69, where 0 leaves a line empty
    // or with its tab only. The last word may pass the target by up to 7. A short line thus
    // reaches 76 characters at most, or 79 columns with a tab of 4, and stays within the 80-column
    // wrap width.
    const size_t target = kind == 19 ? 100 + rng() % 150 : rng() % 70;
    while (line.size() < target) {
      line += words[rng() % 12];
      line += ' ';
    }
    text += line;
    text += '\n';
  }
  return text;
}

void BenchWrapAndGeometry() {
  std::puts("wrap table and geometry (2,000,000 lines, 80 columns)");
  TManualPlatform platform;
  TKwSynEdit e(platform.Services());
  TManualControlHost host(e, 81 * 8, 40 * 16);  // 81 visible cells: wrap width 80
  // Gutter and ruler would take space from the text and change the wrap width.
  e.OptGutterVisible = false;
  e.OptRulerVisible = false;
  e.OptShowURLs = false;
  e.SetOptCharSpacingY(0);
  e.SetOptTabSize(4);
  const int lines = 2'000'000;
  std::string doc = MakeDocument(lines);
  // Taken now because doc is moved from on the next line.
  const size_t bytes = doc.size();
  e.GetStrings().AppendLinesFromUtf8(std::move(doc));
  e.Update(true, true);
  TRecordingCanvas canvas;
  // Timed apart from the wrap build and printed only in the document line.
  const double firstPaint = TimeMs([&] { host.PaintTo(canvas); });

  const TKwStrings& s = e.GetStrings();
  const double scan = TimeMs([&] {
    int64_t sum = 0;
    for (int i = 0; i < s.Count(); ++i) sum += s.GetLineLength(i);
    gSink = gSink + (sum);
  });
  const double build = TimeMs([&] {
    // Asks for a full rebuild, so the timing does not depend on what the first paint already
    // built.
    e.SetWrapFullRebuildNeeded();
    e.UpdateWrapInfo();
  });
  std::printf("  document: %d lines, %.1f MB, %d wrap rows (first paint %.1f ms)\n", s.Count(), bytes / 1e6,
              e.WrapInfo.Count(), firstPaint);
  Row("full wrap build (ms)", build, "ms", "a pass reading every line length", scan);

  // Updates after one edit: typing in a line, and Enter (a line inserted).
  std::mt19937 rng(5);
  TKwStrings& ws = e.GetStrings();
  double edit = 0, enter = 0, del = 0;
  const int edits = 200;
  for (int k = 0; k < edits; ++k) {
    // The margin of 10 keeps the index inside the document. Each round inserts one line and
    // deletes one, so the line count is the same at the start of every round.
    const int line = static_cast<int>(rng() % (lines - 10));
    // The text changes themselves stay outside the timing; only the UpdateWrapInfo after each is
    // summed. Updating after every change also keeps the three kinds of edit from being merged
    // into one update.
    ws.SetLine(line, ws.GetLine(line) + u"x");
    edit += TimeMs([&] { e.UpdateWrapInfo(); });
    TPoint shift, after;
    ws.SplitLine(0, line, false, u"", shift, after);
    enter += TimeMs([&] { e.UpdateWrapInfo(); });
    ws.DeleteLine(line, false);
    del += TimeMs([&] { e.UpdateWrapInfo(); });
  }
  Row("wrap update after typing in a line (ms)", edit / edits, "ms", "full build", build);
  Row("wrap update after Enter (ms)", enter / edits, "ms", "full build", build);
  Row("wrap update after deleting a line (ms)", del / edits, "ms", "full build", build);

  // Gaps every 20,000 lines; positions near the top of the view.
  for (int i = 1; i < 100; ++i) e.GetGaps().Add(i * 20'000, 24, nullptr, i);
  const int probes = 20'000;
  std::vector<TPoint> pos(probes);
  std::vector<int> tops(probes);
  for (int i = 0; i < probes; ++i) {
    // The margin of 100 leaves room for the up to 19 lines added below.
    const int line = static_cast<int>(rng() % (lines - 100));
    pos[i] = {static_cast<int>(rng() % 60), line + static_cast<int>(rng() % 20)};
    int from, to;
    e.WrapInfo.FindIndexesOfLineNumber(line, from, to);
    // The first wrap row of the line becomes the top of the view, which puts the probe a little
    // below it.
    tops[i] = from;
  }
  std::vector<TPixelPoint> pixels(probes);
  const double toPixel = TimeMs([&] {
                           for (int i = 0; i < probes; ++i) {
                             // The scroll position is set before each conversion, because pixels
                             // are relative to the view. The way back must use the same tops[i],
                             // or it would land on other lines.
                             e.ScrollVert.NPos = tops[i];
                             pixels[i] = e.CaretPosToClientPos(pos[i]);
                           }
                         }) *
                         1000.0 / probes;
  int roundTrips = 0;
  const double toPos = TimeMs([&] {
                         for (int i = 0; i < probes; ++i) {
                           e.ScrollVert.NPos = tops[i];
                           TKwPosDetails d;
                           const TPoint p = e.ClientPosToCaretPos(pixels[i], d);
                           // Only the line is compared: the column is random up to 59 and may lie
                           // past the end of a short line.
                           roundTrips += p.Y == pos[i].Y;
                         }
                       }) *
                       1000.0 / probes;
  // Finding the wrap row for the same positions, without any pixel work, is the reference for both
  // directions.
  const double rowLookup = TimeMs([&] {
                             for (int i = 0; i < probes; ++i)
                               gSink = gSink + (e.WrapInfo.FindIndexOfCaretPos(pos[i].X, pos[i].Y));
                           }) *
                           1000.0 / probes;
  Row("position to pixel (us)", toPixel, "us", "wrap row lookup alone", rowLookup);
  Row("pixel to position (us)", toPos, "us", "wrap row lookup alone", rowLookup);
  std::printf("  %-46s %10d / %d\n", "round trips landing on the same line", roundTrips, probes);
}

}  // namespace

int main() {
  BenchCarets();
  BenchWrapAndGeometry();
  // The exit status depends only on the sink's sum and says nothing about the timings or the round
  // trips.
  return gSink == 42 ? 1 : 0;
}
