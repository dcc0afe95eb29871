// TKwRegExpr's matcher: the search over start positions and the backtracking
// machine that runs the program. Instead of recursing, the machine keeps an
// explicit stack on the heap holding choice points and an undo trail of every
// state change (slots, loop levels, loop registers); failing pops it back to
// the latest choice point. The stack grows with the match but never touches
// the call stack, and a step budget for the whole search stops exponential
// backtracking with an error.
#include <algorithm>
#include <cstring>

#include "text/regexpr.h"
#include "text/regexpr_input.h"
#include "text/regexpr_program.h"
#include "text/regexpr_scan.h"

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

// Steps handed to the matcher at a time; between grants the search's reach
// is brought up to date, which is what the budget grows with.
constexpr int64_t cStepGrant = 1 << 16;

}  // namespace

template <class In>
class TKwRegMatcher {
 public:
  // A matcher for one search from searchStart; its step budget spans every
  // start it tries.
  TKwRegMatcher(TKwRegExpr& re, int32_t searchStart)
      : re_(re),
        prog_(re.Program.data()),
        in_(re.Input()),
        len_(re.Input().Length()),
        loopRegOf_(re.LoopRegOf.data()),
        possessive_(re.Possessive.data()),
        regs_(re.LoopRegs),
        stack_(re.Backtrack),
        lineFeedOnly_(re.LineFeedOnly),
        searchStart_(searchStart),
        reach_(searchStart) {
    if (stack_.size() < 256) stack_.resize(256);
    regs_.assign(re.LoopExitOf.size(), -1);
  }

