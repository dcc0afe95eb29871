// The lexer expression parser: reads the dialect the lexer files are
// written in (modifiers "irsgmx", classes, sets, groups, lookaround, back
// references) into a node tree and links it for matching, and strips the
// #-comments of an expression's text.
#include "lexer/lexer_char_classes.h"
#include "lexer/lexer_regexpr_nodes.h"

namespace palimpa::lexer_re {

// Reads an expression by recursive descent and builds the node tree under the given root.
// ParseSequence makes the nodes one by one, calling itself through groups and lookarounds, and
// ParseQuantifier then writes the bounds into the node just made. The cursor and the current
// modifiers are shared by all these methods, so each scope that may change the modifiers restores
// them when it ends. FinishNodes is a separate pass that needs the complete, linked tree, since it
// works out where matching continues after each node. Errors in the expression leave the parser as
// EvdRegExprError. RemoveRegExprComments works on plain text and uses none of this.
bool IsClassLetter(char16_t C) {
  switch (C) {
    case u'c':
    case u'C':
    case u'd':
    case u'D':
    case u'k':
    case u'K':
    case u'g':
    case u'G':
    case u'h':
    case u'H':
    case u'l':
    case u'L':
    case u's':
    case u'S':
    case u'w':
    case u'W':
      return true;
  }
  return false;
}

namespace {

// With the r bit clear the wide classes fall back to their narrow forms.
char16_t NarrowClass(char16_t C, bool AWide) {
  if (AWide) return C;
  switch (C) {
    case u'w':
      return u'c';
    case u'W':
      return u'C';
    case u'd':
      return u'k';
    case u'D':
      return u'K';
    case u'l':
      return u'g';
    case u'L':
      return u'G';
  }
  // Letters without a narrow form, such as s and h, and those already narrow pass through
  // unchanged.
  return C;
}

}  // namespace

TCharSeqNode::TCharSeqNode(char16_t AChar, bool AIgnoreCase)
    : Ch(AIgnoreCase ? UpperChar(AChar) : AChar), IgnoreCase(AIgnoreCase) {
  Simple = true;
  // With case ignored, Ch holds the upper-case form and Alt the ASCII lower-case one: "a" is
  // stored as "A" with Alt "a". Without it both are the unit itself.
  Alt = (IgnoreCase && Ch >= u'A' && Ch <= u'Z') ? char16_t(Ch + 32) : Ch;
}

TSpecCheckNode::TSpecCheckNode(char16_t ALetter) : Letter(ALetter) {
  Simple = true;
  // Other letters leave the table empty; they are handled by their own cases and do not reach
  // InMyClass.
  if (IsClassLetter(Letter))
    for (unsigned c = 0; c < 128; ++c)
      if (InClass(Letter, static_cast<char16_t>(c))) ClassAscii.set(c);
}

namespace {

// Climbs through the owners until one has a following node. In ((a)b)c the climb from the inner
// group finds b, and from the outer one c; null means that nothing is left to match.
TRENodeBase* NextAfter(TRENodeBase* N) {
  while (N) {
    if (N->Next) return N->Next;
    N = N->Owner;
  }
  return nullptr;
}

}  // namespace

void FinishNodes(TRENodeBase& N) {
  if (auto* b = dynamic_cast<TreBranchNode*>(&N)) {
    b->First = TReFirstChars{};
    b->Nullable = b->AddFirst(b->First);
  }
  // Nodes directly in a lookaround sequence have no owner, so they are never Last and do not write
  // a group's bounds.
  N.Last = N.Owner && (!N.Next || N.Next->Owner != N.Owner);
  N.ForEachChild([](TRENodeBase& AChild) { FinishNodes(AChild); });
  // The dispatch table comes after the children, because it relies on the First and Nullable
  // values that their visits fill in.
  if (auto* g = dynamic_cast<TreSubExpr*>(&N)) g->BuildDispatch();
  if (N.Group)
    N.Rest = NextAfter(&N);
  else if (N.Next)
    N.Rest = N.Next;
  else if (N.Last)
    N.Rest = NextAfter(N.Owner);
  else
    N.Rest = nullptr;  // the end of a lookaround sequence
  N.SimpleTail = N.Simple && N.Last && !N.Rest;
}

namespace {

// Parses an expression into a node tree (see the dialect notes at the top).
class TReParser {
 public:
  TReParser(std::u16string_view AExpr, uint16_t AFlags, uint16_t AStatic, TreRootNode& ARoot)
      : E(AExpr), Flags(AFlags), Static(AStatic), Root(ARoot) {}

