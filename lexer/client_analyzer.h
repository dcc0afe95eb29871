// TvdClientSyntAnalyzer: parses one document with one lexer (and the
// sub-lexers its rules name) into tokens, block ranges, sub-lexer ranges and
// line-separator marks, and keeps them current while the text is edited.
//
// Parsing runs on the program thread: synchronously when results are needed
// at once (ParseUpToPos, ParseAll), else on the analyzer's timer in time
// slices of a few milliseconds that re-arm a zero-delay timer until the text
// is done. A text change cuts the results back to the change and re-arms the
// timer; parsing resumes from the cut.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lexer/parse_results.h"
#include "platform/base/timer.h"

namespace palimpa {

class TvdClientSyntAnalyzer : public TvdParserResults {
 public:
  // Interval of the timer at creation, before the first RestartIdleParse.
  static constexpr int cInitialTimerInterval = 100;
  // A background slice gives control back after this long...
  static constexpr std::chrono::microseconds cSliceBudget{4000};
  // ...looking at the clock every this many loop steps.
  static constexpr int cStepsPerClockCheck = 256;

  TvdClientSyntAnalyzer(TvdSyntAnalyzer* AOwner, TKwStringBuffer* ABuffer, IvdSyntClient* AClientOwner,
                        const TTimerFactory& ATimerFactory = {});
  ~TvdClientSyntAnalyzer() override;

  // --- parsing ---
  // Parses synchronously until the token start passes the offset after APos.
  void ParseUpToPos(int APos);
  // Without AResetContent: ParseUpToPos(text length). With it: a full
  // synchronous re-parse with block analysis after every token.
  void ParseAll(bool AResetContent);
  // APos -1: the whole text was replaced. ACount is not used.
  void NotifyTextChanged(int APos, int ACount);
  // Cuts the results back for a change at offset APos and re-arms the timer.
  // Also puts the buffer's gap where the re-parse starts, so after an edit
  // with TKwStringBuffer::ReplaceLines the re-parse reads the text in place
  // (see string_buffer.h for the whole edit path).
  void InvalidateFromPos(int APos);
  void Clear() override;
  void RestartIdleParse();
  // Stops without completing the results; never waits.
  void StopParsing();
  // The timer handler: one time slice of background parsing.
  void IdleParseTick();
  // One step of the parse loop at the 1-based APos; true at the text end.
  bool ExtractTag(const TKwFlatTextView& ASource, int& APos);

  // --- state ---
  bool StopFlag() const { return FStopFlag; }
  bool Busy() const { return FBusy; }
  bool CompletedOnce() const { return FCompletedOnce; }
  TTimer& Timer() const { return *FTimer; }
  int PendingBlockToken() const { return FPendingBlockToken; }
  void SetPendingBlockToken(int AValue) { FPendingBlockToken = AValue; }
  bool LineSeparators() const { return FLineSeparators; }
  void SetLineSeparators(bool AValue) { FLineSeparators = AValue; }
  // The slice budget of background ticks (tests and benchmarks tune it).
  void SetSliceBudget(std::chrono::microseconds AValue) { FSliceBudget = AValue; }

  // --- results ---
  int RangeCount() const { return FRanges.Count(); }
  TvdTextRange* Ranges(int AIndex) const { return FRanges[AIndex]; }
  const TSortedList<TvdTextRange>& OpenedBlocks() const { return FOpenedBlocks; }
  int LineBreakCount() const { return static_cast<int>(FLineBreaks.size()); }
  const TvdLineBreak& LineBreaks(int AIndex) const { return FLineBreaks[static_cast<size_t>(AIndex)]; }
  // The token holding the offset, else the first one after it, else -1.
  int TokenIndexAtPos(int APos) const { return FTokens.NextAt(APos); }

  // Names, groups and fold hints of ranges, from the rule's formats.
  std::u16string GetRangeName(const TvdTextRange* ARange) const;
  std::u16string GetRangeGroup(const TvdTextRange* ARange) const;
  std::u16string GetCollapsedText(const TvdTextRange* ARange) const;
  void ExpandRangeFormat(const std::u16string& AFormat, const TvdTextRange* ARange, std::u16string& AResult) const;

  // --- called back by the block-rule code ---
  bool IsEnabled(const TRuleCollectionItem* ARule, bool AOnlyGlobal) const override;
  void AddRange(std::unique_ptr<TvdTextRange> ARange);
  bool CloseRange(TvdTagBlockCondition* ARule, int ARefIdx);
  bool AddLineBreak(TvdTagBlockCondition* ARule, int ATokenIdx);
  bool DetectTag(TvdTagBlockCondition* ARule, int ATokenIdx);
  void Finish() override;
  void CloseAtEnd(int AFromIdx) override;
  TvdClientSyntAnalyzer* ClientAnalyzer() override { return this; }

  // TvdSyntClientLink
  void ClearClientResults() override;

  // Memory held by the token blocks (benchmarks).
  size_t TokenMemory() const { return FTokens.MemoryUsed(); }

 private:
  using TClock = std::chrono::steady_clock;

  TvdSyntAnalyzer* CurrentLexer(const TKwFlatTextView& ASource, int APos);
  bool TryOpenSubLexer(TvdSyntAnalyzer* ACurLexer, const TKwFlatTextView& ASource, int APos);
  bool TryOpenRule(TvdSubAnalyzerRule* ARule, const TKwFlatTextView& ASource, int APos);
  bool CheckParentBlock(const TRuleCollectionItem* ARule, const TvdTagBlockCondition* AParent, bool AStrict) const;
  // Block rules for token k in the deferred pass, with the state word the
  // token was parsed with.
  void ApplyDeferredBlockRules(const TKwFlatTextView& ASource, int AIndex);
  void RenumberRanges(int AFrom);
  // Before parsing on: no token still to come may cross the buffer's gap.
  void KeepGapBehindParse();
  void ReportTickError(const char* AWhat);

  std::vector<TvdLineBreak> FLineBreaks;
  TSortedList<TvdTextRange> FRanges{true};
  TSortedList<TvdTextRange> FOpenedBlocks{false};
  bool FStopFlag = false;
  bool FBusy = false;
  std::unique_ptr<TTimer> FTimer;
  int FPendingBlockToken = 0;
  bool FCompletedOnce = false;
  bool FLineSeparators = true;
  // Pass 1 reached the text end; a later slice goes on with pass 2.
  bool FTokensComplete = false;
  // An error of this parse was already reported.
  bool FErrorReported = false;
  // The deferred pass's place among the state records (it walks the tokens
  // in order).
  size_t FStateWalk = 0;
  std::chrono::microseconds FSliceBudget = cSliceBudget;
};

}  // namespace palimpa
