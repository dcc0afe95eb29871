// The grammar of a lexer: named rules of branches of items, read from a
// small text syntax, and matched backwards over the tokens that end at a
// given token. A block rule naming a grammar rule fires only where it matches.
//
//   Rule   = Branch { "|" Branch } ";"     (";" may be left out before "Name =")
//   Item   = "text" | 'text' | <TypeName> | Name | "(" Branches ")"  [+ ? *]
//   comments: // to the line end, /* ... */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lexer/token_holder.h"
#include "text/string_buffer.h"

namespace palimpa {

class TParserRule;
class TParserRuleBranch;

class TParserRuleItem {
 public:
  // 0 "text" exact, 1 'text' ignoring ASCII case, 2 <token type>, 3 a rule.
  uint8_t ItemType = 0;
  std::string Terminal;         // UTF-8: the quoted text, type name or rule name
  std::u16string TerminalText;  // Terminal as UTF-16, for comparing tokens
  int32_t TokenType = -1;       // type 2: index in the token type names
  TParserRule* Rule = nullptr;  // type 3: the rule referred to
  TParserRuleBranch* Branch = nullptr;
  int32_t RepMin = 1;
  int32_t RepMax = 1;  // -1: unlimited
  bool IsSubRule = false;
  std::unique_ptr<TParserRule> SubRule;  // owned anonymous rule when IsSubRule
};

class TParserRuleBranch {
 public:
  std::vector<std::unique_ptr<TParserRuleItem>> Items;
  TParserRule* Rule = nullptr;
};

class TParserRule {
 public:
  std::vector<std::unique_ptr<TParserRuleBranch>> Branches;
  std::string Name;  // empty for a sub-rule
  int32_t Index = 0;
};

class TGrammaAnalyzer {
 public:
  // Nesting of rule matches beyond which a match counts as failed (deeply
  // recursive rules over long token runs would exhaust the stack).
  static constexpr int cMaxMatchDepth = 1000;

  TGrammaAnalyzer();
  ~TGrammaAnalyzer();
  TGrammaAnalyzer(const TGrammaAnalyzer&) = delete;
  TGrammaAnalyzer& operator=(const TGrammaAnalyzer&) = delete;

  void Clear();
  std::u16string Gramma() const { return FText.Text(); }
  void SetGramma(std::u16string_view AText);
  virtual void Changed();
  void Assign(const TGrammaAnalyzer& ASource) { SetGramma(ASource.Gramma()); }

  std::function<void(TGrammaAnalyzer&)> OnChange;

  int RuleCount() const { return static_cast<int>(FRules.size()); }
  TParserRule* Rules(int AIndex) const { return FRules[static_cast<size_t>(AIndex)].get(); }
  TParserRule* Root() const { return FRoot; }
  TParserRule* Skip() const { return FSkip; }
  // First rule of that name, ASCII case ignored; nil for "" or none.
  TParserRule* ParserRuleByName(std::string_view AName) const;

  // Rebuilds the rules from the text; always true.
  bool CompileGrammar(const std::vector<std::string>& ATokenTypeNames);

  // Index of the first token (in text order) of a match of ARule that ends at
  // token ATokenIdx, -1 when it does not match there. Raises
  // std::runtime_error "Circular stack" when a rule reaches itself without
  // consuming a token.
  int TestRule(int ATokenIdx, TParserRule* ARule, const TTokenHolder& AClient) const;

 private:
  std::vector<std::unique_ptr<TParserRule>> FRules;
  TKwStringBuffer FText;
  TParserRule* FRoot = nullptr;
  TParserRule* FSkip = nullptr;
};

}  // namespace palimpa
