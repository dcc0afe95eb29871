// Block rules and their conditions: properties, tag lists, name-resolved
// references and copying. Matching lives in block_rule_matching.cpp.
#include "lexer/block_rule.h"

#include "lexer/lexer_regexpr.h"
#include "lexer/sorted_lists.h"
#include "lexer/synt_analyzer.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Holds the editable side of block rules: setters store a value and report it, while references to
// other rules, styles and grammar rules are resolved from names. A change in a condition travels
// from the condition to its collection and on to the owning rule, which passes it to its own
// change notice. Each condition keeps its tag list and a UTF-16 lookup built from it, and the two
// must be rebuilt together. While the owner is loading, block end and tree style names are only
// stored, and Loaded turns them into pointers afterwards. Copying a rule goes through the setters,
// so names are looked up again on the destination's side.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

// --- TvdSingleTagCondition ---

TvdSingleTagCondition::TvdSingleTagCondition(TvdConditionCollection* collection)
    : fCollection(collection), fTags(std::make_unique<TzStringList>()) {
  fTags->Delimiter = ' ';
  fTags->Duplicates = dupIgnore;
  fTags->SetCaseSensitive(true);
  fTags->SetSorted(true);
}

// Defined here because the header only forward-declares the list and expression types, and
// unique_ptr needs them complete to delete them.
TvdSingleTagCondition::~TvdSingleTagCondition() = default;

// A condition built with a null collection stands alone and reports to nobody.
void TvdSingleTagCondition::Changed() {
  if (fCollection) fCollection->Changed();
}

// Must run after each change of fTags or fIgnoreCase, since the lookup holds folded copies of the
// tags. With IgnoreCase the tag "begin" is stored as "BEGIN" ('b' is 98, 98 - 32 = 66 is 'B'),
// while letters outside ASCII keep their case.
void TvdSingleTagCondition::RebuildLookup() {
  fLookup.Clear();
  for (const std::string& tag : fTags->Items()) {
    std::u16string key = Utf8ToUtf16(tag);
    if (fIgnoreCase)
      for (char16_t& c : key) c = AsciiUpper(c);
    fLookup.Insert(std::move(key));
  }
  // The compiled expressions belong to the former tags; dropping them and the flag together makes
  // the next mask test build them anew.
  fMasks.clear();
  fMasksBuilt = false;
}

// The lookup is rebuilt before Changed, so whoever is notified already finds it in step with the
// tags.
void TvdSingleTagCondition::SetTags(const std::vector<std::string>& tags) {
  fTags->Clear();
  for (const std::string& tag : tags) fTags->Add(tag);
  RebuildLookup();
  Changed();
}

void TvdSingleTagCondition::SetTagListText(std::string_view text) {
  fTags->SetDelimitedText(text);
  RebuildLookup();
  Changed();
}

void TvdSingleTagCondition::SetCondType(TvdTagConditionType value) {
  fCondType = value;
  Changed();
}

// For example, accepting types 1 and 3 takes the value 2 + 8 = 10.
void TvdSingleTagCondition::SetTokenTypes(uint32_t value) {
  fTokenTypes = value;
  Changed();
}

// The list's comparison and the folding of the lookup keys both depend on this flag, so both are
// switched before the change is reported.
void TvdSingleTagCondition::SetIgnoreCase(bool value) {
  fIgnoreCase = value;
  fTags->SetCaseSensitive(!value);
  RebuildLookup();
  Changed();
}

// The fields are written directly and SetTags comes last, so the destination rebuilds its lookup
// and reports once. Case sensitivity has to be set before the tags are added, because the list
// compares them as they come in.
void TvdSingleTagCondition::AssignTo(TvdSingleTagCondition& dest) const {
  dest.fCondType = fCondType;
  dest.fTokenTypes = fTokenTypes;
  dest.fIgnoreCase = fIgnoreCase;
  dest.fTags->SetCaseSensitive(!fIgnoreCase);
  // Items are copied whole: a tag read with a blank inside stays one tag.
  dest.SetTags(fTags->Items());
}

