// Block rules: conditions against tokens, the backward matching with skip
// conditions, tag detection, ranges and the block-analysis mode.
#include <gtest/gtest.h>

#include "lexer_dump_fixture.h"

namespace palimpa {
namespace {

using testing::AddCondition;
using testing::AddTokenRule;
using testing::DumpRanges;
using testing::DumpTokens;
using testing::ParseText;
using testing::U16;

struct TCheckCase {
  const char* Tags;
  TvdTagConditionType Kind;
  uint32_t TokenTypes;
  bool IgnoreCase;
  const char* Text;
  int TokenType;
  bool Expected;
};

TEST(TagCondition, CheckTokenTable) {
  const TCheckCase cases[] = {
      {"begin end", tcEqual, 0, false, "end", 2, true},
      {"begin end", tcEqual, 0, false, "End", 2, false},
      {"begin end", tcEqual, 0, true, "End", 2, true},
      {"begin end", tcEqual, 0, false, " end\t", 2, true},  // trimmed
      {"begin end", tcNotEqual, 0, false, "end", 2, false},
      {"begin end", tcNotEqual, 0, false, "x", 2, true},
      // TokenTypes 4 is type 2 only
      {"begin end", tcNotEqual, 4, false, "end", 3, true},  // other type: accepted
      {"begin end", tcNotEqual, 4, false, "end", 2, false},
      {"begin end", tcNotEqual, 4, false, "if", 2, true},
      {"begin end", tcEqual, 4, false, "end", 3, false},
      {"begin end", tcEqual, 4, false, "end", 34, true},  // type mod 32
      {"", tcEqual, 4, false, "x", -30, true},            // negative types stay defined: -30 & 31 = 2
      {"", tcEqual, 0, false, "anything", 0, true},       // empty list accepts
      {"", tcNotEqual, 0, false, "anything", 0, false},
      {"", tcSkip, 2, false, "x", 1, true},  // skip: the type decides
      {"", tcSkip, 2, false, "x", 0, false},
      {"ab cd", tcSkip, 0, false, "cd", 0, true},
      {"[0-9]+", tcMask, 0, false, "12a", 5, true},
      {"[0-9]+", tcStrictMask, 0, false, "12a", 5, false},
      {"[0-9]+", tcStrictMask, 0, false, "12", 5, true},
      {"( [0-9]+", tcMask, 0, false, "12", 5, true},  // a bad mask never accepts; the next one does
      {"(", tcMask, 0, false, "(", 5, false},
  };
  for (const TCheckCase& c : cases) {
    TvdSyntAnalyzer def;
    TvdTagBlockCondition* rule = def.BlockRules().Add();
    TvdSingleTagCondition* cond = AddCondition(*rule, c.Tags, c.Kind, c.TokenTypes);
    cond->SetIgnoreCase(c.IgnoreCase);
    EXPECT_EQ(cond->CheckTokenText(U16(c.Text), c.TokenType), c.Expected)
        << c.Tags << " kind " << int(c.Kind) << " types " << c.TokenTypes << " text '" << c.Text << "' type "
        << c.TokenType;
  }
}

TEST(TagCondition, TagListIsSortedAndKeepsFileItemsWhole) {
  TvdSyntAnalyzer def;
  TvdSingleTagCondition* cond = def.BlockRules().Add()->ConditionList().Add();
  cond->SetTagListText("while if\tdo\r\nif");
  EXPECT_EQ(cond->TagList().Items(), (std::vector<std::string>{"do", "if", "while"}));
  cond->SetTags({"end if", "b"});
  EXPECT_EQ(cond->TagList().Items(), (std::vector<std::string>{"b", "end if"}));
  EXPECT_TRUE(cond->CheckTokenText(u"end if", 0));
  TvdSingleTagCondition copy(nullptr);
  cond->AssignTo(copy);
  EXPECT_EQ(copy.TagList().Items(), cond->TagList().Items()) << "copying keeps a tag with a blank whole";
}

// A small lexer: words (type 2), symbols (type 3) and comments (type 1).
class BlockRuleTest : public ::testing::Test {
 protected:
  BlockRuleTest() {
    AddTokenRule(def, "Comment", u"/\\*.*?\\*/", 1);
    AddTokenRule(def, "Word", u"\\w+", 2);
    AddTokenRule(def, "Symbol", u"[;{}()]", 3);
    keyword = def.Formats().Add();
    keyword->SetDisplayName("Keyword");
  }

