// Grammar rules: reading them from their text and matching them backwards.
#include "lexer/gramma_analyzer.h"

#include <stdexcept>

#include "lexer/lexer_regexpr.h"

namespace palimpa {

namespace {

// Turns grammar text into a tree of rules, branches and items, and matches those rules backwards
// over a document's tokens. SetGramma stores the text and reports the change; CompileGrammar then
// tokenizes it, reads rules until one fails, and resolves names in a second pass, since a rule may
// name one defined further down. TestRule needs that compiled tree: it starts a fresh matcher at
// the given token, which moves towards the first token while rule, branch and item matching call
// one another. A failed branch puts the position back, so the next branch starts from the same
// token.
std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 10000 + F400 + 200 = 1F600 (all hex), and the
      // extra increment steps over the second half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      // A surrogate without its partner has no valid UTF-8 form, so the replacement character
      // stands in for it.
      cp = 0xFFFD;
    }
    if (cp < 0x80)
      out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Folds a to z alone; any other unit has to be equal as it stands, so accented letters still
// differ by case.
bool SameAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x -= 32;
    if (y >= u'a' && y <= u'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool SameAsciiCase8(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

// Token kinds of the grammar text.
enum : int {
  gtComment = 0,
  gtDQuoted = 1,
  gtSQuoted = 2,
  gtAngled = 3,
  gtIdent = 4,
  gtEquals = 5,
  gtBar = 6,
  gtSemicolon = 7,
  gtRepeater = 8,
  gtOpen = 9,
  gtClose = 10,
};

struct TGrammaToken {
  int Type;
  std::u16string Text;
};

// Tokenizes the grammar text as a lexer with these token rules would, in
// this order (the first rule that matches wins; blanks are skipped, any
// other character without a rule is passed over).
std::vector<TGrammaToken> TokenizeGrammar(const std::u16string& AText) {
  // The shortest-match quantifiers end a quoted text at the nearest closing mark, so "a" "b" gives
  // two tokens. A block comment left open runs to the end of the text.
  static const std::pair<int, const char16_t*> cRules[] = {
      {gtComment, u"//.*"},
      {gtComment, u"(?s)/\\*.*?(\\*/|\\Z)"},
      {gtDQuoted, u"\\\".*?\\\""},
      {gtSQuoted, u"'.*?'"},
      {gtAngled, u"<.*?>"},
      {gtIdent, u"\\w+"},
      {gtEquals, u"="},
      {gtBar, u"\\|"},
      {gtSemicolon, u";"},
      {gtRepeater, u"[\\*\\+\\?]"},
      {gtOpen, u"[\\(]"},
      {gtClose, u"[\\)]"},
  };
  std::vector<std::unique_ptr<TvdRegExpr>> exprs;
  for (const auto& r : cRules) {
    auto e = std::make_unique<TvdRegExpr>();
    SetLexerModifiers(*e);
    e->SetExpression(r.second);
    exprs.push_back(std::move(e));
  }
  std::vector<TGrammaToken> tokens;
  const int len = static_cast<int>(AText.size());
  int pos = 1;
  while (pos <= len) {
    if (AText[static_cast<size_t>(pos - 1)] == u' ') {
      ++pos;
      continue;
    }
    int found = 0;
    size_t k = 0;
    for (; k < exprs.size(); ++k) {
      // Tests the first character before running the expression, which spares a full match attempt
      // for rules that cannot begin here.
      if (!exprs[k]->FirstChars().CanStart(AText[static_cast<size_t>(pos - 1)])) continue;
      found = exprs[k]->MatchLength(AText, pos);
      if (found > 0) break;
    }
    // Moving on by one character, also after an empty match, guarantees that the loop ends. Tabs
    // and line breaks between tokens go this way.
    if (found <= 0) {
      ++pos;
      continue;
    }
    tokens.push_back({cRules[k].first, AText.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(found))});
    pos += found;
  }
  return tokens;
}

// Reads rules from the grammar tokens.
class TGrammaReader {
 public:
  explicit TGrammaReader(const std::vector<TGrammaToken>& ATokens) : T(ATokens) {}
  const std::vector<TGrammaToken>& T;
  size_t K = 0;

