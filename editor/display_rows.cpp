// Keeping the wrap table current: building the rows of one line, rebuilding
// the whole table, and re-splitting only the lines that changed. Inserted and
// deleted lines shift the rows after them instead of forcing a rebuild.
#include "editor/display_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "editor/line_change_hub.h"
#include "editor/plain_ascii.h"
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
// Replaying added and deleted lines costs time in the number of lines marked
// for re-splitting per entry: longer logs with such entries rebuild the table.
constexpr size_t kMaxReplayedLineChanges = 2000;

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

TKwDisplayRows::TKwDisplayRows(TKwEditModel& AModel, const TKwEditorOptions& AOptions)
    : FModel(AModel), FOptions(AOptions) {
  WrapInfo.OnCheckLineCollapsed = [this](int ALine) { return FModel.IsLineFolded(ALine); };
  Connect();
}

TKwDisplayRows::~TKwDisplayRows() = default;

void TKwDisplayRows::Connect() {
  FHubListener.Reset();
  FHub = TKwLineChangeHub::Attach(FModel.GetStrings());
  FHubListener = FHub->Subscribe([this](int32_t ALine, TKwLineChangeKind AKind) { OnLineChanged(ALine, AKind); });
  FLineLog.clear();
  FLineLogOverflow = true;
}

void TKwDisplayRows::OnLineChanged(int32_t ALine, TKwLineChangeKind AKind) {
  if (FLineLogOverflow) return;
  if (AKind == cLineChangeAllCleared || FLineLog.size() >= kMaxLoggedLineChanges) {
    FLineLog.clear();
    FLineLogOverflow = true;
    return;
  }
  FLineLog.push_back({ALine, AKind});
}

void TKwDisplayRows::BuildWrapItemsForLine(int ALine, int AIndentMaximal, int AVisibleColumns,
                                           std::vector<TKwSynWrapItem>& AItems) const {
  AItems.clear();
  const TKwStrings& s = FModel.GetStrings();
  const int view = FModel.EditorIndex;
  if (!s.IsIndexValid(ALine) || s.GetLineHidden(ALine, view)) return;
  const int V = std::max(kMinWrapCells, AVisibleColumns);
  const int tabSize = FOptions.OptTabSize();
  TKwSynWrapItem row;
  if (ShortRow(s.Item(ALine), ALine, view, V, WrapColumn, tabSize, row)) {
    AItems.push_back(row);
    return;
  }

  // Rows of plain ASCII that fit need no break search, and the line is then
  // converted to UTF-16 only if some row does need one.
  const std::string_view utf8 = s.GetLineUtf8(ALine);
  const bool ascii = ExtraSpecialChars.empty() && IsAsciiPrefix(utf8, utf8.size());
  std::u16string line;
  bool converted = false;
  auto utf16 = [&]() -> std::u16string_view {
    if (!converted) line = s.GetLine(ALine), converted = true;
    return line;
  };
  const size_t total = ascii ? utf8.size() : utf16().size();
  size_t pos = 0;
  int start = 1, indent = 0;
  do {
    const size_t rest = total - pos;
    const size_t slice = std::min(rest, static_cast<size_t>(V));
    const int width = std::max(kMinWrapCells, WrapColumn - indent);
    int n = -1;
    if (ascii && width >= MinWrapWidth) {
      const int cells = PlainAsciiCells(utf8.substr(pos, slice), tabSize);
      if (cells >= 0 && cells <= width) n = static_cast<int>(slice);
    }
    if (n < 0)
      n = FindWrapPos(utf16().substr(pos, slice), width, tabSize, FOptions.OptWordChars, FOptions.OptWrapIndented());
    n = std::clamp(n, rest == 0 ? 0 : 1, static_cast<int>(rest));
    const bool more = static_cast<int>(rest) > n;
    AItems.push_back({ALine, start, n, static_cast<uint16_t>(indent), more ? cWrapItemMiddle : cWrapItemFinal});
    if (start == 1 && FOptions.OptWrapIndented())
      indent = std::min({IndentWidth(utf16(), tabSize), AIndentMaximal, kMaxRowIndent});
    start += n;
    pos += static_cast<size_t>(n);
  } while (pos < total);
}

