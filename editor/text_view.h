// The text area of the editor: lays out and paints the picture (areas, text
// rows with their colours, selections and marks, margins lines, markers,
// carets), converts between text positions and pixels, and scrolls a
// position into view. It owns what one paint leaves for the next: the
// geometry (cell size, areas), the scroll positions, the paint flags and
// the off-screen picture, and the caches reused from paint to paint (row
// colours, widths of long rows, the line text being painted, the link
// finder). After a command it repaints only the rows that changed
// (text_view_dirty.cpp). The gutter and ruler are the margin view's; the
// rows come from the display-row map.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/adapter_hilite.h"
#include "editor/canvas_proc.h"
#include "editor/display_rows.h"
#include "editor/edit_model.h"
#include "editor/editor_types.h"
#include "editor/link_finder.h"
#include "editor/margin_view.h"
#include "editor/mouse_state.h"
#include "editor/multicast.h"
#include "platform/base/canvas.h"
#include "platform/base/platform_services.h"

namespace palimpa {

class TKwSynEdit;

// Lines From..To (inclusive).
struct TKwLineSpan {
  int32_t From, To;
};

// A staple as painted: its rectangle (client pixels) and colour.
struct TKwStapleShape {
  TRect Rect;
  TColor Color;
};

class TKwTextView {
 public:
  TKwTextView(TKwSynEdit& AEdit, TKwEditModel& AModel, TKwDisplayRows& ARows, TKwMarginView& AMargins,
              const TPlatformServices& AServices, const TKwMouseState& AMouse);
  ~TKwTextView();
  TKwTextView(const TKwTextView&) = delete;
  TKwTextView& operator=(const TKwTextView&) = delete;

  // ---- Geometry, as the last paint measured it (client pixels) ----
  TPixelPoint CharSize{4, 4};
  // Top-left of the text area relative to the gutter's left edge.
  TPixelPoint TextOffset{0, 0};
  TRect RectMain, RectMinimap, RectMicromap, RectGutter, RectRuler;
  // The last text line painted by the last paint of the main text.
  int LineBottom = 0;

  // ---- Scrolling: columns horizontally, display rows vertically ----
  TKwSynScrollInfo ScrollHorz, ScrollVert;

  // ---- Repaint requests ----
  TKwPaintFlags PaintFlags = cPaintFlagBitmap | cPaintFlagScrollbars;
  // Nesting of BeginUpdate; while above 0 a paint shows only the notice.
  int PaintLocked = 0;
  // Rows coloured by the adapter, while its colours do not follow the caret.
  TKwAdapterHiliteCache HiliteCache;
  // The same for the minimap's rows: one cache for both passes of a picture
  // would evict the rows of one pass while painting the other.
  TKwAdapterHiliteCache HiliteCacheMinimap;

  // ---- The paint cycle ----
  void Paint(TCanvas& ACanvas, const TRect& AClip);
  // Without a picture and without AMakePicture (a paint outside the paint
  // event) only the layout is brought up to date: areas, rows, scrolling
  // and caret pixels, as the picture would leave them.
  void DoPaint(int ALineFrom, TCanvas* ACanvas, bool AMakePicture = true);
  void DoPaintAllTo(TCanvas& C, TKwPaintFlags AFlags, int ALineFrom);
  void DoPaintTextTo(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, bool AWithGutter, bool AMainText,
                     TKwSynScrollInfo& AScrollHorz, TKwSynScrollInfo& AScrollVert, int ALineFrom);
  // Toggles the carets on the canvas (twice restores the picture).
  void DoPaintCarets(TCanvas& ACanvas, bool AWithInvalidate);
  // The caret blink timer's tick.
  void BlinkCarets();
  // The string being composed by the input method, drawn underlined over
  // the text at each caret (inside AClip when given).
  void DoPaintImePreedit(TCanvas& C, const TRect& AClip = {});
  // Shows the carets at once (after a command), restarting the blink phase.
  void ShowCaretsNow();
  bool IsCaretHiddenUnfocused() const;
  // The picture is made by the first paint on the screen (AMake), and then
  // kept at least as big as the control; other callers only grow one that
  // exists.
  void EnsureBitmap(bool AMake);
  // Lets the picture go (the control left the screen); the next paint on
  // the screen makes it anew and paints it whole.
  void ReleaseBitmap();
  TRasterImage* Bitmap() const { return FBitmap.get(); }
  bool Painting() const { return FPainting; }
  // A scroll event found while painting is raised once the paint is over.
  void DeferScrollEvent() { FScrollEventPending = true; }

  // ---- Repainting what changed (text_view_dirty.cpp) ----
  // Listens to the line changes of the buffer in use; again after the model
  // switched buffers.
  void Connect();
  // After a command: asks the host to repaint only the rows that changed,
  // and paints only those at the next paint. The rows are those of the
  // edited lines, of every line from one whose rows moved down to the
  // bottom, and of the lines with carets or selections as painted and as
  // they are now. False when the picture must be painted whole (the layout
  // or the scrolling changed, colours that may change anywhere, nothing
  // painted yet): nothing was asked then.
  bool InvalidateChangedRows();
  // The display rows of lines from ALine on moved (re-wrapped, added, deleted).
  void NoteRowsMoved(int32_t ALine) { FMovedFrom = std::min(FMovedFrom, ALine); }