  void SkipComments() {
    while (K < T.size() && T[K].Type == gtComment) ++K;
  }
  // Moves K past comments even when the answer is false, so callers that must go back save K
  // first.
  bool AtType(int AType) {
    SkipComments();
    return K < T.size() && T[K].Type == AType;
  }

  // Reads a named rule, or the inside of a parenthesis when K is at "(". In the second case K is
  // left at the ")", which ReadItem checks and consumes. Nil means a syntax error or no tokens
  // left.
  std::unique_ptr<TParserRule> ReadRule() {
    SkipComments();
    if (K >= T.size()) return nullptr;
    auto rule = std::make_unique<TParserRule>();
    if (T[K].Type == gtIdent) {
      const size_t nameAt = K;
      ++K;
      if (!AtType(gtEquals)) {
        K = nameAt;
        return nullptr;
      }
      rule->Name = Utf16ToUtf8(T[nameAt].Text);
    } else if (T[K].Type != gtOpen) {
      return nullptr;
    }
    ++K;  // "=" or "("
    for (;;) {
      auto branch = ReadBranch(*rule);
      if (!branch) return nullptr;
      rule->Branches.push_back(std::move(branch));
      SkipComments();
      if (K >= T.size()) return nullptr;  // ran out before the rule was complete
      if (T[K].Type == gtBar) {
        ++K;
        continue;
      }
      // Without a ";" the branch ended at a ")" or at the next rule's name, and K stays there for
      // the caller.
      if (T[K].Type == gtSemicolon) ++K;
      return rule;
    }
  }

  std::unique_ptr<TParserRuleBranch> ReadBranch(TParserRule& ARule) {
    auto branch = std::make_unique<TParserRuleBranch>();
    branch->Rule = &ARule;
    for (;;) {
      auto item = ReadItem();
      if (item) {
        item->Branch = branch.get();
        branch->Items.push_back(std::move(item));
        continue;
      }
      SkipComments();
      if (K >= T.size()) return nullptr;
      const int type = T[K].Type;
      if (type == gtSemicolon || type == gtBar || type == gtClose) return branch;
      // For A = B C = D; the branch first takes both B and C as items. At the second "=" it drops
      // C and steps K back to it, so A keeps just B and the next ReadRule starts at C.
      if (type == gtEquals && !branch->Items.empty() && branch->Items.back()->ItemType == 3 &&
          !branch->Items.back()->IsSubRule) {
        // "Name =" begins the next rule: give the name back.
        --K;
        while (K > 0 && T[K].Type == gtComment) --K;
        branch->Items.pop_back();
        return branch;
      }
      return nullptr;
    }
  }

  std::unique_ptr<TParserRuleItem> ReadItem() {
    SkipComments();
    if (K >= T.size()) return nullptr;
    const TGrammaToken& tok = T[K];
    auto item = std::make_unique<TParserRuleItem>();
    switch (tok.Type) {
      case gtDQuoted:
      case gtSQuoted:
      case gtAngled:
        // The two delimiters alone hold no text. Returning nil here makes ReadBranch fail too, so
        // an empty quoted text is a syntax error.
        if (tok.Text.size() < 3) return nullptr;
        // The three quoted kinds are numbered in the order of the item types, one higher: double
        // quotes 1 to 0, single quotes 2 to 1, angle brackets 3 to 2.
        item->ItemType = static_cast<uint8_t>(tok.Type - 1);
        item->TerminalText = tok.Text.substr(1, tok.Text.size() - 2);
        item->Terminal = Utf16ToUtf8(item->TerminalText);
        ++K;
        break;
      case gtIdent:
        item->ItemType = 3;
        item->TerminalText = tok.Text;
        item->Terminal = Utf16ToUtf8(tok.Text);
        ++K;
        break;
      case gtOpen: {
        const size_t at = K;
        auto sub = ReadRule();
        if (!sub || K >= T.size() || T[K].Type != gtClose) {
          K = at;
          return nullptr;
        }
        ++K;
        item->ItemType = 3;
        item->IsSubRule = true;
        // The raw pointer has to be taken before the next line moves ownership into SubRule.
        item->Rule = sub.get();
        item->SubRule = std::move(sub);
        break;
      }
      default:
        return nullptr;
    }
    // An item starts with the range 1 to 1, so "+" changes just the upper limit, "?" just the
    // lower one, and "*" both.
    if (K < T.size() && T[K].Type == gtRepeater) {
      const char16_t c = T[K].Text[0];
      if (c == u'+')
        item->RepMax = -1;
      else if (c == u'?')
        item->RepMin = 0;
      else {
        item->RepMin = 0;
        item->RepMax = -1;
      }
      ++K;
    }
    return item;
  }
};

// Backward matcher over a token source.
class TGrammaMatcher {
 public:
  TGrammaMatcher(const TTokenHolder& AClient, TParserRule* ASkip) : C(AClient), Skip(ASkip) {}

