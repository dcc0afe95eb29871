// UTF-8 <-> UTF-16 conversion with byte escapes; the rules are in the header.
#include "text/utf_convert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace palimpa {

namespace {

constexpr bool IsCont(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence starting at s[i], or 0 when none starts
// there. Encoded surrogates (ED A0-BF) are not well-formed.
size_t WellFormedLength(const unsigned char* s, size_t n, size_t i) {
  unsigned char b0 = s[i];
  if (b0 < 0x80) return 1;
  size_t left = n - i;
  if (b0 >= 0xC2 && b0 <= 0xDF) return (left >= 2 && IsCont(s[i + 1])) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3) return 0;
    unsigned char b1 = s[i + 1];
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
    return (b1 >= lo && b1 <= hi && IsCont(s[i + 2])) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4) return 0;
    unsigned char b1 = s[i + 1];
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
    return (b1 >= lo && b1 <= hi && IsCont(s[i + 2]) && IsCont(s[i + 3])) ? 4 : 0;
  }
  return 0;
}

// The surrogate encoded at s[i] as ED A0-BF 80-BF, or 0.
char16_t EncodedSurrogate(const unsigned char* s, size_t n, size_t i) {
  if (n - i < 3 || s[i] != 0xED || s[i + 1] < 0xA0 || s[i + 1] > 0xBF || !IsCont(s[i + 2])) return 0;
  return static_cast<char16_t>(0xD000 | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
}

// Whether the unit decoded at s[i] would be a low surrogate (an escape or an
// encoded low surrogate). Only called after a run of encoded high surrogates.
bool StartsWithLowUnit(const unsigned char* s, size_t n, size_t i) {
  if (i >= n) return false;
  if (WellFormedLength(s, n, i) != 0) return false;
  return true;  // an escape, or an encoded low surrogate (highs end the run)
}

// Decodes the sequence that starts with the non-ASCII byte at s[i]: emits its
// units through Emit(unit) and returns the bytes it takes. A run of encoded
// high surrogates is kept lone as a whole or escaped as a whole, decided by
// what follows it; the decision is cached while walking through the run.
// ASCII ends every run, so callers may skip ASCII bytes without telling.
class SequenceDecoder {
 public:
  SequenceDecoder(const unsigned char* s, size_t n) : S_(s), N_(n) {}

  template <class Emit>
  size_t Step(size_t i, Emit&& emit) {
    const unsigned char* s = S_;
    const unsigned char b0 = s[i];
    // Two- and three-byte forms without the bounds of the special leads
    // first: all of Cyrillic, Greek, CJK and the like.
    const size_t left = N_ - i;
    if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && IsCont(s[i + 1])) {
      emit(static_cast<char16_t>(((b0 & 0x1F) << 6) | (s[i + 1] & 0x3F)));
      return 2;
    }
    if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && left >= 3 && IsCont(s[i + 1]) && IsCont(s[i + 2])) {
      emit(static_cast<char16_t>(((b0 & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)));
      return 3;
    }
    size_t len = WellFormedLength(s, N_, i);
    if (len == 2) {
      emit(static_cast<char16_t>(((b0 & 0x1F) << 6) | (s[i + 1] & 0x3F)));
    } else if (len == 3) {
      emit(static_cast<char16_t>(((b0 & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)));
    } else if (len == 4) {
      uint32_t cp = ((b0 & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
      cp -= 0x10000;
      emit(static_cast<char16_t>(0xD800 + (cp >> 10)));
      emit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      char16_t sur = EncodedSurrogate(s, N_, i);
      bool lone = false;
      if (sur >= 0xD800 && sur <= 0xDBFF) {
        if (i >= RunEnd_) {
          size_t j = i;
          while (j < N_) {
            char16_t t = EncodedSurrogate(s, N_, j);
            if (t < 0xD800 || t > 0xDBFF) break;
            j += 3;
          }
          RunEnd_ = j;
          RunLone_ = !StartsWithLowUnit(s, N_, j);
        }
        lone = RunLone_;
      } else if (sur >= 0xDC00) {
        lone = !IsByteEscapeUnit(sur);
      }
      if (lone) {
        emit(sur);
        len = 3;
      } else {
        emit(ByteEscapeUnit(b0));
        len = 1;
      }
    }
    return len;
  }

 private:
  const unsigned char* S_;
  size_t N_;
  size_t RunEnd_ = 0;  // end of the run of encoded highs last looked at
  bool RunLone_ = false;
};

// ASCII blocks: 16 bytes at a time with SSE2 (part of every x86-64), else
// 8 at a time in a 64-bit word. Text is mostly ASCII, and a block that holds
// nothing else is widened (or counted) at once.
#if defined(__SSE2__)
constexpr size_t cBlock = 16;

// Bit k set when byte k of the block is not ASCII.
inline unsigned NonAsciiMask(const unsigned char* s) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))));
}

