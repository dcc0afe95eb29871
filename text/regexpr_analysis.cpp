// TKwRegExpr's search data, derived from the parse tree after emitting: the
// possible first characters, the characters at the first places of a match,
// the literal every match starts with, a required literal with the longest
// match length, anchoring, a leading run the search can skip over, and the
// greedy repeats that never need to give back. Each item only rules out
// starts (or rounds) where no match can come from, so skipping by it never
// loses one. Case-insensitive literals take part with their case-inverted
// forms, exactly as the matcher compares them.
#include <algorithm>
#include <iterator>
#include <memory>

#include "text/regexpr.h"
#include "text/regexpr_program.h"
#include "text/regexpr_scan.h"
#include "text/regexpr_tree.h"

namespace palimpa {

using namespace regex_detail;

class TKwRegAnalyser {
 public:
  explicit TKwRegAnalyser(TKwRegExpr& re) : re_(re) {}

  // Adds the possible first characters of n; true when n can match empty.
  bool FirstChars(const TreeNode& n, TKwRegCharSet& set) {
    switch (n.kind) {
      case TreeNode::kAlt:
      case TreeNode::kGroup: {
        const TreeNode& alt = n.kind == TreeNode::kGroup ? n.kids[0] : n;
        bool nullable = false;
        for (const TreeNode& br : alt.kids) nullable |= FirstChars(br, set);
        return nullable;
      }
      case TreeNode::kSeq:
        for (const TreeNode& piece : n.kids)
          if (!FirstChars(piece, set)) return false;
        return true;
      case TreeNode::kLiteral:
        set.Add(n.text[0]);
        if (n.op == cOpExactCI) set.Add(re_.InvertCase(n.text[0]));
        return false;
      case TreeNode::kClass: {
        const bool negated = n.op == cOpAnyBut || n.op == cOpAnyButCI;
        uint32_t from = 0;  // start of the gap before the next range
        for (auto [lo, hi] : n.ranges) {
          if (!negated)
            set.AddRange(lo, hi);
          else if (lo > from)
            set.AddRange(static_cast<char16_t>(from), static_cast<char16_t>(lo - 1));
          from = static_cast<uint32_t>(hi) + 1;
        }
        if (negated && from <= 0xFFFF) set.AddRange(static_cast<char16_t>(from), 0xFFFF);
        return false;
      }
      case TreeNode::kSimple: {
        const TKwRegCharSet* s = nullptr;
        bool negated = false;
        switch (n.op) {
          case cOpDigit:
            set.AddRange(u'0', u'9');
            return false;
          case cOpNotDigit: {
            TKwRegCharSet d;
            d.AddRange(u'0', u'9');
            d.Invert();
            set.AddAll(d);
            return false;
          }
          case cOpWordChar:
            s = &re_.WordSet;
            break;
          case cOpNotWordChar:
            s = &re_.WordSet;
            negated = true;
            break;
          case cOpSpace:
            s = &re_.SpaceSet;
            break;
          case cOpNotSpace:
            s = &re_.SpaceSet;
            negated = true;
            break;
          default:
            set.AddRange(0, 0xFFFF);
            return false;
        }
        if (!negated) {
          set.AddAll(*s);
        } else {
          TKwRegCharSet inv = *s;
          inv.Invert();
          set.AddAll(inv);
        }
        return false;
      }
      case TreeNode::kBackRef:
        set.AddRange(0, 0xFFFF);
        return true;
      case TreeNode::kRepeat: {
        bool nullable = FirstChars(n.kids[0], set);
        return nullable || n.min == 0;
      }
      case TreeNode::kAssert:
      case TreeNode::kComment:
      case TreeNode::kNothing:
        return true;
    }
    return true;
  }

