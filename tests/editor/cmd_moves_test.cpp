// Caret movement and scrolling commands: character, row, page and word
// moves, line and text edges, keyboard column selection, extending carets,
// the last editing position and scrolling by lines.
#include <gtest/gtest.h>

#include <string>

#include "command_cases.h"

namespace palimpa {
namespace {

TEST(CaretMoves, LeftRightAtLineEdges) {
  TEditorRig rig;
  RunCommandCases(rig, {
                           {"left inside", "ab|c", cCmdCaretCharLeft, "a|bc"},
                           {"left at column 0 stays (virtual)", "ab\n|cd", cCmdCaretCharLeft, "ab\n|cd"},
                           {"right into virtual space", "ab|\ncd", cCmdCaretCharRight, "ab~|\ncd"},
                           {"every caret moves", "a|b\nc|d", cCmdCaretCharRight, "ab|\ncd|"},
                           {"shift+left selects", "ab|c", cCmdCaretCharLeftSel, "a]b[c"},
                           {"shift+right extends", "[a]bc", cCmdCaretCharRightSel, "[ab]c"},
                       });
  RunCommandCases(rig,
                  {
                      {"left wraps to the line above", "ab\n|cd", cCmdCaretCharLeft, "ab|\ncd"},
                      {"left at the text start stays", "|ab", cCmdCaretCharLeft, "|ab"},
                      {"right wraps to the next line", "ab|\ncd", cCmdCaretCharRight, "ab\n|cd"},
                      {"right at the text end stays", "ab\ncd|", cCmdCaretCharRight, "ab\ncd|"},
                  },
                  [](TKwSynEdit& e) { e.OptCaretVirtual = false; });
}

TEST(CaretMoves, LeftRightCollapseTheSelection) {
  TEditorRig rig;
  RunCommandCases(rig, {
                           {"left goes to the start", "ab[cdef]gh", cCmdCaretCharLeft, "ab|cdefgh"},
                           {"right goes to the end", "ab]cdef[gh", cCmdCaretCharRight, "abcdef|gh"},
                           {"two selections: both lose them and move", "[a]b[c]d", cCmdCaretCharLeft, "|ab|cd"},
                       });
  rig.Edit.OptKeyLeftRightSwapSelAndSelect = true;
  PrepareCase(rig, "ab[cdef]gh");
  rig.Edit.DoCommand(cCmdCaretCharLeft, {});
  EXPECT_EQ("ab]cdef[gh", GetCaretText(rig.Edit));  // caret at the start, selection kept
  rig.Edit.DoCommand(cCmdCaretCharLeft, {});
  EXPECT_EQ("ab|cdefgh", GetCaretText(rig.Edit));
}

TEST(CaretMoves, UpDownKeepThePixelColumn) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.OptCaretVirtual = false;
  PrepareCase(rig, "abcd|ef\nx\nabcdefgh");
  e.DoCommand(cCmdCaretLineDown, {});
  EXPECT_EQ("abcdef\nx|\nabcdefgh", GetCaretText(e));
  e.DoCommand(cCmdCaretLineDown, {});
  EXPECT_EQ("abcdef\nx\nabcd|efgh", GetCaretText(e));
  e.DoCommand(cCmdCaretLineUp, {});
  e.DoCommand(cCmdCaretLineUp, {});
  EXPECT_EQ("abcd|ef\nx\nabcdefgh", GetCaretText(e));
  // Any other move forgets the column.
  e.DoCommand(cCmdCaretLineDown, {});
  e.DoCommand(cCmdCaretCharLeft, {});
  e.DoCommand(cCmdCaretLineDown, {});
  EXPECT_EQ("abcdef\nx\n|abcdefgh", GetCaretText(e));
}

TEST(CaretMoves, UpDownAtTextEdgesAndWithSelection) {
  TEditorRig rig;
  RunCommandCases(rig, {
                           {"up on the first line stays", "ab|c\nd", cCmdCaretLineUp, "ab|c\nd"},
                           {"down on the last line goes to its end", "a\nb|cd", cCmdCaretLineDown, "a\nbcd|"},
                           {"down into virtual space", "abc|\nx", cCmdCaretLineDown, "abc\nx~~|"},
                           {"shift+down selects", "a|bc\nxyz", cCmdCaretLineDownSel, "a[bc\nx]yz"},
                           {"all carets move", "a|\nb|\nc", cCmdCaretLineDown, "a\nb|\nc|"},
                       });
}

// Lines 1 and 2 folded away: vertical moves skip them, by rows and by lines.
TEST(CaretMoves, VerticalMovesSkipFoldedLines) {
  for (const bool wrapped : {true, false}) {
    TEditorRig rig;
    TKwSynEdit& e = rig.Edit;
    e.OptKeyUpDownNavigateWrapped = wrapped;
    auto fold = [](TKwSynEdit& AEdit) {
      AEdit.GetStrings().SetLineHidden(1, 0, true);
      AEdit.GetStrings().SetLineHidden(2, 0, true);
      AEdit.SetWrapFullRebuildNeeded();
    };
    SCOPED_TRACE(wrapped ? "wrapped walk" : "plain walk");
    PrepareCase(rig, "ab|c\nhidden\nhidden\nxyz\nlast");
    fold(e);
    rig.Paint();
    e.RefreshCaretCoords();
    e.DoCommand(cCmdCaretLineDown, {});
    EXPECT_EQ("abc\nhidden\nhidden\nxy|z\nlast", GetCaretText(e));
    e.DoCommand(cCmdCaretLineUp, {});
    EXPECT_EQ("ab|c\nhidden\nhidden\nxyz\nlast", GetCaretText(e));
  }
}

// Ten columns: "abcdefghijklmnopqrstuvwxyz" wraps into rows of 10, 10 and 6
// letters. Row moves stay inside the line; Home and End first stop at the
// row's edges.
TEST(CaretMoves, WrappedRowsForUpDownHomeEnd) {
  TEditorRig rig(10, 10);
  TKwSynEdit& e = rig.Edit;
  PrepareCase(rig, "abcdefghijklmnopqrstuvwxyz");
  ASSERT_EQ("0:1:10:0:m 0:11:10:0:m 0:21:6:0:f", rig.Rows());
  RunCommandCases(
      rig,
      {
          {"up by a row", "abcdefghijklmnopqrstuvw|xyz", cCmdCaretLineUp, "abcdefghijklm|nopqrstuvwxyz"},
          {"down by a row", "abc|defghijklmnopqrstuvwxyz", cCmdCaretLineDown, "abcdefghijklm|nopqrstuvwxyz"},
          {"home: row start first", "abcdefghijklmn|opqrstuvwxyz", cCmdCaretToLineStart, "abcdefghij|klmnopqrstuvwxyz"},
          {"home: then the line start", "abcdefghij|klmnopqrstuvwxyz", cCmdCaretToLineStart,
           "|abcdefghijklmnopqrstuvwxyz"},
          {"end: last column of the row", "abcdefghijk|lmnopqrstuvwxyz", cCmdCaretToLineEnd,
           "abcdefghijklmnopqrs|tuvwxyz"},
          {"end: then the line end", "abcdefghijklmnopqrs|tuvwxyz", cCmdCaretToLineEnd, "abcdefghijklmnopqrstuvwxyz|"},
      });
  // Right of a short row that continues on the next one the caret stays on
  // that row (before its last character), not at the next row's start.
  {
    TEditorRig wide(30, 10);
    PrepareCase(wide, "abcdefghijklmnopqrstuvwxy|\nabcdefghijklmnopqrst uvwxyzabcdef");
    ASSERT_EQ("0:1:25:0:f 1:1:21:0:m 1:22:12:0:f", wide.Rows());
    wide.Edit.DoCommand(cCmdCaretLineDown, {});
    EXPECT_EQ("abcdefghijklmnopqrstuvwxy\nabcdefghijklmnopqrst| uvwxyzabcdef", GetCaretText(wide.Edit));
  }
  // Without row navigation Home and End go to the line's edges at once.
  e.OptKeyHomeEndNavigateWrapped = false;
  RunCommandCases(
      rig, {
               {"home, plain", "abcdefghijklmn|opqrstuvwxyz", cCmdCaretToLineStart, "|abcdefghijklmnopqrstuvwxyz"},
               {"end, plain", "abcdefghijk|lmnopqrstuvwxyz", cCmdCaretToLineEnd, "abcdefghijklmnopqrstuvwxyz|"},
           });
}

TEST(CaretMoves, HomeAndEndCycles) {
  TEditorRig rig;
  RunCommandCases(rig, {
                           {"home to the indentation end", "    abcdef|gh", cCmdCaretToLineStart, "    |abcdefgh"},
                           {"home from the indentation end", "    |abcdefgh", cCmdCaretToLineStart, "|    abcdefgh"},
                           {"home at column 0 stays", "|    abcdefgh", cCmdCaretToLineStart, "|    abcdefgh"},
                           {"home inside the indentation", "  |  ab", cCmdCaretToLineStart, "|    ab"},
                           {"end before trailing blanks", "|ab  ", cCmdCaretToLineEnd, "ab|  "},
                           {"end then the line end", "ab|  ", cCmdCaretToLineEnd, "ab  |"},
                           {"end from virtual space", "ab~~|", cCmdCaretToLineEnd, "ab|"},
                           {"shift+end selects", "a|b", cCmdCaretToLineEndSel, "a[b]"},
                       });
}

TEST(CaretMoves, WordJumps) {
  TEditorRig rig;
  RunCommandCases(rig, {
                           {"right over a word and its blanks", "|ab  cd", cCmdGoToWordRight, "ab  |cd"},
                           {"right at the line end: next line's text", "ab|\n  cd", cCmdGoToWordRight, "ab\n  |cd"},
                           {"right at the text end stays", "ab|", cCmdGoToWordRight, "ab|"},
                           {"left over blanks and a word", "ab  cd|", cCmdGoToWordLeft, "ab  |cd"},
                           {"left at column 0: previous line's end", "ab\n|cd", cCmdGoToWordLeft, "ab|\ncd"},
                           {"left from virtual space: line end", "ab~~|", cCmdGoToWordLeft, "ab|"},
                           {"shift+right selects the word", "|ab cd", cCmdGoToWordRightSel, "[ab ]cd"},
                       });
}

TEST(CaretMoves, TextBeginAndEnd) {
  TEditorRig rig(80, 4);
  RunCommandCases(rig, {
                           {"begin", "ab\nc|d", cCmdGoToTextBegin, "|ab\ncd"},
                           {"end", "a|b\ncd", cCmdGoToTextEnd, "ab\ncd|"},
                           {"end of a text ending with a break", "a|b\n", cCmdGoToTextEnd, "ab\n|"},
                           {"begin, selecting", "ab\nc|d", cCmdGoToTextBeginSel, "]ab\nc[d"},
                           {"end, selecting, one caret", "a|b\nc|d\nef", cCmdGoToTextEndSel, "a[b\ncd\nef]"},
                       });
  PrepareCase(rig, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9|");
  rig.Edit.ScrollVert.NPos = 6;
  rig.Edit.DoCommand(cCmdGoToTextBegin, {});
  EXPECT_EQ(0, rig.Edit.ScrollVert.NPos);
}

// 40 lines, 20 rows in view: a page is 19 rows.
TEST(CaretMoves, PageMovesKeepTheScreenRow) {
  TEditorRig rig(80, 20);
  TKwSynEdit& e = rig.Edit;
  std::string text;
  for (int i = 0; i < 40; ++i) text += (i ? "\n" : "") + std::string("line") + std::to_string(i);
  PrepareCase(rig, text.c_str());
  e.DoCaretSingle(2, 3);
  rig.Paint();
  e.DoCommand(cCmdCaretPageDown, {});
  EXPECT_EQ(22, e.Carets.Items(0)->PosY);
  EXPECT_EQ(2, e.Carets.Items(0)->PosX);
  EXPECT_EQ(19, e.ScrollVert.NPos);
  EXPECT_EQ(3, e.GetFirstCaretRow());
  e.DoCommand(cCmdCaretPageUp, {});
  EXPECT_EQ(3, e.Carets.Items(0)->PosY);
  EXPECT_EQ(0, e.ScrollVert.NPos);

  // Without keeping the row, the view only follows the caret.
  e.OptKeyPageKeepsRelativePos = false;
  e.DoCommand(cCmdCaretPageDown, {});
  EXPECT_EQ(22, e.Carets.Items(0)->PosY);
  EXPECT_EQ(3, e.ScrollVert.NPos);  // the caret shown on the bottom row
}

// Pages count rows: with wrapped lines a page moves fewer lines.
TEST(CaretMoves, PageMovesCountWrappedRows) {
  TEditorRig rig(10, 4);  // three rows in a page
  TKwSynEdit& e = rig.Edit;
  PrepareCase(rig, "|abcdefghijklmnopqr\nb\nc\nd\ne");
  ASSERT_EQ("0:1:10:0:m 0:11:8:0:f 1:1:1:0:f 2:1:1:0:f 3:1:1:0:f 4:1:1:0:f", rig.Rows());
  e.OptKeyPageKeepsRelativePos = false;
  e.DoCommand(cCmdCaretPageDown, {});
  EXPECT_EQ("abcdefghijklmnopqr\nb\n|c\nd\ne", GetCaretText(e));
  e.DoCommand(cCmdCaretPageUp, {});
  EXPECT_EQ("|abcdefghijklmnopqr\nb\nc\nd\ne", GetCaretText(e));
}

// Gaps between lines take pixels: a row move passes a gap, a page of three
// rows (48 pixels) covers a row, a 20-pixel gap and part of the next row.
TEST(CaretMoves, VerticalMovesOverGaps) {
  TEditorRig rig(10, 4);
  TKwSynEdit& e = rig.Edit;
  PrepareCase(rig, "a|b\ncd\nef\ngh\nij");
  ASSERT_TRUE(e.GetGaps().Add(0, 20, nullptr, 1));
  ASSERT_TRUE(e.GetGaps().Add(1, 20, nullptr, 2));
  e.OptKeyPageKeepsRelativePos = false;
  struct Row {
    const char* name;
    int command;
    const char* after;
  } rows[] = {
      {"down passes the gap", cCmdCaretLineDown, "ab\nc|d\nef\ngh\nij"},
      {"up passes it back", cCmdCaretLineUp, "a|b\ncd\nef\ngh\nij"},
      {"a page covers the gap's pixels", cCmdCaretPageDown, "ab\nc|d\nef\ngh\nij"},
  };
  for (const Row& r : rows) {
    e.DoCommand(r.command, {});
    EXPECT_EQ(r.after, GetCaretText(e)) << r.name;
  }
}

TEST(CaretMoves, KeyboardColumnSelection) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  PrepareCase(rig, "abcdefgh\nabcdefgh\nabcde|fgh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh");
  for (int i = 0; i < 3; ++i) e.DoCommand(cCmdColumnSelectDown, {});
  // A block of zero width: one caret per line, no selection yet.
  EXPECT_EQ("abcdefgh\nabcdefgh\nabcde|fgh\nabcde|fgh\nabcde|fgh\nabcde|fgh\nabcdefgh", GetCaretText(e));
  EXPECT_EQ((TRect{5, 2, 5, 5}), e.SelRect);
  EXPECT_FALSE(e.IsSelRectEmpty());
  e.DoCommand(cCmdColumnSelectRight, {});
  EXPECT_EQ("abcdefgh\nabcdefgh\nabcde[f]gh\nabcde[f]gh\nabcde[f]gh\nabcde[f]gh\nabcdefgh", GetCaretText(e));
  e.DoCommand(cCmdColumnSelectUp, {});
  e.DoCommand(cCmdColumnSelectUp, {});
  e.DoCommand(cCmdColumnSelectUp, {});
  e.DoCommand(cCmdColumnSelectUp, {});
  EXPECT_EQ("abcdefgh\nabcde[f]gh\nabcde[f]gh\nabcdefgh\nabcdefgh\nabcdefgh\nabcdefgh", GetCaretText(e));
  EXPECT_EQ((TRect{5, 1, 6, 2}), e.SelRect);

  // An ordinary move ends it: the next column command starts from the caret.
  e.DoCommand(cCmdCaretCharRight, {});
  EXPECT_TRUE(e.IsSelRectEmpty());
  e.DoCommand(cCmdColumnSelectLeft, {});
  EXPECT_EQ((TRect{6, 1, 7, 1}), e.SelRect);
  EXPECT_EQ((TPoint{7, 1}), e.ColumnSelStart);
}

// Columns are expanded: a tab of size 4 covers four columns; lines shorter
// than the block select virtual space.
TEST(CaretMoves, KeyboardColumnSelectionOverTabsAndShortLines) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.SetOptTabSize(4);
  PrepareCase(rig, "abcde|f\n\tcd\nab");
  e.DoCommand(cCmdColumnSelectDown, {});
  e.DoCommand(cCmdColumnSelectDown, {});
  EXPECT_EQ("abcde|f\n\tc|d\nab~~~|", GetCaretText(e));
  e.DoCommand(cCmdColumnSelectLeft, {});  // one character left on the moving corner's line
  EXPECT_EQ("abcd[e]f\n\t[c]d\nab~~[~]", GetCaretText(e));
  EXPECT_EQ((TRect{4, 0, 5, 2}), e.SelRect);
  // To the line end: the widest line between the corners (tabs expanded).
  e.DoCommand(cCmdColumnSelectToLineEnd, {});
  EXPECT_EQ((TRect{5, 0, 6, 2}), e.SelRect);
  e.DoCommand(cCmdColumnSelectToLineBegin, {});
  EXPECT_EQ((TRect{0, 0, 5, 2}), e.SelRect);
  // Without a keyboard column selection the edge commands do nothing.
  PrepareCase(rig, "ab|c");
  e.DoCommand(cCmdColumnSelectToLineEnd, {});
  EXPECT_TRUE(e.IsSelRectEmpty());
}

