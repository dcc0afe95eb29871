// What a parse hands to the editors (fold ranges, coloured ranges, line
// separators, the code tree), in which order, and what a range that makes
// no sense does to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/commands.h"
#include "lexer/adapter/fold_handover.h"
#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "tests/lexer/adapter/adapter_rig.h"

namespace palimpa::adapter_test {
namespace {

// Lines of the tree: two blanks per level, the text, [image] and * for a
// node with a range.
std::string DumpTree(const TKwCodeTree& T, int AParent = -1, int ADepth = 0) {
  std::string s;
  for (int n : T.Children(AParent)) {
    const TKwCodeTreeNode& node = T.Node(n);
    s += std::string(static_cast<size_t>(2 * ADepth), ' ') + node.Text + "[" + std::to_string(node.ImageIndex) + "]" +
         (node.Range ? "*" : "") + "\n";
    s += DumpTree(T, n, ADepth + 1);
  }
  return s;
}

std::u16string ManyLines(int ACount) {
  std::u16string text;
  for (int i = 0; i < ACount; ++i) text += u"int v = 1; { f(x); }\n";
  return text + u"end";
}

TEST(AdapterResults, FoldRangesByLineWithNestingAndHints) {
  TAdapterRig r;
  r.SetText(u"int f() {\n  if (a) {\n    b;\n  }\n}\n{ }\n  {\nx");
  r.Assign();
  r.FinishParse();
  // One-line blocks fold too (the folding skips them); the parentheses'
  // rule does not fold; the last block is never closed.
  EXPECT_EQ(DumpFolds(r.Adapter.FoldRanges()), "9,0-4s^-1'{...}' 10,1-3s^0'{...}' 1,5-5s^-1'{...}'");
  // A one-line range has no place in the nesting.
  const auto top = r.Adapter.FoldRanges().Children(-1);
  EXPECT_EQ(std::vector<int32_t>(top.begin(), top.end()), (std::vector<int32_t>{0}));

  // An editor's list takes the batch whole, in place of what it had.
  TKwSynRanges editorRanges;
  editorRanges.Add(1, 0, 7, false, "old");
  HandFoldRangesTo(editorRanges, r.Adapter.FoldBatch());
  EXPECT_EQ(DumpFolds(editorRanges), DumpFolds(r.Adapter.FoldRanges()));
  r.Edit.SetOptFoldEnabled(false);
  r.Adapter.ApplyParseResults();
  EXPECT_TRUE((r.Adapter.FoldRanges().Count() == 0));
}

TEST(AdapterResults, ABatchKnowsTheListItWasAssignedTo) {
  TKwFoldRangeBatch batch;
  // Two ranges on one line, the shorter first: the list turns them round.
  batch.Add(1, 0, 2, false, "");
  batch.Add(5, 0, 4, true, "h");
  batch.Add(1, 3, 3, false, "");
  TKwSynRanges list;
  batch.AssignTo(list);
  EXPECT_EQ(DumpFolds(list), "5,0-4s^-1'h' 1,0-2^-1'' 1,3-3^-1''");
  EXPECT_TRUE(batch.SameAs(list));
  TKwFoldRangeBatch longer = batch;
  longer.Add(1, 6, 7, false, "");
  EXPECT_FALSE(longer.SameAs(list));
  TKwFoldRangeBatch otherHint;
  otherHint.Add(1, 0, 2, false, "");
  otherHint.Add(5, 0, 4, true, "x");
  otherHint.Add(1, 3, 3, false, "");
  EXPECT_FALSE(otherHint.SameAs(list));
  // Out of line order as well (not as a parse gives them): still the same.
  TKwFoldRangeBatch unordered;
  unordered.Add(1, 3, 3, false, "");
  unordered.Add(1, 0, 2, false, "");
  unordered.Add(5, 0, 4, true, "h");
  EXPECT_TRUE(unordered.SameAs(list));
  // What the list would refuse never gets in.
  EXPECT_FALSE(batch.Add(0, 1, 2, false, ""));
  EXPECT_FALSE(batch.Add(1, 3, 2, false, ""));
  EXPECT_FALSE(batch.Add(1, -1, 2, false, ""));
  EXPECT_EQ(batch.Count(), 3);
}

TEST(AdapterResults, EditorsFoldTheNewRangesWhereTheOldOnesWereFolded) {
  TAdapterRig r;
  r.Load(u"{\n  a;\n}\n{\n  b;\n}\nc;");
  EXPECT_EQ(DumpFolds(r.Edit.FoldRanges), "1,0-2s^-1'{...}' 1,3-5s^-1'{...}'");
  r.Edit.DoRangeFold(1);
  r.CommandAt(2, 6, cCmdTyping, u"d");  // below both: the ranges come anew
  r.FinishParse();
  ASSERT_EQ(r.Edit.FoldRanges.Count(), 2);
  EXPECT_FALSE(r.Edit.FoldRanges.Items(0).Folded);
  EXPECT_TRUE(r.Edit.FoldRanges.Items(1).Folded);
  r.CommandAt(0, 0, cCmdInsertLineBreakEnter);  // above both: they move down a line
  r.FinishParse();
  EXPECT_EQ(DumpFolds(r.Edit.FoldRanges), "1,1-3s^-1'{...}' 1,4-6s^-1'{...}'");
  EXPECT_TRUE(r.Edit.FoldRanges.Items(1).Folded);
}

TEST(AdapterResults, ARangeThatMakesNoSenseIsLeftOutAndTheRestStays) {
  TAdapterRig r;
  int closed = 0, closedSec = 0;
  // A handler of the lexer turns the second block and the first section it
  // closes around: their ends before their starts.
  r.Lexer->OnCloseTextRange = [&](TvdClientSyntAnalyzer&, TvdTextRange& ARange, int32_t& AStart, int32_t& AEnd) {
    const std::string rule = ARange.Rule ? ARange.Rule->DisplayName() : "";
    if ((rule == "Block" && ++closed == 2) || (rule == "sec block" && ++closedSec == 1)) AEnd = AStart - 1;
  };
  int done = 0;
  r.Adapter.OnParseDone = [&](TKwAdapterVandor&) { ++done; };
  r.Load(u"{\n}\n{\nsec one\nend\n}\nsec two\nend\n{\n}");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(DumpFolds(r.Adapter.FoldRanges()), "1,0-1s^-1'{...}' 1,8-9s^-1'{...}'");

  const TvdClientSyntAnalyzer& parser = *r.Adapter.Parser();
  const TvdTextRange* bad = nullptr;
  for (int i = 0; i < parser.RangeCount(); ++i)
    if (parser.Ranges(i)->EndIdx >= 0 && parser.Ranges(i)->EndIdx < parser.Ranges(i)->StartIdx) bad = parser.Ranges(i);
  ASSERT_NE(bad, nullptr);
  TPoint p1{5, 5}, p2{5, 5};
  r.Adapter.GetRangeBounds(bad, p1, p2);
  EXPECT_EQ(p1, (TPoint{-1, -1}));
  EXPECT_EQ(p2, (TPoint{-1, -1}));
  // A pointer that is no range of this parse is not read at all.
  TvdTextRange stranger(0, 0);
  r.Adapter.GetRangeBounds(&stranger, p1, p2);
  EXPECT_EQ(p1, (TPoint{-1, -1}));
  r.Adapter.GetRangeStart(&stranger, p1);
  EXPECT_EQ(p1, (TPoint{0, 0}));

  TKwCodeTree tree;
  r.Adapter.FillCodeTree(tree);
  EXPECT_EQ(DumpTree(tree), "A[1]\n  B[1]\n    two[3]*\n");
}

TEST(AdapterResults, ResultsReachTheEditorsBeforeTheParseIsReportedDone) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "parsed in the background" : "parsed at once");
    TAdapterRig r;
    r.SetText(big ? ManyLines(3000) : u"{\n}");
    std::vector<std::string> seen;
    r.Adapter.FoldRangesHandOver = [&](TKwSynEdit&, const TKwFoldRangeBatch& B) {
      seen.push_back("folds " + std::to_string(B.Count()));
    };
    r.Adapter.OnParseDone = [&](TKwAdapterVandor& A) {
      seen.push_back("done with " + std::to_string(A.FoldRanges().Count()));
    };
    r.Assign();
    r.FinishParse();
    const std::string n = big ? "3000" : "1";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "done with " + n);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "folds " + n);
  }
}

