// The lexer definition (TvdSyntAnalyzer): styles, token rules, block rules,
// sub-lexer rules, code templates, a grammar and the published options of
// one language. One definition serves any number of documents, each through
// a per-document analyzer registered here as a client.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lexer/block_rule.h"
#include "lexer/code_template.h"
#include "lexer/loadable_component.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/syntax_format.h"
#include "lexer/token_rule.h"
#include "text/flat_text_view.h"

namespace palimpa {

class TGrammaAnalyzer;
class TvdParserResults;
class TvdClientSyntAnalyzer;
class TvdTextRange;
class TKwStringBuffer;
class TTextFormWriter;
struct TTextFormObject;
struct TvdSyntToken;

// A per-document analyzer as its definition sees it: the definition clears
// its clients when its rules change and tells them when only the
// presentation changed. The parse results register themselves through
// AddClientLink / RemoveClientLink.
class TvdSyntClientLink {
 public:
  virtual ~TvdSyntClientLink() = default;
  // Clear the results, then restart the idle parse.
  virtual void ClearClientResults() = 0;
  // FormatChanged of the client's owner, when it has one.
  virtual void ClientFormatChanged() = 0;
  // The definition is being freed while the client still uses it: the
  // client must not call it again (not even to unregister).
  virtual void ClientOwnerDestroyed() {}
};

// Answers of the block-analysis mode cache.
enum TvdBlockAnalysisMode : uint8_t { bamUnknown = 0, bamIdle = 1, bamSync = 2 };

class TvdSyntAnalyzer : public TLoadableComponent {
 public:
  using TNotifyEvent = std::function<void(TvdSyntAnalyzer& sender)>;
  using TBoundDefEvent =
      std::function<void(TvdClientSyntAnalyzer& sender, TvdTextRange& range, int32_t& sIdx, int32_t& eIdx)>;
  // Replaces the token rules when assigned: sets the length and the rule.
  using TParseTokenEvent = std::function<void(TvdParserResults& client, const TKwFlatTextView& text, int32_t pos,
                                              int32_t& tokenLength, TvdTokenRule*& rule)>;
  // Where errors of rules go (a bad expression, a failing block rule): the
  // application shows them; tests collect them.
  using TErrorSink = std::function<void(const std::string& message)>;

  static constexpr int32_t cDefaultIdleAppendDelay = 200;     // ms, after the first complete parse
  static constexpr int32_t cDefaultIdleAppendDelayInit = 50;  // ms, until then

  TvdSyntAnalyzer();
  ~TvdSyntAnalyzer() override;

  std::string ClassName() const override { return "TvdSyntAnalyzer"; }

  // --- published properties ---
  TvdStylesCollection& Formats() { return fFormats; }
  const TvdStylesCollection& Formats() const { return fFormats; }
  void SetFormats(const TvdStylesCollection& value) { fFormats.Assign(value); }
  TvdTokenRuleCollection& TokenRules() { return fTokenRules; }
  const TvdTokenRuleCollection& TokenRules() const { return fTokenRules; }
  void SetTokenRules(const TvdTokenRuleCollection& value);
  TvdBlockRuleCollection& BlockRules() { return fBlockRules; }
  const TvdBlockRuleCollection& BlockRules() const { return fBlockRules; }
  void SetBlockRules(const TvdBlockRuleCollection& value);
  TvdCodeTemplates& CodeTemplates() { return fCodeTemplates; }
  const TvdCodeTemplates& CodeTemplates() const { return fCodeTemplates; }
  void SetCodeTemplates(const TvdCodeTemplates& value);
  TvdSubAnalyzerRules& SubAnalyzers() { return fSubAnalyzers; }
  const TvdSubAnalyzerRules& SubAnalyzers() const { return fSubAnalyzers; }
  void SetSubAnalyzers(const TvdSubAnalyzerRules& value);
  const std::vector<std::string>& SampleText() const { return fSampleText; }
  void SetSampleText(const std::vector<std::string>& value) { fSampleText = value; }
  // Names of token types 0, 1, 2, ...
  const std::vector<std::string>& TokenTypeNames() const { return fTokenTypeNames; }
  void SetTokenTypeNames(const std::vector<std::string>& value);
  // The grammar. A change of its text recompiles it and re-resolves the
  // block rules' grammar rules.
  TGrammaAnalyzer& Gramma() { return *fGramma; }
  const TGrammaAnalyzer& Gramma() const { return *fGramma; }
  // Copies the given grammar's text.
  void SetGramma(const TGrammaAnalyzer& value);
  // The grammar's text (Gramma.Gramma in lexer files).
  std::u16string GrammaText() const;
  void SetGrammaText(const std::u16string& value);
  // The grammar rule of that name (ASCII case ignored), nil when none.
  TParserRule* GrammaRuleByName(const std::string& name) const;
  // Index of the first token of a match of `rule` ending at token
  // `tokenIdx`, -1 when it does not match there.
  int32_t TestGrammaRule(int32_t tokenIdx, TParserRule* rule, TvdParserResults& client) const;

