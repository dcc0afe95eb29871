// The lexer expression engine: node tree, parser and backtracking matcher.
//
// Matching follows one procedure for every node (MatchNode below): the node is
// matched Min times, then repeated while the rest of the pattern is tried after
// each count. Results are 0 (fail), 1 (this part matched, the rest did not) or
// 2 (the whole rest matched). Its quirks are relied upon by lexer files: an
// alternative that is empty is dropped, a maximum of 0 is unbounded, and a
// bounded item that reached its maximum fails outright when the rest fails.
#include "lexer/regexpr.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "lexer/char_classes.h"

namespace palimpa {

namespace {

// Guards against patterns that would exhaust the stack (deep nesting, very
// long sequences) or backtrack for ever on the program thread: past these a
// match attempt counts as failed and a compilation is refused.
constexpr int cMaxMatchDepth = 4000;
constexpr int cMaxGroupNesting = 500;
constexpr int64_t cDefaultMatchSteps = 200'000'000;

struct TReContext {
  const char16_t* S = nullptr;
  int Len = 0;
  bool Backward = false;
  int Depth = 0;
  int64_t Steps = 0;
  int64_t StepLimit = cDefaultMatchSteps;
  bool Aborted = false;
};

bool InClass(char16_t ALetter, char16_t C) {
  switch (ALetter) {
    case u'c':
      return IsIdentChar(C);
    case u'd':
    case u'k':
      return IsDigitChar(C);
    case u'g':
      return IsIdentLetterChar(C);
    case u'h':
      return IsHexChar(C);
    case u'l':
      return IsAlphaChar(C);
    case u's':
      return IsSpaceChar(C);
    case u'w':
      return IsWordCharacter(C);
    case u'C':
      return !IsIdentChar(C);
    case u'D':
    case u'K':
      return !IsDigitChar(C);
    case u'G':
      return !IsIdentLetterChar(C);
    case u'H':
      return !IsHexChar(C);
    case u'L':
      return !IsAlphaChar(C);
    case u'S':
      return !IsSpaceChar(C);
    case u'W':
      return !IsWordCharacter(C);
  }
  return false;
}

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
  return C;
}

// Whether a class can hold a unit from U+0080 on.
bool ClassHasNonAscii(char16_t ALetter) { return ALetter == u'w' || (ALetter >= u'A' && ALetter <= u'Z'); }

// ASCII units that some unit from U+0080 on upper-cases to (dotless i, long s).
const std::bitset<128>& AsciiReachedFromNonAscii() {
  static const std::bitset<128> bits = [] {
    std::bitset<128> b;
    for (unsigned c = 0x80; c < 0x10000; ++c) {
      const char16_t u = UpperChar(static_cast<char16_t>(c));
      if (u < 128) b.set(u);
    }
    return b;
  }();
  return bits;
}

void AddAllFirst(TReFirstChars& F) {
  F.Ascii.set();
  F.NonAscii = true;
}

}  // namespace

class TreSubExpr;

// Base of all nodes. Min/Max are repetition bounds (Max -1 or 0: unbounded).
class TRENodeBase {
 public:
  virtual ~TRENodeBase() = default;
  int Min = 1;
  int Max = 1;
  bool NonGreedy = false;
  TRENodeBase* Next = nullptr;
  TreSubExpr* Owner = nullptr;

  // Matches the node once at Pos, forward or backward (ACtx.Backward).
  // Set once the whole tree is built (FinishNodes): whether the node is a
  // group, whether it ends its group's alternative, and where matching goes on
  // after it (nil: the pattern is done).
  bool Group = false;
  bool Last = false;
  TRENodeBase* Rest = nullptr;
  // A node whose single match depends only on the text at the position
  // (characters, sets, checks, back references), not on what follows.
  bool Simple = false;
  // Simple, last of its alternative and nothing to match after it: repeating
  // it needs no trial of a rest (see MatchNode).
  bool SimpleTail = false;
  // A back reference (its match depends on the groups' last bounds).
  bool Reference = false;

  virtual int MatchOnce(TReContext& ACtx, int& Pos) = 0;
  // For a simple node that matched AFrom times: matches it again as often as
  // Max allows, stopping at the first failure or a match that did not move.
  // Nodes of one unit override this with a plain scan.
  virtual void RepeatGreedy(TReContext& ACtx, int& Pos, int AFrom) {
    for (int count = AFrom; Max <= 0 || count < Max; ++count) {
      const int cur = Pos;
      if (MatchOnce(ACtx, Pos) == 0 || Pos == cur) break;
    }
  }
  // Calls AVisit for each node directly held by this one.
  virtual void ForEachChild(const std::function<void(TRENodeBase&)>&) {}
  // Adds the units a match of the node can begin with; returns whether the
  // node can match without consuming a unit.
  virtual bool AddFirst(TReFirstChars& F) const = 0;
};

namespace {

TRENodeBase* NextAfter(TRENodeBase* N);
int MatchNode(TRENodeBase* N, TReContext& ACtx, int& Pos);

// Characters of the text around Pos (1-based); 0 with AHas false when absent.
inline bool CharAt(const TReContext& C, int APos, char16_t& AOut) {
  if (APos < 1 || APos > C.Len) return false;
  AOut = C.S[APos - 1];
  return true;
}

// The last 1-based position a forward run of a one-unit node may consume
// from APos on, after AFrom of at most AMax (<= 0: unbounded) matches.
inline int RunLimit(const TReContext& C, int APos, int AFrom, int AMax) {
  if (AMax <= 0) return C.Len;
  const int64_t room = static_cast<int64_t>(AMax) - AFrom;
  if (room <= 0) return APos - 1;
  return static_cast<int>(std::min<int64_t>(C.Len, APos - 1 + room));
}

}  // namespace

