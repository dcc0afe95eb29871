// Parse results bookkeeping and sub-lexer ranges in the parse loop.
#include "lexer/parse_results.h"

#include <gtest/gtest.h>

#include "lexer/client_analyzer.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/token_rule.h"
#include "platform/base/manual_timer.h"
#include "text/string_buffer.h"

namespace palimpa {
namespace {

// Drives the parser over short texts and checks what it records: tokens, sub-lexer ranges and
// parser states. Two lexers built here differ only in the type of their words, while brackets are
// type 3 in both, so a token's type tells which lexer read a word. The fixture makes the inner one
// a sub-lexer between "[[" and "]]" and parses anew for each text. The later tests skip parsing:
// they add tokens and states by hand, or ask directly which rules a state allows.
std::unique_ptr<TvdSyntAnalyzer> WordLexer(const std::string& AName, int AType) {
  auto L = std::make_unique<TvdSyntAnalyzer>();
  L->SetLexerName(AName);
  TvdTokenRule* w = L->TokenRules().Add();
  w->SetDisplayName(AName + " word");
  w->SetExpression(u"\\w+");
  w->SetTokenType(AType);
  TvdTokenRule* s = L->TokenRules().Add();
  s->SetDisplayName(AName + " symbol");
  s->SetExpression(u"[\\[\\]]");
  s->SetTokenType(3);
  return L;
}

struct TSubLexerCase : ::testing::Test {
  std::unique_ptr<TvdSyntAnalyzer> Outer = WordLexer("Outer", 2);
  std::unique_ptr<TvdSyntAnalyzer> Inner = WordLexer("Inner", 7);
  TvdSubAnalyzerRule* Rule = nullptr;
  TKwStringBuffer Buffer;
  // Declared last so that it is destroyed first: it holds pointers to the buffer and to the outer
  // lexer above.
  std::unique_ptr<TvdClientSyntAnalyzer> A;

