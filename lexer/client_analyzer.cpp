// The per-document analyzer: the parse loop, block bookkeeping, the cut-back
// after edits and the time-sliced background parse.
#include "lexer/client_analyzer.h"

#include <algorithm>
#include <exception>

#include "lexer/block_rule.h"
#include "lexer/lexer_char_classes.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/synt_analyzer.h"
#include "text/string_buffer.h"

namespace palimpa {

namespace {

// Ranges closed by indentation carry this group index.
constexpr int32_t cIndentGroupIndex = 20;

int TokenIndentWidth(std::u16string_view S) {
  int w = 0;
  for (char16_t c : S) {
    if (c == u'\t')
      w += 4;  // tabs are not aligned to tab stops
    else if (c == u' ')
      w += 1;
    else
      break;
  }
  return w;
}

}  // namespace

TvdClientSyntAnalyzer::TvdClientSyntAnalyzer(TvdSyntAnalyzer* AOwner, TKwStringBuffer* ABuffer,
                                             IvdSyntClient* AClientOwner, const TTimerFactory& ATimerFactory)
    : TvdParserResults(AOwner, ABuffer, AClientOwner), FTimer(CreateTimer(ATimerFactory)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(cInitialTimerInterval);
  FTimer->OnTimer = [this] { IdleParseTick(); };
  RestartIdleParse();
}

TvdClientSyntAnalyzer::~TvdClientSyntAnalyzer() {
  FTimer->SetEnabled(false);
  FTimer->OnTimer = nullptr;
  FOpenedBlocks.Clear();
  FRanges.Clear();
}

// --- the parse loop --------------------------------------------------------

TvdSyntAnalyzer* TvdClientSyntAnalyzer::CurrentLexer(const TKwFlatTextView& ASource, int APos) {
  TvdSyntAnalyzer* cur = FOwner;
  for (int i = SubLexerRangeCount() - 1; i >= 0; --i) {
    TvdSubLexerRange& r = FSubLexerRanges[static_cast<size_t>(i)];
    if (r.StartPos >= APos) continue;
    TvdSyntAnalyzer* sub = r.Rule ? r.Rule->SyntAnalyzer() : nullptr;
    if (r.EndPos == -1) {
      const int b = r.Rule ? r.Rule->MatchEnd(ASource, APos) : 0;
      if (b <= 0) {
        if (sub) cur = sub;
        break;
      }
      if (r.Rule->IncludeBounds()) {
        r.EndPos = r.CondEndPos = APos - 1 + b;
        if (sub) cur = sub;  // the end tag is lexed by the sub-lexer
      } else {
        r.EndPos = APos - 1;
        r.CondEndPos = APos - 1 + b;
      }
      CloseAtEnd(FTokens.RangeAt(r.StartPos));
    } else if (APos < r.EndPos) {
      if (sub) cur = sub;
      break;
    }
  }
  return cur;
}

bool TvdClientSyntAnalyzer::TryOpenRule(TvdSubAnalyzerRule* R, const TKwFlatTextView& ASource, int APos) {
  if (!R || !R->SyntAnalyzer() || !IsEnabled(R, false)) return false;
  int a = 0;
  if (!(R->FromTextBegin() && APos == 1)) {
    a = R->MatchStart(ASource, APos);
    if (a <= 0) return false;
  }
  // A rule does not reopen right where it closed.
  if (!FSubLexerRanges.empty()) {
    const TvdSubLexerRange& last = FSubLexerRanges.back();
    if (last.Rule == R && last.EndPos != -1 && APos == last.EndPos + 1) return true;
  }
  ApplyStates(R);
  TvdSubLexerRange r;
  r.Rule = R;
  r.CondStartPos = APos - 1;
  r.StartPos = R->IncludeBounds() ? APos - 1 : APos - 1 + a;
  r.EndPos = -1;
  r.CondEndPos = -1;
  FSubLexerRanges.push_back(r);
  return true;
}

bool TvdClientSyntAnalyzer::TryOpenSubLexer(TvdSyntAnalyzer* ACurLexer, const TKwFlatTextView& ASource, int APos) {
  if (ACurLexer) {
    const auto& rules = ACurLexer->SubAnalyzers();
    for (int i = 0; i < rules.Count(); ++i)
      if (TryOpenRule(rules.Items(i), ASource, APos)) return true;
  }
  if (ACurLexer != FOwner && FOwner) {
    const auto& rules = FOwner->SubAnalyzers();
    for (int i = 0; i < rules.Count(); ++i) {
      TvdSubAnalyzerRule* r = rules.Items(i);
      if (r && r->AlwaysEnabled() && TryOpenRule(r, ASource, APos)) return true;
    }
  }
  return false;
}

bool TvdClientSyntAnalyzer::ExtractTag(const TKwFlatTextView& ASource, int& APos) {
  const int len = static_cast<int>(ASource.size());
  if (!FOwner) {
    APos = len + 1;
    return true;
  }
  // Without sub-lexer rules or ranges the owner is in charge everywhere.
  const bool subLexers = !FSubLexerRanges.empty() || FOwner->SubAnalyzers().Count() > 0;
  TvdSyntAnalyzer* cur = subLexers ? CurrentLexer(ASource, APos) : FOwner;
  // A range opened here makes its sub-lexer current at once; trying the
  // start rules again at the same position would only open it twice.
  if (subLexers && TryOpenSubLexer(cur, ASource, APos)) cur = CurrentLexer(ASource, APos);

  const int before = APos;
  bool atEnd;
  if (cur && cur->SkipSpaces()) {
    atEnd = SkipSpaces(ASource, APos) == -1;
  } else {
    atEnd = APos > len;
  }
  if (subLexers && APos != before) {
    TryOpenSubLexer(cur, ASource, APos);
    cur = CurrentLexer(ASource, APos);
  }
  if (atEnd) return true;

  TvdSyntToken tok;
  bool found = FOwner->FindNextToken(*this, ASource, APos, FOwner != cur, tok);
  if (!found && cur && cur != FOwner) found = cur->FindNextToken(*this, ASource, APos, false, tok);
  if (!found || tok.EndPos <= tok.StartPos) {
    ++APos;  // the character is skipped without a token
  } else {
    for (int i = SubLexerRangeCount() - 1; i >= 0; --i) {
      const int s = FSubLexerRanges[static_cast<size_t>(i)].StartPos;
      if (s <= tok.StartPos) break;
      if (s < tok.EndPos) {
        tok.EndPos = s;
        break;
      }
    }
    SaveState();
    FTokens.Add(tok);
    if (FOwner->IsIdleBlockAnalysis()) {
      FOwner->ApplyTagRules(*this, ASource, FOwner != cur);
      if (cur && cur != FOwner) cur->ApplyTagRules(*this, ASource, false);
    } else {
      FOwner->ApplyBlockRules(*this, ASource, FOwner != cur, -1);
      if (cur && cur != FOwner) cur->ApplyBlockRules(*this, ASource, false, -1);
    }
    APos = tok.EndPos + 1;
  }
  FLastAnalPos = APos;
  return false;
}

// --- rule state ------------------------------------------------------------

bool TvdClientSyntAnalyzer::CheckParentBlock(const TRuleCollectionItem* ARule, const TvdTagBlockCondition* AParent,
                                             bool AStrict) const {
  if (!AStrict) {
    if (!AParent) return true;
    for (int i = 0; i < FOpenedBlocks.Count(); ++i)
      if (FOpenedBlocks[i]->Rule == AParent) return true;
    return false;
  }
  if (FOpenedBlocks.Count() == 0) return AParent == nullptr;
  int i = FOpenedBlocks.Count() - 1;
  const auto* self = dynamic_cast<const TvdTagBlockCondition*>(ARule);
  if (self && self->SelfClose() && FOpenedBlocks[i]->Rule == self) --i;
  for (; i >= 0; --i) {
    const TvdTagBlockCondition* r = FOpenedBlocks[i]->Rule;
    if (r && r->IgnoreAsParent()) continue;
    return r == AParent;
  }
  return false;
}

bool TvdClientSyntAnalyzer::IsEnabled(const TRuleCollectionItem* ARule, bool AOnlyGlobal) const {
  if (!StateTestPasses(ARule, AOnlyGlobal)) return false;
  const TvdTagBlockCondition* parent = ARule->Block();
  // The common case: no parent block, not strict.
  if (!parent && !ARule->StrictParent()) return !ARule->NotParent();
  const bool r = CheckParentBlock(ARule, parent, ARule->StrictParent());
  return ARule->NotParent() ? !r : r;
}

// --- block bookkeeping -----------------------------------------------------

bool TvdClientSyntAnalyzer::DetectTag(TvdTagBlockCondition* ARule, int ATokenIdx) {
  if (ATokenIdx < 0 || ATokenIdx >= FTokens.Count()) return false;
  TvdSyntToken& t = FTokens[ATokenIdx];
  t.Rule = ARule;
  if (ARule->TokenType() >= 0) t.TokenType = ARule->TokenType();
  return true;
}

bool TvdClientSyntAnalyzer::AddLineBreak(TvdTagBlockCondition* ARule, int ATokenIdx) {
  if (!FLineSeparators) return true;
  if (ATokenIdx < 0 || ATokenIdx >= FTokens.Count()) return false;
  const TvdSyntToken& t = FTokens[ATokenIdx];
  TvdLineBreak lb;
  lb.TokenIndex = ATokenIdx;
  lb.Rule = ARule;
  lb.Line =
      ARule->LinePos() == lbBottom ? FBuffer->OffsetToCaret(t.EndPos).Y + 1 : FBuffer->OffsetToCaret(t.StartPos).Y;
  FLineBreaks.push_back(lb);
  return true;
}

void TvdClientSyntAnalyzer::RenumberRanges(int AFrom) {
  for (int i = std::max(AFrom, 0); i < FRanges.Count(); ++i) FRanges[i]->Index = i;
}

void TvdClientSyntAnalyzer::AddRange(std::unique_ptr<TvdTextRange> ARange) {
  TvdTextRange* r = ARange.get();
  r->Parent = FOpenedBlocks.Last();
  const int at = FRanges.Add(std::move(ARange));
  // Index is the list position; an insert before the end shifts the rest.
  if (at == FRanges.Count() - 1)
    r->Index = at;
  else
    RenumberRanges(at);
  if (r->EndIdx == -1) FOpenedBlocks.Add(r);
}

bool TvdClientSyntAnalyzer::CloseRange(TvdTagBlockCondition* ARule, int ARefIdx) {
  for (int i = FOpenedBlocks.Count() - 1; i >= 0; --i) {
    TvdTextRange* R = FOpenedBlocks[i];
    if (!R->Rule) continue;
    bool match;
    if (ARule->BlockType() == btRangeStart)
      match = ARule->SelfClose() && R->Rule == ARule;
    else
      match = R->Rule->BlockEndCond() == ARule || ARule->BlockEndCond() == R->Rule;
    if (match && ARule->SameIdent()) {
      const std::u16string_view a = TokenText(R->IdentIdx);
      const std::u16string_view b = TokenText(ARefIdx - ARule->IdentIndex());
      match = a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
                const auto up = [](char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; };
                return up(x) == up(y);
              });
    }
    if (!match) continue;
    int end = ARefIdx - ARule->BlockOffset();
    if (R->Rule == ARule && end > 0) --end;
    R->SetEnd(end, FTokens);
    R->EndCondIndex = ARefIdx;
    if (FOwner && FOwner->OnCloseTextRange) {
      int32_t s = R->StartIdx, e = R->EndIdx;
      FOwner->OnCloseTextRange(*this, *R, s, e);
      R->StartIdx = s;
      R->SetEnd(e, FTokens);
    }
    FOpenedBlocks.Delete(i);
    return true;
  }
  return false;
}

