// The node tree of a compiled lexer expression, shared by its three roles:
// the parser builds it (lexer_regexpr_parser.cpp), the backtracking matcher
// walks it (lexer_regexpr_matcher.cpp), and the fast paths give common shapes
// a way round the general walk (lexer_regexpr_fast_paths.cpp).
//
// Matching follows one procedure for every node (MatchNode): the node is
// matched Min times, then repeated while the rest of the pattern is tried after
// each count. Results are 0 (fail), 1 (this part matched, the rest did not) or
// 2 (the whole rest matched). Its quirks are relied upon by lexer files: an
// alternative that is empty is dropped, a maximum of 0 is unbounded, and a
// bounded item that reached its maximum fails outright when the rest fails.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexer/lexer_char_classes.h"
#include "lexer/lexer_regexpr.h"

namespace palimpa::lexer_re {

// Guards against patterns that would exhaust the stack (deep nesting, very
// long sequences) or backtrack for ever on the program thread: past these a
// match attempt counts as failed and a compilation is refused.
constexpr int cMaxMatchDepth = 4000;
constexpr int cMaxGroupNesting = 500;
constexpr int64_t cDefaultMatchSteps = 200'000'000;

// One match attempt over a text of Len units. The text may lie in two runs
// (see TKwFlatTextView): unit i (0-based) is S[i] from Split on and Head[i]
// before it; a text in one run has Split 0. Forward scans that start at or
// after the split read S alone; everything else reads through Unit.
struct TReContext {
  const char16_t* S = nullptr;
  const char16_t* Head = nullptr;
  int Split = 0;
  int Len = 0;
  bool Backward = false;
  int Depth = 0;
  int64_t Steps = 0;
  int64_t StepLimit = cDefaultMatchSteps;
  bool Aborted = false;

  // Reads before the split are the rare case: a parse keeps the split
  // behind where it reads.
  char16_t Unit(int i) const {
    if (i >= Split) [[likely]]
      return S[i];
    return Head[i];
  }
};

// Whether C belongs to the class of the escape letter ALetter (\w, \D, ...).
bool InClass(char16_t ALetter, char16_t C);
bool IsClassLetter(char16_t C);
// Whether a class can hold a unit from U+0080 on.
inline bool ClassHasNonAscii(char16_t ALetter) { return ALetter == u'w' || (ALetter >= u'A' && ALetter <= u'Z'); }
// ASCII units that some unit from U+0080 on upper-cases to (dotless i, long s).
const std::bitset<128>& AsciiReachedFromNonAscii();
void AddAllFirst(TReFirstChars& F);

// Characters of the text around Pos (1-based); false when absent. The
// first test also sends units before the split (1-based positions up to
// Split) the slow way, so a text in one run (Split 0) costs what it did.
inline bool CharAt(const TReContext& C, int APos, char16_t& AOut) {
  if (APos <= C.Split || APos > C.Len) [[unlikely]] {
    if (APos < 1 || APos > C.Len) return false;
    AOut = C.Head[APos - 1];
    return true;
  }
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

  // Matches the node once at Pos, forward or backward (ACtx.Backward).
  virtual int MatchOnce(TReContext& ACtx, int& Pos) = 0;
  // For a simple node that matched AFrom times: matches it again as often as
  // Max allows, stopping at the first failure or a match that did not move.
  // Nodes of one unit override this with a plain scan.
  virtual void RepeatGreedy(TReContext& ACtx, int& Pos, int AFrom);
  // Calls AVisit for each node directly held by this one.
  virtual void ForEachChild(const std::function<void(TRENodeBase&)>&) {}
  // Adds the units a match of the node can begin with; returns whether the
  // node can match without consuming a unit.
  virtual bool AddFirst(TReFirstChars& F) const = 0;
};

// Matches N and the rest of the pattern after it (see the file comment).
int MatchNode(TRENodeBase* N, TReContext& ACtx, int& Pos);
// Links a parsed tree for matching: first-unit sets of the alternatives,
// dispatch tables, and each node's Last, Rest and SimpleTail.
void FinishNodes(TRENodeBase& N);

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
  bool AddFirst(TReFirstChars& F) const override;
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

  void BuildDispatch();

  TreSubExpr() { Group = true; }
  void ForEachChild(const std::function<void(TRENodeBase&)>& AVisit) override {
    for (auto& a : Alternatives) AVisit(*a);
  }

  int MatchOnce(TReContext& ACtx, int& Pos) override;
  bool AddFirst(TReFirstChars& F) const override;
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

