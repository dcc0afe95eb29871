// Differential test: generated expressions from the subset both dialects
// share run through TKwRegExpr and PCRE2-16, and every match of every input
// (found by stepping with ExecNext) must agree in its position and in the
// spans of all groups.
//
// How this dialect differs from PCRE2, and how the comparison copes:
//
//   feature                    TKwRegExpr                    PCRE2 here
//   ------------------------   ---------------------------   -------------------------
//   "." by default             matches LF (s is on)          PCRE2_DOTALL when s is on
//   "$", \Z                    only at the very end          PCRE2_DOLLAR_ENDONLY
//   "^" with m                 also after a final LF         PCRE2_ALT_CIRCUMFLEX
//   \s                         no VT                         inputs hold no VT
//   \D \S \W inside []         the letters D, S, W           not generated
//   \b inside []               the letter b                  not generated
//   unknown escapes (\q ...)   the letter itself             not generated (error)
//   (?:...), look-around,      none (error 127 or literal)   not generated
//   named groups, \Q, \x{>FFFF}
//   groups                     14, back-references \1-\9     at most 9 generated
//   * + {} over a possibly     error 106                     such expressions skipped
//   empty atom
//   g off                      every quantifier lazy         PCRE2_UNGREEDY, no "?" suffix
//   r (Cyrillic ranges)        adds yo to a-ya ranges        no Cyrillic generated
//   x mode, (?#), inline       own rules                     not generated
//   modifiers
//   case folding               ASCII, replaceable function   ASCII (no UTF mode)
//   after an empty match       ExecNext steps one unit       the loop below does too
//   back-reference inside      its own group: compares the   not generated
//   its own group              current round's start
//   exponential patterns       error 1016 at a step budget   such cases skipped
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "text/regexpr.h"

#if PALIMPA_HAVE_PCRE2
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#endif

namespace palimpa {
namespace {

#if PALIMPA_HAVE_PCRE2

class PatternGen {
 public:
  explicit PatternGen(uint32_t seed) : rng_(seed) {}

  std::u16string Pattern(bool lazyAllowed) {
    lazyAllowed_ = lazyAllowed;
    groups_ = 0;
    closed_.clear();
    // Often a leading run and a literal: the search's fastest paths.
    static const char16_t* leads[] = {u"[ab]+", u"a*", u"\\w+", u"[^c]+", u"b{1,}", u"[a-c]*?", u"\\d+", u"\\S*"};
    static const char16_t* literals[] = {u"c", u"1", u" ", u"a", u"", u"b"};
    std::u16string head;
    if (Pick(3) == 0) {
      head = leads[Pick(8)];
      if (!lazyAllowed_ && head.back() == u'?') head.pop_back();
      head += literals[Pick(6)];
    }
    return head + Alt(0);
  }

  std::u16string Input() {
    static const char16_t alphabet[] = u"aaabbbcAB \n1_x";
    int n = Pick(13);
    std::u16string s;
    for (int i = 0; i < n; ++i) s += alphabet[Pick(14)];
    return s;
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  std::u16string Alt(int depth) {
    std::u16string s = Seq(depth);
    while (Pick(5) == 0) s += u"|" + Seq(depth);
    return s;
  }

  std::u16string Seq(int depth) {
    int n = Pick(4);
    std::u16string s;
    for (int i = 0; i < n; ++i) s += Piece(depth);
    return s;
  }

  std::u16string Piece(int depth) {
    std::u16string atom = Atom(depth);
    if (atom.empty() || atom[0] == u'^' || atom[0] == u'$' || atom == u"\\b" || atom == u"\\B") return atom;
    static const char16_t* quants[] = {u"*", u"+", u"?", u"{2}", u"{1,}", u"{0,2}", u"{1,3}"};
    if (Pick(3) != 0) return atom;
    std::u16string q = quants[Pick(7)];
    if (lazyAllowed_ && Pick(3) == 0) q += u"?";
    return atom + q;
  }

  std::u16string Atom(int depth) {
    int r = Pick(depth < 3 ? 16 : 13);
    switch (r) {
      case 0:
      case 1:
      case 2: {
        static const char16_t lits[] = u"abcaA1 ";
        return std::u16string(1, lits[Pick(7)]);
      }
      case 3:
        return u".";
      case 4: {
        static const char16_t* classes[] = {u"[ab]", u"[^a]", u"[a-c]", u"[^\\n]", u"[\\d_]", u"[b-cA]", u"[^ab ]"};
        return classes[Pick(7)];
      }
      case 5: {
        static const char16_t* shorts[] = {u"\\d", u"\\w", u"\\s", u"\\W", u"\\D", u"\\S"};
        return shorts[Pick(6)];
      }
      case 6: {
        static const char16_t* anchors[] = {u"^", u"$", u"\\b", u"\\B"};
        return anchors[Pick(4)];
      }
      case 7:
        if (!closed_.empty())
          return u"\\" +
                 std::u16string(1, static_cast<char16_t>(u'0' + closed_[Pick(static_cast<int>(closed_.size()))]));
        return u"b";
      case 8:
        return u"ab";
      case 9:
        return u"\\n";
      case 10:
      case 11:
      case 12:
        return std::u16string(1, u"abc"[Pick(3)]);
      default: {
        if (groups_ >= 9) return u"a";
        int n = ++groups_;
        std::u16string inner = Alt(depth + 1);
        closed_.push_back(n);
        return u"(" + inner + u")";
      }
    }
  }

  std::mt19937 rng_;
  bool lazyAllowed_ = true;
  int groups_ = 0;
  std::vector<int> closed_;
};

struct Outcome {
  bool found = false;
  std::vector<int> spans;  // start, end per slot (-1 unset)
  bool operator==(const Outcome&) const = default;
};

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c == u'\n')
      out += "\\n";
    else
      out += static_cast<char>(c < 128 ? c : '?');
  }
  return out;
}

