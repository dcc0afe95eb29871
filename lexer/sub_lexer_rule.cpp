// Sub-lexer rules: start and end expressions and the masters bookkeeping of
// the referenced sub-lexer.
#include "lexer/sub_lexer_rule.h"

#include "lexer/lexer_regexpr.h"
#include "lexer/lexer_utf.h"
#include "lexer/synt_analyzer.h"
#include "text/utf_convert.h"

namespace palimpa {

// Holds the two expressions that MatchStart and MatchEnd try at a position, plus a non-owning
// pointer to the definition that takes over between the matches. Within this class,
// SetSyntAnalyzer alone edits a sub-lexer's masters list, so the destructor and AssignTo both go
// through it. The other setters convert or store their value and then raise Changed, even when the
// value is the same as before.
TvdSubAnalyzerRule::TvdSubAnalyzerRule(TSyntCollection* collection)
    : TRuleCollectionItem(collection),
      fStartRegExpr(std::make_unique<TvdRegExpr>()),
      fEndRegExpr(std::make_unique<TvdRegExpr>()) {
  SetLexerModifiers(*fStartRegExpr);
  SetLexerModifiers(*fEndRegExpr);
}

TvdSubAnalyzerRule::~TvdSubAnalyzerRule() {
  // Leave the sub-lexer's masters list when this was the last rule naming it.
  if (Collection()) SetSyntAnalyzer(nullptr);
}

std::string TvdSubAnalyzerRule::StartExpression() const {
  return lexutf::ToWellFormedUtf8(fStartRegExpr->Expression());
}

void TvdSubAnalyzerRule::SetStartExpression(const std::string& value) {
  fStartRegExpr->SetExpression(Utf8ToUtf16(value));
  Changed();
}

std::string TvdSubAnalyzerRule::EndExpression() const { return lexutf::ToWellFormedUtf8(fEndRegExpr->Expression()); }

void TvdSubAnalyzerRule::SetEndExpression(const std::string& value) {
  fEndRegExpr->SetExpression(Utf8ToUtf16(value));
  Changed();
}

// A sub-lexer lists a master once, however many rules name it. If rules A and B both name L,
// clearing A finds B and keeps the entry, and clearing B then removes it. A definition that names
// itself is kept out of its own list.
void TvdSubAnalyzerRule::SetSyntAnalyzer(TvdSyntAnalyzer* value) {
  TvdSyntAnalyzer* const old = fSyntAnalyzer;
  if (value == old) return;
  TvdSyntAnalyzer* const owner = SyntOwner();
  auto otherRuleRefers = [this](const TvdSyntAnalyzer* target) {
    const TSyntCollection* rules = Collection();
    for (int i = 0; rules && i < rules->Count(); ++i) {
      const auto* rule = static_cast<const TvdSubAnalyzerRule*>(rules->Item(i));
      if (rule != this && rule->fSyntAnalyzer == target) return true;
    }
    return false;
  };
  if (old && old != owner && owner && !otherRuleRefers(old)) old->RemoveMasterLexer(owner);
  fSyntAnalyzer = value;
  // A name kept from loading is void once the link changes. The early return above leaves it in
  // place.
  fSyntAnalyzerName.clear();
  if (value && value != owner && owner && !otherRuleRefers(value)) value->AddMasterLexer(owner);
  Changed();
}

void TvdSubAnalyzerRule::SetFromTextBegin(bool value) {
  fFromTextBegin = value;
  Changed();
}

void TvdSubAnalyzerRule::SetToTextEnd(bool value) {
  fToTextEnd = value;
  Changed();
}

void TvdSubAnalyzerRule::SetIncludeBounds(bool value) {
  fIncludeBounds = value;
  Changed();
}

int32_t TvdSubAnalyzerRule::MatchStart(const TKwFlatTextView& source, int32_t pos) const {
  try {
    return fStartRegExpr->MatchLength(source, pos);
  } catch (...) {
    return 0;
  }
}

int32_t TvdSubAnalyzerRule::MatchEnd(const TKwFlatTextView& source, int32_t pos) const {
  try {
    return fEndRegExpr->MatchLength(source, pos);
  } catch (...) {
    return 0;
  }
}

void TvdSubAnalyzerRule::AssignTo(TSyntCollectionItem& dest) const {
  TRuleCollectionItem::AssignTo(dest);
  auto* rule = dynamic_cast<TvdSubAnalyzerRule*>(&dest);
  if (!rule) return;
  // The UTF-16 text is copied as it is, without a round trip through UTF-8.
  rule->fStartRegExpr->SetExpression(fStartRegExpr->Expression());
  rule->fEndRegExpr->SetExpression(fEndRegExpr->Expression());
  rule->SetSyntAnalyzer(fSyntAnalyzer);
  // Must follow SetSyntAnalyzer, which clears the name whenever it changes the link.
  if (!fSyntAnalyzer) rule->fSyntAnalyzerName = fSyntAnalyzerName;
  rule->SetFromTextBegin(fFromTextBegin);
  rule->SetToTextEnd(fToTextEnd);
  rule->SetIncludeBounds(fIncludeBounds);
}

}  // namespace palimpa
