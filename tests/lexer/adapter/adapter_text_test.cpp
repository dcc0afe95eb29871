// The adapter's copy of the text: kept in step with the document by the
// lines an edit touched, parsed again from the edit on, and following the
// editor when it shows another document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/commands.h"
#include "lexer/client_analyzer.h"
#include "lexer/parse_dump.h"
#include "tests/lexer/adapter/adapter_rig.h"
#include "text/line_store.h"

namespace palimpa::adapter_test {
namespace {

// What an adapter hands over: its parse, its fold ranges and the colours of
// a few rows (with the caret where it is).
std::string Results(TAdapterRig& ARig, int ACaretY) {
  ARig.CaretAt(0, ACaretY);
  std::string s = DumpParseResults(*ARig.Adapter.Parser()) + "\n" + DumpFolds(ARig.Adapter.FoldRanges()) + "\n";
  for (int line : {0, 9, 10, 49, 50, 51, 200, 399}) s += ARig.Row(line) + "\n";
  return s;
}

// The same of a fresh adapter on the same text.
std::string FreshResults(std::u16string_view AText, int ACaretY) {
  TAdapterRig fresh;
  fresh.Load(AText);
  return Results(fresh, ACaretY);
}

TEST(AdapterText, EditsCopyOnlyTheirLinesAndParseLikeAFreshLoad) {
  TAdapterRig r;
  std::u16string text = u"{\n  int a;\n}\n";
  for (int i = 0; i < 400; ++i) text += u"int v" + std::u16string(1, u'a' + i % 26) + u" = 1; { f(x); }\n";
  r.Load(text + u"end");
  const int reloads = r.Adapter.FullTextReloads();

  struct TStep {
    const char* Name;
    int X, Y, Command;
    std::u16string_view Text;
  } const steps[] = {
      {"typing at the top", 0, 0, cCmdTyping, u"x"},
      // The block keeps its start and its tokens, and ends a line lower.
      {"a line inside a block", 0, 1, cCmdInsertLineBreakEnter, u""},
      {"typing at the end", 3, 400, cCmdTyping, u"y"},
      {"a line break in the middle", 6, 200, cCmdInsertLineBreakEnter, u""},
      {"joining two lines", 0, 201, cCmdDeleteCharLeftBackspace, u""},
      {"deleting a line", 0, 100, cCmdDeleteLine, u""},
      {"a comment that swallows the rest", 0, 50, cCmdTyping, u"/*"},
      {"undo", 0, 0, cCmdPerformUndo, u""},
      {"a lone closing brace", 0, 10, cCmdTyping, u"}"},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.Name);
    r.CommandAt(s.X, s.Y, s.Command, s.Text);
    EXPECT_EQ(r.Adapter.FullTextReloads(), reloads);
    r.FinishParse();
    // The copy ends each line with a line feed, the last one too.
    EXPECT_TRUE(r.Adapter.Buffer().Text() == r.DocText() + u"\n");
    EXPECT_TRUE(Results(r, s.Y) == FreshResults(r.DocText(), s.Y));
  }
}

// The coloured ranges as "pos-end:token1-token2/colour", joined by blanks.
std::string DumpColored(const std::vector<TKwRangeColored>& ARanges) {
  std::string s;
  for (const TKwRangeColored& c : ARanges)
    s += std::to_string(c.Pos) + "-" + std::to_string(c.PosEnd) + ":" + std::to_string(c.Token1) + "-" +
         std::to_string(c.Token2) + "/" + std::to_string(c.Color) + (c.Active[0] ? "+ " : " ");
  return s;
}

// After an edit the blocks below it are the ones the last results had,
// moved by what the edit added or took away: whatever the adapter takes
// over from its last results must be what a parse from scratch gives.
TEST(AdapterText, BlocksBelowAnEditMoveAsAFreshParseMovesThem) {
  TAdapterRig r;
  std::u16string text;
  for (int i = 0; i < 120; ++i)
    text += u"f(a" + std::u16string(1, u'a' + i % 26) + u") {\n  if (x) { g(y); }\n}\n/* note */\n";
  r.Load(text + u"end");
  const int lines = r.Edit.GetStrings().Count();

  struct TEdit {
    int X, Y, Command;
    std::u16string_view Text;
  };
  struct TStep {
    const char* Name;
    std::vector<TEdit> Edits;  // made before the parse runs on
  } const steps[] = {
      {"a character at the top", {{0, 0, cCmdTyping, u"x"}}},
      {"a line inserted at the top", {{0, 0, cCmdInsertLineBreakEnter, u""}}},
      {"a line removed at the top", {{0, 0, cCmdDeleteLine, u""}}},
      {"a block opened in the middle", {{0, 200, cCmdTyping, u"{"}}},
      {"and closed again", {{0, 200, cCmdDeleteCharRightDelete, u""}}},
      {"a brace removed", {{3, 240, cCmdDeleteCharLeftBackspace, u""}}},
      {"a comment opened at the top", {{0, 1, cCmdTyping, u"/*"}}},
      {"the comment closed lower", {{0, 9, cCmdTyping, u"*/"}}},
      {"lines joined in the middle", {{0, 250, cCmdDeleteCharLeftBackspace, u""}}},
      {"two edits far apart", {{0, 2, cCmdInsertLineBreakEnter, u""}, {0, 300, cCmdTyping, u"}"}}},
      {"a line broken inside a block", {{5, 101, cCmdInsertLineBreakEnter, u""}}},
      {"a character at the end", {{0, lines - 1, cCmdTyping, u"z"}}},
      {"a line removed at the end", {{0, lines - 2, cCmdDeleteLine, u""}}},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.Name);
    for (const TEdit& e : s.Edits) r.CommandAt(e.X, e.Y, e.Command, e.Text);
    r.FinishParse();
    TAdapterRig fresh;
    fresh.Load(r.DocText());
    for (TAdapterRig* a : {&r, &fresh}) a->CaretAt(3, 101);
    EXPECT_EQ(DumpParseResults(*r.Adapter.Parser()), DumpParseResults(*fresh.Adapter.Parser()));
    EXPECT_EQ(DumpFolds(r.Adapter.FoldRanges()), DumpFolds(fresh.Adapter.FoldRanges()));
    EXPECT_EQ(DumpColored(r.Adapter.ColoredRanges()), DumpColored(fresh.Adapter.ColoredRanges()));
    for (int line : {0, 1, 9, 100, 101, 102, 200, 240, 300, lines - 3})
      EXPECT_EQ(r.Row(line), fresh.Row(line)) << "line " << line;
  }
}

