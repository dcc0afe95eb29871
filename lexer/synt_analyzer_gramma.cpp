// The definition's grammar: its text and the resolution of block rules'
// grammar rules. Until the grammar analyzer is linked in, a definition keeps
// the text (so lexer files round-trip) and no grammar rule resolves.
#include "lexer/synt_analyzer.h"

namespace palimpa {

void TvdSyntAnalyzer::SetGrammaText(const std::u16string& value) {
  if (fGrammaText == value) return;
  fGrammaText = value;
  ResolveGrammaRules();
}

TParserRule* TvdSyntAnalyzer::GrammaRuleByName(const std::string&) const { return nullptr; }

int32_t TvdSyntAnalyzer::TestGrammaRule(int32_t, TParserRule*, TvdParserResults&) const { return -1; }

void TvdSyntAnalyzer::ResolveGrammaRules() {
  fSimpleTagRulesBuilt = false;
  for (int i = 0; i < fBlockRules.Count(); ++i) {
    TvdTagBlockCondition* rule = fBlockRules.Items(i);
    rule->SetGrammaRule(GrammaRuleByName(rule->GrammaRuleName()));
  }
}

}  // namespace palimpa
