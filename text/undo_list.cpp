// Undo list upkeep: adding with the merge rules, marks and step trimming.
#include "text/undo_list.h"

namespace palimpa {

void TKwUndoList::Delete(int32_t index) {
  if (IsIndexValid(index)) Items_.erase(Items_.begin() + index);
}

void TKwUndoList::DeleteLast() {
  if (!Items_.empty()) Items_.pop_back();
}

void TKwUndoList::Clear() {
  while (!Items_.empty()) Items_.pop_back();
  TrimBlocked_ = false;
}

void TKwUndoList::Add(TKwEditAction action, int32_t lineIndex, std::string text, TKwLineEnds lineEnd,
                      TKwCaretSnapshot carets) {
  if (Locked) return;
  // Neither rule reaches back across a step start: the new item opens the
  // next step, and merging it into the one before would leave an undo of
  // this step that cannot bring its text back.
  if (!Items_.empty() && !SoftMark) {
    const TKwUndoItem& last = Items_.back();
    if ((action == cEditActionChange || action == cEditActionChangeEol) && last.Action == action &&
        last.LineIndex == lineIndex && last.LineCount == 1 && last.Text == text)
      return;
    // Only inside one step: a delete that starts a new step keeps its item,
    // or undoing that step alone would leave the older one short of its line.
    if (action == cEditActionDelete && !SoftMark && last.Action == cEditActionInsert && last.LineIndex == lineIndex &&
        last.LineCount == 1) {
      if (last.SoftMark) SoftMark = true;  // the step still starts with its next item
      Items_.pop_back();
      return;
    }
  }
  Append(TKwUndoItem(action, lineIndex, std::move(text), lineEnd, false, false, std::move(carets)));
}

void TKwUndoList::AddItem(TKwUndoItem item) {
  if (Locked) return;
  Append(std::move(item));
}

void TKwUndoList::Append(TKwUndoItem item) {
  item.SoftMark = SoftMark;
  item.HardMark = HardMark;
  SoftMark = false;
  if (item.SoftMark) TrimBlocked_ = false;
  Items_.push_back(std::move(item));
  Trim();
}

void TKwUndoList::Trim() {
  // A step runs from an item with a soft mark up to the next one. Dropping
  // part of a step would leave an undo that cannot bring its text back.
  while (Count() > MaxCount && MaxCount >= 0 && !TrimBlocked_) {
    size_t next = 1;
    while (next < Items_.size() && !Items_[next].SoftMark) ++next;
    if (next >= Items_.size()) {
      TrimBlocked_ = true;  // only the newest step is left
      return;
    }
    Items_.erase(Items_.begin(), Items_.begin() + static_cast<std::ptrdiff_t>(next));
  }
}

void TKwUndoList::AddUnmodifiedMark() {
  if (!Items_.empty() && Items_.back().Action == cEditActionClearModified) return;
  Items_.push_back(TKwUndoItem(cEditActionClearModified, 0, {}, cEndNone, false, false, {}));
}

void TKwUndoList::DeleteUnmodifiedMarks() {
  std::erase_if(Items_, [](const TKwUndoItem& i) { return i.Action == cEditActionClearModified; });
}

TKwUndoItem TKwUndoList::PopLast() {
  TKwUndoItem item = std::move(Items_.back());
  Items_.pop_back();
  return item;
}

}  // namespace palimpa