  // What a subtree can put at the first places of its match, as an
  // over-approximation over Latin-1 (any character from U+0100 up counts as
  // one): a search rejects a start when a character at one of these places
  // is impossible there.
  static constexpr int cK = TKwRegExpr::cPrefixPlaces;
  struct Latin1Set {
    uint64_t w[4] = {0, 0, 0, 0};
    bool high = false;
    void Add(char16_t c) {
      if (c < 256)
        w[c >> 6] |= uint64_t{1} << (c & 63);
      else
        high = true;
    }
    void AddAll(const Latin1Set& o) {
      for (int i = 0; i < 4; ++i) w[i] |= o.w[i];
      high |= o.high;
    }
    void Fill() {
      for (auto& x : w) x = ~uint64_t{0};
      high = true;
    }
    void From(const TKwRegCharSet& set) {
      for (int c = 0; c < 256; ++c)
        if (set.Has(static_cast<char16_t>(c))) Add(static_cast<char16_t>(c));
      high = set.Count() > Latin1Count(set);
    }
    static size_t Latin1Count(const TKwRegCharSet& set) {
      size_t n = 0;
      for (int c = 0; c < 256; ++c) n += set.Has(static_cast<char16_t>(c));
      return n;
    }
  };
  struct Prefix {
    uint32_t lens = 1;  // bit l < cK: may match exactly l characters; bit cK: cK or more
    Latin1Set at[cK];
  };

  static Prefix Concat(const Prefix& a, const Prefix& r) {
    Prefix s;
    s.lens = 0;
    for (int la = 0; la <= cK; ++la) {
      if (!(a.lens >> la & 1)) continue;
      for (int lr = 0; lr <= cK; ++lr)
        if (r.lens >> lr & 1) s.lens |= 1u << std::min(la + lr, cK);
    }
    for (int k = 0; k < cK; ++k) {
      s.at[k] = a.at[k];
      for (int la = 0; la <= k; ++la)
        if (a.lens >> la & 1) s.at[k].AddAll(r.at[k - la]);
    }
    return s;
  }
  static void Merge(Prefix& into, const Prefix& b) {
    into.lens |= b.lens;
    for (int k = 0; k < cK; ++k) into.at[k].AddAll(b.at[k]);
  }

  Prefix PrefixOf(const TreeNode& n) {
    Prefix r;
    switch (n.kind) {
      case TreeNode::kAlt:
      case TreeNode::kGroup: {
        const TreeNode& alt = n.kind == TreeNode::kGroup ? n.kids[0] : n;
        r.lens = 0;
        for (const TreeNode& br : alt.kids) Merge(r, PrefixOf(br));
        return r;
      }
      case TreeNode::kSeq:
        for (size_t i = n.kids.size(); i-- > 0;) r = Concat(PrefixOf(n.kids[i]), r);
        return r;
      case TreeNode::kLiteral: {
        int len = static_cast<int>(std::min<size_t>(n.text.size(), cK));
        r.lens = 1u << len;
        const std::u16string inverted = n.op == cOpExactCI ? re_.InvertCaseOfText(n.text) : n.text;
        for (int k = 0; k < len; ++k) {
          r.at[k].Add(n.text[k]);
          r.at[k].Add(inverted[k]);
        }
        return r;
      }
      case TreeNode::kClass:
      case TreeNode::kSimple: {
        r.lens = 1u << 1;
        TKwRegCharSet set;
        FirstChars(n, set);
        r.at[0].From(set);
        return r;
      }
      case TreeNode::kBackRef:
        r.lens = (1u << (cK + 1)) - 1;
        for (auto& a : r.at) a.Fill();
        return r;
      case TreeNode::kRepeat: {
        Prefix a = PrefixOf(n.kids[0]);
        Prefix p;  // the atom repeated i times
        Prefix acc;
        acc.lens = 0;
        const int32_t minCount = std::min<int32_t>(n.min, cK + 1);
        const int32_t maxCount = std::min<int32_t>(n.max, cK + 1);
        if (minCount == 0) Merge(acc, p);
        for (int32_t i = 1; i <= maxCount; ++i) {
          p = Concat(a, p);
          if (i >= minCount) Merge(acc, p);
        }
        return acc;
      }
      case TreeNode::kAssert:
      case TreeNode::kComment:
      case TreeNode::kNothing:
        return r;
    }
    return r;
  }

