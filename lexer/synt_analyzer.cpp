// The lexer definition: construction, name resolution after loading, change
// propagation to its documents and masters, copying.
#include "lexer/synt_analyzer.h"

#include <algorithm>

#include "lexer/gramma_analyzer.h"

namespace palimpa {

// Ties the styles, rules and grammar of a language together and passes every reported edit on to
// the documents and definitions that depend on them. The constructor hooks the collections to
// handlers that drop cached tables, null references to removed items and call ClearClientContents,
// which walks the clients and then the masters. The fCopying flag is shared by that walk,
// UpdateClients, Assign and the destructor: while it is set, both walks return at once. During
// loading, special styles are kept as names, and Loaded must run to turn them into references.
const std::vector<std::string>& DefaultTokenTypeNames() {
  static const std::vector<std::string> names = {"Unknown", "Comment", "Id",          "Symbol",
                                                 "String",  "Number",  "Preprocessor"};
  return names;
}

TvdSyntAnalyzer::TvdSyntAnalyzer()
    : fFormats(this),
      fTokenRules(this),
      fBlockRules(this),
      fCodeTemplates(this),
      fSubAnalyzers(this),
      fGramma(std::make_unique<TGrammaAnalyzer>()) {
  fTokenTypeNames = DefaultTokenTypeNames();
  TvdSyntaxFormat* marked = fFormats.Add();
  marked->SetDisplayName("Marked block");
  marked->SetBgColor(cColorSysHighlight);
  TvdFont font = marked->Font();
  font.Color = cColorSysHighlightText;
  marked->SetFont(font);
  marked->SetFormatType(ftColor);
  fSpecial[ssMarkedBlock].Style = marked;

  // Hooked up only after the default style exists, so adding it runs none of these handlers.
  fFormats.OnChange = [this](TSyntCollection&, TSyntCollectionItem* item) { FormatsChanged(item); };
  fBlockRules.OnChange = [this](TSyntCollection&, TSyntCollectionItem* item) { BlockRulesChanged(item); };
  fTokenRules.OnChange = [this](TSyntCollection&, TSyntCollectionItem*) { RulesChanged(); };
  fSubAnalyzers.OnChange = [this](TSyntCollection&, TSyntCollectionItem*) { RulesChanged(); };
  fGramma->OnChange = [this](TGrammaAnalyzer&) { ResolveGrammaRules(); };
}

TvdSyntAnalyzer::~TvdSyntAnalyzer() {
  // Unhooked first, because clearing or destroying the collections could otherwise call handlers
  // on a half-destroyed definition.
  fFormats.OnChange = nullptr;
  fBlockRules.OnChange = nullptr;
  fTokenRules.OnChange = nullptr;
  fSubAnalyzers.OnChange = nullptr;
  fGramma->OnChange = nullptr;
  fCopying = true;  // nothing propagates from here on
  // Definitions that use this one as a sub-lexer lose their references.
  const std::vector<TvdSyntAnalyzer*> masters = fMasters;
  for (TvdSyntAnalyzer* master : masters) master->SubLexerGone(this);
  // The rules leave the masters lists of the sub-lexers they name.
  fSubAnalyzers.Clear();
  // Clients should be gone by now; those that are not are told.
  const std::vector<TvdSyntClientLink*> clients = std::move(fClients);
  // The list is emptied before the callbacks run, so nothing they do to fClients can disturb the
  // loop below.
  fClients.clear();
  for (TvdSyntClientLink* client : clients) client->ClientOwnerDestroyed();
}

void TvdSyntAnalyzer::Change() {
  if (OnChange) OnChange(*this);
}

void TvdSyntAnalyzer::ReportError(const std::string& message) const {
  if (OnError) OnError(message);
}

TvdSyntAnalyzer* TvdSyntAnalyzer::FindSiblingByName(const std::string& componentName) const {
  return SiblingLookup ? SiblingLookup(componentName) : nullptr;
}

// --- published properties with side effects ---

void TvdSyntAnalyzer::SetTokenRules(const TvdTokenRuleCollection& value) {
  fTokenRules.Assign(value);
  ClearClientContents();
}

void TvdSyntAnalyzer::SetBlockRules(const TvdBlockRuleCollection& value) {
  fBlockRules.Assign(value);
  ClearClientContents();
}

void TvdSyntAnalyzer::SetCodeTemplates(const TvdCodeTemplates& value) {
  // The constructor installs no handler on fCodeTemplates, so the explicit clear below is what
  // reaches the clients.
  fCodeTemplates.Assign(value);
  ClearClientContents();
}

void TvdSyntAnalyzer::SetSubAnalyzers(const TvdSubAnalyzerRules& value) {
  fSubAnalyzers.Assign(value);
  ClearClientContents();
}

void TvdSyntAnalyzer::SetTokenTypeNames(const std::vector<std::string>& value) {
  fTokenTypeNames = value;
  ResolveGrammaRules();
  Change();
}

std::string TvdSyntAnalyzer::SpecialStyleName(TSpecialStyle which) const {
  // Until Loaded runs, the getter returns the stored name, so a name set during loading can be
  // read back.
  if (DefinitionLoading()) return fSpecial[which].NameLoading;
  const TvdSyntaxFormat* style = fSpecial[which].Style;
  return style ? style->DisplayName() : std::string();
}

void TvdSyntAnalyzer::SetSpecialStyle(TSpecialStyle which, const std::string& name) {
  if (DefinitionLoading()) {
    fSpecial[which].NameLoading = name;
    return;
  }
  fSpecial[which].Style = name.empty() ? nullptr : fFormats.ItemByName(name);
}

// Of the special styles, this is the one whose setter notifies anybody. The parse results stay
// valid, so clients are told to refresh and are not cleared, and only if the resolved style really
// differs.
void TvdSyntAnalyzer::SetMarkedBlockStyle(const std::string& name) {
  TvdSyntaxFormat* const old = fSpecial[ssMarkedBlock].Style;
  SetSpecialStyle(ssMarkedBlock, name);
  if (!DefinitionLoading() && fSpecial[ssMarkedBlock].Style != old) {
    UpdateClients();
    Change();
  }
}

void TvdSyntAnalyzer::SetSkipSpaces(bool value) {
  if (fSkipSpaces == value) return;
  fSkipSpaces = value;
  ClearClientContents();
}

void TvdSyntAnalyzer::SetParseEndOfLine(bool value) {
  if (fParseEndOfLine == value) return;
  fParseEndOfLine = value;
  ClearClientContents();
}

void TvdSyntAnalyzer::SetAlwaysSyncBlockAnal(bool value) {
  fAlwaysSyncBlockAnal = value;
  // Only a cached bamIdle answer contradicts the new setting. With bamUnknown or bamSync there is
  // nothing to drop.
  if (value && fBlockAnalysisMode == bamIdle) {
    ResetBlockAnalysisMode();
    ClearClientContents();
  }
}

// --- change propagation ---

void TvdSyntAnalyzer::FormatsChanged(TSyntCollectionItem* item) {
  ClearClientContents();
  // Without an item there is no telling which format went away, so every style reference held here
  // or by a rule is checked against the collection.
  if (!item) {
    auto keep = [this](TvdSyntaxFormat* style) { return fFormats.ValidItem(style) ? style : nullptr; };
    for (TSpecialStyleRef& ref : fSpecial) ref.Style = keep(ref.Style);
    for (int i = 0; i < fBlockRules.Count(); ++i) {
      TvdTagBlockCondition* rule = fBlockRules.Items(i);
      if (!fFormats.ValidItem(rule->Style())) rule->SetStyle(nullptr);
      if (!fFormats.ValidItem(rule->TreeItemStyleObj()) && rule->TreeItemStyleObj()) rule->SetTreeItemStyleObj(nullptr);
      if (!fFormats.ValidItem(rule->TreeGroupStyleObj()) && rule->TreeGroupStyleObj())
        rule->SetTreeGroupStyleObj(nullptr);
    }
    for (int i = 0; i < fTokenRules.Count(); ++i)
      if (!fFormats.ValidItem(fTokenRules.Items(i)->Style())) fTokenRules.Items(i)->SetStyle(nullptr);
    for (int i = 0; i < fSubAnalyzers.Count(); ++i)
      if (!fFormats.ValidItem(fSubAnalyzers.Items(i)->Style())) fSubAnalyzers.Items(i)->SetStyle(nullptr);
  }
  Change();
}

void TvdSyntAnalyzer::BlockRulesChanged(TSyntCollectionItem* item) {
  // The cached tables hold raw rule pointers and have to be rebuilt before their next use.
  fSimpleTagRulesBuilt = false;
  // Rules that failed earlier get another try after an edit, and no pointer to a deleted rule
  // stays behind.
  fFailedBlockRules.clear();
  // The cached block-analysis mode depends on the block rules' state words.
  ResetBlockAnalysisMode();
  ClearClientContents();
  if (!item) {
    // Null counts as valid, so the setters below run only for references whose target has left the
    // collection.
    auto valid = [this](const TvdTagBlockCondition* rule) { return rule == nullptr || fBlockRules.ValidItem(rule); };
    for (int i = 0; i < fBlockRules.Count(); ++i) {
      TvdTagBlockCondition* rule = fBlockRules.Items(i);
      if (!valid(rule->Block())) rule->SetBlock(nullptr);
      if (!valid(rule->BlockEndCond())) rule->SetBlockEndCond(nullptr);
    }
    for (int i = 0; i < fTokenRules.Count(); ++i)
      if (!valid(fTokenRules.Items(i)->Block())) fTokenRules.Items(i)->SetBlock(nullptr);
    for (int i = 0; i < fSubAnalyzers.Count(); ++i)
      if (!valid(fSubAnalyzers.Items(i)->Block())) fSubAnalyzers.Items(i)->SetBlock(nullptr);
  }
  Change();
}

void TvdSyntAnalyzer::RulesChanged() {
  // The dispatch table points at token rules. Sub-lexer rule changes arrive here too and rebuild
  // it as well.
  fDispatchBuilt = false;
  ResetBlockAnalysisMode();
  ClearClientContents();
  Change();
}

void TvdSyntAnalyzer::ClearClientContents() {
  if (fCopying) return;
  // Stops endless recursion when definitions embed each other: if A and B are each other's
  // masters, A clears B, B calls A, and A returns at once.
  fCopying = true;
  for (TvdSyntClientLink* client : fClients) client->ClearClientResults();
  for (TvdSyntAnalyzer* master : fMasters) master->ClearClientContents();
  fCopying = false;
  // The flag must be down by now or this call would do nothing. Each master also ends its own
  // clear this way, so for a sub-lexer S with one master M, the clients of M are cleared once but
  // get ClientFormatChanged twice.
  UpdateClients();
}

void TvdSyntAnalyzer::UpdateClients() {
  if (fCopying) return;
  fCopying = true;
  for (TvdSyntClientLink* client : fClients) client->ClientFormatChanged();
  for (TvdSyntAnalyzer* master : fMasters) master->UpdateClients();
  fCopying = false;
}

void TvdSyntAnalyzer::AddClientLink(TvdSyntClientLink* client) {
  if (client && std::find(fClients.begin(), fClients.end(), client) == fClients.end()) fClients.push_back(client);
}

void TvdSyntAnalyzer::RemoveClientLink(TvdSyntClientLink* client) { std::erase(fClients, client); }

void TvdSyntAnalyzer::AddMasterLexer(TvdSyntAnalyzer* other) {
  // A definition in its own list would only call itself during propagation.
  if (!other || other == this) return;
  if (std::find(fMasters.begin(), fMasters.end(), other) == fMasters.end()) fMasters.push_back(other);
}

void TvdSyntAnalyzer::RemoveMasterLexer(TvdSyntAnalyzer* other) { std::erase(fMasters, other); }

void TvdSyntAnalyzer::SubLexerGone(TvdSyntAnalyzer* other) {
  for (int i = 0; i < fSubAnalyzers.Count(); ++i) {
    TvdSubAnalyzerRule* rule = fSubAnalyzers.Items(i);
    // DropSyntAnalyzer just nulls the pointer. SetSyntAnalyzer would call back into the dying
    // definition's masters list while its destructor is running.
    if (rule->SyntAnalyzer() == other) rule->DropSyntAnalyzer();
  }
  // The dying definition may itself have been a master of this one.
  std::erase(fMasters, other);
  ResetBlockAnalysisMode();
}

void TvdSyntAnalyzer::ResetBlockAnalysisMode() {
  // Also ends the recursion in a cycle, since the mode is set to bamUnknown before the masters are
  // visited.
  if (fBlockAnalysisMode == bamUnknown) return;
  fBlockAnalysisMode = bamUnknown;
  // A master's answer includes this definition's.
  for (TvdSyntAnalyzer* master : fMasters) master->ResetBlockAnalysisMode();
}

// --- loading and copying ---

void TvdSyntAnalyzer::Loaded() {
  fDispatchBuilt = false;
  fSimpleTagRulesBuilt = false;
  for (TSpecialStyleRef& ref : fSpecial) {
    // A style with no stored name becomes null, and that includes the marked block style made by
    // the constructor. The names are used up here, so a second call without a new load would null
    // all special styles.
    ref.Style = ref.NameLoading.empty() ? nullptr : fFormats.ItemByName(ref.NameLoading);
    ref.NameLoading.clear();
  }
  fFormats.Loaded();
  fBlockRules.Loaded();
  fTokenRules.Loaded();
  fSubAnalyzers.Loaded();
  ResolveGrammaRules();
  fBlockAnalysisMode = bamUnknown;
  ResetBlockAnalysisMode();
  // The mode is already bamUnknown at this point, so ResetBlockAnalysisMode returns before its own
  // loop and the masters have to be reached directly.
  for (TvdSyntAnalyzer* master : fMasters) master->ResetBlockAnalysisMode();
}

void TvdSyntAnalyzer::Assign(const TvdSyntAnalyzer& source) {
  if (&source == this) return;
  // Keeps clients from being cleared once per copied collection. Change has no such guard, so
  // OnChange can still fire while the copy is incomplete.
  fCopying = true;
  try {
    fAlwaysSyncBlockAnal = source.fAlwaysSyncBlockAnal;
    fExtentions = source.fExtentions;
    fLexerName = source.fLexerName;
    fSkipSpaces = source.fSkipSpaces;
    fSampleText = source.fSampleText;
    fFullRefreshSize = source.fFullRefreshSize;
    fFormats.Assign(source.fFormats);
    // The styles are matched by name among the formats just copied, so these calls must follow
    // fFormats.Assign. Copying the pointers would tie this definition to the source's formats.
    SetSpecialStyle(ssMarkedBlock, source.MarkedBlockStyle());
    SetSpecialStyle(ssSearchMatch, source.SearchMatchStyle());
    SetSpecialStyle(ssCurrentLine, source.CurrentLineStyle());
    SetSpecialStyle(ssDefault, source.DefaultStyleName());
    SetSpecialStyle(ssCollapse, source.CollapseStyleName());
    fBlockRules.Assign(source.fBlockRules);
    fTokenRules.Assign(source.fTokenRules);
    fCodeTemplates.Assign(source.fCodeTemplates);
    fSubAnalyzers.Assign(source.fSubAnalyzers);
    fTokenTypeNames = source.fTokenTypeNames;
    fNotes = source.fNotes;
    fInternal = source.fInternal;
    fGramma->Assign(*source.fGramma);
    fRestartFromLineStart = source.fRestartFromLineStart;
    fParseEndOfLine = source.fParseEndOfLine;
    fLineComment = source.fLineComment;
    fIdleAppendDelayInit = source.fIdleAppendDelayInit;
    fIdleAppendDelay = source.fIdleAppendDelay;
    // All block rules exist now, so references to later rules resolve.
    for (int i = 0; i < fBlockRules.Count() && i < source.fBlockRules.Count(); ++i) {
      fBlockRules.Items(i)->SetBlockEnd(source.fBlockRules.Items(i)->BlockEnd());
      fBlockRules.Items(i)->SetBlockName(source.fBlockRules.Items(i)->BlockName());
    }
    ResolveGrammaRules();
    fBlockAnalysisMode = bamUnknown;
  } catch (...) {
    // Lowered before the clear, which would otherwise be skipped, and the definition would stay
    // mute after the exception. Clients are cleared even on failure because some rules may already
    // have been replaced.
    fCopying = false;
    ClearClientContents();
    throw;
  }
  fCopying = false;
  ClearClientContents();
  UpdateClients();
}

}  // namespace palimpa
