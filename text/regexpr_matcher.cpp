// TKwRegExpr's matcher: the search over start positions and the backtracking
// machine that runs the program. Instead of recursing, the machine keeps an
// explicit stack on the heap holding choice points and an undo trail of every
// state change (slots, loop levels, loop registers); failing pops it back to
// the latest choice point. The stack grows with the match but never touches
// the call stack, and a step budget per start position stops exponential
// backtracking with an error.
#include <algorithm>
#include <cstring>

#include "text/regexpr.h"
#include "text/regexpr_program.h"

namespace palimpa {

using namespace regex_detail;

namespace {

// A stack entry (TKwRegFrame): the kind in the top 8 bits of tag, a 24-bit
// argument (node offset, slot, level or register) below it, and one 32-bit
// value.
using Frame = TKwRegFrame;

enum FrameKind : uint32_t {
  kChoice = 1,    // resume at node a with position val
  kSlotStart,     // undo: MatchStarts[a] = val
  kSlotEnd,       // undo: MatchEnds[a] = val
  kReg,           // undo: loop register a = val
  kDepth,         // undo: loop depth = val
  kCounter,       // undo: counter of level a = val
  kRound,         // undo: round start of level a = val
  kRepeatStart,   // start position of the repeat above (val)
  kRepeatGreedy,  // simple greedy repeat at node a, currently val characters
  kRepeatLazy,    // simple lazy repeat at node a, currently val characters
  kLoopExit,      // greedy counted loop at node a: leave it at position val
  kLoopAgain,     // lazy counted loop at node a: one more round from position val
};

constexpr uint32_t Tag(FrameKind k, uint32_t a) { return (static_cast<uint32_t>(k) << 24) | a; }

// Index of the first c in in[from, len), or len. Compares four units at a
// time in a 64-bit word.
int32_t FindUnit(const char16_t* in, int32_t from, int32_t len, char16_t c) {
  constexpr uint64_t kOnes = 0x0001000100010001ull;
  constexpr uint64_t kHigh = 0x8000800080008000ull;
  const uint64_t pattern = kOnes * c;
  int32_t i = from;
  for (; i + 4 <= len; i += 4) {
    uint64_t w;
    std::memcpy(&w, in + i, sizeof w);
    uint64_t x = w ^ pattern;  // a zero lane where the unit equals c
    if (((x - kOnes) & ~x & kHigh) != 0) break;
  }
  for (; i < len; ++i)
    if (in[i] == c) return i;
  return len;
}

}  // namespace

class TKwRegMatcher {
 public:
  explicit TKwRegMatcher(TKwRegExpr& re)
      : re_(re),
        prog_(re.Program.data()),
        in_(re.InputText.data()),
        len_(static_cast<int32_t>(re.InputText.size())),
        loopRegOf_(re.LoopRegOf.data()),
        regs_(re.LoopExitOf.size(), -1),
        stack_(re.Backtrack) {
    if (stack_.size() < 256) stack_.resize(256);
  }

