// TKwRegExpr's compiler: parses the expression into a small tree (raising
// each error at the position the parse has reached), then emits the program
// of 16-bit nodes and hands the tree to the analyser for the search data.
#include <algorithm>
#include <memory>

#include "text/regexpr.h"
#include "text/regexpr_program.h"
#include "text/regexpr_tree.h"

namespace palimpa {

using namespace regex_detail;

namespace {

// The Cyrillic alphabets with yo, for ranges under modifier r.
const std::u16string_view cCyrLower = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
const std::u16string_view cCyrUpper = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";

// The blanks that extended mode drops. The list is fixed and does not depend on the object's own
// set of space characters.
bool IsXSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
// These characters end a literal run. "]" and "}" are not among them, so outside a class they are
// ordinary text.
bool IsMeta(char16_t c) {
  switch (c) {
    case u'^':
    case u'$':
    case u'.':
    case u'[':
    case u'(':
    case u')':
    case u'|':
    case u'?':
    case u'+':
    case u'*':
    case u'\\':
    case u'{':
      return true;
    default:
      return false;
  }
}
// "{" counts as a possible quantifier here. Only ParsePiece, by reading on, can tell "a{2}" from a
// literal brace as in "a{x".
bool IsQuant(char16_t c) { return c == u'*' || c == u'+' || c == u'?' || c == u'{'; }
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

// One compiler object serves one Compile call. The parse position and the current modifiers live
// in the TKwRegExpr itself, so Fail can report the place and nested parse calls share them.
// Parsing has to finish before Emit starts, because nodes are written from the finished tree.
class TKwRegCompiler {
 public:
  explicit TKwRegCompiler(TKwRegExpr& re) : re_(re), expr_(re.ExpressionText) {}

  void Run() {
    // Group numbers are handed out from 1, because EmitAlt takes 0 to mean the top level, which
    // has no open and close nodes.
    re_.GroupCount = 1;
    re_.ParsePos = 0;
    // CompileModifiers changes as "(?i)" and the like are met, while ProgramModifiers keeps the
    // set the parse began with.
    re_.CompileModifiers = re_.ProgramModifiers = re_.Modifiers;
    int flags = 0;
    TreeNode top = ParseReg(false, flags);
    Emit(top);
    AnalyseRegExprTree(re_, top);
  }

 private:
  // ---- parsing --------------------------------------------------------------
  int32_t& pos() { return re_.ParsePos; }
  bool AtEnd() { return pos() >= static_cast<int32_t>(expr_.size()); }
  char16_t Cur() { return expr_[pos()]; }
  bool Mod(int bit) { return (re_.CompileModifiers & bit) != 0; }
  [[noreturn]] void Fail(int code) { re_.Fail(code); }

  // Parses alternatives up to the closing ")" or the end of the expression. The flags report on
  // the whole choice: it has width only if each branch has, but starts with a repeat as soon as
  // one branch does. For "ab|^" the width flag is dropped because of the second branch.
  TreeNode ParseReg(bool paren, int& flags) {
    flags = cFlagHasWidth;
    TreeNode alt;
    alt.kind = TreeNode::kAlt;
    int n = 0;
    if (paren) {
      if (re_.GroupCount > TKwRegExpr::cMaxGroups) Fail(102);
      // The number is taken before the contents are parsed, so groups count by their opening
      // parenthesis: in "((a)b)" the outer group is 1 and the inner one is 2.
      n = re_.GroupCount++;
    }
    // Inline modifiers last until the end of the enclosing group. They do carry over "|", since
    // nothing is restored between branches: in "(a(?i)b|c)d" both b and c ignore case, d does not.
    int savedMods = re_.CompileModifiers;
    for (;;) {
      int bf = 0;
      alt.kids.push_back(ParseBranch(bf));
      if (!(bf & cFlagHasWidth)) flags &= ~cFlagHasWidth;
      flags |= bf & cFlagStartsWithRepeat;
      if (!AtEnd() && Cur() == u'|') {
        ++pos();
        continue;
      }
      break;
    }
    if (paren) {
      if (AtEnd() || Cur() != u')') Fail(103);
      ++pos();
    } else if (!AtEnd()) {
      Fail(Cur() == u')' ? 104 : 105);
    }
    re_.CompileModifiers = savedMods;
    if (!paren) return alt;
    TreeNode g;
    g.kind = TreeNode::kGroup;
    g.group = n;
    g.kids.push_back(std::move(alt));
    return g;
  }

