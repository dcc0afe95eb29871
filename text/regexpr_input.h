// Read access to a search's input for the scans of regexpr_scan.h: the
// regular-expression matcher and the finder's plain search read a text in
// one run or split by a gap (TKwFlatTextView) through the same calls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "text/flat_text_view.h"
#include "text/regexpr_scan.h"

namespace palimpa::regex_detail {

// How the matcher and the search read the input: TRunInput one run of
// units, TGapInput a text whose units [0, split) lie in one run and
// [split, n) in another (a gap between them), both indexed by the absolute
// offset. The scans are those of regexpr_scan.h; the gapped forms scan each
// run and, for a literal, the few places where it can stand across the gap.
struct TRunInput {
  const char16_t* p;
  explicit TRunInput(const TKwFlatTextView& v) : p(v.Tail()) {}
  char16_t operator[](int32_t i) const { return p[i]; }
  // The units [i, i + n) as one run.
  const char16_t* RunAt(int32_t i, int32_t /*n*/) const { return p + i; }
  int32_t FindUnit(int32_t from, int32_t len, char16_t a) const { return regex_detail::FindUnit(p, from, len, a); }
  int32_t FindEitherUnit(int32_t from, int32_t len, char16_t a, char16_t b) const {
    return regex_detail::FindEitherUnit(p, from, len, a, b);
  }
  int32_t FindIn(const TKwRegRangeScan& r, int32_t from, int32_t len) const { return r.Find(p, from, len); }
  int32_t FindOutside(const TKwRegRangeScan& r, int32_t from, int32_t len) const {
    return from + r.FindOutside(p + from, 0, len - from);
  }
  int32_t FindLiteral(const TKwRegLiteralScan& lit, int32_t from, int32_t len) const { return lit.Find(p, from, len); }
  int32_t FindLastLiteral(const TKwRegLiteralScan& lit, int32_t from, int32_t len) const {
    return lit.FindLast(p, from, len);
  }
};

struct TGapInput {
  const char16_t* head;
  const char16_t* tail;
  int32_t split;
  explicit TGapInput(const TKwFlatTextView& v) : head(v.Head()), tail(v.Tail()), split(v.Split()) {}
  char16_t operator[](int32_t i) const { return i < split ? head[i] : tail[i]; }
  // The units [i, i + n) as one run, null when the gap lies among them.
  const char16_t* RunAt(int32_t i, int32_t n) const {
    if (i + n <= split) return head + i;
    return i >= split ? tail + i : nullptr;
  }

  // A unit scan f(run, from, len) (len when none) over [from, len): the run
  // before the gap, then the one after it.
  template <class Scan>
  int32_t Forward(int32_t from, int32_t len, Scan f) const {
    if (from < split) {
      if (len <= split) return f(head, from, len);
      const int32_t r = f(head, from, split);
      if (r < split) return r;
      from = split;
    }
    return f(tail, from, len);
  }
  int32_t FindUnit(int32_t from, int32_t len, char16_t a) const {
    return Forward(from, len,
                   [&](const char16_t* in, int32_t f, int32_t l) { return regex_detail::FindUnit(in, f, l, a); });
  }
  int32_t FindEitherUnit(int32_t from, int32_t len, char16_t a, char16_t b) const {
    return Forward(from, len, [&](const char16_t* in, int32_t f, int32_t l) {
      return regex_detail::FindEitherUnit(in, f, l, a, b);
    });
  }
  int32_t FindIn(const TKwRegRangeScan& r, int32_t from, int32_t len) const {
    return Forward(from, len, [&](const char16_t* in, int32_t f, int32_t l) { return r.Find(in, f, l); });
  }
  int32_t FindOutside(const TKwRegRangeScan& r, int32_t from, int32_t len) const {
    return Forward(from, len,
                   [&](const char16_t* in, int32_t f, int32_t l) { return f + r.FindOutside(in + f, 0, l - f); });
  }
  // The units [from, to) in one run of our own: where a literal may stand
  // across the gap.
  std::u16string Bridge(int32_t from, int32_t to) const {
    std::u16string b(static_cast<size_t>(std::max(to - from, 0)), u'\0');
    for (int32_t i = from; i < to; ++i) b[static_cast<size_t>(i - from)] = (*this)[i];
    return b;
  }
  int32_t FindLiteral(const TKwRegLiteralScan& lit, int32_t from, int32_t len) const {
    if (len <= split) return lit.Find(head, from, len);
    if (from >= split) return lit.Find(tail, from, len);
    const int32_t r = lit.Find(head, from, split);
    if (r < split) return r;
    const int32_t m = lit.Length();
    const int32_t b0 = std::max(from, split - m + 1), b1 = std::min(split + m - 1, len);
    if (b1 - b0 >= m) {
      const std::u16string b = Bridge(b0, b1);
      const int32_t q = lit.Find(b.data(), 0, b1 - b0);
      if (q < b1 - b0) return b0 + q;
    }
    return lit.Find(tail, split, len);
  }
  int32_t FindLastLiteral(const TKwRegLiteralScan& lit, int32_t from, int32_t len) const {
    if (len <= split) return lit.FindLast(head, from, len);
    if (from >= split) return lit.FindLast(tail, from, len);
    const int32_t r = lit.FindLast(tail, split, len);
    if (r >= 0) return r;
    const int32_t m = lit.Length();
    const int32_t b0 = std::max(from, split - m + 1), b1 = std::min(split + m - 1, len);
    if (b1 - b0 >= m) {
      const std::u16string b = Bridge(b0, b1);
      const int32_t q = lit.FindLast(b.data(), 0, b1 - b0);
      if (q >= 0) return b0 + q;
    }
    return lit.FindLast(head, from, split);
  }
};

}  // namespace palimpa::regex_detail