  // A literal as the matcher compares it: place j accepts units[j] or alts[j].
  struct Literal {
    std::u16string units, alts;
  };

  void AppendLiteral(const TreeNode& n, Literal& lit) {
    lit.units += n.text;
    lit.alts += n.op == cOpExactCI ? re_.InvertCaseOfText(n.text) : n.text;
  }

  // A class of one or two members is a literal place.
  static bool ClassPlace(const TreeNode& n, char16_t& a, char16_t& b) {
    if (n.op != cOpAnyOf && n.op != cOpAnyOfCI) return false;
    uint32_t count = 0;
    for (auto [lo, hi] : n.ranges) count += static_cast<uint32_t>(hi - lo) + 1;
    if (count == 0 || count > 2) return false;
    a = n.ranges[0].first;
    b = count == 1 ? a : n.ranges[0].second > a ? static_cast<char16_t>(a + 1) : n.ranges[1].first;
    return true;
  }

  // Appends the literal every match of n starts with; true when all of n is
  // that literal (so what follows n may extend it). plain is cleared by
  // anything but literal text (groups, assertions, repeats); pieces counts
  // the literal nodes taken, in tree order.
  bool LeadLiteral(const TreeNode& n, Literal& lit, bool& plain, int& pieces) {
    switch (n.kind) {
      case TreeNode::kSeq:
        for (const TreeNode& piece : n.kids)
          if (!LeadLiteral(piece, lit, plain, pieces)) return false;
        return true;
      case TreeNode::kAlt:
        if (n.kids.size() != 1) {
          plain = false;
          return false;
        }
        return LeadLiteral(n.kids[0], lit, plain, pieces);
      case TreeNode::kGroup:
        plain = false;
        return LeadLiteral(n.kids[0], lit, plain, pieces);
      case TreeNode::kLiteral:
        AppendLiteral(n, lit);
        ++pieces;
        return true;
      case TreeNode::kClass: {
        char16_t a, b;
        if (!ClassPlace(n, a, b)) {
          plain = false;
          return false;
        }
        lit.units += a;
        lit.alts += b;
        return true;
      }
      case TreeNode::kComment:
      case TreeNode::kNothing:
        return true;
      case TreeNode::kAssert:  // checked by the matcher at each start
        plain = false;
        return true;
      case TreeNode::kRepeat:
        plain = false;
        if (n.min >= 1) {  // the first round's literal
          bool ignored = false;
          LeadLiteral(n.kids[0], lit, ignored, pieces);
        }
        return false;
      default:
        plain = false;
        return false;
    }
  }

  // Appends, in tree order, the literal nodes every match of n contains.
  void RequiredLiterals(const TreeNode& n, std::vector<Literal>& out) {
    switch (n.kind) {
      case TreeNode::kLiteral:
        out.emplace_back();
        AppendLiteral(n, out.back());
        return;
      case TreeNode::kSeq:
        for (const TreeNode& piece : n.kids) RequiredLiterals(piece, out);
        return;
      case TreeNode::kGroup:
        RequiredLiterals(n.kids[0], out);
        return;
      case TreeNode::kAlt:
        if (n.kids.size() == 1) RequiredLiterals(n.kids[0], out);
        return;
      case TreeNode::kRepeat:
        if (n.min >= 1) RequiredLiterals(n.kids[0], out);
        return;
      default:
        return;
    }
  }

