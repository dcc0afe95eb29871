// The per-document analyzer: full parses, the cut-back after edits, the
// time-sliced background parse and its deferred block pass.
#include "lexer/client_analyzer.h"

#include <gtest/gtest.h>

#include <random>

#include "lexer/block_rule.h"
#include "lexer/parse_dump.h"
#include "platform/base/manual_timer.h"
#include "tests/lexer/analyzer_test_lexer.h"
#include "text/string_buffer.h"

namespace palimpa {
namespace {

using analyzer_test::MakeTestLexer;

struct TDoc {
  TKwStringBuffer Buffer;
  std::unique_ptr<TvdClientSyntAnalyzer> A;
  TDoc(TvdSyntAnalyzer& L, std::u16string_view AText) {
    Buffer.SetupFromText(AText);
    A = std::make_unique<TvdClientSyntAnalyzer>(&L, &Buffer, nullptr, TManualTimer::Factory());
  }
  TManualTimer& Timer() { return static_cast<TManualTimer&>(A->Timer()); }
  // Parses to the end as the application would: synchronously to the end,
  // then the timer until the analyzer is done.
  void Complete() {
    A->ParseUpToPos(Buffer.Length());
    Timer().FireUntilIdle();
  }
  std::string Dump() const { return DumpParseResults(*A); }
};

// Empty when equal, else the first line that differs in each.
std::string FirstDifference(const std::string& A, const std::string& B) {
  size_t i = 0;
  while (i < A.size() && i < B.size() && A[i] == B[i]) ++i;
  if (i == A.size() && i == B.size()) return {};
  const size_t start = A.rfind('\n', i == 0 ? 0 : i - 1);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  const auto line = [from](const std::string& s) { return s.substr(from, s.find('\n', from) - from); };
  return "got:  " + line(A) + "\nwant: " + line(B);
}

const char16_t* cSample =
    u"int main() {\n"
    u"  // say hello\n"
    u"  if (x) { return \"a\\\"b\"; }\n"
    u"  /* two\n  lines */ while (1) {\n"
    u"    return 42;\n"
    u"  }\n"
    u"}\n";

TEST(LexerAnalyzer, FullParseGivesTokensRangesAndSeparators) {
  auto L = MakeTestLexer();
  TDoc d(*L, cSample);
  d.Complete();
  ASSERT_TRUE(d.A->Finished());
  EXPECT_TRUE(d.A->CompletedOnce());
  // Keywords are re-styled by the tag rule, comments span lines.
  EXPECT_EQ(d.A->TokenText(0), u"int");
  EXPECT_EQ(d.A->Token(0).Style()->DisplayName(), "Keyword");
  EXPECT_EQ(d.A->Token(1).Style()->DisplayName(), "Id");
  int comment = -1;
  for (int i = 0; i < d.A->GetTokenCount(); ++i)
    if (d.A->TokenText(i).substr(0, 2) == u"/*") comment = i;
  ASSERT_GE(comment, 0);
  EXPECT_EQ(d.A->TokenText(comment), u"/* two\n  lines */");
  EXPECT_EQ(d.A->GetTokenStr(-1), u"");

  ASSERT_EQ(d.A->RangeCount(), 3);
  const TvdTextRange* outer = d.A->Ranges(0);
  EXPECT_EQ(d.A->GetRangeName(outer), u"main()");
  EXPECT_EQ(d.A->GetCollapsedText(outer), u"{...}");
  EXPECT_EQ(d.A->TokenText(outer->EndIdx), u"}");
  EXPECT_EQ(outer->EndIdx, d.A->GetTokenCount() - 1);
  EXPECT_EQ(d.A->Ranges(1)->Parent, outer);
  EXPECT_EQ(d.A->Ranges(1)->Level(), 1);
  for (int i = 0; i < d.A->RangeCount(); ++i) EXPECT_EQ(d.A->Ranges(i)->Index, i);
  EXPECT_EQ(d.A->OpenedBlocks().Count(), 0);
  // "return" marks a separator below its line.
  ASSERT_EQ(d.A->LineBreakCount(), 2);
  EXPECT_EQ(d.A->LineBreaks(0).Line, 3);
  EXPECT_EQ(d.A->LineBreaks(1).Line, 6);
}

TEST(LexerAnalyzer, OpenRangesCloseAtTheEndOnlyWithEndOfTextClose) {
  auto L = MakeTestLexer();
  TDoc d(*L, u"f() { g() { x");
  d.Complete();
  ASSERT_EQ(d.A->RangeCount(), 2);
  EXPECT_EQ(d.A->Ranges(0)->EndIdx, d.A->GetTokenCount() - 1);
  L->BlockRules().ItemByName("Block")->SetEndOfTextClose(false);  // clears the clients
  EXPECT_EQ(d.A->GetTokenCount(), 0);
  d.Complete();
  ASSERT_EQ(d.A->RangeCount(), 2);
  EXPECT_EQ(d.A->Ranges(0)->EndIdx, -1);
  EXPECT_EQ(d.A->OpenedBlocks().Count(), 2);
}

TEST(LexerAnalyzer, BlanksOnlyAndUnmatchedTextGiveNoTokens) {
  auto L = MakeTestLexer();
  for (const char16_t* text : {u"     ", u"\t\t@@@ ~~~"}) {
    TDoc d(*L, text);
    d.Complete();
    EXPECT_TRUE(d.A->Finished());
    EXPECT_EQ(d.A->GetTokenCount(), 0);
  }
}

TEST(LexerAnalyzer, CutBackKeepsWhatLiesBeforeTheChange) {
  auto L = MakeTestLexer();
  TDoc d(*L, cSample);
  d.Complete();
  const int tokens = d.A->GetTokenCount();
  // A change inside the last token of the outer range reopens it; the inner
  // ranges before the change survive.
  d.A->InvalidateFromPos(static_cast<int>(d.Buffer.Text().rfind(u'}')));
  EXPECT_FALSE(d.A->Finished());
  EXPECT_EQ(d.A->GetTokenCount(), tokens - 1);
  EXPECT_EQ(d.A->RangeCount(), 3);
  EXPECT_FALSE(d.A->Ranges(0)->IsClosed());
  EXPECT_TRUE(d.A->Ranges(1)->IsClosed());
  EXPECT_TRUE(d.Timer().Enabled());
  EXPECT_EQ(d.Timer().Interval(), static_cast<int>(L->IdleAppendDelay()));  // parsed completely before
  d.Timer().FireUntilIdle();
  EXPECT_TRUE(d.A->Ranges(0)->IsClosed());

  // A change at offset 0 removes everything.
  d.A->InvalidateFromPos(0);
  EXPECT_EQ(d.A->GetTokenCount(), 0);
  EXPECT_EQ(d.A->RangeCount(), 0);
  EXPECT_EQ(d.A->LineBreakCount(), 0);
  EXPECT_EQ(d.A->CurState(), 0);
}

// A range keeps its last token's end offset: every closed range's must be
// that token's, and an open range has none, through cut-backs and re-parses
// after edits (and with a hook that moves the end where the range closes).
TEST(LexerAnalyzer, RangesKeepTheirEndTokensOffsetThroughEdits) {
  struct TEdit {
    size_t At, Erase;
    const char16_t* Insert;
    bool Complete;  // else parsed only to the edit
  };
  const TEdit edits[] = {
      {0, 0, u"f() {\n", true},      // an outer range opened above all: everything shifts
      {7, 0, u"\n\n", true},         // lines inserted inside it
      {20, 3, u"", true},            // text erased inside an inner range
      {12, 0, u"}", true},           // a brace that closes a range early
      {12, 1, u"", false},           // and its removal, parsed only part of the way
      {40, 0, u"g() { x; }", true},  // a new range in the middle
      {0, 6, u"", true},             // the outer range's start removed
      {5, 0, u"/* {", true},         // an unclosed comment swallows the rest
      {5, 4, u"", true},             // and goes again
  };
  for (const bool hook : {false, true}) {
    auto L = MakeTestLexer();
    if (hook)
      L->OnCloseTextRange = [](TvdClientSyntAnalyzer&, TvdTextRange& ARange, int32_t&, int32_t& AEnd) {
        if (AEnd > ARange.StartIdx) --AEnd;
      };
    std::u16string text = cSample;
    TDoc d(*L, text);
    d.Complete();
    const auto check = [&d](const std::string& AWhen) {
      for (int i = 0; i < d.A->RangeCount(); ++i) {
        const TvdTextRange* r = d.A->Ranges(i);
        if (!r->IsClosed()) {
          EXPECT_EQ(r->EndPos, -1) << AWhen << ", range " << i;
        } else if (r->EndIdx >= 0 && r->EndIdx < d.A->GetTokenCount()) {
          EXPECT_EQ(r->EndPos, d.A->Token(r->EndIdx).EndPos) << AWhen << ", range " << i;
        }
      }
    };
    check("first parse");
    ASSERT_GT(d.A->RangeCount(), 0);
    for (size_t k = 0; k < std::size(edits); ++k) {
      const TEdit& e = edits[k];
      const size_t at = std::min(e.At, text.size());
      text.erase(at, std::min(e.Erase, text.size() - at));
      text.insert(at, e.Insert);
      d.Buffer.SetupFromText(text);
      d.A->InvalidateFromPos(static_cast<int>(at));
      const std::string when = std::string(hook ? "with hook, " : "") + "edit " + std::to_string(k);
      check(when + " cut back");
      if (e.Complete)
        d.Complete();
      else
        d.A->ParseUpToPos(static_cast<int>(at + 1));
      check(when + " parsed");
    }
  }
}

TEST(LexerAnalyzer, BackgroundParseRunsInSlicesAndDefersBlocks) {
  auto L = MakeTestLexer();
  std::u16string big;
  for (int i = 0; i < 3000; ++i) big += u"void f() { if (a) { return 1; } }\n";
  TDoc d(*L, big);
  EXPECT_TRUE(d.Timer().Enabled());
  EXPECT_EQ(d.Timer().Interval(), static_cast<int>(L->IdleAppendDelayInit()));
  // Synchronously up to a point: tokens only, block analysis waits.
  d.A->ParseUpToPos(100);
  EXPECT_GT(d.A->GetTokenCount(), 0);
  EXPECT_EQ(d.A->RangeCount(), 0);
  d.A->SetSliceBudget(std::chrono::microseconds(0));  // give up after every clock check
  d.Timer().Fire();
  EXPECT_FALSE(d.A->Finished());
  EXPECT_TRUE(d.Timer().Enabled());
  EXPECT_EQ(d.Timer().Interval(), 0);  // re-armed to go on when idle
  d.A->SetSliceBudget(std::chrono::microseconds(1000000));
  const int ticks = d.Timer().FireUntilIdle();
  EXPECT_GE(ticks, 1);
  EXPECT_TRUE(d.A->Finished());
  EXPECT_FALSE(d.Timer().Enabled());
  EXPECT_EQ(d.A->RangeCount(), 6000);

  TDoc whole(*L, big);
  whole.A->ParseAll(true);  // everything at once, blocks token by token
  EXPECT_TRUE(whole.A->Finished());
  EXPECT_EQ(FirstDifference(d.Dump(), whole.Dump()), "");
}

TEST(LexerAnalyzer, DeferredBlockRulesSeeTheStateOfTheirToken) {
  auto L = MakeTestLexer(true);
  const char16_t* text = u"#define f(a, b) (a)\nx(1);\n#if (y)\nz\n";
  // Deferred on purpose (the lexer would choose token-by-token analysis for
  // a block rule that tests state words): pass 2 must still see each token's state.
  L->SetBlockAnalysisMode(bamIdle);
  TDoc deferred(*L, text);
  deferred.Complete();
  ASSERT_TRUE(L->IsIdleBlockAnalysis());
  TDoc sync(*L, text);
  sync.A->ParseAll(true);
  EXPECT_EQ(FirstDifference(deferred.Dump(), sync.Dump()), "");
  int parens = 0;
  for (int i = 0; i < sync.A->RangeCount(); ++i) parens += sync.A->Ranges(i)->Rule->DisplayName() == "Directive parens";
  EXPECT_EQ(parens, 3);  // the ones on directive lines only
}

TEST(LexerAnalyzer, AnEditBetweenSlicesResumesFromTheCut) {
  auto L = MakeTestLexer();
  std::u16string text;
  for (int i = 0; i < 500; ++i) text += u"a { b; }\n";
  TDoc d(*L, text);
  d.A->SetSliceBudget(std::chrono::microseconds(0));
  d.Timer().Fire();
  ASSERT_FALSE(d.A->Finished());
  // The user edits near the top between two slices.
  text.insert(4, u"{ ");
  d.Buffer.SetupFromText(text);
  d.A->InvalidateFromPos(4);
  d.A->SetSliceBudget(std::chrono::microseconds(1000000));
  d.Timer().FireUntilIdle();
  TDoc fresh(*L, text);
  fresh.Complete();
  EXPECT_EQ(FirstDifference(d.Dump(), fresh.Dump()), "");
}

// Random edits, each followed by a re-parse from the edit, must give exactly
// the results of a fresh full parse of the same text.
void IncrementalMatchesFullParse(bool AWithStates, uint32_t ASeed) {
  auto L = MakeTestLexer(AWithStates);
  std::mt19937 rng(ASeed);
  const std::u16string alphabet = u"ab1 {}();\n\"/*#x";
  std::u16string text = cSample;
  TDoc d(*L, text);
  d.Complete();
  for (int step = 0; step < 150; ++step) {
    const std::u16string before = d.Buffer.Text();
    const size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
    if (rng() % 3 == 0 && !text.empty() && at < text.size()) {
      text.erase(at, 1 + rng() % std::min<size_t>(4, text.size() - at));
    } else {
      const int n = 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < n; ++k) text.insert(text.begin() + static_cast<long>(at), alphabet[rng() % alphabet.size()]);
    }
    d.Buffer.SetupFromText(text);
    const std::u16string& after = d.Buffer.Text();
    size_t diff = 0;
    while (diff < before.size() && diff < after.size() && before[diff] == after[diff]) ++diff;
    d.A->InvalidateFromPos(static_cast<int>(diff));
    // Sometimes parse only part of it before the next edit.
    if (rng() % 4 == 0) {
      d.A->ParseUpToPos(static_cast<int>(rng() % (after.size() + 1)));
      continue;
    }
    d.Complete();
    TDoc fresh(*L, text);
    fresh.Complete();
    ASSERT_EQ(FirstDifference(d.Dump(), fresh.Dump()), "") << "step " << step;
  }
}

TEST(LexerAnalyzer, IncrementalParseMatchesFullParse) {
  IncrementalMatchesFullParse(false, 1234);
  IncrementalMatchesFullParse(true, 99);
}

// Token rules, tried before all others, that look back over where they
// start: one unit, the line start, and back over blanks to the line start;
// and dots as tokens of their own, so a restart can fall right after one.
void AddLookBackRules(TvdSyntAnalyzer& L) {
  TvdTokenRule* dot = L.TokenRules().Add();
  dot->SetDisplayName("Dot");
  dot->SetExpression(u"\\.");
  dot->SetTokenType(3);
  const std::pair<const char*, const char16_t*> rules[] = {
      {"Member", u"(?<=\\.)\\w+"},
      {"Label", u"^\\w+:"},
      {"Indented hash", u"(?<=^ *)\\#\\w+"},
  };
  for (const auto& [name, expr] : rules) {
    TvdTokenRule* r = L.TokenRules().Add();
    r->SetDisplayName(name);
    r->SetExpression(expr);
    r->SetTokenType(7);
    L.TokenRules().Move(L.TokenRules().Count() - 1, 0);
  }
}

// Line edits as the editor makes them: the buffer's lines are replaced in
// place, which leaves its gap at the edit, and the analyzer restarts from
// the edit with the gap moved to its restart point. The re-parse then reads
// the text in two runs: rules that look back over the restart point, block
// rules that compare earlier tokens and range names made of them must see
// exactly what a full parse of the same text sees.
TEST(LexerAnalyzer, ReparseAfterLineReplacementsMatchesFullParse) {
  auto L = MakeTestLexer(true);
  AddLookBackRules(*L);
  std::mt19937 rng(23);
  // Chains of members, so that many restarts fall right after a dot.
  const std::u16string pieces[] = {u"a.b.c.d", u"  #x ", u"lbl:",   u"{",   u"}",    u"(",
                                   u")",       u"if ",   u"x = ",   u" ",   u"\"s ", u"/*",
                                   u"*/",      u"// c ", u"#d (e)", u"p.q", u".r",   u"return 1;"};
  std::vector<std::u16string> lines;
  for (std::u16string_view rest = cSample; !rest.empty();) {
    const size_t lf = rest.find(u'\n');
    lines.emplace_back(rest.substr(0, lf));
    rest.remove_prefix(lf + 1);
  }
  const auto fill = [&lines](TKwStringBuffer& b) {
    b.SetupFromLines(std::vector<std::u16string_view>(lines.begin(), lines.end()));
  };
  TDoc d(*L, u"");
  fill(d.Buffer);
  d.A->NotifyTextChanged(-1, 0);
  d.Complete();
  int splitReads = 0;
  for (int step = 0; step < 300; ++step) {
    const int32_t count = static_cast<int32_t>(lines.size());
    int32_t first = static_cast<int32_t>(rng() % static_cast<uint32_t>(count + 1));
    int32_t oldCount = static_cast<int32_t>(rng() % static_cast<uint32_t>(std::min(count - first, 2) + 1));
    std::vector<std::u16string> added(rng() % 3);
    for (std::u16string& line : added)
      for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) line += pieces[rng() % std::size(pieces)];
    size_t column = 0;  // where the change begins in line first
    if (first < count && rng() % 3 != 0) {
      // Typing: a piece put in or a few units taken out at some column of
      // one line, so the re-parse restarts in the middle of the line.
      std::u16string line = lines[static_cast<size_t>(first)];
      column = rng() % (line.size() + 1);
      if (rng() % 2 == 0 || column == line.size())
        line.insert(column, pieces[rng() % std::size(pieces)]);
      else
        line.erase(column, 1 + rng() % 3);
      oldCount = 1;
      added = {line};
    }
    // The change's offset is the same in the old text and the new one. Now
    // and then the results are cut back before the lines are replaced.
    const int32_t at = d.Buffer.LineStart(first) + static_cast<int32_t>(column);
    const bool cutFirst = rng() % 4 == 0;
    if (cutFirst) d.A->InvalidateFromPos(at);
    d.Buffer.ReplaceLines(first, oldCount, static_cast<int32_t>(added.size()),
                          [&](int32_t i, std::u16string& out) { out += added[static_cast<size_t>(i)]; });
    lines.erase(lines.begin() + first, lines.begin() + first + oldCount);
    lines.insert(lines.begin() + first, added.begin(), added.end());
    if (!cutFirst) d.A->InvalidateFromPos(at);
    if (!d.Buffer.View().Contiguous()) ++splitReads;
    // Sometimes parse only part of it before the next edit.
    if (rng() % 4 == 0) {
      d.A->ParseUpToPos(static_cast<int>(rng() % static_cast<uint32_t>(d.Buffer.Length() + 1)));
      continue;
    }
    d.Complete();
    TDoc fresh(*L, u"");
    fill(fresh.Buffer);
    fresh.Complete();
    ASSERT_EQ(FirstDifference(d.Dump(), fresh.Dump()), "") << "step " << step;
  }
  EXPECT_GT(splitReads, 150) << "most re-parses read the text in two runs";
}