  // Tries a match starting at p; on success slot 0 holds it.
  bool TryAt(int32_t p) {
    int32_t node = 1;
    int32_t pos = p;
    sp_ = 0;
    depth_ = 0;
    int64_t steps = re_.MaxMatchSteps;
    auto& starts = re_.MatchStarts;
    auto& ends = re_.MatchEnds;
    const uint16_t* prog = prog_;
    const char16_t* in = in_;
    const int32_t len = len_;

    for (;;) {
      if (--steps < 0) re_.Fail(cRegErrTooComplex);
      const uint16_t op = prog[node];
      switch (op) {
        case cOpEnd:
          starts[0] = p;
          ends[0] = pos;
          sp_ = 0;
          return true;
        case cOpInputStart:
          if (pos != 0) goto fail;
          break;
        case cOpInputEnd:
          if (pos != len) goto fail;
          break;
        case cOpBranch: {
          if (loopRegOf_[node] >= 0) SetReg(loopRegOf_[node], pos);
          int32_t nx = NextOf(prog, node);
          if (prog[nx] == cOpBranch) Push(Tag(kChoice, static_cast<uint32_t>(nx)), pos);
          node += cNodeSize;
          continue;
        }
        case cOpBack: {
          int16_t r = loopRegOf_[node];
          // A round that consumed nothing ends the loop.
          if (r >= 0 && regs_[r] == pos) {
            node = re_.LoopExitOf[r];
            continue;
          }
          break;
        }
        case cOpNothing:
          if (loopRegOf_[node] >= 0) SetReg(loopRegOf_[node], pos);
          break;
        case cOpComment:
          break;
        case cOpExact: {
          int32_t n = Read32(prog + node + cNodeSize);
          if (n > len - pos) goto fail;
          const uint16_t* s = prog + node + cNodeSize + 2;
          for (int32_t i = 0; i < n; ++i)
            if (in[pos + i] != s[i]) goto fail;
          pos += n;
          break;
        }
        case cOpExactCI: {
          int32_t n = Read32(prog + node + cNodeSize);
          if (n > len - pos) goto fail;
          const uint16_t* s = prog + node + cNodeSize + 2;
          for (int32_t i = 0; i < n; ++i)
            if (in[pos + i] != s[i] && in[pos + i] != s[n + i]) goto fail;
          pos += n;
          break;
        }
        case cOpAnyChar:
          if (pos >= len) goto fail;
          ++pos;
          break;
        case cOpAnyOf:
        case cOpAnyOfCI:
          if (pos >= len || !ClassHas(prog + node + cNodeSize, in[pos])) goto fail;
          ++pos;
          break;
        case cOpAnyBut:
        case cOpAnyButCI:
          if (pos >= len || ClassHas(prog + node + cNodeSize, in[pos])) goto fail;
          ++pos;
          break;
        case cOpDigit:
          if (pos >= len || in[pos] < u'0' || in[pos] > u'9') goto fail;
          ++pos;
          break;
        case cOpNotDigit:
        case cOpWordChar:
        case cOpNotWordChar:
        case cOpSpace:
        case cOpNotSpace:
        case cOpAnyButEol:
          if (pos >= len || !MatchOne(node, pos)) goto fail;
          ++pos;
          break;
        case cOpOpen + 1:
        case cOpOpen + 2:
        case cOpOpen + 3:
        case cOpOpen + 4:
        case cOpOpen + 5:
        case cOpOpen + 6:
        case cOpOpen + 7:
        case cOpOpen + 8:
        case cOpOpen + 9:
        case cOpOpen + 10:
        case cOpOpen + 11:
        case cOpOpen + 12:
        case cOpOpen + 13:
        case cOpOpen + 14: {
          int g = op - cOpOpen;
          Push(Tag(kSlotStart, static_cast<uint32_t>(g)), starts[g]);
          starts[g] = pos;
          break;
        }
        case cOpClose + 1:
        case cOpClose + 2:
        case cOpClose + 3:
        case cOpClose + 4:
        case cOpClose + 5:
        case cOpClose + 6:
        case cOpClose + 7:
        case cOpClose + 8:
        case cOpClose + 9:
        case cOpClose + 10:
        case cOpClose + 11:
        case cOpClose + 12:
        case cOpClose + 13:
        case cOpClose + 14: {
          int g = op - cOpClose;
          Push(Tag(kSlotEnd, static_cast<uint32_t>(g)), ends[g]);
          ends[g] = pos;
          break;
        }
        case cOpBackRef:
        case cOpBackRefCI: {
          int g = prog[node + cNodeSize];
          int32_t s = starts[g], e = ends[g];
          if (s < 0 || e < 0 || e < s) goto fail;
          int32_t n = e - s;
          if (n > len - pos) goto fail;
          if (op == cOpBackRef) {
            for (int32_t i = 0; i < n; ++i)
              if (in[pos + i] != in[s + i]) goto fail;
          } else {
            for (int32_t i = 0; i < n; ++i)
              if (in[pos + i] != in[s + i] && in[pos + i] != re_.InvertCase(in[s + i])) goto fail;
          }
          pos += n;
          break;
        }
        case cOpWordBound:
        case cOpNotWordBound: {
          bool prev = pos > 0 && re_.WordSet.Has(in[pos - 1]);
          bool cur = pos < len && re_.WordSet.Has(in[pos]);
          if ((prev != cur) != (op == cOpWordBound)) goto fail;
          break;
        }
        case cOpLineStartML:
          if (!AtLineStart(pos)) goto fail;
          break;
        case cOpLineEndML:
          if (!AtLineEnd(pos)) goto fail;
          break;
        case cOpStar:
        case cOpPlus:
        case cOpBraces: {
          int32_t min, max, atom;
          RepeatBounds(node, op, min, max, atom);
          int32_t count = CountRun(atom, pos, max);
          count = FitGreedy(node, pos, count, min);
          if (count < min) goto fail;
          Push(Tag(kRepeatStart, 0), pos);
          Push(Tag(kRepeatGreedy, static_cast<uint32_t>(node)), count);
          pos += count;
          break;
        }
        case cOpStarLazy:
        case cOpPlusLazy:
        case cOpBracesLazy: {
          int32_t min, max, atom;
          RepeatBounds(node, op, min, max, atom);
          if (CountRun(atom, pos, min) < min) goto fail;
          int32_t count = FitLazy(node, atom, pos, min, max);
          if (count < 0) goto fail;
          Push(Tag(kRepeatStart, 0), pos);
          Push(Tag(kRepeatLazy, static_cast<uint32_t>(node)), count);
          pos += count;
          break;
        }
        case cOpLoopEntry:
          if (depth_ + 1 > TKwRegExpr::cLoopStackMax) re_.Fail(1014);
          Push(Tag(kDepth, 0), depth_);
          ++depth_;
          SetCounter(0, pos);
          break;
        case cOpLoop:
        case cOpLoopLazy: {
          if (depth_ == 0) re_.Fail(1015);
          const uint16_t* o = prog + node + cNodeSize;
          int32_t min = Read32(o), max = Read32(o + 2);
          int32_t body = node + Read32(o + 4);
          int32_t c = counter_[depth_];
          if (c < min) {
            SetCounter(c + 1, pos);
            node = body;
            continue;
          }
          // A further round only after a round that moved.
          bool again = c < max && (c == 0 || pos != round_[depth_]);
          if (op == cOpLoop) {
            if (again) {
              Push(Tag(kLoopExit, static_cast<uint32_t>(node)), pos);
              SetCounter(c + 1, pos);
              node = body;
              continue;
            }
          } else if (again) {
            Push(Tag(kLoopAgain, static_cast<uint32_t>(node)), pos);
          }
          Push(Tag(kDepth, 0), depth_);
          --depth_;
          break;
        }
        default:
          re_.Fail(1001);
      }
      // Follow the next link.
      {
        int32_t nx = NextOf(prog, node);
        if (!nx) re_.Fail(1002);
        node = nx;
      }
      continue;

    fail:
      for (;;) {
        if (sp_ == 0) return false;
        Frame f = stack_[--sp_];
        uint32_t a = f.tag & 0xFFFFFF;
        switch (static_cast<FrameKind>(f.tag >> 24)) {
          case kChoice:
            node = static_cast<int32_t>(a);
            pos = f.val;
            goto resume;
          case kSlotStart:
            starts[a] = f.val;
            continue;
          case kSlotEnd:
            ends[a] = f.val;
            continue;
          case kReg:
            regs_[a] = f.val;
            continue;
          case kDepth:
            depth_ = f.val;
            continue;
          case kCounter:
            counter_[a] = f.val;
            continue;
          case kRound:
            round_[a] = f.val;
            continue;
          case kRepeatStart:
            continue;
          case kRepeatGreedy: {
            int32_t rnode = static_cast<int32_t>(a);
            int32_t start = stack_[sp_ - 1].val;
            int32_t min, max, atom;
            RepeatBounds(rnode, prog[rnode], min, max, atom);
            int32_t count = FitGreedy(rnode, start, f.val - 1, min);
            if (count < min) {
              --sp_;
              continue;
            }
            stack_[sp_++].val = count;
            pos = start + count;
            node = NextOf(prog, rnode);
            goto resume;
          }
          case kRepeatLazy: {
            int32_t rnode = static_cast<int32_t>(a);
            int32_t start = stack_[sp_ - 1].val;
            int32_t min, max, atom;
            RepeatBounds(rnode, prog[rnode], min, max, atom);
            int32_t c = f.val;
            if (c >= max || start + c >= len || !MatchOne(atom, start + c)) {
              --sp_;
              continue;
            }
            int32_t count = FitLazy(rnode, atom, start, c + 1, max);
            if (count < 0) {
              --sp_;
              continue;
            }
            stack_[sp_++].val = count;
            pos = start + count;
            node = NextOf(prog, rnode);
            goto resume;
          }
          case kLoopExit:
            pos = f.val;
            Push(Tag(kDepth, 0), depth_);
            --depth_;
            node = NextOf(prog, static_cast<int32_t>(a));
            goto resume;
          case kLoopAgain: {
            pos = f.val;
            int32_t lnode = static_cast<int32_t>(a);
            SetCounter(counter_[depth_] + 1, pos);
            node = lnode + Read32(prog + lnode + cNodeSize + 4);
            goto resume;
          }
        }
        re_.Fail(1001);
      }
    resume:;
    }
  }