  // A quick refusal for string-like expressions: an optional group of fixed
  // alternatives (a prefix such as u8 or L) and then a simple item matched
  // once (the opening quote). Any match consumes a prefix alternative or
  // none and then that item, so when neither can be done the general way
  // would fail too, but only after trying each alternative; identifiers
  // that begin like a prefix make most such attempts.
  TreSubExpr* PrefixGroup = nullptr;
  std::vector<std::vector<TRENodeBase*>> PrefixPlans;
  TRENodeBase* PrefixNext = nullptr;

  // The nodes of an alternative as a straight plan; false when they do not
  // make one.
  static bool StraightPlan(const TreBranchNode& AAlt, std::vector<TRENodeBase*>& APlan);
  void BuildPlan();
  // Whether every node of the alternative matches exactly once and alone
  // decides where it ends.
  static bool FixedPlan(const TreBranchNode& AAlt, std::vector<TRENodeBase*>& APlan);
  void BuildPrefixCheck();
  // True when no forward match can begin at Pos.
  bool PrefixRefuses(TReContext& C, int Pos) const;

  // Forward match of a straight plan: 0 or 2 as MatchNode would give; APos
  // moves to the end of the match on success.
  static int MatchStraight(const std::vector<TRENodeBase*>& APlan, TReContext& C, int& Pos);
  int MatchPlan(TReContext& C, int& Pos) { return MatchStraight(Plan, C, Pos); }
  // The group's alternatives in the order (and with the first-unit filter)
  // of TreSubExpr::MatchOnce; sets the group's bounds on success.
  int MatchAltPlan(TReContext& C, int& Pos);
};

// One literal unit, its case ignored with the i modifier.
class TCharSeqNode final : public TRENodeBase {
 public:
  TCharSeqNode(char16_t AChar, bool AIgnoreCase);
  char16_t Ch;
  char16_t Alt;  // the other ASCII case of Ch, or Ch
  bool IgnoreCase;

  bool Accepts(char16_t c) const {
    if (c == Ch || c == Alt) return true;
    return IgnoreCase && c >= 128 && UpperChar(c) == Ch;
  }
  int MatchOnce(TReContext& C, int& Pos) override;
  bool AddFirst(TReFirstChars& F) const override;
};

// A bracket set: characters, ranges and classes, possibly inverted.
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
  bool SlowMember(char16_t u) const;
  // Fills the ASCII tables once the members are known.
  void Finish();

  int MatchOnce(TReContext& C, int& Pos) override;
  void RepeatGreedy(TReContext& C, int& Pos, int AFrom) override;
  bool AddFirst(TReFirstChars& F) const override;
};

// Position checks and single-character classes.
class TSpecCheckNode final : public TRENodeBase {
 public:
  explicit TSpecCheckNode(char16_t ALetter);
  char16_t Letter;
  std::bitset<128> ClassAscii;  // for a class letter: its units below U+0080

  bool InMyClass(char16_t c) const { return c < 128 ? ClassAscii.test(c) : InClass(Letter, c); }
  bool IsZeroWidth() const {
    return Letter == u'^' || Letter == u'$' || Letter == u'A' || Letter == u'Z' || Letter == u'b' || Letter == u'B';
  }
  bool WordBoundary(const TReContext& C, int Pos) const;

  int MatchOnce(TReContext& C, int& Pos) override;
  void RepeatGreedy(TReContext& C, int& Pos, int AFrom) override;
  bool AddFirst(TReFirstChars& F) const override;
};

// A back reference to a group's last match.
class TRefNode final : public TRENodeBase {
 public:
  TRefNode(TreRootNode* ARoot, int AGroup, bool AIgnoreCase) : Root(ARoot), GroupNo(AGroup), IgnoreCase(AIgnoreCase) {
    Simple = true;
    Reference = true;
  }
  TreRootNode* Root;
  int GroupNo;
  bool IgnoreCase;

  int MatchOnce(TReContext& C, int& Pos) override;
  bool AddFirst(TReFirstChars& F) const override;
};

// Lookahead and lookbehind, positive or negative; the position never moves.
class TZeroWidth final : public TRENodeBase {
 public:
  std::unique_ptr<TreBranchNode> Sequence;
  bool Behind = false;
  bool Negative = false;

  int MatchOnce(TReContext& C, int& Pos) override;
  bool AddFirst(TReFirstChars&) const override { return true; }
  void ForEachChild(const std::function<void(TRENodeBase&)>& AVisit) override { AVisit(*Sequence); }
};

// Parses AExpr with the modifiers AFlags (those in AStatic fixed) into ARoot;
// throws EvdRegExprError with the parser's message.
void ParseExpression(std::u16string_view AExpr, uint16_t AFlags, uint16_t AStatic, TreRootNode& ARoot);

}  // namespace palimpa::lexer_re