void TvdClientSyntAnalyzer::CloseAtEnd(int AFromIdx) {
  const int last = FTokens.Count() - 1;
  for (int i = FOpenedBlocks.Count() - 1; i >= 0; --i) {
    TvdTextRange* R = FOpenedBlocks[i];
    if (!R->Rule || !R->Rule->EndOfTextClose()) continue;
    if (AFromIdx != 0 && R->StartIdx < AFromIdx) continue;
    R->SetEnd(last, FTokens);
    // What closed the range is the end of the tokens so far: a cut anywhere
    // before that end reopens it (so text added at the end extends it, and
    // ranges opened after the cut see it open, as a fresh parse does).
    R->EndCondIndex = last + 1;
    if (R->Rule->GroupIndex() == cIndentGroupIndex && R->StartIdx >= 0 && R->StartIdx <= last) {
      const int w = TokenIndentWidth(TokenText(R->StartIdx));
      const TvdSyntAnalyzer* lexer = R->Rule->SyntOwner();
      for (int k = R->StartIdx + 1; k <= last; ++k) {
        const int type = FTokens[k].TokenType;
        const bool lineType = lexer && type >= 0 && type < static_cast<int>(lexer->TokenTypeNames().size()) &&
                              !lexer->TokenTypeNames()[static_cast<size_t>(type)].empty() &&
                              lexer->TokenTypeNames()[static_cast<size_t>(type)][0] == '1';
        if (lineType && TokenIndentWidth(TokenText(k)) <= w) {
          R->SetEnd(k - 1, FTokens);
          break;
        }
      }
    }
    FOpenedBlocks.Delete(i);
  }
}