  // ---- Colours ----
  TColor GetColorTextBG() const;
  TColor GetColorTextFont() const;
  void DoCalcLineHilite(const TKwSynWrapItem& AItem, TKwLineParts& AParts, int ACharsSkipped, int ACharsMax,
                        TColor AColorBG, bool AColorForced, TColor& AColorAfterEol);
  void DoCalcLineEntireColor(int ALine, int ACoordTop, bool& AColorForced, TColor& AColor, bool ALineWithCaret);
  void DoCalcPosColor(int AX, int AY, TColor& AColor);
  bool DoCalcLineHiliteEx(int ALineIndex, TKwLineParts& AParts, TColor AColorBG, TColor& AColorAfterEol);
  void InvalidateHiliteCache();
  void UpdateLinksAttribs();
  // Compiles the link expression again at the next paint.
  void ResetLinkFinder();
  bool LinkRegexFailed() const { return FLinkState == cLinkFailed; }

  // ---- Positions and pixels ----
  int GetVisibleLines() const;
  int GetVisibleColumns() const;
  int LineTop() const;
  // Puts the first row of ALine (or, folded away, the first row after it)
  // on top.
  void SetLineTopRow(int ALine);
  TPixelPoint CaretPosToClientPos(TPoint APos) const;
  TPoint ClientPosToCaretPos(TPixelPoint APos, TKwPosDetails& ADetails, TKwGapClickMode AGapMode) const;
  // The column at pixel APx (from the row's text start) of row ARow.
  int ColumnAtPixelInRow(int ARow, int APx, bool& AAfterEnd) const;
  void RefreshCaretCoords(bool AOnlyLast);
  bool HasCaretOnRow(int ALine, int ACoordY) const;
  int GetFirstCaretRow() const;
  void RestoreFirstCaretRow(int AOldRow);
  void DoShowPos(TPoint APos, int AIndentHorz, int AIndentVert);
  void AddCaretsColumnToPoint(int AX, int AY);
  // Both scroll positions move, each kept within 0..NPosLast.
  void ScrollByOffset(int ADeltaX, int ADeltaY);
  // The layout changed (rows rebuilt wholly, the view resized, another
  // text): the next full picture measures the rows' widths anew, and the
  // scroll bar update after it keeps the horizontal position within what can
  // be scrolled then.
  void NoteLayoutChanged() { FLayoutChanged = true; }
  // Whether that update is due now (once per layout change).
  bool TakeHorzClampDue() { return std::exchange(FHorzClampDue, false); }
  // A new size changes how far the rows can be scrolled sideways.
  void NoteHorzClampDue() { FHorzClampDue = true; }
  // Vertical caret moves keep a caret at a wrap point on the next row (the
  // row they arrive at); set by them, cleared before each command and by
  // mouse presses.
  void SetVerticalMove(bool AValue) { FVerticalMove = AValue; }
  bool VerticalMove() const { return FVerticalMove; }

  // For tests: the blink phase while painting straight onto the control,
  // and whether the carets are inverted on the picture now.
  bool CaretVisible() const { return FCaretVisible; }
  bool CaretsDrawn() const { return FCaretsDrawn; }

 private:
  enum TLinkState : uint8_t { cLinkNotCompiled, cLinkReady, cLinkFailed };
  // The text writer is handed at most this many characters of a row.
  static constexpr int cRowPartsCharsMax = 1000;
  // The measured width of a long row, until the text changes.
  struct TRowWidth {
    int Line, CharIndex;
    size_t Length;
    int Generation;  // FHiliteCacheResets when measured
    int TabSize;
    int64_t Cells;
  };

  // What the last paint showed, to tell whether a later one may repaint
  // rows only.
  struct TPaintedLayout {
    bool Valid = false;
    TPixelPoint CharSize;
    TRect RectMain, RectGutter;
    int32_t ScrollHorz = 0, ScrollVert = 0;
    int ClientWidth = 0, ClientHeight = 0;
    int TopLine = 0, BottomLine = -1;
  };

