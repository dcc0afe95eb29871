// Line, indent, case and mode commands: deleting, duplicating, moving and
// inserting lines, indenting, case conversion, trimming, undo and redo, the
// fold commands and the toggles.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "command_cases.h"

namespace palimpa {
namespace {

// The bytes a save writes (UTF-8, LF line ends from the notation).
std::string SavedBytes(TKwSynEdit& AEdit) {
  std::ostringstream out;
  AEdit.GetStrings().SaveToStream(out, cTextEncUtf8, false);
  return out.str();
}

TEST(LineCommands, DeleteLines) {
  TEditorRig rig;
  RunCommandCases(rig, {
                           {"one line", "ab\nc|d\nef", cCmdDeleteLine, "ab\n|ef"},
                           {"two carets on one line delete it once", "a|b|c\ndef", cCmdDeleteLine, "|def"},
                           {"a selection ending at column 0 leaves that line", "l0\nl1\n[l2\nl3\nl4\n]l5",
                            cCmdDeleteLine, "l0\nl1\n|l5"},
                           {"the only line leaves one empty line", "ab|c", cCmdDeleteLine, "|"},
                           {"the last line", "ab\nc|d", cCmdDeleteLine, "ab\n|"},
                           {"carets on several lines", "a|\nb\nc|\nd", cCmdDeleteLine, "|b\n|d"},
                           {"a line shared by two selections goes once", "[a\nb]b[b\nc]\nd", cCmdDeleteLine, "|d"},
                       });
}

TEST(LineCommands, DuplicateLines) {
  TEditorRig rig;
  // The copy goes below and the caret stays with the upper lines. A selected block is copied as a
  // whole, giving l1, l2, l1, l2 and not l1, l1, l2, l2.
  RunCommandCases(rig,
                  {
                      {"the caret's line", "a\nb|c\nd", cCmdDuplicateLine, "a\nb|c\nbc\nd"},
                      {"selected lines in order; other carets go", "l0\n[l1\nl]2\nl3|", cCmdDuplicateLine,
                       "l0\n[l1\nl]2\nl1\nl2\nl3"},
                      {"the last line keeps the text without a final break", "a\nb|", cCmdDuplicateLine, "a\nb|\nb"},
                      {"a last line with a break", "a\nb|\n", cCmdDuplicateLine, "a\nb|\nb\n"},
                  });
}

// Moving the last line when the text has no final line break must not glue
// lines together in the saved file, nor add a break the file did not have.
TEST(LineCommands, MoveLines) {
  TEditorRig rig;
  // Selection and caret travel with the lines. A selection ending at column 0 does not take that
  // line along: "[b\n]c" moves only "b". The empty line after a final break takes no part in a
  // swap, so "b" in "a\nb|\n" has nowhere to go.
  RunCommandCases(
      rig,
      {
          {"down", "|a\nb\nc", cCmdMoveSelectedLinesDown, "b\n|a\nc"},
          {"up", "a\nb|\nc", cCmdMoveSelectedLinesUp, "b|\na\nc"},
          {"a selected block up", "x\n[a\nb]\ny", cCmdMoveSelectedLinesUp, "[a\nb]\nx\ny"},
          {"a block down, selection ending at column 0", "a\n[b\n]c\nd", cCmdMoveSelectedLinesDown, "a\nc\n[b\n]d"},
          {"up at the first line: nothing", "a|\nb", cCmdMoveSelectedLinesUp, "a|\nb"},
          {"down at the last line: nothing", "a\nb|", cCmdMoveSelectedLinesDown, "a\nb|"},
          {"down at the last real line before the final break", "a\nb|\n", cCmdMoveSelectedLinesDown, "a\nb|\n"},
          {"the trailing empty line does not move up", "a\nb\n|", cCmdMoveSelectedLinesUp, "a\nb\n|"},
          {"only the first caret's lines", "a|\nb|\nc", cCmdMoveSelectedLinesDown, "b\na|\nc"},
          {"the last line up, no final break", "a\nb\n|c", cCmdMoveSelectedLinesUp, "a\n|c\nb"},
          {"onto the last line, no final break", "a\n|b\nc", cCmdMoveSelectedLinesDown, "a\nc\n|b"},
      });
  // In the first row "c" has no line end and "b" has one. After the swap "c" needs an end and "b"
  // must give its own up, so the bytes are "a\nc\nb", without a final break as before.
  struct Row {
    const char* before;
    int command;
    const char* bytes;
  } rows[] = {
      {"a\nb\n|c", cCmdMoveSelectedLinesUp, "a\nc\nb"},   {"x\n[a\nb]", cCmdMoveSelectedLinesUp, "a\nb\nx"},
      {"a\n|b\nc", cCmdMoveSelectedLinesDown, "a\nc\nb"}, {"a\n|b\nc\n", cCmdMoveSelectedLinesDown, "a\nc\nb\n"},
      {"a\n|b", cCmdInsertEmptyLineBelow, "a\nb\n"},
  };
  for (const Row& r : rows) {
    PrepareCase(rig, r.before);
    rig.Edit.DoCommand(r.command, {});
    EXPECT_EQ(r.bytes, SavedBytes(rig.Edit)) << r.before;
  }
}

TEST(LineCommands, InsertEmptyLines) {
  TEditorRig rig;
  // The carets leave their lines for the new empty ones. Two carets on one line share one new line
  // and end up as a single caret.
  RunCommandCases(rig, {
                           {"above, at every caret line", "a|b\ncd|", cCmdInsertEmptyLineAbove, "|\nab\n|\ncd"},
                           {"below, at every caret line", "a|b\ncd|", cCmdInsertEmptyLineBelow, "ab\n|\ncd\n|"},
                           {"two carets on one line add one line", "a|b|\ncd", cCmdInsertEmptyLineBelow, "ab\n|\ncd"},
                       });
}

TEST(LineCommands, Indent) {
  TEditorRig rig;
  // The indent unit is two spaces here. Keeping the alignment is all or nothing: " b" has only one
  // blank to give, so neither line moves, while lines with 4 and 2 blanks both lose two and the
  // empty line between them does not count.
  RunCommandCases(
      rig, {
               {"indent the caret line; the caret keeps its place", "ab\nc|d", cCmdIndentSelection, "ab\n  c|d"},
               {"indent a selection; column 0 stays", "[ab\n  cd\n]e", cCmdIndentSelection, "[  ab\n    cd\n]e"},
               {"unindent keeping the alignment: 4 and 1 spaces", "[    a\n b]", cCmdUnindentSelection, "[    a\n b]"},
               {"unindent by 2", "[    a\n\n  b]", cCmdUnindentSelection, "[  a\n\nb]"},
               {"blank lines stay as they are", "[ab\n   \ncd]", cCmdIndentSelection, "[  ab\n   \n  cd]"},
               {"only blank lines: nothing", "[  \n]", cCmdIndentSelection, "[  \n]"},
               {"a caret inside the indentation stays", " | ab", cCmdIndentSelection, " |   ab"},
           });
  // With the option off each line gives what it has: 4 blanks become 2, and 1 becomes 0.
  RunCommandCases(rig,
                  {
                      {"without keeping the alignment", "[    a\n b]", cCmdUnindentSelection, "[  a\nb]"},
                  },
                  [](TKwSynEdit& e) { e.OptIndentKeepsAlign = false; });
  RunCommandCases(rig,
                  {
                      {"a tab per non-blank line", "[a\n\nb]", cCmdIndentSelection, "[\ta\n\n\tb]"},
                      {"unindent by a tab", "[\t\ta\n\tb]", cCmdUnindentSelection, "[\ta\nb]"},
                  },
                  [](TKwSynEdit& e) {
                    // The rig is shared and the group before switched this off, so it is set back.
                    e.OptIndentKeepsAlign = true;
                    // A size of -1 makes one tab the indent unit.
                    e.OptIndentSize = -1;
                  });
}

// The column form moves the text right of the block's left edge, also where
// a tab covers that edge.
TEST(LineCommands, IndentColumnBlock) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.SetOptTabSize(4);
  PrepareCase(rig, "\tab\nxxxxab\nxx\n   \nxxxxxab");
  e.DoSelectColumnBlock({4, 0}, {5, 4});
  const TRect block = e.SelRect;
  e.DoCommand(cCmdIndentSelection, {});
  // The short line and the blank one stay; the block stays.
  EXPECT_EQ(u"\t  ab\nxxxx  ab\nxx\n   \nxxxx  xab", e.Text());
  EXPECT_EQ(block, e.SelRect);
  e.DoCommand(cCmdUnindentSelection, {});
  EXPECT_EQ(u"\tab\nxxxxab\nxx\n   \nxxxxxab", e.Text());
  e.DoCommand(cCmdUnindentSelection, {});  // nothing left to remove
  EXPECT_EQ(u"\tab\nxxxxab\nxx\n   \nxxxxxab", e.Text());
  // One undo brings back the indented text. The unindent that found nothing to remove has
  // therefore left no undo step of its own.
  e.DoCommand(cCmdPerformUndo, {});
  EXPECT_EQ(u"\t  ab\nxxxx  ab\nxx\n   \nxxxx  xab", e.Text());
}

// Simple case mapping: no text changes length, so carets and selections stay
// (sharp s has no one-character upper case and keeps itself).
TEST(LineCommands, ChangeCase) {
  TEditorRig rig;
  // Without a selection the whole word around the caret is changed, not just the part behind it. A
  // line break starts no new sentence, so "AGAIN" becomes "again"; a full stop does, so "WORLD"
  // becomes "World".
  RunCommandCases(
      rig,
      {
          {"upper: the word at the caret", "hello wo|rld", cCmdConvertCaseUpperCase, "hello WO|RLD"},
          {"upper: between blanks nothing", "a | b", cCmdConvertCaseUpperCase, "a | b"},
          {"upper at every caret; sharp s stays", "stra|ße\nfoo|", cCmdConvertCaseUpperCase, "STRA|ßE\nFOO|"},
          {"lower a selection", "A[BC D]E", cCmdConvertCaseLowerCase, "A[bc d]E"},
          {"title over lines", "[one two\nthree] four", cCmdConvertCaseTitleCase, "[One Two\nThree] four"},
          {"invert", "[aBc]", cCmdConvertCaseInvertCase, "[AbC]"},
          {"sentence across a break", "[hello. WORLD\nAGAIN]", cCmdConvertCaseSentenceCase, "[Hello. World\nagain]"},
      });
  // Line ends inside the range are kept.
  TKwSynEdit& e = rig.Edit;
  PrepareCase(rig, "[ab\ncd]");
  // The notation writes only "\n", so the Windows line end is set afterwards. Text() shows it as
  // "\n" too, which is why the line end is checked separately below.
  e.GetStrings().SetLineEnd(0, cEndWin);
  e.DoCommand(cCmdConvertCaseUpperCase, {});
  EXPECT_EQ(u"AB\nCD", e.Text());
  EXPECT_EQ(cEndWin, e.GetStrings().GetLineEnd(0));
}

TEST(LineCommands, TrimSpaces) {
  TEditorRig rig;
  // Trimming leaves the caret columns alone. In "[  b  ]" the caret was at column 5, and with
  // three characters left it stands two columns beyond the end, shown as "~~".
  RunCommandCases(
      rig, {
               {"trailing, the whole text despite a selection", "a  \n[  b  ]", cCmdTrimSpacesRight, "a\n[  b~~]"},
               {"leading", "  a\n\tb|", cCmdTrimSpacesLeft, "a\nb~|"},
               {"both", " a \n b|", cCmdTrimSpacesAll, "a\nb~|"},
           });
  TKwSynEdit& e = rig.Edit;
  int changes = 0;
  e.OnChange = [&](TKwSynEdit&) { ++changes; };
  PrepareCase(rig, "a\nb|");
  e.DoCommand(cCmdTrimSpacesAll, {});
  // With nothing to trim the command must neither report a change nor leave an empty undo step.
  EXPECT_EQ(0, changes);
  EXPECT_EQ(0, e.GetStrings().GetUndoCount());
}

// A change that fails halfway (here the buffer's change handler throws, as
// a listener may) must not leave the undo group open: every later edit would
// then join one endless undo step.
TEST(LineCommands, ThrowingChangeClosesTheUndoGroup) {
  const struct {
    const char* Name;
    const char* Before;
    int Command;
    bool ColumnBlock;
  } cases[] = {
      {"delete lines", "a|\nb\nc|", cCmdDeleteLine, false},
      {"duplicate", "a|\nb", cCmdDuplicateLine, false},
      {"insert empty lines", "a|\nb|", cCmdInsertEmptyLineBelow, false},
      {"indent", "[a\nb]", cCmdIndentSelection, false},
      {"indent a column block", "ab\ncd", cCmdIndentSelection, true},
      {"change case", "[ab\ncd]", cCmdConvertCaseUpperCase, false},
      {"trim", "a \nb |", cCmdTrimSpacesRight, false},
      {"delete a column block", "abc\ndef", cCmdSelectionDeleteSelectedText, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh rig for each case, because a command broken off halfway may leave the text half
    // changed.
    TEditorRig rig;
    TKwSynEdit& e = rig.Edit;
    SetCaretText(e, c.Before);
    if (c.ColumnBlock) {
      e.SetOptCaretManyAllowed(false);
      e.DoSelectColumnBlock({1, 0}, {2, 1});
    }
    // Installed only after the text is set up, so the first change made by the command itself
    // throws.
    e.GetStrings().OnLineChange = [](TKwStrings&, int32_t, TKwLineChangeKind) {
      throw std::runtime_error("listener failed");
    };
    // The exception must reach the caller and not be swallowed, with the group closed on the way
    // out.
    EXPECT_THROW(e.DoCommand(c.Command, u""), std::runtime_error);
    EXPECT_EQ(e.GetStrings().UndoGroupLevel, 0);
  }
}

TEST(LineCommands, UndoAndRedo) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  int changes = 0;
  e.OnChange = [&](TKwSynEdit&) { ++changes; };
  PrepareCase(rig, "ab|\ncd|");
  // Nothing to undo or redo: no change reported, nothing remembered to repeat.
  e.DoCommand(cCmdPerformUndo, {});
  e.DoCommand(cCmdPerformRedo, {});
  EXPECT_EQ(0, changes);
  EXPECT_EQ(0, e.RepeatCmdCode);

  e.DoCommand(cCmdConvertCaseUpperCase, {});
  EXPECT_EQ("AB|\nCD|", GetCaretText(e));
  // The carets are moved away first, so undo has to put them back where they were before the
  // change.
  e.DoCommand(cCmdCaretCharLeft, {});
  e.DoCommand(cCmdPerformUndo, {});
  EXPECT_EQ("ab|\ncd|", GetCaretText(e));
  e.DoCommand(cCmdPerformRedo, {});
  EXPECT_EQ(u"AB\nCD", e.Text());
  // The case change, the undo and the redo count. The caret move and the two calls that found
  // nothing do not.
  EXPECT_EQ(3, changes);
  // One step with one caret snapshot shared by its items.
  const TKwUndoList& undo = e.GetStrings().UndoList();
  // Two lines were changed, one item each.
  ASSERT_EQ(2, undo.Count());
  EXPECT_EQ(undo.GetItem(0)->Carets, undo.GetItem(1)->Carets);
}

// Many carets: every line command and the case change stay one undo step
// whose items share one caret snapshot.
TEST(LineCommands, ManyCaretsShareOneSnapshot) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  std::string text;
  // The leading blanks and the lower-case word give the trim and the case change something to do
  // on every line.
  for (int i = 0; i < 300; ++i) text += "  line|\n";
  for (const int command :
       {cCmdDeleteLine, cCmdInsertEmptyLineBelow, cCmdIndentSelection, cCmdConvertCaseUpperCase, cCmdTrimSpacesLeft}) {
    // The returned starting state holds all 300 carets, and a single undo has to reproduce it
    // exactly.
    const std::string before = PrepareCase(rig, text.c_str());
    e.DoCommand(command, {});
    const TKwUndoList& undo = e.GetStrings().UndoList();
    ASSERT_GT(undo.Count(), 0) << command;
    for (int i = 0; i < undo.Count(); ++i) EXPECT_EQ(undo.GetItem(0)->Carets, undo.GetItem(i)->Carets) << command;
    e.DoCommand(cCmdPerformUndo, {});
    EXPECT_EQ(before, GetCaretText(e)) << command;
  }
}

