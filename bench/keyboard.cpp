// Keyboard editing figures: typing one character at 1, 1,000 and 10,000
// carets in a 100,000-line text (time per keystroke and the heap kept per
// keystroke, which is what its undo step costs), single-caret typing in a
// 2-million-line text (keystroke to returned command), and copying and
// pasting a column block of 100,000 lines. Each figure is printed next to
// its target and to a reference measured in the same run: the same edits
// made straight on the text buffer, without the editor around them.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"

// Heap bytes in use, as the allocator counts them (no hooks that would
// slow down the allocations being timed).
static long long LiveHeapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + m.hblkhd);
}

namespace {

using namespace palimpa;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(Clock::now() - AStart).count();
}

std::u16string MakeText(int ALines) {
  std::u16string text;
  text.reserve(static_cast<size_t>(ALines) * 48);
  for (int i = 0; i < ALines; ++i) {
    text += u"    line number ";
    for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
    text += u" of the generated text\n";
  }
  return text;
}

struct TBenchEditor {
  TManualPlatform Platform;
  TKwSynEdit Edit{Platform.Services()};
  TManualControlHost Host{Edit, 800, 600};
  TRecordingCanvas Canvas;
  explicit TBenchEditor(const std::u16string& AText, TKwSynWrapMode AWrap) {
    Edit.SetOptWrapMode(AWrap);
    // Keep every step, so the heap kept per keystroke is its undo cost (the
    // default limit would drop the older steps of many-caret typing).
    Edit.SetOptUndoLimit(1 << 30);
    Edit.GetStrings().SetLinesFromUtf16(AText);
    Edit.Update(true, true);
    // One paint lays out the 800 x 600 view, so rows are wrapped at its real
    // width rather than at the fallback of an unpainted control.
    Host.PaintTo(Canvas);
    Edit.UpdateWrapInfo();
  }
};

void PlaceCarets(TKwSynEdit& AEdit, int ACount) {
  const int lines = AEdit.GetStrings().Count() - 1;
  AEdit.Carets.Clear();
  for (int i = 0; i < ACount; ++i) AEdit.Carets.Add(4, static_cast<int>(int64_t(i) * lines / ACount));
  AEdit.Carets.Sort();
}

void TypingAtCarets(const std::u16string& AText, int ACarets, TKwSynWrapMode AWrap) {
  constexpr int kKeys = 20;
  TBenchEditor b(AText, AWrap);
  PlaceCarets(b.Edit, ACarets);
  b.Edit.DoCommand(cCmdTyping, u"x");  // warm up (caches, first undo step)
  const long long heap0 = LiveHeapBytes();
  const auto t0 = Clock::now();
  for (int k = 0; k < kKeys; ++k) b.Edit.DoCommand(cCmdTyping, u"x");
  const double ms = MsSince(t0) / kKeys;
  const double kb = double(LiveHeapBytes() - heap0) / kKeys / 1024.0;

  // Reference: the same insertions on the buffer alone, in one undo group.
  TKwStrings& s = b.Edit.GetStrings();
  std::vector<TPoint> pos;
  for (int i = 0; i < b.Edit.Carets.Count(); ++i)
    pos.push_back({b.Edit.Carets.Items(i)->PosX, b.Edit.Carets.Items(i)->PosY});
  const auto t1 = Clock::now();
  for (int k = 0; k < kKeys; ++k) {
    s.BeginUndoGroup();
    for (int i = static_cast<int>(pos.size()) - 1; i >= 0; --i) {
      TPoint shift, after;
      s.InsertText(pos[i].X, pos[i].Y, u"x", false, shift, after);
      pos[i] = after;
    }
    s.EndUndoGroup();
  }
  const double refMs = MsSince(t1) / kKeys;
  const bool wrapOn = AWrap != cWrapOff;
  std::printf(
      "typing at %6d carets, 100k lines, wrap %-3s: %8.3f ms/key  %8.1f KB/key kept"
      "   (buffer alone %.3f ms)%s\n",
      ACarets, wrapOn ? "on" : "off", ms, kb, refMs, ACarets == 10000 ? "   targets <= 20 ms, <= 2048 KB" : "");
}

