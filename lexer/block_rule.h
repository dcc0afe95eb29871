// Block rules and their conditions. A block rule fires when its conditions
// match the tokens backward from the newest one; it then recolours a token
// (tag detect), marks a line separator, or opens or closes a text range.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexer/rule_item.h"
#include "lexer/tag_set.h"
#include "text/flat_text_view.h"

namespace palimpa {

class TvdRegExpr;
class TzStringList;
class TvdParserResults;
class TvdClientSyntAnalyzer;
class TParserRule;
class TvdTagBlockCondition;
struct TvdSyntToken;

enum TvdTagConditionType : uint8_t { tcEqual, tcNotEqual, tcMask, tcSkip, tcStrictMask };
enum TvdTagBlockType : uint8_t { btTagDetect, btLineBreak, btRangeStart, btRangeEnd };
enum TvdLineBreakPos : uint8_t { lbTop, lbBottom };
enum TvdDynamicHighlight : uint8_t { dhNone, dhBound, dhRangeNoBound, dhRange };
enum TvdHighlightPos : uint8_t { cpAny, cpBound, cpBoundTag, cpRange, cpBoundTagBegin, cpOutOfRange };
enum TvdAutoCloseMode : uint8_t { acmDisabled, acmCloseNearest, acmCloseOpened };

class TvdConditionCollection;

class TvdSingleTagCondition {
 public:
  explicit TvdSingleTagCondition(TvdConditionCollection* collection);
  ~TvdSingleTagCondition();
  TvdSingleTagCondition(const TvdSingleTagCondition&) = delete;
  TvdSingleTagCondition& operator=(const TvdSingleTagCondition&) = delete;

  // The tags (UTF-8): sorted, without duplicates, blank as delimiter,
  // compared case-sensitively unless IgnoreCase.
  const TzStringList& TagList() const { return *fTags; }
  // Adds each given string whole (a file's list items, a copied list).
  void SetTags(const std::vector<std::string>& tags);
  // Fills the list from a text split at blanks and control characters.
  void SetTagListText(std::string_view text);

  TvdTagConditionType CondType() const { return fCondType; }
  void SetCondType(TvdTagConditionType value);
  // Bit n stands for token type n; 0 means any type.
  uint32_t TokenTypes() const { return fTokenTypes; }
  void SetTokenTypes(uint32_t value);
  bool IgnoreCase() const { return fIgnoreCase; }
  void SetIgnoreCase(bool value);

  void AssignTo(TvdSingleTagCondition& dest) const;

  // Does the condition accept `token` of the text `source`.
  bool CheckToken(const TKwFlatTextView& source, const TvdSyntToken& token) const;
  // The same for a token given by its type and text (tests, grammar code).
  bool CheckTokenText(std::u16string_view text, int32_t tokenType) const;
  // For a tcEqual condition: false when the token text cannot be one of the
  // tags, so that CheckTokenText would reject it (true: decide by it).
  bool MayEqualText(std::u16string_view text) const {
    // Text that trimming would change takes the full test.
    if (fLookup.Empty() || text.empty() || text.front() < 0x21 || text.back() < 0x21) return true;
    return fLookup.MayContain(text.size(), text.front(), fIgnoreCase);
  }

 private:
  void Changed();
  void RebuildLookup();
  bool LookUp(std::u16string_view text) const;
  bool MatchesMask(std::u16string_view text) const;

  TvdConditionCollection* fCollection;
  std::unique_ptr<TzStringList> fTags;
  // fTags as UTF-16, ASCII-folded to upper case when IgnoreCase is set.
  TvdTagSet fLookup;
  // One compiled expression per tag for the mask kinds, built on first use.
  mutable std::vector<std::unique_ptr<TvdRegExpr>> fMasks;
  mutable bool fMasksBuilt = false;
  TvdTagConditionType fCondType = tcEqual;
  uint32_t fTokenTypes = 0;
  bool fIgnoreCase = false;
};

class TvdConditionCollection {
 public:
  explicit TvdConditionCollection(TvdTagBlockCondition* owner) : fOwner(owner) {}
  ~TvdConditionCollection();

  TvdTagBlockCondition* Owner() const { return fOwner; }
  int Count() const { return static_cast<int>(fItems.size()); }
  TvdSingleTagCondition* Items(int index) const;
  // Items without the range check, for 0 <= index < Count().
  const TvdSingleTagCondition& At(int index) const { return *fItems[static_cast<size_t>(index)]; }
  TvdSingleTagCondition* Add();
  void Delete(int index);
  void Clear();
  void Assign(const TvdConditionCollection& source);