  void ParseRoot() {
    // The root takes index 0 before anything is parsed, so the first "(" becomes group 1. The root
    // has to arrive with no groups in it.
    Root.Groups.push_back(&Root);
    SkipX();
    ParseAlternatives(Root);
    // A ")" without its "(" ends the expression; the rest is ignored.
  }

 private:
  std::u16string_view E;
  // Index of the next unread unit. Between items it already stands past the blanks and comments
  // that the x modifier allows.
  size_t P = 0;
  uint16_t Flags;
  // Modifier bits that an inline (?...) cannot change.
  uint16_t Static;
  TreRootNode& Root;
  // Groups and lookarounds now open; each of them costs a level of recursion here.
  int Nesting = 0;

  [[noreturn]] static void Fail(const char* AMsg) { throw EvdRegExprError(AMsg); }

  bool AtEnd() const { return P >= E.size(); }
  // Only valid when AtEnd is false.
  char16_t Cur() const { return E[P]; }
  bool Has(uint16_t ABit) const { return (Flags & ABit) != 0; }

  void SkipX() {
    if (!Has(cReModX)) return;
    while (P < E.size()) {
      // Only the space itself is skipped; a tab remains a literal unit.
      if (E[P] == u' ') {
        ++P;
      } else if (E[P] == u'#') {
        while (P < E.size() && !IsLineBreakChar(E[P])) ++P;
        if (P < E.size()) ++P;
      } else {
        break;
      }
    }
  }
  void Advance() {
    ++P;
    SkipX();
  }

  void ParseAlternatives(TreSubExpr& AGroup) {
    const uint16_t groupFlags = Flags;
    for (;;) {
      // Each alternative starts with the modifiers of the group, so in a(?i)b|c only b ignores
      // case.
      Flags = groupFlags;
      auto branch = std::make_unique<TreBranchNode>();
      ParseSequence(*branch, false);
      if (!branch->Nodes.empty()) {
        // Nodes are held by pointer, so the links set here stay valid when the branch is moved
        // into the group.
        branch->Link(&AGroup);
        AGroup.Alternatives.push_back(std::move(branch));
      }
      if (AtEnd() || Cur() == u')') break;
      Advance();  // past "|"
    }
    Flags = groupFlags;
  }

  static void Append(TreBranchNode& B, std::unique_ptr<TRENodeBase> N) { B.Nodes.push_back(std::move(N)); }