// Line breaks add a line per caret: the buffer's line inserts dominate.
void LineBreakAtCarets(const std::u16string& AText) {
  TBenchEditor b(AText, cWrapOff);
  PlaceCarets(b.Edit, 10000);
  const auto t0 = Clock::now();
  b.Edit.DoCommand(cCmdInsertLineBreakEnter, u"");
  const double ms = MsSince(t0);
  TKwStrings& s = b.Edit.GetStrings();
  const auto t1 = Clock::now();
  s.BeginUndoGroup();
  for (int i = 0; i < 10000; ++i) {
    TPoint shift, after;
    s.SplitLine(2, s.Count() - 1 - i * 10, false, u"", shift, after);
  }
  s.EndUndoGroup();
  std::printf("line break at 10000 carets, 100k lines:     %8.1f ms        (buffer alone %.1f ms)\n", ms, MsSince(t1));
}

void TypingInHugeText() {
  constexpr int kLines = 2'000'000;
  constexpr int kKeys = 2000;
  TBenchEditor b(MakeText(kLines), cWrapOff);
  b.Edit.Carets.Clear();
  b.Edit.Carets.Add(10, kLines / 2);
  std::string ch = "x";
  b.Edit.UTF8KeyPress(ch);
  const auto t0 = Clock::now();
  for (int k = 0; k < kKeys; ++k) {
    ch = "x";
    b.Edit.UTF8KeyPress(ch);
  }
  const double ms = MsSince(t0) / kKeys;
  TKwStrings& s = b.Edit.GetStrings();
  const auto t1 = Clock::now();
  for (int k = 0; k < kKeys; ++k) {
    TPoint shift, after;
    s.InsertText(20, kLines / 2 + 1, u"x", false, shift, after);
  }
  const double refMs = MsSince(t1) / kKeys;
  std::printf("typing at one caret, 2M lines:              %8.4f ms/key   (buffer alone %.4f ms)   target <= 0.2 ms\n",
              ms, refMs);
}

void ColumnBlock(const std::u16string& AText) {
  constexpr int kLines = 100'000;
  TBenchEditor b(AText, cWrapOff);
  b.Edit.SelRect = {4, 0, 20, kLines - 1};
  auto t0 = Clock::now();
  b.Edit.DoCommand(cCmdClipboardCopy, u"");
  const double copyMs = MsSince(t0);
  b.Edit.Carets.Clear();
  b.Edit.Carets.Add(30, 0);
  t0 = Clock::now();
  b.Edit.DoCommand(cCmdClipboardPaste, u"");
  const double pasteMs = MsSince(t0);
  const size_t units = b.Platform.Clipboard.AsText().size();
  // The same paste leaving one caret instead of a column of 100,000.
  b.Edit.GetStrings().Undo(true);
  b.Edit.OptCaretPosAfterPasteColumn = cPasteCaretRightBottom;
  b.Edit.Carets.Clear();
  b.Edit.Carets.Add(30, 0);
  t0 = Clock::now();
  b.Edit.DoCommand(cCmdClipboardPaste, u"");
  const double pasteOneMs = MsSince(t0);
  // Reference: the block's lines inserted straight into the buffer.
  TKwStrings block;
  block.SetLinesFromUtf16(b.Platform.Clipboard.AsText());
  block.DeleteFakeLine();
  t0 = Clock::now();
  b.Edit.GetStrings().InsertColumnBlock(50, 0, block, false);
  const double refMs = MsSince(t0);
  std::printf(
      "column block of %d lines (%zu units): copy %.1f ms, paste %.1f ms (%.1f ms leaving one caret)"
      "   (buffer alone %.1f ms)   target <= 100 ms each\n",
      kLines, units, copyMs, pasteMs, pasteOneMs, refMs);
}

}  // namespace

// Without arguments every figure; with one, only that part ("carets",
// "enter", "huge", "block"), for profiling.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  const std::u16string text = MakeText(100'000);
  if (only.empty() || only == "carets") {
    for (int carets : {1, 1000, 10000}) TypingAtCarets(text, carets, cWrapOff);
    for (int carets : {1, 1000, 10000}) TypingAtCarets(text, carets, cWrapOn);
  }
  if (only.empty() || only == "enter") LineBreakAtCarets(text);
  if (only.empty() || only == "huge") TypingInHugeText();
  if (only.empty() || only == "block") ColumnBlock(text);
  return 0;
}
