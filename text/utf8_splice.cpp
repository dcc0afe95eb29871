// UTF-8 validation and splicing at UTF-16 columns.
#include "text/utf8_splice.h"

#include <cstdint>
#include <cstring>

namespace palimpa {

namespace {

bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed sequence at s[i] (1..4), or 0. Surrogates
// (ED A0..BF) and overlong or out-of-range forms are not well-formed.
size_t SequenceLength(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  const size_t left = s.size() - i;
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && IsCont(at(1)) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !IsCont(at(1)) || !IsCont(at(2))) return 0;
    if (c == 0xE0 && at(1) < 0xA0) return 0;
    if (c == 0xED && at(1) > 0x9F) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !IsCont(at(1)) || !IsCont(at(2)) || !IsCont(at(3))) return 0;
    if (c == 0xF0 && at(1) < 0x90) return 0;
    if (c == 0xF4 && at(1) > 0x8F) return 0;
    return 4;
  }
  return 0;
}

// Eight bytes at a time while they are all ASCII.
size_t AsciiPrefix(std::string_view s, size_t from) {
  size_t i = from;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, s.data() + i, 8);
    if (x & 0x8080808080808080ull) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Walks well-formed UTF-8 and finds the byte offsets of UTF-16 columns a and
// b (a <= b; npos when past the end). False when the text is not
// well-formed or a column falls inside a pair.
bool Walk(std::string_view s, size_t a, size_t b, size_t& units, size_t& offA, size_t& offB) {
  offA = offB = std::string_view::npos;
  units = 0;
  size_t i = 0;
  for (;;) {
    // A run of ASCII: one unit per byte.
    const size_t end = AsciiPrefix(s, i);
    const size_t u0 = units, u1 = units + (end - i);
    if (offA == std::string_view::npos && a >= u0 && a < u1) offA = i + (a - u0);
    if (offB == std::string_view::npos && b >= u0 && b < u1) offB = i + (b - u0);
    units = u1;
    i = end;
    if (i >= s.size()) break;
    const size_t n = SequenceLength(s, i);
    if (n == 0) return false;
    const size_t w = n == 4 ? 2 : 1;
    if (units == a) offA = i;
    if (units == b) offB = i;
    if (w == 2 && (units + 1 == a || units + 1 == b)) return false;
    units += w;
    i += n;
  }
  if (units == a) offA = s.size();
  if (units == b) offB = s.size();
  return true;
}

}  // namespace

size_t WellFormedUtf8Units(std::string_view utf8) {
  size_t units, a, b;
  return Walk(utf8, 0, 0, units, a, b) ? units : std::string_view::npos;
}

bool HasLoneSurrogate(std::u16string_view utf16) {
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t c = utf16[i];
    if (c < 0xD800 || c > 0xDFFF) continue;
    if (c >= 0xDC00 || i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) return true;
    ++i;
  }
  return false;
}

bool SpliceUtf8AtColumn(std::string_view line, size_t x, std::string_view piece, size_t pieceUnits, bool overwrite,
                        std::string& out) {
  const size_t skipTo = overwrite ? x + pieceUnits : x;
  size_t units, offX, offTail;
  if (!Walk(line, x, skipTo, units, offX, offTail)) return false;
  std::string s;
  if (offX == std::string_view::npos) {
    // Past the end: pad up to the column, nothing left to overwrite.
    s.reserve(line.size() + (x - units) + piece.size());
    s.append(line);
    s.append(x - units, ' ');
    s.append(piece);
  } else {
    if (offTail == std::string_view::npos) offTail = line.size();  // overwrite runs past the end
    s.reserve(offX + piece.size() + (line.size() - offTail));
    s.append(line.substr(0, offX));
    s.append(piece);
    s.append(line.substr(offTail));
  }
  out = std::move(s);
  return true;
}

}  // namespace palimpa
