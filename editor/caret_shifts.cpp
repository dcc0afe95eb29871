// Moves of the later carets and the markers behind an edit at one caret,
// with the line moves of a walk noted once and applied later.
#include "editor/caret_shifts.h"

#include <algorithm>

namespace palimpa {

void TKwCaretShifts::ShiftCaretsAfterEditFrom(int AIndex, int AX, int AY, TPoint AShift, TPoint APosAfter,
                                              int AShiftBelowX, bool AJoinNext) {
  // The general shift visits every caret; with many carets on their own
  // lines an edit that keeps the line count touches only the carets of its
  // own line, so the walk stops at the first caret wholly below it.
  auto shiftPoint = [&](int32_t& X, int32_t& Y) {
    if (Y > AY) {
      if (AShift.Y == 0) return;
      if (Y == AY + 1) X += AShiftBelowX;
      Y += AShift.Y;
    } else if (Y == AY) {
      if (X < AX) return;
      // A point at the edit point (the end of a deleted range that another
      // selection starts at, a marker) goes where the edit ends.
      if (X == AX || AJoinNext) {
        X = APosAfter.X;
        Y = APosAfter.Y;
      } else if (AShift.Y != 0) {
        X = APosAfter.X + X - AX;
        Y += AShift.Y;
      } else {
        X += AShift.X;
      }
    } else {
      return;
    }
    if (X < 0) X = 0;
    if (Y < 0) Y = 0;
  };
  if (AX < 0 || AY < 0) return;
  for (TKwMarkers* list : FModel.MarkerLists())
    for (auto& m : list->Raw()) shiftPoint(m.PosX, m.PosY);
  if (FBatch || FForward) {
    // An edit that changes the line count while every later caret lies on
    // later lines moves all of them by the same lines: noted once. A walk
    // from the last caret to the first applies the notes when it ends, one
    // from the first to the last to each caret as it comes to it.
    const TKwCaretItem* next = FModel.Carets.Items(AIndex + 1);
    const int32_t pending = FForward ? FForwardShiftY : 0;
    if (AShift.Y != 0 && AShiftBelowX == 0 && !AJoinNext &&
        (!next || (next->PosY + pending > AY && (!next->HasAnchor() || next->EndY + pending > AY)))) {
      if (next && FBatch) {
        FPendingShiftY[AIndex + 1] += AShift.Y;
        FPendingShifts = true;
      } else if (next) {
        FForwardShiftY += AShift.Y;
      }
      return;
    }
    if (FBatch) FlushBatch();
    if (FForward)
      for (int i = AIndex + 1; i < FModel.Carets.Count(); ++i) TakeForwardShift(i);
    FForwardShiftY = 0;
  }
  for (int i = AIndex + 1; i < FModel.Carets.Count(); ++i) {
    TKwCaretItem& c = *FModel.Carets.Items(i);
    if (AShift.Y == 0 && c.PosY > AY && (!c.HasAnchor() || c.EndY > AY)) break;
    shiftPoint(c.PosX, c.PosY);
    if (c.HasAnchor()) shiftPoint(c.EndX, c.EndY);
  }
}

void TKwCaretShifts::BeginBatch() {
  FBatch = true;
  FPendingShiftY.assign(static_cast<size_t>(FModel.Carets.Count()) + 1, 0);
  FPendingShifts = false;
}

// Applies the noted line moves: caret j moves by the sum of the moves noted
// at indexes up to j.
void TKwCaretShifts::FlushBatch() {
  if (!FBatch || !FPendingShifts) return;
  FPendingShifts = false;
  int32_t sum = 0;
  const int n = std::min<int>(FModel.Carets.Count(), static_cast<int>(FPendingShiftY.size()));
  for (int i = 0; i < n; ++i) {
    sum += FPendingShiftY[i];
    FPendingShiftY[i] = 0;
    if (sum == 0) continue;
    TKwCaretItem& c = *FModel.Carets.Items(i);
    c.PosY = std::max(c.PosY + sum, 0);
    if (c.HasAnchor()) c.EndY = std::max(c.EndY + sum, 0);
  }
}

void TKwCaretShifts::TakeForwardShift(int AIndex) {
  if (!FForward || FForwardShiftY == 0) return;
  TKwCaretItem& c = *FModel.Carets.Items(AIndex);
  c.PosY = std::max(c.PosY + FForwardShiftY, 0);
  if (c.HasAnchor()) c.EndY = std::max(c.EndY + FForwardShiftY, 0);
}

void TKwCaretShifts::EndBatch() {
  FlushBatch();
  FBatch = false;
  FPendingShiftY.clear();
}

}  // namespace palimpa