// --- TvdConditionCollection ---

TvdConditionCollection::~TvdConditionCollection() {
  // With the owner unset first, a Changed call during teardown stops here and does not reach a
  // rule that is itself being destroyed.
  fOwner = nullptr;
  fItems.clear();
}

// The collection keeps ownership. The pointer survives additions, as the vector holds pointers,
// but not the removal of its condition.
TvdSingleTagCondition* TvdConditionCollection::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fItems[static_cast<size_t>(index)].get();
}

// The change is reported while the new condition still has its defaults (tcEqual, no tags, any
// type); filling it in reports again.
TvdSingleTagCondition* TvdConditionCollection::Add() {
  fItems.push_back(std::make_unique<TvdSingleTagCondition>(this));
  Changed();
  return fItems.back().get();
}

void TvdConditionCollection::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  fItems.erase(fItems.begin() + index);
  Changed();
}

void TvdConditionCollection::Clear() {
  if (fItems.empty()) return;
  fItems.clear();
  Changed();
}

void TvdConditionCollection::Assign(const TvdConditionCollection& source) {
  // Without this test, assigning a collection to itself would clear the source before it is
  // copied.
  if (&source == this) return;
  fItems.clear();
  for (const auto& cond : source.fItems) {
    fItems.push_back(std::make_unique<TvdSingleTagCondition>(this));
    // Each copied condition reports through its SetTags while the list is still being filled:
    // three conditions give three notices, and the closing Changed a fourth. That last one also
    // covers an empty source.
    cond->AssignTo(*fItems.back());
  }
  Changed();
}

void TvdConditionCollection::Changed() {
  if (fOwner) fOwner->ConditionsChanged();
}

// --- TvdTagBlockCondition ---

TvdTagBlockCondition::TvdTagBlockCondition(TSyntCollection* collection)
    : TRuleCollectionItem(collection), fConditions(this) {}

TvdTagBlockCondition::~TvdTagBlockCondition() = default;

// The reset happens only at this call: an offset or block end set afterwards is kept, so callers
// set the type first.
void TvdTagBlockCondition::SetBlockType(TvdTagBlockType value) {
  fBlockType = value;
  if (value == btTagDetect || value == btLineBreak) {
    fBlockOffset = 0;
    fBlockEnd = nullptr;
    // A name still waiting from loading must go too, or Loaded would bring the block end back.
    fBlockEndLoading.clear();
  }
  Changed();
}

// Generates SetX for plain fields. decltype takes the parameter type from the field, so it has to
// agree with the declaration in the header. Setting an equal value reports nothing.
#define PALIMPA_BLOCK_SETTER(Name, field)                       \
  void TvdTagBlockCondition::Set##Name(decltype(field) value) { \
    if (field == value) return;                                 \
    field = value;                                              \
    Changed();                                                  \
  }

PALIMPA_BLOCK_SETTER(IdentIndex, fIdentIndex)
PALIMPA_BLOCK_SETTER(LinePos, fLinePos)
PALIMPA_BLOCK_SETTER(BlockOffset, fBlockOffset)
PALIMPA_BLOCK_SETTER(EndOfTextClose, fEndOfTextClose)
PALIMPA_BLOCK_SETTER(NotCollapsed, fNotCollapsed)
PALIMPA_BLOCK_SETTER(SameIdent, fSameIdent)
PALIMPA_BLOCK_SETTER(Highlight, fHighlight)
PALIMPA_BLOCK_SETTER(InvertColors, fInvertColors)
PALIMPA_BLOCK_SETTER(DisplayInTree, fDisplayInTree)
PALIMPA_BLOCK_SETTER(RefToCondEnd, fRefToCondEnd)
PALIMPA_BLOCK_SETTER(DynHighlight, fDynHighlight)
PALIMPA_BLOCK_SETTER(HighlightPos, fHighlightPos)
PALIMPA_BLOCK_SETTER(DynSelectMin, fDynSelectMin)
PALIMPA_BLOCK_SETTER(CancelNextRules, fCancelNextRules)
PALIMPA_BLOCK_SETTER(DrawStaple, fDrawStaple)
PALIMPA_BLOCK_SETTER(GroupIndex, fGroupIndex)
PALIMPA_BLOCK_SETTER(SelfClose, fSelfClose)
PALIMPA_BLOCK_SETTER(NoEndRule, fNoEndRule)
PALIMPA_BLOCK_SETTER(TokenType, fTokenType)
PALIMPA_BLOCK_SETTER(TreeItemImage, fTreeItemImage)
PALIMPA_BLOCK_SETTER(TreeGroupImage, fTreeGroupImage)
PALIMPA_BLOCK_SETTER(UseCustomPen, fUseCustomPen)
PALIMPA_BLOCK_SETTER(IgnoreAsParent, fIgnoreAsParent)
PALIMPA_BLOCK_SETTER(AutoCloseMode, fAutoCloseMode)
#undef PALIMPA_BLOCK_SETTER