  void LayoutRects(TCanvas& C);
  void OnLineChanged(int32_t ALine, TKwLineChangeKind AKind);
  // Adds the lines of the carets and selections (and the column block)
  // between ATop and ABottom.
  void CaretLinesInView(int ATop, int ABottom, std::vector<TKwLineSpan>& AOut) const;
  // The client bands of the changed rows, merged; empty when the whole view
  // must be painted (valid until the next call).
  const std::vector<TRect>& ChangedBands();
  // Top and bottom pixel of the rows of ALine (with the gap below it).
  bool LineBand(int32_t ALine, int& ATop, int& ABottom) const;
  bool SameLayoutAsPainted() const;
  void RememberPaintedState();
  void ForgetChanges();
  void DoPaintBands(TCanvas& C, TKwPaintFlags AFlags);
  // Whether it filled anything.
  bool DoPaintSelectionBeyondText(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, int ALine, int ATop,
                                  int ATextStart, int AScrollPos, bool AEolSelected);
  void DoPaintGap(TCanvas& C, const TRect& ARect, const TKwSynGapItem& AGap);
  // The boxed fold-mark text after a row cut at its fold mark; APos is the
  // fold's text position, ACoord the pixel after the row's text
  // (fold_paint.cpp).
  void DoPaintFoldedMark(TCanvas& C, TPoint APos, TPixelPoint ACoord, const std::string& AMarkText);
  // The staples of the ranges crossing the lines in view, after the rows.
  void DoPaintStaples(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, const TKwSynScrollInfo& AScrollHorz);
  // The staples of the lines in view (ALineBottom the last one), as
  // DoPaintStaples draws them.
  void CollectStaples(const TRect& ARect, TPixelPoint ACharSize, const TKwSynScrollInfo& AScrollHorz, int ALineBottom,
                      std::vector<TKwStapleShape>& AOut);
  // A key of everything a row's picture shows besides its text, carets and
  // selections: its colours, fold mark, separators and folding band. Rows
  // with the key they were painted with look the same when painted again.
  uint64_t RowLookKey(int ARow, const TKwSynWrapItem& AItem, int AY);
  void NoteRowLook(int ARow, uint64_t AKey);
  // Adds the lines of rows in view (above any moved rows) whose look key
  // differs from the painted one.
  void LookChangedLines(std::vector<TKwLineSpan>& AOut);
  void DoPaintStaple(TCanvas& C, const TRect& ARect, TColor AColor);
  void DoPaintMargins(TCanvas& C);
  void DoPaintMarkers(TCanvas& C);
  const std::u16string& PaintLineText(int ALine);
  int64_t RowWidthInCells(int ALine, int ACharIndex, std::u16string_view APiece, int ATabSize,
                          std::vector<int64_t>& AScratch);
  // Pixel width of characters at the start of a row.
  int RowPixelWidth(std::u16string_view APiece) const;
  void ScrollRowNearBottom(int ARow, int AIndentVert);

  TKwSynEdit& FEdit;
  TKwEditModel& FModel;
  TKwDisplayRows& FRows;
  TKwMarginView& FMargins;
  const TKwMouseState& FMouse;
  TRasterImageFactory FImages;
  std::unique_ptr<TRasterImage> FBitmap;
  std::unique_ptr<TRasterImage> FMeasureImage;  // a tiny one whose canvas measures text while there is no picture
  bool FCaretVisible = false;                   // the blink phase while painting straight onto the control
  bool FCaretsDrawn = false;                    // the carets are inverted on the picture now
  TRect FDrawnCarets;                           // around the inverted carets, while drawn
  bool FVerticalMove = false;
  bool FPainting = false;
  bool FScrollEventPending = false;  // raised once the paint is over
  bool FLayoutChanged = true;        // see NoteLayoutChanged
  bool FHorzClampDue = false;
  int FPaintLineIndex = -1;           // the line last fetched by the paint
  TColor FFilledWith = clNone;        // the colour the whole picture was just filled with
  TKwShortTextWriter FShortText;      // line-end names
  std::vector<TRowWidth> FRowWidths;  // of long rows, newest last
  std::u16string FPaintLineText;
  mutable std::vector<int64_t> FCellOffsets;  // scratch of the geometry code
  // What changed since the last paint, and the bands to paint at the next.
  TKwSubscription FLineChanges;
  std::vector<TKwLineSpan> FChangedLines;
  int32_t FMovedFrom = INT32_MAX;  // rows of lines from here on moved
  bool FAllChanged = false;
  TPaintedLayout FPainted;
  std::vector<TKwLineSpan> FPaintedCaretLines;
  bool FRowsPending = false;       // a rows-only paint was asked for
  TRect FPaintBand;                // the band a partial paint draws now; empty: all rows
  std::vector<TRect> FAskedBands;  // asked of the host since the last paint
  // The look key of each row in view as painted, from the top row on.
  std::vector<uint64_t> FRowLooks;
  std::vector<TKwStapleShape> FPaintedStaples;  // as the picture shows them
  std::vector<TKwStapleShape> FStaplesScratch;
  TKwLineParts FLookParts;                 // scratch of RowLookKey
  std::vector<TKwLineSpan> FLinesScratch;  // reused by ChangedBands
  std::vector<TRect> FBandsScratch;
  std::unique_ptr<TKwLinkFinder> FLinkFinder;
  TLinkState FLinkState = cLinkNotCompiled;
  int FHiliteCacheResets = 0;
  // The row cache of the text pass being painted.
  TKwAdapterHiliteCache* FRowCache = &HiliteCache;
  // Set while whole lines are coloured for export: each line is asked for
  // once, and storing them would only push the view's rows out.
  bool FRowCacheSkipped = false;
};

}  // namespace palimpa
