// Parse results of one document: tokens, block ranges, sub-lexer ranges and
// line-separator marks, and TvdParserResults, which owns the tokens, the
// sub-lexer ranges and the parser state word. Positions are 0-based offsets
// into the buffer's text with exclusive ends; the parse loop itself moves a
// 1-based position (offset + 1).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexer/rule_item.h"
#include "lexer/sorted_lists.h"
#include "lexer/synt_analyzer.h"
#include "lexer/token_holder.h"
#include "text/flat_text_view.h"

namespace palimpa {

class TKwStringBuffer;
class TRuleCollectionItem;
class TvdTokenRule;
class TvdTagBlockCondition;
class TvdSubAnalyzerRule;
class TvdClientSyntAnalyzer;
class TvdSyntaxFormat;

// One token: 24 bytes, stored by value in blocks (no allocation per token).
struct TvdSyntToken : TRange {
  int32_t TokenType = 0;
  // The rule that gives the token its style: the token rule that found it,
  // or a tag-detect block rule that re-assigned it.
  TRuleCollectionItem* Rule = nullptr;

  TvdSyntToken() = default;
  // TokenType is the rule's TokenType.
  TvdSyntToken(TvdTokenRule* ARule, int32_t AStartPos, int32_t AEndPos);

  // A token never crosses the split of the analyzer's view (its gap sits at
  // the restart point, a token boundary), so its text is one run.
  std::u16string_view TextView(const TKwFlatTextView& ASource) const {
    if (StartPos < 0 || EndPos <= StartPos || StartPos >= ASource.Length()) return {};
    return ASource.Slice(StartPos, EndPos - StartPos);
  }
  std::u16string GetText(const TKwFlatTextView& ASource) const { return std::u16string(TextView(ASource)); }
  // The rule's style, nil when the rule has none.
  TvdSyntaxFormat* Style() const;
};

using TvdTokenList = TRangeListT<TvdSyntToken>;

// A block range opened by a btRangeStart rule.
class TvdTextRange : public TSortedItem {
 public:
  TvdTextRange(int32_t AStartIdx, int32_t AStartPos) : StartIdx(AStartIdx), StartPos(AStartPos) {}

  TvdTagBlockCondition* Rule = nullptr;
  int32_t StartIdx = 0;  // first token
  int32_t EndIdx = -1;   // last token; -1 while open
  // The last token's end offset, kept with EndIdx (-1 while open, or when
  // EndIdx names no token yet): readers of a range's end then need not
  // reach into a token list of millions, one scattered read per range.
  int32_t EndPos = -1;
  int32_t IdentIdx = 0;  // token naming the range
  int32_t StartPos = 0;  // offset of the first token; the sort key
  TvdTextRange* Parent = nullptr;
  int32_t CondIndex = 0;      // token where the opening condition matched
  int32_t EndCondIndex = -1;  // token where the closing condition matched
  int32_t Index = -1;         // position in the analyzer's range list

  int GetKey() const override { return StartPos; }
  bool IsClosed() const { return EndIdx != -1; }
  // Closes the range at token AEndIdx of ATokens (or reopens it with -1).
  void SetEnd(int32_t AEndIdx, const TvdTokenList& ATokens) {
    EndIdx = AEndIdx;
    EndPos = AEndIdx >= 0 && AEndIdx < ATokens.Count() ? ATokens[AEndIdx].EndPos : -1;
  }
  int Level() const {
    int n = 0;
    for (const TvdTextRange* p = Parent; p; p = p->Parent) ++n;
    return n;
  }
};

// A stretch of text handled by a sub-lexer.
struct TvdSubLexerRange : TRange {
  TvdSubAnalyzerRule* Rule = nullptr;
  int32_t CondEndPos = -1;   // end of the end tag; -1 while open
  int32_t CondStartPos = 0;  // where the start tag begins
};

// A line-separator mark, drawn above Line.
struct TvdLineBreak {
  int32_t TokenIndex = 0;
  int32_t Line = 0;
  TvdTagBlockCondition* Rule = nullptr;
};

// The object that shows a document's results; told when only the lexer's
// presentation changed.
class IvdSyntClient {
 public:
  virtual ~IvdSyntClient() = default;
  virtual void FormatChanged() = 0;
};

class TvdParserResults : public TTokenHolder, public TvdSyntClientLink {
 public:
  // Raises std::runtime_error "TextBuffer not passed to parser" without a
  // buffer; registers with AOwner's clients.
  TvdParserResults(TvdSyntAnalyzer* AOwner, TKwStringBuffer* ABuffer, IvdSyntClient* AClientOwner);
  ~TvdParserResults() override;
  TvdParserResults(const TvdParserResults&) = delete;
  TvdParserResults& operator=(const TvdParserResults&) = delete;