TEST(AdapterResults, WaitingForAParseParsesInsteadOfSleeping) {
  TAdapterRig r;
  r.SetText(ManyLines(5000));
  r.Assign();
  EXPECT_FALSE(r.Adapter.Parser()->Finished());
  int done = 0;
  r.Adapter.OnParseDone = [&](TKwAdapterVandor& A) {
    ++done;
    A.Stop();  // from inside the adapter's own report: returns at once
  };
  const int64_t clock = r.Clock.Now();
  const int fired = r.Clock.Fired();
  r.Adapter.ParseUpToLine(10, true);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(r.Adapter.Parser()->Finished());
  EXPECT_EQ(r.Adapter.FoldRanges().Count(), 5000);
  EXPECT_EQ(r.Clock.Now(), clock);
  EXPECT_EQ(r.Clock.Fired(), fired);
  EXPECT_EQ(r.Platform.Pump.Calls(), 0);

  // Without waiting, the rest is left to the background.
  done = 0;
  r.Adapter.ParseUpToLine(0, false);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(r.Adapter.Timer().Enabled());
  r.FinishParse();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(r.Adapter.Timer().Enabled());
}

TEST(AdapterResults, CodeTreeGroupsAndTheNodeAtTheCaret) {
  TAdapterRig r;
  r.Load(
      u"sec one\n"
      u"  sec two\n"
      u"    top three\n"
      u"    stop\n"
      u"  end\n"
      u"end\n"
      u"sec four\n"
      u"end");
  TKwCodeTree tree;
  int changed = 0;
  tree.OnChanged = [&](TKwCodeTree&) { ++changed; };
  r.Adapter.FillCodeTree(tree);
  EXPECT_EQ(changed, 1);
  // "A\B" nests B under A, below the parent range's node; "\Top" starts at
  // the top level even inside a range.
  EXPECT_EQ(DumpTree(tree),
            "A[1]\n"
            "  B[1]\n"
            "    one[3]*\n"
            "      A[1]\n"
            "        B[1]\n"
            "          two[3]*\n"
            "    four[3]*\n"
            "Top[1]\n"
            "  three[4]*\n");
  const int node = r.Adapter.SelectTreeNodeAtCaret(tree, TPoint{2, 4});  // on the "end" of two
  ASSERT_GE(node, 0);
  EXPECT_EQ(tree.Node(node).Text, "two");
  EXPECT_EQ(tree.Selected, node);
  TPoint p1, p2;
  r.Adapter.GetRangeBounds(tree.Node(node).Range, p1, p2);
  EXPECT_EQ(p1, (TPoint{2, 1}));
  EXPECT_EQ(p2, (TPoint{5, 4}));
}