void TvdClientSyntAnalyzer::Finish() {
  if (FFinished) return;
  FFinished = true;
  const int len = static_cast<int>(SourceText().size());
  for (auto& r : FSubLexerRanges) {
    if (r.EndPos == -1 && r.Rule && r.Rule->ToTextEnd()) r.EndPos = r.CondEndPos = len;
  }
  CloseAtEnd(0);
  FCompletedOnce = true;
  FTokensComplete = true;
  FTimer->SetEnabled(false);
}

// --- driving the parse -----------------------------------------------------

void TvdClientSyntAnalyzer::ApplyDeferredBlockRules(const TKwFlatTextView& ASource, int AIndex) {
  const TRuleCollectionItem* rule = FTokens[AIndex].Rule;
  TvdSyntAnalyzer* L = rule ? rule->SyntOwner() : FOwner;
  if (!L) L = FOwner;
  // Block rules test the state word the token was parsed with, not the one
  // at the end of the text.
  FCurState = StateAtToken(AIndex, FStateWalk);
  FOwner->ApplyBlockRules(*this, ASource, FOwner != L, AIndex + 1);
  if (L != FOwner) L->ApplyBlockRules(*this, ASource, false, AIndex + 1);
  FPendingBlockToken = AIndex + 1;
}

void TvdClientSyntAnalyzer::ReportTickError(const char* AWhat) {
  if (FErrorReported || !FOwner) return;
  FErrorReported = true;
  FOwner->ReportError(std::string("Parsing stopped: ") + AWhat);
}