TEST(CaretMoves, ColumnSelectionToEdgeWithTheMovingCornerAbove) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  PrepareCase(rig, "abcdefghij\nab\nabcd\nab|c");
  e.DoCommand(cCmdColumnSelectUp, {});
  e.DoCommand(cCmdColumnSelectUp, {});
  e.DoCommand(cCmdColumnSelectToLineEnd, {});
  // Lines 1 to 3 only: line 0 (the longest) is outside the block.
  EXPECT_EQ((TRect{2, 1, 4, 3}), e.SelRect);
}

TEST(CaretMoves, CaretsExtendCancelAndScroll) {
  TEditorRig rig(80, 3);
  RunCommandCases(
      rig, {
               {"extend down a line", "a|b\ncd\nef", cCmdCaretsExtendDownALine, "a|b\nc|d\nef"},
               {"extend down to the end", "a|b\ncd\nef", cCmdCaretsExtendDownToEnd, "a|b\nc|d\ne|f"},
               {"extend up at the top adds none", "a|b\ncd", cCmdCaretsExtendUpALine, "a|b\ncd"},
               {"extend up to the top", "ab\ncd\ne|f", cCmdCaretsExtendUpToTop, "a|b\nc|d\ne|f"},
               {"escape keeps the first caret", "a[b]\nc|d", cCmdSelectionCancelCaretsSelectionDragDrop, "ab|\ncd"},
           });
  TKwSynEdit& e = rig.Edit;
  PrepareCase(rig, "0|\n1\n2\n3\n4\n5");
  EXPECT_EQ(3, e.ScrollVert.NPosLast);
  for (int i = 0; i < 5; ++i) e.DoCommand(cCmdScrollLineDown, {});
  EXPECT_EQ(3, e.ScrollVert.NPos);                  // stops at the last position
  EXPECT_EQ("0|\n1\n2\n3\n4\n5", GetCaretText(e));  // the caret stays off screen
  e.DoCommand(cCmdScrollLineUp, {});
  EXPECT_EQ(2, e.ScrollVert.NPos);
}

TEST(CaretMoves, GoToLastEditingPosition) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  PrepareCase(rig, "ab\nc|d\nef");
  e.DoCommand(cCmdIndentSelection, {});
  EXPECT_EQ("ab\n  c|d\nef", GetCaretText(e));
  e.DoCommand(cCmdGoToTextEnd, {});
  e.DoCommand(cCmdGoToLastEditingPos, {});
  EXPECT_EQ("ab\n  c|d\nef", GetCaretText(e));
}

}  // namespace
}  // namespace palimpa
