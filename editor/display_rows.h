// The editor's map from lines to display rows: keeps the wrap table current
// for one view. It builds the rows of a line, rebuilds the whole table, or
// re-splits only the lines that the buffer reported as changed (inserted and
// deleted lines shift the rows after them instead of forcing a rebuild).
// Lines this view folds away have no rows.
//
// A rebuild builds the rows of the first lines at once; the rest come in
// slices on a timer, and a lookup that reaches lines not built yet has them
// built first (up to what it needs), so the table answers as a whole one
// would while a big document opens in the time of its first screen.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/edit_model.h"
#include "editor/editor_options.h"
#include "editor/multicast.h"
#include "editor/wrap_info.h"
#include "platform/base/timer.h"

namespace palimpa {

class TKwLineChangeHub;

class TKwDisplayRows {
 public:
  // The slices run on a timer of ATimers (without one, on a timer that only
  // fires when driven by hand).
  TKwDisplayRows(TKwEditModel& AModel, const TKwEditorOptions& AOptions, const TTimerFactory& ATimers = {});
  ~TKwDisplayRows();
  TKwDisplayRows(const TKwDisplayRows&) = delete;
  TKwDisplayRows& operator=(const TKwDisplayRows&) = delete;

  TKwSynWrapInfo WrapInfo;
  // The table must be brought up to date before the next paint.
  bool WrapUpdateNeeded = true;
  // Wrap width in columns, from OptWrapMode (0 while wrapping is off).
  int WrapColumn = 80;
  // The visible columns the table was last built for.
  int LastVisibleColumns = 0;

  // Listens to the line changes of the buffer in use; again after the model
  // switched buffers (the table is then rebuilt wholly).
  void Connect();

  // Brings the table up to date for a text area AVisibleColumns cells
  // wide; true when it changed since the last call (caches keyed by rows are
  // stale then). Rows added for lines not built before change no row.
  bool Update(int AVisibleColumns);
  // The number of rows: exact once the table is whole, until then the rows
  // built and the lines left at the rows per line so far.
  int64_t EstimatedRowCount() const;
  // Raised when the last slice of a build is in (the scroll range is exact
  // from then on).
  std::function<void()> OnRowsComplete;
  // The timer of the slices; a slice stops after ALines lines (or its time
  // budget). Tests drive and tune them.
  TTimer& BuildTimer() { return *FBuildTimer; }
  void SetSliceLines(int32_t ALines) { FSliceLines = ALines; }
  void SetFirstBuildLines(int32_t ALines) { FFirstBuildLines = ALines; }
  void BuildWrapItemsForLine(int ALine, int AIndentMaximal, int AVisibleColumns,
                             std::vector<TKwSynWrapItem>& AItems) const;
  // Rebuilds the whole table at the next update even when only text changed
  // (options, folding).
  void SetFullRebuildNeeded() {
    FFullNeeded = true;
    WrapUpdateNeeded = true;
  }
  // Folding changed the marks of lines AFrom..ATo in this view: their rows
  // are built again at the next update (a long span, like folding all,
  // rebuilds the rows from its first line on).
  void NoteLinesRefolded(int32_t AFrom, int32_t ATo);
  // How many rows the last update built (a full rebuild counts every row).
  int RowsBuiltLastUpdate() const { return FRowsBuilt; }
  // The first line whose rows moved in what the last update reported (lines
  // added or deleted, a line gaining or losing rows, a rebuild: 0);
  // INT32_MAX when every row kept its place.
  int32_t FirstMovedLine() const { return FFirstMovedLine; }

 private:
  // Line-change log of this view, filled from the buffer's notifications.
  struct TLineChange {
    int32_t Line;
    TKwLineChangeKind Kind;
  };
  // More logged changes than this rebuild the whole table (cheaper then).
  // Room for one in-place edit on each line of a column of many carets
  // (8 bytes an entry, 1 MB at most).
  static constexpr size_t kMaxLoggedLineChanges = 1 << 17;
  // A rebuild builds this many lines at once (a small document is whole
  // then); a background slice gives control back after its time budget.
  static constexpr int32_t kFirstBuildLines = 16384;
  static constexpr std::chrono::microseconds kSliceBudget{4000};

  void OnLineChanged(int32_t ALine, TKwLineChangeKind AKind);
  // The work of Update; AVisibleColumns is the width the rows are for.
  void Refresh(int AVisibleColumns);
  void ApplyLoggedLineChanges(int AIndentMaximal, int AVisible);
  void RebuildWhole(int AIndentMaximal, int AVisible);
  void RewrapLines(std::vector<int>& ALines, int AIndentMaximal, int AVisible);
  void NoteMoved(int32_t ALine) { FFirstMovedLine = std::min(FFirstMovedLine, ALine); }
  // Whether the text changed (or a rebuild was asked for) since the rows
  // were last brought up to date.
  bool ChangesPending() const;
  // Building: the table cleared and its first lines built, the rest left
  // pending; the pending lines built through AThroughLine, or for one time
  // slice (ATimed); the same for the lookups and the timer, first bringing
  // the rows built so far up to date with the text.
  void StartBuild(int AIndentMaximal, int AVisible);
  void BuildLines(int32_t AThroughLine, bool ATimed);
  void BuildPending(int32_t AThroughLine, bool ATimed);
  void BuildSlice();

  TKwEditModel& FModel;
  const TKwEditorOptions& FOptions;
  std::shared_ptr<TKwLineChangeHub> FHub;
  TKwSubscription FHubListener;
  std::vector<TLineChange> FLineLog;
  bool FLineLogOverflow = true;
  // The first line any change since the last update touched, kept past an
  // overflow of the log (0: unknown, INT32_MAX: none).
  int32_t FLogFirstLine = 0;
  bool FFullNeeded = true;
  int FRowsBuilt = 0;
  int32_t FFirstMovedLine = 0;
  bool FUnreported = false;  // the table changed since Update last said so
  bool FBuilding = false;    // the table is being changed: lookups build nothing
  // What the rows being built are for.
  int FBuildIndentMaximal = 0, FBuildVisible = 0;
  std::unique_ptr<TTimer> FBuildTimer;
  int32_t FSliceLines = INT32_MAX;
  int32_t FFirstBuildLines = kFirstBuildLines;
};

}  // namespace palimpa
