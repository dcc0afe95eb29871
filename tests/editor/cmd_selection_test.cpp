// Selection operations: whole text, inverting, splitting and extending the
// carets' selections, words and lines at carets, the column block, and the
// selections made by the mouse layer's operations.
#include <gtest/gtest.h>

#include "command_cases.h"

namespace palimpa {
namespace {

// In the notation "[" marks a selection's anchor and "]" its caret, so "]ab[" is a backward
// selection. The cases share one rig, and PrepareCase replaces text and carets before each. The
// expected texts equal the starting ones, so the runner returns before its undo check.
TEST(Selections, CommandsOnCaretSelections) {
  TEditorRig rig;
  RunCommandCases(
      rig,
      {
          {"select all up to the trailing empty line", "a|b\ncd\n", cCmdSelectionSelectAll, "[ab\ncd\n]"},
          {"select all without a final break", "ab\nc|d", cCmdSelectionSelectAll, "[ab\ncd]"},
          {"invert one selection", "ab[cd]efghij", cCmdSelectionInvertSelection, "[ab]cd[efghij]"},
          {"invert two, carets without selection drop out", "[a]b|c[d]e", cCmdSelectionInvertSelection, "|a[bc]d[e]"},
          {"invert nothing selected: the whole text", "a|bc\nd", cCmdSelectionInvertSelection, "[abc\nd]"},
          {"split over lines with an empty one", "xxxxx\nabc[def\n\nghij\nkl]mn", cCmdSelectionSplitSelectionIntoLines,
           "xxxxx\nabc[def]\n|\n[ghij]\n[kl]mn"},
          {"split keeps one-line selections and carets", "a[b]c\nd|e", cCmdSelectionSplitSelectionIntoLines,
           "a[b]c\nd|e"},
          {"split: first line selected from its end", "abc[\nde]f", cCmdSelectionSplitSelectionIntoLines,
           "abc|\n[de]f"},
          {"extend by line from a caret", "abc\nde|f\nghi", cCmdSelectionExtendSelectionByLine, "abc\n[def\n]ghi"},
          {"extend by line again", "abc\n[def\n]ghi", cCmdSelectionExtendSelectionByLine, "abc\n[def\nghi]"},
          {"extend by line on the last line", "ab\nc|d\n", cCmdSelectionExtendSelectionByLine, "ab\n[cd\n]"},
          {"words at carets", "ab c|d e|f  |", cCmdSelectionSelectWordsAtCarets, "ab [cd] [ef]  |"},
          {"lines at carets, without their breaks", "a|bc\n|de", cCmdSelectionSelectLinesAtCarets, "[abc]\n[de]"},
      });
}

// Columns 2 to 6 over lines of 8, 4 and 8 characters, and over tabs.
TEST(Selections, ColumnBlock) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  PrepareCase(rig, "abcdefgh\nabcd\nabcdefgh");
  // The corners come bottom right first; SelRect still ends up as left 2, top 0, right 6, bottom
  // 2, with the bottom line being part of the block.
  e.DoSelectColumnBlock({6, 2}, {2, 0});
  EXPECT_EQ((TRect{2, 0, 6, 2}), e.SelRect);
  // The middle line has 4 characters, so columns 4 and 5 of its selection lie in virtual space,
  // written as "~~".
  EXPECT_EQ("ab[cdef]gh\nab[cd~~]\nab[cdef]gh", GetCaretText(e));

  // The block in painted columns: a tab of size 4 fills columns 0 to 3.
  e.SetOptTabSize(4);
  PrepareCase(rig, "\tabc\nabcdefg");
  e.DoSelectColumnBlock({2, 0}, {6, 1});
  EXPECT_EQ("\t[ab]c\nab[cdef]g", GetCaretText(e));
  struct Probe {
    int x, line;
    bool selected;
  } probes[] = {{0, 0, false}, {1, 0, true}, {2, 0, true},  {3, 0, false}, {1, 1, false},
                {2, 1, true},  {5, 1, true}, {6, 1, false}, {2, 2, false}};
  for (const Probe& p : probes) EXPECT_EQ(p.selected, e.IsTextPosSelected(p.x, p.line)) << p.x << "," << p.line;
  // The block is kept in columns, so the answer follows the line's current text.
  e.GetStrings().SetLine(0, u"abcdefg");  // without the tab the block starts at character 2
  EXPECT_FALSE(e.IsTextPosSelected(1, 0));
  EXPECT_TRUE(e.IsTextPosSelected(5, 0));
  e.GetStrings().SetLine(0, u"\tabc");
  // The deletion takes "ab" and "cdef" and empties SelRect. Undo brings back the text but no
  // block, which is why the second deletion returns 0.
  EXPECT_EQ(0x11, e.DeleteColumnBlockText());
  EXPECT_EQ(u"\tc\nabg", e.Text());
  EXPECT_TRUE(e.IsSelRectEmpty());
  e.DoCommand(cCmdPerformUndo, {});
  EXPECT_EQ(u"\tabc\nabcdefg", e.Text());
  EXPECT_EQ(0, e.DeleteColumnBlockText());  // no block

