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
// Unlocks a list on every way out of reversing an item.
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
    // Still locked: the clean-up is part of the reversal and goes to the
    // other list (recorded here it would be undone again, forever).
    RemoveUnneededFakeLines();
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
  while (true) {
    if (from.Count() == 0 || (from.Count() == 1 && !from.Last()->IsChange())) break;
    result = UndoOne(from, other, lastSet);
    if (result.UnmodifiedNext) Modified = false;
    if (result.Hard && other.Count() > 0) other.Last()->HardMark = true;
    if (!((result.Hard && result.PrevHard && !result.Soft) || (grouped && !result.Soft))) break;
  }
  if (result.Soft && grouped) other.SoftMark = true;
}

void TKwStrings::Undo(bool grouped) { UndoOrRedo(Undo_, Redo_, grouped); }

void TKwStrings::Redo(bool grouped) { UndoOrRedo(Redo_, Undo_, grouped); }

}  // namespace palimpa
