// The unit scans behind TKwRegExpr's search, against a plain loop: every
// start offset of inputs long enough for the vectorised blocks and their
// tails, over small alphabets so that near misses are frequent.
#include "text/regexpr_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/regexpr.h"

namespace palimpa::regex_detail {
namespace {

// Units that look alike to a careless fold: letters in both cases, the signs
// one bit away from them, and non-ASCII letters.
constexpr char16_t cUnits[] = u"aAbB@`[{\u00e9\u00c9\u044f\u042f";

std::u16string RandomText(std::mt19937& rng, int maxLen, int alphabet) {
  std::u16string s(rng() % static_cast<uint32_t>(maxLen + 1), u' ');
  for (char16_t& c : s) c = cUnits[rng() % static_cast<uint32_t>(alphabet)];
  return s;
}

TEST(RegExprScan, LiteralScanFindsFirstAndLastOccurrence) {
  std::mt19937 rng(42);
  for (int iter = 0; iter < 3000; ++iter) {
    const int alphabet = 2 + static_cast<int>(rng() % 11);
    std::u16string units = RandomText(rng, 6, alphabet);
    if (units.empty()) units = u"a";
    // Some places accept a second unit, as a case-insensitive place does.
    std::u16string alts = units;
    for (char16_t& c : alts)
      if (rng() % 2) c = cUnits[rng() % static_cast<uint32_t>(alphabet)];
    const std::u16string text = RandomText(rng, 90, alphabet);
    TKwRegLiteralScan scan;
    scan.Build(units, alts);
    const int32_t len = static_cast<int32_t>(text.size()), n = scan.Length();
    auto at = [&](int32_t q) {
      for (int32_t j = 0; j < n; ++j)
        if (text[q + j] != units[j] && text[q + j] != alts[j]) return false;
      return true;
    };
    for (int32_t from = 0; from <= len; ++from) {
      int32_t first = len, last = -1;
      for (int32_t q = from; q + n <= len; ++q)
        if (at(q)) {
          if (first == len) first = q;
          last = q;
        }
      // Both the 256-bit search (where the processor has it) and the 128-bit one.
      for (bool wide : {true, false})
        ASSERT_EQ(scan.Find(text.data(), from, len, wide), first)
            << "iteration " << iter << " from " << from << " wide " << wide;
      ASSERT_EQ(scan.FindLast(text.data(), from, len), last) << "iteration " << iter << " from " << from;
    }
  }
}

// Literals of units below U+0100 are searched on the input packed into bytes,
// where every unit from U+0100 up saturates to 0xFF and every one from U+8000
// up to 0x00: such units must never hide an occurrence nor pass for one, in
// texts long enough for the widest blocks (the 256-bit search only runs over
// a few of them) and their tails.
TEST(RegExprScan, LiteralScanOfLatin1UnitsSeesEveryUnitAsItIs) {
  constexpr char16_t cAlike[] = {u'p',      u'r',      u'P',      u'\u00ff', u'\u0000',
                                 u'\u0170', u'\u0150', u'\u8070', u'\uffff', u'\u00e9'};
  const struct {
    std::u16string units, alts;
  } literals[] = {
      {u"pr", u"pr"},                                                    // one unit each place
      {u"pr", u"PR"},                                                    // ASCII letters in both cases
      {u"p\u00e9", u"p\u00c9"},                                          // Latin-1 above 0x7F
      {std::u16string(u"\u00ff\0", 2), std::u16string(u"\u00ff\0", 2)},  // the saturated values themselves
      {u"rp\u00e9r", u"Rp\u00e9r"},
  };
  std::mt19937 rng(3);
  for (const auto& lit : literals) {
    TKwRegLiteralScan scan;
    scan.Build(lit.units, lit.alts);
    const int32_t n = scan.Length();
    for (int iter = 0; iter < 150; ++iter) {
      std::u16string text(rng() % 300, u' ');
      for (char16_t& c : text) c = cAlike[rng() % std::size(cAlike)];
      const int32_t len = static_cast<int32_t>(text.size());
      auto at = [&](int32_t q) {
        for (int32_t j = 0; j < n; ++j)
          if (text[q + j] != lit.units[j] && text[q + j] != lit.alts[j]) return false;
        return true;
      };
      for (int32_t from = 0; from <= len; ++from) {
        int32_t first = len;
        for (int32_t q = from; q + n <= len && first == len; ++q)
          if (at(q)) first = q;
        for (bool wide : {true, false})
          ASSERT_EQ(scan.Find(text.data(), from, len, wide), first)
              << "literal " << n << " iteration " << iter << " from " << from << " wide " << wide;
      }
    }
  }
}

TEST(RegExprScan, UnitAndRangeScansFindTheFirstMember) {
  std::mt19937 rng(7);
  for (int iter = 0; iter < 2000; ++iter) {
    const std::u16string text = RandomText(rng, 90, 12);
    const int32_t len = static_cast<int32_t>(text.size());
    const char16_t a = cUnits[rng() % 12], b = cUnits[rng() % 12];
    // A set of some of the units, in ranges and as letters in both cases.
    TKwRegCharSet set;
    for (char16_t c : cUnits)
      if (c && rng() % 3 == 0) set.Add(c);
    if (rng() % 2) set.AddRange(u'0', u'@');
    TKwRegRangeScan ranges;
    const bool usable = ranges.Build(set);
    for (int32_t from = 0; from <= len; ++from) {
      int32_t unit = len, either = len, member = len, outside = len;
      for (int32_t q = len - 1; q >= from; --q) {
        if (text[q] == a) unit = q;
        if (text[q] == a || text[q] == b) either = q;
        if (set.Has(text[q])) member = q;
        if (!set.Has(text[q])) outside = q;
      }
      ASSERT_EQ(FindUnit(text.data(), from, len, a), unit) << "iteration " << iter << " from " << from;
      ASSERT_EQ(FindEitherUnit(text.data(), from, len, a, b), either) << "iteration " << iter << " from " << from;
      if (usable) {
        ASSERT_EQ(ranges.Find(text.data(), from, len), member) << "iteration " << iter << " from " << from;
        ASSERT_EQ(ranges.FindOutside(text.data(), from, len), outside) << "iteration " << iter << " from " << from;
      }
    }
  }
}

}  // namespace
}  // namespace palimpa::regex_detail