  // One caret allowed: it holds the last line, the block stays whole.
  e.SetOptCaretManyAllowed(false);
  PrepareCase(rig, "abcdefgh\nabcd\nabcdefgh");
  e.DoSelectColumnBlock({2, 0}, {6, 2});
  EXPECT_EQ("abcdefgh\nabcd\nab[cdef]gh", GetCaretText(e));
  EXPECT_EQ((TRect{2, 0, 6, 2}), e.SelRect);
  // The deletion goes by SelRect, not by the one caret's selection: the other lines lose their
  // part too, and the short line loses just "cd".
  e.DeleteColumnBlockText();
  EXPECT_EQ(u"abgh\nab\nabgh", e.Text());
}

TEST(Selections, WordsLinesAndDragsByLine) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  struct Row {
    const char* name;
    std::function<void(TKwSynEdit&)> op;
    const char* after;
  } rows[] = {
      {"word at a position",
       [](TKwSynEdit& E) {
         E.SelectWordAtPos({4, 1});
       },
       "l0\nab [cd]  ef\nl2\nl3"},
      {"no word between blanks",
       [](TKwSynEdit& E) {
         // Index 6 is the second of two blanks, so there is no word to take and the caret stays
         // where it was.
         E.SelectWordAtPos({6, 1});
       },
       "l0\nab cd  ef\nl2\n|l3"},
      {"line with its break",
       [](TKwSynEdit& E) {
         E.SelectLineAtPos({2, 1});
       },
       "l0\n[ab cd  ef\n]l2\nl3"},
      {"last line to the text end",
       [](TKwSynEdit& E) {
         E.SelectLineAtPos({1, 3});
       },
       "l0\nab cd  ef\nl2\n[l3]"},
      {"drag up over the numbers",
       [](TKwSynEdit& E) {
         E.SelectLinesFromLine(2, {1, 0});
       },
       "l]0\nab cd  ef\nl2\n[l3"},
      {"drag down",
       [](TKwSynEdit& E) {
         E.SelectLinesFromLine(1, {1, 2});
       },
       "l0\n[ab cd  ef\nl]2\nl3"},
      {"drag up from the last line",
       [](TKwSynEdit& E) {
         E.SelectLinesFromLine(3, {1, 2});
       },
       "l0\nab cd  ef\nl]2\nl3["},
      {"words while dragging",
       [](TKwSynEdit& E) {
         // Both ends grow to whole words: index 8 lies in "ef" and index 4 in "cd", giving 3 to 9.
         E.CaretSelectWords(0, {8, 1}, {4, 1});
       },
       "l0\nab [cd  ef]\nl2\nl3"},
      {"select to a point",
       [](TKwSynEdit& E) {
         E.CaretSelectToPos(0, {1, 2});
       },
       "l0\nab cd  ef\nl]2\n[l3"},
  };
  for (const Row& r : rows) {
    PrepareCase(rig, "l0\nab cd  ef\nl2\n|l3");
    r.op(e);
    EXPECT_EQ(r.after, GetCaretText(e)) << r.name;
  }
  // Both getters read the first caret; the selection of the second one is not reported.
  PrepareCase(rig, "ab c|d\n[ef\ng]h");
  EXPECT_EQ(u"cd", e.GetTextCurrentWord());
  EXPECT_EQ(u"", e.GetTextSelected());  // the first caret has none
  PrepareCase(rig, "a[b\nc]d");
  EXPECT_EQ(u"b\nc", e.GetTextSelected());
}

}  // namespace
}  // namespace palimpa
