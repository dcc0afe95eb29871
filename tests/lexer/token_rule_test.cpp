// Token rules and FindNextToken: rule order, column limits, states, the
// only-global flag and the replacing event.
#include <gtest/gtest.h>

#include "lexer_dump_fixture.h"

namespace palimpa {
namespace {

using testing::AddTokenRule;
using testing::U16;

// Checks which rule FindNextToken picks at a position and how long the token is. The fixture sets
// up four rules whose order matters, and Find turns each result into a short "rule:length" text
// that can be compared directly. Googletest builds a new fixture for every test, so a flag or
// event handler set on the shared definition in one test does not reach the next. The tests for
// states and for bad expressions use definitions of their own.
struct TFindCase {
  const char* Text;
  int Pos;               // 1-based
  const char* Expected;  // "rule:length", or "" for no token
};

class FindNextTokenTest : public ::testing::Test {
 protected:
  // Letters stands before Ident, so Ident wins only where Letters cannot start, as at an
  // underscore. LineStartHash stands before Symbol for the same reason: a hash falls through to
  // Symbol when the column limit or the expression rules the first one out.
  FindNextTokenTest() {
    AddTokenRule(def, "Letters", u"[a-z]+", 2);
    AddTokenRule(def, "Ident", u"[a-z_]+", 2);
    TvdTokenRule* hash = AddTokenRule(def, "LineStartHash", u"\\#\\w+", 6);
    hash->SetColumnFrom(1);
    hash->SetColumnTo(1);
    AddTokenRule(def, "Symbol", u"[\\#;]", 3);
    // This text is unrelated to the ones Find passes in, so the columns expected there follow from
    // the passed text and not from this buffer.
    buffer.SetupFromText(u"x");
    client = std::make_unique<TvdClientSyntAnalyzer>(&def, &buffer, nullptr);
  }

  // Positions go in counted from 1 and come back counted from 0, with EndPos just past the token.
  // For "ab_c" at 3 the token has StartPos 2 and EndPos 4, which gives "Ident:2".
  std::string Find(const std::u16string& text, int pos, bool onlyGlobal = false) {
    TvdSyntToken token;
    if (!def.FindNextToken(*client, text, pos, onlyGlobal, token)) return "";
    EXPECT_EQ(token.StartPos, pos - 1);
    return token.Rule->DisplayName() + ":" + std::to_string(token.EndPos - token.StartPos);
  }