  // The units a one-character node (or a repeat of one with at least one
  // round) can take at its first place, as a superset; false when unknown.
  bool NodeUnits(int32_t node, TKwRegCharSet& set) const {
    const uint16_t* prog = re_.Program.data();
    const uint16_t* o = prog + node + cNodeSize;
    set.Clear();
    switch (prog[node]) {
      case cOpExact:
        set.Add(o[2]);
        return true;
      case cOpExactCI:
        set.Add(o[2]);
        set.Add(o[2 + Read32(o)]);
        return true;
      case cOpAnyOf:
      case cOpAnyOfCI:
      case cOpAnyBut:
      case cOpAnyButCI: {
        for (int c = 0; c < 256; ++c)
          if (o[c >> 4] >> (c & 15) & 1) set.Add(static_cast<char16_t>(c));
        const int32_t n = Read32(o + cClassBitmapUnits);
        const uint16_t* r = o + cClassBitmapUnits + 2;
        for (int32_t i = 0; i < n; ++i)
          if (r[2 * i + 1] >= 256) set.AddRange(std::max<char16_t>(r[2 * i], 256), r[2 * i + 1]);
        if (IsNegClassOp(prog[node])) set.Invert();
        return true;
      }
      case cOpAnyChar:
        set.Invert();
        return true;
      case cOpAnyButEol:
        set.AddAll(re_.LineSepSet);
        set.Invert();
        return true;
      case cOpDigit:
      case cOpNotDigit:
        set.AddRange(u'0', u'9');
        if (prog[node] == cOpNotDigit) set.Invert();
        return true;
      case cOpWordChar:
      case cOpNotWordChar:
        set.AddAll(re_.WordSet);
        if (prog[node] == cOpNotWordChar) set.Invert();
        return true;
      case cOpSpace:
      case cOpNotSpace:
        set.AddAll(re_.SpaceSet);
        if (prog[node] == cOpNotSpace) set.Invert();
        return true;
      case cOpPlus:
      case cOpPlusLazy:
        return NodeUnits(node + cNodeSize, set);
      case cOpBraces:
      case cOpBracesLazy:
        return Read32(o) >= 1 && NodeUnits(node + cNodeSize + 4, set);
      case cOpBackRef:
      case cOpBackRefCI: {
        // The captured text is a match of the group: when that is never
        // empty, it starts with one of the group's first units (case-
        // insensitively also with their inverted forms).
        const int g = o[0];
        if (!groupFirst_[g]) return false;
        set.AddAll(*groupFirst_[g]);
        if (prog[node] == cOpBackRefCI)
          for (uint32_t c = set.NextMember(0); c <= 0xFFFF; c = set.NextMember(c + 1))
            set.Add(re_.InvertCase(static_cast<char16_t>(c)));
        return true;
      }
      default:
        return false;
    }
  }

  // The first units of every group that never matches empty.
  void CollectGroupFirsts(const TreeNode& n) {
    if (n.kind == TreeNode::kGroup && n.group > 0 && n.group < static_cast<int>(groupFirst_.size())) {
      auto set = std::make_unique<TKwRegCharSet>();
      if (!FirstChars(n, *set)) groupFirst_[n.group] = std::move(set);
    }
    for (const TreeNode& k : n.kids) CollectGroupFirsts(k);
  }

  // The units the rest of the program from node can start with, following
  // nodes that take nothing and choose nothing; false when unknown (an end,
  // an assertion, a choice, a loop).
  bool FollowUnits(int32_t node, TKwRegCharSet& set) const {
    const uint16_t* prog = re_.Program.data();
    for (int guard = 0; node && guard < 64; ++guard) {
      const uint16_t op = prog[node];
      if ((op > cOpOpen && op <= cOpOpen + TKwRegExpr::cMaxGroups) ||
          (op > cOpClose && op <= cOpClose + TKwRegExpr::cMaxGroups) || op == cOpComment || op == cOpNothing) {
        node = NextOf(prog, node);
        continue;
      }
      if (op == cOpBranch) {
        int32_t nx = NextOf(prog, node);
        if (nx && prog[nx] == cOpBranch) return false;  // a choice
        node += cNodeSize;
        continue;
      }
      return NodeUnits(node, set);
    }
    return false;
  }