  // Collects pieces up to "|", ")" or the end, leaving that character for ParseReg to judge. One
  // piece with width gives the branch width, but only the leading piece can mark it as starting
  // with a repeat: "a*b" is marked, "ba*" is not.
  TreeNode ParseBranch(int& flags) {
    flags = 0;
    TreeNode seq;
    seq.kind = TreeNode::kSeq;
    bool first = true;
    while (!AtEnd() && Cur() != u'|' && Cur() != u')') {
      int pf = 0;
      seq.kids.push_back(ParsePiece(pf));
      flags |= pf & cFlagHasWidth;
      if (first) flags |= pf & cFlagStartsWithRepeat;
      first = false;
    }
    // An empty branch, as in "a|" or "()", still needs a node. EmitAlt links whatever stands
    // directly behind the branch header, and without this node that would be the next branch or
    // the end node.
    if (seq.kids.empty()) {
      TreeNode nothing;
      nothing.kind = TreeNode::kNothing;
      seq.kids.push_back(nothing);
    }
    return seq;
  }

  // Skips blanks and "#" comments of extended mode.
  void SkipExtendedBlanks() {
    while (!AtEnd()) {
      if (IsXSpace(Cur())) {
        ++pos();
      } else if (Cur() == u'#') {
        while (!AtEnd() && Cur() != u'\n' && Cur() != u'\r') ++pos();
        while (!AtEnd() && (Cur() == u'\n' || Cur() == u'\r')) ++pos();
      } else {
        break;
      }
    }
  }

  // Reads up to 8 decimal digits; -1 when there are none.
  int32_t ReadCount() {
    int32_t start = pos();
    int64_t v = 0;
    while (!AtEnd() && Cur() >= u'0' && Cur() <= u'9') {
      // Eight digits give at most 99,999,999, which fits the 32-bit result. A ninth digit raises
      // the error while the position is still on it.
      if (pos() - start >= 8) Fail(122);
      v = v * 10 + (Cur() - u'0');
      ++pos();
    }
    return pos() == start ? -1 : static_cast<int32_t>(v);
  }

  // Parses one atom and the quantifier behind it, if there is one. An atom without a quantifier is
  // returned unchanged; otherwise it becomes the only child of a repeat node.
  TreeNode ParsePiece(int& flags) {
    int af = 0;
    TreeNode atom = ParseAtom(af);
    if (AtEnd() || !IsQuant(Cur())) {
      flags = af;
      return atom;
    }
    char16_t op = Cur();
    int32_t min = 0, max = 0;
    if (op == u'{') {
      int32_t bracePos = pos();
      ++pos();
      min = ReadCount();
      // The lower bound is required, so "{,5}" is literal text. "{2}" gives 2 and 2, "{2,}" gives
      // 2 and cInfinite, "{2,5}" gives 2 and 5.
      bool ok = min >= 0 && !AtEnd() && (Cur() == u'}' || Cur() == u',');
      if (ok) {
        if (Cur() == u',') {
          ++pos();
          max = ReadCount();
          if (max < 0) max = TKwRegExpr::cInfinite;
          ok = !AtEnd() && Cur() == u'}';
        } else {
          max = min;
        }
      }
      if (!ok) {  // not a quantifier: "{" starts a literal
        // Going back to the brace lets the next ParseAtom call read it again, and ParseLiteralRun
        // accepts a leading "{" as text. "a{x" thus becomes the literals "a" and "{x".
        pos() = bracePos;
        flags = af;
        return atom;
      }
      // Checked only once the braces have proved to be a quantifier, so "^{x" stays legal while
      // "^{2}" fails with the position set back to the brace.
      if (!(af & cFlagHasWidth)) {
        pos() = bracePos;
        Fail(106);
      }
      ++pos();  // "}"
      if (max < min) Fail(124);
    } else {
      // "*" and "+" have no upper limit, and repeating something of no width would never move
      // forward. "?" tries the atom at most once, so "^?" is accepted.
      if (op != u'?' && !(af & cFlagHasWidth)) Fail(106);
      ++pos();
    }
    // With modifier g off, each quantifier is lazy. A trailing "?" makes it lazy in either case
    // and cannot turn it greedy again.
    bool lazy = !Mod(cRegModG);
    if (!AtEnd() && Cur() == u'?') {
      lazy = true;
      ++pos();
    }
    switch (op) {
      case u'*':
        flags = cFlagStartsWithRepeat;
        min = 0;
        max = TKwRegExpr::cInfinite;
        break;
      case u'+':
        flags = cFlagHasWidth | cFlagStartsWithRepeat;
        min = 1;
        max = TKwRegExpr::cInfinite;
        break;
      case u'?':
        // The piece may match nothing, so it brings no width to its branch: "(a?)*" is rejected,
        // because the group's only branch has none.
        flags = 0;
        min = 0;
        max = 1;
        break;
      default:
        flags = af;
        if (min > 0) flags = 0;
        if (max > 0) flags |= cFlagHasWidth | cFlagStartsWithRepeat;
        break;
    }
    // Quantifiers do not stack: "a**" and "a{2}{3}" fail here. To repeat a repeat, the expression
    // needs a group, as in "(a{2}){3}".
    if (!AtEnd() && IsQuant(Cur())) Fail(107);
    TreeNode rep;
    rep.kind = TreeNode::kRepeat;
    rep.quant = static_cast<char>(op);
    rep.min = min;
    rep.max = max;
    rep.lazy = lazy;
    // Decides the encoding in EmitRepeat: a simple atom, which takes one character, is emitted as
    // the operand of a single counting node, while others need branches or a loop.
    rep.simpleAtom = (af & cFlagSimple) != 0;
    rep.kids.push_back(std::move(atom));
    return rep;
  }

