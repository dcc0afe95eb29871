// Matching block rules against the tokens: a condition against one token,
// a rule's conditions backward from the newest token, and the two passes
// of a definition that apply block rules.
#include <algorithm>

#include "lexer/client_analyzer.h"
#include "lexer/lexer_regexpr.h"
#include "lexer/sorted_lists.h"
#include "lexer/synt_analyzer.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

std::u16string_view TrimControls(std::u16string_view text) {
  while (!text.empty() && text.front() < 0x21) text.remove_prefix(1);
  while (!text.empty() && text.back() < 0x21) text.remove_suffix(1);
  return text;
}

}  // namespace

// --- one condition ---

bool TvdSingleTagCondition::LookUp(std::u16string_view text) const { return fLookup.Contains(text, fIgnoreCase); }

bool TvdSingleTagCondition::MatchesMask(std::u16string_view text) const {
  if (!fMasksBuilt) {
    // One compiled expression per tag, reused for every token.
    for (const std::string& tag : fTags->Items()) {
      auto mask = std::make_unique<TvdRegExpr>();
      SetLexerModifiers(*mask);
      mask->SetExpression(Utf8ToUtf16(tag));
      fMasks.push_back(std::move(mask));
    }
    fMasksBuilt = true;
  }
  for (const auto& mask : fMasks) {
    try {
      int end = 1;
      if (!mask->MatchAt(text, end)) continue;
      if (fCondType == tcMask ? end > 1 : end == static_cast<int>(text.size()) + 1) return true;
    } catch (...) {
      // An invalid mask never accepts.
    }
  }
  return false;
}

bool TvdSingleTagCondition::CheckTokenText(std::u16string_view text, int32_t tokenType) const {
  if (fTokenTypes != 0) {
    // Bit (type mod 32); masking keeps negative types defined.
    const bool typeOK = (fTokenTypes >> (static_cast<uint32_t>(tokenType) & 31u)) & 1u;
    if (fCondType == tcSkip) return typeOK;
    if (!typeOK) return fCondType == tcNotEqual;
  }
  if (fTags->Count() == 0) return fCondType != tcNotEqual;
  text = TrimControls(text);
  if (fCondType == tcMask || fCondType == tcStrictMask) return MatchesMask(text);
  const bool found = LookUp(text);
  return fCondType == tcNotEqual ? !found : found;
}

bool TvdSingleTagCondition::CheckToken(const TKwFlatTextView& source, const TvdSyntToken& token) const {
  return CheckTokenText(token.TextView(source), token.TokenType);
}

// --- the conditions of one rule ---

bool TvdTagBlockCondition::CheckConditions(const TKwFlatTextView& source, const TvdParserResults& client, int32_t n,
                                           int32_t& refIdx) const {
  const int32_t k = fConditions.Count();
  const int32_t shift = Shift();
  const int32_t count = client.Tokens().Count();
  if (k == 1) {
    // The common rule of one condition: the general loop below reduced.
    const int32_t idx = n - 1 - shift;
    if (idx < 0 || idx >= count || !fConditions.At(0).CheckToken(source, client.Token(idx))) return false;
    refIdx = idx;
    return true;
  }
  auto accepts = [&](int32_t cond, int32_t idx) {
    return idx < count && fConditions.At(cond).CheckToken(source, client.Token(idx));
  };
  int32_t skipped = 0, skipConds = 0, i = 0;
  while (i < k) {
    int32_t idx = n - 1 - i - shift - skipped + skipConds;
    if (fConditions.At(i).CondType() == tcSkip && i < k - 1 && fConditions.At(i + 1).CondType() != tcSkip) {
      // Any run of tokens the skip condition accepts may lie between the
      // tokens of its neighbours.
      ++i;
      ++skipConds;
      while (idx >= 0 && !accepts(i, idx)) {
        if (!accepts(i - 1, idx)) return false;
        --idx;
        ++skipped;
      }
      if (idx < 0) return false;
    }
    if (idx < 0 || !accepts(i, idx)) return false;
    ++i;
  }
  refIdx = n - k - shift - skipped + skipConds;
  return k > 0;
}

uint32_t TvdTagBlockCondition::FirstConditionTypes() const {
  if (fConditions.Count() == 0) return 0;
  const TvdSingleTagCondition* first = fConditions.Items(0);
  const TvdTagConditionType kind = first->CondType();
  // A type outside the mask makes these kinds reject the token.
  return kind == tcNotEqual || kind == tcSkip ? 0 : first->TokenTypes();
}

// --- the passes of a definition ---

namespace {

bool IsSimpleTagRule(const TvdTagBlockCondition* rule) {
  return rule->BlockType() == btTagDetect && !rule->Block() && !rule->GrammaRule();
}

// The text of token `idx`, empty when there is no such token.
inline std::u16string_view TokenTextAt(const TvdParserResults& client, const TKwFlatTextView& source, int32_t idx) {
  if (idx < 0 || idx >= client.Tokens().Count()) return {};
  return client.Token(idx).TextView(source);
}

// Whether token `idx` can pass a first condition that accepts `types`.
inline bool TypeMayPass(const TvdParserResults& client, int32_t idx, uint32_t types) {
  if (types == 0) return true;
  if (idx < 0 || idx >= client.Tokens().Count()) return false;
  return (types >> (static_cast<uint32_t>(client.Token(idx).TokenType) & 31u)) & 1u;
}

}  // namespace

