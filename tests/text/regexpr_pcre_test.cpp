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

TEST(RegExprDifferential, AgreesWithPcre2OnSharedSubset) {
  PatternGen gen(20261221);
  int compared = 0, skipped = 0, differences = 0;
  pcre2_match_data* md = pcre2_match_data_create(32, nullptr);
  for (int iter = 0; iter < 3000; ++iter) {
    const int modeBits = iter % 8;
    const bool ci = modeBits & 1, dotNoLf = modeBits & 2, multi = modeBits & 4;
    const bool ungreedy = iter % 11 == 5;
    std::u16string pattern = gen.Pattern(!ungreedy);

    TKwRegExpr re;
    re.MaxMatchSteps = 200000;
    re.SetModifier(1, ci);
    re.SetModifier(3, !dotNoLf);
    re.SetModifier(4, !ungreedy);
    re.SetModifier(5, multi);
    re.SetExpression(pattern.empty() ? u"()" : pattern);
    if (pattern.empty()) pattern = u"()";
    try {
      re.Compile();
    } catch (const EKwRegExpr&) {
      ++skipped;  // e.g. error 106, which PCRE2 accepts
      continue;
    }
    uint32_t options = PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX;
    if (ci) options |= PCRE2_CASELESS;
    if (!dotNoLf) options |= PCRE2_DOTALL;
    if (multi) options |= PCRE2_MULTILINE;
    if (ungreedy) options |= PCRE2_UNGREEDY;
    int err = 0;
    PCRE2_SIZE erroff = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &err, &erroff, nullptr);
    ASSERT_NE(code, nullptr) << "PCRE2 rejects " << Narrow(pattern);
    uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);

    for (int k = 0; k < 8; ++k) {
      std::u16string input = gen.Input();
      std::vector<Outcome> ours, theirs;
      bool tooComplex = false;
      try {
        bool found = re.Exec(input);
        while (found && ours.size() < 20) {
          Outcome o{true, {}};
          for (uint32_t g = 0; g <= captures; ++g) {
            int pos = re.GetMatchPos(static_cast<int>(g));
            o.spans.push_back(pos < 0 ? -1 : pos - 1);
            o.spans.push_back(pos < 0 ? -1 : pos - 1 + re.GetMatchLen(static_cast<int>(g)));
          }
          ours.push_back(o);
          found = re.ExecNext();
        }
      } catch (const EKwRegExpr& e) {
        ASSERT_EQ(e.Code, cRegErrTooComplex) << Narrow(pattern);
        tooComplex = true;
      }
      PCRE2_SIZE start = 0;
      bool pcreLimit = false;
      while (theirs.size() < 20 && start <= input.size()) {
        int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(input.data()), input.size(), start, 0, md, nullptr);
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) {
          pcreLimit = true;
          break;
        }
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
        Outcome o{true, {}};
        for (uint32_t g = 0; g <= captures; ++g) {
          bool set = g < static_cast<uint32_t>(rc) && ov[2 * g] != PCRE2_UNSET;
          o.spans.push_back(set ? static_cast<int>(ov[2 * g]) : -1);
          o.spans.push_back(set ? static_cast<int>(ov[2 * g + 1]) : -1);
        }
        theirs.push_back(o);
        start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
      }
      if (tooComplex || pcreLimit) {
        ++skipped;
        continue;
      }
      ++compared;
      if (ours != theirs) {
        ++differences;
        if (differences <= 10) {
          std::string detail;
          auto dump = [&](const std::vector<Outcome>& v) {
            std::string t;
            for (const auto& o : v) {
              t += "[";
              for (int x : o.spans) t += std::to_string(x) + ",";
              t += "]";
            }
            return t;
          };
          ADD_FAILURE() << "pattern '" << Narrow(pattern) << "' mods i" << ci << " dotNoLf" << dotNoLf << " m" << multi
                        << " ungreedy" << ungreedy << " input '" << Narrow(input) << "' ours " << dump(ours) << " pcre "
                        << dump(theirs);
        }
      }
    }
    pcre2_code_free(code);
  }
  pcre2_match_data_free(md);
  EXPECT_EQ(differences, 0);
  EXPECT_GT(compared, 10000);
  RecordProperty("compared", compared);
  RecordProperty("skipped", skipped);
}

#else
TEST(RegExprDifferential, AgreesWithPcre2OnSharedSubset) { GTEST_SKIP() << "built without PCRE2"; }
#endif

}  // namespace
}  // namespace palimpa