  // A match tree node: a term (its token) or a branch (its children, added in
  // the order tokens were consumed, i.e. backwards through the text).
  struct TNode {
    int TokenIdx = -1;
    bool Term = false;
    std::vector<std::unique_ptr<TNode>> Children;
    // The earliest token of the match. A child that matched no token (an
    // optional sub-rule) is passed over instead of hiding the others.
    int LastTokenIdx() const {
      if (Term) return TokenIdx;
      // Children are stored in the order they were consumed, so the search for the earliest token
      // starts at the last child.
      for (size_t i = Children.size(); i-- > 0;) {
        const int t = Children[i]->LastTokenIdx();
        if (t != -1) return t;
      }
      return -1;
    }
  };

  const TTokenHolder& C;
  TParserRule* Skip;
  // The token to be matched next; it becomes -1 once token 0 has been consumed.
  int P = 0;
  // Set while the skip rule runs, so that its own terms do not start the skip rule again.
  bool InSkip = false;
  int Depth = 0;
  // The rules now being matched, with the token each started at. Meeting the same pair again means
  // no token was consumed in between, and the recursion would not end.
  std::vector<std::pair<int, const TParserRule*>> Stack;

  std::unique_ptr<TNode> MatchRule(const TParserRule* R) {
    for (const auto& s : Stack)
      if (s.first == P && s.second == R) throw std::runtime_error("Circular stack");
    if (Depth >= TGrammaAnalyzer::cMaxMatchDepth) return nullptr;
    Stack.emplace_back(P, R);
    ++Depth;
    std::unique_ptr<TNode> result;
    try {
      // Branches are tried from the last to the first and the first success wins; where several
      // would match, the one written last is taken.
      for (size_t b = R->Branches.size(); b-- > 0 && !result;) result = MatchBranch(*R->Branches[b]);
    } catch (...) {
      --Depth;
      Stack.pop_back();
      throw;
    }
    --Depth;
    Stack.pop_back();
    return result;
  }

  std::unique_ptr<TNode> MatchBranch(const TParserRuleBranch& B) {
    if (B.Items.empty()) return nullptr;
    auto node = std::make_unique<TNode>();
    const int start = P;
    for (size_t i = B.Items.size(); i-- > 0;) {
      const TParserRuleItem& item = *B.Items[i];
      int count = 0;
      // Repetition is greedy: an item takes as many matches as it can and gives none back when an
      // item to its left then fails.
      while (item.RepMax == -1 || count < item.RepMax) {
        const int before = P;
        auto child = MatchItem(item);
        if (!child) break;
        node->Children.push_back(std::move(child));
        ++count;
        // A match that consumed no token would repeat for ever.
        if (P == before) break;
      }
      // An item with a lower limit of 0 passes without a match. Otherwise the whole branch fails
      // and returns the tokens that its other items consumed.
      if (count < item.RepMin) {
        P = start;
        return nullptr;
      }
    }
    return node;
  }