// Where re-parsing restarts after a change: at the changed token, at the
// start of its line, or (for short texts) at the text start.
TEST(LexerAnalyzer, RestartPointFollowsTheLexerOptions) {
  struct TCase {
    bool FromLineStart;
    int FullRefreshSize;
    int Kept;  // tokens kept after a change at "jkl"
  };
  const TCase cases[] = {
      {false, 0, 3},                   // abc def ghi
      {true, 0, 2},                    // abc def
      {true, 100, 0}, {false, 16, 0},  // the buffer's text (each line ends in LF) is 16 long
      {false, 15, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from line start " << c.FromLineStart << ", full refresh size "
                                      << c.FullRefreshSize);
    auto L = MakeTestLexer();
    L->SetRestartFromLineStart(c.FromLineStart);
    L->SetFullRefreshSize(c.FullRefreshSize);
    TDoc d(*L, u"abc def\nghi jkl");
    d.Complete();
    ASSERT_EQ(d.A->GetTokenCount(), 4);
    d.A->InvalidateFromPos(12);
    EXPECT_EQ(d.A->GetTokenCount(), c.Kept) << c.FromLineStart << " " << c.FullRefreshSize;
    EXPECT_EQ(d.A->TokenIndexAtPos(7), c.Kept > 2 ? 2 : -1) << "the token after the offset";
    d.Timer().FireUntilIdle();
    EXPECT_EQ(d.A->GetTokenCount(), 4);
  }
}