  std::string MarkedBlockStyle() const { return SpecialStyleName(ssMarkedBlock); }
  void SetMarkedBlockStyle(const std::string& name);
  std::string SearchMatchStyle() const { return SpecialStyleName(ssSearchMatch); }
  void SetSearchMatchStyle(const std::string& name) { SetSpecialStyle(ssSearchMatch, name); }
  std::string CurrentLineStyle() const { return SpecialStyleName(ssCurrentLine); }
  void SetCurrentLineStyle(const std::string& name) { SetSpecialStyle(ssCurrentLine, name); }
  std::string DefaultStyleName() const { return SpecialStyleName(ssDefault); }
  void SetDefaultStyleName(const std::string& name) { SetSpecialStyle(ssDefault, name); }
  std::string CollapseStyleName() const { return SpecialStyleName(ssCollapse); }
  void SetCollapseStyleName(const std::string& name) { SetSpecialStyle(ssCollapse, name); }
  TvdSyntaxFormat* MarkedBlock() const { return fSpecial[ssMarkedBlock].Style; }
  TvdSyntaxFormat* SearchMatch() const { return fSpecial[ssSearchMatch].Style; }
  TvdSyntaxFormat* CurrentLine() const { return fSpecial[ssCurrentLine].Style; }
  TvdSyntaxFormat* DefStyle() const { return fSpecial[ssDefault].Style; }
  TvdSyntaxFormat* CollapseStyle() const { return fSpecial[ssCollapse].Style; }

  const std::string& Extentions() const { return fExtentions; }
  void SetExtentions(const std::string& value) { fExtentions = value; }
  const std::string& LexerName() const { return fLexerName; }
  void SetLexerName(const std::string& value) { fLexerName = value; }
  bool SkipSpaces() const { return fSkipSpaces; }
  void SetSkipSpaces(bool value);
  int32_t FullRefreshSize() const { return fFullRefreshSize; }
  void SetFullRefreshSize(int32_t value) { fFullRefreshSize = value; }
  const std::vector<std::string>& Notes() const { return fNotes; }
  void SetNotes(const std::vector<std::string>& value) { fNotes = value; }
  bool Internal() const { return fInternal; }
  void SetInternal(bool value) { fInternal = value; }
  bool RestartFromLineStart() const { return fRestartFromLineStart; }
  void SetRestartFromLineStart(bool value) { fRestartFromLineStart = value; }
  bool ParseEndOfLine() const { return fParseEndOfLine; }
  void SetParseEndOfLine(bool value);
  const std::u16string& LineComment() const { return fLineComment; }
  void SetLineComment(const std::u16string& value) { fLineComment = value; }
  int32_t Charset() const { return fCharset; }
  void SetCharset(int32_t value) { fCharset = value; }
  bool AlwaysSyncBlockAnal() const { return fAlwaysSyncBlockAnal; }
  void SetAlwaysSyncBlockAnal(bool value);
  uint32_t IdleAppendDelay() const { return fIdleAppendDelay; }
  void SetIdleAppendDelay(uint32_t value) { fIdleAppendDelay = value; }
  uint32_t IdleAppendDelayInit() const { return fIdleAppendDelayInit; }
  void SetIdleAppendDelayInit(uint32_t value) { fIdleAppendDelayInit = value; }