TEST(LineCommands, ReadOnlyTextStaysAsItIs) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  for (const int command :
       {cCmdDeleteLine, cCmdDuplicateLine, cCmdMoveSelectedLinesDown, cCmdMoveSelectedLinesUp, cCmdInsertEmptyLineAbove,
        cCmdIndentSelection, cCmdUnindentSelection, cCmdConvertCaseUpperCase, cCmdTrimSpacesAll}) {
    PrepareCase(rig, "  ab\n  [cd  \n  e]f  ");
    e.DoCommand(cCmdConvertCaseInvertCase, {});  // something to undo
    // Only now, after the case change has left an undo step. The undo below would have something
    // to take back, and read-only mode has to stop it as well.
    e.SetReadOnly(true);
    const std::u16string before = e.Text();
    e.DoCommand(command, {});
    e.DoCommand(cCmdPerformUndo, {});
    EXPECT_EQ(before, e.Text()) << command;
    // The next round uses the same rig and needs it writable for its own case change.
    e.SetReadOnly(false);
  }
}

// Folding is not built yet: the fold commands reach the editor's fold hooks.
class TFoldingEdit : public TKwSynEdit {
 public:
  using TKwSynEdit::TKwSynEdit;
  // The arguments of FoldToLevel in call order.
  std::vector<int> Levels;
  void DoFoldAllRanges(bool AFold) override {
    for (int line : {1, 2}) GetStrings().SetLineHidden(line, EditorIndex, AFold);
  }
  void FoldToLevel(int ALevel) override { Levels.push_back(ALevel); }
};