TEST(AdapterResults, LineSeparatorsBelowTheLinesARuleNames) {
  TAdapterRig r;
  r.Adapter.SetEnabledLineSeparators(true);
  r.SetText(u"a;\nreturn 1;\nb;\nreturn;\nc");
  r.Assign();
  r.FinishParse();
  const TKwStrings& doc = r.Edit.GetStrings();
  std::string marks;
  for (int i = 0; i < doc.Count(); ++i) marks += std::to_string(doc.GetLineSeparator(i));
  EXPECT_EQ(marks, "00101");
  r.Adapter.SetEnabledLineSeparators(false);
  r.Adapter.AssignLexer(nullptr);
  marks.clear();
  for (int i = 0; i < doc.Count(); ++i) marks += std::to_string(doc.GetLineSeparator(i));
  EXPECT_EQ(marks, "00000");
}

TEST(AdapterResults, AssigningLexers) {
  TAdapterRig r;
  r.SetText(u"{ x }");
  int changes = 0, begins = 0;
  r.Adapter.OnLexerChange = [&](TKwAdapterVandor&) { ++changes; };
  r.Adapter.OnParseBegin = [&](TKwAdapterVandor&) { ++begins; };
  r.Adapter.AttachEditor(&r.Edit);
  EXPECT_TRUE(r.Adapter.AssignLexer(r.Lexer.get()));  // its braces follow the caret
  EXPECT_TRUE(r.Adapter.DynamicHiliteSupportedInCurrentSyntax);
  EXPECT_EQ(r.Adapter.GetLexer(), r.Lexer.get());
  EXPECT_EQ(r.Adapter.GetLexerAtPos(TPoint{0, 0}), r.Lexer.get());
  r.FinishParse();
  EXPECT_EQ(r.Adapter.FoldRanges().Count(), 1);
  EXPECT_FALSE(r.Adapter.AssignLexer(nullptr));
  EXPECT_FALSE(r.Adapter.DynamicHiliteSupportedInCurrentSyntax);
  EXPECT_EQ(r.Adapter.GetLexer(), nullptr);
  EXPECT_TRUE((r.Adapter.FoldRanges().Count() == 0));
  EXPECT_EQ(r.Row(0), "");
  EXPECT_EQ(changes, 2);
  EXPECT_GE(begins, 2);
}

}  // namespace
}  // namespace palimpa::adapter_test