void TKwDisplayRows::RebuildWhole(int AIndentMaximal, int AVisible) {
  const TKwStrings& s = FModel.GetStrings();
  const int view = FModel.EditorIndex;
  // A small table is compared with the one before, to tell from which line
  // on its rows moved; a big one counts as moved wholly.
  constexpr int kComparedRows = 4096;
  std::vector<std::pair<int32_t, int32_t>> before;
  if (WrapInfo.Count() <= kComparedRows) {
    before.reserve(static_cast<size_t>(WrapInfo.Count()));
    for (int i = 0; i < WrapInfo.Count(); ++i) {
      const TKwSynWrapItem r = WrapInfo.Items(i);
      before.emplace_back(r.NLineIndex, r.NCharIndex);
    }
  }
  const bool compare = WrapInfo.Count() <= kComparedRows;
  WrapInfo.Clear();
  WrapInfo.SetCapacity(s.Count());
  std::vector<TKwSynWrapItem> rows;
  const int V = std::max(kMinWrapCells, AVisible);
  const int tabSize = FOptions.OptTabSize();
  TKwSynWrapItem row;
  for (int i = 0; i < s.Count(); ++i) {
    const TKwStringItem& item = s.Item(i);
    if (item.Hidden(view)) continue;
    if (ShortRow(item, i, view, V, WrapColumn, tabSize, row)) {
      WrapInfo.Add(row);
      continue;
    }
    BuildWrapItemsForLine(i, AIndentMaximal, AVisible, rows);
    for (const auto& r : rows) WrapInfo.Add(r);
  }
  FRowsBuilt = WrapInfo.Count();
  if (!compare) {
    NoteMoved(0);
    return;
  }
  const int n = std::min(WrapInfo.Count(), static_cast<int>(before.size()));
  for (int i = 0; i < n; ++i) {
    const TKwSynWrapItem r = WrapInfo.Items(i);
    if (r.NLineIndex != before[i].first || r.NCharIndex != before[i].second) {
      NoteMoved(std::min(r.NLineIndex, before[i].first));
      return;
    }
  }
  if (WrapInfo.Count() != static_cast<int>(before.size())) NoteMoved(n > 0 ? WrapInfo.LineOfRow(n - 1) : 0);
}

void TKwDisplayRows::RewrapLines(std::vector<int>& ALines, int AIndentMaximal, int AVisible) {
  const TKwStrings& s = FModel.GetStrings();
  std::sort(ALines.begin(), ALines.end());
  ALines.erase(std::unique(ALines.begin(), ALines.end()), ALines.end());
  std::erase_if(ALines, [&](int ALine) { return !s.IsIndexValid(ALine); });
  // Whether a line's rows grew or shrank is looked up for a few lines only;
  // beyond that the rows count as moved from the first line on.
  constexpr size_t kLinesCheckedForMoves = 256;
  const bool check = ALines.size() <= kLinesCheckedForMoves;
  if (!check && !ALines.empty()) NoteMoved(ALines.front());
  // All rows are built first, then put in place in one pass over the table.
  std::vector<TKwSynWrapItem> all, rows;
  all.reserve(ALines.size());
  for (int line : ALines) {
    BuildWrapItemsForLine(line, AIndentMaximal, AVisible, rows);
    if (check) {
      int from, to;
      WrapInfo.FindIndexesOfLineNumber(line, from, to);
      if ((from < 0 ? 0 : to - from + 1) != static_cast<int>(rows.size())) NoteMoved(line);
    }
    all.insert(all.end(), rows.begin(), rows.end());
  }
  FRowsBuilt += static_cast<int>(all.size());
  WrapInfo.ReplaceLines(ALines, all);
}

