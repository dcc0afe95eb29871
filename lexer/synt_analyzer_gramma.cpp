// The definition's grammar: compiling it with the token type names and
// resolving the block rules' grammar rules.
#include "lexer/gramma_analyzer.h"
#include "lexer/parse_results.h"
#include "lexer/synt_analyzer.h"

namespace palimpa {

void TvdSyntAnalyzer::SetGramma(const TGrammaAnalyzer& value) { fGramma->Assign(value); }

std::u16string TvdSyntAnalyzer::GrammaText() const { return fGramma->Gramma(); }

void TvdSyntAnalyzer::SetGrammaText(const std::u16string& value) {
  if (fGramma->Gramma() == value) return;
  fGramma->SetGramma(value);  // its change handler re-resolves
}

TParserRule* TvdSyntAnalyzer::GrammaRuleByName(const std::string& name) const {
  return fGramma->ParserRuleByName(name);
}

int32_t TvdSyntAnalyzer::TestGrammaRule(int32_t tokenIdx, TParserRule* rule, TvdParserResults& client) const {
  return fGramma->TestRule(tokenIdx, rule, client);
}

void TvdSyntAnalyzer::ResolveGrammaRules() {
  // Loaded resolves once everything is read.
  if (DefinitionLoading()) return;
  fSimpleTagRulesBuilt = false;
  fGramma->CompileGrammar(fTokenTypeNames);
  for (int i = 0; i < fBlockRules.Count(); ++i) {
    TvdTagBlockCondition* rule = fBlockRules.Items(i);
    rule->SetGrammaRule(GrammaRuleByName(rule->GrammaRuleName()));
  }
}

}  // namespace palimpa
