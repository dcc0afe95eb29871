// Splitting UTF-8 text into lines at CR, LF and CR LF, a block of bytes at a
// time.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "text/text_types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace palimpa {

#if defined(__SSE2__)
// Bit k set when byte k of the 16 at p is a CR or an LF.
inline unsigned LineBreakMask(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

// Calls hit(offset) for every CR and LF of text, in order: 16 bytes at a
// time with SSE2 (part of every x86-64), else byte by byte.
template <class Hit>
void ForEachLineBreakByte(std::string_view text, Hit&& hit) {
  const char* const base = text.data();
  const size_t n = text.size();
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16)
    for (unsigned mask = LineBreakMask(base + i); mask != 0; mask &= mask - 1)
      hit(i + static_cast<size_t>(__builtin_ctz(mask)));
#endif
  for (; i < n; ++i)
    if (base[i] == '\n' || base[i] == '\r') hit(i);
}

// The number of CR and LF bytes of text (a bound on its lines, less one).
inline size_t CountLineBreakBytes(std::string_view text) {
  size_t count = 0, i = 0;
#if defined(__SSE2__)
  // The hits of each block (ones) summed in two 64-bit lanes.
  __m128i sums = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi8(1);
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(hits, one), _mm_setzero_si128()));
  }
  count = static_cast<size_t>(_mm_cvtsi128_si64(sums)) +
          static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
  for (; i < text.size(); ++i) count += text[i] == '\n' || text[i] == '\r';
  return count;
}

// Calls sink(start, length, lineEnd) for every line of text, in order; start
// and length are byte offsets into text and exclude the line end. A final
// line end makes no line of its own; an empty text gives no line.
template <class Sink>
void SplitUtf8Lines(std::string_view text, Sink&& sink) {
  const char* const base = text.data();
  const size_t n = text.size();
  size_t pos = 0;  // start of the line being found
  ForEachLineBreakByte(text, [&](size_t end) {
    if (end < pos) return;  // the LF of a CR LF already taken
    if (base[end] == '\n') {
      sink(pos, end - pos, cEndUnix);
      pos = end + 1;
    } else if (end + 1 < n && base[end + 1] == '\n') {
      sink(pos, end - pos, cEndWin);
      pos = end + 2;
    } else {
      sink(pos, end - pos, cEndMac);
      pos = end + 1;
    }
  });
  if (pos < n) sink(pos, n - pos, cEndNone);
}

}  // namespace palimpa