  TreeNode Simple(uint16_t op, int& flags, int f) {
    TreeNode n;
    n.kind = TreeNode::kSimple;
    n.op = op;
    flags = f;
    return n;
  }
  TreeNode Assert(uint16_t op, int& flags) {
    TreeNode n;
    n.kind = TreeNode::kAssert;
    n.op = op;
    flags = 0;
    return n;
  }
  TreeNode Literal(std::u16string text, int& flags) {
    TreeNode n;
    n.kind = TreeNode::kLiteral;
    n.op = Mod(cRegModI) ? cOpExactCI : cOpExact;
    // The size must be read before the text is moved into the node. Only a literal of one
    // character is simple.
    flags = cFlagHasWidth | (text.size() == 1 ? cFlagSimple : 0);
    n.text = std::move(text);
    return n;
  }
  TreeNode Comment(int& flags) {
    TreeNode n;
    n.kind = TreeNode::kComment;
    flags = 0;
    return n;
  }

  // With m set but no line separators configured, "^" and "$" fall back to the ends of the input.
  // The modifier is read when the anchor is parsed, so a later "(?m)" does not affect it.
  bool MultiLineAnchors() { return Mod(cRegModM) && (!re_.LineSeparatorChars.empty() || re_.PairedSeparatorSet); }

  TreeNode ParseAtom(int& flags) {
    if (AtEnd()) Fail(114);
    char16_t c = Cur();
    if (Mod(cRegModX) && (IsXSpace(c) || c == u'#')) {
      SkipExtendedBlanks();
      return Comment(flags);
    }
    // The character is consumed before the switch, so ParseParen, ParseClass and ParseEscape start
    // behind it.
    ++pos();
    switch (c) {
      case u'^':
        return Assert(MultiLineAnchors() ? cOpLineStartML : cOpInputStart, flags);
      case u'$':
        return Assert(MultiLineAnchors() ? cOpLineEndML : cOpInputEnd, flags);
      case u'.':
        // Without s the dot still takes exactly one character, so the
        // counting loop can repeat it like any simple atom.
        return Simple(Mod(cRegModS) ? cOpAnyChar : cOpAnyButEol, flags, cFlagHasWidth | cFlagSimple);
      case u'(':
        return ParseParen(flags);
      case u'[':
        return ParseClass(flags);
      case u')':
      case u'|':
        Fail(114);
      case u'*':
      case u'+':
      case u'?':
        Fail(115);
      case u'\\':
        return ParseEscape(flags);
      default:
        // ParseLiteralRun wants to see the first character itself, so it is given back. "{" also
        // arrives here when it is no quantifier.
        --pos();
        return ParseLiteralRun(flags);
    }
  }

