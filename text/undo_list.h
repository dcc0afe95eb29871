// Undo and redo lists of a text buffer: items that reverse one line change
// (or one block of lines changed at once), grouped into steps by marks.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "text/line_item.h"
#include "text/text_types.h"

namespace palimpa {

enum TKwEditAction : uint32_t {
  cEditActionChange = 0,         // a line's text was replaced
  cEditActionChangeEol = 1,      // a line's end was replaced
  cEditActionInsert = 2,         // LineCount lines were inserted at LineIndex
  cEditActionDelete = 3,         // LineCount lines were deleted at LineIndex
  cEditActionClearModified = 4,  // the unmodified mark
};

// Carets of one moment, shared by the items recorded while they held.
using TKwCaretSnapshot = std::shared_ptr<const TKwPointArray>;

struct TKwUndoItem {
  TKwEditAction Action = cEditActionChange;
  int32_t LineIndex = 0;
  std::string Text;                // old text, UTF-8 (change and single delete)
  TKwLineEnds LineEnd = cEndNone;  // old end (change, change of end, single delete)
  TKwCaretSnapshot Carets;         // may be empty (no carets)
  bool SoftMark = false;           // starts an undo step
  bool HardMark = false;           // belongs to an explicit group
  // Insert and delete of several lines at once: LineCount > 1; a delete keeps
  // the removed lines (texts and ends) in Lines, in line order.
  int32_t LineCount = 1;
  std::vector<TKwStringItem> Lines;

  TKwUndoItem() = default;
  TKwUndoItem(TKwEditAction action, int32_t lineIndex, std::string text, TKwLineEnds lineEnd, bool softMark,
              bool hardMark, TKwCaretSnapshot carets)
      : Action(action),
        LineIndex(lineIndex),
        Text(std::move(text)),
        LineEnd(lineEnd),
        Carets(std::move(carets)),
        SoftMark(softMark),
        HardMark(hardMark) {}
  // Whether it changes lines (not a mark).
  bool IsChange() const { return Action != cEditActionClearModified; }
};

class TKwUndoList {
 public:
  int32_t MaxCount = 5000;
  bool Locked = false;
  bool SoftMark = false;  // given to the next added item, then cleared
  bool HardMark = false;  // given to every added item while set

  int32_t Count() const { return static_cast<int32_t>(Items_.size()); }
  bool IsIndexValid(int32_t index) const { return index >= 0 && index < Count(); }
  // nullptr for an invalid index / an empty list.
  TKwUndoItem* GetItem(int32_t index) { return IsIndexValid(index) ? &Items_[index] : nullptr; }
  const TKwUndoItem* GetItem(int32_t index) const { return IsIndexValid(index) ? &Items_[index] : nullptr; }
  TKwUndoItem* Last() { return Items_.empty() ? nullptr : &Items_.back(); }
  const TKwUndoItem* Last() const { return Items_.empty() ? nullptr : &Items_.back(); }

  void Delete(int32_t index);
  void DeleteLast();
  void Clear();

  // Records one change, merging repeats and dropping an insert that a delete
  // of the same line cancels within one step; trims old steps beyond MaxCount.
  void Add(TKwEditAction action, int32_t lineIndex, std::string text, TKwLineEnds lineEnd, TKwCaretSnapshot carets);
  // Records a prepared item (a block of lines); the same marks and trimming.
  void AddItem(TKwUndoItem item);
  void AddUnmodifiedMark();
  void DeleteUnmodifiedMarks();

  // Takes the newest item out (the list must not be empty).
  TKwUndoItem PopLast();

 private:
  void Append(TKwUndoItem item);
  // Drops whole steps from the front while over MaxCount; never the newest step.
  void Trim();

  std::deque<TKwUndoItem> Items_;
  // Set when a trim found no step to drop; cleared when a new step starts.
  bool TrimBlocked_ = false;
};

}  // namespace palimpa