void TvdClientSyntAnalyzer::IdleParseTick() {
  if (FBusy) return;
  FTimer->SetEnabled(false);
  FStopFlag = false;
  FBusy = true;
  const auto deadline = TClock::now() + FSliceBudget;
  int steps = 0;
  const auto outOfTime = [&] {
    if (++steps < cStepsPerClockCheck) return false;
    steps = 0;
    return TClock::now() >= deadline;
  };
  bool more = false;  // the slice ended before the work did
  try {
    KeepGapBehindParse();
    const TKwFlatTextView text = SourceText();
    // Only the steps below move where the token search goes on.
    int P = NextTokenPos();
    while (!FStopFlag && !FFinished) {
      if (!FTokensComplete) {
        if (!ExtractTag(text, P)) {
          if (outOfTime()) {
            more = true;
            break;
          }
          continue;
        }
        FTokensComplete = true;
      }
      if (FOwner && FOwner->IsIdleBlockAnalysis()) {
        const int32_t endState = FCurState;
        while (FPendingBlockToken < FTokens.Count() && !FStopFlag) {
          ApplyDeferredBlockRules(text, FPendingBlockToken);
          if (outOfTime()) break;
        }
        FCurState = endState;
        if (FPendingBlockToken < FTokens.Count()) {
          more = !FStopFlag;
          break;
        }
      }
      Finish();
    }
  } catch (const std::exception& e) {
    ReportTickError(e.what());
    more = false;
  } catch (...) {
    ReportTickError("unknown error");
    more = false;
  }
  FBusy = false;
  if (more) {
    // Give control back to the message loop and go on at once when idle.
    FTimer->SetInterval(0);
    FTimer->SetEnabled(true);
  }
}