// A sequence of nodes linked by Next.
class TreListNodeBase : public TRENodeBase {
 public:
  std::vector<std::unique_ptr<TRENodeBase>> Nodes;
};

class TreBranchNode : public TreListNodeBase {
 public:
  // Units a non-empty match of the alternative can begin with, and whether it
  // can match without consuming any: a group passes over an alternative that
  // cannot match at the unit ahead.
  TReFirstChars First;
  bool Nullable = true;

  int MatchOnce(TReContext& ACtx, int& Pos) override {
    if (Nodes.empty()) return 1;
    return MatchNode(Nodes.front().get(), ACtx, Pos);
  }
  bool AddFirst(TReFirstChars& F) const override {
    for (const auto& n : Nodes) {
      const bool empty = n->AddFirst(F);
      if (!empty && n->Min > 0) return false;
    }
    return true;
  }
  void ForEachChild(const std::function<void(TRENodeBase&)>& AVisit) override {
    for (auto& n : Nodes) AVisit(*n);
  }
  void Link(TreSubExpr* AOwner) {
    for (size_t i = 0; i < Nodes.size(); ++i) {
      Nodes[i]->Owner = AOwner;
      Nodes[i]->Next = i + 1 < Nodes.size() ? Nodes[i + 1].get() : nullptr;
    }
  }
};

// A capturing group: its alternatives and the bounds of its last match.
class TreSubExpr : public TRENodeBase {
 public:
  std::vector<std::unique_ptr<TreBranchNode>> Alternatives;
  int StartPos = -1;
  int EndPos = -1;

  // For groups with many alternatives: the alternatives (in order) that can
  // match forward with the unit ahead below U+0080 (Candidates from
  // CandidateStart[c] to CandidateStart[c + 1]); slot 128 holds those for
  // any other unit, slot 129 those for the text end (nullable ones).
  static constexpr size_t cDispatchMin = 4;
  std::vector<uint16_t> Candidates;
  std::array<uint32_t, 131> CandidateStart{};

  void BuildDispatch() {
    Candidates.clear();
    if (Alternatives.size() < cDispatchMin || Alternatives.size() > 0xFFFF) return;
    for (unsigned slot = 0; slot < 130; ++slot) {
      CandidateStart[slot] = static_cast<uint32_t>(Candidates.size());
      for (size_t i = 0; i < Alternatives.size(); ++i) {
        const TreBranchNode& a = *Alternatives[i];
        const bool can = a.Nullable || (slot < 128 ? a.First.Ascii.test(slot) : slot == 128 && a.First.NonAscii);
        if (can) Candidates.push_back(static_cast<uint16_t>(i));
      }
    }
    CandidateStart[130] = static_cast<uint32_t>(Candidates.size());
  }

  TreSubExpr() { Group = true; }
  void ForEachChild(const std::function<void(TRENodeBase&)>& AVisit) override {
    for (auto& a : Alternatives) AVisit(*a);
  }

  int MatchOnce(TReContext& ACtx, int& Pos) override {
    const int oldStart = StartPos, oldEnd = EndPos;
    int keptStart = oldStart, keptEnd = oldEnd;
    if (ACtx.Backward) {
      EndPos = Pos;
      StartPos = 0;
    } else {
      StartPos = Pos;
      EndPos = 0;
    }
    const int begin = Pos;
    int best = 0;
    const bool hasAhead = !ACtx.Backward && Pos >= 1 && Pos <= ACtx.Len;
    const char16_t ahead = hasAhead ? ACtx.S[Pos - 1] : 0;
    // An alternative that must consume a unit it cannot begin with fails:
    // only the others are tried (in order), through the table when built.
    const bool dispatch = !ACtx.Backward && !Candidates.empty();
    size_t k = 0, kEnd = Alternatives.size();
    if (dispatch) {
      const unsigned slot = !hasAhead ? 129 : (ahead < 128 ? ahead : 128);
      k = CandidateStart[slot];
      kEnd = CandidateStart[slot + 1];
    }
    for (; k < kEnd; ++k) {
      TreBranchNode* alt = Alternatives[dispatch ? Candidates[k] : k].get();
      if (!dispatch && !ACtx.Backward && !alt->Nullable && (!hasAhead || !alt->First.CanStart(ahead))) continue;
      const int r = alt->MatchOnce(ACtx, Pos);
      bool take;
      bool stop = false;
      if (NonGreedy) {
        take = r > 0;
        stop = take;
      } else {
        take = r > best;
        stop = r == 2;
      }
      if (take) {
        best = r;
        keptStart = StartPos;
        keptEnd = EndPos;
      }
      Pos = begin;
      if (stop || ACtx.Aborted) break;
    }
    StartPos = keptStart;
    EndPos = keptEnd;
    const int tail = ACtx.Backward ? StartPos : EndPos;
    if (tail > 0 && best > 0) Pos = tail;
    return best;
  }

  bool AddFirst(TReFirstChars& F) const override {
    bool empty = false;
    for (const auto& alt : Alternatives) empty = alt->AddFirst(F) || empty;
    return empty;
  }
};

