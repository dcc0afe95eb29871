// Parse results: token records, state bookkeeping and the base results class.
#include "lexer/parse_results.h"

#include <algorithm>
#include <stdexcept>

#include "lexer/rule_item.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/token_rule.h"
#include "text/string_buffer.h"

namespace palimpa {

// Keeps the results of a parse and holds the parser state word in step with the token list. Before
// a new token, SaveState records a changed word against the index that token will get; ApplyStates
// alters the word by a rule's masks; after tokens are cut off, RestoreState drops later records
// and reloads the word. Both StateAtToken forms need those records in rising token order. The
// buffer and lexer are borrowed, not owned.
TvdSyntToken::TvdSyntToken(TvdTokenRule* ARule, int32_t AStartPos, int32_t AEndPos) {
  StartPos = AStartPos;
  EndPos = AEndPos;
  Rule = ARule;
  TokenType = ARule ? ARule->TokenType() : 0;
}

TvdSyntaxFormat* TvdSyntToken::Style() const { return Rule ? Rule->Style() : nullptr; }

TvdParserResults::TvdParserResults(TvdSyntAnalyzer* AOwner, TKwStringBuffer* ABuffer, IvdSyntClient* AClientOwner)
    : FBuffer(ABuffer), FClientOwner(AClientOwner), FOwner(AOwner) {
  // Thrown before the registration below: the destructor does not run for a failed construction,
  // so a link made earlier would stay behind.
  if (!ABuffer) throw std::runtime_error("TextBuffer not passed to parser");
  if (FOwner) FOwner->AddClientLink(this);
}

TvdParserResults::~TvdParserResults() {
  if (FOwner) FOwner->RemoveClientLink(this);
}

TKwFlatTextView TvdParserResults::SourceText() const { return FBuffer->View(); }

std::u16string_view TvdParserResults::TokenText(int AIndex) const {
  if (AIndex < 0 || AIndex >= FTokens.Count()) return {};
  return FTokens[AIndex].TextView(FBuffer->View());
}

std::u16string TvdParserResults::GetTokenStr(int AIndex) const { return std::u16string(TokenText(AIndex)); }

TvdSyntAnalyzer* TvdParserResults::AnalyzerAtPos(int APos) const {
  TvdSyntAnalyzer* result = FOwner;
  if (APos < 0) return result;
  // Ranges are sorted by start, and a later match replaces an earlier one, so the inner lexer
  // wins. With ranges 10..50 and 20..30, offset 25 gets the second and offset 30 the first again.
  for (const auto& r : FSubLexerRanges) {
    if (r.StartPos > APos) break;
    if ((r.EndPos == -1 || APos < r.EndPos) && r.Rule) result = r.Rule->SyntAnalyzer();
  }
  return result;
}

int TvdParserResults::NextTokenPos() const {
  // EndPos is an exclusive 0-based offset, so a token ending at 5 continues at 1-based position 6.
  int p = FTokens.Count() == 0 ? 1 : FTokens.Last().EndPos + 1;
  return p > FLastAnalPos ? p : FLastAnalPos;
}

void TvdParserResults::ApplyStates(const TRuleCollectionItem* ARule) {
  // Bits are removed before others are added, so a bit in both masks ends up set.
  FCurState &= ~ARule->StatesRemove();
  FCurState |= ARule->StatesAdd();
}

void TvdParserResults::SaveState() {
  const int32_t last = FStateChanges.empty() ? 0 : FStateChanges.back().EndPos;
  if (FCurState != last) FStateChanges.push_back(TRange{FTokens.Count(), FCurState});
}

void TvdParserResults::RestoreState() {
  const int n = FTokens.Count();
  while (!FStateChanges.empty() && FStateChanges.back().StartPos >= n) FStateChanges.pop_back();
  FCurState = FStateChanges.empty() ? 0 : FStateChanges.back().EndPos;
}

int32_t TvdParserResults::StateAtToken(int AIndex) const {
  // Last record whose first token is at or before AIndex.
  int lo = 0, hi = static_cast<int>(FStateChanges.size()) - 1, found = -1;
  // With records starting at 0, 4 and 9, index 6 first finds the record at 4, then rejects the one
  // at 9.
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (FStateChanges[static_cast<size_t>(mid)].StartPos <= AIndex) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return found < 0 ? 0 : FStateChanges[static_cast<size_t>(found)].EndPos;
}

int32_t TvdParserResults::StateAtToken(int AIndex, size_t& AWalk) const {
  const size_t n = FStateChanges.size();
  // The walk below only moves forward, so a place beyond the records, or past AIndex, is first
  // found again by binary search.
  if (AWalk > n || (AWalk > 0 && FStateChanges[AWalk - 1].StartPos > AIndex)) {
    AWalk = static_cast<size_t>(std::upper_bound(FStateChanges.begin(), FStateChanges.end(), AIndex,
                                                 [](int I, const TRange& R) { return I < R.StartPos; }) -
                                FStateChanges.begin());
  }
  while (AWalk < n && FStateChanges[AWalk].StartPos <= AIndex) ++AWalk;
  return AWalk == 0 ? 0 : FStateChanges[AWalk - 1].EndPos;
}

void TvdParserResults::Clear() {
  FTokens.Clear();
  FSubLexerRanges.clear();
  FStateChanges.clear();
  FCurState = 0;
}

void TvdParserResults::ClientFormatChanged() {
  if (FClientOwner) FClientOwner->FormatChanged();
}

}  // namespace palimpa