  void SetUp() override {
    Rule = Outer->SubAnalyzers().Add();
    Rule->SetStartExpression("\\[\\[");
    Rule->SetEndExpression("\\]\\]");
    Rule->SetSyntAnalyzer(Inner.get());
  }
  void Parse(std::u16string_view AText) {
    // The old client goes before the buffer's text is replaced, so no results for the former text
    // are left attached to it.
    A.reset();
    Buffer.SetupFromText(AText);
    A = std::make_unique<TvdClientSyntAnalyzer>(Outer.get(), &Buffer, nullptr, TManualTimer::Factory());
    A->ParseAll(true);
  }
  // Each token as text:type.
  std::string Tokens() const {
    std::string s;
    for (int i = 0; i < A->GetTokenCount(); ++i) {
      for (char16_t c : A->TokenText(i)) s += static_cast<char>(c);
      s += ":" + std::to_string(A->GetTokenType(i)) + " ";
    }
    return s;
  }
};

TEST_F(TSubLexerCase, RangeCoversTheInnerTextOrTheBoundsToo) {
  // Offsets count from 0 and ends are exclusive: the start tag is 1..3, the inner text 3..4 and
  // the end tag 4..6. Offset 5 lies in the end tag, so it belongs to the outer lexer.
  Parse(u"a[[b]]c");
  ASSERT_EQ(A->SubLexerRangeCount(), 1);
  const TvdSubLexerRange& r = A->SubLexerRanges(0);
  EXPECT_EQ(r.CondStartPos, 1);
  EXPECT_EQ(r.StartPos, 3);
  EXPECT_EQ(r.EndPos, 4);
  EXPECT_EQ(r.CondEndPos, 6);
  EXPECT_EQ(Tokens(), "a:2 [:3 [:3 b:7 ]:3 ]:3 c:2 ");
  EXPECT_EQ(A->AnalyzerAtPos(3), Inner.get());
  EXPECT_EQ(A->AnalyzerAtPos(5), Outer.get());
  EXPECT_EQ(A->AnalyzerAtPos(-1), Outer.get());

  // The range now takes in both tags, 1..6. The token string stays the same because both lexers
  // type brackets alike.
  Rule->SetIncludeBounds(true);
  Parse(u"a[[b]]c");
  ASSERT_EQ(A->SubLexerRangeCount(), 1);
  EXPECT_EQ(A->SubLexerRanges(0).StartPos, 1);
  EXPECT_EQ(A->SubLexerRanges(0).EndPos, 6);
  EXPECT_EQ(Tokens(), "a:2 [:3 [:3 b:7 ]:3 ]:3 c:2 ");
}

TEST_F(TSubLexerCase, OpenRangesEndAtTheTextEndOnlyWithToTextEnd) {
  Parse(u"a [[b c");
  ASSERT_EQ(A->SubLexerRangeCount(), 1);
  EXPECT_EQ(A->SubLexerRanges(0).EndPos, -1);
  EXPECT_EQ(A->AnalyzerAtPos(6), Inner.get());  // an open range holds every later offset
  EXPECT_EQ(Tokens(), "a:2 [:3 [:3 b:7 c:7 ");
  Rule->SetToTextEnd(true);
  Parse(u"a [[b c");
  EXPECT_EQ(A->SubLexerRanges(0).EndPos, static_cast<int>(Buffer.Text().size()));

  Rule->SetToTextEnd(false);
  // The start expression can't match here, so the range at offset 0 comes from this flag alone.
  // The end tag still closes it: x and y are inner words of type 7, z an outer word of type 2.
  Rule->SetFromTextBegin(true);
  Rule->SetStartExpression("@never@");
  Parse(u"x y]]z");
  ASSERT_EQ(A->SubLexerRangeCount(), 1);
  EXPECT_EQ(A->SubLexerRanges(0).StartPos, 0);
  EXPECT_EQ(Tokens(), "x:7 y:7 ]:3 ]:3 z:2 ");
}

TEST_F(TSubLexerCase, EditsInsideTagsReparseTheWholeTag) {
  // The start tag covers offsets 3 and 4, the inner text 5 and 6, the end tag 7 and 8. The two
  // edits below hit the second character of each tag, where a cut at the exact offset would leave
  // half a tag behind.
  Parse(u"ab [[cd]] ef");
  ASSERT_EQ(A->SubLexerRangeCount(), 1);
  // Inside the start tag: the range goes, parsing restarts at the tag.
  A->InvalidateFromPos(4);
  EXPECT_EQ(A->SubLexerRangeCount(), 0);
  EXPECT_EQ(A->NextTokenPos(), 3);  // after "ab": the tag is parsed again
  Parse(u"ab [[cd]] ef");
  // Inside the end tag: the range is open again.
  A->InvalidateFromPos(8);
  ASSERT_EQ(A->SubLexerRangeCount(), 1);
  EXPECT_EQ(A->SubLexerRanges(0).EndPos, -1);
  // Parsing on from the cut finds the end tag again and closes the range at 7, where the tag
  // begins.
  A->ParseAll(false);
  EXPECT_EQ(A->SubLexerRanges(0).EndPos, 7);
}

TEST(LexerParseResults, NextTokenPosAndStateRecords) {
  TvdSyntAnalyzer L;
  TKwStringBuffer buffer;
  buffer.SetupFromText(u"abcdefghijkl");
  TvdClientSyntAnalyzer a(&L, &buffer, nullptr, TManualTimer::Factory());
  // The result is one-based, the end of the last token plus one: 1 with no tokens, and 12 below
  // once the last token ends at 11.
  EXPECT_EQ(a.NextTokenPos(), 1);
  a.SetCurState(1);
  // A record holds the token count at the time of saving and the state from that token on. This
  // one is (0, 1), so tokens 0 to 4 answer 1 until the second record takes over at token 5.
  a.SaveState();
  TvdSyntToken t;
  t.StartPos = 0;
  t.EndPos = 2;
  a.Tokens().Add(t);
  for (int i = 1; i < 5; ++i) {
    t.StartPos = i * 2;
    t.EndPos = i * 2 + 2;
    a.Tokens().Add(t);
  }
  a.SetCurState(3);
  a.SaveState();  // (5, 3)
  t.StartPos = 10;
  t.EndPos = 11;
  a.Tokens().Add(t);
  EXPECT_EQ(a.NextTokenPos(), 12);
  ASSERT_EQ(a.StateChanges().size(), 2u);
  EXPECT_EQ(a.StateAtToken(4), 1);
  EXPECT_EQ(a.StateAtToken(5), 3);
  // A walk over the tokens answers as the search does, also when it starts
  // from a place the records no longer bear out.
  size_t walk = 0;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a.StateAtToken(i, walk), a.StateAtToken(i)) << i;
  EXPECT_EQ(a.StateAtToken(0, walk), 1);