void TvdClientSyntAnalyzer::ParseUpToPos(int APos) {
  KeepGapBehindParse();
  const TKwFlatTextView text = SourceText();
  if (text.empty() || FFinished) return;
  int P = NextTokenPos();
  while (P - 1 <= APos + 1) {
    if (FTokensComplete || ExtractTag(text, P)) {
      FTokensComplete = true;
      if (!FOwner || !FOwner->IsIdleBlockAnalysis())
        Finish();
      else if (!FBusy)
        RestartIdleParse();
      return;
    }
  }
}

void TvdClientSyntAnalyzer::ParseAll(bool AResetContent) {
  if (FFinished && !AResetContent) return;
  if (!AResetContent) {
    ParseUpToPos(static_cast<int>(SourceText().size()));
    return;
  }
  if (!FOwner) return;
  const TvdBlockAnalysisMode saved = FOwner->BlockAnalysisMode();
  FOwner->SetBlockAnalysisMode(bamSync);
  try {
    Clear();
    ParseUpToPos(static_cast<int>(SourceText().size()));
  } catch (...) {
    FOwner->SetBlockAnalysisMode(saved);
    throw;
  }
  FOwner->SetBlockAnalysisMode(saved);
}

void TvdClientSyntAnalyzer::NotifyTextChanged(int APos, int /*ACount*/) {
  if (APos == -1)
    Clear();
  else
    InvalidateFromPos(APos);
}