  std::unique_ptr<TNode> MatchItem(const TParserRuleItem& I) {
    if (P < 0) return nullptr;
    if (I.ItemType == 3) return I.Rule ? MatchRule(I.Rule) : nullptr;
    bool ok = false;
    switch (I.ItemType) {
      case 0:
        ok = C.GetTokenStr(P) == I.TerminalText;
        break;
      case 1:
        ok = SameAsciiCase(C.GetTokenStr(P), I.TerminalText);
        break;
      case 2:
        // Type 0 accepts any token, while the -1 of an unresolved type name accepts none.
        ok = I.TokenType == 0 || (I.TokenType > 0 && C.GetTokenType(P) == I.TokenType);
        break;
    }
    if (!ok) return nullptr;
    auto term = std::make_unique<TNode>();
    term->Term = true;
    term->TokenIdx = P;
    --P;
    // Skipping follows each matched term. With tokens a, comment, b and a skip rule for comments,
    // matching b at 2 moves P to 1, and the skip rule moves it to 0, ready for a.
    if (Skip && !InSkip && P >= 0) {
      const int before = P;
      InSkip = true;
      std::unique_ptr<TNode> skipped;
      try {
        skipped = MatchRule(Skip);
      } catch (...) {
        InSkip = false;
        throw;
      }
      InSkip = false;
      if (!skipped) P = before;  // tokens the skip rule took are passed over
    }
    return term;
  }
};

// Type names must match exactly, whereas rule names are looked up without regard to ASCII case. An
// unknown name leaves -1 or nil, which makes the item fail in matching rather than stopping the
// compilation.
void ResolveRule(TParserRule& R, const std::vector<std::string>& ANames, const TGrammaAnalyzer& AGrammar) {
  for (auto& b : R.Branches) {
    for (auto& item : b->Items) {
      if (item->ItemType == 2) {
        item->TokenType = -1;
        for (size_t i = 0; i < ANames.size(); ++i) {
          if (ANames[i] == item->Terminal) {
            item->TokenType = static_cast<int32_t>(i);
            break;
          }
        }
      } else if (item->ItemType == 3) {
        if (item->IsSubRule && item->SubRule)
          ResolveRule(*item->SubRule, ANames, AGrammar);
        else
          item->Rule = AGrammar.ParserRuleByName(item->Terminal);
      }
    }
  }
}

}  // namespace

TGrammaAnalyzer::TGrammaAnalyzer() = default;
TGrammaAnalyzer::~TGrammaAnalyzer() { Clear(); }

// Drops the text as well as the rules, without calling Changed. Root and Skip point into FRules,
// so they are reset with it.
void TGrammaAnalyzer::Clear() {
  FRules.clear();
  FText.Clear();
  FRoot = nullptr;
  FSkip = nullptr;
}

// The compiled rules stay as they were until CompileGrammar runs again.
void TGrammaAnalyzer::SetGramma(std::u16string_view AText) {
  FText.SetupFromText(AText);
  Changed();
}

void TGrammaAnalyzer::Changed() {
  if (OnChange) OnChange(*this);
}

TParserRule* TGrammaAnalyzer::ParserRuleByName(std::string_view AName) const {
  if (AName.empty()) return nullptr;
  for (const auto& r : FRules)
    if (SameAsciiCase8(r->Name, AName)) return r.get();
  return nullptr;
}

bool TGrammaAnalyzer::CompileGrammar(const std::vector<std::string>& ATokenTypeNames) {
  // Destroys the earlier rules, so rule pointers obtained before this call must be looked up
  // again.
  FRules.clear();
  FRoot = nullptr;
  FSkip = nullptr;
  if (FText.Count() == 0) return true;
  const std::vector<TGrammaToken> tokens = TokenizeGrammar(FText.Text());
  TGrammaReader reader(tokens);
  while (reader.K < tokens.size()) {
    auto rule = reader.ReadRule();
    if (!rule) break;  // everything after a syntax error is ignored
    rule->Index = static_cast<int32_t>(FRules.size());
    FRules.push_back(std::move(rule));
    reader.SkipComments();
  }
  for (auto& r : FRules) ResolveRule(*r, ATokenTypeNames, *this);
  // Either rule may be absent; without a skip rule, matched terms must be direct neighbours.
  FRoot = ParserRuleByName("Root");
  FSkip = ParserRuleByName("Skip");
  return true;
}

// For a rule "a" "b" tested at token 5, with b at 5 and a at 4, the result is 4. A match that
// consumed no token also gives -1.
int TGrammaAnalyzer::TestRule(int ATokenIdx, TParserRule* ARule, const TTokenHolder& AClient) const {
  if (!ARule || ATokenIdx < 0 || ATokenIdx >= AClient.GetTokenCount()) return -1;
  TGrammaMatcher m(AClient, FSkip);
  m.P = ATokenIdx;
  auto tree = m.MatchRule(ARule);
  return tree ? tree->LastTokenIdx() : -1;
}

}  // namespace palimpa