const std::vector<TvdTagBlockCondition*>& TvdSyntAnalyzer::SimpleTagRules() const {
  if (!fSimpleTagRulesBuilt) {
    fSimpleTagRules.clear();
    fBlockRulePlan.clear();
    for (int i = 0; i < fBlockRules.Count(); ++i) {
      TvdTagBlockCondition* rule = fBlockRules.Items(i);
      const bool simple = IsSimpleTagRule(rule);
      if (simple) fSimpleTagRules.push_back(rule);
      const TvdConditionCollection& conds = rule->ConditionList();
      const TvdSingleTagCondition* equal =
          conds.Count() == 1 && conds.At(0).CondType() == tcEqual && conds.At(0).TagList().Count() > 0 ? &conds.At(0)
                                                                                                       : nullptr;
      fBlockRulePlan.push_back({rule, rule->FirstConditionTypes(), rule->Shift(), simple, equal});
    }
    fSimpleTagRulesBuilt = true;
  }
  return fSimpleTagRules;
}

const std::vector<TvdSyntAnalyzer::TBlockRulePlan>& TvdSyntAnalyzer::BlockRulePlan() const {
  if (!fSimpleTagRulesBuilt) SimpleTagRules();
  return fBlockRulePlan;
}

void TvdSyntAnalyzer::ApplyTagRules(TvdParserResults& client, const TKwFlatTextView& source, bool onlyGlobal) {
  const int32_t n = client.GetTokenCount();
  TvdClientSyntAnalyzer* analyzer = client.ClientAnalyzer();
  // The plan lists the simple tag rules in the same order, with their
  // shifts and first types at hand.
  for (const TBlockRulePlan& plan : BlockRulePlan()) {
    if (!plan.SimpleTag) continue;
    TvdTagBlockCondition* rule = plan.Rule;
    if (!rule->Enabled() || (onlyGlobal && !rule->AlwaysEnabled())) continue;
    // Passing over a rule that cannot fire changes nothing: the tests before
    // the event have no side effects.
    if (!rule->OnBlockCheck) {
      if (!TypeMayPass(client, n - 1 - plan.Shift, plan.FirstTypes)) continue;
      if (plan.EqualCond && !plan.EqualCond->MayEqualText(TokenTextAt(client, source, n - 1 - plan.Shift))) continue;
    }
    int32_t refIdx = 0;
    bool accept = rule->CheckConditions(source, client, n, refIdx);
    if (rule->OnBlockCheck && analyzer) rule->OnBlockCheck(*rule, *analyzer, source, refIdx, accept);
    if (!accept) continue;
    const int32_t p = rule->RefToCondEnd() ? refIdx - rule->IdentIndex() : n - 1 - plan.Shift - rule->IdentIndex();
    if (p >= 0 && p < n) {
      TvdSyntToken& token = client.Tokens()[p];
      token.Rule = rule;
      if (rule->TokenType() >= 0) token.TokenType = rule->TokenType();
    }
    if (rule->CancelNextRules()) break;
  }
}

