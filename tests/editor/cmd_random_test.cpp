// Seeded random sequences of typing, deletion and clipboard commands on
// small texts with several carets and selections: after each command the
// carets stay inside the text, sorted and apart, no line but the last lacks
// a line end, one undo gives back the text and carets from before the
// command, and one redo the text after it.
#include <gtest/gtest.h>

#include <random>

#include "caret_notation_fixture.h"
#include "editor/commands.h"
#include "editor_rig.h"

namespace palimpa {
namespace {

// One generator per seed draws the starting text, carets, options, commands, typed text and column
// blocks, so a failing seed replays the same run, and an extra draw anywhere shifts every later
// choice. Each step acts on what the redo of the step before left behind, unless a one in twelve
// draw sets up a new state first. The command list doubles as a table of weights: typing stands
// three times among 24 entries, so it comes up about once in eight steps.
const int cCommands[] = {
    cCmdTyping,
    cCmdTyping,
    cCmdTyping,
    cCmdInsertTabChar,
    cCmdTabulationKey,
    cCmdDeleteCharLeftBackspace,
    cCmdDeleteCharLeftBackspace,
    cCmdDeleteCharRightDelete,
    cCmdDeleteCharRightDelete,
    cCmdInsertLineBreakEnter,
    cCmdSelectionDeleteSelectedText,
    cCmdDeleteToLineStart,
    cCmdDeleteToLineEnd,
    cCmdDeleteToTextEnd,
    cCmdDeleteWordLeft,
    cCmdDeleteWordRight,
    cCmdClipboardCopy,
    cCmdClipboardCopyAppend,
    cCmdClipboardCut,
    cCmdClipboardPaste,
    cCmdClipboardPasteSelect,
    cCmdClipboardPasteKeepCaret,
    cCmdClipboardPasteForceColumnBlock,
    cCmdClipboardPasteForceColumnBlockKeepCaret,
};

const char16_t* const cTexts[] = {u"x", u"ab", u" ", u"\t", u"\n", u"a\nb", u"1\n2\n3", u"\r\n", u"q\r\n", u"\u00E9"};

// Gives 0 to 6 characters, so empty lines occur too. The size minus one keeps the literal's
// closing null out of the draw, and the space listed twice comes up twice as often as any other
// character.
std::u16string RandomLine(std::mt19937& R) {
  static const char16_t cChars[] = u"  \tabc.;xyz";
  std::u16string s(R() % 7, u' ');
  for (char16_t& c : s) c = cChars[R() % (std::size(cChars) - 1)];
  return s;
}

void SetRandomState(TKwSynEdit& E, std::mt19937& R) {
  std::u16string text;
  const int lines = 1 + static_cast<int>(R() % 5);
  for (int i = 0; i < lines; ++i) text += (i ? u"\n" : u"") + RandomLine(R);
  if (R() % 3 == 0) text += u"\n";
  E.GetStrings().SetLinesFromUtf16(text);
  E.GetStrings().DefaultLineEnd = R() % 2 ? cEndUnix : cEndWin;
  E.Carets.Clear();
  const TKwStrings& s = E.GetStrings();
  auto randomPos = [&](int& X, int& Y) {
    Y = static_cast<int>(R() % s.Count());
    // For a line of length 2 this gives columns 0 to 4, up to two past its end.
    X = static_cast<int>(R() % (s.GetLineLength(Y) + 3));  // virtual columns too
  };
  const int carets = 1 + static_cast<int>(R() % 4);
  for (int i = 0; i < carets; ++i) {
    // About two carets in three keep -1, -1 as their end and so start without a selection.
    int x, y, ex = -1, ey = -1;
    randomPos(x, y);
    if (R() % 3 == 0) randomPos(ex, ey);
    E.Carets.Add(x, y, ex, ey);
  }
  // Carets were added at random positions, while ExpectSound and the text comparisons rely on
  // their order.
  E.Carets.Sort();
  E.SelRect = {};
  E.OverwriteMode = R() % 5 == 0;
  E.OptOverwriteSel = R() % 4 != 0;
  E.OptTabSpaces = R() % 3 == 0;
  E.OptAutoIndentKind = static_cast<TKwAutoIndentKind>(R() % 4);
  E.OptCutLinesIfNoSel = false;  // deleting lines is not part of these commands
  // Comes last so that no undo in the test can reach back into this setup.
  E.GetStrings().ClearUndo(false);
}

void ExpectSound(const TKwSynEdit& E) {
  const TKwStrings& s = E.GetStrings();
  ASSERT_GE(s.Count(), 1);
  for (int i = 0; i + 1 < s.Count(); ++i) EXPECT_NE(s.GetLineEnd(i), cEndNone) << "line " << i;
  ASSERT_GE(E.Carets.Count(), 1);
  for (int i = 0; i < E.Carets.Count(); ++i) {
    const TKwCaretItem& c = *E.Carets.Items(i);
    EXPECT_TRUE(s.IsIndexValid(c.PosY) && c.PosX >= 0) << "caret " << i;
    if (c.HasAnchor()) {
      EXPECT_TRUE(s.IsIndexValid(c.EndY) && c.EndX >= 0) << "anchor " << i;
    }
    if (i == 0) continue;
    const TKwCaretItem& p = *E.Carets.Items(i - 1);
    EXPECT_TRUE(IsPosSorted(p.PosX, p.PosY, c.PosX, c.PosY, false)) << "carets " << i - 1 << ", " << i;
  }
}

TEST(CommandSequences, UndoAndRedoRestoreEachCommand) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    std::mt19937 R(seed);
    TEditorRig rig;
    TKwSynEdit& ed = rig.Edit;
    SetRandomState(ed, R);
    for (int step = 0; step < 60; ++step) {
      if (R() % 12 == 0) SetRandomState(ed, R);
      const int cmd = cCommands[R() % std::size(cCommands)];
      const std::u16string text = cmd == cCmdTyping ? cTexts[R() % std::size(cTexts)] : u"";
      if (R() % 4 == 0) {
        // Now and then a column block to act on.
        const int top = static_cast<int>(R() % ed.GetStrings().Count());
        const int left = static_cast<int>(R() % 4);
        // The block may have zero width, and its bottom may lie one below the last line: with two
        // lines and top 1, bottom is 1 or 2.
        ed.SelRect = {left, top, left + static_cast<int>(R() % 3), top + static_cast<int>(R() % 2)};
      }
      const std::string before = GetCaretText(ed);
      const std::u16string textBefore = ed.GetStrings().GetTextString();
      SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + " command " +
                   std::to_string(cmd) + " on \"" + before + "\" block " + std::to_string(ed.SelRect.Left) + "," +
                   std::to_string(ed.SelRect.Top) + "," + std::to_string(ed.SelRect.Right) + "," +
                   std::to_string(ed.SelRect.Bottom));
      ed.GetStrings().SetUndoSoftMark();
      const int undoBefore = ed.GetStrings().GetUndoCount();
      ed.DoCommand(cmd, text);
      ExpectSound(ed);
      const std::u16string textAfter = ed.GetStrings().GetTextString();
      // A plain copy leaves nothing to undo, and undoing here would take back an earlier command.
      // The count is compared as well because replacing text with equal text can still record an
      // undo step.
      if (textAfter == textBefore && ed.GetStrings().GetUndoCount() == undoBefore) continue;
      ed.GetStrings().Undo(true);
      ed.Carets.Sort();
      EXPECT_EQ(ed.GetStrings().GetTextString(), textBefore);
      EXPECT_EQ(GetCaretText(ed), before);
      ed.GetStrings().Redo(true);
      ed.Carets.Sort();
      EXPECT_EQ(ed.GetStrings().GetTextString(), textAfter);
      // Carets after a redo need only be valid, not equal to those the command left.
      ExpectSound(ed);
      // A failed ASSERT in ExpectSound leaves only that helper, so the test itself must stop here,
      // before later steps build on a broken state.
      if (testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace palimpa
