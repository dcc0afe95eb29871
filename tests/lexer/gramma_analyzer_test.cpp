// Grammar rules: reading the rule text and matching backwards over tokens.
#include "lexer/gramma_analyzer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace palimpa {
namespace {

// Tokens given as (type, text).
class TFakeTokens : public TTokenHolder {
 public:
  std::vector<std::pair<int, std::u16string>> Items;
  int GetTokenCount() const override { return static_cast<int>(Items.size()); }
  int GetTokenType(int i) const override { return Items[static_cast<size_t>(i)].first; }
  std::u16string GetTokenStr(int i) const override { return i < 0 ? u"" : Items[static_cast<size_t>(i)].second; }
};

const std::vector<std::string> cTypeNames = {"Unknown", "Comment", "Id", "Symbol", "String", "Number"};

struct TGrammar {
  TGrammaAnalyzer G;
  explicit TGrammar(const char16_t* AText) {
    G.SetGramma(AText);
    G.CompileGrammar(cTypeNames);
  }
  int Test(const char* ARule, const TFakeTokens& T, int AIdx) { return G.TestRule(AIdx, G.ParserRuleByName(ARule), T); }
};

TFakeTokens Tokens(std::initializer_list<std::pair<int, std::u16string>> AItems) {
  TFakeTokens t;
  t.Items = AItems;
  return t;
}

TEST(LexerGramma, ReadsRulesAndStopsAtSyntaxErrors) {
  {
    TGrammar g(u"// rules\nA = 'x' | \"y\" ;\n/* two */ b = A <Id>+ \nC = (A | b)* ;");
    ASSERT_EQ(g.G.RuleCount(), 3);
    EXPECT_EQ(g.G.Rules(1)->Name, "b");  // ";" left out before "C ="
    EXPECT_EQ(g.G.Rules(0)->Branches.size(), 2u);
    EXPECT_EQ(g.G.ParserRuleByName("a"), g.G.Rules(0));  // ASCII case ignored
    const auto& item = *g.G.Rules(1)->Branches[0]->Items[1];
    EXPECT_EQ(item.ItemType, 2);
    EXPECT_EQ(item.TokenType, 2);  // index of "Id"
    EXPECT_EQ(item.RepMax, -1);
    EXPECT_TRUE(g.G.Rules(2)->Branches[0]->Items[0]->IsSubRule);
  }
  EXPECT_EQ(TGrammar(u"A = 'x'; B = 'y'").G.RuleCount(), 1);  // last rule lacks ";"
  EXPECT_EQ(TGrammar(u"A 'x'; B = 'y';").G.RuleCount(), 0);   // first rule lacks "="
  EXPECT_EQ(TGrammar(u"A = 'x'; B = 'y' = ; C = 'z';").G.RuleCount(), 1);
  EXPECT_EQ(TGrammar(u"A = 'x' @ ;").G.RuleCount(), 1);  // characters without a token are passed over
  EXPECT_EQ(TGrammar(u"").G.RuleCount(), 0);
  TGrammar rs(u"Root = 'a'; Skip = <Comment>;");
  EXPECT_EQ(rs.G.Root(), rs.G.Rules(0));
  EXPECT_EQ(rs.G.Skip(), rs.G.Rules(1));
}

TEST(LexerGramma, MatchesBackwardsFromTheToken) {
  TGrammar g(u"A = 'x' | \"y\"; S = B C; B = <Id> '('; C = <Number>* ')'; T = <Id>*; U = <Unknown>;");
  const TFakeTokens xy = Tokens({{2, u"X"}, {2, u"Y"}});
  EXPECT_EQ(g.Test("A", xy, 0), 0);   // single quotes ignore case
  EXPECT_EQ(g.Test("A", xy, 1), -1);  // double quotes compare exactly

  const TFakeTokens call = Tokens({{3, u";"}, {2, u"f"}, {3, u"("}, {5, u"1"}, {5, u"2"}, {3, u")"}});
  EXPECT_EQ(g.Test("S", call, 5), 1);  // C first, then B before it
  EXPECT_EQ(g.Test("S", call, 4), -1);
  EXPECT_EQ(g.Test("T", call, 1), 1);
  EXPECT_EQ(g.Test("T", call, 0), -1);  // matched nothing: no token to report
  EXPECT_EQ(g.Test("U", call, 0), 0);   // type 0 matches any token
  EXPECT_EQ(g.Test("nope", call, 0), -1);
  EXPECT_EQ(g.Test("A", call, 99), -1);
}

TEST(LexerGramma, SkipRulePassesOverOneRunOfComments) {
  TGrammar g(u"Skip = <Comment>+; P = 'a' 'b';");
  const TFakeTokens t = Tokens({{2, u"a"}, {1, u"/*1*/"}, {1, u"/*2*/"}, {2, u"b"}});
  EXPECT_EQ(g.Test("P", t, 3), 0);
}

TEST(LexerGramma, CircularRulesRaiseAndZeroWidthRepeatsEnd) {
  TGrammar circ(u"A = B; B = A;");
  const TFakeTokens t = Tokens({{2, u"x"}, {2, u"x"}});
  EXPECT_THROW(
      {
        try {
          circ.Test("A", t, 1);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Circular stack");
          throw;
        }
      },
      std::runtime_error);

  // B can match without consuming a token; repeating it must still end, and
  // its empty match does not hide the token that 'x' matched.
  TGrammar zero(u"A = B* 'x'; B = 'y'?;");
  EXPECT_EQ(zero.Test("A", t, 1), 1);

  // Left recursion over a long list stops at the depth limit instead of
  // overflowing the stack.
  TGrammar list(u"L = L ',' <Id> | <Id>;");
  TFakeTokens many;
  for (int i = 0; i < 5000; ++i) {
    many.Items.push_back({2, u"a"});
    many.Items.push_back({3, u","});
  }
  many.Items.push_back({2, u"a"});
  EXPECT_EQ(list.Test("L", many, 0), 0);
  EXPECT_NO_THROW(list.Test("L", many, static_cast<int>(many.Items.size()) - 1));
}

}  // namespace
}  // namespace palimpa