class TreRootNode : public TreSubExpr {
 public:
  // Group k is Groups[k]; group 0 is the root.
  std::vector<TreSubExpr*> Groups;
  // A straight plan for the commonest token expressions: one alternative of
  // simple nodes, each matched exactly once but the last, which repeats as
  // its bounds allow. Matching such a sequence forward needs no backtracking.
  std::vector<TRENodeBase*> Plan;
  bool HasPlan = false;
  // The same for an expression that is one group of such alternatives (an
  // operator or keyword list): PlanGroup, with a straight plan for each of
  // its alternatives. As nothing follows the group, the first alternative
  // (in order) that matches is the match.
  TreSubExpr* PlanGroup = nullptr;
  std::vector<std::vector<TRENodeBase*>> AltPlans;

  // The nodes of an alternative as a straight plan; false when they do not
  // make one.
  static bool StraightPlan(const TreBranchNode& AAlt, std::vector<TRENodeBase*>& APlan) {
    APlan.clear();
    const auto& nodes = AAlt.Nodes;
    if (nodes.empty()) return false;
    for (size_t i = 0; i < nodes.size(); ++i) {
      const TRENodeBase& n = *nodes[i];
      if (!n.Simple) return false;
      if (i + 1 < nodes.size() && (n.Min != 1 || n.Max != 1)) return false;
      APlan.push_back(nodes[i].get());
    }
    return APlan.back()->SimpleTail;
  }

  void BuildPlan() {
    HasPlan = false;
    PlanGroup = nullptr;
    AltPlans.clear();
    if (Alternatives.size() != 1) return;
    HasPlan = StraightPlan(*Alternatives[0], Plan);
    if (HasPlan) return;
    const auto& nodes = Alternatives[0]->Nodes;
    if (nodes.size() != 1 || Groups.size() != 2) return;
    auto* g = dynamic_cast<TreSubExpr*>(nodes[0].get());
    if (!g || g->Min != 1 || g->Max != 1 || g->NonGreedy || g->Alternatives.empty()) return;
    for (const auto& alt : g->Alternatives) {
      AltPlans.emplace_back();
      if (!StraightPlan(*alt, AltPlans.back())) {
        AltPlans.clear();
        return;
      }
      for (const TRENodeBase* n : AltPlans.back())
        if (n->Reference) {
          AltPlans.clear();
          return;
        }
    }
    PlanGroup = g;
  }

  // A quick refusal for string-like expressions: an optional group of fixed
  // alternatives (a prefix such as u8 or L) and then a simple item matched
  // once (the opening quote). Any match consumes a prefix alternative or
  // none and then that item, so when neither can be done the general way
  // would fail too, but only after trying each alternative; identifiers
  // that begin like a prefix make most such attempts.
  TreSubExpr* PrefixGroup = nullptr;
  std::vector<std::vector<TRENodeBase*>> PrefixPlans;
  TRENodeBase* PrefixNext = nullptr;

  // Whether every node of the alternative matches exactly once and alone
  // decides where it ends.
  static bool FixedPlan(const TreBranchNode& AAlt, std::vector<TRENodeBase*>& APlan) {
    APlan.clear();
    if (AAlt.Nodes.empty()) return false;
    for (const auto& n : AAlt.Nodes) {
      if (!n->Simple || n->Reference || n->Min != 1 || n->Max != 1) return false;
      APlan.push_back(n.get());
    }
    return true;
  }

  void BuildPrefixCheck() {
    PrefixGroup = nullptr;
    PrefixPlans.clear();
    PrefixNext = nullptr;
    if (HasPlan || PlanGroup || Alternatives.size() != 1) return;
    const auto& nodes = Alternatives[0]->Nodes;
    if (nodes.size() < 2) return;
    auto* g = dynamic_cast<TreSubExpr*>(nodes[0].get());
    const TRENodeBase* next = nodes[1].get();
    if (!g || g->Min < 0 || g->Min > 1 || g->Max != 1 || g->Alternatives.empty()) return;
    if (!next->Simple || next->Reference || next->Min != 1 || next->Max != 1) return;
    for (const auto& alt : g->Alternatives) {
      PrefixPlans.emplace_back();
      if (!FixedPlan(*alt, PrefixPlans.back())) {
        PrefixPlans.clear();
        return;
      }
    }
    PrefixGroup = g;
    PrefixNext = nodes[1].get();
  }

  // True when no forward match can begin at Pos.
  bool PrefixRefuses(TReContext& C, int Pos) const {
    int p = Pos;
    if (PrefixNext->MatchOnce(C, p) != 0) return false;
    for (const auto& plan : PrefixPlans) {
      p = Pos;
      bool matched = true;
      for (TRENodeBase* n : plan)
        if (n->MatchOnce(C, p) == 0) {
          matched = false;
          break;
        }
      if (matched && PrefixNext->MatchOnce(C, p) != 0) return false;
    }
    return true;
  }

  // Forward match of a straight plan: 0 or 2 as MatchNode would give; APos
  // moves to the end of the match on success.
  static int MatchStraight(const std::vector<TRENodeBase*>& APlan, TReContext& C, int& Pos) {
    int p = Pos;
    const size_t last = APlan.size() - 1;
    for (size_t i = 0; i < last; ++i)
      if (APlan[i]->MatchOnce(C, p) == 0) return 0;
    TRENodeBase* t = APlan[last];
    for (int k = 0; k < t->Min; ++k) {
      const int before = p;
      if (t->MatchOnce(C, p) == 0) return 0;
      if (p == before) break;
    }
    if (!t->NonGreedy) t->RepeatGreedy(C, p, t->Min);
    Pos = p;
    return 2;
  }