  // Units taken by node and its operand.
  static int32_t NodeSize(const uint16_t* prog, int32_t node) {
    const uint16_t* o = prog + node + cNodeSize;
    switch (prog[node]) {
      case cOpExact:
        return cNodeSize + 2 + Read32(o);
      case cOpExactCI:
        return cNodeSize + 2 + 2 * Read32(o);
      case cOpAnyOf:
      case cOpAnyBut:
      case cOpAnyOfCI:
      case cOpAnyButCI:
        return cNodeSize + cClassBitmapUnits + 2 + 2 * Read32(o + cClassBitmapUnits);
      case cOpBraces:
      case cOpBracesLazy:
        return cNodeSize + 4;  // the atom is a node of its own
      case cOpLoop:
      case cOpLoopLazy:
        return cNodeSize + 6;
      case cOpBackRef:
      case cOpBackRefCI:
        return cNodeSize + 1;
      default:
        return cNodeSize;
    }
  }

  // Marks the greedy simple repeats whose continuation must start with a
  // unit their atom never takes: a shorter run would leave such a unit where
  // the continuation needs another, so only the longest run can succeed.
  // Marks, too, the unbounded ones followed by a literal of units the atom
  // all takes and then by what cannot follow a unit of the atom: a run
  // ending earlier leaves a unit of the atom right after the literal, one
  // ending later puts the literal across the unit that stopped the run, so
  // only the longest run less the literal can succeed.
  void MarkPossessive() {
    const std::vector<uint16_t>& program = re_.Program;
    re_.Possessive.assign(program.size(), 0);
    const uint16_t* prog = program.data();
    TKwRegCharSet atom, follow;
    for (int32_t node = 1; node < static_cast<int32_t>(program.size()); node += NodeSize(prog, node)) {
      const uint16_t op = prog[node];
      if (op != cOpStar && op != cOpPlus && op != cOpBraces) continue;
      const int32_t atomNode = node + cNodeSize + (op == cOpBraces ? 4 : 0);
      if (!NodeUnits(atomNode, atom)) continue;
      const int32_t next = NextOf(prog, node);
      if (FollowUnits(next, follow) && atom.Disjoint(follow)) {
        re_.Possessive[node] = 1;
        continue;
      }
      const bool unbounded = op != cOpBraces || Read32(prog + node + cNodeSize + 2) >= TKwRegExpr::cInfinite;
      if (const int32_t k = LiteralWithin(next, atom); unbounded && k > 0 && EndsRunAfterLiteral(next, atom))
        re_.Possessive[node] = static_cast<uint8_t>(k + 1);
    }
  }

  // The length of the literal at node when the atom's units take all of it
  // (case-insensitively in both forms) and it is short enough to be marked;
  // else 0.
  int32_t LiteralWithin(int32_t node, const TKwRegCharSet& atom) const {
    const uint16_t* prog = re_.Program.data();
    if (!node || (prog[node] != cOpExact && prog[node] != cOpExactCI)) return 0;
    const int32_t n = Read32(prog + node + cNodeSize);
    const uint16_t* s = prog + node + cNodeSize + 2;
    if (n < 1 || n > 254) return 0;
    for (int32_t i = 0; i < (prog[node] == cOpExactCI ? 2 * n : n); ++i)
      if (!atom.Has(s[i])) return 0;
    return n;
  }

  // Whether what follows the literal at node fails wherever a unit of the
  // atom comes next: it must start with a unit the atom never takes, or it
  // is a word boundary while the atom and the literal's last unit are word
  // units (so no boundary can stand between them).
  bool EndsRunAfterLiteral(int32_t node, const TKwRegCharSet& atom) const {
    const uint16_t* prog = re_.Program.data();
    const int32_t after = SkipEmpty(NextOf(prog, node));
    TKwRegCharSet follow;
    if (FollowUnits(after, follow) && atom.Disjoint(follow)) return true;
    if (!after || prog[after] != cOpWordBound) return false;
    const int32_t n = Read32(prog + node + cNodeSize);
    const uint16_t* s = prog + node + cNodeSize + 2;
    TKwRegCharSet notWord = re_.WordSet;
    notWord.Invert();
    return atom.Disjoint(notWord) && re_.WordSet.Has(s[n - 1]) &&
           (prog[node] == cOpExact || re_.WordSet.Has(s[2 * n - 1]));
  }

