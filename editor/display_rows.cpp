// Keeping the wrap table current: building the rows of one line, rebuilding
// the whole table (its first lines at once, the rest in slices or when a
// lookup reaches them), and re-splitting only the lines that changed.
// Inserted and deleted lines shift the rows after them instead of forcing a
// rebuild.
#include "editor/display_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "editor/line_change_hub.h"
#include "editor/plain_ascii.h"
#include "editor/text_storage.h"
#include "platform/base/manual_timer.h"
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

// Lines built between two looks at the clock in a timed slice.
constexpr int32_t kLinesPerClockCheck = 1024;

enum TShortRow { cShortNone, cShortWhole, cShortRow };

// The one row of a visible line that needs no measuring: cut at a fold mark,
// wrapping off, or plain ASCII that fits; cShortWhole when that row holds the
// line whole and is short enough to be kept without its length. cShortNone
// when the line must be split.
TShortRow ShortRow(const TKwStringItem& AItem, int ALine, int AView, int AVisible, int AWrapColumn, int ATabSize,
                   TKwSynWrapItem& ARow) {
  const int foldFrom = AItem.FoldFrom(AView);
  if (foldFrom > 0) {
    ARow = {ALine, 1, std::min(AItem.Utf16Length(), foldFrom - 1), 0, cWrapItemCollapsed};
    return cShortRow;
  }
  // UTF-8 bytes are never fewer than UTF-16 units.
  const std::string_view utf8 = AItem.Text();
  const bool keepable = utf8.size() <= static_cast<size_t>(TKwSynWrapInfo::cWholeLineMaxLength);
  if (AWrapColumn < kMinWrapCells) {
    if (keepable) return cShortWhole;
    ARow = {ALine, 1, AItem.Utf16Length(), 0, cWrapItemFinal};
    return cShortRow;
  }
  const int n8 = static_cast<int>(utf8.size());
  const int cells = n8 <= AVisible && ExtraSpecialChars.empty() ? PlainAsciiCells(utf8, ATabSize) : -1;
  if (cells < 0 || cells > AWrapColumn) return cShortNone;
  ARow = {ALine, 1, n8, 0, cWrapItemFinal};
  return keepable ? cShortWhole : cShortRow;
}

}  // namespace

TKwDisplayRows::TKwDisplayRows(TKwEditModel& AModel, const TKwEditorOptions& AOptions, const TTimerFactory& ATimers)
    : FModel(AModel), FOptions(AOptions), FBuildTimer(ATimers ? ATimers() : std::make_unique<TManualTimer>()) {
  WrapInfo.OnCheckLineCollapsed = [this](int ALine) { return FModel.IsLineFolded(ALine); };
  WrapInfo.OnLineLength = [this](int32_t ALine) {
    const TKwStrings& s = FModel.GetStrings();
    return s.IsIndexValid(ALine) ? s.Item(ALine).Utf16Length() : 0;
  };
  WrapInfo.OnBuildRows = [this](int32_t AThroughLine) { BuildPending(AThroughLine, false); };
  FBuildTimer->SetEnabled(false);
  FBuildTimer->SetInterval(0);
  FBuildTimer->OnTimer = [this] { BuildSlice(); };
  Connect();
}

TKwDisplayRows::~TKwDisplayRows() = default;

void TKwDisplayRows::Connect() {
  FHubListener.Reset();
  FHub = TKwLineChangeHub::Attach(FModel.GetStrings());
  FHubListener = FHub->Subscribe([this](int32_t ALine, TKwLineChangeKind AKind) { OnLineChanged(ALine, AKind); });
  FLineLog.clear();
  FLineLogOverflow = true;
  FLogFirstLine = 0;
}