void TvdClientSyntAnalyzer::InvalidateFromPos(int APos) {
  FFinished = false;
  FTokensComplete = false;
  FErrorReported = false;
  int P = APos - 1;
  FStopFlag = true;
  FTimer->SetEnabled(false);
  const int len = static_cast<int>(SourceText().size());
  if (FOwner && len <= FOwner->FullRefreshSize()) {
    P = 0;
  } else if (FOwner && FOwner->RestartFromLineStart()) {
    P = std::min(P, APos - FBuffer->DistanceToLineStart(APos));
  }
  if (P < 0) P = 0;

  for (int i = SubLexerRangeCount() - 1; i >= 0; --i) {
    TvdSubLexerRange& r = FSubLexerRanges[static_cast<size_t>(i)];
    if (P < r.StartPos) {
      // A change inside a start tag re-parses the whole tag.
      if (P > r.CondStartPos) P = r.CondStartPos;
      FSubLexerRanges.erase(FSubLexerRanges.begin() + i);
    } else if (P < r.CondEndPos) {
      // A change inside an end tag re-parses the tag: compare with the old end.
      const int oldEnd = r.EndPos;
      r.EndPos = r.CondEndPos = -1;
      if (P > oldEnd && oldEnd >= 0) P = oldEnd;
    }
  }

  FTokens.ClearFromPos(P);
  FLastAnalPos = 0;
  const int N = FTokens.Count();
  // Tokens before the cut whose deferred block analysis has not run yet
  // still need it: never move the pending mark forward.
  FPendingBlockToken = std::min(FPendingBlockToken, N);

  for (int i = FOpenedBlocks.Count() - 1; i >= 0; --i) {
    const TvdTextRange* r = FOpenedBlocks[i];
    if (r->CondIndex >= N || r->StartIdx >= N || (r->IsClosed() && (r->EndCondIndex >= N || r->EndIdx >= N)))
      FOpenedBlocks.Delete(i);
  }
  int firstChanged = FRanges.Count();
  for (int i = FRanges.Count() - 1; i >= 0; --i) {
    TvdTextRange* r = FRanges[i];
    if (r->CondIndex >= N || r->StartIdx >= N) {
      // Ranges opened inside this one lose their parent.
      for (int k = i + 1; k < FRanges.Count(); ++k)
        if (FRanges[k]->Parent == r) FRanges[k]->Parent = r->Parent;
      for (int k = FOpenedBlocks.Count() - 1; k >= 0; --k)
        if (FOpenedBlocks[k] == r) FOpenedBlocks.Delete(k);
      FRanges.Delete(i);
      firstChanged = i;
    } else if (r->EndCondIndex >= N || r->EndIdx >= N) {
      r->SetEnd(-1, FTokens);
      r->EndCondIndex = -1;
      bool listed = false;
      for (int k = 0; k < FOpenedBlocks.Count(); ++k) listed = listed || FOpenedBlocks[k] == r;
      if (!listed) FOpenedBlocks.Add(r);
    }
  }
  if (firstChanged < FRanges.Count()) RenumberRanges(firstChanged);

  FLineBreaks.erase(
      std::remove_if(FLineBreaks.begin(), FLineBreaks.end(), [N](const TvdLineBreak& b) { return b.TokenIndex >= N; }),
      FLineBreaks.end());
  RestoreState();
  // The re-parse reads from the end of the last token kept on: with the
  // buffer's gap there, all it reads lies in one run after the gap, and every
  // token kept lies before it.
  FBuffer->PlaceGap(NextTokenPos() - 1);
  RestartIdleParse();
}

void TvdClientSyntAnalyzer::KeepGapBehindParse() {
  // A gap after the point where parsing goes on (lines replaced after the
  // cut-back) could fall inside a token still to come, whose text would then
  // lie in two runs: it goes back to that point, a move of what lies between.
  const int resume = NextTokenPos() - 1;
  if (FBuffer->View().Split() > resume) FBuffer->PlaceGap(resume);
}

void TvdClientSyntAnalyzer::Clear() {
  TvdParserResults::Clear();
  FCompletedOnce = false;
  FOpenedBlocks.Clear();
  FRanges.Clear();
  FLineBreaks.clear();
  FFinished = false;
  FTokensComplete = false;
  FErrorReported = false;
  FStopFlag = true;
  FLastAnalPos = 0;
  FPendingBlockToken = 0;
  RestartIdleParse();
}

void TvdClientSyntAnalyzer::ClearClientResults() {
  Clear();
  RestartIdleParse();
}

void TvdClientSyntAnalyzer::RestartIdleParse() {
  if (FFinished) return;
  FTimer->SetEnabled(false);
  uint32_t delay = 0;
  if (FOwner) delay = FCompletedOnce ? FOwner->IdleAppendDelay() : FOwner->IdleAppendDelayInit();
  FTimer->SetInterval(static_cast<int>(std::min<uint32_t>(delay, 1u << 30)));
  FTimer->SetEnabled(true);
}

void TvdClientSyntAnalyzer::StopParsing() {
  FFinished = true;
  FStopFlag = true;
  FTimer->SetEnabled(false);
}

}  // namespace palimpa