  // Entered behind "(". Handles "(?#...)" comments, inline modifiers such as "(?i-s)", and
  // otherwise a numbered group. Any other character after "(?" is an error, so "(?:" is not
  // accepted.
  TreeNode ParseParen(int& flags) {
    if (!AtEnd() && Cur() == u'?') {
      if (pos() + 1 < static_cast<int32_t>(expr_.size()) && expr_[pos() + 1] == u'#') {
        // The comment ends at the first ")"; neither nesting nor a backslash is taken into
        // account.
        size_t close = expr_.find(u')', pos() + 2);
        if (close == std::u16string::npos) {
          pos() = static_cast<int32_t>(expr_.size());
          Fail(125);
        }
        pos() = static_cast<int32_t>(close) + 1;
        return Comment(flags);
      }
      ++pos();
      bool clear = false;
      // Changes are gathered in a copy and take effect at ")". After "-" each following letter
      // clears its bit, so "(?i-sm)" sets i and clears both s and m.
      int mods = re_.CompileModifiers;
      for (;;) {
        if (AtEnd()) Fail(127);
        char16_t m = Cur();
        ++pos();
        if (m == u')') break;
        int bit = 0;
        switch (m) {
          case u'i':
          case u'I':
            bit = cRegModI;
            break;
          case u'r':
          case u'R':
            bit = cRegModR;
            break;
          case u's':
          case u'S':
            bit = cRegModS;
            break;
          case u'g':
          case u'G':
            bit = cRegModG;
            break;
          case u'm':
          case u'M':
            bit = cRegModM;
            break;
          case u'x':
          case u'X':
            bit = cRegModX;
            break;
          case u'-':
            clear = true;
            continue;
          default:
            Fail(127);
        }
        mods = clear ? (mods & ~bit) : (mods | bit);
      }
      re_.CompileModifiers = mods;
      return Comment(flags);
    }
    int gf = 0;
    // A group is not simple even when it holds one character, as in "(a)", since its open and
    // close nodes must run on each pass. Its repeats therefore use branches or a loop.
    TreeNode g = ParseReg(true, gf);
    flags = gf & (cFlagHasWidth | cFlagStartsWithRepeat);
    return g;
  }

  // Reads the character escape whose letter was just consumed.
  char16_t CharEscape(char16_t e) {
    switch (e) {
      case u'a':
        return 7;
      case u'e':
        return 27;
      case u'f':
        return 12;
      case u'n':
        return 10;
      case u'r':
        return 13;
      case u't':
        return 9;
      case u'x':
        break;
      default:
        // Any other character stands for itself, which is how "\." and "\\" become plain text.
        return e;
    }
    if (AtEnd()) Fail(111);
    if (Cur() == u'{') {
      ++pos();
      uint32_t v = 0;
      int digits = 0;
      for (;;) {
        if (AtEnd()) Fail(111);
        char16_t d = Cur();
        if (d == u'}') break;
        int h = HexValue(d);
        if (h < 0) Fail(108);
        // Tested before the next digit is added: 0xFFF * 16 + 15 is 0xFFFF, the largest 16-bit
        // value. "\x{10000}" fails at its fifth digit, when v is 0x1000, while leading zeros do no
        // harm.
        if (v > 0xFFF) Fail(112);
        v = v * 16 + static_cast<uint32_t>(h);
        ++digits;
        ++pos();
      }
      if (digits == 0) Fail(111);
      ++pos();
      return static_cast<char16_t>(v);
    }
    uint32_t v = 0;
    // Without braces exactly two digits are read: "\x41" gives 4 * 16 + 1 = 65, and in "\x412" the
    // last 2 is ordinary text.
    for (int i = 0; i < 2; ++i) {
      if (AtEnd()) Fail(111);
      int h = HexValue(Cur());
      if (h < 0) Fail(108);
      v = v * 16 + static_cast<uint32_t>(h);
      ++pos();
    }
    return static_cast<char16_t>(v);
  }

  TreeNode ParseEscape(int& flags) {
    if (AtEnd()) Fail(116);
    char16_t e = Cur();
    ++pos();
    // Only one digit is read, so "\10" means group 1 followed by a literal 0. The node is not
    // marked simple, because the text it repeats can have any length.
    if (e >= u'1' && e <= u'9') {
      TreeNode n;
      n.kind = TreeNode::kBackRef;
      n.op = Mod(cRegModI) ? cOpBackRefCI : cOpBackRef;
      n.group = e - u'0';
      flags = cFlagHasWidth;
      return n;
    }
    constexpr int hs = cFlagHasWidth | cFlagSimple;
    switch (e) {
      case u'A':
        return Assert(cOpInputStart, flags);
      case u'Z':
        return Assert(cOpInputEnd, flags);
      case u'b':
        return Assert(cOpWordBound, flags);
      case u'B':
        return Assert(cOpNotWordBound, flags);
      case u'd':
        return Simple(cOpDigit, flags, hs);
      case u'D':
        return Simple(cOpNotDigit, flags, hs);
      case u'w':
        return Simple(cOpWordChar, flags, hs);
      case u'W':
        return Simple(cOpNotWordChar, flags, hs);
      case u's':
        return Simple(cOpSpace, flags, hs);
      case u'S':
        return Simple(cOpNotSpace, flags, hs);
      default:
        return Literal(std::u16string(1, CharEscape(e)), flags);
    }
  }