  TNotifyEvent OnChange;
  TBoundDefEvent OnGetCollapseRange;  // published; the engine does not raise it
  TBoundDefEvent OnCloseTextRange;
  TParseTokenEvent OnParseToken;
  // Handler names read from a lexer file, kept as text and never bound to
  // code: OnChange, OnGetCollapseRange, OnCloseTextRange, OnParseToken.
  std::string OnChangeName, OnGetCollapseRangeName, OnCloseTextRangeName, OnParseTokenName;

  TErrorSink OnError;

  // --- operations ---
  // Raises OnChange when assigned.
  virtual void Change();
  // Copies another definition (see the algorithm in the .cpp).
  void Assign(const TvdSyntAnalyzer& source);
  // Resolves names into references after loading.
  virtual void Loaded();

  // Clients: the per-document analyzers built on this definition.
  void AddClientLink(TvdSyntClientLink* client);
  void RemoveClientLink(TvdSyntClientLink* client);
  int ClientCount() const { return static_cast<int>(fClients.size()); }
  // Creates a per-document analyzer of this definition over `buffer`.
  std::unique_ptr<TvdClientSyntAnalyzer> AddClient(TKwStringBuffer* buffer);
  void ClearClientContents();
  void UpdateClients();

  // Masters: the definitions that use this one as a sub-lexer.
  void AddMasterLexer(TvdSyntAnalyzer* other);
  void RemoveMasterLexer(TvdSyntAnalyzer* other);
  const std::vector<TvdSyntAnalyzer*>& Masters() const { return fMasters; }

  // The token that starts at the 1-based index `pos` of `source`; false
  // when none does. With `onlyGlobal` only AlwaysEnabled rules take part.
  virtual bool FindNextToken(TvdParserResults& client, const TKwFlatTextView& source, int32_t pos, bool onlyGlobal,
                             TvdSyntToken& token);
  // The tag-detect rules that need no block context, for the newest token.
  virtual void ApplyTagRules(TvdParserResults& client, const TKwFlatTextView& source, bool onlyGlobal);
  // All block rules for the token count `n` (-1: the client's count).
  virtual void ApplyBlockRules(TvdParserResults& client, const TKwFlatTextView& source, bool onlyGlobal, int32_t n);
  // True when block rules may run after tokenizing instead of per token.
  bool IsIdleBlockAnalysis();
  // The cached answer; the analyzer's full synchronous parse forces bamSync
  // while it runs and restores the old value afterwards.
  TvdBlockAnalysisMode BlockAnalysisMode() const { return fBlockAnalysisMode; }
  void SetBlockAnalysisMode(TvdBlockAnalysisMode mode) { fBlockAnalysisMode = mode; }
  void ResetBlockAnalysisMode();

  // Reports an error of a rule to OnError.
  void ReportError(const std::string& message) const;

  // The library sets itself as the naming scope of its definitions; a
  // sub-lexer reference in a file names a definition of the same library.
  TvdSyntAnalyzer* FindSiblingByName(const std::string& componentName) const;
  std::function<TvdSyntAnalyzer*(const std::string&)> SiblingLookup;

  // While loading, names are stored and resolved only by Loaded.
  bool DefinitionLoading() const { return IsLoading() || fLoadingNested; }
  // Links sub-lexer rules that hold only a component name, through
  // SiblingLookup.
  void ResolveSubLexerNames();

  // The definition as a nested object of a library file.
  void WriteObject(TTextFormWriter& writer) const;
  // Reads the properties of a nested object; errors go to `errorTarget`.
  // The caller calls ResolveSubLexerNames and Loaded afterwards.
  void ReadObject(const TTextFormObject& object, TLoadableComponent& errorTarget);

 protected:
  void ReadText(const std::string& text) override;
  std::string WriteText() override;
  void LoadedFromText() override;