void TvdSyntAnalyzer::ApplyBlockRules(TvdParserResults& client, const TKwFlatTextView& source, bool onlyGlobal,
                                      int32_t n) {
  if (n == -1) n = client.GetTokenCount();
  TvdClientSyntAnalyzer* analyzer = client.ClientAnalyzer();
  if (!analyzer) return;
  // The index of the next token whose block analysis is still to be done.
  analyzer->SetPendingBlockToken(n);
  // The document's main definition decides the mode for every definition.
  const bool idle = client.Owner() ? client.Owner()->IsIdleBlockAnalysis() : IsIdleBlockAnalysis();
  // The type bit of the newest token, which most rules look at first (0
  // when there is none: no type then passes).
  const int32_t count = client.Tokens().Count();
  const uint32_t newestBit =
      n >= 1 && n - 1 < count ? 1u << (static_cast<uint32_t>(client.Token(n - 1).TokenType) & 31u) : 0u;
  const TvdTagBlockCondition* current = nullptr;
  try {
    for (const TBlockRulePlan& plan : BlockRulePlan()) {
      TvdTagBlockCondition* rule = plan.Rule;
      // In idle mode the simple tag-detect rules already ran per token.
      if (idle && plan.SimpleTag) continue;
      if (plan.FirstTypes != 0) {
        const bool typeOK = plan.Shift == 0 ? (plan.FirstTypes & newestBit) != 0
                                            : TypeMayPass(client, n - 1 - plan.Shift, plan.FirstTypes);
        if (!typeOK && !rule->GrammaRule() && !rule->OnBlockCheck) continue;
      }
      if (plan.EqualCond && !rule->GrammaRule() && !rule->OnBlockCheck &&
          !plan.EqualCond->MayEqualText(TokenTextAt(client, source, n - 1 - plan.Shift)))
        continue;
      current = rule;
      if (!analyzer->IsEnabled(rule, onlyGlobal)) continue;
      if (!fFailedBlockRules.empty() &&
          std::find(fFailedBlockRules.begin(), fFailedBlockRules.end(), rule) != fFailedBlockRules.end())
        continue;
      int32_t refIdx = 0;
      bool accept;
      if (rule->GrammaRule()) {
        refIdx = TestGrammaRule(n - 1, rule->GrammaRule(), client);
        accept = refIdx != -1;
      } else {
        accept = rule->CheckConditions(source, client, n, refIdx);
      }
      if (rule->OnBlockCheck) rule->OnBlockCheck(*rule, *analyzer, source, refIdx, accept);
      if (!accept) continue;
      analyzer->ApplyStates(rule);
      const int32_t shift = rule->Shift();
      const int32_t p = rule->RefToCondEnd() ? refIdx : n - 1 - shift;
      const int32_t q = p - rule->IdentIndex();
      if (q >= 0 && q < n) {
        switch (rule->BlockType()) {
          case btTagDetect:
            analyzer->DetectTag(rule, q);
            break;
          case btLineBreak:
            analyzer->AddLineBreak(rule, q);
            break;
          case btRangeStart: {
            if (rule->SelfClose()) analyzer->CloseRange(rule, p);
            const int32_t s = p - rule->BlockOffset();
            if (s >= 0 && s < n) {
              auto range = std::make_unique<TvdTextRange>(s, client.Token(s).StartPos);
              range->IdentIdx = q;
              range->Rule = rule;
              range->CondIndex = n - 1;
              if (rule->NoEndRule()) {
                range->SetEnd(n - 1 - shift, client.Tokens());
                range->EndCondIndex = n - 1;
                // Spans the matched tokens; its start follows its first token.
                const int32_t first = refIdx - rule->BlockOffset();
                if (first >= 0 && first < n) {
                  range->StartIdx = first;
                  range->StartPos = client.Token(first).StartPos;
                }
              }
              analyzer->AddRange(std::move(range));
            }
            break;
          }
          case btRangeEnd:
            if (!analyzer->CloseRange(rule, p)) continue;
            break;
        }
      }
      if (rule->CancelNextRules()) break;
    }
  } catch (const std::exception& e) {
    // Reported once; the rule then takes no further part.
    if (current) fFailedBlockRules.push_back(current);
    ReportError("Error in lexer " + fLexerName + ", block rule \"" + (current ? current->DisplayName() : "") +
                "\": " + e.what());
  }
}

bool TvdSyntAnalyzer::IsIdleBlockAnalysis() {
  if (fBlockAnalysisMode != bamUnknown) return fBlockAnalysisMode == bamIdle;
  std::vector<const TvdSyntAnalyzer*> visiting;
  return IsIdleBlockAnalysisVisiting(visiting);
}

bool TvdSyntAnalyzer::IsIdleBlockAnalysisVisiting(std::vector<const TvdSyntAnalyzer*>& visiting) {
  if (fBlockAnalysisMode != bamUnknown) return fBlockAnalysisMode == bamIdle;
  // A definition met again through a cycle of sub-lexers adds nothing.
  if (std::find(visiting.begin(), visiting.end(), this) != visiting.end()) return true;
  visiting.push_back(this);
  auto changesStates = [](const TRuleCollectionItem* rule) {
    return rule->StatesAdd() != 0 || rule->StatesRemove() != 0;
  };
  bool idle = !fAlwaysSyncBlockAnal;
  bool blockRulesTestStates = false;
  for (int i = 0; idle && i < fBlockRules.Count(); ++i) {
    const TvdTagBlockCondition* rule = fBlockRules.Items(i);
    if (changesStates(rule)) idle = false;
    if (rule->StatesPresent() != 0 || rule->StatesAbsent() != 0) blockRulesTestStates = true;
  }
  for (int i = 0; idle && i < fSubAnalyzers.Count(); ++i)
    if (changesStates(fSubAnalyzers.Items(i))) idle = false;
  for (int i = 0; idle && i < fTokenRules.Count(); ++i) {
    const TvdTokenRule* rule = fTokenRules.Items(i);
    if (rule->Block()) idle = false;
    // Deferred block rules would test the state at the end of the text, not
    // the state the token rules left at each token.
    if (blockRulesTestStates && changesStates(rule)) idle = false;
  }
  for (int i = 0; idle && i < fSubAnalyzers.Count(); ++i) {
    TvdSyntAnalyzer* sub = fSubAnalyzers.Items(i)->SyntAnalyzer();
    if (sub && sub != this && !sub->IsIdleBlockAnalysisVisiting(visiting)) idle = false;
  }
  visiting.pop_back();
  fBlockAnalysisMode = idle ? bamIdle : bamSync;
  return idle;
}

}  // namespace palimpa
