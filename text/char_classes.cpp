// The character class table and the tests that depend on settings.
#include "text/char_classes.h"

#include <algorithm>

namespace palimpa {
namespace {

struct CodeRange {
  char16_t First;
  char16_t Last;
};

constexpr CodeRange kCombiningRanges[] = {
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
};

// East Asian wide and fullwidth blocks: Hangul Jamo, angle brackets, CJK
// radicals to CJK symbols, kana to CJK Extension A, CJK ideographs, Yi,
// Hangul syllables, compatibility ideographs, vertical forms, CJK
// compatibility and small forms, fullwidth forms.
constexpr CodeRange kFullWidthRanges[] = {
    {0x1100, 0x115F}, {0x2329, 0x232A}, {0x2E80, 0x303E}, {0x3041, 0x4DB5}, {0x4E00, 0x9FC3}, {0xA000, 0xA4C6},
    {0xAC00, 0xD7A3}, {0xF900, 0xFAD9}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6B}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6},
};

constexpr CodeRange kWordRanges[] = {
    {u'0', u'9'}, {u'A', u'Z'}, {u'_', u'_'}, {u'a', u'z'}, {196, 196},   {214, 214},
    {220, 220},   {223, 223},   {228, 228},   {233, 233},   {246, 246},   {252, 252},
    {913, 937},   {945, 969},   {1025, 1025}, {1040, 1103}, {1105, 1105},
};

constexpr std::array<uint8_t, 0x10000> BuildCharClassTable() {
  std::array<uint8_t, 0x10000> t{};
  auto mark = [&t](const auto& ranges, uint8_t flag) {
    for (const CodeRange& r : ranges)
      for (uint32_t c = r.First; c <= r.Last; ++c) t[c] |= flag;
  };
  t[u'\n'] |= cCharClassEol;
  t[u'\r'] |= cCharClassEol;
  t[u' '] |= cCharClassSpaceOrTab;
  t[u'\t'] |= cCharClassSpaceOrTab;
  for (uint32_t c = 0; c < 32; ++c)
    if (c != u'\t') t[c] |= cCharClassControl;
  for (char16_t c : SpecialChars) t[c] |= cCharClassSpecial;
  mark(kWordRanges, cCharClassWord);
  mark(kCombiningRanges, cCharClassCombining);
  mark(kFullWidthRanges, cCharClassFullWidth);
  return t;
}

}  // namespace

constinit const std::array<uint8_t, 0x10000> CharClassTable = BuildCharClassTable();

CharSetTest::CharSetTest(std::u16string_view set) : Set(set) {
  if (set.empty()) return;
  auto [lo, hi] = std::minmax_element(set.begin(), set.end());
  Low = *lo;
  High = *hi;
}

bool IsSpecialChar(char16_t ch) {
  return HasCharClass(ch, cCharClassSpecial) || ExtraSpecialChars.find(ch) != std::u16string::npos;
}

bool IsWordChar(char16_t ch, std::u16string_view extra) {
  return HasCharClass(ch, cCharClassWord) || extra.find(ch) != std::u16string_view::npos;
}

bool HasNonAsciiChars(std::u16string_view s) {
  return std::any_of(s.begin(), s.end(), [](char16_t c) { return c < 32 || c > 126; });
}

bool HasEolChars(std::u16string_view s) {
  return std::any_of(s.begin(), s.end(), [](char16_t c) { return IsEolChar(c); });
}

bool EndsWithEol(std::u16string_view s) { return !s.empty() && IsEolChar(s.back()); }

}  // namespace palimpa