  // The character test of a simple atom: 1 or 0, or -1 for an opcode that
  // is not a one-character test.
  int AtomCharTest(int32_t atom, char16_t c) const {
    const uint16_t* o = prog_ + atom + cNodeSize;
    switch (prog_[atom]) {
      case cOpAnyOf:
      case cOpAnyOfCI:
        return ClassHas(o, c);
      case cOpAnyBut:
      case cOpAnyButCI:
        return !ClassHas(o, c);
      case cOpExact:
        return c == o[2];
      case cOpExactCI:
        return c == o[2] || c == o[3];
      case cOpDigit:
        return c >= u'0' && c <= u'9';
      case cOpNotDigit:
        return !(c >= u'0' && c <= u'9');
      case cOpWordChar:
        return re_.WordSet.Has(c);
      case cOpNotWordChar:
        return !re_.WordSet.Has(c);
      case cOpSpace:
        return re_.SpaceSet.Has(c);
      case cOpNotSpace:
        return !re_.SpaceSet.Has(c);
      case cOpAnyButEol:
        return !re_.LineSepSet.Has(c);
      default:
        return -1;
    }
  }

  // One character of a simple atom node at pos (pos < len).
  bool MatchOne(int32_t atom, int32_t pos) const {
    const char16_t c = in_[pos];
    switch (prog_[atom]) {
      case cOpAnyChar:
        return true;
      case cOpAnyButEol:
        if (re_.PairedSeparatorSet && c == re_.PairedSeparatorHead && pos + 1 < len_ &&
            in_[pos + 1] == re_.PairedSeparatorTail)
          return false;
        break;
      default:
        break;
    }
    const int r = AtomCharTest(atom, c);
    if (r < 0) re_.Fail(1000);
    return r != 0;
  }

