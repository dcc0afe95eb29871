// The editor's map from lines to display rows: keeps the wrap table current
// for one view. It builds the rows of a line, rebuilds the whole table, or
// re-splits only the lines that the buffer reported as changed (inserted and
// deleted lines shift the rows after them instead of forcing a rebuild).
// Lines this view folds away have no rows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/edit_model.h"
#include "editor/editor_options.h"
#include "editor/multicast.h"
#include "editor/wrap_info.h"

namespace palimpa {

class TKwLineChangeHub;

class TKwDisplayRows {
 public:
  TKwDisplayRows(TKwEditModel& AModel, const TKwEditorOptions& AOptions);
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
  // wide; true when it changed (caches keyed by rows are stale then).
  bool Update(int AVisibleColumns);
  void BuildWrapItemsForLine(int ALine, int AIndentMaximal, int AVisibleColumns,
                             std::vector<TKwSynWrapItem>& AItems) const;
  // Rebuilds the whole table at the next update even when only text changed
  // (options, folding).
  void SetFullRebuildNeeded() {
    FFullNeeded = true;
    WrapUpdateNeeded = true;
  }
  // How many rows the last update built (a full rebuild counts every row).
  int RowsBuiltLastUpdate() const { return FRowsBuilt; }
  // The first line whose rows moved in the last update (lines added or
  // deleted, a line gaining or losing rows, a rebuild: 0); INT32_MAX when
  // every row kept its place.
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

  void OnLineChanged(int32_t ALine, TKwLineChangeKind AKind);
  void ApplyLoggedLineChanges(int AIndentMaximal, int AVisible);
  void RebuildWhole(int AIndentMaximal, int AVisible);
  void RewrapLines(std::vector<int>& ALines, int AIndentMaximal, int AVisible);
  void NoteMoved(int32_t ALine) { FFirstMovedLine = std::min(FFirstMovedLine, ALine); }

  TKwEditModel& FModel;
  const TKwEditorOptions& FOptions;
  std::shared_ptr<TKwLineChangeHub> FHub;
  TKwSubscription FHubListener;
  std::vector<TLineChange> FLineLog;
  bool FLineLogOverflow = true;
  bool FFullNeeded = true;
  int FRowsBuilt = 0;
  int32_t FFirstMovedLine = 0;
};

}  // namespace palimpa