std::string Dump(const std::vector<Outcome>& v) {
  std::string t;
  for (const auto& o : v) {
    t += "[";
    for (int x : o.spans) t += std::to_string(x) + ",";
    t += "]";
  }
  return t;
}

constexpr size_t cMaxMatches = 40;

// Every match of re in input, stepping with ExecNext; false when the step
// budget stopped the search.
bool OurMatches(TKwRegExpr& re, const std::u16string& input, uint32_t captures, std::vector<Outcome>& out) {
  try {
    bool found = re.Exec(input);
    while (found && out.size() < cMaxMatches) {
      Outcome o{true, {}};
      for (uint32_t g = 0; g <= captures; ++g) {
        int pos = re.GetMatchPos(static_cast<int>(g));
        o.spans.push_back(pos < 0 ? -1 : pos - 1);
        o.spans.push_back(pos < 0 ? -1 : pos - 1 + re.GetMatchLen(static_cast<int>(g)));
      }
      out.push_back(o);
      found = re.ExecNext();
    }
  } catch (const EKwRegExpr& e) {
    EXPECT_EQ(e.Code, cRegErrTooComplex);
    return false;
  }
  return true;
}

// The same with PCRE2, stepping past empty matches as ExecNext does; false
// when its match limit stopped it.
bool PcreMatches(pcre2_code* code, pcre2_match_data* md, const std::u16string& input, uint32_t captures,
                 std::vector<Outcome>& out) {
  PCRE2_SIZE start = 0;
  while (out.size() < cMaxMatches && start <= input.size()) {
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(input.data()), input.size(), start, 0, md, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) return false;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    Outcome o{true, {}};
    for (uint32_t g = 0; g <= captures; ++g) {
      bool set = g < static_cast<uint32_t>(rc) && ov[2 * g] != PCRE2_UNSET;
      o.spans.push_back(set ? static_cast<int>(ov[2 * g]) : -1);
      o.spans.push_back(set ? static_cast<int>(ov[2 * g + 1]) : -1);
    }
    out.push_back(o);
    start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
  }
  return true;
}

// Modifiers of one comparison, mapped onto PCRE2's options.
struct Mods {
  bool ci = false, dotNoLf = false, multi = false, ungreedy = false;
  void Apply(TKwRegExpr& re) const {
    re.SetModifier(1, ci);
    re.SetModifier(3, !dotNoLf);
    re.SetModifier(4, !ungreedy);
    re.SetModifier(5, multi);
  }
  uint32_t PcreOptions() const {
    uint32_t options = PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX;
    if (ci) options |= PCRE2_CASELESS;
    if (!dotNoLf) options |= PCRE2_DOTALL;
    if (multi) options |= PCRE2_MULTILINE;
    if (ungreedy) options |= PCRE2_UNGREEDY;
    return options;
  }
  std::string Text() const {
    return std::string(" i") + (ci ? "1" : "0") + " dotNoLf" + (dotNoLf ? "1" : "0") + " m" + (multi ? "1" : "0") +
           " ungreedy" + (ungreedy ? "1" : "0");
  }
};

// Tallies of a differential run.
struct Tally {
  int compared = 0, skipped = 0, differences = 0;
};

