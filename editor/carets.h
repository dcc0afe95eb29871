// The caret list of an editor: caret items (position, optional anchor, pixel
// coordinates) kept sorted by position, with overlapping carets joined, and the
// position procedures that the editor's commands share.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "editor/text_storage.h"

namespace palimpa {

// True when (X1, Y1) lies before (X2, Y2), or equals it when AAllowEqual.
bool IsPosSorted(int X1, int Y1, int X2, int Y2, bool AAllowEqual);

// The later (AMax) or earlier of two positions; on a tie AMax gives the
// second, otherwise the first.
void MinMaxPos(int X1, int Y1, int X2, int Y2, bool AMax, int& X, int& Y);

// 0 when (X, Y) is before (X1, Y1), 1 when inside [start, end), else 2.
int GetPosRelativeToRange(int X, int Y, int X1, int Y1, int X2, int Y2);

class TKwCaretItem {
 public:
  int32_t PosX = 0;
  int32_t PosY = 0;
  // Anchor of the selection; both -1 when there is none. An anchor equal to
  // the position is no selection either.
  int32_t EndX = 0;
  int32_t EndY = 0;
  // Pixel position kept by the editor; -1, -1 while the caret is folded away.
  int32_t CoordX = 0;
  int32_t CoordY = 0;
  // Remembered pixel column for vertical moves; 0 = none.
  int32_t SavedX = 0;

  bool HasAnchor() const { return EndX >= 0 && EndY >= 0; }
  bool IsSelection() const { return HasAnchor() && !(EndX == PosX && EndY == PosY); }

  // Position and anchor in text order. Without a selection ASelected is false
  // and the values come back as stored (position first).
  void GetRange(int& X1, int& Y1, int& X2, int& Y2, bool& ASelected) const;

  // First and last line of the selection; a selection ending at column 0 of a
  // later line leaves that line out. Without selection: the caret's line when
  // AAllowNoSelection, else -1, -1.
  void GetSelLines(int& AFrom, int& ATo, bool AAllowNoSelection) const;

  // Extends the selection to (AX, AY), taking the current position as the
  // anchor when there is none yet.
  void SelectToPoint(int AX, int AY);
};

class TKwCarets {
 public:
  // When false, Add to a non-empty list is ignored.
  bool ManyAllowed = true;
  // When true, every added caret goes to line 0.
  bool OneLine = false;
  std::function<void(TKwCarets&)> OnCaretChanged;

  int Count() const { return static_cast<int>(FList.size()); }
  bool IsIndexValid(int N) const { return N >= 0 && N < Count(); }
  // Null for an invalid index. Pointers stay valid until the list changes.
  TKwCaretItem* Items(int N) { return IsIndexValid(N) ? &FList[N] : nullptr; }
  const TKwCaretItem* Items(int N) const { return IsIndexValid(N) ? &FList[N] : nullptr; }

  void Clear() { FList.clear(); }
  void Delete(int N);
  // Deletes every caret on the same line as the caret before it (in the
  // list's order), in one pass; one change notice when any went.
  void DeleteOnSameLines();
  void Add(int APosX, int APosY, int AEndX = -1, int AEndY = -1);
  // Sorts by position and joins coinciding and overlapping carets.
  void Sort();
  void Assign(const TKwCarets& AOther);

  // The lookups below expect the order that Sort leaves.
  int IndexOfPosXY(int AX, int AY, bool AUseEndXY = false) const;
  int IndexOfFirstFromLine(int ALine) const;
  int IndexOfLeftRight(bool ALeft) const;
  bool IsLineListed(int ALine) const;
  bool IsSelection() const;
  bool IsPosSelected(int AX, int AY) const;
  // The caret whose selection [start, end) holds the position; -1 if none.
  int IndexOfCaretSelectingPos(int AX, int AY) const;
  // Edge 0: first caret, 1: last, 2: leftmost, 3: rightmost; (0, 0) if empty.
  TPoint GetCaretPosByEdge(int AEdge) const;

  void SaveToArray(TKwPointArray& APoints) const;
  void LoadFromArray(const TKwPointArray& APoints);
  void UpdateSavedX(bool AValue);
  // Lines after ALine (at least 0) become ALine; columns stay.
  void ClampToLine(int ALine);
  void DoChanged() {
    if (OnCaretChanged) OnCaretChanged(*this);
  }

 private:
  // Joins carets of a list already ordered by position, in one pass.
  void JoinSorted();

  std::vector<TKwCaretItem> FList;
};

}  // namespace palimpa
