// The walk of an editing command over many carets, and the moves of the
// carets and markers behind each caret's edit. Carets are sorted, so an edit
// at caret i can only move the carets after it: a walk from the last caret
// to the first edits at carets not moved yet. With many carets on their own
// lines, an edit that adds or removes lines moves every later caret by the
// same lines; those moves are noted once per edit and applied when the walk
// ends (last to first) or as the walk reaches each caret (first to last),
// instead of touching every later caret at every edit.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/edit_model.h"

namespace palimpa {

class TKwCaretShifts {
 public:
  // How the later carets follow an edit during a walk.
  enum TMode : uint8_t {
    cShiftAtOnce,    // every edit moves them at once (the walk may add or delete carets)
    cShiftDeferred,  // uniform line moves wait (the walk must not add or delete carets)
  };

  explicit TKwCaretShifts(TKwEditModel& AModel) : FModel(AModel) {}
  TKwCaretShifts(const TKwCaretShifts&) = delete;
  TKwCaretShifts& operator=(const TKwCaretShifts&) = delete;

  // Calls AEdit(i) for every caret from the last to the first.
  template <class TEdit>
  void ForEachCaretFromLast(TMode AMode, TEdit&& AEdit) {
    TBatch batch(*this, AMode == cShiftDeferred);
    for (int i = FModel.Carets.Count() - 1; i >= 0; --i) AEdit(i);
  }
  // Calls AEdit(i) for every caret from the first to the last; each caret
  // takes the line moves noted for it before AEdit reads it.
  template <class TEdit>
  void ForEachCaretFromFirst(TEdit&& AEdit) {
    TForward forward(*this);
    for (int i = 0; i < FModel.Carets.Count(); ++i) {
      TakeForwardShift(i);
      AEdit(i);
    }
  }

  // Moves the carets after caret AIndex (and the markers) behind an edit at
  // (AX, AY); the carets before it and the caret itself stay. AJoinNext: the
  // edit joined the next line at AX (or removed an empty line), so points
  // right of AX on line AY were virtual space and go to APosAfter.
  void ShiftCaretsAfterEditFrom(int AIndex, int AX, int AY, TPoint AShift, TPoint APosAfter, int AShiftBelowX,
                                bool AJoinNext = false);

 private:
  struct TBatch {
    TKwCaretShifts& Shifts;
    bool Active;
    TBatch(TKwCaretShifts& AShifts, bool AActive) : Shifts(AShifts), Active(AActive) {
      if (Active) Shifts.BeginBatch();
    }
    ~TBatch() {
      if (Active) Shifts.EndBatch();
    }
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;
  };
  struct TForward {
    TKwCaretShifts& Shifts;
    explicit TForward(TKwCaretShifts& AShifts) : Shifts(AShifts) {
      Shifts.FForward = true;
      Shifts.FForwardShiftY = 0;
    }
    ~TForward() {
      Shifts.FForward = false;
      Shifts.FForwardShiftY = 0;
    }
    TForward(const TForward&) = delete;
    TForward& operator=(const TForward&) = delete;
  };

  void BeginBatch();
  void FlushBatch();
  void EndBatch();
  void TakeForwardShift(int AIndex);

  TKwEditModel& FModel;
  bool FForward = false;
  int32_t FForwardShiftY = 0;  // line move noted for every caret not reached yet
  bool FBatch = false;
  bool FPendingShifts = false;          // some noted move is not applied yet
  std::vector<int32_t> FPendingShiftY;  // line moves noted per caret index
};

}  // namespace palimpa