// Compares every match of one expression over several inputs (expressions
// our compiler rejects are skipped; PCRE2 must accept the rest).
void Compare(const std::u16string& pattern, const Mods& mods, const std::vector<std::u16string>& inputs,
             pcre2_match_data* md, Tally& tally) {
  TKwRegExpr re;
  re.MaxMatchSteps = 200000;
  mods.Apply(re);
  re.SetExpression(pattern);
  try {
    re.Compile();
  } catch (const EKwRegExpr&) {
    ++tally.skipped;  // e.g. error 106, which PCRE2 accepts
    return;
  }
  int err = 0;
  PCRE2_SIZE erroff = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), mods.PcreOptions(),
                                   &err, &erroff, nullptr);
  ASSERT_NE(code, nullptr) << "PCRE2 rejects " << Narrow(pattern);
  uint32_t captures = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
  for (const std::u16string& input : inputs) {
    std::vector<Outcome> ours, theirs;
    if (!OurMatches(re, input, captures, ours) || !PcreMatches(code, md, input, captures, theirs)) {
      ++tally.skipped;
      continue;
    }
    ++tally.compared;
    if (ours != theirs && ++tally.differences <= 10)
      ADD_FAILURE() << "pattern '" << Narrow(pattern) << "'" << mods.Text() << " input '" << Narrow(input) << "' ours "
                    << Dump(ours) << " pcre " << Dump(theirs);
  }
  pcre2_code_free(code);
}

// Compares `iterations` expressions from nextPattern (which also sets their
// modifiers), each over inputsEach inputs from nextInput.
template <class NextPattern, class NextInput>
void ExpectAgreement(int iterations, int inputsEach, NextPattern nextPattern, NextInput nextInput) {
  Tally tally;
  pcre2_match_data* md = pcre2_match_data_create(32, nullptr);
  for (int iter = 0; iter < iterations; ++iter) {
    Mods mods;
    std::u16string pattern = nextPattern(iter, mods);
    std::vector<std::u16string> inputs;
    for (int k = 0; k < inputsEach; ++k) inputs.push_back(nextInput());
    Compare(pattern, mods, inputs, md, tally);
  }
  pcre2_match_data_free(md);
  EXPECT_EQ(tally.differences, 0);
  EXPECT_GT(tally.compared, 10000);
  ::testing::Test::RecordProperty("compared", tally.compared);
  ::testing::Test::RecordProperty("skipped", tally.skipped);
}

TEST(RegExprDifferential, AgreesWithPcre2OnSharedSubset) {
  PatternGen gen(20261221);
  ExpectAgreement(
      3000, 8,
      [&](int iter, Mods& mods) {
        const int modeBits = iter % 8;
        mods.ci = modeBits & 1;
        mods.dotNoLf = modeBits & 2;
        mods.multi = modeBits & 4;
        mods.ungreedy = iter % 11 == 5;
        std::u16string pattern = gen.Pattern(!mods.ungreedy);
        return pattern.empty() ? std::u16string(u"()") : pattern;
      },
      [&] { return gen.Input(); });
}

// Expressions of the shapes the search finds its starts for without the
// matcher: literals (also case-insensitive), a run before a literal, a
// literal prefix with a required literal after it, line starts, and groups
// a back-reference repeats. Inputs are long enough for the vectorised scans
// and plant the literals in both cases, next to characters that only look
// alike when case is folded wrongly: non-ASCII letters, which this dialect
// (and PCRE2 without UTF) never folds, and '@' '`' '[' '{', which differ from
// letters by the same bit.
class ShortcutGen {
 public:
  explicit ShortcutGen(uint32_t seed) : rng_(seed) {}

  // A literal as written in an expression, and as it stands in a text.
  struct Lit {
    std::u16string pattern, text;
  };

  Lit Literal() {
    static const char16_t units[] = u"abcdeABCDEab\u00e9\u00c9\u044f\u042f@`[{-1";
    Lit l;
    int n = 1 + Pick(5);
    for (int i = 0; i < n; ++i) {
      char16_t c = units[Pick(static_cast<int>(std::size(units)) - 1)];
      if (c == u'[' || c == u'{') l.pattern += u'\\';
      l.pattern += c;
      l.text += c;
    }
    return l;
  }