  TvdSyntAnalyzer def;
  TKwStringBuffer buffer;
  // Declared last and so destroyed first, while the definition and buffer whose addresses it was
  // given still exist.
  std::unique_ptr<TvdClientSyntAnalyzer> client;
};

TEST_F(FindNextTokenTest, FirstNonEmptyMatchInRuleOrderWins) {
  const TFindCase cases[] = {
      {"ab_c", 1, "Letters:2"},  // a later, longer match is not considered
      {"ab_c", 3, "Ident:2"},    // _c: only the second rule starts here
      {"#define", 1, "LineStartHash:7"},
      {" #define", 2, "Symbol:1"},         // column 2: left to the other rules
      {"a\r\n#if", 4, "LineStartHash:3"},  // after CR LF the column is 1 again
      {"a\r#if", 3, "Symbol:1"},           // a lone CR does not start a line
      {";", 1, "Symbol:1"},
      {"1", 1, ""},   // no rule matches
      {"ab", 3, ""},  // past the end
  };
  for (const TFindCase& c : cases) EXPECT_EQ(Find(U16(c.Text), c.Pos), c.Expected) << c.Text << " @" << c.Pos;
}

TEST_F(FindNextTokenTest, ColumnLimitsHoldInTheDocumentsOwnText) {
  // Through the document's line table rather than a scan back.
  auto parsed = testing::ParseText(def, u"#a ; #b\n#c\r\n #d");
  // The hash before b is in column 6 and the one before d in column 2, so both fall to Symbol. The
  // hash before c follows a lone LF, which does start a line.
  EXPECT_EQ(testing::DumpTokens(*parsed),
            "#a/LineStartHash ;/Symbol #/Symbol b/Letters #c/LineStartHash #/Symbol d/Letters");
}

TEST_F(FindNextTokenTest, TokenTypeComesFromTheRule) {
  TvdSyntToken token;
  ASSERT_TRUE(def.FindNextToken(*client, u"#x", 1, false, token));
  EXPECT_EQ(token.TokenType, 6);
}

TEST_F(FindNextTokenTest, OnlyGlobalTriesOnlyAlwaysEnabledRules) {
  EXPECT_EQ(Find(u"ab", 1, true), "");
  // Item 1 is Ident. It now wins although Letters comes earlier and would match too, because
  // Letters lacks the flag.
  def.TokenRules().Items(1)->SetAlwaysEnabled(true);
  EXPECT_EQ(Find(u"ab", 1, true), "Ident:2");
}

TEST_F(FindNextTokenTest, StatesAddedByARuleEnableRulesThatNeedThem) {
  TvdSyntAnalyzer states;
  TvdTokenRule* open = AddTokenRule(states, "Open", u"\\[");
  open->SetStatesAdd(1);
  TvdTokenRule* inside = AddTokenRule(states, "Inside", u"\\w+");
  // Inside and Outside share one expression and Inside comes first, so without this condition it
  // would also take the a and the c.
  inside->SetStatesPresent(1);
  TvdTokenRule* close = AddTokenRule(states, "Close", u"\\]");
  close->SetStatesRemove(1);
  AddTokenRule(states, "Outside", u"\\w+");
  const std::u16string text = u"a[b]c";
  TKwStringBuffer buf;
  buf.SetupFromText(text);
  TvdClientSyntAnalyzer c(&states, &buf, nullptr);
  std::string seen;
  for (int pos = 1; pos <= static_cast<int>(text.size());) {
    TvdSyntToken token;
    ASSERT_TRUE(states.FindNextToken(c, text, pos, false, token));
    seen += token.Rule->DisplayName() + " ";
    // EndPos counts from 0 and lies just past the token, so adding 1 gives the next position
    // counted from 1: after "a" it is 1 and the search goes on at 2. The order matters, as b is
    // Inside only because the bracket before it was matched first.
    pos = token.EndPos + 1;
  }
  EXPECT_EQ(seen, "Outside Open Inside Close Outside ");
}

TEST_F(FindNextTokenTest, EmptyOrBadExpressionsAreInvalidAndNeverMatch) {
  TvdSyntAnalyzer bad;
  std::vector<std::string> errors;
  bad.OnError = [&](const std::string& message) { errors.push_back(message); };
  TvdTokenRule* empty = AddTokenRule(bad, "Empty", u"");
  TvdTokenRule* broken = AddTokenRule(bad, "Broken", u"(a");
  TvdTokenRule* emptyMatch = AddTokenRule(bad, "EmptyMatch", u"a*");
  EXPECT_TRUE(empty->IsInvalid());
  EXPECT_TRUE(broken->IsInvalid());
  EXPECT_FALSE(emptyMatch->IsInvalid());
  // Only "(a" is reported; the empty expression is invalid too but raises no error.
  EXPECT_EQ(errors.size(), 1u) << "the bad expression is reported when it is set";
  TKwStringBuffer buf;
  buf.SetupFromText(u"b");
  TvdClientSyntAnalyzer c(&bad, &buf, nullptr);
  TvdSyntToken token;
  EXPECT_FALSE(bad.FindNextToken(c, u"b(a", 1, false, token)) << "an empty match is no token";
}

TEST_F(FindNextTokenTest, OnParseTokenReplacesTheRules) {
  def.OnParseToken = [](TvdParserResults&, const TKwFlatTextView&, int32_t, int32_t& length, TvdTokenRule*& rule) {
    length = 5;
    rule = nullptr;
  };
  EXPECT_EQ(Find(u"abc", 1), "") << "no rule returned: no token, although a rule would match";
  // Symbol cannot match a letter, so a token from it below shows that the handler's answer is
  // taken without trying the expression.
  TvdTokenRule* symbol = def.TokenRules().Items(3);
  def.OnParseToken = [symbol](TvdParserResults&, const TKwFlatTextView&, int32_t, int32_t& length,
                              TvdTokenRule*& rule) {
    length = 0;
    rule = symbol;
  };
  EXPECT_EQ(Find(u"abc", 1), "") << "a zero length would never move the parse on";
  def.OnParseToken = [symbol](TvdParserResults&, const TKwFlatTextView&, int32_t, int32_t& length,
                              TvdTokenRule*& rule) {
    length = 99;
    rule = symbol;
  };
  // From position 2 only two characters are left, so 99 becomes 2.
  EXPECT_EQ(Find(u"abc", 2), "Symbol:2") << "clipped to the text";
}

TEST_F(FindNextTokenTest, OnMatchTokenMayChangeTheLength) {
  TvdTokenRule* letters = def.TokenRules().Items(0);
  letters->OnMatchToken = [](TvdTokenRule&, TvdParserResults&, const TKwFlatTextView&, int32_t, int32_t& length) {
    if (length > 1) length = 1;
  };
  EXPECT_EQ(Find(u"abc", 1), "Letters:1");
  letters->OnMatchToken = [](TvdTokenRule&, TvdParserResults&, const TKwFlatTextView&, int32_t, int32_t& length) {
    length = 0;
  };
  // A length of 0 rejects the match of this rule only; the search goes on and Ident takes all
  // three letters.
  EXPECT_EQ(Find(u"abc", 1), "Ident:3");
}

}  // namespace
}  // namespace palimpa
