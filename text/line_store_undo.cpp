// Undo and redo of a text buffer: groups, marks and reversing items.
#include <stdexcept>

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
// every way out. An item of an explicit group may record several reverse
// items (a deleted line and the fake line put back after it): all of them
// join the group in the other list, so that one ungrouped call brings the
// whole group back again.
struct LockWhileApplying {
  LockWhileApplying(TKwUndoList& list, TKwUndoList& other, bool hard)
      : List(list), Other(other), OtherHard(other.HardMark) {
    List.Locked = true;
    if (hard) Other.HardMark = true;
  }
  ~LockWhileApplying() {
    List.Locked = false;
    Other.HardMark = OtherHard;
  }
  TKwUndoList& List;
  TKwUndoList& Other;
  bool OtherHard;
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
    LockWhileApplying lock(from, other, result.Hard);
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

void TKwStrings::UndoOrRedo(TKwUndoList& from, TKwUndoList& other, bool grouped) {
  // The reverse items of one call share one caret snapshot: the carets as
  // they stood before the call.
  const bool wasSharing = ShareCarets_;
  TKwCaretSnapshot savedShared = SharedCarets_;
  ShareCarets_ = true;
  SharedCarets_.reset();
  struct Restore {
    TKwStrings& S;
    bool Sharing;
    TKwCaretSnapshot Shared;
    ~Restore() {
      S.ShareCarets_ = Sharing;
      S.SharedCarets_ = std::move(Shared);
    }
  } restore{*this, wasSharing, std::move(savedShared)};

  TKwCaretSnapshot lastSet;
  UndoResult result;
  bool applied = false;
  while (true) {
    if (from.Count() == 0 || (from.Count() == 1 && !from.Last()->IsChange())) break;
    result = UndoOne(from, other, lastSet);
    applied = applied || result.Applied;
    if (result.UnmodifiedNext) Modified = false;
    if (result.Hard && other.Count() > 0) other.Last()->HardMark = true;
    if (!((result.Hard && result.PrevHard && !result.Soft) || (grouped && !result.Soft))) break;
  }
  if (applied) {
    // The fake-line clean-up runs once, after the whole run of items: between
    // two items of a group the text may lack its final state (a line end put
    // back after the fake line that needs it), and a clean-up there would
    // take away a line the next item relies on. Recorded with the list still
    // locked, it goes to the other list, chained to the run when that was
    // an explicit group.
    LockWhileApplying lock(from, other, result.Hard);
    RemoveUnneededFakeLines();
    if (result.UnmodifiedNext) Modified = false;  // still the saved text
  }
  if (result.Soft && grouped) other.SoftMark = true;
}

void TKwStrings::Undo(bool grouped) { UndoOrRedo(Undo_, Redo_, grouped); }

void TKwStrings::Redo(bool grouped) { UndoOrRedo(Redo_, Undo_, grouped); }

}  // namespace palimpa
