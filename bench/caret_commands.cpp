// Timings of the caret, selection and line commands with many carets: one
// caret on each line of a generated document, every command run through
// DoCommand as a key press would. Each figure for 10,000 carets is printed
// next to the same command with 1,000 carets measured in the same run: a
// linear command takes about ten times as long, a quadratic one a hundred.
// No arguments: generates its own input.
#include <chrono>
#include <cstdio>
#include <string>

#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"

using namespace palimpa;

namespace {

using Clock = std::chrono::steady_clock;

struct TBenchEditor {
  TManualPlatform Platform;
  TKwSynEdit Edit{Platform.Services()};
  TManualControlHost Host{Edit, 120 * 8, 40 * 16};
  TRecordingCanvas Canvas;

  // ACarets carets at column 4 of every AStep-th line (selecting a word
  // when ASelect).
  void Reset(int ACarets, bool ASelect, int AStep = 1) {
    std::u16string text;
    for (int i = 0; i < ACarets * AStep; ++i) text += u"    word" + std::u16string(i % 7, u'x') + u" other text\n";
    Edit.GetStrings().SetLinesFromUtf16(text);
    Edit.GetStrings().ClearUndo(false);
    Edit.Carets.Clear();
    TKwCarets list;
    for (int i = 0; i < ACarets; ++i) list.Add(ASelect ? 8 : 4, i * AStep, ASelect ? 4 : -1, ASelect ? i * AStep : -1);
    Edit.AssignCarets(list);
    Edit.SelRect = {};
    Edit.Update(true, true);
    Host.PaintTo(Canvas);
  }
};

double RunMs(TBenchEditor& AB, int ACarets, int ACommand, bool ASelect, int AStep) {
  AB.Reset(ACarets, ASelect, AStep);
  const auto t0 = Clock::now();
  AB.Edit.DoCommand(ACommand, {});
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main() {
  struct Row {
    const char* Name;
    int Command;
    bool Select;
    int Step = 1;    // carets on every Step-th line
    int UndoOf = 0;  // when set: the undo alone, after this command
  } rows[] = {
      {"caret down", cCmdCaretLineDown, false},
      {"caret page down", cCmdCaretPageDown, false},
      {"caret right", cCmdCaretCharRight, false},
      {"shift+right", cCmdCaretCharRightSel, false},
      {"home", cCmdCaretToLineStart, false},
      {"end", cCmdCaretToLineEnd, false},
      {"word right", cCmdGoToWordRight, false},
      {"select words at carets", cCmdSelectionSelectWordsAtCarets, false},
      {"invert selections", cCmdSelectionInvertSelection, true},
      {"split selections into lines", cCmdSelectionSplitSelectionIntoLines, true},
      {"extend selections by a line", cCmdSelectionExtendSelectionByLine, true},
      {"upper case of the words", cCmdConvertCaseUpperCase, false},
      {"delete lines", cCmdDeleteLine, false},
      {"delete every other line", cCmdDeleteLine, false, 2},
      {"insert empty lines below", cCmdInsertEmptyLineBelow, false},
      {"trim leading blanks", cCmdTrimSpacesLeft, false},
      {"undo of upper case", 0, false, 1, cCmdConvertCaseUpperCase},
      {"undo of delete every other line", 0, false, 2, cCmdDeleteLine},
      {"undo of insert empty lines below", 0, false, 1, cCmdInsertEmptyLineBelow},
  };
  TBenchEditor b;
  std::puts("commands at one caret per line, 10,000 carets");
  for (const Row& r : rows) {
    double big, small;
    if (r.UndoOf != 0) {
      auto undoMs = [&](int ACarets) {
        b.Reset(ACarets, false, r.Step);
        b.Edit.DoCommand(r.UndoOf, {});
        const auto t0 = Clock::now();
        b.Edit.DoCommand(cCmdPerformUndo, {});
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      };
      big = undoMs(10'000);
      small = undoMs(1'000);
    } else {
      big = RunMs(b, 10'000, r.Command, r.Select, r.Step);
      small = RunMs(b, 1'000, r.Command, r.Select, r.Step);
    }
    std::printf("  %-34s %10.2f ms   (reference: 1,000 carets %.2f ms, ratio %.1f)\n", r.Name, big, small,
                small > 0 ? big / small : 0.0);
  }
  return 0;
}
