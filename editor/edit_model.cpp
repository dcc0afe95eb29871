// What one editor view edits: the buffer in use, the caret list operations
// (single carets, toggling, extending, collapsing selections, keeping carets
// inside the text and out of folds, moving carets and markers after an
// edit) and the lines this view folds away.
#include "editor/edit_model.h"

#include <algorithm>

#include "editor/line_slice.h"

namespace palimpa {

TKwEditModel::TKwEditModel(const TKwEditorOptions& AOptions)
    : FOptions(AOptions), FStringsOwn(std::make_shared<TKwStrings>()) {
  Carets.Add(0, 0, -1, -1);
  Carets.OnCaretChanged = [this](TKwCarets&) { OnCaretsChanged(); };
  ServeCarets(*FStringsOwn);
}

TKwEditModel::~TKwEditModel() {
  // A second view may keep the own buffer alive: it must not call back into
  // this view any more.
  FStringsOwn->OnCaretsGet = nullptr;
  FStringsOwn->OnCaretsSet = nullptr;
}

// The own buffer asks this view for the carets to store with undo items and
// to put back on undo; a shared buffer asks the view that owns it.
void TKwEditModel::ServeCarets(TKwStrings& AStrings) {
  AStrings.OnCaretsGet = [this](TKwPointArray& APoints) { Carets.SaveToArray(APoints); };
  AStrings.OnCaretsSet = [this](const TKwPointArray& APoints) { Carets.LoadFromArray(APoints); };
}

bool TKwEditModel::SetStringsExternal(std::shared_ptr<TKwStrings> AStrings) {
  if (AStrings == FStringsOwn) AStrings.reset();
  if (AStrings == FStringsExternal) return false;
  FStringsExternal = std::move(AStrings);
  DoCaretsFixIncorrectPos();
  return true;
}

void TKwEditModel::OnCaretsChanged() {
  TKwStrings& s = GetStrings();
  if (s.CaretsDirty && Carets.Count() > 0) {
    s.CaretsDirty = false;
    s.RememberCarets();
  }
}

// ---- Lines folded away in this view ----

bool TKwEditModel::IsLineFolded(int ALine) const {
  const TKwStrings& s = GetStrings();
  return s.IsIndexValid(ALine) && s.GetLineHidden(ALine, EditorIndex);
}

bool TKwEditModel::IsLineHiddenInView(int ALine, bool APartially) const {
  const TKwStrings& s = GetStrings();
  if (!s.IsIndexValid(ALine)) return false;
  return s.GetLineHidden(ALine, EditorIndex) || (APartially && s.GetLineFoldFrom(ALine, EditorIndex) > 0);
}

int TKwEditModel::NextShownLine(int ALine, bool ADown) const {
  const TKwStrings& s = GetStrings();
  int line = ALine;
  while (s.IsIndexValid(line) && s.GetLineHidden(line, EditorIndex)) {
    // A folded range hiding the line is passed in one step: past its last
    // line, or up to its first.
    int32_t jump = ADown ? INT32_MIN : INT32_MAX;
    if (FoldRanges)
      FoldRanges->ForEachSpanning(line - 1, line, [&](int i) {
        const TKwSynRange& r = FoldRanges->Items(i);
        if (r.Folded && r.Y < line) jump = ADown ? std::max(jump, r.Y2 + 1) : std::min(jump, r.Y);
      });
    if (jump == INT32_MIN || jump == INT32_MAX)
      line += ADown ? 1 : -1;
    else
      line = jump;
  }
  return s.IsIndexValid(line) ? line : ALine;
}

bool TKwEditModel::IsPosHiddenInView(int AX, int ALine) const {
  return GetStrings().IsPosFolded(AX, ALine, EditorIndex);
}

// ---- The caret list ----

void TKwEditModel::DoCaretSingle(int AX, int AY, int AEndX, int AEndY) {
  SelRect = {};
  auto notify = std::move(Carets.OnCaretChanged);
  Carets.Clear();
  Carets.OnCaretChanged = std::move(notify);
  Carets.Add(AX, AY, AEndX, AEndY);
}

void TKwEditModel::DoCaretSingleAtPos(int AX, int AY, bool AClearSelection) {
  if (AClearSelection || Carets.Count() == 0) {
    DoCaretSingle(AX, AY, -1, -1);
    return;
  }
  const TKwCaretItem c = *Carets.Items(0);
  DoCaretSingle(AX, AY, c.EndX, c.EndY);
}

void TKwEditModel::DoCaretSingleAsIs() {
  SelRect = {};
  if (Carets.Count() == 0) Carets.Add(0, 0, -1, -1);
  while (Carets.Count() > 1) Carets.Delete(Carets.Count() - 1);
}

void TKwEditModel::AssignCarets(const TKwCarets& ACarets) {
  if (ACarets.Count() == 0) {
    DoCaretSingle(0, 0, -1, -1);
    return;
  }
  Carets.Assign(ACarets);
}

void TKwEditModel::ToggleCaretAtPos(int AX, int AY) {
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

int TKwEditModel::SnapToChar(int AX, int ALine, bool AToEnd) const {
  const TKwStrings& s = GetStrings();
  return s.IsIndexValid(ALine) ? SnapLineColumn(s.GetLineUtf8(ALine), AX, AToEnd) : AX;
}

void TKwEditModel::ExtendCaretsVertically(bool ADown, int ALines) {
  const int lineCount = GetStrings().Count();
  const int n = Carets.Count();
  for (int i = 0; i < n; ++i) {
    // Copy: adding may move the items.
    const TKwCaretItem c = *Carets.Items(i);
    for (int k = 1; k <= ALines; ++k) {
      const int line = ADown ? c.PosY + k : c.PosY - k;
      if (line < 0 || line >= lineCount) break;
      Carets.Add(SnapToChar(c.PosX, line, false), line, -1, -1);
    }
  }
  Carets.Sort();
}

bool TKwEditModel::CollapseSelectionToEdge(bool ALeft) {
  if (Carets.Count() != 1) return false;
  TKwCaretItem& c = *Carets.Items(0);
  if (!c.IsSelection()) return false;
  const bool atStart = IsPosSorted(c.PosX, c.PosY, c.EndX, c.EndY, true);
  const bool swap = ALeft ? !atStart : atStart;
  if (swap) {
    std::swap(c.PosX, c.EndX);
    std::swap(c.PosY, c.EndY);
  }
  if (!(swap && FOptions.OptKeyLeftRightSwapSelAndSelect)) c.EndX = c.EndY = -1;
  Carets.DoChanged();
  return true;
}

void TKwEditModel::DoCaretsFixIncorrectPos() { Carets.ClampToLine(GetStrings().Count() - 1); }

// A caret without anchor on a hidden line moves up to the visible line that
// folds it (a caret left on a hidden line would edit text nobody sees); one
// after a fold mark moves before it.
void TKwEditModel::FixCaretsInFolds() {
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
void TKwEditModel::ShiftCaretsAfterEdit(int AX, int AY, int AShiftX, int AShiftY, TPoint APosAfter, int AShiftBelowX) {
  if (AX < 0 || AY < 0) return;
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    ShiftPoint(c.PosX, c.PosY, AX, AY, AShiftX, AShiftY, APosAfter, AShiftBelowX, false);
    if (c.HasAnchor()) ShiftPoint(c.EndX, c.EndY, AX, AY, AShiftX, AShiftY, APosAfter, AShiftBelowX, false);
  }
  for (TKwMarkers* list : MarkerLists())
    for (auto& m : list->Raw()) ShiftPoint(m.PosX, m.PosY, AX, AY, AShiftX, AShiftY, APosAfter, AShiftBelowX, true);
}

}  // namespace palimpa