  int MatchPlan(TReContext& C, int& Pos) { return MatchStraight(Plan, C, Pos); }

  // The group's alternatives in the order (and with the first-unit filter)
  // of TreSubExpr::MatchOnce; sets the group's bounds on success.
  int MatchAltPlan(TReContext& C, int& Pos) {
    TreSubExpr& g = *PlanGroup;
    const bool hasAhead = Pos >= 1 && Pos <= C.Len;
    const char16_t ahead = hasAhead ? C.S[Pos - 1] : 0;
    const bool dispatch = !g.Candidates.empty();
    size_t k = 0, kEnd = g.Alternatives.size();
    if (dispatch) {
      const unsigned slot = !hasAhead ? 129 : (ahead < 128 ? ahead : 128);
      k = g.CandidateStart[slot];
      kEnd = g.CandidateStart[slot + 1];
    }
    for (; k < kEnd; ++k) {
      const size_t a = dispatch ? g.Candidates[k] : k;
      const TreBranchNode& alt = *g.Alternatives[a];
      if (!dispatch && !alt.Nullable && (!hasAhead || !alt.First.CanStart(ahead))) continue;
      int p = Pos;
      if (MatchStraight(AltPlans[a], C, p) != 0) {
        g.StartPos = Pos;
        g.EndPos = p;
        Pos = p;
        return 2;
      }
    }
    return 0;
  }
};

namespace {

class TCharSeqNode final : public TRENodeBase {
 public:
  TCharSeqNode(char16_t AChar, bool AIgnoreCase) : Ch(AIgnoreCase ? UpperChar(AChar) : AChar), IgnoreCase(AIgnoreCase) {
    Simple = true;
    Alt = (IgnoreCase && Ch >= u'A' && Ch <= u'Z') ? char16_t(Ch + 32) : Ch;
  }
  char16_t Ch;
  char16_t Alt;  // the other ASCII case of Ch, or Ch
  bool IgnoreCase;

  bool Accepts(char16_t c) const {
    if (c == Ch || c == Alt) return true;
    return IgnoreCase && c >= 128 && UpperChar(c) == Ch;
  }

  int MatchOnce(TReContext& C, int& Pos) override {
    char16_t c;
    const int at = C.Backward ? Pos - 1 : Pos;
    if (!CharAt(C, at, c)) return 0;
    if (!Accepts(c)) return 0;
    Pos += C.Backward ? -1 : 1;
    return 1;
  }
  bool AddFirst(TReFirstChars& F) const override {
    if (!IgnoreCase) {
      if (Ch < 128)
        F.Ascii.set(Ch);
      else
        F.NonAscii = true;
      return false;
    }
    for (unsigned c = 0; c < 128; ++c)
      if (UpperChar(static_cast<char16_t>(c)) == Ch) F.Ascii.set(c);
    if (Ch >= 128 || AsciiReachedFromNonAscii().test(Ch)) F.NonAscii = true;
    return false;
  }
};

class TCharSetNode final : public TRENodeBase {
 public:
  TCharSetNode() { Simple = true; }
  bool IgnoreCase = false;
  bool Inverted = false;
  std::vector<std::pair<char16_t, char16_t>> Ranges;
  std::u16string Classes;
  std::u16string Chars;
  std::bitset<128> AsciiBits;   // members among U+0000..U+007F (before inversion)
  std::bitset<128> AsciiMatch;  // text units below U+0080 the node accepts

  bool Member(char16_t u) const {
    if (u < 128) return AsciiBits.test(u);
    return SlowMember(u);
  }
  bool SlowMember(char16_t u) const {
    for (char16_t ch : Chars)
      if (ch == u) return true;
    for (const auto& r : Ranges)
      if (u >= r.first && u <= r.second) return true;
    for (char16_t k : Classes)
      if (InClass(k, u)) return true;
    return false;
  }
  void Finish() {
    for (unsigned c = 0; c < 128; ++c)
      if (SlowMember(static_cast<char16_t>(c))) AsciiBits.set(c);
    for (unsigned c = 0; c < 128; ++c) {
      const char16_t u = IgnoreCase ? UpperChar(static_cast<char16_t>(c)) : static_cast<char16_t>(c);
      if (Member(u) != Inverted) AsciiMatch.set(c);
    }
  }