inline void WidenBlock(const unsigned char* s, char16_t* out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
}
#else
constexpr size_t cBlock = 8;

inline unsigned NonAsciiMask(const unsigned char* s) {
  uint64_t w;
  std::memcpy(&w, s, sizeof w);
  w &= 0x8080808080808080u;
  if (w == 0) return 0;
  unsigned mask = 0;
  for (unsigned k = 0; k < 8; ++k)
    if (s[k] & 0x80) mask |= 1u << k;
  return mask;
}

inline void WidenBlock(const unsigned char* s, char16_t* out) {
  for (size_t k = 0; k < cBlock; ++k) out[k] = s[k];
}
#endif

// The end of the ASCII run that starts at s[i]. Whole blocks first; the
// bytes left after them are checked in the text's last block, which overlaps
// blocks already seen, so that lines of a block or more need no byte loop.
size_t AsciiRunEnd(const unsigned char* s, size_t n, size_t i) {
  for (; i + cBlock <= n; i += cBlock) {
    const unsigned mask = NonAsciiMask(s + i);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
  if (i == n) return n;
  if (n >= cBlock) {
    // Bit k of the last block is byte n - cBlock + k; byte i is bit i + cBlock - n.
    const unsigned mask = NonAsciiMask(s + n - cBlock) >> (i + cBlock - n);
    return mask == 0 ? n : i + static_cast<size_t>(__builtin_ctz(mask));
  }
  while (i < n && s[i] < 0x80) ++i;
  return i;
}

// Widens len ASCII bytes; a last part shorter than a block is written as the
// run's last block, rewriting units already written with the same values.
void WidenRun(const unsigned char* s, size_t len, char16_t* out) {
  size_t k = 0;
  for (; k + cBlock <= len; k += cBlock) WidenBlock(s + k, out + k);
  if (k == len) return;
  if (len >= cBlock) {
    WidenBlock(s + len - cBlock, out + len - cBlock);
  } else {
    for (; k < len; ++k) out[k] = s[k];
  }
}

}  // namespace

size_t ConvertUtf8ToUtf16(std::string_view utf8, char16_t* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  SequenceDecoder decoder(s, n);
  char16_t* p = out;
  size_t i = 0;
  while (i < n) {
    if (s[i] >= 0x80) {
      i += decoder.Step(i, [&p](char16_t u) { *p++ = u; });
    } else {
      const size_t end = AsciiRunEnd(s, n, i);
      WidenRun(s + i, end - i, p);
      p += end - i;
      i = end;
    }
  }
  return static_cast<size_t>(p - out);
}

size_t Utf16LengthOfUtf8(std::string_view utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  SequenceDecoder decoder(s, n);
  size_t count = 0;
  size_t i = 0;
  while (i < n) {
    if (s[i] >= 0x80) {
      i += decoder.Step(i, [&count](char16_t) { ++count; });
    } else {
      const size_t end = AsciiRunEnd(s, n, i);
      count += end - i;  // one unit per ASCII byte
      i = end;
    }
  }
  return count;
}