  TvdTagBlockCondition* AddBlockRule(const std::string& name, TvdTagBlockType type) {
    TvdTagBlockCondition* rule = def.BlockRules().Add();
    rule->SetDisplayName(name);
    rule->SetBlockType(type);
    return rule;
  }

  TvdSyntAnalyzer def;
  TvdSyntaxFormat* keyword;
};

TEST_F(BlockRuleTest, TagDetectRecolorsKeywordsCaseSensitively) {
  TvdTagBlockCondition* rule = AddBlockRule("Keywords", btTagDetect);
  rule->SetStyle(keyword);
  rule->SetTokenType(7);
  AddCondition(*rule, "begin end", tcEqual, 1u << 2);
  auto parsed = ParseText(def, u"begin x End end");
  EXPECT_EQ(DumpTokens(*parsed), "begin/Keyword x/Word End/Word end/Keyword");
  EXPECT_EQ(parsed->Client->Token(3).TokenType, 7);
  EXPECT_EQ(parsed->Client->Token(2).TokenType, 2);
}

TEST_F(BlockRuleTest, TagDetectComparesTrimmedTextWithoutCaseInBothModes) {
  // Tokens are turned away early by their length and first unit; a token
  // that trimming shortens, and case folding, must still be compared whole.
  AddTokenRule(def, "Tag", u"\\#\\w+\\s?", 2);
  def.TokenRules().Move(3, 0);
  TvdTagBlockCondition* rule = AddBlockRule("Tags", btTagDetect);
  rule->SetStyle(keyword);
  AddCondition(*rule, "#abc end", tcEqual, 1u << 2)->SetIgnoreCase(true);
  const std::u16string text = u"#ABC x #abd #Abc End end ends #abc";
  const std::string want =
      "#ABC /Keyword x/Word #abd /Tag #Abc /Keyword End/Keyword end/Keyword ends/Word #abc/Keyword";
  auto parsed = ParseText(def, text);
  EXPECT_EQ(DumpTokens(*parsed), want);
  ASSERT_TRUE(def.IsIdleBlockAnalysis());
  testing::TParsedText idle;
  idle.Buffer.SetupFromText(text);
  idle.Client = std::make_unique<TvdClientSyntAnalyzer>(&def, &idle.Buffer, nullptr);
  for (int steps = 0; !idle.Client->Finished() && steps < 100; ++steps) idle.Client->IdleParseTick();
  ASSERT_TRUE(idle.Client->Finished());
  EXPECT_EQ(DumpTokens(idle), want);
}

struct TSkipCase {
  const char* Text;
  bool Fires;
  int RefIdx;
};

TEST_F(BlockRuleTest, SkipConditionLetsAcceptedTokensLieBetween) {
  // Conditions newest first: ";", then any comments, then "end".
  TvdTagBlockCondition* rule = AddBlockRule("EndStatement", btTagDetect);
  AddCondition(*rule, ";");
  AddCondition(*rule, "", tcSkip, 1u << 1);
  AddCondition(*rule, "end");
  const TSkipCase cases[] = {
      {"end ;", true, 0},      {"end /* x */ ;", true, 0}, {"x end /* a */ /* b */ ;", true, 1},
      {"end x ;", false, 0},    // x is neither a comment nor end
      {"/* a */ ;", false, 0},  // the skip runs out of tokens
      {"end", false, 0},
  };
  for (const TSkipCase& c : cases) {
    auto parsed = ParseText(def, U16(c.Text));
    int32_t refIdx = -5;
    const bool fired = rule->CheckConditions(parsed->Text(), *parsed->Client, parsed->Client->GetTokenCount(), refIdx);
    EXPECT_EQ(fired, c.Fires) << c.Text;
    if (c.Fires) {
      EXPECT_EQ(refIdx, c.RefIdx) << c.Text;
    }
  }
  TvdTagBlockCondition empty(&def.BlockRules());
  auto parsed = ParseText(def, u"end ;");
  int32_t refIdx = 0;
  EXPECT_FALSE(empty.CheckConditions(parsed->Text(), *parsed->Client, 2, refIdx)) << "no conditions never fire";
}

TEST_F(BlockRuleTest, NegativeIdentIndexWaitsForTheNextToken) {
  // "function" recolours the name that follows it.
  TvdTagBlockCondition* rule = AddBlockRule("FunctionName", btTagDetect);
  rule->SetStyle(keyword);
  rule->SetIdentIndex(-1);
  rule->SetBlock(nullptr);
  AddCondition(*rule, "function");
  EXPECT_EQ(rule->Shift(), 1);
  EXPECT_EQ(DumpTokens(*ParseText(def, u"function")), "function/Word");
  EXPECT_EQ(DumpTokens(*ParseText(def, u"function main ;")), "function/Word main/Keyword ;/Symbol");
}

TEST_F(BlockRuleTest, BracesMakeNestedRangesAndCancelNextRulesStopsLaterRules) {
  TvdTagBlockCondition* open = AddBlockRule("Open", btRangeStart);
  AddCondition(*open, "{");
  TvdTagBlockCondition* close = AddBlockRule("Close", btRangeEnd);
  AddCondition(*close, "}");
  close->SetBlockEnd("Open");
  EXPECT_EQ(close->BlockEndCond(), open);
  auto parsed = ParseText(def, u"{\n{\n}\n}\n{");
  EXPECT_EQ(testing::DumpRanges(*parsed), "0-3:Open\n1-2:Open\n");
  EXPECT_EQ(parsed->Client->RangeCount(), 3) << "the last one stays open";

  // A range start whose first token would lie before the text makes no
  // range, yet still stops later rules.
  open->SetBlockOffset(2);
  open->SetCancelNextRules(true);
  TvdTagBlockCondition* later = AddBlockRule("Later", btTagDetect);
  later->SetStyle(keyword);
  AddCondition(*later, "{");
  auto offset = ParseText(def, u"x {");
  EXPECT_EQ(offset->Client->RangeCount(), 0);
  EXPECT_EQ(DumpTokens(*offset), "x/Word {/Symbol");

  // A range end that closes nothing does not stop later rules.
  close->SetCancelNextRules(true);
  TvdTagBlockCondition* afterClose = AddBlockRule("AfterClose", btTagDetect);
  afterClose->SetStyle(keyword);
  AddCondition(*afterClose, "}");
  EXPECT_EQ(DumpTokens(*ParseText(def, u"}")), "}/Keyword");
}

TEST_F(BlockRuleTest, IdleBlockAnalysisDependsOnStateWords) {
  TvdTagBlockCondition* open = AddBlockRule("Open", btRangeStart);
  AddCondition(*open, "{");
  EXPECT_TRUE(def.IsIdleBlockAnalysis());
  open->SetStatesAdd(1);
  EXPECT_FALSE(def.IsIdleBlockAnalysis()) << "a block rule changes the state";
  open->SetStatesAdd(0);
  EXPECT_TRUE(def.IsIdleBlockAnalysis());

  // Token rules may change states in idle mode, unless block rules test
  // them: deferred block rules would see the final state.
  def.TokenRules().Items(0)->SetStatesAdd(2);
  EXPECT_TRUE(def.IsIdleBlockAnalysis());
  open->SetStatesPresent(2);
  EXPECT_FALSE(def.IsIdleBlockAnalysis());
  open->SetStatesPresent(0);

  def.TokenRules().Items(1)->SetBlock(open);
  EXPECT_FALSE(def.IsIdleBlockAnalysis()) << "a token rule needs its block";
  def.TokenRules().Items(1)->SetBlock(nullptr);

  def.SetAlwaysSyncBlockAnal(true);
  EXPECT_FALSE(def.IsIdleBlockAnalysis());
}

TEST_F(BlockRuleTest, IdleBlockAnalysisFollowsSubLexersAndSurvivesCycles) {
  TvdSyntAnalyzer sub;
  def.SubAnalyzers().Add()->SetSyntAnalyzer(&sub);
  sub.SubAnalyzers().Add()->SetSyntAnalyzer(&def);  // a cycle
  EXPECT_TRUE(def.IsIdleBlockAnalysis());
  sub.SetAlwaysSyncBlockAnal(true);
  EXPECT_FALSE(def.IsIdleBlockAnalysis()) << "the sub-lexer's answer reaches its master";
  sub.SubAnalyzers().Clear();
  def.SubAnalyzers().Clear();
}

TEST_F(BlockRuleTest, SimpleTagRulesRunOncePerTokenInIdleMode) {
  // With deferred block analysis the simple tag-detect rules run as each
  // token is found; the deferred pass leaves them out.
  TvdTagBlockCondition* rule = AddBlockRule("If", btTagDetect);
  rule->SetStyle(keyword);
  AddCondition(*rule, "if");
  int checks = 0;
  rule->OnBlockCheck = [&](TvdTagBlockCondition&, TvdClientSyntAnalyzer&, const TKwFlatTextView&, int32_t&, bool&) {
    ++checks;
  };
  TvdTagBlockCondition* open = AddBlockRule("Open", btRangeStart);
  AddCondition(*open, "{");
  ASSERT_TRUE(def.IsIdleBlockAnalysis());
  TKwStringBuffer buffer;
  buffer.SetupFromText(u"if { x");
  TvdClientSyntAnalyzer client(&def, &buffer, nullptr);
  for (int steps = 0; !client.Finished() && steps < 100; ++steps) client.IdleParseTick();
  ASSERT_TRUE(client.Finished());
  EXPECT_EQ(checks, 3);
  ASSERT_EQ(client.GetTokenCount(), 3);
  EXPECT_EQ(client.Token(0).Style(), keyword);
  EXPECT_EQ(client.RangeCount(), 1) << "the block pass ran";
}

TEST_F(BlockRuleTest, FailingRuleIsReportedOnceAndLeftOut) {
  std::vector<std::string> errors;
  def.OnError = [&](const std::string& message) { errors.push_back(message); };
  TvdTagBlockCondition* rule = AddBlockRule("Throws", btTagDetect);
  rule->SetBlock(rule);  // needs block context: runs in the block pass
  rule->SetNotParent(true);
  rule->OnBlockCheck = [](TvdTagBlockCondition&, TvdClientSyntAnalyzer&, const TKwFlatTextView&, int32_t&, bool&) {
    throw std::runtime_error("Circular stack");
  };
  auto parsed = ParseText(def, u"a b c");
  EXPECT_EQ(parsed->Client->GetTokenCount(), 3);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Circular stack"), std::string::npos);
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

TEST_F(BlockRuleTest, GrammarRuleReplacesTheConditions) {
  // Words directly before "(" are calls.
  TvdTagBlockCondition* call = AddBlockRule("Call", btTagDetect);
  call->SetStyle(keyword);
  call->SetRefToCondEnd(true);
  call->SetGrammaRuleName("Call");
  EXPECT_EQ(call->GrammaRule(), nullptr) << "no grammar yet";
  def.SetGrammaText(u"Call = <Id> \"(\" ;");
  ASSERT_NE(call->GrammaRule(), nullptr);
  EXPECT_EQ(DumpTokens(*ParseText(def, u"f ( x ) g")), "f/Keyword (/Symbol x/Word )/Symbol g/Word");

  // Read from a file, the rule name resolves once the grammar is read too.
  TvdSyntAnalyzer loaded;
  loaded.LoadFromString(def.SaveToString());
  ASSERT_NE(loaded.BlockRules().ItemByName("Call"), nullptr);
  EXPECT_NE(loaded.BlockRules().ItemByName("Call")->GrammaRule(), nullptr);
  EXPECT_EQ(loaded.GrammaText(), def.GrammaText());
  EXPECT_EQ(DumpTokens(*ParseText(loaded, u"f (")), "f/Keyword (/Symbol");
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

// Ranges by token index, "first..last:Rule" in start order (last -1: open).
std::string RangeIndexes(const testing::TParsedText& parsed) {
  std::string out;
  for (int i = 0; i < parsed.Client->RangeCount(); ++i) {
    const TvdTextRange* r = parsed.Client->Ranges(i);
    if (!out.empty()) out += ' ';
    out += std::to_string(r->StartIdx) + ".." + std::to_string(r->EndIdx) + ":" + r->Rule->DisplayName();
  }
  return out;
}

TEST_F(BlockRuleTest, RangeEndsCloseTheRangeTheyPairWith) {
  // "sub NAME" opens, "end NAME" closes; "case" closes the case before it.
  TvdTagBlockCondition* sub = AddBlockRule("Sub", btRangeStart);
  AddCondition(*sub, "sub");
  sub->SetIdentIndex(-1);
  TvdTagBlockCondition* end = AddBlockRule("End", btRangeEnd);
  AddCondition(*end, "end");
  end->SetIdentIndex(-1);
  TvdTagBlockCondition* kase = AddBlockRule("Case", btRangeStart);
  AddCondition(*kase, "case");
  kase->SetSelfClose(true);
  struct TCase {
    const char* Text;
    bool SameIdent;
    bool PairFromStart;  // the start rule names the end rule, not the other way
    const char* Ranges;
  };
  const TCase cases[] = {
      // A range ends at the end token.
      {"sub a sub b end x end y", false, false, "0..6:Sub 2..4:Sub"},
      {"sub a sub b end x end y", false, true, "0..6:Sub 2..4:Sub"},
      // SameIdent passes over the inner range to the one of the same name
      // (ASCII case ignored); the inner one stays open.
      {"sub a sub b end A", true, false, "0..4:Sub 2..-1:Sub"},
      {"sub a end b", true, false, "0..-1:Sub"},
      // A self-closing start ends the previous one just before itself.
      {"case x case y", false, false, "0..1:Case 2..-1:Case"},
  };
  for (const TCase& c : cases) {
    end->SetSameIdent(c.SameIdent);
    end->SetBlockEnd(c.PairFromStart ? "" : "Sub");
    sub->SetBlockEnd(c.PairFromStart ? "End" : "");
    auto parsed = ParseText(def, U16(c.Text));
    EXPECT_EQ(RangeIndexes(*parsed), c.Ranges) << c.Text;
  }

  // A handler may move the bounds of the range being closed.
  def.OnCloseTextRange = [](TvdClientSyntAnalyzer&, TvdTextRange&, int32_t& sIdx, int32_t& eIdx) {
    ++sIdx;
    --eIdx;
  };
  end->SetSameIdent(false);
  end->SetBlockEnd("Sub");
  EXPECT_EQ(RangeIndexes(*ParseText(def, u"sub a x end b")), "1..2:Sub");
}

TEST_F(BlockRuleTest, ParentBlockTestsOfRules) {
  // Words inside (...) get the Keyword style, depending on the parent test.
  TvdTagBlockCondition* paren = AddBlockRule("Paren", btRangeStart);
  AddCondition(*paren, "(");
  TvdTagBlockCondition* close = AddBlockRule("Close", btRangeEnd);
  AddCondition(*close, ")");
  close->SetBlockEnd("Paren");
  TvdTagBlockCondition* brace = AddBlockRule("Brace", btRangeStart);
  AddCondition(*brace, "{");
  TvdTagBlockCondition* inParen = AddBlockRule("InParen", btTagDetect);
  inParen->SetStyle(keyword);
  AddCondition(*inParen, "", tcEqual, 1u << 2);
  inParen->SetBlockName("Paren");
  struct TCase {
    bool Strict;
    bool Not;
    bool BraceIgnored;
    const char* Text;
    const char* Tokens;
  };
  const TCase cases[] = {
      {false, false, false, "a ( b { c", "a/Word (/Symbol b/Keyword {/Symbol c/Keyword"},
      {true, false, false, "a ( b { c", "a/Word (/Symbol b/Keyword {/Symbol c/Word"},
      {true, false, true, "a ( b { c", "a/Word (/Symbol b/Keyword {/Symbol c/Keyword"},
      {false, true, false, "a ( b ) c", "a/Keyword (/Symbol b/Word )/Symbol c/Keyword"},
      {true, false, false, "a ( b ) c", "a/Word (/Symbol b/Keyword )/Symbol c/Word"},
  };
  for (const TCase& c : cases) {
    inParen->SetStrictParent(c.Strict);
    inParen->SetNotParent(c.Not);
    brace->SetIgnoreAsParent(c.BraceIgnored);
    EXPECT_EQ(DumpTokens(*ParseText(def, U16(c.Text))), c.Tokens)
        << c.Text << " strict " << c.Strict << " not " << c.Not << " ignored " << c.BraceIgnored;
  }
}

TEST(LexerIndentRanges, GroupTwentyClosesByIndentation) {
  // Line-start tokens carry their indentation and have a type whose name
  // begins with "1"; a block opened by "def" ends before the first line
  // that is not indented deeper than the "def" line.
  TvdSyntAnalyzer def;
  def.SetSkipSpaces(false);
  def.SetTokenTypeNames({"Unknown", "1Line", "Id"});
  testing::AddTokenRule(def, "Line", u"^[\\x20\\t]*\\w+", 1);
  testing::AddTokenRule(def, "Word", u"\\w+", 2);
  testing::AddTokenRule(def, "Blank", u"[\\x20\\t\\n]", 0);
  TvdTagBlockCondition* block = def.BlockRules().Add();
  block->SetDisplayName("Def");
  testing::AddCondition(*block, "def", tcMask);
  block->SetGroupIndex(20);
  block->SetEndOfTextClose(true);
  auto parsed = testing::ParseText(def, u"def a\n  x\n\ty\nz\ndef b\n  w");
  ASSERT_EQ(parsed->Client->RangeCount(), 2);
  // Tokens: def, ' ', a, LF, '  x', LF, TAB y, LF, z, LF, def, ' ', b, LF, '  w', LF;
  // the last block runs to the last token.
  EXPECT_EQ(RangeIndexes(*parsed), "0..7:Def 10..15:Def") << testing::DumpTokens(*parsed);
}

}  // namespace
}  // namespace palimpa