  // How many times the simple atom matches in a row from pos, at most max.
  int32_t CountRun(int32_t atom, int32_t pos, int32_t max) const {
    int32_t limit = len_ - pos;
    if (max < limit) limit = max;
    const char16_t* s = in_ + pos;
    const uint16_t* o = prog_ + atom + cNodeSize;
    int32_t n = 0;
    switch (prog_[atom]) {
      case cOpAnyChar:
        return limit;
      case cOpExact: {
        const char16_t ch = o[2];
        while (n < limit && s[n] == ch) ++n;
        return n;
      }
      case cOpAnyOf:
      case cOpAnyOfCI:
        while (n < limit && ClassHas(o, s[n])) ++n;
        return n;
      case cOpAnyBut:
      case cOpAnyButCI:
        while (n < limit && !ClassHas(o, s[n])) ++n;
        return n;
      case cOpDigit:
        while (n < limit && s[n] >= u'0' && s[n] <= u'9') ++n;
        return n;
      case cOpWordChar:
        while (n < limit && re_.WordSet.Has(s[n])) ++n;
        return n;
      case cOpSpace:
        while (n < limit && re_.SpaceSet.Has(s[n])) ++n;
        return n;
      default:
        while (n < limit && MatchOne(atom, pos + n)) ++n;
        return n;
    }
  }

  void LeadInfo(int32_t node, int32_t& min, int32_t& max, int32_t& next) const {
    int32_t atom;
    RepeatBounds(node, prog_[node], min, max, atom);
    next = NextChar(node);
  }

  // Whether a simple atom may accept c (for the paired separator: yes).
  bool AtomAccepts(int32_t atom, char16_t c) const { return AtomCharTest(atom, c) != 0; }

  bool AtLineStart(int32_t pos) const {
    if (pos == 0) return true;
    char16_t c = in_[pos - 1];
    if (re_.PairedSeparatorSet && c == re_.PairedSeparatorTail && pos >= 2 && in_[pos - 2] == re_.PairedSeparatorHead)
      return true;
    if (!re_.LineSepSet.Has(c)) return false;
    return !(re_.PairedSeparatorSet && c == re_.PairedSeparatorHead && pos < len_ &&
             in_[pos] == re_.PairedSeparatorTail);
  }