  int MatchOnce(TReContext& C, int& Pos) override {
    char16_t c;
    const int at = C.Backward ? Pos - 1 : Pos;
    if (!CharAt(C, at, c)) return 0;
    if (c < 128) {
      if (!AsciiMatch.test(c)) return 0;
    } else if (Member(IgnoreCase ? UpperChar(c) : c) == Inverted) {
      return 0;
    }
    Pos += C.Backward ? -1 : 1;
    return 1;
  }
  void RepeatGreedy(TReContext& C, int& Pos, int AFrom) override {
    if (C.Backward || Pos < 1) {
      TRENodeBase::RepeatGreedy(C, Pos, AFrom);
      return;
    }
    const int limit = RunLimit(C, Pos, AFrom, Max);
    int p = Pos;
    while (p <= limit) {
      const char16_t c = C.S[p - 1];
      if (c < 128 ? !AsciiMatch.test(c) : Member(IgnoreCase ? UpperChar(c) : c) == Inverted) break;
      ++p;
    }
    Pos = p;
  }
  bool AddFirst(TReFirstChars& F) const override {
    for (unsigned c = 0; c < 128; ++c) {
      const char16_t u = IgnoreCase ? UpperChar(static_cast<char16_t>(c)) : static_cast<char16_t>(c);
      if (Member(u) != Inverted) F.Ascii.set(c);
    }
    bool nonAscii = Inverted;
    for (char16_t ch : Chars) nonAscii = nonAscii || ch >= 128;
    for (const auto& r : Ranges) nonAscii = nonAscii || r.second >= 128;
    for (char16_t k : Classes) nonAscii = nonAscii || ClassHasNonAscii(k);
    if (IgnoreCase && (AsciiBits & AsciiReachedFromNonAscii()).any()) nonAscii = true;
    if (nonAscii) F.NonAscii = true;
    return false;
  }
};

// Position checks and single-character classes.
class TSpecCheckNode final : public TRENodeBase {
 public:
  explicit TSpecCheckNode(char16_t ALetter) : Letter(ALetter) {
    Simple = true;
    if (IsClassLetter(Letter))
      for (unsigned c = 0; c < 128; ++c)
        if (InClass(Letter, static_cast<char16_t>(c))) ClassAscii.set(c);
  }
  char16_t Letter;
  std::bitset<128> ClassAscii;  // for a class letter: its units below U+0080

  bool InMyClass(char16_t c) const { return c < 128 ? ClassAscii.test(c) : InClass(Letter, c); }

  bool IsZeroWidth() const {
    return Letter == u'^' || Letter == u'$' || Letter == u'A' || Letter == u'Z' || Letter == u'b' || Letter == u'B';
  }

  bool WordBoundary(const TReContext& C, int Pos) const {
    if (Pos == 1 || Pos == C.Len + 1) return true;
    return IsWordCharacter(C.S[Pos - 1]) != IsWordCharacter(C.S[Pos - 2]);
  }

  int MatchOnce(TReContext& C, int& Pos) override {
    if (Pos < 1 || Pos > C.Len + 1) return 0;
    char16_t c = 0, prev = 0;
    const bool hasC = Pos <= C.Len;
    if (hasC) c = C.S[Pos - 1];
    const bool hasPrev = Pos >= 2;
    if (hasPrev) prev = C.S[Pos - 2];
    switch (Letter) {
      case u'^':
        return (Pos == 1 || prev == u'\n' || (prev == u'\r' && !(hasC && c == u'\n'))) ? 1 : 0;
      case u'$':
        return (!hasC || c == u'\r' || (c == u'\n' && hasPrev && prev != u'\r')) ? 1 : 0;
      case u'A':
        return Pos == 1 ? 1 : 0;
      case u'Z':
        return !hasC ? 1 : 0;
      case u'b':
        return WordBoundary(C, Pos) ? 1 : 0;
      case u'B':
        return WordBoundary(C, Pos) ? 0 : 1;
    }
    if (!C.Backward) {
      if (!hasC) return 0;
      switch (Letter) {
        case u'z':
          if (!IsLineBreakChar(c)) return 0;
          ++Pos;
          if (c == u'\r' && Pos <= C.Len && C.S[Pos - 1] == u'\n') ++Pos;
          return 1;
        case u'.':
          ++Pos;
          return 1;
        case u':':
          if (IsLineBreakChar(c)) return 0;
          ++Pos;
          return 1;
        default:
          if (!InMyClass(c)) return 0;
          ++Pos;
          return 1;
      }
    }
    if (!hasPrev) return 0;
    switch (Letter) {
      case u'z':
        if (!IsLineBreakChar(prev)) return 0;
        --Pos;
        if (prev == u'\n' && Pos >= 2 && C.S[Pos - 2] == u'\r') --Pos;
        return 1;
      case u'.':
        --Pos;
        return 1;
      case u':':
        if (IsLineBreakChar(prev)) return 0;
        --Pos;
        return 1;
      default:
        if (!InMyClass(prev)) return 0;
        --Pos;
        return 1;
    }
  }

  void RepeatGreedy(TReContext& C, int& Pos, int AFrom) override {
    // Only the one-unit forms scan; z (one or two units) and the checks
    // take the general way.
    if (C.Backward || Pos < 1 || Letter == u'z' || IsZeroWidth()) {
      TRENodeBase::RepeatGreedy(C, Pos, AFrom);
      return;
    }
    const int limit = RunLimit(C, Pos, AFrom, Max);
    int p = Pos;
    if (Letter == u'.') {
      p = std::max(p, limit + 1);
    } else if (Letter == u':') {
      while (p <= limit && !IsLineBreakChar(C.S[p - 1])) ++p;
    } else {
      while (p <= limit && InMyClass(C.S[p - 1])) ++p;
    }
    Pos = p;
  }
  bool AddFirst(TReFirstChars& F) const override {
    if (IsZeroWidth()) return true;
    switch (Letter) {
      case u'z':
        F.Ascii.set(u'\n');
        F.Ascii.set(u'\r');
        F.NonAscii = true;
        return false;
      case u'.':
        AddAllFirst(F);
        return false;
      case u':':
        for (unsigned c = 0; c < 128; ++c)
          if (c != u'\n' && c != u'\r') F.Ascii.set(c);
        F.NonAscii = true;
        return false;
    }
    for (unsigned c = 0; c < 128; ++c)
      if (InClass(Letter, static_cast<char16_t>(c))) F.Ascii.set(c);
    if (ClassHasNonAscii(Letter)) F.NonAscii = true;
    return false;
  }
};

class TRefNode final : public TRENodeBase {
 public:
  TRefNode(TreRootNode* ARoot, int AGroup, bool AIgnoreCase) : Root(ARoot), GroupNo(AGroup), IgnoreCase(AIgnoreCase) {
    Simple = true;
    Reference = true;
  }
  TreRootNode* Root;
  int GroupNo;
  bool IgnoreCase;