  void ParseSequence(TreBranchNode& B, bool ABackward) {
    while (!AtEnd()) {
      const char16_t c = Cur();
      // The closing or separating unit stays unread for the caller, which decides whether it is
      // allowed there.
      if (c == u')' || c == u'|') break;
      std::unique_ptr<TRENodeBase> node;
      bool quant = true;
      switch (c) {
        case u'^':
          node = std::make_unique<TSpecCheckNode>(Has(cReModM) ? u'^' : u'A');
          // No quantifier is read after a position check, so in ^* the star becomes a literal on
          // the next round.
          quant = false;
          Advance();
          break;
        case u'$':
          node = std::make_unique<TSpecCheckNode>(Has(cReModM) ? u'$' : u'Z');
          quant = false;
          Advance();
          break;
        case u'.':
          node = std::make_unique<TSpecCheckNode>(Has(cReModS) ? u'.' : u':');
          Advance();
          break;
        case u'[':
          node = ParseSet();
          break;
        case u'(':
          // The "?" must follow at once: with the x modifier, a space after "(" makes an ordinary
          // group.
          if (P + 1 < E.size() && E[P + 1] == u'?') {
            P += 2;
            if (AtEnd()) Fail("Unexpected end of expression");
            if (Cur() == u'=' || Cur() == u'!') {
              node = ParseZeroWidth(false, Cur() == u'!');
              quant = false;
            } else if (Cur() == u'<') {
              ++P;
              if (AtEnd()) Fail("Unexpected end of expression");
              if (Cur() != u'=' && Cur() != u'!') Fail("Invalid zero-width expression");
              node = ParseZeroWidth(true, Cur() == u'!');
              quant = false;
            } else {
              ParseModifiers();
              // A modifier group makes no node; it changes Flags for the rest of this sequence and
              // whatever is nested in it.
              continue;
            }
          } else {
            node = ParseGroup(ABackward);
          }
          break;
        case u'\\':
          node = ParseEscape(quant);
          break;
        default:
          node = std::make_unique<TCharSeqNode>(c, Has(cReModI));
          Advance();
          break;
      }
      if (quant) ParseQuantifier(*node);
      Append(B, std::move(node));
    }
    // Backward matching follows Next from right to left, so a lookbehind for "ab" is stored as b,
    // a. Groups inside get the same flag and are reversed too.
    if (ABackward) std::reverse(B.Nodes.begin(), B.Nodes.end());
  }

  void ParseModifiers() {
    bool on = true;
    for (;;) {
      if (AtEnd()) Fail("Unexpected end of expression");
      const char16_t c = Cur();
      ++P;
      if (c == u')') break;
      if (c == u'-') {
        // Holds up to the closing parenthesis: (?i-sm) turns i on and both s and m off.
        on = false;
        continue;
      }
      uint16_t bit = 0;
      switch (c) {
        case u'i':
        case u'I':
          bit = cReModI;
          break;
        case u'r':
        case u'R':
          bit = cReModR;
          break;
        case u's':
        case u'S':
          bit = cReModS;
          break;
        case u'g':
        case u'G':
          bit = cReModG;
          break;
        case u'm':
        case u'M':
          bit = cReModM;
          break;
        case u'x':
        case u'X':
          bit = cReModX;
          break;
        default:
          Fail("Unexpected modifier");
      }
      // A fixed modifier is passed over without an error.
      if (Static & bit) continue;
      if (on)
        Flags |= bit;
      else
        Flags &= static_cast<uint16_t>(~bit);
    }
    // The x modifier may have just been turned on, so blanks after the parenthesis are skipped
    // under the new setting.
    SkipX();
  }

  std::unique_ptr<TRENodeBase> ParseZeroWidth(bool ABehind, bool ANegative) {
    Advance();  // past "=" or "!"
    auto zw = std::make_unique<TZeroWidth>();
    zw->Behind = ABehind;
    zw->Negative = ANegative;
    zw->Sequence = std::make_unique<TreBranchNode>();
    const uint16_t saved = Flags;
    EnterNesting();
    ParseSequence(*zw->Sequence, ABehind);
    --Nesting;
    Flags = saved;
    // The null owner ends the sequence's links here; with an owner, matching would run on into the
    // pattern around the lookaround.
    zw->Sequence->Link(nullptr);
    // A "|" directly inside a lookaround also ends up here, so alternatives need a group of their
    // own within it.
    if (AtEnd() || Cur() != u')') Fail("Do not closed sub expression");
    Advance();
    return zw;
  }

  void EnterNesting() {
    // Callers lower the count after the nested part. On a failure nobody does, as the exception
    // ends the whole parse.
    if (++Nesting > cMaxGroupNesting) Fail("Too deeply nested expression");
  }

