// Undo and redo of a text buffer: groups, marks and reversing items.
#include <stdexcept>
#include <vector>

#include "text/line_store.h"

namespace palimpa {

void TKwStrings::ClearUndo(bool locked) {
  Undo_.Clear();
  Redo_.Clear();
  Undo_.Locked = locked;
  Redo_.Locked = locked;
  ChangedLines.clear();
  ChangedLinesOverflow = false;
}

void TKwStrings::BeginUndoGroup() {
  if (UndoGroupLevel == 0) {
    Undo_.SoftMark = true;
    SharedCarets_.reset();
    ShareCarets_ = true;
  }
  ++UndoGroupLevel;
  Undo_.HardMark = true;
}

void TKwStrings::EndUndoGroup() {
  UndoGroupLevel = std::max(0, UndoGroupLevel - 1);
  if (UndoGroupLevel == 0) {
    Undo_.HardMark = false;
    ShareCarets_ = false;
    SharedCarets_.reset();
  }
}

namespace {
// Locks the list an item comes from while it is reversed, and unlocks it on
// every way out.
struct LockWhileApplying {
  explicit LockWhileApplying(TKwUndoList& list) : List(list) { List.Locked = true; }
  ~LockWhileApplying() { List.Locked = false; }
  TKwUndoList& List;
};
}  // namespace

TKwStrings::UndoResult TKwStrings::UndoOne(TKwUndoList& from, TKwUndoList& other, TKwCaretSnapshot& lastSet) {
  UndoResult result;
  if (ReadOnly || from.Count() == 0) return result;
  const TKwUndoItem* top = from.Last();
  result.Soft = top->SoftMark;
  result.Hard = top->HardMark;
  if (from.Count() >= 2) {
    const TKwUndoItem* below = from.GetItem(from.Count() - 2);
    result.PrevHard = below->HardMark;
    result.UnmodifiedNext = below->Action == cEditActionClearModified;
  }
  if (from.Count() == 1 && !top->IsChange()) return result;

  TKwUndoItem item = from.PopLast();
  {
    LockWhileApplying lock(from);
    const int32_t index = item.LineIndex;
    switch (item.Action) {
      case cEditActionChange:
        // Indexes out of range (history cut by trimming) are skipped.
        if (IsIndexValid(index)) SetLineText(index, std::move(item.Text));
        break;
      case cEditActionChangeEol:
        if (IsIndexValid(index)) SetLineEnd(index, item.LineEnd);
        break;
      case cEditActionInsert:
        if (IsIndexValid(index)) {
          if (item.LineCount > 1)
            DeleteLines(index, item.LineCount, true);
          else
            DeleteLine(index, true);
        }
        break;
      case cEditActionDelete:
        if (item.LineCount > 1) {
          for (auto& line : item.Lines) line.ResetMarks();
          InsertItems(std::min(index, Count()), std::move(item.Lines));
        } else {
          InsertItemRaw(std::min(index, Count()), TKwStringItem(item.Text, item.LineEnd));
        }
        break;
      case cEditActionClearModified:
        other.AddUnmodifiedMark();
        return result;
      default:
        throw std::runtime_error("Unknown undo action");
    }
    // Items of one step share their snapshot: setting it once is enough.
    if (item.Carets && item.Carets != lastSet) {
      lastSet = item.Carets;
      if (OnCaretsSet) OnCaretsSet(*item.Carets);
    }
    result.Applied = true;
  }
  return result;
}

TKwStrings::UndoResult TKwStrings::TopResult(const TKwUndoList& from) {
  UndoResult result;
  const TKwUndoItem* top = from.Last();
  result.Soft = top->SoftMark;
  result.Hard = top->HardMark;
  if (const TKwUndoItem* below = from.GetItem(from.Count() - 2)) {
    result.PrevHard = below->HardMark;
    result.UnmodifiedNext = below->Action == cEditActionClearModified;
  }
  return result;
}

TKwStrings::UndoRun TKwStrings::FindUndoRun(const TKwUndoList& from, bool grouped,
                                            const TKwCaretSnapshot& lastSet) const {
  UndoRun run;
  const TKwUndoItem* top = from.Last();
  if (ReadOnly || top == nullptr || top->LineCount != 1) return run;
  // Reversing an insert deletes a line, reversing a delete inserts one.
  run.Deletes = top->Action == cEditActionInsert;
  if (!run.Deletes && (top->Action != cEditActionDelete || OneLine)) return run;
  // Each single delete adds the fake line when the text needs one: a run
  // only goes where none is needed and its deletes never take the last line.
  if (run.Deletes && NeedsFakeLine()) return run;
  int32_t count = Count();
  for (int32_t pos = from.Count() - 1; pos >= 0; --pos) {
    const TKwUndoItem& item = *from.GetItem(pos);
    // Only items that set no carets: the carets are set by the first item.
    if (item.Action != top->Action || item.LineCount != 1 || (item.Carets && item.Carets != lastSet)) break;
    const int32_t index = item.LineIndex;
    if (index < 0 || (run.Deletes ? index >= count - 1 : index > count)) break;
    if (run.Count > 0) {
      const int32_t prev = from.GetItem(pos + 1)->LineIndex;
      // Deletes at the same index take lines that followed each other;
      // inserts at the same index land above the one before.
      const bool up = run.Deletes ? index >= prev : index > prev;
      if (run.Count == 1)
        run.Ascending = up;
      else if (up != run.Ascending)
        break;
    }
    ++run.Count;
    count += run.Deletes ? -1 : 1;
    const TKwUndoItem* below = from.GetItem(pos - 1);
    UndoResult r;
    r.Soft = item.SoftMark;
    r.Hard = item.HardMark;
    r.PrevHard = below && below->HardMark;
    if (!GoesOn(r, grouped)) break;
  }
  return run;
}

TKwStrings::UndoResult TKwStrings::UndoRunOfLines(TKwUndoList& from, const UndoRun& run,
                                                  const std::function<void(const UndoResult&)>& afterItem) {
  LockWhileApplying lock(from);
  const size_t n = run.Count;
  std::vector<UndoResult> results(n);
  std::vector<TKwUndoItem> items;
  items.reserve(n);
  for (size_t j = 0; j < n; ++j) {
    results[j] = TopResult(from);
    results[j].Applied = true;
    items.push_back(from.PopLast());
  }
  // Where item j's line stands in the text before the run (deletes) or
  // after it (inserts): the items before it in the run moved it when they
  // went to lines at or above its own.
  std::vector<size_t> at(n);
  for (size_t j = 0; j < n; ++j) {
    const size_t index = static_cast<size_t>(items[j].LineIndex);
    if (run.Deletes)
      at[j] = run.Ascending ? index + j : index;
    else
      at[j] = run.Ascending ? index : index + (n - 1 - j);
  }
  if (run.Deletes) {
    for (size_t j = 0; j < n; ++j) {
      const TKwStringItem& line = Lines_[at[j]];
      const int32_t index = items[j].LineIndex;
      RecordChange(cEditActionDelete, index, line.Text(), line.LineEnd());
      if (OnLineLengthChange) LengthChange(index, -line.Utf16Length());
      Notify(index, cLineChangeDeleted);
      afterItem(results[j]);
    }
    std::vector<TKwLineRange> ranges(n);
    for (size_t j = 0; j < n; ++j) ranges[run.Ascending ? j : n - 1 - j] = {static_cast<int32_t>(at[j]), 1};
    RemoveLineRanges(ranges, n);
  } else {
    std::vector<TKwStringItem> lines;
    std::vector<size_t> places;
    lines.reserve(n);
    places.reserve(n);
    for (size_t k = 0; k < n; ++k) {
      const size_t j = run.Ascending ? k : n - 1 - k;
      lines.emplace_back(items[j].Text, items[j].LineEnd);
      places.push_back(at[j]);
    }
    PlaceLines(places, lines);
    for (size_t j = 0; j < n; ++j) {
      RecordInsertedLine(items[j].LineIndex, OnLineLengthChange ? Lines_[at[j]].Utf16Length() : 0);
      afterItem(results[j]);
    }
  }
  return results[n - 1];
}

void TKwStrings::UndoOrRedo(TKwUndoList& from, TKwUndoList& other, bool grouped) {
  // The reverse items of one call share one caret snapshot: the carets as
  // they stood before the call.
  const bool wasSharing = ShareCarets_;
  TKwCaretSnapshot savedShared = SharedCarets_;
  ShareCarets_ = true;
  SharedCarets_.reset();
  // Whatever this call records in the other list is one unit there: its
  // first item starts a step and every item carries the hard mark, so one
  // call the other way takes all of it back. (Reversing one item may record
  // several: a deleted line and the fake line put back after it.)
  const bool otherHard = other.HardMark;
  other.SoftMark = true;
  other.HardMark = true;
  struct Restore {
    TKwStrings& S;
    bool Sharing;
    TKwCaretSnapshot Shared;
    TKwUndoList& Other;
    bool OtherHard;
    ~Restore() {
      S.ShareCarets_ = Sharing;
      S.SharedCarets_ = std::move(Shared);
      Other.HardMark = OtherHard;
    }
  } restore{*this, wasSharing, std::move(savedShared), other, otherHard};

  TKwCaretSnapshot lastSet;
  UndoResult result;
  bool applied = false;
  const auto afterItem = [&](const UndoResult& r) {
    applied = applied || r.Applied;
    if (r.UnmodifiedNext) Modified = false;
    if (r.Hard && other.Count() > 0) other.Last()->HardMark = true;
  };
  while (true) {
    if (from.Count() == 0 || (from.Count() == 1 && !from.Last()->IsChange())) break;
    // Many carets leave long runs of single-line inserts or deletes: those
    // are reversed in one pass over the lines.
    const UndoRun run = FindUndoRun(from, grouped, lastSet);
    if (run.Count >= 2) {
      result = UndoRunOfLines(from, run, afterItem);
    } else {
      result = UndoOne(from, other, lastSet);
      afterItem(result);
    }
    if (!GoesOn(result, grouped)) break;
  }
  if (applied) {
    // The fake-line clean-up runs once, after the whole run of items: between
    // two items of a group the text may lack its final state (a line end put
    // back after the fake line that needs it), and a clean-up there would
    // take away a line the next item relies on. Recorded with the list still
    // locked, it goes to the other list as part of this call's unit.
    LockWhileApplying lock(from);
    RemoveUnneededFakeLines();
    if (result.UnmodifiedNext) Modified = false;  // still the saved text
  }
  if (result.Soft && grouped) other.SoftMark = true;
}

void TKwStrings::Undo(bool grouped) { UndoOrRedo(Undo_, Redo_, grouped); }

void TKwStrings::Redo(bool grouped) { UndoOrRedo(Redo_, Undo_, grouped); }

}  // namespace palimpa
