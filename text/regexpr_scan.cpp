// Unit searches for TKwRegExpr's start filters (see regexpr_scan.h).
#include "text/regexpr_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "text/regexpr.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define PALIMPA_REGEX_SSE2 1
#endif
// The literal search also has a 256-bit form, chosen at run time where the
// processor has AVX2.
#if PALIMPA_REGEX_SSE2 && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PALIMPA_REGEX_AVX2 1
#endif

namespace palimpa::regex_detail {

namespace {

#if PALIMPA_REGEX_SSE2
inline __m128i Load(const char16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
// Two mask bits per unit; the unit index of the lowest set bit.
inline int32_t LaneOf(uint32_t mask) { return static_cast<int32_t>(std::countr_zero(mask) >> 1); }
#endif

}  // namespace

int32_t FindUnit(const char16_t* in, int32_t from, int32_t len, char16_t a) {
  int32_t i = from;
#if PALIMPA_REGEX_SSE2
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  // Thirty-two units a time; the four compares pack into one bit a unit.
  for (; i + 32 <= len; i += 32) {
    const __m128i e0 = _mm_cmpeq_epi16(Load(in + i), va);
    const __m128i e1 = _mm_cmpeq_epi16(Load(in + i + 8), va);
    const __m128i e2 = _mm_cmpeq_epi16(Load(in + i + 16), va);
    const __m128i e3 = _mm_cmpeq_epi16(Load(in + i + 24), va);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(e0, e1), _mm_or_si128(e2, e3)))) {
      const uint32_t m = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(e0, e1))) |
                         static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(e2, e3))) << 16;
      return i + std::countr_zero(m);
    }
  }
  for (; i + 8 <= len; i += 8)
    if (uint32_t m = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(Load(in + i), va)))) return i + LaneOf(m);
#endif
  for (; i < len; ++i)
    if (in[i] == a) return i;
  return len;
}

int32_t FindEitherUnit(const char16_t* in, int32_t from, int32_t len, char16_t a, char16_t b) {
  if (a == b) return FindUnit(in, from, len, a);
  int32_t i = from;
#if PALIMPA_REGEX_SSE2
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
  for (; i + 8 <= len; i += 8) {
    __m128i v = Load(in + i);
    __m128i e = _mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb));
    if (uint32_t m = static_cast<uint32_t>(_mm_movemask_epi8(e))) return i + LaneOf(m);
  }
#endif
  for (; i < len; ++i)
    if (in[i] == a || in[i] == b) return i;
  return len;
}

int UnitFrequency(char16_t c) {
  // Rough shares in English prose and source code; what matters is only that
  // rarer units rank lower.
  static const uint8_t cLower[26] = {170, 50,  90, 110, 200, 70,  65,  140, 160, 8,  30, 105, 80,
                                     160, 165, 60, 5,   140, 150, 180, 90,  35,  70, 10, 60,  5};
  if (c >= u'a' && c <= u'z') return cLower[c - u'a'];
  if (c >= u'A' && c <= u'Z') return 8 + cLower[c - u'A'] / 10;
  if (c >= u'0' && c <= u'9') return 40;
  switch (c) {
    case u' ':
      return 255;
    case u'\n':
    case u'.':
    case u',':
      return 55;
    case u'\t':
    case u'(':
    case u')':
    case u'-':
    case u'\r':
      return 28;
    case u'"':
    case u'_':
    case u';':
    case u'=':
    case u'\'':
    case u'/':
      return 20;
    default:
      return c < 128 ? 10 : 2;
  }
}