// A block before an edit keeps its fold, but a hint made of its parent's
// tokens is made again when the edit changed those tokens.
TEST(AdapterText, AHintThatNamesTheParentFollowsAnEditInTheParent) {
  TAdapterRig r;
  TvdBlockRuleCollection& rules = r.Lexer->BlockRules();
  for (int i = 0; i < rules.Count(); ++i)
    if (rules.Items(i)->CollapseFmt() == u"{...}") rules.Items(i)->SetCollapseFmt(u"%pe2");
  r.Load(u"{\n  { a; }\n  x;\n  b;\n}");
  EXPECT_EQ(DumpFolds(r.Adapter.FoldRanges()), "1,0-4s^-1'' 3,1-1s^-1'b'");
  r.CommandAt(2, 3, cCmdTyping, u"c");
  r.FinishParse();
  EXPECT_EQ(DumpFolds(r.Adapter.FoldRanges()), "1,0-4s^-1'' 3,1-1s^-1'cb'");
}

TEST(AdapterText, ABlockThatKeepsItsTokensButNotItsLines) {
  TAdapterRig r;
  r.SetText(u"{ a; }\n{\n  b;\n}\nc;");
  r.Assign();
  r.FinishParse();
  EXPECT_EQ(DumpFolds(r.Adapter.FoldRanges()), "1,0-0s^-1'{...}' 1,1-3s^-1'{...}'");
  // Lines put in by the buffer itself (as a plug-in does), not by a command
  // of the editor: the next results come only from the background parse.
  // The second block starts where it did and has the tokens it had, but
  // ends lower; the first one is taken over as it was.
  r.Edit.GetStrings().InsertLine(2, u"");
  r.FinishParse();
  EXPECT_EQ(DumpFolds(r.Adapter.FoldRanges()), "1,0-0s^-1'{...}' 1,1-4s^-1'{...}'");
  r.CommandAt(0, 5, cCmdTyping, u"x");  // after every block
  r.FinishParse();
  EXPECT_EQ(DumpFolds(r.Adapter.FoldRanges()), "1,0-0s^-1'{...}' 1,1-4s^-1'{...}'");
}

TEST(AdapterText, ALoadCopiesTheWholeText) {
  TAdapterRig r;
  r.SetText(u"a\nb");
  r.Assign();
  const int reloads = r.Adapter.FullTextReloads();
  r.SetText(u"{ c }\nd\ne");
  r.FinishParse();
  EXPECT_EQ(r.Adapter.FullTextReloads(), reloads + 1);
  EXPECT_EQ(r.Adapter.Buffer().Text(), u"{ c }\nd\ne\n");
  EXPECT_EQ(r.Adapter.FoldRanges().Count(), 1);
}

