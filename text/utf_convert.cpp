// UTF-8 <-> UTF-16 conversion with byte escapes; the rules are in the header.
#include "text/utf_convert.h"

#include <cstdint>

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

// One decoder for conversion and counting: Emit(unit) per UTF-16 unit.
template <class Emit>
void Decode(std::string_view text, Emit&& emit) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  // A run of encoded high surrogates is kept lone as a whole or escaped as a
  // whole, decided by what follows it; cached while walking through it.
  size_t runEnd = 0;
  bool runLone = false;
  while (i < n) {
    unsigned char b0 = s[i];
    if (b0 < 0x80) {
      emit(static_cast<char16_t>(b0));
      ++i;
      continue;
    }
    size_t len = WellFormedLength(s, n, i);
    if (len == 2) {
      emit(static_cast<char16_t>(((b0 & 0x1F) << 6) | (s[i + 1] & 0x3F)));
    } else if (len == 3) {
      emit(static_cast<char16_t>(((b0 & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)));
    } else if (len == 4) {
      uint32_t cp = ((b0 & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
                    (s[i + 3] & 0x3Fu);
      cp -= 0x10000;
      emit(static_cast<char16_t>(0xD800 + (cp >> 10)));
      emit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      char16_t sur = EncodedSurrogate(s, n, i);
      bool lone = false;
      if (sur >= 0xD800 && sur <= 0xDBFF) {
        if (i >= runEnd) {
          size_t j = i;
          while (j < n) {
            char16_t t = EncodedSurrogate(s, n, j);
            if (t < 0xD800 || t > 0xDBFF) break;
            j += 3;
          }
          runEnd = j;
          runLone = !StartsWithLowUnit(s, n, j);
        }
        lone = runLone;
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
    i += len;
  }
}

}  // namespace

void AppendUtf8ToUtf16(std::string_view utf8, std::u16string& out) {
  size_t start = out.size();
  out.resize(start + utf8.size());  // never more units than bytes
  char16_t* p = out.data() + start;
  Decode(utf8, [&p](char16_t u) { *p++ = u; });
  out.resize(static_cast<size_t>(p - out.data()));
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  AppendUtf8ToUtf16(utf8, out);
  return out;
}

size_t Utf16LengthOfUtf8(std::string_view utf8) {
  size_t count = 0;
  Decode(utf8, [&count](char16_t) { ++count; });
  return count;
}

void AppendUtf16ToUtf8(std::u16string_view utf16, std::string& out) {
  out.reserve(out.size() + utf16.size());
  const size_t n = utf16.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = utf16[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
      ++i;
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (IsByteEscapeUnit(static_cast<char16_t>(c))) {
      out.push_back(static_cast<char>(c - 0xDC00));
    } else {
      // Ordinary BMP characters and the other lone surrogates.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  AppendUtf16ToUtf8(utf16, out);
  return out;
}

}  // namespace palimpa
