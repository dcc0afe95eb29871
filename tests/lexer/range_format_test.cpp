// Range name formats expanded over a parsed range.
#include <gtest/gtest.h>

#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "platform/base/manual_timer.h"
#include "tests/lexer/analyzer_test_lexer.h"
#include "text/string_buffer.h"

namespace palimpa {
namespace {

struct TParsed {
  TKwStringBuffer Buffer;
  std::unique_ptr<TvdClientSyntAnalyzer> A;
  TParsed(TvdSyntAnalyzer& L, std::u16string_view AText) {
    Buffer.SetupFromText(AText);
    A = std::make_unique<TvdClientSyntAnalyzer>(&L, &Buffer, nullptr, TManualTimer::Factory());
    A->ParseAll(true);
  }
  std::u16string Expand(const char16_t* AFormat, int ARange = 0) const {
    std::u16string out;
    A->ExpandRangeFormat(AFormat, A->Ranges(ARange), out);
    return out;
  }
};

TEST(LexerRangeFormat, SpecifiersPickTokensOfTheRange) {
  auto L = analyzer_test::MakeTestLexer();
  // Tokens: 0 f, 1 (, 2 a, 3 ",", 4 b, 5 ), 6 {, 7 x, 8 y, 9 z, 10 w, 11 v, 12 }
  TParsed p(*L, u"f(a, b) { x y z w v }\nnext");
  ASSERT_EQ(p.A->RangeCount(), 1);
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"plain text", u"plain text"},
      {u"%s0", u"{"},
      {u"%S1", u")"},
      {u"%s-1", u"x"},
      {u"%e0", u"}"},
      {u"%e1", u"v"},
      {u"%s5~s1", u"(a, b)"},  // touching tokens join, others get a blank
      {u"%s-1~e1", u"x y z w v"},
      {u"%s-1~e1~2", u"x y ..."},  // limit
      {u"%s-1~2", u"x y ..."},     // span up to the end reference
      {u"%s[y]", u"y"},            // forward search
      {u"%e[x]", u"x"},            // backward search
      {u"%e[q]", u")"},            // no match: one step beyond the bound
      {u"%s[\\]]", u"next"},       // "\\]" inside the brackets; not found: one past the bound
      {u"%sx", u"%sx"},            // neither number nor bracket: left as written
      {u"%q0", u"%q0"},
      {u"%:note:s0", u"{"},
      {u"%:note", u"%:note"},
      {u"a%", u"a%"},
      {u"[%s1] %e0", u"[)] }"},
      {u"%sl0", u"f(a, b) {"},
      {u"%sz0", u"{ x y z w v }"},
      {u"%s99", u""},   // before every token: nothing inserted
      {u"%ps0", u""},   // no parent: the whole expansion fails
      {u"x %s+", u""},  // a sign without digits fails too
  };
  for (const auto& [fmt, want] : cases) {
    EXPECT_EQ(p.Expand(fmt), std::u16string(want)) << std::string(fmt, fmt + std::char_traits<char16_t>::length(fmt));
  }
}

TEST(LexerRangeFormat, OpenRangesAndParents) {
  auto L = analyzer_test::MakeTestLexer();
  L->BlockRules().ItemByName("Block")->SetEndOfTextClose(false);
  TParsed open(*L, u"f() { x y");
  ASSERT_EQ(open.A->RangeCount(), 1);
  EXPECT_EQ(open.Expand(u"<%e0>"), u"<>");  // no end reference: removed
  EXPECT_EQ(open.Expand(u"%e[x]"), u"");    // backward search from none fails
  EXPECT_EQ(open.Expand(u"%s[x]"), u"{");   // the forward bound lies before the range

  TParsed nested(*L, u"f() { g() { x } }");
  ASSERT_EQ(nested.A->RangeCount(), 2);
  EXPECT_EQ(nested.Expand(u"%ps1", 1), u")");
  EXPECT_EQ(nested.Expand(u"%s3~ps1", 1), u") { g");  // a span from the parent
  EXPECT_EQ(nested.A->GetRangeName(nested.A->Ranges(1)), u"g()");
}

}  // namespace
}  // namespace palimpa
