// The editor's operations that its collaborators carry out: each hands on to
// the part that owns the work (edit model, display rows, text view, margin
// view, scroller, command runner); the few that combine parts are here too.
#include <algorithm>

#include "editor/command_runner.h"
#include "editor/display_rows.h"
#include "editor/edit_model.h"
#include "editor/margin_view.h"
#include "editor/minimap_view.h"
#include "editor/syn_edit.h"
#include "editor/text_view.h"
#include "editor/view_scroller.h"

namespace palimpa {

// ---- Text buffer, wrap table ----

TKwStrings& TKwSynEdit::GetStrings() const { return FModel->GetStrings(); }

// The returned reference adds no owner. A caller that needs this buffer to live on after a later
// SetStringsExternal must copy the shared_ptr.
const std::shared_ptr<TKwStrings>& TKwSynEdit::GetStringsShared() const { return FModel->GetStringsShared(); }

// The model takes the new buffer first and its answer decides the rest: on false, the folds, rows
// and view keep their state and nothing is updated. On true, whatever was computed from the
// previous text is dropped and the parts are connected again before the final Update, so the
// Connect calls run with the model already switched.
void TKwSynEdit::SetStringsExternal(std::shared_ptr<TKwStrings> AStrings) {
  // AStrings is moved from here and must not be read below; the buffer is reached through
  // GetStrings() from now on.
  if (!FModel->SetStringsExternal(std::move(AStrings))) return;
  FoldRanges.Clear();
  FRows->Connect();
  FView->Connect();
  FFolding->Connect();
  // Wrap rows hold line indexes, and those of the previous buffer may point past the end of the
  // new one. The table is therefore emptied at once, and the full rebuild is requested before
  // Update runs.
  WrapInfo.Clear();
  SetWrapFullRebuildNeeded();
  Update(true, true);
}

// Rows are split for the column count at the moment of the call, so a resize needs no separate
// hand-over of the width. When FRows reports false, the highlight cache and the view are left as
// they are.
void TKwSynEdit::UpdateWrapInfo() {
  if (!FRows->Update(GetVisibleColumns())) return;
  InvalidateHiliteCache();
  // FirstMovedLine() is read after Update has returned true, because it describes that update;
  // fetching it earlier would give the view the result of a previous one.
  FView->NoteRowsMoved(FRows->FirstMovedLine());
}

// The indent limit comes from the caller but the width does not: it is the same current column
// count that UpdateWrapInfo passes, so a line built on its own agrees with the table as long as
// the view has not been resized in between.
void TKwSynEdit::BuildWrapItemsForLine(int ALine, int AIndentMaximal, std::vector<TKwSynWrapItem>& AItems) const {
  FRows->BuildWrapItemsForLine(ALine, AIndentMaximal, GetVisibleColumns(), AItems);
}

// The rows and the view are told together. Code that sets the flag on FRows directly would leave
// the view unaware that its layout is out of date.
void TKwSynEdit::SetWrapFullRebuildNeeded() {
  FRows->SetFullRebuildNeeded();
  FView->NoteLayoutChanged();
}

bool TKwSynEdit::IsLineFolded(int ALine) const { return FModel->IsLineFolded(ALine); }

// ---- Painting ----

TRasterImage* TKwSynEdit::Bitmap() const { return FView->Bitmap(); }

// Line shifts still held by the folding part are flushed before the view starts, so that folds and
// text lines agree while it paints. DoPaint and LayOutNow keep the same order for the same reason.
void TKwSynEdit::Paint(TCanvas& ACanvas, const TRect& AClip) {
  FFolding->FlushLineShifts();
  FView->Paint(ACanvas, AClip);
}

void TKwSynEdit::DoPaint(int ALineFrom, TCanvas* ACanvas) {
  FFolding->FlushLineShifts();
  FView->DoPaint(ALineFrom, ACanvas);
}

// Runs the view's paint pass with a null canvas, so positions are worked out without drawing. It
// differs from calling DoPaint with nullptr in the explicit false, which replaces the view's
// default for that argument.
void TKwSynEdit::LayOutNow(int ALineFrom) {
  FFolding->FlushLineShifts();
  FView->DoPaint(ALineFrom, nullptr, false);
}

// No flush of line shifts happens here, unlike in the three entries above, which do it before they
// reach the view.
void TKwSynEdit::DoPaintAllTo(TCanvas& C, TKwPaintFlags AFlags, int ALineFrom) {
  FView->DoPaintAllTo(C, AFlags, ALineFrom);
}

// Both scroll infos are passed on by non-const reference, so the view can write to them. Pass
// copies when the editor's own scroll state must stay untouched.
void TKwSynEdit::DoPaintTextTo(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, bool AWithGutter, bool AMainText,
                               TKwSynScrollInfo& AScrollHorz, TKwSynScrollInfo& AScrollVert, int ALineFrom) {
  FView->DoPaintTextTo(C, ARect, ACharSize, AWithGutter, AMainText, AScrollHorz, AScrollVert, ALineFrom);
}

void TKwSynEdit::DoPaintCarets(TCanvas& ACanvas, bool AWithInvalidate) {
  FView->DoPaintCarets(ACanvas, AWithInvalidate);
}

void TKwSynEdit::DoCalcLineHilite(const TKwSynWrapItem& AItem, TKwLineParts& AParts, int ACharsSkipped, int ACharsMax,
                                  TColor AColorBG, bool AColorForced, TColor& AColorAfterEol) {
  FView->DoCalcLineHilite(AItem, AParts, ACharsSkipped, ACharsMax, AColorBG, AColorForced, AColorAfterEol);
}

void TKwSynEdit::DoCalcLineEntireColor(int ALine, int ACoordTop, bool& AColorForced, TColor& AColor,
                                       bool ALineWithCaret) {
  FView->DoCalcLineEntireColor(ALine, ACoordTop, AColorForced, AColor, ALineWithCaret);
}

void TKwSynEdit::DoCalcPosColor(int AX, int AY, TColor& AColor) { FView->DoCalcPosColor(AX, AY, AColor); }

bool TKwSynEdit::DoCalcLineHiliteEx(int ALineIndex, TKwLineParts& AParts, TColor AColorBG, TColor& AColorAfterEol) {
  return FView->DoCalcLineHiliteEx(ALineIndex, AParts, AColorBG, AColorAfterEol);
}

void TKwSynEdit::UpdateLinksAttribs() { FView->UpdateLinksAttribs(); }

bool TKwSynEdit::LinkRegexFailed() const { return FView->LinkRegexFailed(); }

TColor TKwSynEdit::GetColorTextBG() const { return FView->GetColorTextBG(); }

TColor TKwSynEdit::GetColorTextFont() const { return FView->GetColorTextFont(); }

void TKwSynEdit::UpdateGutterAutosize(TCanvas& C) { FMargins->UpdateGutterAutosize(C); }

std::u16string TKwSynEdit::DoFormatLineNumber(int ANumber) const { return FMargins->DoFormatLineNumber(ANumber); }

void TKwSynEdit::DoPaintGutterBandBG(TCanvas& C, int ABand, TColor AColor, int ATop, int ABottom) {
  FMargins->DoPaintGutterBandBG(C, ABand, AColor, ATop, ABottom);
}

void TKwSynEdit::DoPaintRulerTo(TCanvas& C) { FMargins->DoPaintRulerTo(C); }

// ---- Minimap and micromap ----

void TKwSynEdit::UpdateMinimapAutosize() { FMinimap->UpdateMinimapAutosize(); }

int TKwSynEdit::GetMinimapVisibleLines() const { return FMinimap->GetMinimapVisibleLines(); }

int TKwSynEdit::GetMinimapScrollPos() const { return FMinimap->GetMinimapScrollPos(); }

int TKwSynEdit::GetMinimapActualHeight() const { return FMinimap->GetMinimapActualHeight(); }

TRect TKwSynEdit::GetRectMinimapSel() const { return FMinimap->GetRectMinimapSel(); }

int TKwSynEdit::GetMinimapClickedRow(int APosY) const { return FMinimap->GetMinimapClickedRow(APosY); }

void TKwSynEdit::DoPaintMinimapTo(TCanvas& C) { FMinimap->DoPaintMinimapTo(C); }

void TKwSynEdit::DoPaintMinimapSelTo(TCanvas& C) { FMinimap->DoPaintMinimapSelTo(C); }

void TKwSynEdit::DoPaintMicromapTo(TCanvas& C) { FMinimap->DoPaintMicromapTo(C); }

// A hidden micromap takes 0 pixels, and so does a negative option. The width never exceeds the
// client area: an option of 80 in a client 50 wide gives 50. std::clamp needs its upper bound to
// be at least the lower one, so ClientWidth() must not be negative.
int TKwSynEdit::MicromapWidth() const {
  return OptMicromapVisible() ? std::clamp(OptMicromapWidth, 0, ClientWidth()) : 0;
}

// ---- Scroll bars ----

void TKwSynEdit::HostChanged() {
  // The editor takes the focus by click and by Tab.
  if (Host()) Host()->SetTabStop(true);
  // Called outside the check above, so the scroller also hears of it when the host has become
  // null.
  FScroller->HostChanged();
}

bool TKwSynEdit::UpdateScrollbars() { return FScroller->UpdateScrollbars(); }

bool TKwSynEdit::ApplyScrollMessage(const TKwScrollMessage& AMsg, TKwSynScrollInfo& AInfo) {
  return FScroller->ApplyScrollMessage(AMsg, AInfo);
}

void TKwSynEdit::ShowScrollHint() { FScroller->ShowScrollHint(); }

void TKwSynEdit::HideHint() { FScroller->HideHint(); }

// Goes to the text view, while the scroll bars, their messages and the hint belong to FScroller.
void TKwSynEdit::ScrollByOffset(int ADeltaX, int ADeltaY) { FView->ScrollByOffset(ADeltaX, ADeltaY); }

// ---- Caret geometry ----

TPixelPoint TKwSynEdit::CaretPosToClientPos(TPoint APos) const { return FView->CaretPosToClientPos(APos); }

TPoint TKwSynEdit::ClientPosToCaretPos(TPixelPoint APos, TKwPosDetails& ADetails, TKwGapClickMode AGapMode) const {
  return FView->ClientPosToCaretPos(APos, ADetails, AGapMode);
}

void TKwSynEdit::RefreshCaretCoords(bool AOnlyLast) { FView->RefreshCaretCoords(AOnlyLast); }

bool TKwSynEdit::HasCaretOnRow(int ALine, int ACoordY) const { return FView->HasCaretOnRow(ALine, ACoordY); }

int TKwSynEdit::GetFirstCaretRow() const { return FView->GetFirstCaretRow(); }

void TKwSynEdit::RestoreFirstCaretRow(int AOldRow) { FView->RestoreFirstCaretRow(AOldRow); }

void TKwSynEdit::DoShowPos(TPoint APos, int AIndentHorz, int AIndentVert) {
  FView->DoShowPos(APos, AIndentHorz, AIndentVert);
}

// Brings the chosen caret into view with a horizontal indent of 10 and no vertical one; the caret
// list itself is not changed here.
void TKwSynEdit::DoGotoCaret(int AEdge) { DoShowPos(Carets.GetCaretPosByEdge(AEdge), 10, 0); }

// Unfolds the target if needed, replaces the carets with a single one, and then scrolls to it. An
// invalid line index returns before any change, so the old carets stay. Just APos.Y is checked
// here; the column and APosEnd are passed on as given.
void TKwSynEdit::DoGotoPos(TPoint APos, TPoint APosEnd, int AIndentHorz, int AIndentVert, bool AProcessMessages) {
  const TKwStrings& s = GetStrings();
  if (!s.IsIndexValid(APos.Y)) return;
  // Two cases need unfolding: the line is hidden inside a fold, or it is shown but cut at its fold
  // mark. A mark at 5 on a line of 20 characters leaves 4 visible, so a target at column 12 would
  // be out of sight. The column is not compared, so a target within the visible 4 unfolds the line
  // too.
  if (s.GetLineHidden(APos.Y, EditorIndex) || s.GetLineFoldFrom(APos.Y, EditorIndex) > 0) {
    DoUnfoldLine(APos.Y);
    // Hidden lines have no wrap rows, so the editor is updated before DoShowPos below has to find
    // the target's row.
    Update(true, true);
    // Runs when the caller asks for it and a pump is supplied. Handlers called from here run
    // before DoCaretSingle has placed the new caret.
    if (AProcessMessages && FServices.Pump) FServices.Pump->ProcessMessages();
  }
  DoCaretSingle(APos.X, APos.Y, APosEnd.X, APosEnd.Y);
  // Listeners are told of the new caret before the view scrolls to it, so a handler should not
  // expect the target to be visible yet.
  DoEventCarets();
  DoShowPos(APos, AIndentHorz, AIndentVert);
  // The first flag is false, unlike after the unfolding: placing a caret and scrolling do not
  // change how lines are split into rows.
  Update(false, true);
}

void TKwSynEdit::AddCaretsColumnToPoint(int AX, int AY) { FView->AddCaretsColumnToPoint(AX, AY); }

void TKwSynEdit::ShowCaretsNow() { FView->ShowCaretsNow(); }

bool TKwSynEdit::IsCaretHiddenUnfocused() const { return FView->IsCaretHiddenUnfocused(); }

// ---- Caret list ----

void TKwSynEdit::DoCaretSingle(int AX, int AY, int AEndX, int AEndY) { FModel->DoCaretSingle(AX, AY, AEndX, AEndY); }

void TKwSynEdit::DoCaretSingleAtPos(int AX, int AY, bool AClearSelection) {
  FModel->DoCaretSingleAtPos(AX, AY, AClearSelection);
}

void TKwSynEdit::DoCaretSingleAsIs() { FModel->DoCaretSingleAsIs(); }

void TKwSynEdit::AssignCarets(const TKwCarets& ACarets) { FModel->AssignCarets(ACarets); }

void TKwSynEdit::ToggleCaretAtPos(int AX, int AY) { FModel->ToggleCaretAtPos(AX, AY); }

void TKwSynEdit::ExtendCaretsVertically(bool ADown, int ALines) { FModel->ExtendCaretsVertically(ADown, ALines); }

bool TKwSynEdit::CollapseSelectionToEdge(bool ALeft) { return FModel->CollapseSelectionToEdge(ALeft); }

void TKwSynEdit::DoCaretsFixIncorrectPos() { FModel->DoCaretsFixIncorrectPos(); }

void TKwSynEdit::FixCaretsInFolds() { FModel->FixCaretsInFolds(); }

void TKwSynEdit::ShiftCaretsAfterEdit(int AX, int AY, int AShiftX, int AShiftY, TPoint APosAfter, int AShiftBelowX) {
  FModel->ShiftCaretsAfterEdit(AX, AY, AShiftX, AShiftY, APosAfter, AShiftBelowX);
}

// ---- Selections ----

bool TKwSynEdit::IsSelRectEmpty() const { return FModel->IsSelRectEmpty(); }

bool TKwSynEdit::IsTextPosSelected(int AX, int ALine) const { return FModel->IsTextPosSelected(AX, ALine); }

void TKwSynEdit::DoSelectNone() { FModel->DoSelectNone(); }

void TKwSynEdit::DoSelectColumnBlock(TPoint P1, TPoint P2) { FModel->DoSelectColumnBlock(P1, P2); }

int TKwSynEdit::DeleteColumnBlockText() { return FModel->DeleteColumnBlockText(); }

void TKwSynEdit::SelectWordAtPos(TPoint P) { FModel->SelectWordAtPos(P); }

void TKwSynEdit::SelectLineAtPos(TPoint P) { FModel->SelectLineAtPos(P); }

void TKwSynEdit::SelectLinesFromLine(int AFromLine, TPoint P) { FModel->SelectLinesFromLine(AFromLine, P); }

void TKwSynEdit::CaretSelectToPos(int AIndex, TPoint P) { FModel->CaretSelectToPos(AIndex, P); }

void TKwSynEdit::CaretSelectWords(int AIndex, TPoint P1, TPoint P2) { FModel->CaretSelectWords(AIndex, P1, P2); }

void TKwSynEdit::SelectWholeText() { FModel->SelectWholeText(); }

void TKwSynEdit::InvertSelections() { FModel->InvertSelections(); }

void TKwSynEdit::SplitSelectionsToLines() { FModel->SplitSelectionsToLines(); }

void TKwSynEdit::ExtendSelectionsByLine() { FModel->ExtendSelectionsByLine(); }

void TKwSynEdit::SelectWordsAtCarets() { FModel->SelectWordsAtCarets(); }

void TKwSynEdit::SelectLinesAtCarets() { FModel->SelectLinesAtCarets(); }

std::u16string TKwSynEdit::GetTextSelected() const { return FModel->GetTextSelected(); }

std::u16string TKwSynEdit::GetTextCurrentWord() const { return FModel->GetTextCurrentWord(); }

TPoint TKwSynEdit::GetTextEndPos() const { return FModel->GetTextEndPos(); }

bool TKwSynEdit::IsLineHiddenInView(int ALine, bool APartially) const {
  return FModel->IsLineHiddenInView(ALine, APartially);
}

int TKwSynEdit::NextShownLine(int ALine, bool ADown) const { return FModel->NextShownLine(ALine, ADown); }

bool TKwSynEdit::IsPosHiddenInView(int AX, int ALine) const { return FModel->IsPosHiddenInView(AX, ALine); }

// ---- Clipboard ----

std::u16string TKwSynEdit::GetTextForClipboard() const { return FCommands->GetTextForClipboard(); }

// AText is a view, not a copy, so the caller's buffer must stay alive and unchanged until the
// paste returns.
int TKwSynEdit::DoPasteColumnBlockText(std::u16string_view AText, bool AKeepCaret) {
  return FCommands->DoPasteColumnBlockText(AText, AKeepCaret);
}

}  // namespace palimpa
