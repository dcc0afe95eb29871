// Fast paths of the lexer expression engine: the units a match can begin
// with (callers skip attempts that must fail, groups skip alternatives),
// per-unit dispatch tables for groups of many alternatives, straight plans for
// expressions that need no backtracking, and the quick refusal of string-like
// expressions. Each gives the result the general matcher would give.
#include "lexer/lexer_char_classes.h"
#include "lexer/lexer_regexpr_nodes.h"

namespace palimpa::lexer_re {

// ASCII units that some unit from U+0080 on upper-cases to (dotless i, long s).
const std::bitset<128>& AsciiReachedFromNonAscii() {
  // Built once, on first use, by upper-casing all 65408 units from U+0080 on; later calls only
  // return the stored set.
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

// Adds the first units of the nodes up to and including the first one that must consume something.
// True means that the whole branch can match empty. For a*b, the a* has Min 0, so its a is added
// and the loop goes on; b adds itself and ends it with false, which gives {a, b}.
bool TreBranchNode::AddFirst(TReFirstChars& F) const {
  for (const auto& n : Nodes) {
    const bool empty = n->AddFirst(F);
    if (!empty && n->Min > 0) return false;
  }
  return true;
}

// Lists, for each kind of next unit, the alternatives worth trying. Slots 0 to 127 are the ASCII
// units, 128 stands for all units from U+0080 on, and 129 for no unit ahead, where only nullable
// alternatives remain. First and Nullable of the alternatives must be set before this runs.
void TreSubExpr::BuildDispatch() {
  Candidates.clear();
  // Candidates stays empty here, which MatchAltPlan takes as "no table". The upper bound exists
  // because indexes are stored in 16 bits.
  if (Alternatives.size() < cDispatchMin || Alternatives.size() > 0xFFFF) return;
  for (unsigned slot = 0; slot < 130; ++slot) {
    CandidateStart[slot] = static_cast<uint32_t>(Candidates.size());
    // Going up by index keeps the alternatives in their written order, so the table does not
    // change which one wins.
    for (size_t i = 0; i < Alternatives.size(); ++i) {
      const TreBranchNode& a = *Alternatives[i];
      const bool can = a.Nullable || (slot < 128 ? a.First.Ascii.test(slot) : slot == 128 && a.First.NonAscii);
      if (can) Candidates.push_back(static_cast<uint16_t>(i));
    }
  }
  // An end mark, so that slot 129 can also read its end from the entry after it.
  CandidateStart[130] = static_cast<uint32_t>(Candidates.size());
}

bool TreSubExpr::AddFirst(TReFirstChars& F) const {
  bool empty = false;
  // The call stands left of ||, so each alternative adds its units even after an earlier one
  // proved nullable.
  for (const auto& alt : Alternatives) empty = alt->AddFirst(F) || empty;
  return empty;
}

// Accepts a branch in which only the last node may repeat. With nothing after it, no repetition
// ever has to be given back: ab* has this shape, a*b has not. On false APlan may hold part of the
// nodes and must not be used.
bool TreRootNode::StraightPlan(const TreBranchNode& AAlt, std::vector<TRENodeBase*>& APlan) {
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

void TreRootNode::BuildPlan() {
  HasPlan = false;
  PlanGroup = nullptr;
  AltPlans.clear();
  if (Alternatives.size() != 1) return;
  HasPlan = StraightPlan(*Alternatives[0], Plan);
  if (HasPlan) return;
  const auto& nodes = Alternatives[0]->Nodes;
  // The second shape is an expression that is one group and nothing else; the group must run
  // exactly once and not be NonGreedy.
  if (nodes.size() != 1 || Groups.size() != 2) return;
  auto* g = dynamic_cast<TreSubExpr*>(nodes[0].get());
  if (!g || g->Min != 1 || g->Max != 1 || g->NonGreedy || g->Alternatives.empty()) return;
  for (const auto& alt : g->Alternatives) {
    AltPlans.emplace_back();
    if (!StraightPlan(*alt, AltPlans.back())) {
      AltPlans.clear();
      return;
    }
    // MatchAltPlan sets the group's bounds only after an alternative has matched in full, so no
    // node inside may depend on them earlier.
    for (const TRENodeBase* n : AltPlans.back())
      if (n->Reference) {
        AltPlans.clear();
        return;
      }
  }
  // Set last, so a non-null PlanGroup means that AltPlans[i] is complete for each Alternatives[i].
  PlanGroup = g;
}

// Stricter than StraightPlan: the last node must match exactly once too, so one run of MatchOnce
// calls settles whether the branch matches at a position.
bool TreRootNode::FixedPlan(const TreBranchNode& AAlt, std::vector<TRENodeBase*>& APlan) {
  APlan.clear();
  if (AAlt.Nodes.empty()) return false;
  for (const auto& n : AAlt.Nodes) {
    if (!n->Simple || n->Reference || n->Min != 1 || n->Max != 1) return false;
    APlan.push_back(n.get());
  }
  return true;
}

// Prepares the refusal test for a group that occurs at most once, followed by a node that must
// match exactly once, as in (ab|c)?d. Whatever comes after that node is not examined.
void TreRootNode::BuildPrefixCheck() {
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

// True means that no match can start at Pos; false only means that the full matcher has to decide.
// With (ab|c)?d on "abx", d fails at a, ab matches but d fails at x, and c fails at a, so the
// attempt is refused.
bool TreRootNode::PrefixRefuses(TReContext& C, int Pos) const {
  int p = Pos;
  // Covers an optional group being left out. When the group is required this test merely refuses
  // less often.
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

int TreRootNode::MatchStraight(const std::vector<TRENodeBase*>& APlan, TReContext& C, int& Pos) {
  int p = Pos;
  const size_t last = APlan.size() - 1;
  for (size_t i = 0; i < last; ++i)
    if (APlan[i]->MatchOnce(C, p) == 0) return 0;
  TRENodeBase* t = APlan[last];
  for (int k = 0; k < t->Min; ++k) {
    const int before = p;
    if (t->MatchOnce(C, p) == 0) return 0;
    // A match that did not move would only repeat itself, so the remaining required rounds count
    // as met.
    if (p == before) break;
  }
  // A NonGreedy node stops at Min, since nothing follows that could ask for more: with Min 2 it
  // takes two units of "aaaa".
  if (!t->NonGreedy) t->RepeatGreedy(C, p, t->Min);
  Pos = p;
  return 2;
}

// Takes the first alternative whose plan matches; as nothing follows the group, there is never a
// reason to come back for another one. Pos and the group's bounds are written only on success.
int TreRootNode::MatchAltPlan(TReContext& C, int& Pos) {
  TreSubExpr& g = *PlanGroup;
  // Pos is 1-based and Unit counts from 0. At the end of the text Pos is Len + 1 and there is no
  // unit ahead.
  const bool hasAhead = Pos >= 1 && Pos <= C.Len;
  const char16_t ahead = hasAhead ? C.Unit(Pos - 1) : 0;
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
    // Without a table the same test is made here for each alternative.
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

bool TCharSeqNode::AddFirst(TReFirstChars& F) const {
  if (!IgnoreCase) {
    if (Ch < 128)
      F.Ascii.set(Ch);
    else
      F.NonAscii = true;
    return false;
  }
  // Ch is compared with the upper-cased unit, so a Ch of S sets both s and S.
  for (unsigned c = 0; c < 128; ++c)
    if (UpperChar(static_cast<char16_t>(c)) == Ch) F.Ascii.set(c);
  // The long s upper-cases to S, so a non-ASCII unit can begin this match although Ch itself is
  // ASCII.
  if (Ch >= 128 || AsciiReachedFromNonAscii().test(Ch)) F.NonAscii = true;
  return false;
}

// AsciiBits holds plain membership, AsciiMatch the final answer after case folding and inversion.
// For [^A] ignoring case, a folds to A, which is a member, so its bit stays clear; b gets its bit.
void TCharSetNode::Finish() {
  for (unsigned c = 0; c < 128; ++c)
    if (SlowMember(static_cast<char16_t>(c))) AsciiBits.set(c);
  for (unsigned c = 0; c < 128; ++c) {
    const char16_t u = IgnoreCase ? UpperChar(static_cast<char16_t>(c)) : static_cast<char16_t>(c);
    if (Member(u) != Inverted) AsciiMatch.set(c);
  }
}

bool TCharSetNode::AddFirst(TReFirstChars& F) const {
  for (unsigned c = 0; c < 128; ++c) {
    const char16_t u = IgnoreCase ? UpperChar(static_cast<char16_t>(c)) : static_cast<char16_t>(c);
    if (Member(u) != Inverted) F.Ascii.set(c);
  }
  // One flag stands for all units from U+0080 on, so it is set on the mere possibility. Too wide a
  // set costs a useless attempt, too narrow a one would skip a real match.
  bool nonAscii = Inverted;
  for (char16_t ch : Chars) nonAscii = nonAscii || ch >= 128;
  for (const auto& r : Ranges) nonAscii = nonAscii || r.second >= 128;
  for (char16_t k : Classes) nonAscii = nonAscii || ClassHasNonAscii(k);
  // Reads AsciiBits, so Finish must have run before.
  if (IgnoreCase && (AsciiBits & AsciiReachedFromNonAscii()).any()) nonAscii = true;
  if (nonAscii) F.NonAscii = true;
  return false;
}

bool TSpecCheckNode::AddFirst(TReFirstChars& F) const {
  // Consumes nothing and adds no units; true lets the branch go on to the next node.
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

// The text referred to is not known while compiling, so any unit may begin it, and it may be
// empty, hence true.
bool TRefNode::AddFirst(TReFirstChars& F) const {
  AddAllFirst(F);
  return true;
}

}  // namespace palimpa::lexer_re