  a.Tokens().ClearFromPos(10);  // cut back to 5 tokens
  // Records that start at or past the token count are dropped and the current state comes from the
  // last one left. With 5 tokens (5, 3) goes and the state is 1 again; with none, (0, 1) goes too
  // and the state is 0.
  a.RestoreState();
  EXPECT_EQ(a.StateChanges().size(), 1u);
  EXPECT_EQ(a.CurState(), 1);
  // One record is left, so this walk position lies past the end of the list; the lookup must
  // recover from it.
  walk = 2;
  EXPECT_EQ(a.StateAtToken(5, walk), 1);
  a.Tokens().ClearFromPos(0);
  a.RestoreState();
  EXPECT_EQ(a.StateChanges().size(), 0u);
  EXPECT_EQ(a.CurState(), 0);
  EXPECT_EQ(a.StateAtToken(5, walk), 0);
}

TEST(LexerParseResults, StateMasksEnableRules) {
  TvdSyntAnalyzer L;
  TKwStringBuffer buffer;
  buffer.SetupFromText(u"x");
  TvdClientSyntAnalyzer a(&L, &buffer, nullptr, TManualTimer::Factory());
  TvdTokenRule* present = L.TokenRules().Add();
  present->SetStatesPresent(6);
  TvdTokenRule* absent = L.TokenRules().Add();
  absent->SetStatesAbsent(6);
  // The mask 6 is bits 2 and 4. The present rule needs both bits, the absent rule needs neither,
  // so states 2 and 4 enable neither rule. Bits outside the mask don't matter: 7 acts as 6, and 1
  // as 0.
  const struct {
    int32_t State;
    bool Present, Absent;
  } cases[] = {{0, false, true}, {2, false, false}, {4, false, false},
               {6, true, false}, {7, true, false},  {1, false, true}};
  for (const auto& c : cases) {
    a.SetCurState(c.State);
    EXPECT_EQ(a.IsEnabled(present, false), c.Present) << c.State;
    EXPECT_EQ(a.IsEnabled(absent, false), c.Absent) << c.State;
  }
  a.SetCurState(0);
  EXPECT_FALSE(a.IsEnabled(absent, true));  // only AlwaysEnabled rules with AOnlyGlobal
  absent->SetAlwaysEnabled(true);
  EXPECT_TRUE(a.IsEnabled(absent, true));
  // Switching a rule off wins over AlwaysEnabled, which is still set here.
  absent->SetEnabled(false);
  EXPECT_FALSE(a.IsEnabled(absent, false));
  // Applying a rule's states: remove, then add.
  present->SetStatesRemove(3);
  present->SetStatesAdd(8);
  // 7 without the bits of 3 leaves 4, and adding 8 gives 12.
  a.SetCurState(7);
  a.ApplyStates(present);
  EXPECT_EQ(a.CurState(), 12);
}

}  // namespace
}  // namespace palimpa