 private:
  enum TSpecialStyle : uint8_t { ssMarkedBlock, ssSearchMatch, ssCurrentLine, ssDefault, ssCollapse, ssCount };
  struct TSpecialStyleRef {
    std::string NameLoading;
    TvdSyntaxFormat* Style = nullptr;
  };
  std::string SpecialStyleName(TSpecialStyle which) const;
  void SetSpecialStyle(TSpecialStyle which, const std::string& name);
  void FormatsChanged(TSyntCollectionItem* item);
  void BlockRulesChanged(TSyntCollectionItem* item);
  void RulesChanged();
  void ResolveGrammaRules();
  bool IsIdleBlockAnalysisVisiting(std::vector<const TvdSyntAnalyzer*>& visiting);
  void SubLexerGone(TvdSyntAnalyzer* other);

  std::vector<TvdSyntClientLink*> fClients;
  std::vector<TvdSyntAnalyzer*> fMasters;
  std::vector<std::string> fSampleText;
  TvdStylesCollection fFormats;
  TvdTokenRuleCollection fTokenRules;
  TvdBlockRuleCollection fBlockRules;
  TvdCodeTemplates fCodeTemplates;
  std::string fExtentions;
  std::string fLexerName;
  // True while Assign runs or changes propagate: suppresses nested
  // propagation (and cycles through masters).
  bool fCopying = false;
  bool fSkipSpaces = true;
  TvdSubAnalyzerRules fSubAnalyzers;
  std::vector<std::string> fTokenTypeNames;
  int32_t fFullRefreshSize = 0;
  TSpecialStyleRef fSpecial[ssCount];
  std::vector<std::string> fNotes;
  bool fInternal = false;
  bool fRestartFromLineStart = false;
  bool fParseEndOfLine = false;
  std::unique_ptr<TGrammaAnalyzer> fGramma;
  std::u16string fLineComment;
  int32_t fCharset = cCharsetAnsi;
  TvdBlockAnalysisMode fBlockAnalysisMode = bamUnknown;
  bool fAlwaysSyncBlockAnal = false;
  uint32_t fIdleAppendDelayInit = cDefaultIdleAppendDelayInit;
  uint32_t fIdleAppendDelay = cDefaultIdleAppendDelay;
  bool fLoadingNested = false;
  // Token rules by the first character they can match (rules in collection
  // order); built on first use, dropped when the token rules change.
  struct TRuleDispatch {
    std::array<std::vector<TvdTokenRule*>, 128> Ascii;
    std::vector<TvdTokenRule*> NonAscii;
  };
  const TRuleDispatch& TokenRuleDispatch() const;
  mutable TRuleDispatch fDispatch;
  mutable bool fDispatchBuilt = false;
  // The tag-detect rules that need no block context, in order; built on
  // first use, dropped when the block rules change.
  const std::vector<TvdTagBlockCondition*>& SimpleTagRules() const;
  mutable std::vector<TvdTagBlockCondition*> fSimpleTagRules;
  mutable bool fSimpleTagRulesBuilt = false;
  // The block rules in order with what lets ApplyBlockRules pass over a
  // rule cheaply: the token types its first condition accepts (0: any, or
  // no such test) and its shift. Built and dropped with fSimpleTagRules.
  struct TBlockRulePlan {
    TvdTagBlockCondition* Rule;
    uint32_t FirstTypes;
    int32_t Shift;
    bool SimpleTag;  // tag detect without block context
    // The rule's only condition when it is a tcEqual one with tags: most
    // tokens fail its quick test (TvdSingleTagCondition::MayEqualText).
    const TvdSingleTagCondition* EqualCond;
  };
  const std::vector<TBlockRulePlan>& BlockRulePlan() const;
  mutable std::vector<TBlockRulePlan> fBlockRulePlan;
  // Block rules whose evaluation raised: reported once, then left out.
  std::vector<const TvdTagBlockCondition*> fFailedBlockRules;
};

// The default names of token types 0 to 6.
const std::vector<std::string>& DefaultTokenTypeNames();

}  // namespace palimpa