  // The longest match of n, -1 = unbounded.
  int64_t MaxLength(const TreeNode& n) {
    constexpr int64_t cBig = int64_t{1} << 40;
    switch (n.kind) {
      case TreeNode::kLiteral:
        return static_cast<int64_t>(n.text.size());
      case TreeNode::kClass:
      case TreeNode::kSimple:
        return 1;
      case TreeNode::kBackRef:
        return -1;
      case TreeNode::kAssert:
      case TreeNode::kComment:
      case TreeNode::kNothing:
        return 0;
      case TreeNode::kGroup:
        return MaxLength(n.kids[0]);
      case TreeNode::kAlt: {
        int64_t m = 0;
        for (const TreeNode& br : n.kids) {
          int64_t b = MaxLength(br);
          if (b < 0) return -1;
          m = std::max(m, b);
        }
        return m;
      }
      case TreeNode::kSeq: {
        int64_t m = 0;
        for (const TreeNode& piece : n.kids) {
          int64_t b = MaxLength(piece);
          if (b < 0) return -1;
          m += b;
          if (m > cBig) return -1;
        }
        return m;
      }
      case TreeNode::kRepeat: {
        int64_t a = MaxLength(n.kids[0]);
        if (a < 0) return -1;
        if (a == 0) return 0;
        if (n.max >= TKwRegExpr::cInfinite) return -1;
        int64_t m = a * n.max;
        return m > cBig ? -1 : m;
      }
    }
    return -1;
  }

  size_t TreeSize(const TreeNode& n) {
    size_t k = 1;
    for (const TreeNode& c : n.kids) k += TreeSize(c);
    return k;
  }

  bool HasBackRef(const TreeNode& n) {
    if (n.kind == TreeNode::kBackRef) return true;
    for (const TreeNode& k : n.kids)
      if (HasBackRef(k)) return true;
    return false;
  }

  // The node after the nodes from node that take nothing and choose nothing
  // (comments, nothings without loop registers, single-branch choices).
  int32_t SkipEmpty(int32_t node) const {
    const uint16_t* prog = re_.Program.data();
    for (int guard = 0; node && guard < 64; ++guard) {
      const uint16_t op = prog[node];
      if (op == cOpComment || (op == cOpNothing && re_.LoopRegOf[node] < 0)) {
        node = NextOf(prog, node);
      } else if (op == cOpBranch && prog[NextOf(prog, node)] != cOpBranch && re_.LoopRegOf[node] < 0) {
        node += cNodeSize;
      } else {
        return node;
      }
    }
    return 0;
  }

