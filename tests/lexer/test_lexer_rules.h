// Rules of lexers built in code for tests: a token rule and a block rule
// with one tag condition.
#pragma once

#include <cstdint>
#include <string>

#include "lexer/block_rule.h"
#include "lexer/synt_analyzer.h"
#include "lexer/token_rule.h"

namespace palimpa::test {

inline TvdTokenRule* AddTokenRule(TvdSyntAnalyzer& L, const std::string& AName, const std::u16string& AExpr, int AType,
                                  const std::string& AStyle) {
  TvdTokenRule* r = L.TokenRules().Add();
  r->SetDisplayName(AName);
  r->SetExpression(AExpr);
  r->SetTokenType(AType);
  r->SetStyleName(AStyle);
  return r;
}

// ATokenTypes: a bit per token type the tags may be.
inline TvdTagBlockCondition* AddBlockRule(TvdSyntAnalyzer& L, const std::string& AName, TvdTagBlockType AType,
                                          const std::string& ATags, uint32_t ATokenTypes) {
  TvdTagBlockCondition* b = L.BlockRules().Add();
  b->SetDisplayName(AName);
  b->SetBlockType(AType);
  TvdSingleTagCondition* c = b->ConditionList().Add();
  c->SetTagListText(ATags);
  c->SetTokenTypes(ATokenTypes);
  return b;
}

}  // namespace palimpa::test