  std::unique_ptr<TRENodeBase> ParseGroup(bool ABackward) {
    auto g = std::make_unique<TreSubExpr>();
    // Registering the group before its contents numbers groups by their opening parenthesis: in
    // (a(b)) the outer is 1 and the inner 2. The pointer stays valid because the node itself is
    // not moved, only its owner changes.
    Root.Groups.push_back(g.get());
    Advance();  // past "("
    const uint16_t saved = Flags;
    EnterNesting();
    const uint16_t groupFlags = Flags;
    for (;;) {
      Flags = groupFlags;
      auto branch = std::make_unique<TreBranchNode>();
      ParseSequence(*branch, ABackward);
      if (!branch->Nodes.empty()) {
        branch->Link(g.get());
        g->Alternatives.push_back(std::move(branch));
      }
      if (AtEnd() || Cur() == u')') break;
      Advance();
    }
    --Nesting;
    Flags = saved;
    if (AtEnd() || Cur() != u')') Fail("Do not closed sub expression");
    Advance();
    return g;
  }

  // Reads \x hex digits after the "x" (raw characters).
  char16_t ParseHex() {
    if (AtEnd()) Fail("Invalid escape char");
    std::u16string_view digits;
    if (Cur() == u'{') {
      const size_t close = E.find(u'}', P + 1);
      if (close == std::u16string_view::npos) Fail("Invalid hexadecimal number");
      digits = E.substr(P + 1, close - P - 1);
      P = close + 1;
      while (!digits.empty() && digits.front() <= u' ') digits.remove_prefix(1);
      while (!digits.empty() && digits.back() <= u' ') digits.remove_suffix(1);
    } else {
      if (P + 2 > E.size()) Fail("Invalid hexadecimal number");
      digits = E.substr(P, 2);
      P += 2;
    }
    if (digits.empty()) Fail("Invalid hexadecimal number");
    uint32_t v = 0;
    for (char16_t d : digits) {
      if (!IsHexChar(d)) Fail("Invalid hexadecimal number");
      // Setting bit 0x20 makes a letter lower-case, so "B" and "b" both give 11. For \x4A, v goes
      // from 4 to 4 * 16 + 10 = 74.
      const uint32_t n = d <= u'9' ? d - u'0' : (d | 0x20) - u'a' + 10;
      v = (v << 4) | n;
      // The bound leaves four free bits at the top, so the next shift cannot overflow 32 bits.
      if (v > 0xFFFFFFF) Fail("Invalid hexadecimal number");
    }
    return static_cast<char16_t>(v);  // one UTF-16 unit
  }

  // AOut is written only when the result is true.
  static bool SimpleEscape(char16_t c, char16_t& AOut) {
    switch (c) {
      case u'a':
        AOut = 7;
        return true;
      case u'e':
        AOut = 27;
        return true;
      case u'f':
        AOut = 12;
        return true;
      case u'n':
        AOut = 10;
        return true;
      case u'r':
        AOut = 13;
        return true;
      case u't':
        AOut = 9;
        return true;
    }
    return false;
  }

  std::unique_ptr<TRENodeBase> ParseEscape(bool& AQuant) {
    AQuant = true;
    // A backslash that ends the expression stands for itself, whereas inside a set it is an error.
    if (P + 1 >= E.size()) {
      ++P;
      return std::make_unique<TCharSeqNode>(u'\\', Has(cReModI));
    }
    const char16_t c = E[P + 1];
    P += 2;
    std::unique_ptr<TRENodeBase> node;
    char16_t lit;
    if (SimpleEscape(c, lit)) {
      node = std::make_unique<TCharSeqNode>(lit, Has(cReModI));
    } else if (c == u'x') {
      node = std::make_unique<TCharSeqNode>(ParseHex(), Has(cReModI));
    } else if (IsClassLetter(c)) {
      node = std::make_unique<TSpecCheckNode>(NarrowClass(c, Has(cReModR)));
    } else if (c >= u'1' && c <= u'9') {
      const int n = c - u'0';
      // The group must already have been opened to the left. With one group Groups has size 2, so
      // \1 passes and \2 fails. Only one digit is read: \12 is group 1 followed by a literal "2".
      if (n >= static_cast<int>(Root.Groups.size())) Fail("Invalid reference");
      // The node keeps a pointer to the root, so the root must stay at its address as long as the
      // tree is used.
      node = std::make_unique<TRefNode>(&Root, n, Has(cReModI));
    } else if (c == u'A' || c == u'B' || c == u'Z' || c == u'b' || c == u'z') {
      node = std::make_unique<TSpecCheckNode>(c);
    } else {
      node = std::make_unique<TCharSeqNode>(c, Has(cReModI));
    }
    SkipX();
    return node;
  }

