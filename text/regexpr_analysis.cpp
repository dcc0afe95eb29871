// TKwRegExpr's search data, derived from the parse tree after emitting: the
// possible first characters, the characters at the first places of a match,
// a required character with the longest match length, a required literal,
// anchoring and a leading run the search can skip over. Each item only rules
// out starts where no match can begin, so skipping by it never loses one.
#include <algorithm>
#include <iterator>

#include "text/regexpr.h"
#include "text/regexpr_program.h"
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
        for (int k = 0; k < len; ++k) {
          r.at[k].Add(n.text[k]);
          if (n.op == cOpExactCI) r.at[k].Add(re_.InvertCase(n.text[k]));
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

  // A character every match of n contains (plain literals only), -1 = none.
  int32_t RequiredChar(const TreeNode& n) {
    switch (n.kind) {
      case TreeNode::kLiteral:
        return n.op == cOpExact ? n.text[0] : -1;
      case TreeNode::kSeq: {
        int32_t best = -1;
        for (const TreeNode& piece : n.kids) {
          int32_t c = RequiredChar(piece);
          if (c >= 0 && (best < 0 || piece.kind == TreeNode::kLiteral)) best = c;
        }
        return best;
      }
      case TreeNode::kGroup:
        return RequiredChar(n.kids[0]);
      case TreeNode::kAlt:
        return n.kids.size() == 1 ? RequiredChar(n.kids[0]) : -1;
      case TreeNode::kRepeat:
        return n.min >= 1 ? RequiredChar(n.kids[0]) : -1;
      default:
        return -1;
    }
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

  void Run(const TreeNode& top) {
    const uint16_t* p = re_.Program.data();
    re_.FirstChar = 0;
    re_.Anchored = false;
    re_.LineAnchored = false;
    re_.MustText.clear();
    re_.MustFoundAt = -1;
    re_.HasFirstSet = false;
    re_.FirstSetSingle = false;
    re_.LeadRepeat = -1;
    // One top-level alternative: the first branch's next is the end node.
    const bool single = top.kids.size() == 1;
    if (single) {
      int32_t firstNode = 1 + cNodeSize;
      if (p[firstNode] == cOpExact) re_.FirstChar = p[firstNode + cNodeSize + 2];
      if (p[firstNode] == cOpInputStart) re_.Anchored = true;
      if (p[firstNode] == cOpLineStartML) re_.LineAnchored = true;
      // The longest plain literal of the top-level chain is in every match.
      for (const TreeNode& piece : top.kids[0].kids)
        if (piece.kind == TreeNode::kLiteral && piece.op == cOpExact && piece.text.size() >= re_.MustText.size())
          re_.MustText = piece.text;
      // A leading simple repeat without upper bound: when a try fails, every
      // start inside the run it could take fails too (absent back-references,
      // the rest of the match depends only on where the run ends).
      const TreeNode& lead = top.kids[0].kids[0];
      if (lead.kind == TreeNode::kRepeat && lead.simpleAtom && lead.max == TKwRegExpr::cInfinite && !HasBackRef(top))
        re_.LeadRepeat = firstNode;
    }
    re_.RequiredUnit = RequiredChar(top);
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
        re_.FirstSetSingle = count == 1;
        for (int c = 0; c < 256; ++c) re_.FirstLow[c] = first.Has(static_cast<char16_t>(c));
        if (re_.FirstSetSingle)
          for (uint32_t c = 0; c <= 0xFFFF; ++c)
            if (first.Has(static_cast<char16_t>(c))) re_.FirstChar = static_cast<char16_t>(c);
      }
    }
  }

 private:
  TKwRegExpr& re_;
};

void regex_detail::AnalyseRegExprTree(TKwRegExpr& re, const TreeNode& top) { TKwRegAnalyser(re).Run(top); }

}  // namespace palimpa