  // One expression with its modifiers; literals_ keeps what to plant.
  std::u16string Pattern(Mods& mods) {
    Lit a = Literal(), b = Literal();
    literals_ = {a.text, b.text};
    mods = Mods();
    mods.ci = Pick(2);
    static const char16_t* runs[] = {u"[a-e]+", u"\\w*", u"[^ ]+", u"a+", u"[^\\n@]*", u"\\S+"};
    static const char16_t* echoes[] = {u"(\\w+)\\s+\\1\\b", u"([a-e]+) \\1", u"(\\w+)-+\\1",
                                       u"\\b(\\w+) \\1",    u"(\\S+)\\s\\1", u"([^ ]+)  ?\\1"};
    switch (Pick(9)) {
      case 0:
        return a.pattern;
      case 8:  // no literal prefix: the starts come from the set of first units
        return u"(" + a.pattern + u"|" + b.pattern + (Pick(2) ? u")[^ ]" : u")\\w*");
      case 1:
        return runs[Pick(6)] + a.pattern;
      case 2:
        return (Pick(2) ? u"\\b" : u"") + a.pattern + (Pick(2) ? u"\\w*" : u"[^\\n]*?") + b.pattern;
      case 3:
        mods.dotNoLf = Pick(2);
        return a.pattern + (Pick(2) ? u".*" : u".{0,4}") + b.pattern;
      case 4: {
        mods.multi = true;
        static const char16_t* heads[] = {u"^", u"^\\s*", u"^[a-c]+ ", u"^ +"};
        return heads[Pick(4)] + (Pick(3) ? a.pattern : u"(" + a.pattern + u"|" + b.pattern + u")");
      }
      case 5:
      case 6:
        return echoes[Pick(6)];
      default:
        return u"(" + a.pattern + u")+" + (Pick(2) ? u"(" + b.pattern + u")?" : u"");
    }
  }

  // A run, a literal and then what may stop the run right after the literal
  // (a word boundary, a unit the run never takes) or may not (a bounded or
  // lazy run, \B, a literal the run does not take, nothing at all), so that
  // only a run that gives back exactly the literal can match, or more.
  std::u16string RunLiteralEnd(Mods& mods) {
    Lit a = Literal(), b = Literal();
    literals_ = {a.text, a.text + b.text};
    mods = Mods();
    mods.ci = Pick(2);
    static const char16_t* runs[] = {u"\\w*",  u"\\w+",      u"[a-e]+",     u"[a-eA-E]*", u"\\S+",
                                     u"[^ ]*", u"[a-e]{2,}", u"[a-e]{0,3}", u"[a-e]+?",   u"[a-e\\d_]*"};
    static const char16_t* ends[] = {u"\\b", u"\\b ", u" ", u"\\W", u"[^a-e]", u"$", u"\\B", u"", u"-?\\b", u"\\b\\w"};
    return (Pick(3) ? u"" : u"\\b") + std::u16string(runs[Pick(10)]) + a.pattern + ends[Pick(10)] +
           (Pick(4) ? u"" : b.pattern);
  }

  std::u16string Input() {
    static const char16_t units[] = u"abcdeABCDE  \n\u00e9\u00c9\u044f\u042f@`[{-1_";
    const int target = Pick(4) == 0 ? Pick(12) : 20 + Pick(200);
    std::u16string s;
    while (static_cast<int>(s.size()) < target) {
      int r = Pick(10);
      if (r < 2) {  // a planted literal, its ASCII letters in random case
        std::u16string l = literals_[Pick(2)];
        for (char16_t& c : l)
          if (Pick(3) == 0 && ((c | 0x20) >= u'a' && (c | 0x20) <= u'z')) c ^= 0x20;
        s += l;
      } else if (r == 3 && Pick(3) == 0) {  // a long stretch where nothing can start
        s += std::u16string(17 + Pick(30), u" 1-_"[Pick(4)]);
      } else if (r == 2) {  // a doubled word, sometimes in other case
        std::u16string w;
        for (int i = 1 + Pick(4); i > 0; --i) w += u"abcAB"[Pick(5)];
        std::u16string w2 = w;
        if (Pick(2))
          for (char16_t& c : w2) c ^= 0x20;
        s += w + (Pick(3) ? u" " : u"-") + (Pick(2) ? w : w2) + u" ";
      } else {
        s += units[Pick(static_cast<int>(std::size(units)) - 1)];
      }
    }
    return s;
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  std::mt19937 rng_;
  std::array<std::u16string, 2> literals_;
};

TEST(RegExprDifferential, AgreesWithPcre2WhereTheSearchSkipsAhead) {
  ShortcutGen gen(7011);
  ExpectAgreement(
      2500, 6, [&](int, Mods& mods) { return gen.Pattern(mods); }, [&] { return gen.Input(); });
}

TEST(RegExprDifferential, AgreesWithPcre2WhereARunEndsAtALiteral) {
  ShortcutGen gen(9025);
  ExpectAgreement(
      2000, 6, [&](int, Mods& mods) { return gen.RunLiteralEnd(mods); }, [&] { return gen.Input(); });
}

#else
TEST(RegExprDifferential, AgreesWithPcre2OnSharedSubset) { GTEST_SKIP() << "built without PCRE2"; }
#endif

}  // namespace
}  // namespace palimpa