  // Gathers as many ordinary characters as possible into one literal node. In x mode blanks are
  // passed over without ending the run, so "a b c" becomes the single literal "abc".
  TreeNode ParseLiteralRun(int& flags) {
    const bool x = Mod(cRegModX);
    std::u16string run;
    int32_t lastPos = -1;
    if (Cur() == u'{') {  // a "{" that is no quantifier starts a literal
      run += Cur();
      lastPos = pos();
      ++pos();
    }
    while (!AtEnd()) {
      char16_t c = Cur();
      if (IsMeta(c) || (x && c == u'#')) break;
      if (x && IsXSpace(c)) {
        ++pos();
        continue;
      }
      run += c;
      // Remembers where the last kept character stands, not the last one passed over, so that the
      // step back below lands on it even when blanks follow.
      lastPos = pos();
      ++pos();
    }
    if (run.empty()) Fail(119);
    // In x mode the run has skipped blanks up to here, so "a b *" repeats the b.
    bool quantified = !AtEnd() && IsQuant(Cur());
    // For "abc*" the run becomes "ab" and the position returns to c. The next ParsePiece then
    // reads c as a run of one and gives it the quantifier.
    if (run.size() > 1 && quantified) {  // the quantifier takes the last character alone
      run.pop_back();
      pos() = lastPos;
    }
    return Literal(std::move(run), flags);
  }

  void AddRange(TKwRegCharSet& set, char16_t c1, char16_t c2) {
    // A plain range from а (U+0430) to я (U+044F) would miss ё (U+0451), so the alphabets are
    // added letter by letter. The range а-Я runs backwards in code order and would fail with 109,
    // but with r it means both cases.
    if (Mod(cRegModR)) {
      bool lower = c1 == u'а' && c2 == u'я';
      bool upper = c1 == u'А' && c2 == u'Я';
      bool both = c1 == u'а' && c2 == u'Я';
      if (lower || both)
        for (char16_t ch : cCyrLower) set.Add(ch);
      if (upper || both)
        for (char16_t ch : cCyrUpper) set.Add(ch);
      if (lower || upper || both) return;
    }
    if (c2 < c1) Fail(109);
    set.AddRange(c1, c2);
  }

  // Entered behind "[". Members are gathered in a set covering the 16-bit characters, so overlaps
  // and duplicates vanish, and are then stored as ranges. Modifier x is not consulted, so blanks
  // and "#" inside a class are members.
  TreeNode ParseClass(int& flags) {
    const int32_t len = static_cast<int32_t>(expr_.size());
    bool negate = false;
    if (!AtEnd() && Cur() == u'^') {
      negate = true;
      ++pos();
    }
    auto set = std::make_unique<TKwRegCharSet>();  // 8 KB, off the stack
    int32_t prev = -1;                             // the single character just read, -1 = none
    // A "]" in first place, also after "^", is a member and not the end: "[]a]" holds "]" and "a".
    if (!AtEnd() && Cur() == u']') {
      set->Add(u']');
      prev = u']';
      ++pos();
    }
    for (;;) {
      if (AtEnd()) Fail(113);
      char16_t c = Cur();
      if (c == u']') {
        ++pos();
        break;
      }
      // A dash makes a range only between two characters. In "[-a]" and "[a-]" it is a member, and
      // so is the second dash in "[a-c-e]", because prev is reset after a range.
      if (c == u'-' && prev >= 0 && pos() + 1 < len && expr_[pos() + 1] != u']') {
        ++pos();
        char16_t c2;
        if (Cur() == u'\\') {
          if (pos() + 1 >= len) {
            ++pos();
            Fail(110);
          }
          char16_t e = expr_[pos() + 1];
          if (e == u'd' || e == u's' || e == u'w' || e == u'D' || e == u'S' || e == u'W') {
            set->Add(u'-');  // "a-\d": the dash is a member, the escape comes next
            prev = -1;
            // The position stays on the backslash, so the next round handles the escape.
            continue;
          }
          pos() += 2;
          c2 = CharEscape(e);
        } else {
          c2 = Cur();
          ++pos();
        }
        AddRange(*set, static_cast<char16_t>(prev), c2);
        prev = -1;
        continue;
      }
      if (c == u'\\') {
        ++pos();
        if (AtEnd()) Fail(110);
        char16_t e = Cur();
        ++pos();
        if (e == u'd') {
          set->AddRange(u'0', u'9');
          prev = -1;
        } else if (e == u's') {
          // The characters are copied into the class at compile time. Changing SpaceCharSet or
          // WordCharSet afterwards does not alter a compiled class.
          for (char16_t ch : re_.SpaceCharSet) set->Add(ch);
          prev = -1;
        } else if (e == u'w') {
          for (char16_t ch : re_.WordCharSet) set->Add(ch);
          prev = -1;
        } else {
          char16_t ch = CharEscape(e);
          set->Add(ch);
          prev = ch;
        }
        continue;
      }
      set->Add(c);
      prev = c;
      ++pos();
    }
    TreeNode n;
    n.kind = TreeNode::kClass;
    bool ci = Mod(cRegModI);
    // Folding comes before negation is applied, so "[^a]" under i excludes both a and A.
    if (ci) FoldCase(*set);
    n.ranges = RangesOf(*set);
    n.op = negate ? (ci ? cOpAnyButCI : cOpAnyBut) : (ci ? cOpAnyOfCI : cOpAnyOf);
    flags = cFlagHasWidth | cFlagSimple;
    return n;
  }