// A document without a lexer keeps no copy while it is loaded and edited;
// the lexer assigned later gets the text as it is then.
TEST(AdapterText, WithoutALexerNothingIsCopiedUntilOneIsAssigned) {
  TAdapterRig r;
  r.Adapter.AttachEditor(&r.Edit);
  r.SetText(u"{ a }\nb\nc");
  r.CommandAt(0, 1, cCmdTyping, u"x");
  EXPECT_EQ(r.Adapter.Buffer().Length(), 0);
  EXPECT_EQ(r.Adapter.FullTextReloads(), 0);
  r.Adapter.AssignLexer(r.Lexer.get());
  r.FinishParse();
  EXPECT_EQ(r.Adapter.Buffer().Text(), u"{ a }\nxb\nc\n");
  EXPECT_EQ(r.Row(1), "0+2:101010/-");
  // Edits after the lexer goes are not copied either; the next lexer sees them.
  r.Adapter.AssignLexer(nullptr);
  r.CommandAt(0, 2, cCmdTyping, u"y");
  r.Adapter.AssignLexer(r.Lexer.get());
  r.FinishParse();
  EXPECT_EQ(r.Adapter.Buffer().Text(), u"{ a }\nxb\nyc\n");
}

bool Hooked(const TKwStrings& AStrings) { return static_cast<bool>(AStrings.OnLineLengthChange); }

TEST(AdapterText, TheBufferEventFollowsTheEditorAndIsLetGoOnDetach) {
  TAdapterRig r;
  r.Load(u"{ a }");
  const std::shared_ptr<TKwStrings> first = r.Edit.GetStringsShared();
  EXPECT_TRUE(Hooked(*first));

  // The editor shows another document: the adapter reads and hooks that
  // one, and lets the first go.
  auto second = std::make_shared<TKwStrings>();
  second->SetTextString(u"x;\n{\n}");
  r.Edit.SetStringsExternal(second);
  r.Adapter.EditorTextChanged(r.Edit);
  r.FinishParse();
  EXPECT_FALSE(Hooked(*first));
  EXPECT_TRUE(Hooked(*second));
  EXPECT_EQ(r.Adapter.Buffer().Text(), u"x;\n{\n}\n");
  EXPECT_EQ(r.Adapter.FoldRanges().Count(), 1);
  EXPECT_EQ(r.Row(0), "0+1:101010/- 1+1:606060/-");
  // Edits of the second document reach the adapter line by line.
  const int reloads = r.Adapter.FullTextReloads();
  r.CommandAt(0, 1, cCmdTyping, u"y ");
  r.FinishParse();
  EXPECT_EQ(r.Adapter.FullTextReloads(), reloads);
  EXPECT_EQ(r.Adapter.Buffer().Text(), u"x;\ny {\n}\n");

  // Detaching lets go of the event, but not of a handler set by someone
  // else since.
  r.Adapter.AttachEditor(nullptr);
  EXPECT_FALSE(Hooked(*second));
  EXPECT_EQ(r.Edit.AdapterHilite, nullptr);
  r.Adapter.AttachEditor(&r.Edit);
  int other = 0;
  second->OnLineLengthChange = [&](TKwStrings&, int32_t, int32_t) { ++other; };
  r.Adapter.AttachEditor(nullptr);
  ASSERT_TRUE(Hooked(*second));
  second->SetLine(0, u"z;");
  EXPECT_GT(other, 0);
}

TEST(AdapterText, ADocumentOutlivesItsAdapter) {
  TManualPlatform platform;
  TKwSynEdit edit(platform.Services());
  edit.SetText(u"{ a }\nb");
  std::unique_ptr<TvdSyntAnalyzer> lexer = MakeTestLexer();
  {
    TTestClock clock;
    TKwAdapterVandor adapter(clock.Factory());
    adapter.AttachEditor(&edit);
    adapter.AssignLexer(lexer.get());
    clock.RunUntilIdle();
  }
  EXPECT_FALSE(Hooked(edit.GetStrings()));
  EXPECT_EQ(edit.AdapterHilite, nullptr);
  edit.DoCaretSingle(0, 1);
  edit.DoCommand(cCmdTyping, u"c");  // nobody to tell, nothing to crash
  EXPECT_EQ(edit.GetStrings().GetTextString(), u"{ a }\ncb");
}

}  // namespace
}  // namespace palimpa::adapter_test