bool TKwRegRangeScan::Build(const TKwRegCharSet& set) {
  count_ = 0;
  // ASCII letters present in both cases are tested once, on the unit with
  // 0x20 or-ed in: only a letter's two cases give a lower-case letter so.
  TKwRegCharSet plain = set, folded;
  for (char16_t l = u'a'; l <= u'z'; ++l) {
    const auto u = static_cast<char16_t>(l - 32);
    if (set.Has(l) && set.Has(u)) {
      folded.Add(l);
      plain.Remove(l);
      plain.Remove(u);
    }
  }
  int n = 0;
  for (const TKwRegCharSet* part : {&folded, &plain}) {
    for (uint32_t c = part->NextMember(0); c <= 0xFFFF; c = part->NextMember(c)) {
      const uint32_t e = part->NextNonMember(c) - 1;
      if (n == cMaxRanges || (c == 0 && e == 0xFFFF)) return false;
      lo_[n] = static_cast<char16_t>(c);
      span_[n] = static_cast<char16_t>(e - c);
      fold_[n] = part == &folded;
      for (int k = 0; k < 8; ++k) {
        lanes_[n][0][k] = lo_[n];
        lanes_[n][1][k] = span_[n];
        lanes_[n][2][k] = fold_[n] ? 0x20 : 0;
      }
      ++n;
      c = e + 1;
    }
  }
  count_ = n;
  return n > 0;
}

#if PALIMPA_REGEX_SSE2
namespace {

// The first member (Outside: non-member) among in[i, len) in blocks of
// eight, for N ranges; i is left at the first block not looked at.
template <int N, bool Outside>
int32_t FindInRanges(const char16_t* in, int32_t& i, int32_t len, const TKwRegRangeScan::Lanes* lanes) {
  __m128i lo[N], span[N], fold[N];
  for (int r = 0; r < N; ++r) {
    lo[r] = Load(lanes[r][0]);
    span[r] = Load(lanes[r][1]);
    fold[r] = Load(lanes[r][2]);
  }
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= len; i += 8) {
    const __m128i v = Load(in + i);
    __m128i hit = zero;
    for (int r = 0; r < N; ++r) {
      // w is in [lo, lo + span] when (w - lo), saturated down by span, is 0.
      const __m128i w = _mm_sub_epi16(_mm_or_si128(v, fold[r]), lo[r]);
      hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_subs_epu16(w, span[r]), zero));
    }
    if constexpr (Outside) hit = _mm_cmpeq_epi16(hit, zero);
    if (uint32_t m = static_cast<uint32_t>(_mm_movemask_epi8(hit))) return i + LaneOf(m);
  }
  return -1;
}

}  // namespace
#endif

bool TKwRegRangeScan::Has(char16_t c) const {
  for (int r = 0; r < count_; ++r)
    if (static_cast<char16_t>((fold_[r] ? c | 0x20 : c) - lo_[r]) <= span_[r]) return true;
  return false;
}

int32_t TKwRegRangeScan::Find(const char16_t* in, int32_t from, int32_t len) const {
  if (count_ == 0) return len;
  int32_t i = from;
#if PALIMPA_REGEX_SSE2
  using Finder = int32_t (*)(const char16_t*, int32_t&, int32_t, const Lanes*);
  static constexpr Finder cFinders[cMaxRanges] = {FindInRanges<1, false>, FindInRanges<2, false>,
                                                  FindInRanges<3, false>, FindInRanges<4, false>,
                                                  FindInRanges<5, false>, FindInRanges<6, false>};
  const int32_t found = cFinders[count_ - 1](in, i, len, lanes_);
  if (found >= 0) return found;
#endif
  for (; i < len; ++i)
    if (Has(in[i])) return i;
  return len;
}

int32_t TKwRegRangeScan::FindOutside(const char16_t* in, int32_t from, int32_t len) const {
  int32_t i = from;
#if PALIMPA_REGEX_SSE2
  using Finder = int32_t (*)(const char16_t*, int32_t&, int32_t, const Lanes*);
  static constexpr Finder cFinders[cMaxRanges] = {FindInRanges<1, true>, FindInRanges<2, true>, FindInRanges<3, true>,
                                                  FindInRanges<4, true>, FindInRanges<5, true>, FindInRanges<6, true>};
  if (count_ > 0) {
    const int32_t found = cFinders[count_ - 1](in, i, len, lanes_);
    if (found >= 0) return found;
  }
#endif
  for (; i < len; ++i)
    if (!Has(in[i])) return i;
  return len;
}

void TKwRegLiteralScan::Clear() {
  units_.clear();
  alts_.clear();
}