  // Adds every character whose case-inverted form is a member, so that the
  // matcher tests membership only.
  void FoldCase(TKwRegCharSet& set) {
    // New members are kept apart until the scan is done. Adding them directly would let a
    // character that was just folded in pull in further ones.
    TKwRegCharSet add;
    if (!re_.CaseInverter) {
      for (char16_t c = u'A'; c <= u'Z'; ++c) {
        char16_t l = static_cast<char16_t>(c + 32);
        if (set.Has(c) || set.Has(l)) {
          add.Add(c);
          add.Add(l);
        }
      }
    } else {
      // The counter is wider than a character; a 16-bit one would wrap at 0xFFFF and the loop
      // would not end.
      for (uint32_t c = 0; c <= 0xFFFF; ++c)
        if (set.Has(re_.InvertCase(static_cast<char16_t>(c)))) add.Add(static_cast<char16_t>(c));
    }
    set.AddAll(add);
  }

  // ---- emitting -------------------------------------------------------------
  std::vector<uint16_t>& prog() { return re_.Program; }

  // Appends a node header of three units: the opcode and a 32-bit distance to the next node, where
  // 0 means no next node yet. Operands are pushed behind it by the caller.
  int32_t EmitNode(uint16_t op) {
    auto& p = prog();
    if (p.size() > (1u << 24) - 1024) Fail(101);  // node offsets travel in 24 bits
    int32_t at = static_cast<int32_t>(p.size());
    p.push_back(op);
    p.push_back(0);
    p.push_back(0);
    return at;
  }
  void Emit32(int32_t v) {
    prog().push_back(0);
    prog().push_back(0);
    // The address is taken after both pushes, because a push may move the vector's storage.
    Write32(prog().data() + prog().size() - 2, v);
  }
  // Links are stored as distances from the node itself, so a link to an earlier node is negative.
  void SetNext(int32_t node, int32_t target) { Write32(prog().data() + node + 1, target - node); }
  int32_t LastOf(int32_t p) {
    for (int32_t n; (n = NextOf(prog().data(), p)) != 0;) p = n;
    return p;
  }
  // Links the end of a chain, not p itself. The chain must still be open, as an existing link at
  // its end would be followed further.
  void Tail(int32_t p, int32_t target) { SetNext(LastOf(p), target); }
  // Gives an unbounded greedy repeat its own register and notes the two nodes that share it. The
  // limit of 32000 keeps the number within int16_t, where -1 means no register.
  int16_t NewLoopReg(int32_t head, int32_t back, int32_t exit) {
    if (re_.LoopExitOf.size() >= 32000) Fail(101);
    int16_t r = static_cast<int16_t>(re_.LoopExitOf.size());
    re_.LoopExitOf.push_back(exit);
    guards_.push_back({head, r});
    guards_.push_back({back, r});
    return r;
  }

  // Turns the set into ascending ranges that do not touch: the members a, b, c and x become a-c
  // and x-x. The counter is 32 bits wide so that it can pass 0xFFFF and end the loop.
  static std::vector<std::pair<char16_t, char16_t>> RangesOf(const TKwRegCharSet& set) {
    std::vector<std::pair<char16_t, char16_t>> ranges;
    for (uint32_t c = set.NextMember(0); c <= 0xFFFF; c = set.NextMember(c)) {
      uint32_t e = set.NextNonMember(c) - 1;
      ranges.emplace_back(static_cast<char16_t>(c), static_cast<char16_t>(e));
      c = e + 1;
    }
    return ranges;
  }