  // One set member: a character (returned true with AChar) or a class added
  // to the set (returned false).
  bool ParseSetMember(TCharSetNode& S, char16_t& AChar) {
    const char16_t c = Cur();
    if (c != u'\\') {
      AChar = c;
      Advance();
      return true;
    }
    if (P + 1 >= E.size()) Fail("Unexpected end of expression");
    const char16_t e = E[P + 1];
    P += 2;
    bool isChar = true;
    if (SimpleEscape(e, AChar)) {
    } else if (e == u'x') {
      AChar = ParseHex();
    } else if (IsClassLetter(e)) {
      S.Classes.push_back(NarrowClass(e, Has(cReModR)));
      isChar = false;
    } else {
      // Any other escaped unit is itself, which is how "]" or "-" becomes a plain member; \b is
      // just "b" here.
      AChar = e;
    }
    SkipX();
    return isChar;
  }

  std::unique_ptr<TRENodeBase> ParseSet() {
    auto s = std::make_unique<TCharSetNode>();
    s->IgnoreCase = Has(cReModI);
    Advance();  // past "["
    if (!AtEnd() && Cur() == u'^') {
      s->Inverted = true;
      Advance();
    }
    // Members are stored upper-cased when case is ignored, because the matcher upper-cases the
    // text unit before it looks it up.
    const auto fold = [&](char16_t ch) { return s->IgnoreCase ? UpperChar(ch) : ch; };
    bool first = true;
    for (;;) {
      if (AtEnd()) Fail("Unexpected end of expression");
      // A leading "]" is a member in a plain set but closes an inverted one: []a] holds "]" and
      // "a", while [^] is complete and accepts any one unit.
      if (Cur() == u']' && !(first && !s->Inverted)) {
        Advance();
        break;
      }
      first = false;
      char16_t lo;
      if (!ParseSetMember(*s, lo)) continue;
      if (!AtEnd() && Cur() == u'-') {
        Advance();
        if (AtEnd()) Fail("Unexpected end of expression");
        // A "-" just before the closing bracket is a literal member, as in [a-].
        if (Cur() == u']') {
          s->Chars.push_back(fold(lo));
          s->Chars.push_back(u'-');
          continue;
        }
        char16_t hi;
        if (!ParseSetMember(*s, hi)) {
          // A class cannot end a range: the "-" is a literal member.
          s->Chars.push_back(fold(lo));
          s->Chars.push_back(u'-');
          continue;
        }
        if (hi < lo) Fail("Invalid set range");
        char16_t flo = fold(lo), fhi = fold(hi);
        // Folding can reverse the ends after the order check has passed: [Z-a] with case ignored
        // folds to Z and A, and the swap makes it A to Z.
        if (fhi < flo) std::swap(flo, fhi);
        s->Ranges.emplace_back(flo, fhi);
        continue;
      }
      s->Chars.push_back(fold(lo));
    }
    // Has to come after the last member, since the ASCII tables are computed from the full set.
    s->Finish();
    return s;
  }