 private:
  friend class TvdSingleTagCondition;
  void Changed();

  TvdTagBlockCondition* fOwner;
  std::vector<std::unique_ptr<TvdSingleTagCondition>> fItems;
};

class TvdTagBlockCondition : public TRuleCollectionItem {
 public:
  using TOnBlockCheck = std::function<void(TvdTagBlockCondition& sender, TvdClientSyntAnalyzer& client,
                                           const TKwFlatTextView& text, int32_t& refIdx, bool& accept)>;

  explicit TvdTagBlockCondition(TSyntCollection* collection);
  ~TvdTagBlockCondition() override;

  std::string GetItemBaseName() const override { return "Tag block rule"; }
  void AssignTo(TSyntCollectionItem& dest) const override;
  // Resolves BlockEnd and the tree styles stored while loading.
  void Loaded() override;

  TvdTagBlockType BlockType() const { return fBlockType; }
  // btTagDetect and btLineBreak also reset BlockOffset and BlockEnd.
  void SetBlockType(TvdTagBlockType value);
  TvdConditionCollection& ConditionList() { return fConditions; }
  const TvdConditionCollection& ConditionList() const { return fConditions; }
  int32_t IdentIndex() const { return fIdentIndex; }
  void SetIdentIndex(int32_t value);
  TvdLineBreakPos LinePos() const { return fLinePos; }
  void SetLinePos(TvdLineBreakPos value);
  int32_t BlockOffset() const { return fBlockOffset; }
  void SetBlockOffset(int32_t value);
  std::string BlockEnd() const;
  void SetBlockEnd(const std::string& name);
  TvdTagBlockCondition* BlockEndCond() const { return fBlockEnd; }
  void SetBlockEndCond(TvdTagBlockCondition* rule);
  bool EndOfTextClose() const { return fEndOfTextClose; }
  void SetEndOfTextClose(bool value);
  bool NotCollapsed() const { return fNotCollapsed; }
  void SetNotCollapsed(bool value);
  bool SameIdent() const { return fSameIdent; }
  void SetSameIdent(bool value);
  bool Highlight() const { return fHighlight; }
  void SetHighlight(bool value);
  bool InvertColors() const { return fInvertColors; }
  void SetInvertColors(bool value);
  bool DisplayInTree() const { return fDisplayInTree; }
  void SetDisplayInTree(bool value);
  const std::u16string& NameFmt() const { return fNameFmt; }
  void SetNameFmt(const std::u16string& value);
  const std::u16string& GroupFmt() const { return fGroupFmt; }
  void SetGroupFmt(const std::u16string& value);
  bool RefToCondEnd() const { return fRefToCondEnd; }
  void SetRefToCondEnd(bool value);
  TvdDynamicHighlight DynHighlight() const { return fDynHighlight; }
  void SetDynHighlight(TvdDynamicHighlight value);
  TvdHighlightPos HighlightPos() const { return fHighlightPos; }
  void SetHighlightPos(TvdHighlightPos value);
  bool DynSelectMin() const { return fDynSelectMin; }
  void SetDynSelectMin(bool value);
  bool CancelNextRules() const { return fCancelNextRules; }
  void SetCancelNextRules(bool value);
  bool DrawStaple() const { return fDrawStaple; }
  void SetDrawStaple(bool value);
  // 20: ranges of the rule close by indentation at the end of parsing.
  int32_t GroupIndex() const { return fGroupIndex; }
  void SetGroupIndex(int32_t value);
  const std::u16string& CollapseFmt() const { return fCollapseFmt; }
  void SetCollapseFmt(const std::u16string& value);
  bool SelfClose() const { return fSelfClose; }
  void SetSelfClose(bool value);
  bool NoEndRule() const { return fNoEndRule; }
  void SetNoEndRule(bool value);
  const std::string& GrammaRuleName() const { return fGrammaRuleName; }
  // Resolved at once through the definition's grammar.
  void SetGrammaRuleName(const std::string& value);
  TParserRule* GrammaRule() const { return fGrammaRule; }
  void SetGrammaRule(TParserRule* rule) { fGrammaRule = rule; }
  // Token type given by a tag-detect rule; -1 keeps the token's type.
  int32_t TokenType() const { return fTokenType; }
  void SetTokenType(int32_t value);
  std::string TreeItemStyle() const;
  void SetTreeItemStyle(const std::string& name);
  std::string TreeGroupStyle() const;
  void SetTreeGroupStyle(const std::string& name);
  TvdSyntaxFormat* TreeItemStyleObj() const { return fTreeItemStyle; }
  TvdSyntaxFormat* TreeGroupStyleObj() const { return fTreeGroupStyle; }
  void SetTreeItemStyleObj(TvdSyntaxFormat* style);
  void SetTreeGroupStyleObj(TvdSyntaxFormat* style);
  int32_t TreeItemImage() const { return fTreeItemImage; }
  void SetTreeItemImage(int32_t value);
  int32_t TreeGroupImage() const { return fTreeGroupImage; }
  void SetTreeGroupImage(int32_t value);
  const TvdPen& Pen() const { return fPen; }
  void SetPen(const TvdPen& pen);
  bool UseCustomPen() const { return fUseCustomPen; }
  void SetUseCustomPen(bool value);
  bool IgnoreAsParent() const { return fIgnoreAsParent; }
  void SetIgnoreAsParent(bool value);
  TvdAutoCloseMode AutoCloseMode() const { return fAutoCloseMode; }
  void SetAutoCloseMode(TvdAutoCloseMode value);
  const std::u16string& AutoCloseText() const { return fAutoCloseText; }
  // CR LF alone stores the empty string.
  void SetAutoCloseText(const std::u16string& value);