  // Writes a bitmap for characters below 256, then the number of ranges, then all ranges,
  // including those the bitmap covers. "A" (65) is bit 1 of unit 4, as 65 >> 4 is 4 and 65 & 15 is
  // 1.
  void EmitClassOperand(const std::vector<std::pair<char16_t, char16_t>>& ranges) {
    uint16_t bitmap[cClassBitmapUnits] = {};
    for (auto [lo, hi] : ranges)
      for (uint32_t c = lo; c <= hi && c < 256; ++c) bitmap[c >> 4] |= static_cast<uint16_t>(1u << (c & 15));
    for (uint16_t u : bitmap) prog().push_back(u);
    Emit32(static_cast<int32_t>(ranges.size()));
    for (auto [lo, hi] : ranges) {
      prog().push_back(lo);
      prog().push_back(hi);
    }
  }

  // The operand is the length and the text. The case-insensitive form appends a case-inverted
  // copy, which the stored length does not count.
  int32_t EmitLiteral(const TreeNode& n) {
    int32_t at = EmitNode(n.op);
    Emit32(static_cast<int32_t>(n.text.size()));
    for (char16_t c : n.text) prog().push_back(c);
    if (n.op == cOpExactCI)
      for (char16_t c : re_.InvertCaseOfText(n.text)) prog().push_back(c);
    return at;
  }

  // Emits the node or chain for n; its last node has no next yet.
  int32_t EmitTree(const TreeNode& n) {
    switch (n.kind) {
      case TreeNode::kAlt:
        return EmitAlt(n, 0);
      case TreeNode::kGroup:
        return EmitAlt(n.kids[0], n.group);
      case TreeNode::kSeq: {
        // 0 can stand for "none yet" because unit 0 of the program holds cMagic and is not a node.
        int32_t first = 0, last = 0;
        for (const TreeNode& piece : n.kids) {
          int32_t f = EmitTree(piece);
          if (!first)
            first = f;
          else
            SetNext(last, f);
          last = LastOf(f);
        }
        return first;
      }
      case TreeNode::kLiteral:
        return EmitLiteral(n);
      case TreeNode::kClass: {
        int32_t at = EmitNode(n.op);
        EmitClassOperand(n.ranges);
        return at;
      }
      case TreeNode::kSimple:
      case TreeNode::kAssert:
        return EmitNode(n.op);
      case TreeNode::kBackRef: {
        int32_t at = EmitNode(n.op);
        prog().push_back(static_cast<uint16_t>(n.group));
        return at;
      }
      case TreeNode::kComment:
        return EmitNode(cOpComment);
      case TreeNode::kNothing:
        return EmitNode(cOpNothing);
      case TreeNode::kRepeat:
        return EmitRepeat(n);
    }
    return 0;
  }

  // A choice of branches ended by cOpClose n (group) or cOpEnd (n = 0).
  int32_t EmitAlt(const TreeNode& alt, int group) {
    // The group number is part of the opcode, so the open and close nodes need no operand.
    int32_t first = group ? EmitNode(static_cast<uint16_t>(cOpOpen + group)) : 0;
    std::vector<int32_t> branches;
    for (const TreeNode& br : alt.kids) {
      int32_t b = EmitNode(cOpBranch);
      if (!branches.empty())
        SetNext(branches.back(), b);
      else if (first)
        SetNext(first, b);
      else
        first = b;
      branches.push_back(b);
      EmitTree(br);
    }
    int32_t ender = EmitNode(static_cast<uint16_t>(group ? cOpClose + group : cOpEnd));
    SetNext(branches.back(), ender);
    // A branch body starts right behind the branch header. Each body is linked to the common end
    // node, while the branch nodes themselves form a chain of alternatives that ends at the same
    // node.
    for (int32_t b : branches) Tail(b + cNodeSize, ender);
    return first;
  }

  // Layout is entry, body, loop. The entry links to the loop node and not to the body, and the
  // body leads back to the loop node, which finds it through the stored negative distance body -
  // loop. The loop node's own link stays open for whatever follows the repeat.
  int32_t EmitLoop(const TreeNode& n, int32_t min, int32_t max) {
    int32_t entry = EmitNode(cOpLoopEntry);
    int32_t body = EmitTree(n.kids[0]);
    int32_t loop = EmitNode(n.lazy ? cOpLoopLazy : cOpLoop);
    Emit32(min);
    Emit32(max);
    Emit32(body - loop);
    Tail(body, loop);
    SetNext(entry, loop);
    return entry;
  }

