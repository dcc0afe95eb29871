// A small C-like lexer built in code for the analyzer tests.
#include "lexer/block_rule.h"
#include "lexer/token_rule.h"
#include "tests/lexer/analyzer_test_lexer.h"
#include "tests/lexer/test_lexer_rules.h"

namespace palimpa::analyzer_test {

namespace {

void AddStyle(TvdSyntAnalyzer& L, const std::string& AName) { L.Formats().Add()->SetDisplayName(AName); }

TvdTokenRule* AddToken(TvdSyntAnalyzer& L, const std::string& AName, const std::u16string& AExpr, int AType,
                       const std::string& AStyle) {
  return test::AddTokenRule(L, AName, AExpr, AType, AStyle);
}

TvdTagBlockCondition* AddBlock(TvdSyntAnalyzer& L, const std::string& AName, TvdTagBlockType AType,
                               const std::string& ATags, uint32_t ATokenTypes) {
  return test::AddBlockRule(L, AName, AType, ATags, ATokenTypes);
}

}  // namespace

std::unique_ptr<TvdSyntAnalyzer> MakeTestLexer(bool AWithStates) {
  auto L = std::make_unique<TvdSyntAnalyzer>();
  L->SetLexerName("Test");
  for (const char* s : {"Comment", "String", "Id", "Number", "Symbol", "Keyword", "Directive"}) AddStyle(*L, s);
  // Token types: 1 comment, 2 identifier, 3 symbol, 4 string, 5 number.
  AddToken(*L, "Line comment", u"//.*", 1, "Comment");
  AddToken(*L, "Block comment", u"(?s)/\\*.*?(\\*/|\\Z)", 1, "Comment");
  AddToken(*L, "String", u"\"(\\\\.|[^\"\\\\\\n])*\"?", 4, "String");
  TvdTokenRule* directive = AddToken(*L, "Directive", u"\\#\\w+", 6, "Directive");
  if (AWithStates) {
    // After a directive, words up to the line end are directive words: the
    // state word is set by the directive and cleared by a line end.
    directive->SetStatesAdd(1);
    AddToken(*L, "Line end", u"\\z", 0, "")->SetStatesRemove(1);
    AddToken(*L, "Directive word", u"\\w+", 6, "Directive")->SetStatesPresent(1);
  }
  AddToken(*L, "Id", u"[a-z_]\\w*", 2, "Id");
  AddToken(*L, "Number", u"\\d+", 5, "Number");
  AddToken(*L, "Symbol", u"[{}();=,<>]", 3, "Symbol");
  if (AWithStates) {
    // Parentheses on directive lines open ranges: a block rule that tests the
    // state word the token was parsed with.
    TvdTagBlockCondition* po = AddBlock(*L, "Directive parens", btRangeStart, "(", 1u << 3);
    po->SetStatesPresent(1);
    AddBlock(*L, "Directive parens end", btRangeEnd, ")", 1u << 3);
    po->SetBlockEnd("Directive parens end");
  }

  TvdTagBlockCondition* kw = AddBlock(*L, "Keywords", btTagDetect, "if else while return int", 1u << 2);
  kw->SetStyleName("Keyword");
  TvdTagBlockCondition* open = AddBlock(*L, "Block", btRangeStart, "{", 1u << 3);
  open->SetNameFmt(u"%s3~s1");
  open->SetCollapseFmt(u"{...}");
  AddBlock(*L, "Block end", btRangeEnd, "}", 1u << 3);
  open->SetBlockEnd("Block end");
  open->SetEndOfTextClose(true);
  TvdTagBlockCondition* sep = AddBlock(*L, "Separator", btLineBreak, "return", 1u << 2);
  sep->SetLinePos(lbBottom);
  return L;
}

}  // namespace palimpa::analyzer_test