  // Expressions that begin with a group holding one possessive run and then
  // repeat what it captured, such as (\w+)\s+\1: every start inside a run
  // ends the group at the run's end, the nodes up to the back-reference take
  // the same text whatever the start, so only starts whose character equals
  // (or, case-insensitively, inverts to) the one the back-reference meets
  // can match.
  void PlanEcho(int32_t firstNode) {
    re_.EchoOpen = re_.EchoAtom = -1;
    re_.EchoChain.clear();
    const uint16_t* prog = re_.Program.data();
    int32_t node = SkipEmpty(firstNode);
    while (node && (prog[node] == cOpWordBound || prog[node] == cOpNotWordBound || prog[node] == cOpLineStartML))
      node = SkipEmpty(NextOf(prog, node));
    if (!node || prog[node] <= cOpOpen || prog[node] > cOpOpen + TKwRegExpr::cMaxGroups) return;
    const int g = prog[node] - cOpOpen;
    const int32_t open = node;
    const int32_t run = SkipEmpty(NextOf(prog, node));
    if (!run || (prog[run] != cOpPlus && prog[run] != cOpBraces) || re_.Possessive[run] != 1) return;
    if (prog[run] == cOpBraces &&
        (Read32(prog + run + cNodeSize) < 1 || Read32(prog + run + cNodeSize + 2) < TKwRegExpr::cInfinite))
      return;
    node = NextOf(prog, run);
    if (!node || prog[node] != cOpClose + g) return;
    std::vector<int32_t> chain;
    for (node = SkipEmpty(NextOf(prog, node)); node && chain.size() < 8; node = SkipEmpty(NextOf(prog, node))) {
      const uint16_t op = prog[node];
      if ((op == cOpBackRef || op == cOpBackRefCI) && prog[node + cNodeSize] == g) {
        re_.EchoOpen = open;
        re_.EchoAtom = run + cNodeSize + (prog[run] == cOpBraces ? 4 : 0);
        re_.EchoChain = std::move(chain);
        re_.EchoCaseless = op == cOpBackRefCI;
        return;
      }
      const bool repeat = op == cOpStar || op == cOpPlus || op == cOpBraces;
      TKwRegCharSet units;
      if ((repeat && re_.Possessive[node] != 1) || (!repeat && !NodeUnits(node, units)) || op == cOpPlusLazy ||
          op == cOpBracesLazy || op == cOpBackRef || op == cOpBackRefCI)
        return;
      chain.push_back(node);
    }
  }