TEST(LexerAnalyzer, ConstructionNeedsABuffer) {
  auto L = MakeTestLexer();
  try {
    TvdClientSyntAnalyzer a(L.get(), nullptr, nullptr);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "TextBuffer not passed to parser");
  }
  EXPECT_EQ(L->ClientCount(), 0);
}

TEST(LexerAnalyzer, StateWordsAndTheirRecords) {
  auto L = MakeTestLexer(true);
  TDoc d(*L, u"#if a\nb\n");
  d.Complete();
  // #if sets state 1, the line end clears it: "a" is a directive word, "b" an Id.
  ASSERT_EQ(d.A->GetTokenCount(), 5);
  EXPECT_EQ(d.A->Token(1).Rule->DisplayName(), "Directive word");
  EXPECT_EQ(d.A->Token(3).Rule->DisplayName(), "Id");
  EXPECT_EQ(d.A->StateAtToken(1), 1);
  EXPECT_EQ(d.A->StateAtToken(3), 0);
  d.A->InvalidateFromPos(4);  // inside "a": cut back to token 1
  EXPECT_EQ(d.A->GetTokenCount(), 1);
  EXPECT_EQ(d.A->CurState(), 1);
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

TEST(LexerAnalyzer, StopParsingNeverWaitsAndAnEditResumes) {
  auto L = MakeTestLexer();
  TDoc d(*L, cSample);
  d.A->StopParsing();
  EXPECT_TRUE(d.A->Finished());
  EXPECT_FALSE(d.Timer().Enabled());
  d.A->RestartIdleParse();  // finished: nothing to do
  EXPECT_FALSE(d.Timer().Enabled());
  d.A->InvalidateFromPos(0);
  EXPECT_TRUE(d.Timer().Enabled());
  EXPECT_EQ(d.Timer().Interval(), static_cast<int>(L->IdleAppendDelayInit()));  // never completed
  d.Timer().FireUntilIdle();
  EXPECT_TRUE(d.A->Finished());
  EXPECT_GT(d.A->GetTokenCount(), 0);
}

TEST(LexerAnalyzer, AnErrorInATickIsReportedOncePerParse) {
  auto L = MakeTestLexer();
  std::vector<std::string> errors;
  L->OnError = [&](const std::string& AMessage) { errors.push_back(AMessage); };
  L->TokenRules().ItemByName("Number")->OnMatchToken = [](TvdTokenRule&, TvdParserResults&, const TKwFlatTextView&,
                                                          int32_t, int32_t& ALen) {
    if (ALen > 0) throw std::runtime_error("broken handler");
  };
  TDoc d(*L, u"a 1 b 2 c 3");
  d.Timer().Fire();
  EXPECT_FALSE(d.A->Busy());
  EXPECT_FALSE(d.A->Finished());
  EXPECT_FALSE(d.Timer().Enabled());   // stays off until restarted
  EXPECT_EQ(d.A->GetTokenCount(), 1);  // results kept as far as they got
  d.A->RestartIdleParse();
  d.Timer().Fire();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken handler"), std::string::npos);
}

}  // namespace
}  // namespace palimpa
