// FindWrapPos measures only as far as the break can lie, so wrapping a huge
// line row by row stays linear.
#include "text/wrap_pos.h"

#include <algorithm>
#include <cstdint>

#include "text/cell_walk.h"
#include "text/char_boundary.h"
#include "text/char_classes.h"
#include "text/string_settings.h"

namespace palimpa {
namespace {

// The smallest first row when no break is found within the width.
constexpr int kMinHardBreak = 3;

int FindWrapPosUnclamped(std::u16string_view s, int width, int tabSize, std::u16string_view extraWordChars,
                         bool noSpaceAtStart) {
  if (width < MinWrapWidth) return width;
  const int64_t length = static_cast<int64_t>(s.size());
  const int64_t fitLimit = int64_t{width} * 100;
  // A hard break may put one cell more into the row.
  const int64_t hardLimit = (int64_t{width} + 1) * 100;

  // within := the leading characters that end within hardLimit.
  CellWalk walk(s, tabSize, 0);
  int64_t within = 0;
  int64_t lastEnd = 0;
  while (!walk.AtEnd()) {
    lastEnd = walk.Next();
    if (lastEnd > hardLimit) break;
    ++within;
  }
  if (walk.AtEnd() && lastEnd <= fitLimit) return static_cast<int>(length);

  const int64_t hard = std::max<int64_t>(std::min(within, length) - 1, 0);
  if (hard < kMinHardBreak) return kMinHardBreak;

  const std::u16string& punctuation = WrapPunctuation;
  auto wordish = [&](char16_t ch) {
    return IsWordChar(ch, extraWordChars) || punctuation.find(ch) != std::u16string::npos;
  };
  // Leading blanks beyond the hard break cannot matter: count no further.
  int64_t blanks = 0;
  while (blanks < hard && IsSpaceOrTab(s[static_cast<size_t>(blanks)])) ++blanks;
  const int64_t floor = blanks + 1;

  // p is a 1-based count: the break after character p, between s[p-1] and s[p].
  int64_t p = hard;
  for (; p > floor; --p) {
    const char16_t before = s[static_cast<size_t>(p - 1)];
    const char16_t after = s[static_cast<size_t>(p)];
    if (wordish(before) && wordish(after)) continue;
    if (!noSpaceAtStart || !IsSpaceOrTab(after)) break;
  }
  return static_cast<int>(p > floor ? p : hard);
}

}  // namespace

int FindWrapPos(std::u16string_view s, int width, int tabSize, std::u16string_view extraWordChars,
                bool noSpaceAtStart) {
  if (s.empty()) return 0;
  const int length = static_cast<int>(std::min<size_t>(s.size(), INT32_MAX));
  const int pos = std::clamp(FindWrapPosUnclamped(s, width, tabSize, extraWordChars, noSpaceAtStart), 1, length);
  // A row never ends inside a surrogate pair, nor with a high surrogate
  // that ends s (its pair lies beyond the part of the line given): the pair
  // goes to the next row, or whole into this one when it is all the row has.
  const bool splits = pos < length ? IsInsidePair(s, pos) : IsHighSurrogate(s[static_cast<size_t>(pos - 1)]);
  if (!splits || length == 1) return pos;
  return pos > 1 ? pos - 1 : pos + 1;
}

}  // namespace palimpa
