// Token rules: the expression, column limits and copying.
#include "lexer/token_rule.h"

#include "lexer/lexer_regexpr.h"
#include "lexer/synt_analyzer.h"

namespace palimpa {

// The expression object exists from construction on, so the other methods use fRegExpr without a
// null check. The lexer modifiers are in place before any expression text is given.
TvdTokenRule::TvdTokenRule(TSyntCollection* collection)
    : TRuleCollectionItem(collection), fRegExpr(std::make_unique<TvdRegExpr>()) {
  SetLexerModifiers(*fRegExpr);
}

TvdTokenRule::~TvdTokenRule() = default;

void TvdTokenRule::SetTokenType(int32_t value) {
  if (fTokenType == value) return;
  fTokenType = value;
  Changed();
}

std::u16string TvdTokenRule::Expression() const { return fRegExpr->Expression(); }

void TvdTokenRule::SetExpression(const std::u16string& value) {
  fRegExpr->SetExpression(value);
  // Compiled at once only when edited, to report a bad expression; loading
  // leaves compilation to the first match.
  if (!OwnerLoading() && !fRegExpr->Expression().empty()) {
    // The new text is already stored when compilation throws, so a bad expression stays in the
    // rule and the exception ends here. Without an owning analyzer nothing is reported.
    try {
      fRegExpr->Compile();
    } catch (const std::exception& e) {
      if (const TvdSyntAnalyzer* owner = SyntOwner())
        owner->ReportError("Token rule \"" + DisplayName() + "\": " + e.what());
    }
  }
  Changed();
}

void TvdTokenRule::SetColumnFrom(int32_t value) {
  if (fColumnFrom == value) return;
  fColumnFrom = value;
  Changed();
}

void TvdTokenRule::SetColumnTo(int32_t value) {
  if (fColumnTo == value) return;
  fColumnTo = value;
  Changed();
}

bool TvdTokenRule::IsInvalid() const { return fRegExpr->IsInvalid(); }

// An exception while matching becomes length 0. FindNextToken then goes on to the next candidate
// rule, unless OnMatchToken supplies a length.
int32_t TvdTokenRule::Match(const TKwFlatTextView& source, int32_t pos) const {
  try {
    return fRegExpr->MatchLength(source, pos);
  } catch (...) {
    return 0;
  }
}

void TvdTokenRule::AssignTo(TSyntCollectionItem& dest) const {
  TRuleCollectionItem::AssignTo(dest);
  // A destination of another class keeps just what the base class copied.
  auto* rule = dynamic_cast<TvdTokenRule*>(&dest);
  if (!rule) return;
  rule->SetTokenType(fTokenType);
  rule->fRegExpr->SetExpression(fRegExpr->Expression());
  // The text went straight into fRegExpr, not through SetExpression, so the expression change has
  // to be announced here.
  rule->Changed();
  rule->OnMatchToken = OnMatchToken;
  rule->OnMatchTokenName = OnMatchTokenName;
  rule->SetColumnFrom(fColumnFrom);
  rule->SetColumnTo(fColumnTo);
}

}  // namespace palimpa