void TKwRegLiteralScan::Build(std::u16string_view units, std::u16string_view alternates) {
  units_.assign(units);
  alts_.assign(alternates);
  const int32_t n = Length();
  if (n == 0) return;
  auto cost = [&](int32_t j) {
    return UnitFrequency(units_[j]) + (alts_[j] != units_[j] ? UnitFrequency(alts_[j]) : 0);
  };
  if (n == 1) {
    rare_[0] = rare_[1] = MakePlace(0);
    packable_ = false;  // a single unit is found by FindEitherUnit
    return;
  }
  int32_t best = 0;
  for (int32_t j = 1; j < n; ++j)
    if (cost(j) < cost(best)) best = j;
  int32_t second = best == 0 ? 1 : 0;
  for (int32_t j = 0; j < n; ++j)
    if (j != best && cost(j) < cost(second)) second = j;
  rare_[0] = MakePlace(std::min(best, second));
  rare_[1] = MakePlace(std::max(best, second));
  auto byte = [](const Place& p) { return p.value < 0x100 && p.other < 0x100; };
  packable_ = byte(rare_[0]) && byte(rare_[1]);
}

TKwRegLiteralScan::Place TKwRegLiteralScan::MakePlace(int32_t offset) const {
  Place p;
  p.offset = offset;
  const char16_t u = units_[offset], a = alts_[offset];
  const char16_t lower = static_cast<char16_t>(u | 0x20);
  if (u != a && (u ^ a) == 0x20 && lower >= u'a' && lower <= u'z') {
    // An ASCII letter and its other case: only these two give lower when
    // 0x20 is or-ed in.
    p.orMask = 0x20;
    p.value = p.other = lower;
  } else {
    p.value = u;
    p.other = a;
  }
  return p;
}

#if PALIMPA_REGEX_SSE2
namespace {

using Place = TKwRegLiteralScan::Place;

// How a rare place is tested: one unit, an ASCII letter in either case (or-ing
// 0x20 in), or either of two units.
enum PlaceKind { kOne, kFolded, kEither };

PlaceKind KindOf(const Place& p) { return p.orMask ? kFolded : p.value == p.other ? kOne : kEither; }

template <PlaceKind K>
struct PlaceTest {
  explicit PlaceTest(const Place& p)
      : mask(_mm_set1_epi16(static_cast<short>(p.orMask))),
        value(_mm_set1_epi16(static_cast<short>(p.value))),
        other(_mm_set1_epi16(static_cast<short>(p.other))),
        offset(p.offset) {}
  // All ones in the lanes of the eight starts from `at` whose place fits.
  __m128i Hits(const char16_t* at) const {
    const __m128i v = Load(at + offset);
    if constexpr (K == kOne) return _mm_cmpeq_epi16(v, value);
    if constexpr (K == kFolded) return _mm_cmpeq_epi16(_mm_or_si128(v, mask), value);
    return _mm_or_si128(_mm_cmpeq_epi16(v, value), _mm_cmpeq_epi16(v, other));
  }
  __m128i mask, value, other;
  int32_t offset;
};

// The same test on sixteen units packed into bytes with unsigned saturation:
// a unit below U+0100 keeps its value and any other becomes 0x00 or 0xFF, so
// for a place whose units are below U+0100 no occurrence is lost (the rare
// false candidate is weeded out by At), and one compare covers sixteen starts.
template <PlaceKind K>
struct PackedPlaceTest {
  explicit PackedPlaceTest(const Place& p)
      : mask(_mm_set1_epi16(static_cast<short>(p.orMask))),
        value(_mm_set1_epi8(static_cast<char>(p.value))),
        other(_mm_set1_epi8(static_cast<char>(p.other))),
        offset(p.offset) {}
  // All ones in the bytes of the sixteen starts from `at` whose place fits.
  __m128i Hits(const char16_t* at) const {
    __m128i lo = Load(at + offset), hi = Load(at + offset + 8);
    if constexpr (K == kFolded) {
      lo = _mm_or_si128(lo, mask);
      hi = _mm_or_si128(hi, mask);
    }
    const __m128i v = _mm_packus_epi16(lo, hi);
    if constexpr (K == kEither) return _mm_or_si128(_mm_cmpeq_epi8(v, value), _mm_cmpeq_epi8(v, other));
    return _mm_cmpeq_epi8(v, value);
  }
  __m128i mask, value, other;
  int32_t offset;
};

// Calls f with both places' kinds as compile-time constants.
template <class F>
int32_t WithKinds(const Place& a, const Place& b, F&& f) {
  auto second = [&](auto ka) {
    switch (KindOf(b)) {
      case kOne:
        return f(ka, std::integral_constant<PlaceKind, kOne>{});
      case kFolded:
        return f(ka, std::integral_constant<PlaceKind, kFolded>{});
      default:
        return f(ka, std::integral_constant<PlaceKind, kEither>{});
    }
  };
  switch (KindOf(a)) {
    case kOne:
      return second(std::integral_constant<PlaceKind, kOne>{});
    case kFolded:
      return second(std::integral_constant<PlaceKind, kFolded>{});
    default:
      return second(std::integral_constant<PlaceKind, kEither>{});
  }
}

// Two mask bits for each of the eight starts from p where both places fit.
template <PlaceKind KA, PlaceKind KB>
uint32_t Starts(const PlaceTest<KA>& a, const PlaceTest<KB>& b, const char16_t* in, int32_t p) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(a.Hits(in + p), b.Hits(in + p))));
}