void TvdTagBlockCondition::SetNameFmt(const std::u16string& value) {
  if (fNameFmt == value) return;
  fNameFmt = value;
  Changed();
}

void TvdTagBlockCondition::SetGroupFmt(const std::u16string& value) {
  if (fGroupFmt == value) return;
  fGroupFmt = value;
  Changed();
}

void TvdTagBlockCondition::SetCollapseFmt(const std::u16string& value) {
  if (fCollapseFmt == value) return;
  fCollapseFmt = value;
  Changed();
}

void TvdTagBlockCondition::SetAutoCloseText(const std::u16string& value) {
  // Only the exact text CR LF becomes empty; a line break followed by other text is stored as
  // given.
  const std::u16string stored = value == u"\r\n" ? std::u16string() : value;
  if (fAutoCloseText == stored) return;
  fAutoCloseText = stored;
  Changed();
}

// During loading this gives the stored name, later the display name of the resolved rule, or an
// empty string when there is none.
std::string TvdTagBlockCondition::BlockEnd() const {
  if (OwnerLoading()) return fBlockEndLoading;
  return fBlockEnd ? fBlockEnd->DisplayName() : std::string();
}

// While loading, the named rule may not exist yet, so the name waits for Loaded and fBlockEnd
// stays as it was.
void TvdTagBlockCondition::SetBlockEnd(const std::string& name) {
  if (OwnerLoading()) {
    fBlockEndLoading = name;
  } else {
    fBlockEnd = FindBlock(name);
  }
  Changed();
}

// Sets the pointer without touching a stored name; if one is pending, Loaded replaces this rule by
// the one looked up.
void TvdTagBlockCondition::SetBlockEndCond(TvdTagBlockCondition* rule) {
  fBlockEnd = rule;
  Changed();
}

std::string TvdTagBlockCondition::TreeItemStyle() const {
  if (OwnerLoading()) return fTreeItemStyleLoading;
  return fTreeItemStyle ? fTreeItemStyle->DisplayName() : std::string();
}

// Follows the same two stages as SetBlockEnd, with the lookup among styles.
void TvdTagBlockCondition::SetTreeItemStyle(const std::string& name) {
  if (OwnerLoading())
    fTreeItemStyleLoading = name;
  else
    fTreeItemStyle = FindStyle(name);
  Changed();
}

std::string TvdTagBlockCondition::TreeGroupStyle() const {
  if (OwnerLoading()) return fTreeGroupStyleLoading;
  return fTreeGroupStyle ? fTreeGroupStyle->DisplayName() : std::string();
}

void TvdTagBlockCondition::SetTreeGroupStyle(const std::string& name) {
  if (OwnerLoading())
    fTreeGroupStyleLoading = name;
  else
    fTreeGroupStyle = FindStyle(name);
  Changed();
}

void TvdTagBlockCondition::SetTreeItemStyleObj(TvdSyntaxFormat* style) {
  fTreeItemStyle = style;
  Changed();
}

void TvdTagBlockCondition::SetTreeGroupStyleObj(TvdSyntaxFormat* style) {
  fTreeGroupStyle = style;
  Changed();
}