  TKwStringBuffer* Buffer() const { return FBuffer; }
  IvdSyntClient* ClientOwner() const { return FClientOwner; }
  TvdSyntAnalyzer* Owner() const { return FOwner; }
  bool Finished() const { return FFinished; }

  // --- tokens ---
  TvdTokenList& Tokens() { return FTokens; }
  const TvdTokenList& Tokens() const { return FTokens; }
  const TvdSyntToken& Token(int AIndex) const { return FTokens[AIndex]; }
  int GetTokenCount() const override { return FTokens.Count(); }
  int GetTokenType(int AIndex) const override { return FTokens[AIndex].TokenType; }
  std::u16string GetTokenStr(int AIndex) const override;
  // The token's text without copying; empty for a negative index.
  std::u16string_view TokenText(int AIndex) const;

  // --- sub-lexer ranges, in order of their start ---
  int SubLexerRangeCount() const { return static_cast<int>(FSubLexerRanges.size()); }
  TvdSubLexerRange& SubLexerRanges(int AIndex) { return FSubLexerRanges[static_cast<size_t>(AIndex)]; }
  const TvdSubLexerRange& SubLexerRanges(int AIndex) const { return FSubLexerRanges[static_cast<size_t>(AIndex)]; }
  // The lexer in charge of the offset APos.
  TvdSyntAnalyzer* AnalyzerAtPos(int APos) const;

  // 1-based position where the token search continues.
  int NextTokenPos() const;
  int LastAnalPos() const { return FLastAnalPos; }

  // --- parser state word ---
  int32_t CurState() const { return FCurState; }
  void SetCurState(int32_t AValue) { FCurState = AValue; }
  // (token index, state) pairs: StartPos the first token parsed with the
  // state, EndPos the state.
  const std::vector<TRange>& StateChanges() const { return FStateChanges; }
  // The state word in force when token AIndex was parsed.
  int32_t StateAtToken(int AIndex) const;
  // The same for a walk over rising token indexes: AWalk is the walker's
  // place, the number of records at or before the last token asked for
  // (start it anywhere; a place the records no longer bear out is found
  // again), so that a walk over every token costs a step per token.
  int32_t StateAtToken(int AIndex, size_t& AWalk) const;

  // The state test (Enabled, AlwaysEnabled with AOnlyGlobal, StatesPresent,
  // StatesAbsent); the analyzer adds the parent-block test.
  virtual bool IsEnabled(const TRuleCollectionItem* ARule, bool AOnlyGlobal) const {
    return StateTestPasses(ARule, AOnlyGlobal);
  }
  bool StateTestPasses(const TRuleCollectionItem* ARule, bool AOnlyGlobal) const {
    if (!ARule || !ARule->Enabled()) return false;
    if (AOnlyGlobal && !ARule->AlwaysEnabled()) return false;
    const int32_t present = ARule->StatesPresent();
    if (present != 0 && (FCurState & present) != present) return false;
    const int32_t absent = ARule->StatesAbsent();
    return absent == 0 || (FCurState & absent) == 0;
  }
  void ApplyStates(const TRuleCollectionItem* ARule);
  // Before each new token: records the state when it changed.
  void SaveState();
  // After tokens were cut off: drops records of removed tokens.
  void RestoreState();

  // The per-document analyzer behind these results, if they are one (the
  // block-rule code asks once per token: cheaper than a dynamic_cast).
  virtual TvdClientSyntAnalyzer* ClientAnalyzer() { return nullptr; }

  virtual void CloseAtEnd(int AFromIdx) = 0;
  virtual void Finish() { FFinished = true; }
  virtual void Clear();

  // The text being parsed: the buffer's view, gap and all (valid until the
  // buffer changes).
  TKwFlatTextView SourceText() const;

  // TvdSyntClientLink: forwarded to ClientOwner when there is one.
  void ClientFormatChanged() override;

 protected:
  TKwStringBuffer* FBuffer;
  IvdSyntClient* FClientOwner;
  TvdSyntAnalyzer* FOwner;
  bool FFinished = false;
  std::vector<TvdSubLexerRange> FSubLexerRanges;
  TvdTokenList FTokens{false};
  int32_t FCurState = 0;
  std::vector<TRange> FStateChanges;
  int FLastAnalPos = 0;
};

}  // namespace palimpa