#if PALIMPA_REGEX_AVX2
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// PlaceTest's test on sixteen units at `at`.
template <PlaceKind K>
__attribute__((target("avx2"))) inline __m256i WideHits(const char16_t* at, const __m256i& mask, const __m256i& value,
                                                        const __m256i& other) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  if constexpr (K == kOne) return _mm256_cmpeq_epi16(v, value);
  if constexpr (K == kFolded) return _mm256_cmpeq_epi16(_mm256_or_si256(v, mask), value);
  return _mm256_or_si256(_mm256_cmpeq_epi16(v, value), _mm256_cmpeq_epi16(v, other));
}

// The candidate search of TKwRegLiteralScan::Find with 256-bit compares,
// thirty-two starts a round: twice the starts per compare of the packed
// 128-bit search, for any units. p is left at the first start not looked
// at; the result is a start, len for none, or -1 to go on with the rest.
template <PlaceKind KA, PlaceKind KB>
__attribute__((target("avx2"))) int32_t FindWide(const TKwRegLiteralScan& lit, const Place& a, const Place& b,
                                                 const char16_t* in, int32_t& p, int32_t len, int32_t last) {
  const __m256i maskA = _mm256_set1_epi16(static_cast<short>(a.orMask)),
                valueA = _mm256_set1_epi16(static_cast<short>(a.value)),
                otherA = _mm256_set1_epi16(static_cast<short>(a.other));
  const __m256i maskB = _mm256_set1_epi16(static_cast<short>(b.orMask)),
                valueB = _mm256_set1_epi16(static_cast<short>(b.value)),
                otherB = _mm256_set1_epi16(static_cast<short>(b.other));
  for (; p + b.offset + 32 <= len; p += 32) {
    const char16_t* at = in + p;
    const __m256i low = _mm256_and_si256(WideHits<KA>(at + a.offset, maskA, valueA, otherA),
                                         WideHits<KB>(at + b.offset, maskB, valueB, otherB));
    const __m256i high = _mm256_and_si256(WideHits<KA>(at + 16 + a.offset, maskA, valueA, otherA),
                                          WideHits<KB>(at + 16 + b.offset, maskB, valueB, otherB));
    const __m256i any = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(any, any)) continue;
    // Two mask bits a start.
    uint64_t m = static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
                 static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(high))) << 32;
    for (; m; m &= m - 1, m &= m - 1) {
      const int32_t q = p + (std::countr_zero(m) >> 1);
      if (q > last) return len;
      if (lit.At(in, q)) return q;
    }
  }
  return -1;
}
#endif

}  // namespace
#endif