  TOnBlockCheck OnBlockCheck;
  // Handler name read from a lexer file: kept as text, never bound to code.
  std::string OnBlockCheckName;

  // 0 with RefToCondEnd, else the largest of 0, -IdentIndex, -BlockOffset:
  // condition 0 looks at token N - 1 - shift so that tokens named by
  // negative indexes already exist.
  int32_t Shift() const {
    if (fRefToCondEnd) return 0;
    int32_t shift = 0;
    if (-fIdentIndex > shift) shift = -fIdentIndex;
    if (-fBlockOffset > shift) shift = -fBlockOffset;
    return shift;
  }
  // Matches the conditions backward over the first `n` tokens of `client`;
  // on success `refIdx` is the index of the token matched by the last one.
  bool CheckConditions(const TKwFlatTextView& source, const TvdParserResults& client, int32_t n, int32_t& refIdx) const;

  // The token types condition 0 accepts when it rejects every other type
  // (0 when it has no such limit): a cheap test before CheckConditions.
  uint32_t FirstConditionTypes() const;

  // Called by the condition list on any change of a condition.
  void ConditionsChanged() { Changed(); }

 private:
  TvdConditionCollection fConditions;
  TvdTagBlockType fBlockType = btRangeStart;
  int32_t fIdentIndex = 0;
  TvdLineBreakPos fLinePos = lbTop;
  int32_t fBlockOffset = 0;
  std::string fBlockEndLoading;
  TvdTagBlockCondition* fBlockEnd = nullptr;
  bool fEndOfTextClose = false;
  bool fNotCollapsed = false;
  bool fSameIdent = false;
  bool fHighlight = false;
  bool fInvertColors = false;
  bool fDisplayInTree = true;
  std::u16string fNameFmt;
  std::u16string fGroupFmt;
  bool fRefToCondEnd = false;
  TvdDynamicHighlight fDynHighlight = dhNone;
  TvdHighlightPos fHighlightPos = cpAny;
  bool fDynSelectMin = false;
  bool fCancelNextRules = false;
  bool fDrawStaple = false;
  int32_t fGroupIndex = 0;
  std::u16string fCollapseFmt;
  bool fSelfClose = false;
  bool fNoEndRule = false;
  std::string fGrammaRuleName;
  TParserRule* fGrammaRule = nullptr;
  int32_t fTokenType = -1;
  std::string fTreeItemStyleLoading;
  std::string fTreeGroupStyleLoading;
  TvdSyntaxFormat* fTreeItemStyle = nullptr;
  TvdSyntaxFormat* fTreeGroupStyle = nullptr;
  int32_t fTreeItemImage = -1;
  int32_t fTreeGroupImage = -1;
  TvdPen fPen;
  bool fUseCustomPen = false;
  bool fIgnoreAsParent = false;
  TvdAutoCloseMode fAutoCloseMode = acmDisabled;
  std::u16string fAutoCloseText;
};

using TvdBlockRuleCollection = TSyntCollectionOf<TvdTagBlockCondition>;

}  // namespace palimpa
