// Keeping the wrap table current: building the rows of one line, rebuilding
// the whole table, and re-splitting only the lines that changed. Inserted and
// deleted lines shift the rows after them instead of forcing a rebuild.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "editor/line_change_hub.h"
#include "editor/syn_edit.h"
#include "editor/text_storage.h"
#include "text/string_proc.h"

namespace palimpa {

namespace {

// Smallest width in cells that a row is split at, and the narrowest view.
constexpr int kMinWrapCells = 4;
// The indent of a row is 16-bit.
constexpr int kMaxRowIndent = 65535;
// Partial updates only pay off above this many lines.
constexpr int kPartialWrapMinLines = 100;

// The cells of a UTF-8 line of printable ASCII and tabs (one UTF-16 unit and
// one byte per character), or -1 for any other line.
int PlainAsciiCells(std::string_view AUtf8, int ATabSize) {
  // Eight bytes at a time while they are all printable ASCII (0x20..0x7E):
  // a byte below 0x20, at 0x7F or above 0x7F sets a high bit in "bad".
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= AUtf8.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, AUtf8.data() + i, 8);
    const uint64_t del = x ^ (0x7F * kOnes);
    const uint64_t bad = (x | ((x - 0x20 * kOnes) & ~x) | ((del - kOnes) & ~del)) & kHigh;
    if (bad) break;
  }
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

// The one row of a visible line that needs no measuring: cut at a fold mark,
// wrapping off, or plain ASCII that fits. False when the line must be split.
bool ShortRow(const TKwStringItem& AItem, int ALine, int AView, int AVisible, int AWrapColumn, int ATabSize,
              TKwSynWrapItem& ARow) {
  const int foldFrom = AItem.FoldFrom(AView);
  if (foldFrom > 0) {
    ARow = {ALine, 1, std::min(AItem.Utf16Length(), foldFrom - 1), 0, cWrapItemCollapsed};
    return true;
  }
  if (AWrapColumn < kMinWrapCells) {
    ARow = {ALine, 1, AItem.Utf16Length(), 0, cWrapItemFinal};
    return true;
  }
  const std::string_view utf8 = AItem.Text();
  const int n8 = static_cast<int>(utf8.size());
  const int cells = n8 <= AVisible && ExtraSpecialChars.empty() ? PlainAsciiCells(utf8, ATabSize) : -1;
  if (cells < 0 || cells > AWrapColumn) return false;
  ARow = {ALine, 1, n8, 0, cWrapItemFinal};
  return true;
}

}  // namespace

bool TKwSynEdit::IsLineFolded(int ALine) const {
  const TKwStrings& s = GetStrings();
  return s.IsIndexValid(ALine) && s.GetLineHidden(ALine, EditorIndex);
}

void TKwSynEdit::BuildWrapItemsForLine(int ALine, int AIndentMaximal, std::vector<TKwSynWrapItem>& AItems) {
  AItems.clear();
  const TKwStrings& s = GetStrings();
  if (!s.IsIndexValid(ALine) || s.GetLineHidden(ALine, EditorIndex)) return;
  const int V = std::max(kMinWrapCells, GetVisibleColumns());
  TKwSynWrapItem row;
  if (ShortRow(s.Item(ALine), ALine, EditorIndex, V, WrapColumn, FOptTabSize, row)) {
    AItems.push_back(row);
    return;
  }

  const std::u16string line = s.GetLine(ALine);
  std::u16string_view rest = line;
  int start = 1, indent = 0;
  do {
    const std::u16string_view slice = rest.substr(0, static_cast<size_t>(V));
    int n = FindWrapPos(slice, std::max(kMinWrapCells, WrapColumn - indent), FOptTabSize, OptWordChars,
                        FOptWrapIndented);
    n = std::clamp(n, rest.empty() ? 0 : 1, static_cast<int>(rest.size()));
    const bool more = static_cast<int>(rest.size()) > n;
    AItems.push_back({ALine, start, n, static_cast<uint16_t>(indent), more ? cWrapItemMiddle : cWrapItemFinal});
    if (start == 1 && FOptWrapIndented)
      indent = std::min({IndentWidth(line, FOptTabSize), AIndentMaximal, kMaxRowIndent});
    start += n;
    rest.remove_prefix(static_cast<size_t>(n));
  } while (!rest.empty());
}

void TKwSynEdit::RebuildWrapWhole(int AIndentMaximal) {
  const TKwStrings& s = GetStrings();
  WrapInfo.Clear();
  WrapInfo.SetCapacity(s.Count());
  std::vector<TKwSynWrapItem> rows;
  const int V = std::max(kMinWrapCells, GetVisibleColumns());
  TKwSynWrapItem row;
  for (int i = 0; i < s.Count(); ++i) {
    const TKwStringItem& item = s.Item(i);
    if (item.Hidden(EditorIndex)) continue;
    if (ShortRow(item, i, EditorIndex, V, WrapColumn, FOptTabSize, row)) {
      WrapInfo.Add(row);
      continue;
    }
    BuildWrapItemsForLine(i, AIndentMaximal, rows);
    for (const auto& r : rows) WrapInfo.Add(r);
  }
  FWrapRowsBuilt = WrapInfo.Count();
}

