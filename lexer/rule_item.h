// The common base of token rules, block rules and sub-lexer rules: the style
// a rule paints with, the block in whose ranges it is active, and the parser
// state bits it tests and changes.
#pragma once

#include <cstdint>
#include <string>

#include "lexer/syntax_format.h"

namespace palimpa {

class TvdTagBlockCondition;

class TRuleCollectionItem : public TSyntCollectionItem {
 public:
  using TSyntCollectionItem::TSyntCollectionItem;

  void AssignTo(TSyntCollectionItem& dest) const override;
  // Resolves the style and block names stored while loading.
  void Loaded() override;

  // While the definition loads these store the name only; otherwise they
  // look it up (a name that is not found gives nil) and report a change.
  std::string StyleName() const;
  void SetStyleName(const std::string& name);
  std::string BlockName() const;
  void SetBlockName(const std::string& name);

  TvdSyntaxFormat* Style() const { return fStyle; }
  void SetStyle(TvdSyntaxFormat* style);
  TvdTagBlockCondition* Block() const { return fBlock; }
  void SetBlock(TvdTagBlockCondition* block);

  bool StrictParent() const { return fStrictParent; }
  void SetStrictParent(bool value);
  bool NotParent() const { return fNotParent; }
  void SetNotParent(bool value);
  bool AlwaysEnabled() const { return fAlwaysEnabled; }
  void SetAlwaysEnabled(bool value);
  int32_t StatesAbsent() const { return fStatesAbsent; }
  void SetStatesAbsent(int32_t value);
  int32_t StatesAdd() const { return fStatesAdd; }
  void SetStatesAdd(int32_t value);
  int32_t StatesRemove() const { return fStatesRemove; }
  void SetStatesRemove(int32_t value);
  int32_t StatesPresent() const { return fStatesPresent; }
  void SetStatesPresent(int32_t value);

 protected:
  // Helpers for name-resolved references of derived rules.
  TvdSyntaxFormat* FindStyle(const std::string& name) const;
  TvdTagBlockCondition* FindBlock(const std::string& name) const;

 private:
  std::string fStyleNameLoading;
  std::string fBlockNameLoading;
  TvdSyntaxFormat* fStyle = nullptr;
  TvdTagBlockCondition* fBlock = nullptr;
  bool fStrictParent = false;
  bool fNotParent = false;
  bool fAlwaysEnabled = false;
  int32_t fStatesAbsent = 0;
  int32_t fStatesAdd = 0;
  int32_t fStatesRemove = 0;
  int32_t fStatesPresent = 0;
};

}  // namespace palimpa