  void Run(const TreeNode& top) {
    const uint16_t* p = re_.Program.data();
    re_.FirstChar = 0;
    re_.Anchored = false;
    re_.LineAnchored = false;
    re_.MustText.clear();
    re_.MustScan.Clear();
    re_.MustFrom = re_.MustAt = -1;
    re_.MustLast = -2;
    re_.PrefixScan.Clear();
    re_.PureLiteral = false;
    re_.HasFirstSet = false;
    re_.FirstRanges = TKwRegRangeScan();
    re_.LeadRepeat = -1;
    // One top-level alternative: the first branch's next is the end node.
    const bool single = top.kids.size() == 1;
    if (single) {
      int32_t firstNode = 1 + cNodeSize;
      if (p[firstNode] == cOpExact) re_.FirstChar = p[firstNode + cNodeSize + 2];
      if (p[firstNode] == cOpInputStart) re_.Anchored = true;
      if (p[firstNode] == cOpLineStartML) re_.LineAnchored = true;
      // A leading simple repeat without upper bound: when a try fails, every
      // start inside the run it could take fails too (absent back-references,
      // the rest of the match depends only on where the run ends).
      const TreeNode& lead = top.kids[0].kids[0];
      if (lead.kind == TreeNode::kRepeat && lead.simpleAtom && lead.max == TKwRegExpr::cInfinite && !HasBackRef(top))
        re_.LeadRepeat = firstNode;
    }
    re_.LeadScan.Clear();
    re_.LeadNextInAtom = false;
    if (re_.LeadRepeat >= 0) {
      // The literal right after the leading run, and whether the run can
      // take its first unit.
      const int32_t lead = re_.LeadRepeat;
      const int32_t next = NextOf(p, lead);
      if (p[next] == cOpExact || p[next] == cOpExactCI) {
        const int32_t n = Read32(p + next + cNodeSize);
        const char16_t* units = reinterpret_cast<const char16_t*>(p + next + cNodeSize + 2);
        const char16_t* alts = p[next] == cOpExactCI ? units + n : units;
        re_.LeadScan.Build(std::u16string_view(units, n), std::u16string_view(alts, n));
        TKwRegCharSet atom;
        const int32_t atomNode = lead + cNodeSize + (p[lead] == cOpBraces || p[lead] == cOpBracesLazy ? 4 : 0);
        re_.LeadNextInAtom = !NodeUnits(atomNode, atom) || atom.Has(units[0]) || atom.Has(alts[0]);
      }
    }
    // The literal every match starts with, and the literals every match
    // contains. Those of the prefix are found by the prefix search itself, so
    // the required literal is the longest of the others (on equal length the
    // later one): the search can stop once none is left after a start.
    Literal prefix;
    bool plain = true;
    int prefixPieces = 0;
    const bool whole = LeadLiteral(top, prefix, plain, prefixPieces);
    re_.PrefixNext = 0;
    re_.PrefixBound = 0;
    if (!prefix.units.empty()) {
      re_.PrefixScan.Build(prefix.units, prefix.alts);
      re_.PureLiteral = whole && plain;
      // The prefix as the program's first literal node, behind at most a
      // word boundary test that the search can make itself.
      int32_t node = 1 + cNodeSize;
      uint16_t bound = 0;
      if (single && (p[node] == cOpWordBound || p[node] == cOpNotWordBound)) {
        bound = p[node];
        node = NextOf(p, node);
      }
      if (single && node && (p[node] == cOpExact || p[node] == cOpExactCI) &&
          Read32(p + node + cNodeSize) == static_cast<int32_t>(prefix.units.size())) {
        re_.PrefixNext = NextOf(p, node);
        re_.PrefixBound = bound;
      }
    }
    std::vector<Literal> required;
    RequiredLiterals(top, required);
    const size_t skip = prefix.units.empty() ? 0 : std::min<size_t>(static_cast<size_t>(prefixPieces), required.size());
    const Literal* must = nullptr;
    for (size_t i = skip; i < required.size(); ++i)
      if (!must || required[i].units.size() >= must->units.size()) must = &required[i];
    if (must) {
      re_.MustText = must->units;
      re_.MustScan.Build(must->units, must->alts);
    }
    {
      int64_t m = MaxLength(top);
      re_.MaxMatchLength = m >= 0 && m < (int64_t{1} << 30) ? static_cast<int32_t>(m) : -1;
    }
    re_.PrefixPlaces = 0;
    if (TreeSize(top) <= 20000) {  // bounds the analysis time for huge expressions
      Prefix pre = PrefixOf(top);
      int minLen = 0;
      while (minLen < cK && !(pre.lens >> minLen & 1)) ++minLen;
      re_.PrefixPlaces = minLen;
      std::fill(std::begin(re_.PrefixTable), std::end(re_.PrefixTable), 0);
      re_.PrefixHigh = 0;
      for (int k = 0; k < minLen; ++k) {
        for (int c = 0; c < 256; ++c)
          if (pre.at[k].w[c >> 6] >> (c & 63) & 1) re_.PrefixTable[c] |= static_cast<uint8_t>(1u << k);
        if (pre.at[k].high) re_.PrefixHigh |= static_cast<uint8_t>(1u << k);
      }
    }
    TKwRegCharSet first;
    if (!FirstChars(top, first)) {
      size_t count = first.Count();
      if (count < 0x10000) {
        re_.FirstSet = first;
        re_.HasFirstSet = true;
        for (int c = 0; c < 256; ++c) re_.FirstLow[c] = first.Has(static_cast<char16_t>(c));
        re_.FirstRanges.Build(first);
        if (count == 1) re_.FirstChar = static_cast<char16_t>(first.NextMember(0));
      }
    }
    groupFirst_.clear();
    groupFirst_.resize(TKwRegExpr::cMaxGroups + 1);
    if (HasBackRef(top)) CollectGroupFirsts(top);
    MarkPossessive();
    if (single) PlanEcho(1 + cNodeSize);
  }

 private:
  TKwRegExpr& re_;
  std::vector<std::unique_ptr<TKwRegCharSet>> groupFirst_;  // by group number; null = may be empty
};

void regex_detail::AnalyseRegExprTree(TKwRegExpr& re, const TreeNode& top) { TKwRegAnalyser(re).Run(top); }

}  // namespace palimpa
