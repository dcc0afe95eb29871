#include "editor/line_slice.h"

#include <algorithm>

#include "editor/plain_ascii.h"
#include "text/char_boundary.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Units before the slice are counted in blocks of about this many bytes.
constexpr size_t kCountBlock = size_t{1} << 16;
// A UTF-16 unit never takes more than this many bytes (a three-byte
// character gives one unit, a four-byte one two).
constexpr size_t kMaxBytesPerUnit = 3;

constexpr bool IsCont(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether decoding may restart at P and give the same units as decoding the
// whole line: an ASCII byte or a well-formed sequence (not an encoded
// surrogate) begins there. No sequence runs across such a byte, and a run of
// encoded surrogates before it is decided the same way as at the line end.
bool IsRestartPoint(std::string_view S, size_t P) {
  if (P == 0 || P >= S.size()) return true;
  const auto* s = reinterpret_cast<const unsigned char*>(S.data());
  const size_t left = S.size() - P;
  const unsigned char b0 = s[P];
  if (b0 < 0x80) return true;
  if (b0 >= 0xC2 && b0 <= 0xDF) return left >= 2 && IsCont(s[P + 1]);
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3 || !IsCont(s[P + 2])) return false;
    const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
    return s[P + 1] >= lo && s[P + 1] <= hi;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4 || !IsCont(s[P + 2]) || !IsCont(s[P + 3])) return false;
    const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return s[P + 1] >= lo && s[P + 1] <= hi;
  }
  return false;
}

// The first restart point at or after P (the line end at the latest).
size_t NextRestartPoint(std::string_view S, size_t P) {
  while (P < S.size() && !IsRestartPoint(S, P)) ++P;
  return std::min(P, S.size());
}

}  // namespace

std::u16string LineSliceUtf16(std::string_view AUtf8, size_t AFrom, size_t ACount) {
  // Skip whole blocks that end before unit AFrom.
  size_t byte = 0, unit = 0;
  while (byte < AUtf8.size()) {
    const size_t end = NextRestartPoint(AUtf8, byte + std::min(kCountBlock, AUtf8.size() - byte));
    if (end >= AUtf8.size()) break;
    const size_t units = Utf16LengthOfUtf8(AUtf8.substr(byte, end - byte));
    if (unit + units > AFrom) break;
    byte = end;
    unit += units;
  }
  const size_t skip = AFrom - std::min(AFrom, unit);
  const size_t want = skip + ACount;
  const size_t wantBytes =
      want > (AUtf8.size() - byte) / kMaxBytesPerUnit ? AUtf8.size() - byte : want * kMaxBytesPerUnit;
  const size_t end = NextRestartPoint(AUtf8, byte + wantBytes);
  std::u16string text = Utf8ToUtf16(AUtf8.substr(byte, end - byte));
  if (skip >= text.size()) return {};
  return text.substr(skip, ACount);
}

int SnapLineColumn(std::string_view AUtf8, int AX, bool AToEnd) {
  if (AX <= 0 || IsAsciiPrefix(AUtf8, static_cast<size_t>(AX))) return AX;
  const std::u16string around = LineSliceUtf16(AUtf8, static_cast<size_t>(AX) - 1, 2);
  return SnapToCharBoundary(around, 1, AToEnd) - 1 + AX;
}

}  // namespace palimpa