  static char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? c - 32 : c; }

  int MatchOnce(TReContext& C, int& Pos) override {
    const TreSubExpr* g = Root->Groups[static_cast<size_t>(GroupNo)];
    if (g->StartPos <= 0 || g->EndPos <= 0 || g->EndPos <= g->StartPos) return 0;
    const int len = g->EndPos - g->StartPos;
    if (g->EndPos - 1 > C.Len) return 0;
    const char16_t* ref = C.S + (g->StartPos - 1);
    const int from = C.Backward ? Pos - len : Pos;
    if (from < 1 || from - 1 + len > C.Len) return 0;
    const char16_t* t = C.S + (from - 1);
    for (int i = 0; i < len; ++i) {
      if (IgnoreCase ? Fold(t[i]) != Fold(ref[i]) : t[i] != ref[i]) return 0;
    }
    Pos = C.Backward ? from : Pos + len;
    return 1;
  }
  bool AddFirst(TReFirstChars& F) const override {
    AddAllFirst(F);
    return true;
  }
};

// Lookahead and lookbehind, positive or negative; the position never moves.
class TZeroWidth final : public TRENodeBase {
 public:
  std::unique_ptr<TreBranchNode> Sequence;
  bool Behind = false;
  bool Negative = false;

  int MatchOnce(TReContext& C, int& Pos) override {
    int p = Pos;
    const bool saved = C.Backward;
    C.Backward = Behind;
    const int r = Sequence->MatchOnce(C, p);
    C.Backward = saved;
    if (Negative) return r == 0 ? 2 : 0;
    return r;
  }
  bool AddFirst(TReFirstChars&) const override { return true; }
  void ForEachChild(const std::function<void(TRENodeBase&)>& AVisit) override { AVisit(*Sequence); }
};

TRENodeBase* NextAfter(TRENodeBase* N) {
  while (N) {
    if (N->Next) return N->Next;
    N = N->Owner;
  }
  return nullptr;
}

