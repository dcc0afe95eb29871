// The document frame's remembered state: what the per-file history and the
// session keep of it, and putting it back.
#include "app/documents/editor_frame.h"
#include "app/documents/text_commands.h"

namespace palimpa {

// Takes a snapshot of the active editor's settings, caret, folds and bookmarks, and puts such a
// snapshot back. Both directions find an editor's folds here: the FoldRangesOf hook decides if
// set, otherwise the frame's own ranges for the first or second editor. With a lexer,
// ApplyFileState only stores the folding and top line, and DoRestoreFolding must be called later
// to apply them.
TEditorFoldRanges* TEditorFrame::FoldRangesOfEditor(TKwSynEdit& AEditor) const {
  if (FoldRangesOf) return FoldRangesOf(AEditor);
  return &AEditor == Ed2.get() ? FFolds2.get() : FFolds1.get();
}

TFileState TEditorFrame::CaptureFileState() const {
  const TKwSynEdit& E = Editor();
  TFileState S;
  S.Lexer = GetLexerName();
  S.Enc = GetEncodingName();
  S.Top = E.LineTop();
  S.WrapMode = int(E.OptWrapMode());
  S.ReadOnly = E.ReadOnly();
  S.Ruler = E.OptRulerVisible;
  S.Minimap = E.OptMinimapVisible();
  S.TabSize = E.OptTabSize();
  S.TabSpaces = E.OptTabSpaces;
  S.UnprintedShow = E.OptUnprintedVisible;
  S.UnprintedSpaces = E.OptUnprintedSpaces;
  S.UnprintedEnds = E.OptUnprintedEnds;
  S.UnprintedEndDetails = E.OptUnprintedEndsDetails;
  // Without a number band, Nums keeps the default of TFileState.
  if (const TKwGutterItem* band = E.Gutter.Items(GutterBandNumbers)) S.Nums = band->Visible;
  S.Folded = EditorGetFoldingString(FoldRangesOfEditor(const_cast<TKwSynEdit&>(E)));
  S.Color = TabColor;
  // Only the first caret is remembered. HasCaret stays unset when there is none.
  if (const TKwCaretItem* C = E.Carets.Items(0)) {
    S.HasCaret = true;
    S.CaretX = C->PosX;
    S.CaretY = C->PosY;
    S.CaretX2 = C->EndX;
    S.CaretY2 = C->EndY;
  }
  const TKwStrings& L = E.GetStrings();
  for (int i = 0; i < L.Count(); ++i) {
    const int kind = L.GetLineBookmark(i);
    // Only the line index is kept, so the bookmark's kind is lost.
    if (kind > 0 && IsBookmarkKindSaved(kind)) S.Bookmarks.push_back(i);
  }
  return S;
}

// The lexer and encoding come first because a changed encoding can reload the text, and carets and
// bookmarks must be set on the final text.
void TEditorFrame::ApplyFileState(const TFileState& S) {
  TKwSynEdit& E = Editor();
  if (!S.Lexer.empty() && S.Lexer != GetLexerName()) SetLexerByName(S.Lexer);
  if (S.Enc != GetEncodingName()) {
    SetEncodingName(S.Enc);
    // Read again in the stored encoding, not the one detection would find.
    if (!FileName.empty() && FileName != "?" && !E.Modified()) {
      // Modified text never gets here, since reloading would discard the edits. LoadTextKeeping
      // reports failure by its result, so the detection flag is put back either way, and the error
      // text is dropped.
      TKwStrings& B = E.GetStrings();
      const bool detect = B.DetectEncoding;
      B.DetectEncoding = false;
      std::string error;
      LoadTextKeeping(FileName, error);
      B.DetectEncoding = detect;
    }
  }
  SetTabColor(S.Color);
  // A stored wrap mode outside 0 to 2 is ignored, leaving the current one.
  if (int(E.OptWrapMode()) != S.WrapMode && S.WrapMode >= 0 && S.WrapMode <= 2)
    E.SetOptWrapMode(TKwSynWrapMode(S.WrapMode));
  E.SetReadOnly(S.ReadOnly);
  E.OptRulerVisible = S.Ruler;
  E.SetOptMinimapVisible(S.Minimap);
  E.SetOptTabSize(S.TabSize);
  E.OptTabSpaces = S.TabSpaces;
  E.OptUnprintedVisible = S.UnprintedShow;
  E.OptUnprintedSpaces = S.UnprintedSpaces;
  E.OptUnprintedEnds = S.UnprintedEnds;
  E.OptUnprintedEndsDetails = S.UnprintedEndDetails;
  if (FLexer) {
    FoldingToRestore = S.Folded;
    TopLineToRestore = S.Top;
  } else {
    E.Update(true);
    E.SetLineTop(S.Top);
  }
  if (TKwGutterItem* band = E.Gutter.Items(GutterBandNumbers)) {
    band->Visible = S.Nums;
    E.Gutter.Update();
  }
  if (TKwCaretItem* C = E.Carets.Items(0)) {
    C->PosX = S.CaretX;
    C->PosY = S.CaretY;
    C->EndX = S.CaretX2;
    C->EndY = S.CaretY2;
    // The file may have become shorter since the state was stored, so positions are corrected
    // before the caret event goes out.
    E.DoCaretsFixIncorrectPos();
    E.DoEventCarets();
  }
  TKwStrings& L = E.GetStrings();
  // Lines beyond the present end are dropped. The others come back as kind 1, whatever kind they
  // had.
  for (int line : S.Bookmarks)
    if (L.IsIndexValid(line)) L.SetLineBookmark(line, 1);
  E.Update(true, true);
  if (FSplitted) EditorBrother().Update(true, true);
}

// The top line is set after the folds, as folding changes which lines are visible. Both stored
// values are then cleared, so a second call changes nothing.
void TEditorFrame::DoRestoreFolding() {
  TKwSynEdit& E = Editor();
  if (!FoldingToRestore.empty()) EditorSetFoldingString(E, FoldRangesOfEditor(E), FoldingToRestore);
  if (TopLineToRestore > 0) E.SetLineTop(TopLineToRestore);
  FoldingToRestore.clear();
  TopLineToRestore = 0;
}

}  // namespace palimpa
