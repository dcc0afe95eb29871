// Plain ASCII shortcuts.
#include "editor/plain_ascii.h"

#include <cstdint>
#include <cstring>

#include "text/string_proc.h"

namespace palimpa {

namespace {

// Whether the eight bytes at p are all printable ASCII (0x20..0x7E): a byte
// below 0x20, at 0x7F or above 0x7F sets a high bit in "bad".
inline bool PrintableWord(const char* p) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  uint64_t x;
  std::memcpy(&x, p, 8);
  const uint64_t del = x ^ (0x7F * kOnes);
  return ((x | ((x - 0x20 * kOnes) & ~x) | ((del - kOnes) & ~del)) & kHigh) == 0;
}

}  // namespace

int PlainAsciiCells(std::string_view AUtf8, int ATabSize) {
  // Eight bytes at a time while they are all printable ASCII; the last
  // eight (overlapping bytes already seen) settle the rest of a line of
  // eight or more at once.
  const size_t n = AUtf8.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    if (!PrintableWord(AUtf8.data() + i)) break;
  if (i + 8 > n && n >= 8 && PrintableWord(AUtf8.data() + n - 8)) return static_cast<int>(n);
  int cells = static_cast<int>(i);
  for (unsigned char c : AUtf8.substr(i)) {
    if (c == '\t')
      cells += cells + 1 > MaxTabColumn ? 1 : TabCellCount(ATabSize, cells + 1);
    else if (c < 0x20 || c > 0x7E)
      return -1;
    else
      ++cells;
  }
  return cells;
}

bool IsAsciiPrefix(std::string_view AUtf8, size_t ACount) {
  const std::string_view s = AUtf8.substr(0, ACount);
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, s.data() + i, 8);
    if (x & 0x8080808080808080ull) return false;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

}  // namespace palimpa