void TKwDisplayRows::OnLineChanged(int32_t ALine, TKwLineChangeKind AKind) {
  FLogFirstLine = AKind == cLineChangeAllCleared ? 0 : std::min(FLogFirstLine, std::max(ALine, 0));
  if (FLineLogOverflow) return;
  if (AKind == cLineChangeAllCleared || FLineLog.size() >= kMaxLoggedLineChanges) {
    FLineLog.clear();
    FLineLogOverflow = true;
    return;
  }
  FLineLog.push_back({ALine, AKind});
}

void TKwDisplayRows::NoteLinesRefolded(int32_t AFrom, int32_t ATo) {
  // Re-splitting costs in the lines listed; beyond this many, building the
  // rows from the first line on is cheaper.
  constexpr int32_t kRefoldedLinesLogged = 20000;
  WrapUpdateNeeded = true;
  if (AFrom > ATo) return;
  if (!FHub || !FHub->IsInstalledOn(FModel.GetStrings())) {
    // Without the log only a rebuild sees the new marks.
    FFullNeeded = true;
    return;
  }
  FLogFirstLine = std::min(FLogFirstLine, std::max(AFrom, 0));
  if (FLineLogOverflow) return;
  if (ATo - AFrom >= kRefoldedLinesLogged ||
      FLineLog.size() + static_cast<size_t>(ATo - AFrom + 1) > kMaxLoggedLineChanges) {
    FLineLog.clear();
    FLineLogOverflow = true;
    return;
  }
  for (int32_t line = AFrom; line <= ATo; ++line) FLineLog.push_back({line, cLineChangeEdited});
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
  switch (ShortRow(s.Item(ALine), ALine, view, V, WrapColumn, tabSize, row)) {
    case cShortWhole:
      AItems.push_back({ALine, 1, s.Item(ALine).Utf16Length(), 0, cWrapItemFinal});
      return;
    case cShortRow:
      AItems.push_back(row);
      return;
    case cShortNone:
      break;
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

void TKwDisplayRows::StartBuild(int AIndentMaximal, int AVisible) {
  FBuildIndentMaximal = AIndentMaximal;
  FBuildVisible = AVisible;
  WrapInfo.Clear();
  WrapInfo.SetCapacity(FModel.GetStrings().Count());
  WrapInfo.SetPendingFrom(0);
  BuildLines(FFirstBuildLines - 1, false);
  if (!WrapInfo.IsComplete()) FBuildTimer->SetEnabled(true);
}

void TKwDisplayRows::BuildLines(int32_t AThroughLine, bool ATimed) {
  int32_t line = WrapInfo.PendingFrom();
  if (line == INT32_MAX) return;
  const TKwStrings& s = FModel.GetStrings();
  const int view = FModel.EditorIndex;
  const int V = std::max(kMinWrapCells, FBuildVisible);
  const int tabSize = FOptions.OptTabSize();
  const int32_t count = s.Count();
  const int32_t last = std::min(AThroughLine, count - 1);
  const auto deadline = std::chrono::steady_clock::now() + kSliceBudget;
  const int32_t sliceEnd =
      ATimed ? static_cast<int32_t>(std::min<int64_t>(int64_t(line) + FSliceLines, INT32_MAX)) : INT32_MAX;
  std::vector<TKwSynWrapItem> rows;
  TKwSynWrapItem row;
  while (line <= last && line < sliceEnd) {
    const int32_t stop = std::min({last + 1, sliceEnd, line + kLinesPerClockCheck});
    for (; line < stop; ++line) {
      const TKwStringItem& item = s.Item(line);
      if (item.Hidden(view)) continue;
      switch (ShortRow(item, line, view, V, WrapColumn, tabSize, row)) {
        case cShortWhole:
          WrapInfo.AddWholeLine(line);
          break;
        case cShortRow:
          WrapInfo.Add(row);
          break;
        case cShortNone:
          BuildWrapItemsForLine(line, FBuildIndentMaximal, FBuildVisible, rows);
          for (const TKwSynWrapItem& r : rows) WrapInfo.Add(r);
          break;
      }
    }
    WrapInfo.SetPendingFrom(line);
    if (ATimed && std::chrono::steady_clock::now() >= deadline) break;
  }
  if (line < count) return;
  WrapInfo.SetPendingFrom(INT32_MAX);
  FBuildTimer->SetEnabled(false);
}

void TKwDisplayRows::BuildPending(int32_t AThroughLine, bool ATimed) {
  if (FBuilding) return;
  const bool wasComplete = WrapInfo.IsComplete();
  {
    FBuilding = true;
    struct TReset {
      bool& Flag;
      ~TReset() { Flag = false; }
    } reset{FBuilding};
    // Rows built from the text as it is now must not meet rows that still
    // wait for the edits before them.
    if (ChangesPending()) {
      WrapUpdateNeeded = true;
      Refresh(LastVisibleColumns);
    }
    BuildLines(AThroughLine, ATimed);
  }
  if (!wasComplete && WrapInfo.IsComplete() && OnRowsComplete) OnRowsComplete();
}

void TKwDisplayRows::BuildSlice() {
  FBuildTimer->SetEnabled(false);
  try {
    BuildPending(INT32_MAX, true);
  } catch (...) {
    // Nothing above a timer tick could hear of it: the table is built again
    // at the next update instead (which reports what goes wrong then).
    WrapInfo.Clear();
    SetFullRebuildNeeded();
    return;
  }
  // Control goes back to the message loop; the next slice follows when idle.
  if (!WrapInfo.IsComplete()) FBuildTimer->SetEnabled(true);
}

int64_t TKwDisplayRows::EstimatedRowCount() const {
  const int64_t built = WrapInfo.BuiltCount();
  if (WrapInfo.IsComplete()) return built;
  const int64_t done = WrapInfo.PendingFrom();
  const int64_t left = std::max<int64_t>(0, int64_t(FModel.GetStrings().Count()) - done);
  return built + (done > 0 ? left * built / done : left);
}

void TKwDisplayRows::RebuildWhole(int AIndentMaximal, int AVisible) {
  // A small table is compared with the one before, to tell from which line
  // on its rows moved; a big one counts as moved wholly.
  constexpr int kComparedRows = 4096;
  const bool compare = WrapInfo.IsComplete() && WrapInfo.BuiltCount() <= kComparedRows;
  std::vector<std::pair<int32_t, int32_t>> before;
  if (compare) {
    before.reserve(static_cast<size_t>(WrapInfo.BuiltCount()));
    for (int i = 0; i < WrapInfo.BuiltCount(); ++i) {
      const TKwSynWrapItem r = WrapInfo.Items(i);
      before.emplace_back(r.NLineIndex, r.NCharIndex);
    }
  }
  StartBuild(AIndentMaximal, AVisible);
  FRowsBuilt = WrapInfo.BuiltCount();
  if (!compare || !WrapInfo.IsComplete()) {
    NoteMoved(0);
    return;
  }
  const int n = std::min(WrapInfo.BuiltCount(), static_cast<int>(before.size()));
  for (int i = 0; i < n; ++i) {
    const TKwSynWrapItem r = WrapInfo.Items(i);
    if (r.NLineIndex != before[i].first || r.NCharIndex != before[i].second) {
      NoteMoved(std::min(r.NLineIndex, before[i].first));
      return;
    }
  }
  if (WrapInfo.BuiltCount() != static_cast<int>(before.size())) NoteMoved(n > 0 ? WrapInfo.LineOfRow(n - 1) : 0);
}

void TKwDisplayRows::RewrapLines(std::vector<int>& ALines, int AIndentMaximal, int AVisible) {
  const TKwStrings& s = FModel.GetStrings();
  std::sort(ALines.begin(), ALines.end());
  ALines.erase(std::unique(ALines.begin(), ALines.end()), ALines.end());
  // Lines not built yet get their rows when they are.
  const int32_t pending = WrapInfo.PendingFrom();
  std::erase_if(ALines, [&](int ALine) { return !s.IsIndexValid(ALine) || ALine >= pending; });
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

// Replays the logged line changes on the table: added lines come in without
// rows and shift the lines below, deleted lines go with their rows; every
// line touched is re-split at the end with its final index. Changes to lines
// not built yet only move the mark of the pending lines.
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
    const bool built = ch.Line < WrapInfo.PendingFrom();
    if (ch.Kind == cLineChangeEdited) {
      if (built) dirty.push_back(ch.Line);
    } else if (ch.Kind == cLineChangeAdded) {
      WrapInfo.InsertLines(ch.Line, 1);
      for (int& d : dirty)
        if (d >= ch.Line) ++d;
      if (built) {
        NoteMoved(ch.Line);
        dirty.push_back(ch.Line);
      }
    } else if (ch.Kind == cLineChangeDeleted) {
      WrapInfo.DeleteLines(ch.Line, 1);
      std::erase(dirty, ch.Line);
      for (int& d : dirty)
        if (d > ch.Line) --d;
      if (built) NoteMoved(ch.Line);
    }
  }
  RewrapLines(dirty, AIndentMaximal, AVisible);
}

bool TKwDisplayRows::ChangesPending() const {
  const TKwStrings& s = FModel.GetStrings();
  const bool hubOk = FHub && FHub->IsInstalledOn(s);
  return WrapUpdateNeeded || FFullNeeded ||
         (hubOk ? FLineLogOverflow || !FLineLog.empty() : s.ChangedLinesOverflow || !s.ChangedLines.empty());
}

bool TKwDisplayRows::Update(int AVisibleColumns) {
  if (!FUnreported) FFirstMovedLine = INT32_MAX;
  Refresh(AVisibleColumns);
  const bool changed = FUnreported;
  FUnreported = false;
  return changed;
}

void TKwDisplayRows::Refresh(int AVisibleColumns) {
  TKwStrings& s = FModel.GetStrings();
  const int V = AVisibleColumns;
  const int indentMaximal = std::max(2, V - 20);
  const bool hubOk = FHub && FHub->IsInstalledOn(s);
  // Rows hold at most V characters and indent at most V - 20 cells, so a
  // margin wider than the view also wraps at the view (line numbers gaining
  // a digit narrow it without any resize). With wrapping off V changes
  // nothing.
  if (FOptions.OptWrapMode() != cWrapOff && V != LastVisibleColumns) FFullNeeded = WrapUpdateNeeded = true;
  // Text changed without anyone asking for a re-wrap still gets one.
  if (!WrapUpdateNeeded && hubOk && (FLineLogOverflow || !FLineLog.empty())) WrapUpdateNeeded = true;
  if (!WrapUpdateNeeded) return;
  WrapUpdateNeeded = false;
  LastVisibleColumns = V;
  const bool wasBuilding = FBuilding;
  FBuilding = true;
  struct TRestore {
    bool& Flag;
    bool Value;
    ~TRestore() { Flag = Value; }
  } restore{FBuilding, wasBuilding};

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
  FUnreported = true;
  const bool partialAllowed = !FFullNeeded && WrapInfo.BuiltCount() > 0 && s.Count() > kPartialWrapMinLines;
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
  } else if (partialAllowed && hubOk && FLogFirstLine > 0 && FLogFirstLine < INT32_MAX) {
    // Too many changes to replay (a big paste, or its undo), but the lines
    // before the first of them are as they were: their rows stay, and the
    // rows from there on are built again as a new build's are.
    NoteMoved(FLogFirstLine);
    WrapInfo.RebuildFrom(FLogFirstLine);
    if (!WrapInfo.IsComplete()) FBuildTimer->SetEnabled(true);
  } else {
    RebuildWhole(indentMaximal, V);
  }
  s.ChangedLines.clear();
  s.ChangedLinesOverflow = false;
  FLineLog.clear();
  FLineLogOverflow = false;
  FLogFirstLine = INT32_MAX;
  FFullNeeded = false;
}

}  // namespace palimpa
