// Caret list operations of the editor: single carets, toggling, extending,
// collapsing selections, keeping carets inside the text and out of folds,
// and moving carets and markers after an edit.
#include <algorithm>

#include "editor/syn_edit.h"

namespace palimpa {

void TKwSynEdit::DoCaretSingle(int AX, int AY, int AEndX, int AEndY) {
  SelRect = {};
  auto notify = std::move(Carets.OnCaretChanged);
  Carets.Clear();
  Carets.OnCaretChanged = std::move(notify);
  Carets.Add(AX, AY, AEndX, AEndY);
}

void TKwSynEdit::DoCaretSingleAtPos(int AX, int AY, bool AClearSelection) {
  if (AClearSelection || Carets.Count() == 0) {
    DoCaretSingle(AX, AY, -1, -1);
    return;
  }
  const TKwCaretItem c = *Carets.Items(0);
  DoCaretSingle(AX, AY, c.EndX, c.EndY);
}

void TKwSynEdit::DoCaretSingleAsIs() {
  SelRect = {};
  if (Carets.Count() == 0) Carets.Add(0, 0, -1, -1);
  while (Carets.Count() > 1) Carets.Delete(Carets.Count() - 1);
}

void TKwSynEdit::DoCaretsDeleteOnSameLines() { Carets.DeleteOnSameLines(); }

void TKwSynEdit::AssignCarets(const TKwCarets& ACarets) {
  if (ACarets.Count() == 0) {
    DoCaretSingle(0, 0, -1, -1);
    return;
  }
  Carets.Assign(ACarets);
}

void TKwSynEdit::ToggleCaretAtPos(int AX, int AY) {
  const int n = Carets.IndexOfPosXY(AX, AY);
  if (n < 0) {
    // Sort keeps the list ordered (later lookups rely on it) and joins the
    // new caret into a selection that already covers the point.
    Carets.Add(AX, AY, -1, -1);
    Carets.Sort();
  } else if (Carets.Count() > 1) {
    Carets.Delete(n);
  }
}

void TKwSynEdit::ExtendCaretsVertically(bool ADown, int ALines) {
  const int lineCount = GetStrings().Count();
  const int n = Carets.Count();
  for (int i = 0; i < n; ++i) {
    // Copy: adding may move the items.
    const TKwCaretItem c = *Carets.Items(i);
    for (int k = 1; k <= ALines; ++k) {
      const int line = ADown ? c.PosY + k : c.PosY - k;
      if (line < 0 || line >= lineCount) break;
      Carets.Add(c.PosX, line, -1, -1);
    }
  }
  SortCarets();
}

bool TKwSynEdit::CollapseSelectionToEdge(bool ALeft) {
  if (Carets.Count() != 1) return false;
  TKwCaretItem& c = *Carets.Items(0);
  if (!c.IsSelection()) return false;
  const bool atStart = IsPosSorted(c.PosX, c.PosY, c.EndX, c.EndY, true);
  const bool swap = ALeft ? !atStart : atStart;
  if (swap) {
    std::swap(c.PosX, c.EndX);
    std::swap(c.PosY, c.EndY);
  }
  if (!(swap && OptKeyLeftRightSwapSelAndSelect)) c.EndX = c.EndY = -1;
  Carets.DoChanged();
  return true;
}

void TKwSynEdit::DoCaretsFixIncorrectPos() { Carets.ClampToLine(GetStrings().Count() - 1); }

// A caret without anchor on a hidden line moves up to the visible line that
// folds it (a caret left on a hidden line would edit text nobody sees); one
// after a fold mark moves before it.
void TKwSynEdit::FixCaretsInFolds() {
  const TKwStrings& s = GetStrings();
  bool changed = false;
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (c.HasAnchor() || !s.IsIndexValid(c.PosY)) continue;
    int line = c.PosY;
    if (s.GetLineHidden(line, EditorIndex)) {
      while (line > 0 && s.GetLineHidden(line, EditorIndex)) --line;
      const int x = s.GetLineHidden(line, EditorIndex) ? 0 : s.GetLineLength(line);
      c.PosY = line;
      c.PosX = x;
      changed = true;
    }
    const int fold = s.GetLineFoldFrom(line, EditorIndex);
    if (fold > 0 && c.PosX > fold - 1) {
      c.PosX = fold - 1;
      changed = true;
    }
  }
  if (changed) Carets.Sort();
}

namespace {

// Moves one point after an edit at (AX, AY). AMoveAtEdit: a point exactly at
// the edit goes to APosAfter (markers); carets stay (the command moves them).
void ShiftPoint(int32_t& X, int32_t& Y, int AX, int AY, int AShiftX, int AShiftY, TPoint APosAfter, int AShiftBelowX,
                bool AMoveAtEdit) {
  if (Y > AY) {
    if (AShiftY == 0) return;
    if (Y == AY + 1) X += AShiftBelowX;
    Y += AShiftY;
  } else if (Y == AY) {
    if (X == AX) {
      if (AMoveAtEdit) X = APosAfter.X, Y = APosAfter.Y;
    } else if (X > AX) {
      if (AShiftY != 0) {
        // The rest of the line moved to the line after the edit.
        X = APosAfter.X + X - AX;
        Y += AShiftY;
      } else {
        X += AShiftX;
      }
    }
  } else {
    return;
  }
  X = std::max(X, 0);
  Y = std::max(Y, 0);
}

}  // namespace

// Each end of every caret (and every marker) is moved on its own, so that a
// selection reaching across the edit from an earlier line keeps its far end.
void TKwSynEdit::ShiftCaretsAfterEdit(int AX, int AY, int AShiftX, int AShiftY, TPoint APosAfter, int AShiftBelowX) {
  if (AX < 0 || AY < 0) return;
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    ShiftPoint(c.PosX, c.PosY, AX, AY, AShiftX, AShiftY, APosAfter, AShiftBelowX, false);
    if (c.HasAnchor()) ShiftPoint(c.EndX, c.EndY, AX, AY, AShiftX, AShiftY, APosAfter, AShiftBelowX, false);
  }
  for (TKwMarkers* list : {&Markers, &Attribs, &MarkedRange})
    for (auto& m : list->Raw()) ShiftPoint(m.PosX, m.PosY, AX, AY, AShiftX, AShiftY, APosAfter, AShiftBelowX, true);
}

void TKwSynEdit::ShowCaretsNow() {
  CaretVisible = true;
  PaintFlags |= cPaintFlagCaretBlink;
  if (Host()) Host()->InvalidateRect(RectMain);
}

bool TKwSynEdit::IsCaretHiddenUnfocused() const { return OptCaretStopUnfocused && !(Host() && Host()->Focused()); }

}  // namespace palimpa