  bool AtLineEnd(int32_t pos) const {
    if (pos >= len_) return true;
    char16_t c = in_[pos];
    if (re_.PairedSeparatorSet && c == re_.PairedSeparatorHead && pos + 1 < len_ &&
        in_[pos + 1] == re_.PairedSeparatorTail)
      return true;
    if (!re_.LineSepSet.Has(c)) return false;
    return !(re_.PairedSeparatorSet && c == re_.PairedSeparatorTail && pos > 0 &&
             in_[pos - 1] == re_.PairedSeparatorHead);
  }

 private:
  void RepeatBounds(int32_t node, uint16_t op, int32_t& min, int32_t& max, int32_t& atom) const {
    switch (op) {
      case cOpStar:
      case cOpStarLazy:
        min = 0;
        max = 2147483647;
        atom = node + cNodeSize;
        return;
      case cOpPlus:
      case cOpPlusLazy:
        min = 1;
        max = 2147483647;
        atom = node + cNodeSize;
        return;
      default:
        min = Read32(prog_ + node + cNodeSize);
        max = Read32(prog_ + node + cNodeSize + 2);
        atom = node + cNodeSize + 4;
    }
  }

  // The first character of the node after a repeat when it is a literal; the
  // continuation is only tried where it fits. -1 = none.
  int32_t NextChar(int32_t node) const {
    int32_t nx = NextOf(prog_, node);
    if (nx && prog_[nx] == cOpExact && Read32(prog_ + nx + cNodeSize) > 0) return prog_[nx + cNodeSize + 2];
    return -1;
  }

  // The largest count <= count (and >= min) where the continuation may fit;
  // below min when there is none.
  int32_t FitGreedy(int32_t node, int32_t start, int32_t count, int32_t min) const {
    int32_t nc = NextChar(node);
    if (nc < 0) return count;
    while (count >= min && (start + count >= len_ || in_[start + count] != nc)) --count;
    return count;
  }

  // The smallest count >= count (<= max) that the atom allows and where the
  // continuation may fit; -1 when there is none.
  int32_t FitLazy(int32_t node, int32_t atom, int32_t start, int32_t count, int32_t max) const {
    int32_t nc = NextChar(node);
    if (nc < 0) return count;
    for (;;) {
      if (start + count < len_ && in_[start + count] == nc) return count;
      if (count >= max || start + count >= len_ || !MatchOne(atom, start + count)) return -1;
      ++count;
    }
  }

  void Push(uint32_t tag, int32_t val) {
    if (sp_ == stack_.size()) stack_.resize(stack_.size() * 2);
    stack_[sp_++] = Frame{tag, val};
  }
  void SetReg(int16_t r, int32_t pos) {
    Push(Tag(kReg, static_cast<uint32_t>(r)), regs_[r]);
    regs_[r] = pos;
  }
  void SetCounter(int32_t c, int32_t pos) {
    Push(Tag(kCounter, static_cast<uint32_t>(depth_)), counter_[depth_]);
    Push(Tag(kRound, static_cast<uint32_t>(depth_)), round_[depth_]);
    counter_[depth_] = c;
    round_[depth_] = pos;
  }