  // Tries a match starting at p; on success slot 0 holds it. A search that
  // has already matched the first nodes up to from (taking the input up to
  // at) starts the matcher there.
  bool TryAt(int32_t p, int32_t from = 1, int32_t at = -1) {
    int32_t node = from;
    int32_t pos = at < 0 ? p : at;
    sp_ = 0;
    depth_ = 0;
    if (p > reach_) reach_ = p;
    int64_t steps = left_;
    auto& starts = re_.MatchStarts;
    auto& ends = re_.MatchEnds;
    const uint16_t* prog = prog_;
    const In in = in_;
    const int32_t len = len_;

    for (;;) {
      if (--steps < 0) Refill(steps, pos);
      const uint16_t op = prog[node];
      switch (op) {
        case cOpEnd:
          starts[0] = p;
          ends[0] = pos;
          sp_ = 0;
          left_ = steps;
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
        case cOpNotWordBound:
          if (BoundAt(pos) != (op == cOpWordBound)) goto fail;
          break;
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
          const int32_t run = CountRun(atom, pos, max);
          int32_t count = FitGreedy(node, pos, run, min);
          steps -= run + (run - count);  // the units counted, and those given back
          if (steps < 0) Refill(steps, pos + run);
          if (count < min) goto fail;
          // A run that can give nothing back leaves no choice to return to.
          if (count > min && !possessive_[node]) {
            Push(Tag(kRepeatStart, 0), pos);
            Push(Tag(kRepeatGreedy, static_cast<uint32_t>(node)), count);
          }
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
          steps -= count < 0 ? min : count;
          if (steps < 0) Refill(steps, pos);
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
        if (sp_ == 0) {
          left_ = steps;
          return false;
        }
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
            steps -= f.val - 1 - count;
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
            steps -= count < 0 ? 1 : count - c;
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
    const In& s = in_;
    const uint16_t* o = prog_ + atom + cNodeSize;
    int32_t n = 0;
    switch (prog_[atom]) {
      case cOpAnyChar:
        return limit;
      case cOpExact: {
        const char16_t ch = o[2];
        while (n < limit && s[pos + n] == ch) ++n;
        return n;
      }
      case cOpAnyOf:
      case cOpAnyOfCI:
        while (n < limit && ClassHas(o, s[pos + n])) ++n;
        return n;
      case cOpAnyBut:
      case cOpAnyButCI: {
        // All but one or two units, as in [^"]: the run ends at the next of them.
        const int32_t ranges = Read32(o + cClassBitmapUnits);
        const uint16_t* r = o + cClassBitmapUnits + 2;
        if (ranges == 1 && r[1] - r[0] <= 1)
          return s.FindEitherUnit(pos, pos + limit, static_cast<char16_t>(r[0]), static_cast<char16_t>(r[1])) - pos;
        if (ranges == 2 && r[0] == r[1] && r[2] == r[3])
          return s.FindEitherUnit(pos, pos + limit, static_cast<char16_t>(r[0]), static_cast<char16_t>(r[2])) - pos;
        while (n < limit && !ClassHas(o, s[pos + n])) ++n;
        return n;
      }
      case cOpAnyButEol:
        if (lineFeedOnly_) return s.FindUnit(pos, pos + limit, u'\n') - pos;
        while (n < limit && MatchOne(atom, pos + n)) ++n;
        return n;
      case cOpDigit:
        while (n < limit && s[pos + n] >= u'0' && s[pos + n] <= u'9') ++n;
        return n;
      case cOpWordChar:
        // Most word runs end within the first block or two: the block test
        // spares a unit-at-a-time loop and its mispredicted exit.
        if (re_.WordRanges.Usable()) return s.FindOutside(re_.WordRanges, pos, pos + limit) - pos;
        while (n < limit && re_.WordSet.Has(s[pos + n])) ++n;
        return n;
      case cOpSpace:
        while (n < limit && re_.SpaceSet.Has(s[pos + n])) ++n;
        return n;
      default:
        while (n < limit && MatchOne(atom, pos + n)) ++n;
        return n;
    }
  }

  void LeadInfo(int32_t node, int32_t& min, int32_t& max) const {
    int32_t atom;
    RepeatBounds(node, prog_[node], min, max, atom);
  }

  // Whether pos is a word boundary.
  bool BoundAt(int32_t pos) const {
    const bool prev = pos > 0 && re_.WordSet.Has(in_[pos - 1]);
    const bool cur = pos < len_ && re_.WordSet.Has(in_[pos]);
    return prev != cur;
  }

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

  // Where a chain of one-character nodes, literals and possessive repeats
  // taken from pos ends, -1 when it cannot be taken.
  int32_t WalkChain(const std::vector<int32_t>& chain, int32_t pos) const {
    for (int32_t node : chain) {
      const uint16_t op = prog_[node];
      if (op == cOpStar || op == cOpPlus || op == cOpBraces) {
        int32_t min, max, atom;
        RepeatBounds(node, op, min, max, atom);
        const int32_t n = CountRun(atom, pos, max);
        if (n < min) return -1;
        pos += n;
      } else if (op == cOpExact || op == cOpExactCI) {
        const int32_t n = Read32(prog_ + node + cNodeSize);
        const uint16_t* s = prog_ + node + cNodeSize + 2;
        if (n > len_ - pos) return -1;
        for (int32_t i = 0; i < n; ++i)
          if (in_[pos + i] != s[i] && (op == cOpExact || in_[pos + i] != s[n + i])) return -1;
        pos += n;
      } else {
        if (pos >= len_ || !MatchOne(node, pos)) return -1;
        ++pos;
      }
    }
    return pos;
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

  // The first character of the node after a repeat when it is a literal, and
  // its case-inverted form when it is a case-insensitive one (else the same);
  // the continuation is only tried where it fits. -1 = none.
  void NextChar(int32_t node, int32_t& c, int32_t& alt) const {
    c = alt = -1;
    int32_t nx = NextOf(prog_, node);
    if (!nx) return;
    const uint16_t* o = prog_ + nx + cNodeSize;
    if (prog_[nx] == cOpExact) {
      c = alt = o[2];
    } else if (prog_[nx] == cOpExactCI) {
      c = o[2];
      alt = o[2 + Read32(o)];
    }
  }

  // The largest count <= count (and >= min) where the continuation may fit;
  // below min when there is none. A possessive repeat keeps the one count
  // its whole run allows (see TKwRegExpr::Possessive) or nothing.
  int32_t FitGreedy(int32_t node, int32_t start, int32_t count, int32_t min) const {
    int32_t nc, alt;
    NextChar(node, nc, alt);
    if (nc < 0) return count;
    auto fits = [&](int32_t k) { return start + k < len_ && (in_[start + k] == nc || in_[start + k] == alt); };
    if (possessive_[node]) {
      const int32_t keep = count - (possessive_[node] - 1);
      return keep >= min && fits(keep) ? keep : min - 1;
    }
    while (count >= min && !fits(count)) --count;
    return count;
  }

  // The smallest count >= count (<= max) that the atom allows and where the
  // continuation may fit; -1 when there is none.
  int32_t FitLazy(int32_t node, int32_t atom, int32_t start, int32_t count, int32_t max) const {
    int32_t nc, alt;
    NextChar(node, nc, alt);
    if (nc < 0) return count;
    for (;;) {
      if (start + count < len_ && (in_[start + count] == nc || in_[start + count] == alt)) return count;
      if (count >= max || start + count >= len_ || !MatchOne(atom, start + count)) return -1;
      ++count;
    }
  }

  // Grants further steps, or raises the budget error: the search may take
  // MaxMatchSteps plus cStepsPerUnit for each unit from its start to the
  // furthest place it has reached.
  void Refill(int64_t& steps, int32_t pos) {
    if (pos > reach_) reach_ = pos;
    const int64_t used = granted_ - steps;
    const int64_t allowed =
        re_.MaxMatchSteps + TKwRegExpr::cStepsPerUnit * (int64_t{reach_} - int64_t{searchStart_} + 1);
    if (used >= allowed) re_.Fail(cRegErrTooComplex);
    const int64_t grant = std::min(allowed - used, cStepGrant);
    granted_ = used + grant;
    steps = grant;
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
  const In in_;
  const int32_t len_;
  const int16_t* loopRegOf_;
  const uint8_t* possessive_;   // see TKwRegExpr::Possessive
  std::vector<int32_t>& regs_;  // loop registers, all -1 when a search begins
  std::vector<Frame>& stack_;
  const bool lineFeedOnly_;  // the only line separator is LF
  size_t sp_ = 0;
  int32_t depth_ = 0;
  int32_t counter_[TKwRegExpr::cLoopStackMax + 1] = {};
  int32_t round_[TKwRegExpr::cLoopStackMax + 1] = {};
  // The step budget (see Refill): steps granted so far, those of the latest
  // grant still left, and the furthest input place the search has reached.
  const int32_t searchStart_;
  int32_t reach_;
  int64_t granted_ = 0;
  int64_t left_ = 0;
};

int32_t TKwRegExpr::FindMust(int32_t from) {
  // The last search answers for any start between where it began and what
  // it found (or, when it found nothing, for any later start).
  if (MustFrom >= 0 && MustFrom <= from && from <= MustAt) return MustAt;
  MustFrom = from;
  MustAt = Input().Contiguous() ? TRunInput(Input()).FindLiteral(MustScan, from, Input().Length())
                                : TGapInput(Input()).FindLiteral(MustScan, from, Input().Length());
  return MustAt;
}

int32_t TKwRegExpr::LastMust() {
  if (MustLast == -2)
    MustLast = Input().Contiguous() ? TRunInput(Input()).FindLastLiteral(MustScan, 0, Input().Length())
                                    : TGapInput(Input()).FindLastLiteral(MustScan, 0, Input().Length());
  return MustLast;
}

// One search from a start position: picks the starts worth a try by the
// expression's search data and runs the matcher there.
template <class In>
class TKwRegSearch {
 public:
  TKwRegSearch(TKwRegExpr& re, int32_t s)
      : re_(re),
        in_(re.Input()),
        len_(re.Input().Length()),
        s_(s),
        m_(re, s),
        mustLen_(re.MustScan.Length()),
        lineFeedOnly_(re.LineFeedOnly) {}

  bool Run() {
    // The required literal's last occurrence ends the search; looking for it
    // from the end costs little where the literal is common, and it is found
    // once per input.
    if (mustLen_ && (mustLast_ = re_.LastMust()) < s_) return false;
    if (re_.Anchored) return m_.TryAt(s_);
    if (re_.EchoOpen >= 0) return ByEcho();
    lead_ = re_.LeadRepeat;
    if (lead_ >= 0) {
      const uint16_t op = re_.Program[lead_];
      leadAtom_ = lead_ + cNodeSize + (op == cOpBraces || op == cOpBracesLazy ? 4 : 0);
      m_.LeadInfo(lead_, leadMin_, leadMax_);
      if (!re_.LeadScan.Empty()) return ByLeadLiteral();
    }
    // Line starts are far fewer than the places a short literal stands.
    if (lead_ < 0 && !re_.PrefixScan.Empty() && !re_.LineAnchored) return ByPrefix();
    return General();
  }

 private:
  // Where the next start worth a try is as far as the required literal
  // tells: p itself, a later start, or past len_ when no match is left. A
  // match from p contains the literal at or after p; when matches are
  // bounded, within their longest length.
  int32_t MustAllows(int32_t p) {
    if (!mustLen_) return p;
    if (p > mustLast_) return len_ + 1;
    const int32_t maxLen = re_.MaxMatchLength;
    if (maxLen < 0) return p;
    if (mustAt_ < p) mustAt_ = re_.FindMust(p);
    if (int64_t{mustAt_} + mustLen_ - p > maxLen) return mustAt_ + mustLen_ - maxLen;
    return p;
  }

  // Whether the characters at the first places of a match from p can be
  // there (p + PrefixPlaces <= len_), from place `from` on: those before it
  // are known to fit (place 0 by the first-character search, a found
  // prefix's places by the literal).
  bool PlacesFit(int32_t p, int from) const {
    for (int k = from; k < re_.PrefixPlaces; ++k) {
      char16_t c = in_[p + k];
      if (!((c < 256 ? re_.PrefixTable[c] : re_.PrefixHigh) >> k & 1)) return false;
    }
    return true;
  }

  bool FirstHas(char16_t c) const { return c < 256 ? re_.FirstLow[c] : re_.FirstSet.Has(c); }

  // The next start at or after p whose first character can begin a match:
  // looked for one unit at a time nearby, where a common first character
  // is found soonest (and short inputs end), then with the vectorised scan.
  int32_t NextFirst(int32_t p) const {
    const int32_t near = std::min(len_, p + 16);
    while (p < near && !FirstHas(in_[p])) ++p;
    if (p < near) return p;
    if (re_.FirstRanges.Usable() && len_ - p >= 128) return in_.FindIn(re_.FirstRanges, p, len_);
    while (p < len_ && !FirstHas(in_[p])) ++p;
    return p;
  }

  // The next line start after p, past len_ when none.
  int32_t NextLineStart(int32_t p) {
    if (lineFeedOnly_) return in_.FindUnit(p, len_, u'\n') + 1;
    ++p;
    while (p <= len_ && !m_.AtLineStart(p)) ++p;
    return p;
  }

  // The literal after the leading run is found first. When the run cannot
  // take its first unit, a match starts where a run ends right before the
  // literal: walk back over the run and try its start alone. When it can,
  // the literal starts inside the run of a match: try the run's start, and
  // when that fails, no start inside the run can do better.
  bool ByLeadLiteral() {
    const TKwRegLiteralScan& lit = re_.LeadScan;
    const bool inAtom = re_.LeadNextInAtom;
    int32_t p = s_;  // no start before p is left
    for (int64_t from = int64_t{s_} + leadMin_; from < len_;) {
      const int32_t o = in_.FindLiteral(lit, static_cast<int32_t>(from), len_);
      if (o >= len_) return false;
      int32_t r0 = o;
      while (r0 > p && m_.MatchOne(leadAtom_, r0 - 1)) --r0;
      const int32_t allowed = MustAllows(r0);
      if (allowed > len_) return false;
      const int32_t start = std::max(allowed, r0);  // the first start this occurrence can serve
      if (o - start < leadMin_) {
        from = o + 1;
        continue;
      }
      if (m_.TryAt(start)) return true;
      if (!inAtom) {
        from = o + 1;
        continue;
      }
      p = start + m_.CountRun(leadAtom_, start, leadMax_) + 1;
      from = std::max<int64_t>(int64_t{o} + 1, int64_t{p} + leadMin_);
    }
    return false;
  }

  // Starts inside a run of the group's atom share where the group ends and
  // where the back-reference begins (the nodes between take the same text
  // whatever the start); only starts whose character the back-reference can
  // meet there are tried.
  bool ByEcho() {
    const int32_t atom = re_.EchoAtom;
    for (int32_t p = s_; p < len_;) {
      if (!m_.MatchOne(atom, p)) {
        p = re_.HasFirstSet ? NextFirst(p + 1) : p + 1;
        continue;
      }
      const int32_t e = p + m_.CountRun(atom, p, TKwRegExpr::cInfinite);
      const int32_t f = m_.WalkChain(re_.EchoChain, e);
      if (f >= 0 && f < len_) {
        const char16_t c = in_[f];
        for (int32_t q = p; q < e; ++q) {
          if (in_[q] != c && !(re_.EchoCaseless && re_.InvertCase(in_[q]) == c)) continue;
          const int32_t allowed = MustAllows(q);
          if (allowed > len_) return false;
          if (allowed == q && m_.TryAt(q)) return true;
        }
      }
      p = e;
    }
    return false;
  }

  // Every match starts with a literal: try where it stands.
  bool ByPrefix() {
    const TKwRegLiteralScan& prefix = re_.PrefixScan;
    const bool fitsPlaces = re_.PrefixPlaces > prefix.Length();
    const bool skip = re_.PrefixNext > 0;
    for (int32_t p = s_; p < len_;) {
      const int32_t q = in_.FindLiteral(prefix, p, len_);
      if (q >= len_ || (fitsPlaces && q + re_.PrefixPlaces > len_)) return false;
      const int32_t allowed = MustAllows(q);
      if (allowed > len_) return false;
      if (allowed != q) {
        p = allowed;
        continue;
      }
      if ((!re_.LineAnchored || m_.AtLineStart(q)) && (!fitsPlaces || PlacesFit(q, prefix.Length()))) {
        if (!skip) {
          if (m_.TryAt(q)) return true;
        } else if (!re_.PrefixBound || m_.BoundAt(q) == (re_.PrefixBound == cOpWordBound)) {
          if (m_.TryAt(q, re_.PrefixNext, q + prefix.Length())) return true;
        }
      }
      p = q + 1;
    }
    return false;
  }

  bool General() {
    const bool lineAnchored = re_.LineAnchored;
    const bool firstSet = re_.HasFirstSet;
    const int places = re_.PrefixPlaces;
    for (int32_t p = s_; p <= len_;) {
      if (lineAnchored) {
        // Only line starts, and only where the first character fits.
        if ((p > 0 && !m_.AtLineStart(p)) || (firstSet && (p >= len_ || !FirstHas(in_[p])))) {
          if (p >= len_) break;
          p = NextLineStart(p);
          continue;
        }
      } else if (firstSet) {
        p = NextFirst(p);
        if (p >= len_) break;  // only empty matches remain, and there are none
      }
      const int32_t allowed = MustAllows(p);
      if (allowed > len_) break;
      if (allowed != p) {
        p = allowed;
        continue;
      }
      if (places > 1) {
        if (p + places > len_) break;
        if (!PlacesFit(p, 1)) {
          ++p;
          continue;
        }
      }
      if (lead_ < 0) {
        if (m_.TryAt(p)) return true;
        ++p;
        continue;
      }
      // A failed try at the start of the leading run rules out every start
      // inside the run.
      if (m_.TryAt(p)) return true;
      int32_t q = p + m_.CountRun(leadAtom_, p, leadMax_);
      if (q - p < leadMax_) ++q;
      p = q > p ? q : p + 1;
    }
    return false;
  }

  TKwRegExpr& re_;
  const In in_;
  const int32_t len_;
  const int32_t s_;
  TKwRegMatcher<In> m_;
  const int32_t mustLen_;
  int32_t mustLast_ = -1;  // the last occurrence of the required literal
  int32_t mustAt_ = -1;    // its next occurrence at or after the latest start (bounded matches only)
  int32_t lead_ = -1, leadAtom_ = 0, leadMin_ = 0, leadMax_ = 0;
  const bool lineFeedOnly_;  // a line starts after each LF and nowhere else
};

bool TKwRegExpr::SearchFrom(int32_t s) {
  if (PureLiteral) {  // no matcher needed
    const int32_t len = Input().Length();
    const int32_t q = Input().Contiguous() ? TRunInput(Input()).FindLiteral(PrefixScan, s, len)
                                           : TGapInput(Input()).FindLiteral(PrefixScan, s, len);
    if (q >= len) return false;
    MatchStarts[0] = q;
    MatchEnds[0] = q + PrefixScan.Length();
    return true;
  }
  bool found = false;
  try {
    found = Input().Contiguous() ? TKwRegSearch<TRunInput>(*this, s).Run() : TKwRegSearch<TGapInput>(*this, s).Run();
  } catch (...) {
    ClearSlots();
    ReleaseBigStack();
    throw;
  }
  if (!found) ClearSlots();
  return found;
}

void TKwRegExpr::ReleaseBigStack() {
  // A huge match may have grown the stack to hundreds of MB; give it back.
  if (Backtrack.size() > (1u << 20)) {
    Backtrack.clear();
    Backtrack.shrink_to_fit();
  }
}

}  // namespace palimpa