void AppendUtf8ToUtf16(std::string_view utf8, std::u16string& out) {
  size_t start = out.size();
  out.resize(start + utf8.size());  // never more units than bytes
  out.resize(start + ConvertUtf8ToUtf16(utf8, out.data() + start));
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  AppendUtf8ToUtf16(utf8, out);
  return out;
}

void Utf16Filler::Grow(size_t units) {
  // 256 K units (512 KB) ahead: the zeros are still in cache when the
  // conversion overwrites them.
  constexpr size_t cStep = size_t{1} << 18;
  size_t size = Used_ + units + cStep;
  if (size > Out_.capacity()) size = std::max(Out_.capacity(), Used_ + units);
  Out_.resize(size);
}

namespace {

// UTF-16 ASCII blocks: 8 units at a time with SSE2, else 4 in a 64-bit word.
#if defined(__SSE2__)
constexpr size_t cUnitBlock = 8;

inline bool AsciiUnits(const char16_t* s) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}

inline void NarrowUnits(const char16_t* s, char* out) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
}
#else
constexpr size_t cUnitBlock = 4;

inline bool AsciiUnits(const char16_t* s) {
  uint64_t x;
  std::memcpy(&x, s, sizeof x);
  return (x & 0xFF80FF80FF80FF80ull) == 0;
}

inline void NarrowUnits(const char16_t* s, char* out) {
  for (size_t k = 0; k < cUnitBlock; ++k) out[k] = static_cast<char>(s[k]);
}
#endif

inline bool IsPairAt(std::u16string_view s, size_t i) {
  return s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
}

// The bytes utf16 gives.
size_t Utf8LengthOfUtf16Text(std::u16string_view utf16) {
  const size_t n = utf16.size();
  const char16_t* s = utf16.data();
  size_t bytes = 0;
  for (size_t i = 0; i < n;) {
    if (i + cUnitBlock <= n && AsciiUnits(s + i)) {
      bytes += cUnitBlock;
      i += cUnitBlock;
      continue;
    }
    const uint32_t c = s[i];
    if (c < 0x80 || IsByteEscapeUnit(static_cast<char16_t>(c))) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (IsPairAt(utf16, i)) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
    ++i;
  }
  return bytes;
}

// Writes the bytes of utf16 at out, which has room for them.
void ConvertUtf16Text(std::u16string_view utf16, char* out) {
  const size_t n = utf16.size();
  const char16_t* s = utf16.data();
  char* p = out;
  for (size_t i = 0; i < n;) {
    if (i + cUnitBlock <= n && AsciiUnits(s + i)) {
      NarrowUnits(s + i, p);
      p += cUnitBlock;
      i += cUnitBlock;
      continue;
    }
    const uint32_t c = s[i];
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (IsPairAt(utf16, i)) {
      const uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
      ++i;
      *p++ = static_cast<char>(0xF0 | (cp >> 18));
      *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (IsByteEscapeUnit(static_cast<char16_t>(c))) {
      *p++ = static_cast<char>(c - 0xDC00);
    } else {
      // Ordinary BMP characters and the other lone surrogates.
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    ++i;
  }
}

}  // namespace

void AppendUtf16ToUtf8(std::u16string_view utf16, std::string& out) {
  // A byte a unit while the text is ASCII (most texts are, and need no
  // count first); from the first unit that is not, the rest is counted and
  // converted straight into place, so a big text never grows the string
  // byte by byte.
  const size_t at = out.size();
  const size_t n = utf16.size();
  const char16_t* s = utf16.data();
  out.resize(at + n);
  char* p = out.data() + at;
  size_t i = 0;
  for (; i + cUnitBlock <= n && AsciiUnits(s + i); i += cUnitBlock) NarrowUnits(s + i, p + i);
  for (; i < n && s[i] < 0x80; ++i) p[i] = static_cast<char>(s[i]);
  if (i == n) return;
  const std::u16string_view rest = utf16.substr(i);
  out.resize(at + i + Utf8LengthOfUtf16Text(rest));
  ConvertUtf16Text(rest, out.data() + at + i);
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  AppendUtf16ToUtf8(utf16, out);
  return out;
}

}  // namespace palimpa