int32_t TKwRegLiteralScan::Find(const char16_t* in, int32_t from, int32_t len, [[maybe_unused]] bool wide) const {
  const int32_t n = Length();
  if (n == 0) return from <= len ? from : len;
  if (n == 1) return FindEitherUnit(in, from, len, units_[0], alts_[0]);
  const int32_t last = len - n;  // the last start where the literal fits
  int32_t p = from;
#if PALIMPA_REGEX_SSE2
  // Candidates from the two rare places, sixteen starts at a time; loads at
  // p + the later place's offset stay inside the input while that plus the
  // block is at most len. found: a start, len for none, -1 to go on below.
  const int32_t found = WithKinds(rare_[0], rare_[1], [&](auto ka, auto kb) -> int32_t {
#if PALIMPA_REGEX_AVX2
    // Its set-up pays off over a few rounds: short inputs, such as the lines
    // the editor searches one at a time, stay with the 128-bit search.
    if (wide && len - p >= 128 && HasAvx2()) {
      const int32_t q = FindWide<decltype(ka)::value, decltype(kb)::value>(*this, rare_[0], rare_[1], in, p, len, last);
      if (q >= 0) return q;
    }
#endif
    const PlaceTest<decltype(ka)::value> a(rare_[0]);
    const PlaceTest<decltype(kb)::value> b(rare_[1]);
    auto check = [&](uint32_t m, int32_t base) -> int32_t {
      while (m) {
        const int32_t q = base + LaneOf(m);
        if (q > last) return len;
        if (At(in, q)) return q;
        m &= m - 1;
        m &= m - 1;  // both bits of the lane
      }
      return -1;
    };
    if (packable_) {
      // One mask bit a start, thirty-two starts a round.
      const PackedPlaceTest<decltype(ka)::value> pa(rare_[0]);
      const PackedPlaceTest<decltype(kb)::value> pb(rare_[1]);
      auto starts = [&](int32_t at) {
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(pa.Hits(in + at), pb.Hits(in + at))));
      };
      for (; p + rare_[1].offset + 32 <= len; p += 32) {
        for (uint32_t m = starts(p) | starts(p + 16) << 16; m; m &= m - 1) {
          const int32_t q = p + std::countr_zero(m);
          if (q > last) return len;
          if (At(in, q)) return q;
        }
      }
    }
    for (; p + rare_[1].offset + 16 <= len; p += 16) {
      const uint32_t m = Starts(a, b, in, p) | Starts(a, b, in, p + 8) << 16;
      if (m)
        if (int32_t q = check(m, p); q >= 0) return q;
    }
    if (p + rare_[1].offset + 8 <= len) {
      if (int32_t q = check(Starts(a, b, in, p), p); q >= 0) return q;
      p += 8;
    }
    return -1;
  });
  if (found >= 0) return found;
#endif
  for (; p <= last; ++p)
    if (At(in, p)) return p;
  return len;
}

int32_t TKwRegLiteralScan::FindLast(const char16_t* in, int32_t from, int32_t len) const {
  const int32_t n = Length();
  if (n == 0) return len >= from ? len : -1;
  int32_t q = len - n;  // the highest start to look at
#if PALIMPA_REGEX_SSE2
  // Blocks of the eight starts q - 7 .. q, highest first; the loads reach
  // at most q + n <= len.
  const int32_t found = WithKinds(rare_[0], rare_[1], [&](auto ka, auto kb) -> int32_t {
    const PlaceTest<decltype(ka)::value> a(rare_[0]);
    const PlaceTest<decltype(kb)::value> b(rare_[1]);
    for (; q - 7 >= from; q -= 8) {
      const int32_t base = q - 7;
      uint32_t m = Starts(a, b, in, base);
      while (m) {
        const int32_t lane = (31 - std::countl_zero(m)) >> 1;
        if (At(in, base + lane)) return base + lane;
        m &= ~(3u << (2 * lane));
      }
    }
    return -2;
  });
  if (found != -2) return found;
#endif
  for (; q >= from; --q)
    if (At(in, q)) return q;
  return -1;
}

}  // namespace palimpa::regex_detail