void TKwSynEdit::RewrapLines(std::vector<int>& ALines, int AIndentMaximal) {
  std::sort(ALines.begin(), ALines.end());
  ALines.erase(std::unique(ALines.begin(), ALines.end()), ALines.end());
  std::vector<TKwSynWrapItem> rows;
  for (int line : ALines) {
    if (!GetStrings().IsIndexValid(line)) continue;
    BuildWrapItemsForLine(line, AIndentMaximal, rows);
    FWrapRowsBuilt += static_cast<int>(rows.size());
    const int from = WrapInfo.FirstRowFromLine(line);
    int to = WrapInfo.FirstRowFromLine(line + 1) - 1;
    if (to < from) to = from - 1;  // the line has no rows yet
    WrapInfo.ReplaceItems(from, to, rows);
  }
}

// Replays the logged line changes on the table: added lines get a
// placeholder row and shift the rows below, deleted lines lose their rows;
// every line touched is re-split at the end with its final index.
void TKwSynEdit::ApplyLoggedLineChanges(int AIndentMaximal) {
  std::vector<int> dirty;
  for (const TLineChange& ch : FLineLog) {
    if (ch.Kind == cLineChangeEdited) {
      dirty.push_back(ch.Line);
    } else if (ch.Kind == cLineChangeAdded) {
      WrapInfo.ShiftLines(ch.Line, 1);
      WrapInfo.Insert(WrapInfo.FirstRowFromLine(ch.Line), {ch.Line, 1, 0, 0, cWrapItemFinal});
      for (int& d : dirty)
        if (d >= ch.Line) ++d;
      dirty.push_back(ch.Line);
    } else if (ch.Kind == cLineChangeDeleted) {
      const int from = WrapInfo.FirstRowFromLine(ch.Line), to = WrapInfo.FirstRowFromLine(ch.Line + 1) - 1;
      if (from <= to) WrapInfo.ReplaceItems(from, to, {});
      WrapInfo.ShiftLines(ch.Line + 1, -1);
      std::erase(dirty, ch.Line);
      for (int& d : dirty)
        if (d > ch.Line) --d;
    }
  }
  RewrapLines(dirty, AIndentMaximal);
}

void TKwSynEdit::UpdateWrapInfo() {
  TKwStrings& s = GetStrings();
  const int V = GetVisibleColumns();
  const int indentMaximal = std::max(2, V - 20);
  const bool hubOk = FHub && FHub->IsInstalledOn(s);
  // Rows hold at most V characters and indent at most V - 20 cells, so a
  // margin wider than the view also wraps at the view (line numbers gaining
  // a digit narrow it without any resize).
  if (!WrapUpdateNeeded && FOptWrapMode != cWrapOff && V != LastVisibleColumns)
    FWrapFullNeeded = WrapUpdateNeeded = true;
  // Text changed without anyone asking for a re-wrap still gets one.
  if (!WrapUpdateNeeded && hubOk && (FLineLogOverflow || !FLineLog.empty())) WrapUpdateNeeded = true;
  if (!WrapUpdateNeeded) return;
  WrapUpdateNeeded = false;
  LastVisibleColumns = V;
  InvalidateHiliteCache();

  const int oldWrapColumn = WrapColumn;
  switch (FOptWrapMode) {
    case cWrapOff: WrapColumn = 0; break;
    case cWrapOn: WrapColumn = std::max(20, V - 1); break;
    case cWrapAtMargin: WrapColumn = std::max(20, FOptMarginRight); break;
  }
  if (WrapColumn != oldWrapColumn) FWrapFullNeeded = true;

  FWrapRowsBuilt = 0;
  const bool partialAllowed = !FWrapFullNeeded && WrapInfo.Count() > 0 && s.Count() > kPartialWrapMinLines;
  if (partialAllowed && hubOk && !FLineLogOverflow && !FLineLog.empty()) {
    ApplyLoggedLineChanges(indentMaximal);
  } else if (partialAllowed && !hubOk && !s.ChangedLinesOverflow && !s.ChangedLines.empty()) {
    // Someone replaced the buffer's line-change handler: only in-place edits
    // are known then.
    std::vector<int> lines(s.ChangedLines.begin(), s.ChangedLines.end());
    RewrapLines(lines, indentMaximal);
  } else {
    RebuildWrapWhole(indentMaximal);
  }
  s.ChangedLines.clear();
  s.ChangedLinesOverflow = false;
  FLineLog.clear();
  FLineLogOverflow = false;
  FWrapFullNeeded = false;
}

}  // namespace palimpa