  TKwRegExpr& re_;
  const uint16_t* prog_;
  const char16_t* in_;
  const int32_t len_;
  const int16_t* loopRegOf_;
  std::vector<int32_t> regs_;
  std::vector<Frame>& stack_;
  size_t sp_ = 0;
  int32_t depth_ = 0;
  int32_t counter_[TKwRegExpr::cLoopStackMax + 1] = {};
  int32_t round_[TKwRegExpr::cLoopStackMax + 1] = {};
};

bool TKwRegExpr::SearchFrom(int32_t s) {
  const int32_t len = static_cast<int32_t>(InputText.size());
  const char16_t* in = InputText.data();
  if (!MustText.empty()) {
    if (MustFoundAt < s) {
      size_t at = std::u16string_view(InputText).find(MustText, static_cast<size_t>(s));
      if (at == std::u16string_view::npos) return false;
      MustFoundAt = static_cast<int32_t>(at);
    }
  }
  TKwRegMatcher m(*this);
  try {
    if (Anchored) return m.TryAt(s);
    const int32_t lead = LeadRepeat;
    int32_t leadAtom = 0;
    if (lead >= 0) leadAtom = lead + 3 + (Program[lead] == cOpBraces || Program[lead] == cOpBracesLazy ? 4 : 0);
    int32_t leadMin = 0, leadMax = 0, leadNext = -1;
    bool leadNextInAtom = false;
    if (lead >= 0) {
      m.LeadInfo(lead, leadMin, leadMax, leadNext);
      if (leadNext >= 0) leadNextInAtom = m.AtomAccepts(leadAtom, static_cast<char16_t>(leadNext));
    }
    if (lead >= 0 && leadNext >= 0 && !leadNextInAtom) {
      // The literal after the leading run cannot be taken by the run, so a
      // match starts where a run ends right before that literal: find the
      // literal, walk back over the run and try its start alone.
      for (int32_t j = static_cast<int32_t>(std::min<int64_t>(len, int64_t{s} + leadMin));; ++j) {
        j = FindUnit(in, j, len, static_cast<char16_t>(leadNext));
        if (j >= len) break;
        int32_t r0 = j;
        while (r0 > s && m.MatchOne(leadAtom, r0 - 1)) --r0;
        if (j - r0 >= leadMin && m.TryAt(r0)) return true;
      }
      ClearSlots();
      return false;
    }
    const bool* low = FirstLow;
    const int32_t required = RequiredUnit, maxLen = MaxMatchLength;
    int32_t requiredAt = -1;  // the next occurrence of the required unit at or after p
    const int places = PrefixPlaces;
    // With "^" in m mode first, only line starts are tried; with the plain
    // LF separator they are found by a fast scan.
    const bool lineFast = LineAnchored && LineSeparatorChars == u"\n" && !PairedSeparatorSet;
    for (int32_t p = s; p <= len;) {
      if (LineAnchored && p > 0 && !m.AtLineStart(p)) {
        if (lineFast) {
          p = FindUnit(in, p, len, u'\n') + 1;
        } else {
          ++p;
          while (p <= len && !m.AtLineStart(p)) ++p;
        }
        continue;
      }
      if (HasFirstSet) {
        if (FirstSetSingle) {
          p = FindUnit(in, p, len, FirstChar);
        } else {
          while (p < len && !(in[p] < 256 ? low[in[p]] : FirstSet.Has(in[p]))) ++p;
        }
        if (p >= len) break;  // only empty matches remain, and there are none
      }
      if (required >= 0) {
        // A match from p must contain the required unit within its longest length.
        if (requiredAt < p) {
          requiredAt = FindUnit(in, p, len, static_cast<char16_t>(required));
          if (requiredAt >= len) break;
        }
        if (maxLen >= 0 && requiredAt - p >= maxLen) {
          p = requiredAt - maxLen + 1;
          continue;
        }
      }
      if (places > 1) {
        if (p + places > len) break;
        bool fits = true;
        for (int k = 1; k < places && fits; ++k) {
          char16_t c = in[p + k];
          fits = ((c < 256 ? PrefixTable[c] : PrefixHigh) >> k) & 1;
        }
        if (!fits) {
          ++p;
          continue;
        }
      }
      if (lead < 0) {
        if (m.TryAt(p)) return true;
        ++p;
        continue;
      }
      // The run the leading repeat can take; the try is only worth making
      // when the literal after the repeat can follow somewhere in it.
      int32_t q = p + m.CountRun(leadAtom, p, leadMax);
      bool worth = true;
      if (leadNext >= 0) {
        if (leadNextInAtom) {
          worth = false;
          for (int32_t k = q; k >= p + leadMin && !worth; --k) worth = k < len && in[k] == leadNext;
        } else {
          worth = q - p >= leadMin && q < len && in[q] == leadNext;
        }
      }
      if (worth && m.TryAt(p)) return true;
      if (q - p < leadMax) ++q;
      p = q > p ? q : p + 1;
    }
  } catch (...) {
    ClearSlots();
    ReleaseBigStack();
    throw;
  }
  ClearSlots();
  return false;
}

void TKwRegExpr::ReleaseBigStack() {
  // A huge match may have grown the stack to hundreds of MB; give it back.
  if (Backtrack.size() > (1u << 20)) {
    Backtrack.clear();
    Backtrack.shrink_to_fit();
  }
}

}  // namespace palimpa