void TvdTagBlockCondition::SetPen(const TvdPen& pen) {
  fPen = pen;
  Changed();
}

void TvdTagBlockCondition::SetGrammaRuleName(const std::string& value) {
  if (fGrammaRuleName == value) return;
  // The name is kept even without an owner, where the pointer becomes null. An equal name returned
  // above, so it triggers no new lookup.
  fGrammaRuleName = value;
  if (TvdSyntAnalyzer* owner = SyntOwner())
    fGrammaRule = owner->GrammaRuleByName(value);
  else
    fGrammaRule = nullptr;
  Changed();
}

// Writes the pointers directly, since the setters would merely store the names again if the owner
// still counted as loading. An empty name leaves its pointer alone.
void TvdTagBlockCondition::Loaded() {
  TRuleCollectionItem::Loaded();
  if (!fBlockEndLoading.empty()) fBlockEnd = FindBlock(fBlockEndLoading);
  if (!fTreeItemStyleLoading.empty()) fTreeItemStyle = FindStyle(fTreeItemStyleLoading);
  if (!fTreeGroupStyleLoading.empty()) fTreeGroupStyle = FindStyle(fTreeGroupStyleLoading);
  fBlockEndLoading.clear();
  fTreeItemStyleLoading.clear();
  fTreeGroupStyleLoading.clear();
}

void TvdTagBlockCondition::AssignTo(TSyntCollectionItem& dest) const {
  TRuleCollectionItem::AssignTo(dest);
  auto* rule = dynamic_cast<TvdTagBlockCondition*>(&dest);
  // A destination of another class receives just what the base class copies.
  if (!rule) return;
  // Must precede the offset and block end: for a btLineBreak source with offset 3, this call sets
  // 0 and SetBlockOffset then restores 3.
  rule->SetBlockType(fBlockType);
  rule->fConditions.Assign(fConditions);
  rule->SetIdentIndex(fIdentIndex);
  rule->SetLinePos(fLinePos);
  rule->SetBlockOffset(fBlockOffset);
  // Passed by name, not pointer, so the destination does its own lookup, or defers it to Loaded
  // while its owner is loading.
  rule->SetBlockEnd(BlockEnd());
  rule->SetEndOfTextClose(fEndOfTextClose);
  rule->SetNotCollapsed(fNotCollapsed);
  rule->SetSameIdent(fSameIdent);
  rule->SetHighlight(fHighlight);
  rule->SetInvertColors(fInvertColors);
  rule->SetDisplayInTree(fDisplayInTree);
  rule->SetNameFmt(fNameFmt);
  rule->SetGroupFmt(fGroupFmt);
  rule->SetRefToCondEnd(fRefToCondEnd);
  rule->SetDynHighlight(fDynHighlight);
  rule->SetHighlightPos(fHighlightPos);
  rule->SetDynSelectMin(fDynSelectMin);
  rule->SetCancelNextRules(fCancelNextRules);
  rule->SetDrawStaple(fDrawStaple);
  rule->SetGroupIndex(fGroupIndex);
  rule->SetCollapseFmt(fCollapseFmt);
  // The handler and its name are plain public members, so copying them reports no change of its
  // own.
  rule->OnBlockCheck = OnBlockCheck;
  rule->OnBlockCheckName = OnBlockCheckName;
  rule->SetSelfClose(fSelfClose);
  rule->SetNoEndRule(fNoEndRule);
  rule->SetGrammaRuleName(fGrammaRuleName);
  rule->SetTokenType(fTokenType);
  rule->SetTreeItemStyle(TreeItemStyle());
  rule->SetTreeGroupStyle(TreeGroupStyle());
  rule->SetTreeItemImage(fTreeItemImage);
  rule->SetTreeGroupImage(fTreeGroupImage);
  rule->SetPen(fPen);
  rule->SetUseCustomPen(fUseCustomPen);
  rule->SetIgnoreAsParent(fIgnoreAsParent);
  rule->SetAutoCloseMode(fAutoCloseMode);
  rule->SetAutoCloseText(fAutoCloseText);
}

}  // namespace palimpa
