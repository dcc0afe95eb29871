// Sub-lexer rules: another lexer definition takes over the text between a
// start match and an end match (script inside markup, for example).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lexer/rule_item.h"
#include "text/flat_text_view.h"

namespace palimpa {

class TvdRegExpr;

class TvdSubAnalyzerRule : public TRuleCollectionItem {
 public:
  explicit TvdSubAnalyzerRule(TSyntCollection* collection);
  ~TvdSubAnalyzerRule() override;

  std::string GetItemBaseName() const override { return "Sub lexer rule"; }
  void AssignTo(TSyntCollectionItem& dest) const override;

  // UTF-8 in the model and in lexer files; the expressions hold UTF-16.
  std::string StartExpression() const;
  void SetStartExpression(const std::string& value);
  std::string EndExpression() const;
  void SetEndExpression(const std::string& value);

  TvdSyntAnalyzer* SyntAnalyzer() const { return fSyntAnalyzer; }
  // Keeps the masters lists of the old and the new sub-lexer up to date.
  void SetSyntAnalyzer(TvdSyntAnalyzer* value);
  // Component name of the sub-lexer as read from a file while it is not
  // linked yet (the file named a definition that was not loaded).
  const std::string& SyntAnalyzerName() const { return fSyntAnalyzerName; }
  void SetSyntAnalyzerName(const std::string& name) { fSyntAnalyzerName = name; }

  bool FromTextBegin() const { return fFromTextBegin; }
  void SetFromTextBegin(bool value);
  bool ToTextEnd() const { return fToTextEnd; }
  void SetToTextEnd(bool value);
  bool IncludeBounds() const { return fIncludeBounds; }
  void SetIncludeBounds(bool value);

  // Length of the start or end match at the 1-based index `pos`; 0 when
  // there is none or on any error.
  int32_t MatchStart(const TKwFlatTextView& source, int32_t pos) const;
  int32_t MatchEnd(const TKwFlatTextView& source, int32_t pos) const;

 private:
  // Called by the definition when the referenced sub-lexer goes away.
  friend class TvdSyntAnalyzer;
  void DropSyntAnalyzer() { fSyntAnalyzer = nullptr; }

  std::unique_ptr<TvdRegExpr> fStartRegExpr;
  std::unique_ptr<TvdRegExpr> fEndRegExpr;
  TvdSyntAnalyzer* fSyntAnalyzer = nullptr;
  std::string fSyntAnalyzerName;
  bool fFromTextBegin = false;
  bool fToTextEnd = false;
  bool fIncludeBounds = false;
};

using TvdSubAnalyzerRules = TSyntCollectionOf<TvdSubAnalyzerRule>;

}  // namespace palimpa
