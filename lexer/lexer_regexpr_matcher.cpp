// The lexer expression matcher: recursive backtracking over the node tree,
// forward or backward from one position, with the step and depth guards.
#include <algorithm>

#include "lexer/lexer_char_classes.h"
#include "lexer/lexer_regexpr_nodes.h"

namespace palimpa::lexer_re {

// Tries a node tree at one position by mutual recursion. MatchNode counts repetitions of a node
// through its MatchOnce and, between counts, calls itself on Rest; groups and lookarounds re-enter
// it through the branches they hold. Pos is 1-based and is moved in place, so code that tries
// several ways has to put it back itself. The context carries the direction, the counters and the
// abort mark through the attempt, while captured bounds live in the group nodes, where back
// references read them.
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

// AFrom counts the matches already made, so with AFrom 1 and Max 3 at most two more are taken. The
// stop on an unmoved Pos keeps an unbounded empty match from looping for ever.
void TRENodeBase::RepeatGreedy(TReContext& ACtx, int& Pos, int AFrom) {
  for (int count = AFrom; Max <= 0 || count < Max; ++count) {
    const int cur = Pos;
    if (MatchOnce(ACtx, Pos) == 0 || Pos == cur) break;
  }
}

int TreSubExpr::MatchOnce(TReContext& ACtx, int& Pos) {
  // The old bounds come back when no alternative matches. For (a)* on "ab" the second round fails
  // at "b", and the group still holds 1 and 2 from the first.
  const int oldStart = StartPos, oldEnd = EndPos;
  int keptStart = oldStart, keptEnd = oldEnd;
  if (ACtx.Backward) {
    // The bound that is not known yet is 0 until the last node of an alternative sets it through
    // SetTail; a back reference to a group in that state fails.
    EndPos = Pos;
    StartPos = 0;
  } else {
    StartPos = Pos;
    EndPos = 0;
  }
  const int begin = Pos;
  int best = 0;
  const bool hasAhead = !ACtx.Backward && Pos >= 1 && Pos <= ACtx.Len;
  const char16_t ahead = hasAhead ? ACtx.Unit(Pos - 1) : 0;
  // An alternative that must consume a unit it cannot begin with fails:
  // only the others are tried (in order), through the table when built.
  const bool dispatch = !ACtx.Backward && !Candidates.empty();
  size_t k = 0, kEnd = Alternatives.size();
  if (dispatch) {
    // An ahead unit "a" gives slot 97, any unit from 128 on gives 128, and no unit ahead gives
    // 129.
    const unsigned slot = !hasAhead ? 129 : (ahead < 128 ? ahead : 128);
    k = CandidateStart[slot];
    kEnd = CandidateStart[slot + 1];
  }
  for (; k < kEnd; ++k) {
    TreBranchNode* alt = Alternatives[dispatch ? Candidates[k] : k].get();
    // First describes how a match begins, so it can rule out an alternative only when matching
    // forward.
    if (!dispatch && !ACtx.Backward && !alt->Nullable && (!hasAhead || !alt->First.CanStart(ahead))) continue;
    const int r = alt->MatchOnce(ACtx, Pos);
    bool take;
    bool stop = false;
    // A lazy group takes the first alternative that matches at all. A greedy one goes on until one
    // carries the whole rest (2), and otherwise keeps the earliest that gave 1.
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
  // The group moves Pos to its own end and not to the end of the rest, which may already have been
  // matched inside it.
  const int tail = ACtx.Backward ? StartPos : EndPos;
  if (tail > 0 && best > 0) Pos = tail;
  return best;
}

int TCharSeqNode::MatchOnce(TReContext& C, int& Pos) {
  char16_t c;
  const int at = C.Backward ? Pos - 1 : Pos;
  if (!CharAt(C, at, c)) return 0;
  if (!Accepts(c)) return 0;
  Pos += C.Backward ? -1 : 1;
  return 1;
}

bool TCharSetNode::SlowMember(char16_t u) const {
  for (char16_t ch : Chars)
    if (ch == u) return true;
  for (const auto& r : Ranges)
    if (u >= r.first && u <= r.second) return true;
  for (char16_t k : Classes)
    if (InClass(k, u)) return true;
  return false;
}

int TCharSetNode::MatchOnce(TReContext& C, int& Pos) {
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

void TCharSetNode::RepeatGreedy(TReContext& C, int& Pos, int AFrom) {
  if (C.Backward || Pos <= C.Split) {  // also a run that may begin before the split
    TRENodeBase::RepeatGreedy(C, Pos, AFrom);
    return;
  }
  // The limit is the last position that may be consumed: Pos 5 with AFrom 1 and Max 3 gives 6, or
  // Len if that is smaller.
  const int limit = RunLimit(C, Pos, AFrom, Max);
  int p = Pos;
  while (p <= limit) {
    const char16_t c = C.S[p - 1];
    if (c < 128 ? !AsciiMatch.test(c) : Member(IgnoreCase ? UpperChar(c) : c) == Inverted) break;
    ++p;
  }
  Pos = p;
}

bool TSpecCheckNode::WordBoundary(const TReContext& C, int Pos) const {
  // Both text ends count as boundaries whatever stands beside them, which also keeps the reads
  // below inside the text.
  if (Pos == 1 || Pos == C.Len + 1) return true;
  return IsWordCharacter(C.Unit(Pos - 1)) != IsWordCharacter(C.Unit(Pos - 2));
}

int TSpecCheckNode::MatchOnce(TReContext& C, int& Pos) {
  if (Pos < 1 || Pos > C.Len + 1) return 0;
  char16_t c = 0, prev = 0;
  const bool hasC = Pos <= C.Len;
  if (hasC) c = C.Unit(Pos - 1);
  const bool hasPrev = Pos >= 2;
  if (hasPrev) prev = C.Unit(Pos - 2);
  switch (Letter) {
    case u'^':
      // The position between \r and \n is neither a line start nor a line end, so the pair acts as
      // one break.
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
        // Pos has already passed the \r, so Pos - 1 indexes the unit after it; "\r\n" at 1 moves
        // Pos to 3.
        if (c == u'\r' && Pos <= C.Len && C.Unit(Pos - 1) == u'\n') ++Pos;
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
      if (prev == u'\n' && Pos >= 2 && C.Unit(Pos - 2) == u'\r') --Pos;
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

void TSpecCheckNode::RepeatGreedy(TReContext& C, int& Pos, int AFrom) {
  // Only the one-unit forms scan; z (one or two units) and the checks
  // take the general way.
  if (C.Backward || Pos <= C.Split || Letter == u'z' || IsZeroWidth()) {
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

namespace {

char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? c - 32 : c; }

}  // namespace

int TRefNode::MatchOnce(TReContext& C, int& Pos) {
  const TreSubExpr* g = Root->Groups[static_cast<size_t>(GroupNo)];
  // A group that is unset, still open or empty cannot be referred to: the reference fails instead
  // of matching nothing.
  if (g->StartPos <= 0 || g->EndPos <= 0 || g->EndPos <= g->StartPos) return 0;
  const int len = g->EndPos - g->StartPos;
  if (g->EndPos - 1 > C.Len) return 0;
  const int ref = g->StartPos - 1;
  const int from = C.Backward ? Pos - len : Pos;
  // Unit checks no bounds, so both stretches must be known to lie in the text before the
  // comparison. Bounds 2 and 4 give len 2; going backward from Pos 6 the candidate is positions 4
  // and 5.
  if (from < 1 || from - 1 + len > C.Len) return 0;
  const int t = from - 1;
  for (int i = 0; i < len; ++i) {
    const char16_t a = C.Unit(t + i), b = C.Unit(ref + i);
    if (IgnoreCase ? FoldAscii(a) != FoldAscii(b) : a != b) return 0;
  }
  Pos = C.Backward ? from : Pos + len;
  return 1;
}

int TZeroWidth::MatchOnce(TReContext& C, int& Pos) {
  int p = Pos;
  const bool saved = C.Backward;
  // The sequence runs in its own direction on a copy of the position. The outer direction must be
  // restored, since the nodes that follow read the same context.
  C.Backward = Behind;
  const int r = Sequence->MatchOnce(C, p);
  C.Backward = saved;
  if (Negative) return r == 0 ? 2 : 0;
  return r;
}

namespace {

inline void SetTail(TreSubExpr* G, const TReContext& C, int APos) {
  if (C.Backward)
    G->StartPos = APos;
  else
    G->EndPos = APos;
}

}  // namespace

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
  // The loop raises count first, so its first pass tries the rest right after the mandatory
  // matches, or before any match when Min is 0.
  int count = N->Min - 1;
  int best = 0, end = 0, result = 0;
  const bool last = N->Last;
  const bool group = N->Group;
  for (;;) {
    ++count;
    int cur = Pos;
    // The group's end is set before the rest is tried, so that a back reference in the rest sees
    // the text captured so far.
    if (last) SetTail(N->Owner, C, Pos);
    // A group that returned 2 has already matched what follows it, because its last node continues
    // through Rest beyond the group.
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
    // For a node that is not last, the result at the maximum replaces earlier successes: greedy
    // a?ab fails on "ab", as count 0 succeeds but count 1 leaves only "b" for the rest.
    if (N->Max > 0 && count >= N->Max) {
      if (!last) result = r;
      break;
    }
    if (C.Aborted) break;
    cur = Pos;
    r = N->MatchOnce(C, Pos);
    if (r == 0 || Pos == cur) break;
  }
  // The abort mark is tested as well, because a negative lookaround turns the 0 of an aborted
  // sequence into a 2.
  if (result > 0 && !C.Aborted) {
    Pos = end;
    // The end goes back to the last count whose rest matched. For greedy (a*)ab on "aab" the
    // counts end at 1, 2 and 3; only 2 lets "ab" follow, so the group ends at 2 and its caller
    // resumes there, although the result here is 1.
    if (last && best > 0) SetTail(N->Owner, C, best);
  } else {
    result = 0;
    Pos = start;
    if (last) SetTail(N->Owner, C, 0);
  }
  return result;
}

}  // namespace palimpa::lexer_re