void FinishNodes(TRENodeBase& N) {
  if (auto* b = dynamic_cast<TreBranchNode*>(&N)) {
    b->First = TReFirstChars{};
    b->Nullable = b->AddFirst(b->First);
  }
  N.Last = N.Owner && (!N.Next || N.Next->Owner != N.Owner);
  N.ForEachChild([](TRENodeBase& AChild) { FinishNodes(AChild); });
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

inline void SetTail(TreSubExpr* G, const TReContext& C, int APos) {
  if (C.Backward)
    G->StartPos = APos;
  else
    G->EndPos = APos;
}

int MatchNode(TRENodeBase* N, TReContext& C, int& Pos) {
  if (!N) return 2;
  // Once aborted, Steps stays above the limit, so every later call fails too.
  if (++C.Steps > C.StepLimit || C.Depth >= cMaxMatchDepth) {
    C.Aborted = true;
    C.Steps = C.StepLimit + 1;
    return 0;
  }
  struct TDepthGuard {
    TReContext& C;
    explicit TDepthGuard(TReContext& A) : C(A) { ++C.Depth; }
    ~TDepthGuard() { --C.Depth; }
  } guard(C);

  const int start = Pos;
  int r = 0;
  for (int k = 0; k < N->Min; ++k) {
    const int before = Pos;
    r = N->MatchOnce(C, Pos);
    if (r == 0) {
      Pos = start;
      return 0;
    }
    // Repeating a match that did not move gives the same result again.
    if (Pos == before) break;
  }
  if (N->SimpleTail) {
    // What the loop below does for such a node: every count lets the (empty)
    // rest match, so a greedy node takes as many as it may and a lazy one
    // stops at its minimum; the group's end is where it stopped.
    if (!N->NonGreedy) N->RepeatGreedy(C, Pos, N->Min);
    SetTail(N->Owner, C, Pos);
    return 2;
  }
  int count = N->Min - 1;
  int best = 0, end = 0, result = 0;
  const bool last = N->Last;
  const bool group = N->Group;
  for (;;) {
    ++count;
    int cur = Pos;
    if (last) SetTail(N->Owner, C, Pos);
    if (!group || r != 2) r = N->Rest ? MatchNode(N->Rest, C, Pos) : 2;
    if (r == 2) {
      end = Pos;
      best = cur;
      Pos = cur;
      result = 2;
      if (N->NonGreedy) break;
    } else if (last) {
      Pos = cur;
      end = cur;
      result = 1;
    } else if (r == 1) {
      Pos = cur;
      end = cur;
      result = 1;
      if (N->NonGreedy && !C.Backward) break;
    }
    if (N->Max > 0 && count >= N->Max) {
      if (!last) result = r;
      break;
    }
    if (C.Aborted) break;
    cur = Pos;
    r = N->MatchOnce(C, Pos);
    if (r == 0 || Pos == cur) break;
  }
  if (result > 0 && !C.Aborted) {
    Pos = end;
    if (last && best > 0) SetTail(N->Owner, C, best);
  } else {
    result = 0;
    Pos = start;
    if (last) SetTail(N->Owner, C, 0);
  }
  return result;
}

// Parses an expression into a node tree (see the dialect notes at the top).
class TReParser {
 public:
  TReParser(std::u16string_view AExpr, uint16_t AFlags, uint16_t AStatic, TreRootNode& ARoot)
      : E(AExpr), Flags(AFlags), Static(AStatic), Root(ARoot) {}

  void ParseRoot() {
    Root.Groups.push_back(&Root);
    SkipX();
    ParseAlternatives(Root);
    // A ")" without its "(" ends the expression; the rest is ignored.
  }

 private:
  std::u16string_view E;
  size_t P = 0;
  uint16_t Flags;
  uint16_t Static;
  TreRootNode& Root;
  int Nesting = 0;

  [[noreturn]] static void Fail(const char* AMsg) { throw EvdRegExprError(AMsg); }

  bool AtEnd() const { return P >= E.size(); }
  char16_t Cur() const { return E[P]; }
  bool Has(uint16_t ABit) const { return (Flags & ABit) != 0; }

  void SkipX() {
    if (!Has(cReModX)) return;
    while (P < E.size()) {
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
      Flags = groupFlags;
      auto branch = std::make_unique<TreBranchNode>();
      ParseSequence(*branch, false);
      if (!branch->Nodes.empty()) {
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
      if (c == u')' || c == u'|') break;
      std::unique_ptr<TRENodeBase> node;
      bool quant = true;
      switch (c) {
        case u'^':
          node = std::make_unique<TSpecCheckNode>(Has(cReModM) ? u'^' : u'A');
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
      if (Static & bit) continue;
      if (on)
        Flags |= bit;
      else
        Flags &= static_cast<uint16_t>(~bit);
    }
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
    zw->Sequence->Link(nullptr);
    if (AtEnd() || Cur() != u')') Fail("Do not closed sub expression");
    Advance();
    return zw;
  }

  void EnterNesting() {
    if (++Nesting > cMaxGroupNesting) Fail("Too deeply nested expression");
  }

  std::unique_ptr<TRENodeBase> ParseGroup(bool ABackward) {
    auto g = std::make_unique<TreSubExpr>();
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
      const uint32_t n = d <= u'9' ? d - u'0' : (d | 0x20) - u'a' + 10;
      v = (v << 4) | n;
      if (v > 0xFFFFFFF) Fail("Invalid hexadecimal number");
    }
    return static_cast<char16_t>(v);  // one UTF-16 unit
  }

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
      if (n >= static_cast<int>(Root.Groups.size())) Fail("Invalid reference");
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
    const auto fold = [&](char16_t ch) { return s->IgnoreCase ? UpperChar(ch) : ch; };
    bool first = true;
    for (;;) {
      if (AtEnd()) Fail("Unexpected end of expression");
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
        if (fhi < flo) std::swap(flo, fhi);
        s->Ranges.emplace_back(flo, fhi);
        continue;
      }
      s->Chars.push_back(fold(lo));
    }
    s->Finish();
    return s;
  }

  static int ReadNumber(std::u16string_view AE, size_t& AP) {
    int64_t v = 0;
    while (AP < AE.size() && IsDigitChar(AE[AP])) {
      v = v * 10 + (AE[AP] - u'0');
      if (v > 1'000'000'000) v = 1'000'000'000;  // beyond any text length
      ++AP;
    }
    return static_cast<int>(v);
  }

  void ParseQuantifier(TRENodeBase& N) {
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
        if (AtEnd() || !IsDigitChar(Cur())) Fail("Number is expected");
        mn = ReadNumber(E, P);
        SkipX();
        if (AtEnd()) Fail("There is no closing \"}\"");
        if (Cur() == u'}') {
          mx = mn;
        } else if (Cur() == u',') {
          Advance();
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
      N.NonGreedy = !Has(cReModG);
    }
  }
};

}  // namespace

// ---------------------------------------------------------------------------

std::u16string RemoveRegExprComments(std::u16string_view AText) {
  std::u16string out;
  out.reserve(AText.size());
  const size_t n = AText.size();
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
    if (AText[i] == u'\r' && i + 1 < n && AText[i + 1] == u'\n') ++i;
    lineStart = i + 1;
  }
  addLine(AText.substr(lineStart));
  size_t a = 0, b = out.size();
  while (a < b && out[a] < 0x21) ++a;
  while (b > a && out[b - 1] < 0x21) --b;
  std::u16string result = out.substr(a, b - a);
  for (auto& ch : result)
    if (ch == u'\n') ch = u' ';
  return result;
}

TvdRegExpr::TvdRegExpr() : FStepLimit(cDefaultMatchSteps) {}
TvdRegExpr::~TvdRegExpr() = default;

void TvdRegExpr::DropProgram() {
  FProgram.reset();
  FCompiled = false;
}

void TvdRegExpr::SetExpression(std::u16string_view AValue) {
  FExpression = RemoveRegExprComments(AValue);
  DropProgram();
}

void TvdRegExpr::SetModifierFlags(uint16_t AValue) {
  FModifierFlags = AValue;
  DropProgram();
}

void TvdRegExpr::SetModifier(uint16_t ABit, bool AOn) {
  if (AOn)
    FModifierFlags |= ABit;
  else
    FModifierFlags &= static_cast<uint16_t>(~ABit);
  DropProgram();
}