  static int ReadNumber(std::u16string_view AE, size_t& AP) {
    int64_t v = 0;
    while (AP < AE.size() && IsDigitChar(AE[AP])) {
      v = v * 10 + (AE[AP] - u'0');
      // The cap also keeps v * 10 within 64 bits and the result within int, however many digits
      // there are.
      if (v > 1'000'000'000) v = 1'000'000'000;  // beyond any text length
      ++AP;
    }
    return static_cast<int>(v);
  }

  void ParseQuantifier(TRENodeBase& N) {
    // Without a quantifier the node keeps its defaults, exactly one match.
    if (AtEnd()) return;
    int mn, mx;
    switch (Cur()) {
      case u'*':
        mn = 0;
        mx = -1;
        Advance();
        break;
      case u'+':
        mn = 1;
        mx = -1;
        Advance();
        break;
      case u'?':
        mn = 0;
        mx = 1;
        Advance();
        break;
      case u'{': {
        Advance();
        // An opening brace here always starts a loop count; a literal one has to be escaped.
        if (AtEnd() || !IsDigitChar(Cur())) Fail("Number is expected");
        mn = ReadNumber(E, P);
        SkipX();
        if (AtEnd()) Fail("There is no closing \"}\"");
        if (Cur() == u'}') {
          mx = mn;
        } else if (Cur() == u',') {
          Advance();
          // Stays -1, unbounded, when no number follows the comma: {2,} gives 2 and -1, {2,5}
          // gives 2 and 5, and {2} gives 2 and 2.
          mx = -1;
          if (!AtEnd() && IsDigitChar(Cur())) {
            mx = ReadNumber(E, P);
            SkipX();
          }
          if (AtEnd() || Cur() != u'}') Fail("There is no closing \"}\"");
        } else {
          Fail("Invalid loop specifier");
        }
        Advance();
        if (mx != -1 && mx < mn) Fail("Loop minimum must be less then loop maximum");
        break;
      }
      default:
        return;
    }
    N.Min = mn;
    N.Max = mx;
    if (!AtEnd() && Cur() == u'?') {
      N.NonGreedy = true;
      Advance();
    } else {
      // Without the g modifier quantifiers are lazy by default, so a trailing "?" makes a
      // difference only when g is set.
      N.NonGreedy = !Has(cReModG);
    }
  }
};

}  // namespace

// Expects a fresh root. If it throws, the root is only partly built and must not be linked or
// matched.
void ParseExpression(std::u16string_view AExpr, uint16_t AFlags, uint16_t AStatic, TreRootNode& ARoot) {
  TReParser(AExpr, AFlags, AStatic, ARoot).ParseRoot();
}

}  // namespace palimpa::lexer_re

namespace palimpa {

// Cuts each line at its first unescaped "#", joins the lines again and trims the ends: "ab#x", a
// line break and "cd" become "ab cd".
std::u16string RemoveRegExprComments(std::u16string_view AText) {
  std::u16string out;
  out.reserve(AText.size());
  const size_t n = AText.size();
  // Set after the first line, so that separators go between lines and not before the first one.
  bool joined = false;
  const auto addLine = [&](std::u16string_view ALine) {
    for (size_t k = 0; k < ALine.size(); ++k) {
      if (ALine[k] == u'#' && (k == 0 || ALine[k - 1] != u'\\')) {
        ALine = ALine.substr(0, k);
        break;
      }
    }
    if (joined) out.push_back(u'\n');
    out.append(ALine);
  };
  size_t lineStart = 0;
  for (size_t i = 0; i < n; ++i) {
    if (AText[i] != u'\r' && AText[i] != u'\n') continue;
    addLine(AText.substr(lineStart, i - lineStart));
    joined = true;
    // Takes "\r\n" as one break; otherwise an empty line would add a second space to the result.
    if (AText[i] == u'\r' && i + 1 < n && AText[i + 1] == u'\n') ++i;
    lineStart = i + 1;
  }
  // The text after the last break, or the whole text when there is none, still has to be added.
  addLine(AText.substr(lineStart));
  size_t a = 0, b = out.size();
  while (a < b && out[a] < 0x21) ++a;
  while (b > a && out[b - 1] < 0x21) --b;
  std::u16string result = out.substr(a, b - a);
  // The remaining \n units are the separators added above, as every break of the input was
  // consumed by the split.
  for (auto& ch : result)
    if (ch == u'\n') ch = u' ';
  return result;
}

}  // namespace palimpa
