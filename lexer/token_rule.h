// Token rules: a lexer regular expression tried at the current position, the
// token type it gives and the column limits where it may fire.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lexer/rule_item.h"
#include "text/flat_text_view.h"

namespace palimpa {

class TvdRegExpr;
class TvdParserResults;

class TvdTokenRule : public TRuleCollectionItem {
 public:
  // May change the match length (0: no token).
  using TOnMatchToken = std::function<void(TvdTokenRule& sender, TvdParserResults& client, const TKwFlatTextView& text,
                                           int32_t pos, int32_t& matchLen)>;

  explicit TvdTokenRule(TSyntCollection* collection);
  ~TvdTokenRule() override;

  std::string GetItemBaseName() const override { return "Token rule"; }
  void AssignTo(TSyntCollectionItem& dest) const override;
  // True when the expression does not compile to a non-empty pattern.
  bool IsInvalid() const override;

  int32_t TokenType() const { return fTokenType; }
  void SetTokenType(int32_t value);
  // The text as the expression stores it (comments removed).
  std::u16string Expression() const;
  // A compile error goes to the definition's error sink; the writer returns
  // normally and the rule then never matches.
  void SetExpression(const std::u16string& value);
  // 1-based column limits; 0 means no limit.
  int32_t ColumnFrom() const { return fColumnFrom; }
  void SetColumnFrom(int32_t value);
  int32_t ColumnTo() const { return fColumnTo; }
  void SetColumnTo(int32_t value);

  // Length of the match starting exactly at the 1-based index `pos` of
  // `source`, 0 when none (also on any error).
  int32_t Match(const TKwFlatTextView& source, int32_t pos) const;

  TOnMatchToken OnMatchToken;
  // Handler name read from a lexer file: kept as text, never bound to code.
  std::string OnMatchTokenName;

  TvdRegExpr& RegExpr() const { return *fRegExpr; }

 private:
  std::unique_ptr<TvdRegExpr> fRegExpr;
  int32_t fTokenType = 0;
  int32_t fColumnTo = 0;
  int32_t fColumnFrom = 0;
};

using TvdTokenRuleCollection = TSyntCollectionOf<TvdTokenRule>;

}  // namespace palimpa
