// Keeping the wrap table current: building the rows of one line, rebuilding
// the whole table, and re-splitting only the lines that changed. Inserted and
// deleted lines shift the rows after them instead of forcing a rebuild.
#include <algorithm>

#include "editor/line_change_hub.h"
#include "editor/syn_edit.h"
#include "editor/text_storage.h"
#include "text/string_proc.h"

namespace palimpa {

namespace {

// Smallest width in cells that a row is split at, and the narrowest view.
constexpr int kMinWrapCells = 4;
// Partial updates only pay off above this many lines.
constexpr int kPartialWrapMinLines = 100;

// Whether a UTF-8 line is plain printable ASCII, so that each character is
// one cell and one UTF-16 unit.
bool IsPlainAscii(std::string_view AUtf8) {
  for (unsigned char c : AUtf8)
    if (c < 0x20 || c > 0x7E) return false;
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
  const int foldFrom = s.GetLineFoldFrom(ALine, EditorIndex);
  const int V = std::max(kMinWrapCells, GetVisibleColumns());

  if (foldFrom > 0) {
    AItems.push_back({ALine, 1, std::min(s.GetLineLength(ALine), foldFrom - 1), 0, cWrapItemCollapsed});
    return;
  }
  if (WrapColumn < kMinWrapCells) {
    AItems.push_back({ALine, 1, s.GetLineLength(ALine), 0, cWrapItemFinal});
    return;
  }
  // Most lines fit: plain ASCII no longer than the row needs no measuring.
  const std::string_view utf8 = s.GetLineUtf8(ALine);
  const int n8 = static_cast<int>(utf8.size());
  if (n8 <= std::min(V, WrapColumn) && ExtraSpecialChars.empty() && IsPlainAscii(utf8)) {
    AItems.push_back({ALine, 1, n8, 0, cWrapItemFinal});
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
    if (start == 1 && FOptWrapIndented) indent = std::min(IndentWidth(line, FOptTabSize), AIndentMaximal);
    start += n;
    rest.remove_prefix(static_cast<size_t>(n));
  } while (!rest.empty());
}

void TKwSynEdit::RebuildWrapWhole(int AIndentMaximal) {
  const TKwStrings& s = GetStrings();
  WrapInfo.Clear();
  WrapInfo.SetCapacity(s.Count());
  std::vector<TKwSynWrapItem> rows;
  for (int i = 0; i < s.Count(); ++i) {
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
  if (!WrapUpdateNeeded && FOptWrapMode == cWrapOn && V != LastVisibleColumns) FWrapFullNeeded = WrapUpdateNeeded = true;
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
