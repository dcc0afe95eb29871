// Rules' style and block references by name, the state words and copying.
#include "lexer/rule_item.h"

#include "lexer/synt_analyzer.h"

namespace palimpa {

// Gives null without an owner or for an empty name, so setting an empty name clears the reference
// once loading is over.
TvdSyntaxFormat* TRuleCollectionItem::FindStyle(const std::string& name) const {
  const TvdSyntAnalyzer* owner = SyntOwner();
  return owner && !name.empty() ? owner->Formats().ItemByName(name) : nullptr;
}

TvdTagBlockCondition* TRuleCollectionItem::FindBlock(const std::string& name) const {
  const TvdSyntAnalyzer* owner = SyntOwner();
  return owner && !name.empty() ? owner->BlockRules().ItemByName(name) : nullptr;
}

std::string TRuleCollectionItem::StyleName() const {
  // During loading the pointer is not resolved yet, so the pending name is the one to report.
  if (OwnerLoading()) return fStyleNameLoading;
  return fStyle ? fStyle->DisplayName() : std::string();
}

// Unlike SetStyle(), this reports a change even when the lookup yields the style already set.
void TRuleCollectionItem::SetStyleName(const std::string& name) {
  if (OwnerLoading()) {
    fStyleNameLoading = name;
    return;
  }
  fStyle = FindStyle(name);
  Changed();
}

std::string TRuleCollectionItem::BlockName() const {
  if (OwnerLoading()) return fBlockNameLoading;
  return fBlock ? fBlock->DisplayName() : std::string();
}

void TRuleCollectionItem::SetBlockName(const std::string& name) {
  if (OwnerLoading()) {
    fBlockNameLoading = name;
    return;
  }
  fBlock = FindBlock(name);
  Changed();
}

// Works on the pointer at once, even during loading, but a pending name still replaces it in
// Loaded().
void TRuleCollectionItem::SetStyle(TvdSyntaxFormat* style) {
  if (fStyle == style) return;
  fStyle = style;
  Changed();
}

void TRuleCollectionItem::SetBlock(TvdTagBlockCondition* block) {
  if (fBlock == block) return;
  fBlock = block;
  Changed();
}

// Resolves through the owner's lists, so these must be filled first. An empty pending name leaves
// its pointer alone, and clearing both names makes a repeated call harmless to the references.
void TRuleCollectionItem::Loaded() {
  if (!fStyleNameLoading.empty()) fStyle = FindStyle(fStyleNameLoading);
  if (!fBlockNameLoading.empty()) fBlock = FindBlock(fBlockNameLoading);
  fStyleNameLoading.clear();
  fBlockNameLoading.clear();
}

// decltype gives each setter its field's own type, bool or int32_t, to match the header's
// declarations. An equal value returns early without reporting a change.
#define PALIMPA_RULE_SETTER(Name, field)                       \
  void TRuleCollectionItem::Set##Name(decltype(field) value) { \
    if (field == value) return;                                \
    field = value;                                             \
    Changed();                                                 \
  }

PALIMPA_RULE_SETTER(StrictParent, fStrictParent)
PALIMPA_RULE_SETTER(NotParent, fNotParent)
PALIMPA_RULE_SETTER(AlwaysEnabled, fAlwaysEnabled)
PALIMPA_RULE_SETTER(StatesAbsent, fStatesAbsent)
PALIMPA_RULE_SETTER(StatesAdd, fStatesAdd)
PALIMPA_RULE_SETTER(StatesRemove, fStatesRemove)
PALIMPA_RULE_SETTER(StatesPresent, fStatesPresent)
#undef PALIMPA_RULE_SETTER

void TRuleCollectionItem::AssignTo(TSyntCollectionItem& dest) const {
  TSyntCollectionItem::AssignTo(dest);
  // An item that is not a rule receives the base part only.
  auto* rule = dynamic_cast<TRuleCollectionItem*>(&dest);
  if (!rule) return;
  // Names are resolved in the destination's definition.
  rule->SetStyleName(StyleName());
  // A name unknown to the destination leaves a null reference there. If the destination is still
  // loading, the name just waits for its Loaded().
  rule->SetBlockName(BlockName());
  rule->SetStrictParent(fStrictParent);
  rule->SetNotParent(fNotParent);
  rule->SetAlwaysEnabled(fAlwaysEnabled);
  rule->SetStatesAbsent(fStatesAbsent);
  rule->SetStatesAdd(fStatesAdd);
  rule->SetStatesRemove(fStatesRemove);
  rule->SetStatesPresent(fStatesPresent);
}

}  // namespace palimpa