std::string TvdRegExpr::ModifierStr() const {
  static constexpr char cLetters[] = "irsgmx";
  std::string s = "(?", off;
  for (int i = 0; i < 6; ++i) {
    if (FModifierFlags & (1u << i))
      s += cLetters[i];
    else
      off += cLetters[i];
  }
  if (!off.empty()) s += "-" + off;
  s += ")";
  return s;
}

void TvdRegExpr::SetModifierStr(std::string_view AValue) {
  if (AValue.size() <= 2 || AValue.substr(0, 2) != "(?") return;
  const std::string_view letters = AValue.substr(2, AValue.size() - 3);
  uint16_t flags = FModifierFlags;
  bool on = true;
  for (char c : letters) {
    uint16_t bit = 0;
    switch (c) {
      case '-':
        on = false;
        continue;
      case 'i':
      case 'I':
        bit = cReModI;
        break;
      case 'r':
      case 'R':
        bit = cReModR;
        break;
      case 's':
      case 'S':
        bit = cReModS;
        break;
      case 'g':
      case 'G':
        bit = cReModG;
        break;
      case 'm':
      case 'M':
        bit = cReModM;
        break;
      case 'x':
      case 'X':
        bit = cReModX;
        break;
      default:
        return;  // not a modifier string: ignored
    }
    if (FModifiersStatic & bit) continue;
    if (on)
      flags |= bit;
    else
      flags &= static_cast<uint16_t>(~bit);
  }
  FModifierFlags = flags;
  DropProgram();
}

void TvdRegExpr::Assign(const TvdRegExpr& ASource) {
  FExpression = ASource.FExpression;
  FModifierFlags = ASource.FModifierFlags;
  DropProgram();
}

void TvdRegExpr::Compile() {
  DropProgram();
  FFirst = TReFirstChars{};
  if (FExpression.empty()) {
    FCompiled = true;
    return;
  }
  auto root = std::make_unique<TreRootNode>();
  TReParser parser(FExpression, FModifierFlags, FModifiersStatic, *root);
  parser.ParseRoot();  // throws; the program stays empty
  FinishNodes(*root);
  root->BuildPlan();
  root->BuildPrefixCheck();
  root->AddFirst(FFirst);
  FProgram = std::move(root);
  FCompiled = true;
}

bool TvdRegExpr::CompileOnDemand() {
  try {
    Compile();
  } catch (const EvdRegExprError&) {
    DropProgram();
    return false;
  }
  return FProgram != nullptr;
}

bool TvdRegExpr::IsInvalid() {
  if (!EnsureCompiled()) return true;
  return FProgram->Alternatives.empty();
}

const TReFirstChars& TvdRegExpr::FirstChars() {
  if (!EnsureCompiled()) {
    // A failed compilation never matches; report "could start anywhere" so
    // callers still ask (and get no match), as without the filter.
    AddAllFirst(FFirst);
  }
  return FFirst;
}

bool TvdRegExpr::MatchAt(std::u16string_view AText, int& APos, bool ABackward) {
  FLastResult = false;
  if (!EnsureCompiled()) return false;
  if (APos < 1) APos = 1;
  for (TreSubExpr* g : FProgram->Groups) {
    g->StartPos = -1;
    g->EndPos = -1;
  }
  TReContext ctx;
  ctx.S = AText.data();
  ctx.Len = static_cast<int>(AText.size());
  ctx.Backward = ABackward;
  ctx.StepLimit = FStepLimit;
  int pos = APos;
  int r;
  TreRootNode& root = *FProgram;
  if ((root.HasPlan || root.PlanGroup) && !ABackward) {
    r = root.HasPlan ? root.MatchPlan(ctx, pos) : root.MatchAltPlan(ctx, pos);
    root.StartPos = r ? APos : -1;
    root.EndPos = r ? pos : -1;
  } else if (root.PrefixGroup && !ABackward && root.PrefixRefuses(ctx, pos)) {
    r = 0;
  } else if (root.Alternatives.size() == 1 && !root.Alternatives[0]->Nodes.empty()) {
    // One alternative: the root group's own bookkeeping reduces to this.
    if (ABackward) {
      root.EndPos = pos;
      root.StartPos = 0;
    } else {
      root.StartPos = pos;
      root.EndPos = 0;
    }
    r = MatchNode(root.Alternatives[0]->Nodes.front().get(), ctx, pos);
    const int tail = ABackward ? root.StartPos : root.EndPos;
    pos = (r > 0 && tail > 0) ? tail : APos;
    if (r == 0) {
      root.StartPos = -1;
      root.EndPos = -1;
    }
  } else {
    r = MatchNode(&root, ctx, pos);
  }
  FLastResult = r != 0 && !ctx.Aborted;
  if (FLastResult) APos = pos;
  return FLastResult;
}

int TvdRegExpr::MatchLength(std::u16string_view AText, int APos, bool ABackward) {
  if (APos < 1) APos = 1;
  int p = APos;
  if (!MatchAt(AText, p, ABackward)) return 0;
  return ABackward ? APos - p : p - APos;
}

std::pair<int, int> TvdRegExpr::GroupBounds(int AIndex) const {
  if (!FProgram || AIndex < 0 || AIndex >= static_cast<int>(FProgram->Groups.size())) return {-1, -1};
  const TreSubExpr* g = FProgram->Groups[static_cast<size_t>(AIndex)];
  return {g->StartPos, g->EndPos};
}

void SetLexerModifiers(TvdRegExpr& AExpr) { AExpr.SetModifierFlags(cReModLexer); }

}  // namespace palimpa