// Replays the logged line changes on the table: added lines get a
// placeholder row and shift the rows below, deleted lines lose their rows;
// every line touched is re-split at the end with its final index.
void TKwDisplayRows::ApplyLoggedLineChanges(int AIndentMaximal, int AVisible) {
  std::vector<int> dirty;
  const bool editsOnly = std::all_of(FLineLog.begin(), FLineLog.end(),
                                     [](const TLineChange& ACh) { return ACh.Kind == cLineChangeEdited; });
  if (editsOnly) {
    // Lines changed in place keep their indexes: the order of the log does
    // not matter.
    dirty.reserve(FLineLog.size());
    for (const TLineChange& ch : FLineLog) dirty.push_back(ch.Line);
    RewrapLines(dirty, AIndentMaximal, AVisible);
    return;
  }
  for (const TLineChange& ch : FLineLog) {
    if (ch.Kind == cLineChangeEdited) {
      dirty.push_back(ch.Line);
    } else if (ch.Kind == cLineChangeAdded) {
      NoteMoved(ch.Line);
      WrapInfo.ShiftLines(ch.Line, 1);
      WrapInfo.Insert(WrapInfo.FirstRowFromLine(ch.Line), {ch.Line, 1, 0, 0, cWrapItemFinal});
      for (int& d : dirty)
        if (d >= ch.Line) ++d;
      dirty.push_back(ch.Line);
    } else if (ch.Kind == cLineChangeDeleted) {
      NoteMoved(ch.Line);
      const int from = WrapInfo.FirstRowFromLine(ch.Line), to = WrapInfo.FirstRowFromLine(ch.Line + 1) - 1;
      if (from <= to) WrapInfo.ReplaceItems(from, to, {});
      WrapInfo.ShiftLines(ch.Line + 1, -1);
      std::erase(dirty, ch.Line);
      for (int& d : dirty)
        if (d > ch.Line) --d;
    }
  }
  RewrapLines(dirty, AIndentMaximal, AVisible);
}

bool TKwDisplayRows::Update(int AVisibleColumns) {
  TKwStrings& s = FModel.GetStrings();
  const int V = AVisibleColumns;
  const int indentMaximal = std::max(2, V - 20);
  const bool hubOk = FHub && FHub->IsInstalledOn(s);
  // Rows hold at most V characters and indent at most V - 20 cells, so a
  // margin wider than the view also wraps at the view (line numbers gaining
  // a digit narrow it without any resize).
  if (!WrapUpdateNeeded && FOptions.OptWrapMode() != cWrapOff && V != LastVisibleColumns)
    FFullNeeded = WrapUpdateNeeded = true;
  // Text changed without anyone asking for a re-wrap still gets one.
  if (!WrapUpdateNeeded && hubOk && (FLineLogOverflow || !FLineLog.empty())) WrapUpdateNeeded = true;
  if (!WrapUpdateNeeded) return false;
  WrapUpdateNeeded = false;
  LastVisibleColumns = V;

  const int oldWrapColumn = WrapColumn;
  switch (FOptions.OptWrapMode()) {
    case cWrapOff:
      WrapColumn = 0;
      break;
    case cWrapOn:
      WrapColumn = std::max(20, V - 1);
      break;
    case cWrapAtMargin:
      WrapColumn = std::max(20, FOptions.OptMarginRight());
      break;
  }
  if (WrapColumn != oldWrapColumn) FFullNeeded = true;

  FRowsBuilt = 0;
  FFirstMovedLine = INT32_MAX;
  const bool partialAllowed = !FFullNeeded && WrapInfo.Count() > 0 && s.Count() > kPartialWrapMinLines;
  const bool logReplayable = !FLineLogOverflow && !FLineLog.empty() &&
                             (FLineLog.size() <= kMaxReplayedLineChanges ||
                              std::all_of(FLineLog.begin(), FLineLog.end(),
                                          [](const TLineChange& ACh) { return ACh.Kind == cLineChangeEdited; }));
  if (partialAllowed && hubOk && logReplayable) {
    ApplyLoggedLineChanges(indentMaximal, V);
  } else if (partialAllowed && !hubOk && !s.ChangedLinesOverflow && !s.ChangedLines.empty()) {
    // Someone replaced the buffer's line-change handler: only in-place edits
    // are known then.
    std::vector<int> lines(s.ChangedLines.begin(), s.ChangedLines.end());
    RewrapLines(lines, indentMaximal, V);
  } else {
    RebuildWhole(indentMaximal, V);
  }
  s.ChangedLines.clear();
  s.ChangedLinesOverflow = false;
  FLineLog.clear();
  FLineLogOverflow = false;
  FFullNeeded = false;
  return true;
}

}  // namespace palimpa