TEST(LineCommands, FoldCommandsUseTheFoldHooks) {
  // Locals are destroyed in reverse order, so the host goes before the editor it was given, and
  // the editor before the platform whose services it uses.
  TManualPlatform platform;
  TFoldingEdit e(platform.Services());
  TManualControlHost host(e, 640, 320);
  SetCaretText(e, "a\nb\nc|\nd");
  e.DoCommand(cCmdFoldingFoldAll, {});
  EXPECT_EQ("|a\nb\nc\nd", GetCaretText(e));  // the caret's line went out of view
  e.DoCommand(cCmdFoldingUnfoldAll, {});
  EXPECT_FALSE(e.GetStrings().GetLineHidden(1, 0));
  e.DoCommand(cCmdFoldingFoldLevel1, {});
  e.DoCommand(cCmdFoldingFoldLevel9, {});
  // The hook counts levels from 0, so the commands for levels 1 and 9 pass 0 and 8.
  EXPECT_EQ((std::vector<int>{0, 8}), e.Levels);
  // A caret on a shown line stays.
  SetCaretText(e, "a\nb\nc\nd|");
  e.DoCommand(cCmdFoldingFoldAll, {});
  EXPECT_EQ("a\nb\nc\nd|", GetCaretText(e));
}

TEST(LineCommands, Toggles) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  int states = 0;
  e.OnChangeState = [&](TKwSynEdit&) { ++states; };
  e.SetOptWrapMode(cWrapAtMargin);
  e.DoCommand(cCmdToggleWordWrapMode, {});
  // Wrapping at the margin counts as on, so the first toggle switches it off. The second gives
  // cWrapOn and does not return to the margin.
  EXPECT_EQ(cWrapOff, e.OptWrapMode());
  e.DoCommand(cCmdToggleWordWrapMode, {});
  EXPECT_EQ(cWrapOn, e.OptWrapMode());
  e.DoCommand(cCmdToggleInsertOverwriteMode, {});
  EXPECT_TRUE(e.OverwriteMode);
  e.DoCommand(cCmdToggleReadOnlyMode, {});
  EXPECT_TRUE(e.ReadOnly());
  e.OptAllowReadOnly = false;
  e.DoCommand(cCmdToggleReadOnlyMode, {});
  EXPECT_TRUE(e.ReadOnly());  // the switch is locked
  e.DoCommand(cCmdToggleShowLineNumbers, {});
  EXPECT_FALSE(e.Gutter.Items(GutterBandNumbers)->Visible);
  e.DoCommand(cCmdToggleShowFoldingBar, {});
  EXPECT_FALSE(e.Gutter.Items(GutterBandFolding)->Visible);
  e.DoCommand(cCmdToggleShowMiniMap, {});
  EXPECT_TRUE(e.OptMinimapVisible());
  e.DoCommand(cCmdToggleShowMicroMap, {});
  EXPECT_TRUE(e.OptMicromapVisible());
  e.DoCommand(cCmdToggleShowRuler, {});
  e.DoCommand(cCmdToggleUnprintedCharsEnableAll, {});
  e.DoCommand(cCmdToggleUnprintedCharsSpacesTabs, {});
  e.DoCommand(cCmdToggleUnprintedCharsEnds, {});
  e.DoCommand(cCmdToggleUnprintedCharsEndDetails, {});
  EXPECT_TRUE(e.OptRulerVisible);  // the rig starts without a ruler
  // Each of the four was toggled once, so all of them started switched on.
  EXPECT_FALSE(e.OptUnprintedVisible || e.OptUnprintedSpaces || e.OptUnprintedEnds || e.OptUnprintedEndsDetails);
  // One state event for each of the fourteen commands. The refused read-only toggle reports too,
  // while the direct call of SetOptWrapMode does not.
  EXPECT_EQ(14, states);
}

}  // namespace
}  // namespace palimpa