  // Picks one of three encodings: a counting node for a simple atom, a loop node with counters for
  // lazy or braced repeats, and plain branches for greedy "*", "+" and "?".
  int32_t EmitRepeat(const TreeNode& n) {
    const TreeNode& atom = n.kids[0];
    if (n.simpleAtom) {
      uint16_t op;
      bool braces = false;
      if (n.quant == u'*')
        op = n.lazy ? cOpStarLazy : cOpStar;
      else if (n.quant == u'+')
        op = n.lazy ? cOpPlusLazy : cOpPlus;
      else {  // "{" and "?" (a greedy choice with nothing, counted the same way)
        op = n.lazy ? cOpBracesLazy : cOpBraces;
        braces = true;
      }
      int32_t at = EmitNode(op);
      if (braces) {
        Emit32(n.min);
        Emit32(n.max);
      }
      // The atom directly follows as an operand and is not linked, so LastOf stops at the counting
      // node and the next piece is joined there.
      EmitTree(atom);
      return at;
    }
    if (n.lazy || n.quant == u'{') return EmitLoop(n, n.min, n.max);
    if (n.quant == u'*') {
      // For "(ab)*" the first branch holds the atom, whose end goes through the back node to that
      // same branch. The second branch leads to the empty node and leaves the repeat. The atom
      // must come straight after b1, because a branch's body is found by position.
      int32_t b1 = EmitNode(cOpBranch);
      int32_t a = EmitTree(atom);
      int32_t back = EmitNode(cOpBack);
      Tail(a, back);
      SetNext(back, b1);
      int32_t b2 = EmitNode(cOpBranch);
      int32_t nothing = EmitNode(cOpNothing);
      SetNext(b1, b2);
      SetNext(b2, nothing);
      NewLoopReg(b1, back, nothing);
      return b1;
    }
    if (n.quant == u'+') {
      // "+" runs the atom before the first choice. Only then does b1 choose between going back to
      // head for another pass and leaving through b2. The empty head node gives the back link a
      // fixed target in front of the atom.
      int32_t head = EmitNode(cOpNothing);
      int32_t a = EmitTree(atom);
      SetNext(head, a);
      int32_t b1 = EmitNode(cOpBranch);
      Tail(a, b1);
      int32_t back = EmitNode(cOpBack);
      SetNext(back, head);
      int32_t b2 = EmitNode(cOpBranch);
      int32_t nothing = EmitNode(cOpNothing);
      SetNext(b1, b2);
      SetNext(b2, nothing);
      NewLoopReg(head, back, nothing);
      return head;
    }
    // greedy "?": a choice between the atom and nothing
    int32_t b1 = EmitNode(cOpBranch);
    int32_t a = EmitTree(atom);
    int32_t b2 = EmitNode(cOpBranch);
    int32_t nothing = EmitNode(cOpNothing);
    SetNext(b1, b2);
    SetNext(b2, nothing);
    // Both ways meet at the empty node, so the repeat has one open end to link from.
    Tail(a, nothing);
    return b1;
  }

  void Emit(const TreeNode& top) {
    auto& p = prog();
    p.clear();
    re_.LoopExitOf.clear();
    guards_.clear();
    // Occupies unit 0, which keeps 0 free as the mark for a missing node.
    p.push_back(TKwRegExpr::cMagic);
    EmitAlt(top, 0);
    // The table has one entry per program unit, so it can be sized only when all nodes are
    // written. Until then the pairs wait in guards_.
    re_.LoopRegOf.assign(p.size(), -1);
    for (auto [node, reg] : guards_) re_.LoopRegOf[node] = reg;
  }

  TKwRegExpr& re_;
  // A reference to ExpressionText, not a copy, so the text must stay unchanged while the compiler
  // runs.
  const std::u16string& expr_;
  // Pairs of node offset and loop register, two for each register.
  std::vector<std::pair<int32_t, int16_t>> guards_;
};

void TKwRegExpr::Compile() {
  // Raised before anything is cleared, so an earlier compiled program stays in place.
  if (ExpressionText.empty()) Fail(1003);
  Program.clear();
  Compiled = false;
  Compiling = true;
  try {
    TKwRegCompiler compiler(*this);
    compiler.Run();
  } catch (...) {
    // A failed parse or emit leaves no partial program or loop tables behind, and Compiled stays
    // false. ParsePos is not reset, so it still shows where the parse stopped.
    Compiling = false;
    Program.clear();
    LoopRegOf.clear();
    LoopExitOf.clear();
    throw;
  }
  Compiling = false;
  Compiled = true;
}

}  // namespace palimpa
