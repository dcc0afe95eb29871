// What one editor view edits: the buffer in use (its own, or another view's
// that it shares), the carets, the column block and the keyboard column
// selection, the markers, the overwrite mode, and which lines this view
// folds away. The caret list and selection operations live here; the editor
// control hands its operations of those names on to them.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "editor/carets.h"
#include "editor/editor_options.h"
#include "editor/fold_ranges.h"
#include "editor/markers.h"
#include "editor/text_storage.h"
#include "platform/base/graphics.h"

namespace palimpa {

class TKwEditModel {
 public:
  explicit TKwEditModel(const TKwEditorOptions& AOptions);
  ~TKwEditModel();
  TKwEditModel(const TKwEditModel&) = delete;
  TKwEditModel& operator=(const TKwEditModel&) = delete;

  // ---- The buffer in use ----
  TKwStrings& GetStrings() const { return *GetStringsShared(); }
  const std::shared_ptr<TKwStrings>& GetStringsShared() const {
    return FStringsExternal ? FStringsExternal : FStringsOwn;
  }
  // Another view's buffer (null: back to the own one); false when that is
  // the buffer in use already.
  bool SetStringsExternal(std::shared_ptr<TKwStrings> AStrings);
  TKwSynGaps& GetGaps() const { return GetStrings().Gaps(); }

  // ---- What is edited ----
  TKwCarets Carets;
  TKwMarkers Markers;
  TKwMarkers Attribs;
  TKwMarkers MarkedRange;
  // The column block in (expanded column, line) units; all four 0: none (a
  // block at 0..0 of line 0 cannot be told apart and counts as none).
  TRect SelRect;
  // Corners of the keyboard column selection in (expanded column, line);
  // ColumnSelStart is (-1, -1) while none is active.
  TPoint ColumnSelStart{-1, -1};
  TPoint ColumnSelEnd{-1, -1};
  // The per-view slot (0 or 1) of the buffer's hidden and fold marks.
  int EditorIndex = 0;
  // Typing replaces characters.
  bool OverwriteMode = false;

  // ---- Lines folded away in this view ----
  // The view's fold ranges (null: none), which let the walks over hidden
  // lines pass a folded block in one step.
  const TKwSynRanges* FoldRanges = nullptr;
  bool IsLineFolded(int ALine) const;
  bool IsLineHiddenInView(int ALine, bool APartially) const;
  // ALine, or the nearest shown line from it in the direction; ALine itself
  // when the walk leaves the text.
  int NextShownLine(int ALine, bool ADown) const;
  int FirstShownLine() const { return NextShownLine(0, true); }
  int LastShownLine() const { return NextShownLine(GetStrings().Count() - 1, false); }
  bool IsPosHiddenInView(int AX, int ALine) const;

  // ---- The caret list ----
  // Column AX of line ALine, or, when it lies inside a surrogate pair, the
  // pair's start (AToEnd false) or its end: carets stand between whole
  // characters. Keyboard moves and column carets land through this; clicks
  // land on whole characters through the pixel search of the text view.
  int SnapToChar(int AX, int ALine, bool AToEnd) const;
  void DoCaretSingle(int AX, int AY, int AEndX = -1, int AEndY = -1);
  void DoCaretSingleAtPos(int AX, int AY, bool AClearSelection);
  void DoCaretSingleAsIs();
  void AssignCarets(const TKwCarets& ACarets);
  // Adds a caret without selection at the position, or removes the caret
  // there unless it is the only one; the list stays sorted and joined.
  void ToggleCaretAtPos(int AX, int AY);
  void ExtendCaretsVertically(bool ADown, int ALines);
  bool CollapseSelectionToEdge(bool ALeft);
  void DoCaretsFixIncorrectPos();
  void FixCaretsInFolds();
  void ShiftCaretsAfterEdit(int AX, int AY, int AShiftX, int AShiftY, TPoint APosAfter, int AShiftBelowX);
  // The marker lists, for moving their points after an edit.
  std::array<TKwMarkers*, 3> MarkerLists() { return {&Markers, &Attribs, &MarkedRange}; }

  // ---- Selections ----
  bool IsSelRectEmpty() const {
    return SelRect.Left == 0 && SelRect.Top == 0 && SelRect.Right == 0 && SelRect.Bottom == 0;
  }
  // Whether a text position is selected (by a caret or the column block).
  bool IsTextPosSelected(int AX, int ALine) const;
  // Removes the column selection and every anchor.
  void DoSelectNone();
  // The column block between two corners (expanded column, line), with one
  // selecting caret per line.
  void DoSelectColumnBlock(TPoint P1, TPoint P2);
  // Deletes the column block line by line; 0x11, or 0 without a block (or
  // on a read-only text).
  int DeleteColumnBlockText();
  void SelectWordAtPos(TPoint P);
  void SelectLineAtPos(TPoint P);
  void SelectLinesFromLine(int AFromLine, TPoint P);
  void CaretSelectToPos(int AIndex, TPoint P);
  void CaretSelectWords(int AIndex, TPoint P1, TPoint P2);
  void SelectWholeText();
  void InvertSelections();
  void SplitSelectionsToLines();
  void ExtendSelectionsByLine();
  void SelectWordsAtCarets();
  void SelectLinesAtCarets();
  // The first caret's selection, lines joined by LF.
  std::u16string GetTextSelected() const;
  std::u16string GetTextCurrentWord() const;
  // The end of the text: after the last line's break when it has one.
  TPoint GetTextEndPos() const;

 private:
  // The character range of the column block on one line, kept for the
  // painter's calls of IsTextPosSelected for every character of a row.
  struct TSelRectLineCache {
    std::string Text;  // the line's UTF-8 text the range was found for
    TRect Rect;
    int TabSize = 0, Line = -1, From = 0, To = 0;
  };

  void ServeCarets(TKwStrings& AStrings);
  void OnCaretsChanged();

  const TKwEditorOptions& FOptions;
  std::shared_ptr<TKwStrings> FStringsOwn;
  std::shared_ptr<TKwStrings> FStringsExternal;
  mutable TSelRectLineCache FSelRectLineCache;
};

}  // namespace palimpa
