// Tab and indentation procedures, each in one pass over the line.
#include "text/tabs_indent.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "text/cell_widths.h"
#include "text/char_boundary.h"

namespace palimpa {
namespace {

// Cell sums run in 64 bits, and a result beyond the int range stops at its limit instead of
// wrapping.
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The cells of the first count characters (count <= s.size()).
int64_t CellsOf(std::u16string_view s, size_t count, int tabSize) {
  int64_t width = 0;
  // A tab's size depends on the cells before it, so the sum must run from the line start; width +
  // 1 is the tab's own 1-based position.
  for (size_t i = 0; i < count; ++i) width += s[i] == u'\t' ? TabCellCount(tabSize, ClampToInt(width + 1)) : 1;
  return width;
}

}  // namespace

std::u16string ExpandTabs(std::u16string_view s, int tabSize) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t ch : s) {
    if (ch == u'\t') {
      // The position comes from the output, not from s, so earlier tabs count at their expanded
      // width.
      const int pos = ClampToInt(static_cast<int64_t>(out.size()) + 1);
      out.append(static_cast<size_t>(TabCellCount(tabSize, pos)), u' ');
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

std::u16string SpacesToTabs(std::u16string_view s, int tabSize) {
  // A tabSize of zero or less acts as 1, which turns every space into a tab.
  const size_t run = static_cast<size_t>(std::max(tabSize, 1));
  std::u16string out;
  out.reserve(s.size());
  size_t spaces = 0;  // spaces seen since the last tab written or other character
  for (char16_t ch : s) {
    if (ch == u' ') {
      if (++spaces == run) {
        out.push_back(u'\t');
        spaces = 0;
      }
      continue;
    }
    // A run too short for a tab goes back as spaces: with tabSize 4, six spaces before x become
    // one tab, two spaces and x.
    out.append(spaces, u' ');
    spaces = 0;
    out.push_back(ch);
  }
  out.append(spaces, u' ');
  return out;
}

int CharIndexToColumn(std::u16string_view s, int index, int tabSize) {
  if (index <= 0) return 0;
  const size_t inside = std::min(static_cast<size_t>(index), s.size());
  // For "a", tab, "b" with tabSize 4, index 5 gives 5 cells for the text plus 2 past its end, so
  // 7.
  return ClampToInt(CellsOf(s, inside, tabSize) + (index - static_cast<int64_t>(inside)));
}

int ColumnToCharIndex(std::u16string_view s, int column, int tabSize) {
  // A surrogate pair covering the column counts like a tab covering it.
  if (column == 0 || s.find(u'\t') == std::u16string_view::npos) return SnapToCharBoundary(s, column, true);
  int64_t width = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    width += s[i] == u'\t' ? TabCellCount(tabSize, ClampToInt(width + 1)) : 1;
    // The first character whose end reaches the column wins: in that same line, columns 2 to 4 all
    // give index 2, after the tab.
    if (width >= column) return SnapToCharBoundary(s, static_cast<int>(i + 1), true);
  }
  // Past the end every cell is one position.
  return ClampToInt(static_cast<int64_t>(s.size()) + column - width);
}

int LeadingBlanksCount(std::u16string_view s) {
  size_t n = 0;
  while (n < s.size() && (s[n] == u' ' || s[n] == u'\t')) ++n;
  return static_cast<int>(n);
}

int LastNonBlankPos(std::u16string_view s) {
  for (size_t i = s.size(); i > 0; --i)
    if (s[i - 1] != u' ' && s[i - 1] != u'\t') return static_cast<int>(i);
  return static_cast<int>(s.size());
}

int IndentWidth(std::u16string_view s, int tabSize) {
  return ClampToInt(CellsOf(s, static_cast<size_t>(LeadingBlanksCount(s)), tabSize));
}

std::u16string ChangeIndent(std::u16string_view s, bool indent, int amount, int tabSize) {
  const bool useTabs = amount < 0;
  // Widened before abs, since negating the smallest int would overflow.
  const size_t units = static_cast<size_t>(std::abs(static_cast<int64_t>(amount)));
  if (indent) {
    std::u16string out(units, useTabs ? u'\t' : u' ');
    out.append(s);
    return out;
  }
  const int64_t width =
      useTabs ? int64_t{std::max(tabSize, 1)} * static_cast<int64_t>(units) : static_cast<int64_t>(units);
  const size_t blanks = static_cast<size_t>(LeadingBlanksCount(s));
  const std::u16string_view lead = s.substr(0, blanks);
  // Expanding the blanks first lets the cut fall inside a tab: with tabSize 4, removing 2 from two
  // tabs leaves six spaces, rebuilt below as a tab and two spaces.
  std::u16string rest = ExpandTabs(lead, tabSize);
  // The cut stops at the end of the blanks, so the text after them stays whole.
  rest.erase(0, static_cast<size_t>(std::min<int64_t>(width, static_cast<int64_t>(rest.size()))));
  // Blanks that held no tab stay spaces.
  if (lead.find(u'\t') != std::u16string_view::npos) rest = SpacesToTabs(rest, tabSize);
  rest.append(s.substr(blanks));
  return rest;
}

}  // namespace palimpa
