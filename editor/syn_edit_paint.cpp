// The editor's paint cycle: the off-screen picture, the layout of its areas,
// the layers of one picture (text rows with their colours and marks, gutter,
// margins, ruler, markers), the carets, scroll-bar upkeep and link markers.
//
// Painting always renders into the editor's own picture, from anywhere on
// the main thread; a paint event only copies the part it was asked for.
#include <algorithm>

#include "editor/syn_edit.h"
#include "text/cell_widths.h"
#include "text/char_classes.h"
#include "text/char_replace.h"
#include "text/string_settings.h"

namespace palimpa {

namespace {

// A row draws at most this many characters; the text writer gets at most
// this many parts' worth of characters.
constexpr int kRowCharsMax = 999;
constexpr int kRowPartsCharsMax = 1000;
// Whole lines for export are coloured up to this many characters.
constexpr int kLineExCharsMax = 51200;
// The picture grows in steps of this many pixels.
constexpr int kBitmapStep = 200;
// Longer lines are searched for links only around the characters in view,
// this many characters to each side included.
constexpr size_t kLinkWholeLineMax = 20000;
constexpr size_t kLinkWindowMargin = 2000;

// The width of a row's text in hundredths of a cell, measured in slices so
// that a huge unwrapped line needs no offset per character at once.
int64_t PieceWidthInHundredths(std::u16string_view APiece, int ATabSize, std::vector<int64_t>& AScratch) {
  constexpr size_t kSlice = 1 << 14;
  int64_t total = 0;
  for (size_t from = 0; from < APiece.size(); from += kSlice) {
    AScratch.clear();
    // Tab stops continue from the cell where the previous slice ended.
    const int64_t startColumn = total / 100;
    // The start column is passed on as an int, so measuring stops once it would no longer fit; the
    // width so far is returned.
    if (startColumn > INT32_MAX) break;
    CalcCharCellOffsets(APiece.substr(from, kSlice), AScratch, ATabSize, static_cast<int>(startColumn));
    // The offsets count from the start of the slice and the last one is where its last character
    // ends, so it is the width of the slice.
    total += AScratch.back();
  }
  return total;
}

// The leading characters that start left of cell column ACells, and the
// cell where they end (rounded up), walked in slices.
int CharsStartingBefore(std::u16string_view APiece, int ATabSize, int ACells, std::vector<int64_t>& AScratch,
                        int& ACellsUsed) {
  constexpr size_t kSlice = 1 << 14;
  // With ACells 3 the limit is 300. Characters two cells wide end at 200 and 400: the second
  // starts at 200, left of the limit, and is counted too, which gives 2 characters and 4 cells
  // used.
  const int64_t limit = int64_t(ACells) * 100;
  int64_t start = 0;
  size_t count = 0;
  while (count < APiece.size() && start < limit) {
    AScratch.clear();
    CalcCharCellOffsets(APiece.substr(count, kSlice), AScratch, ATabSize, static_cast<int>(start / 100));
    // AScratch holds offsets within this slice, so they are added to the cell position where the
    // slice began.
    const int64_t base = start;
    for (size_t i = 0; i < AScratch.size() && start < limit; ++i) {
      start = base + AScratch[i];
      ++count;
    }
  }
  ACellsUsed = static_cast<int>(std::min<int64_t>((start + 99) / 100, INT32_MAX));
  return static_cast<int>(count);
}

// Fills the part of a row from ALeft to ARight that lies in the text area:
// with horizontal scrolling a row's pieces may start left of it, where the
// gutter or the margin strip is.
void FillInRow(TCanvas& C, const TRect& AArea, int ALeft, int ARight, int ATop, int AHeight, TColor AColor) {
  // Clips sideways only; the caller answers for the top and the height. A part wholly outside the
  // area comes out with its left edge not below its right one and is not filled.
  ALeft = std::max(ALeft, AArea.Left);
  ARight = std::min(ARight, AArea.Right);
  if (ALeft < ARight) C.FillRect({ALeft, ATop, ARight, ATop + AHeight}, AColor);
}

std::u16string_view LineEndName(TKwLineEnds AEnd) {
  switch (AEnd) {
    case cEndWin:
      return u"win";
    case cEndUnix:
      return u"un";
    case cEndMac:
      return u"mac";
    default:
      return u"";
  }
}

}  // namespace

// An editor without a host counts as enabled, so it gets the normal colours.
TColor TKwSynEdit::GetColorTextBG() const {
  const bool enabled = !Host() || Host()->Enabled();
  return enabled ? Colors.TextBG : Colors.TextDisabledBG;
}

TColor TKwSynEdit::GetColorTextFont() const {
  const bool enabled = !Host() || Host()->Enabled();
  return enabled ? Colors.TextFont : Colors.TextDisabledFont;
}

// ---- The picture and the paint cycle ----

void TKwSynEdit::EnsureBitmap() {
  // Made when the control first gets a size on the screen, not before: an
  // editor that is never shown costs no picture.
  if (!FServices.Images || !Host() || !Host()->HandleAllocated()) return;
  const int cw = Host()->ClientWidth(), ch = Host()->ClientHeight();
  // Rounds up to the next step, and an exact multiple still gets a whole step more: 850 and 800
  // both become 1000. Small changes of the control's size thus keep the same picture.
  const int w = (cw / kBitmapStep + 1) * kBitmapStep, h = (ch / kBitmapStep + 1) * kBitmapStep;
  if (!FBitmap) {
    FBitmap = FServices.Images(w, h);
    // A new picture has no content yet, so the flag makes DoPaint render all of it before anything
    // is copied.
    PaintFlags |= cPaintFlagBitmap;
    return;
  }
  // Set to exactly the wanted size when too narrow or too low, so it may
  // shrink in the other direction but never stays smaller than the control.
  if (FBitmap->Width() < w || FBitmap->Height() < h) {
    FBitmap->SetSize(w, h);
    PaintFlags |= cPaintFlagBitmap;
  }
}

// Renders first, with -1 so that the scroll position is kept, and then copies the asked part.
// Without a picture DoPaint has already drawn straight onto ACanvas and there is nothing to copy.
void TKwSynEdit::Paint(TCanvas& ACanvas, const TRect& AClip) {
  if (!Host() || !Host()->HandleAllocated()) return;
  DoPaint(-1, &ACanvas);
  // While locked the notice went straight onto the canvas; the picture is stale.
  if (FBitmap && PaintLocked == 0) ACanvas.CopyRect(AClip, *FBitmap, AClip);
}

// Renders what PaintFlags ask for into the picture, or onto ACanvas when there is none. ALineFrom,
// if not negative, becomes the top line first. A null ACanvas is allowed: without a picture the
// call then draws nothing.
void TKwSynEdit::DoPaint(int ALineFrom, TCanvas* ACanvas) {
  if (FPainting) {  // a handler asked for a paint while painting: later
    Invalidate();
    return;
  }
  EnsureBitmap();
  if (PaintLocked >= 1) {
    // Straight onto the control's canvas (the picture is not copied then).
    if (!ACanvas) return;
    ACanvas->FillRect({0, 0, ClientWidth(), ClientHeight()}, Colors.LockedBG);
    ACanvas->SetFont(Font);
    ACanvas->SetBrush({Colors.LockedBG, bsSolid});
    ACanvas->TextOut(10, 10, u"Wait...");
    PaintFlags |= cPaintFlagBitmap;  // the text comes back once unlocked
    return;
  }
  TCanvas* target = FBitmap ? &FBitmap->Canvas() : ACanvas;
  if (!target) return;
  {
    // The flag is lowered by the destructor of the guard, so an exception from a handler cannot
    // leave the editor refusing to paint. The block ends before the scroll event is raised, which
    // is why that handler may paint again.
    FPainting = true;
    struct TReset {
      bool& Flag;
      ~TReset() { Flag = false; }
    } reset{FPainting};
    // Cleared first: a repaint asked for while painting stays asked for.
    const TKwPaintFlags flags = PaintFlags;
    PaintFlags &= ~cPaintFlagBitmap;
    // The scroll bars can be brought up to date only after a picture has measured the rows, and a
    // change in them can alter the client area. The picture is then rendered once more; the limit
    // of two passes keeps the bars from switching back and forth without end.
    for (int pass = 0; pass < 2; ++pass) {
      if (!FBitmap || (flags & cPaintFlagBitmap)) DoPaintAllTo(*target, flags, ALineFrom);
      const bool barsChanged = (flags & cPaintFlagScrollbars) && UpdateScrollbars();
      if (!barsChanged) break;
    }
    if (PaintFlags & cPaintFlagCaretBlink) {
      PaintFlags &= ~cPaintFlagCaretBlink;
      // DoPaintCarets toggles, and a full render has just cleared CaretsDrawn, so this call puts
      // the carets on. Straight on a canvas that would happen in each paint, so there CaretVisible
      // decides.
      if (FBitmap || CaretVisible) DoPaintCarets(*target, true);
    }
  }
  // Raised after the paint, so that a handler may scroll or paint again.
  if (FScrollEventPending) {
    FScrollEventPending = false;
    DoEventScroll();
  }
}

// One blink step. With an up-to-date picture the carets are toggled on it at once. With a stale
// one, or none, the flag stays set and the next DoPaint draws the carets after the text.
void TKwSynEdit::DoPaintCaretBlink() {
  if (FPainting) return;
  PaintFlags |= cPaintFlagCaretBlink;
  if (!Host() || !Host()->HandleAllocated()) return;
  if (FBitmap && !(PaintFlags & cPaintFlagBitmap)) {
    // Only the carets change: toggle them on the picture and refresh their
    // rectangles.
    PaintFlags &= ~cPaintFlagCaretBlink;
    DoPaintCarets(FBitmap->Canvas(), true);
    return;
  }
  Invalidate();
}

// Computes the areas from the client size. The order matters: the font gives the cell size, an
// autosized gutter is adjusted before its width enters TextOffset, and RectMain is what the other
// areas leave over.
void TKwSynEdit::LayoutRects(TCanvas& C) {
  C.SetFont(Font);
  const TPixelPoint m = GetCharSize(C);
  // At least one pixel each way, even with negative spacing, since sizes in pixels are divided by
  // these values.
  CharSize = {std::max(1, m.X + CharSpacing.X), std::max(1, m.Y + CharSpacing.Y)};
  if (OptGutterVisible && OptNumbersAutosize) UpdateGutterAutosize(C);
  if (FOptMinimapVisible) MinimapWidth = std::max(30, ClientWidth() / 5);

  const int cw = ClientWidth(), ch = ClientHeight();
  TextOffset = {OptTextOffsetLeft + (OptGutterVisible ? Gutter.Width() : 0),
                OptTextOffsetTop + (OptRulerVisible ? OptRulerSize : 0)};
  const int micro = FOptMicromapVisible ? OptMicromapWidth : 0;
  RectMinimap = {};
  if (FOptMinimapVisible) {
    // With a client width of 1000, a minimap of 200 and a micromap of 20 on the right, the minimap
    // runs from 780 to 980 and the text area ends at 780.
    const int left = OptMinimapAtLeft ? 0 : cw - MinimapWidth - micro;
    RectMinimap = {left, 0, left + MinimapWidth, ch};
  }
  RectMicromap = FOptMicromapVisible ? TRect{cw - OptMicromapWidth, 0, cw, ch} : TRect{};
  const int gutterLeft = FOptMinimapVisible && OptMinimapAtLeft ? MinimapWidth : 0;
  const int top = OptRulerVisible ? OptRulerSize : 0;
  if (OptGutterVisible) {
    Gutter.GutterLeft = gutterLeft;
    Gutter.Update();
    RectGutter = {gutterLeft, top, gutterLeft + Gutter.Width(), ch};
  } else {
    // A hidden gutter gets a rectangle of no size at the place where it would start.
    RectGutter = {gutterLeft, top, gutterLeft, top};
  }
  RectMain = {gutterLeft + TextOffset.X, TextOffset.Y,
              cw - (FOptMinimapVisible && !OptMinimapAtLeft ? MinimapWidth : 0) - micro, ch};
  RectRuler = OptRulerVisible ? TRect{gutterLeft, 0, RectMain.Right, OptRulerSize} : TRect{};
}

// Draws one whole picture, back to front. The wrap table must be fresh before the links are
// searched, because the search reads its rows, and the links must be in Attribs before the text
// rows ask for their colours.
void TKwSynEdit::DoPaintAllTo(TCanvas& C, TKwPaintFlags AFlags, int ALineFrom) {
  C.ResetClipRect();
  C.FillRect({0, 0, ClientWidth(), ClientHeight()}, GetColorTextBG());
  // Remembered so that DoPaintTextTo need not fill the text area a second time with the same
  // colour.
  FFilledWith = GetColorTextBG();
  LayoutRects(C);
  UpdateWrapInfo();
  UpdateLinksAttribs();
  DoPaintTextTo(C, RectMain, CharSize, OptGutterVisible, true, ScrollHorz, ScrollVert, ALineFrom);
  DoPaintMargins(C);
  if (TimerNiceScroll().Enabled())
    CanvasPaintScrollMark(C, {MouseNiceScrollPos.X - kScrollMarkSize / 2, MouseNiceScrollPos.Y - kScrollMarkSize / 2});
  if (OptRulerVisible) {
    DoPaintRulerTo(C);
    if (OnDrawRuler) OnDrawRuler(*this, C, RectRuler);
  }
  if (OnDrawEditor) OnDrawEditor(*this, C, RectMain);
  if (OptBorderVisible) C.FrameRect({0, 0, ClientWidth(), ClientHeight()}, Colors.BorderLine);

  // Caret places are worked out after the text, because drawing it may still correct the scroll
  // position. The column line needs them and so comes last here.
  if (AFlags & cPaintFlagCaretCoords) {
    RefreshCaretCoords();
    if (OptShowCurColumn && Carets.Count() > 0) {
      const int x = Carets.Items(0)->CoordX;
      C.SetPen({Colors.MarginCaret, psSolid, 1, pmCopy});
      if (x >= RectMain.Left && x < RectMain.Right) C.Line(x, RectMain.Top, x, RectMain.Bottom);
    }
  }
  DoPaintMarkers(C);
  // The fresh picture has no carets on it, so the next toggle has to draw them and not erase them.
  CaretsDrawn = false;
}

// Width of a row in whole cells, with one cell to spare: 250 hundredths give 2 + 1 = 3. Short rows
// are measured each time; long ones are looked up by line, start, length, tab size and cache
// generation.
int64_t TKwSynEdit::RowWidthInCells(int ALine, int ACharIndex, std::u16string_view APiece, int ATabSize,
                                    std::vector<int64_t>& AScratch) {
  // Long rows are measured once until the text changes (any change empties
  // the row cache, which counts in the key).
  constexpr size_t kMeasureOnce = 1 << 16;
  const bool remember = APiece.size() >= kMeasureOnce;
  if (remember)
    for (const TRowWidth& w : FRowWidths)
      if (w.Line == ALine && w.CharIndex == ACharIndex && w.Length == APiece.size() &&
          w.Generation == FHiliteCacheResets && w.TabSize == ATabSize)
        return w.Cells;
  const int64_t cells = PieceWidthInHundredths(APiece, ATabSize, AScratch) / 100 + 1;
  if (remember) {
    constexpr size_t kRemembered = 8;
    // At most eight widths are kept and the oldest goes first, which also lets entries of past
    // generations drop out over time.
    if (FRowWidths.size() >= kRemembered) FRowWidths.erase(FRowWidths.begin());
    FRowWidths.push_back({ALine, ACharIndex, APiece.size(), FHiliteCacheResets, ATabSize, cells});
  }
  return cells;
}

// The returned reference is to one shared buffer: asking for another line overwrites it.
// UpdateLinksAttribs resets the index at the start of each picture, so that changed text is read
// again.
const std::u16string& TKwSynEdit::PaintLineText(int ALine) {
  // A wrapped line gives many rows; it is converted once per picture.
  if (ALine != FPaintLineIndex) {
    FPaintLineText = GetStrings().GetLine(ALine);
    FPaintLineIndex = ALine;
  }
  return FPaintLineText;
}

// Draws rows from the scroll position down until the area is full or the wrap table ends. Each row
// goes through the same stages: background, indent, colours, selection beyond the text, the text
// itself, line end, separator, gutter, gap.
void TKwSynEdit::DoPaintTextTo(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, bool AWithGutter, bool AMainText,
                               TKwSynScrollInfo& AScrollHorz, TKwSynScrollInfo& AScrollVert, int ALineFrom) {
  const TKwStrings& s = GetStrings();
  const TColor textBG = GetColorTextBG();
  if (AMainText) {
    // The last position from the fresh wrap table: after a large deletion the
    // one of the previous paint may lie past the end.
    const int page = std::max(1, ARect.Height() / std::max(1, ACharSize.Y)) - 1;
    const int64_t rows = WrapInfo.Count();
    // With 100 rows and room for 30, page is 29, so the last position is 99 - 29 = 70 and the end
    // of the text sits at the bottom. With OptLastLineOnTop it is 128 - 29 = 99, the last row at
    // the top.
    const int64_t vmax = std::max<int64_t>(1, OptLastLineOnTop ? rows + page - 1 : rows - 1);
    AScrollVert.NPosLast = static_cast<int32_t>(std::clamp<int64_t>(vmax - page, 0, INT32_MAX));
  }
  if (AScrollVert.NPos > AScrollVert.NPosLast) AScrollVert.NPos = AScrollVert.NPosLast;
  if (AScrollVert.NPos < 0) AScrollVert.NPos = 0;

  if (FFilledWith != textBG) C.FillRect(ARect, textBG);
  // The note about the fill holds for one use; a later call without a fresh fill has to clear its
  // area itself.
  FFilledWith = clNone;
  if (AWithGutter) {
    C.FillRect(RectGutter, Colors.GutterBG);
    auto band = [&](int ABand, TColor AColor) {
      if (const TKwGutterItem* b = Gutter.Items(ABand); b && b->Visible) DoPaintGutterBandBG(C, ABand, AColor, -1, 0);
    };
    band(GutterBandFolding, Colors.GutterFoldBG);
    band(GutterBandSeparator, Colors.GutterSeparatorBG);
    band(GutterBandEmpty, textBG);
  }

  // The hint stands in for an empty text, whether it has no line or one empty line. The gutter
  // background is already there, but the return skips the rows and so the row contents of the
  // gutter.
  if (AMainText && !OptTextHint.empty() && (s.Count() == 0 || (s.Count() == 1 && s.GetLineLength(0) == 0))) {
    TFont f = Font;
    f.Style = OptTextHintFontStyle;
    f.Color = Colors.TextHintFont;
    C.SetFont(f);
    C.SetBrush({textBG, bsSolid});
    const TSize ext = C.TextExtent(OptTextHint);
    int x = RectMain.Left, y = RectMain.Top;
    if (OptTextHintCenter) {
      x = (RectMain.Left + RectMain.Right) / 2 - ext.cx / 2;
      y = (RectMain.Top + RectMain.Bottom) / 2 - ext.cy / 2;
    }
    C.TextOut(x, y, OptTextHint);
    C.SetFont(Font);
    return;
  }

  // Comparing addresses makes sure that the top line is moved only when the editor's own scroll
  // state is being drawn, not another one passed in.
  if (ALineFrom >= 0 && &AScrollVert == &ScrollVert) SetLineTopRow(ALineFrom);
  if (AdapterHilite) AdapterHilite->EditorBeforeCalcColors(*this);
  if (OnBeforeCalcHilite) OnBeforeCalcHilite(*this);

  const int cw = ACharSize.X, chh = ACharSize.Y;
  const int tabSize = FOptTabSize;
  const bool anySelection = Carets.IsSelection();
  TKwLineParts parts;
  std::vector<int64_t> offsets;
  std::u16string display;
  int row = AScrollVert.NPos;
  // The line of the row above the first visible one is looked up too, so that a fold ending right
  // at the top edge still gets its line.
  int prevLine = row > 0 && row - 1 < WrapInfo.Count() ? WrapInfo.LineOfRow(row - 1) : -1;
  int y = ARect.Top;
  // Runs up to and including the bottom edge, so a row that fits only partly is drawn as well.
  while (y <= ARect.Bottom) {
    if (row < 0 || row >= WrapInfo.Count()) {
      if (row >= 0 && OptUnprintedVisible && OptUnprintedEof)
        DoPaintUnprintedArrow(C, {ARect.Left, y, ARect.Right, y + chh}, Colors.UnprintedFont,
                              cw * OptUnprintedEofCharLength, false);
      break;
    }
    const TKwSynWrapItem item = WrapInfo.Items(row);
    const int line = item.NLineIndex;
    if (!s.IsIndexValid(line)) break;
    if (AMainText) LineBottom = line;

    if (prevLine >= 0 && line > prevLine + 1 && s.GetLineFoldFrom(prevLine, EditorIndex) == 0) {
      C.SetPen({Colors.CollapseLine, psSolid, 1, pmCopy});
      C.Line(ARect.Left, y - 1, ARect.Right, y - 1);
    }
    prevLine = line;

    const std::u16string& lineText = PaintLineText(line);
    // NCharIndex counts from 1, the string from 0. The limit to the text size keeps substr from
    // throwing.
    const size_t from = std::min<size_t>(lineText.size(), static_cast<size_t>(std::max(0, item.NCharIndex - 1)));
    std::u16string_view piece = std::u16string_view(lineText).substr(from, static_cast<size_t>(item.NLength));
    const uint8_t sepMark = s.GetLineSeparator(line);
    const bool lineWithCaret = IsLineWithCaret(line);
    // Asks about the position just after the row's last character: a row from character 1 with
    // length 5 tests position 5.
    const bool eolSelected = anySelection && Carets.IsPosSelected(item.NCharIndex + item.NLength - 1, line);
    const bool firstRow = item.NCharIndex <= 1;
    const bool finalRow = item.NFinal == cWrapItemFinal;

    // A fully wrapped text needs no horizontal range, so its rows are not measured. Otherwise NMax
    // is only raised here, to the widest row met.
    if (!piece.empty() && FOptWrapMode != cWrapOn) {
      const int64_t cells = RowWidthInCells(line, item.NCharIndex, piece, tabSize, offsets);
      if (cells > AScrollHorz.NMax) AScrollHorz.NMax = static_cast<int32_t>(std::min<int64_t>(cells, INT32_MAX));
    }

    bool colorForced = false;
    TColor entire = textBG;
    DoCalcLineEntireColor(line, y, colorForced, entire, lineWithCaret);
    // The text area has the text background already.
    if (entire != textBG) C.FillRect({ARect.Left, y, ARect.Right, y + chh}, entire);

    int x = ARect.Left + (item.NIndent - AScrollHorz.NPos) * cw;
    int drawnWidth = 0;
    if (!piece.empty()) {
      int skipped = 0, skippedCells = 0;
      if (firstRow) {
        if (AScrollHorz.NPos > 0) {
          // Characters that start left of the scroll position are dropped
          // whole; the text then starts at the cell where they end.
          skipped = CharsStartingBefore(piece, tabSize, AScrollHorz.NPos, offsets, skippedCells);
        }
        piece.remove_prefix(static_cast<size_t>(skipped));
        // With the scroll position at 3 and characters two cells wide, 2 characters are skipped
        // and end at cell 4, so x becomes ARect.Left - 3 + 4 cells, one cell inside the area.
        x += skippedCells * cw;
        if (piece.size() > static_cast<size_t>(kRowCharsMax)) piece = piece.substr(0, kRowCharsMax);
      }
      if (item.NIndent > 0) {
        TColor indentColor = textBG;
        DoCalcPosColor(item.NCharIndex - 1, line, indentColor);
        const int left = ARect.Left - AScrollHorz.NPos * cw;
        // The indent of a wrapped row takes the colour asked for at the row's first character.
        // This comes before the text, as do the other fills, so that it does not cover any.
        FillInRow(C, ARect, left, x, y, chh, indentColor);
        if (AMainText && OptShowIndentLines)
          for (int i = 0; i < item.NIndent; i += std::max(1, tabSize))
            if (left + i * cw >= ARect.Left)
              CanvasDottedVertLine(C, Colors.IndentVertLines, left + i * cw, y, y + chh - 1);
      }
      TColor afterEol = clNone;
      DoCalcLineHilite(item, parts, skipped, kRowPartsCharsMax, entire, colorForced, afterEol);
      bool overdrawn = false;
      if (OptShowFullHilite && afterEol != clNone) {
        FillInRow(C, ARect, x, ARect.Right, y, chh, afterEol);
        overdrawn = true;
      }
      // The call stands left of the ||, so the selection is painted even where the full-width
      // colour was filled before it.
      overdrawn =
          DoPaintSelectionBeyondText(C, ARect, ACharSize, line, y, x, AScrollHorz.NPos, eolSelected) || overdrawn;

      display = ShowUnprintable ? ReplaceCtrlChars(piece, UnprintableReplacement) : std::u16string(piece);
      if (AMainText) {
        // The background is passed as clNone where a fill or a selection already lies under the
        // row. The call gives back drawnWidth, from which the place of the line end is found.
        CanvasTextOut(C, x, y, display, tabSize, ACharSize, true, OptUnprintedVisible && OptUnprintedSpaces,
                      Colors.UnprintedFont, Colors.UnprintedHexFont, skippedCells, parts,
                      AWithGutter ? OnDrawLine : TKwSynEditDrawLineEvent{}, OptTextOffsetFromLine,
                      ClientWidth() + 2 * cw, drawnWidth, overdrawn ? clNone : entire);
      }
      C.SetFontStyle(Font.Style);
    } else {
      // An empty row has no parts, so its colour is asked for at the start of the line and fills
      // the whole width.
      if (OptShowFullHilite) {
        TColor c = clNone;
        DoCalcPosColor(0, line, c);
        if (c != clNone) C.FillRect({ARect.Left, y, ARect.Right, y + chh}, c);
      }
      DoPaintSelectionBeyondText(C, ARect, ACharSize, line, y, x, AScrollHorz.NPos, eolSelected);
    }

    const TPixelPoint after{x + drawnWidth, y};
    // A line end scrolled off to the left shows nothing.
    if (finalRow && after.X >= ARect.Left) {
      // A selected line break shows as one selected cell after the text, also when full-width
      // selection is off.
      if (eolSelected) C.FillRect({after.X, y, after.X + cw, y + chh}, Colors.TextSelBG);
      if (AMainText && OptUnprintedVisible && OptUnprintedEnds)
        DoPaintUnprintedEol(C, LineEndName(s.GetLineEnd(line)), after, ACharSize, Colors.UnprintedFont,
                            Colors.UnprintedBG, OptUnprintedEndsDetails, &FShortText);
    }
    if (sepMark != 0) {
      const int ly = sepMark == 1 ? y : y + chh - 1;
      C.SetPen({Colors.BlockSepLine, psSolid, 1, pmCopy});
      C.Line(ARect.Left, ly, ARect.Right, ly);
    }
    if (AWithGutter) DoPaintGutterOfRow(C, line, y, firstRow, lineWithCaret);

    y += chh;
    ++row;
    // A gap belongs below its line, so a wrapped line gets it after its final row. The rows that
    // follow are moved down by its size.
    if (AMainText && finalRow)
      if (const TKwSynGapItem* gap = s.Gaps().Find(line, -1)) {
        DoPaintGap(C, {ARect.Left, y, ARect.Right, y + gap->Size}, *gap);
        y += gap->Size;
      }
  }
}

bool TKwSynEdit::DoPaintSelectionBeyondText(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, int ALine, int ATop,
                                            int ATextStart, int AScrollPos, bool AEolSelected) {
  // A rectangle of four zeros means that there is no column selection. Otherwise the block decides
  // alone, in cells from the scroll position: columns 4 to 10 scrolled by 3 fill cells 1 to 7 of
  // the area.
  const bool block = !(SelRect.Left == 0 && SelRect.Top == 0 && SelRect.Right == 0 && SelRect.Bottom == 0);
  if (block) {
    if (ALine < SelRect.Top || ALine > SelRect.Bottom) return false;
    FillInRow(C, ARect, ARect.Left + (SelRect.Left - AScrollPos) * ACharSize.X,
              ARect.Left + (SelRect.Right - AScrollPos) * ACharSize.X, ATop, ACharSize.Y, Colors.TextSelBG);
    return true;
  }
  // Reached for ordinary selections: the fill goes from the text's start to the right edge, and
  // the text drawn afterwards covers its own part.
  if (!OptShowFullSel || !AEolSelected) return false;
  FillInRow(C, ARect, ATextStart, ARect.Right, ATop, ACharSize.Y, Colors.TextSelBG);
  return true;
}

void TKwSynEdit::DoPaintGap(TCanvas& C, const TRect& ARect, const TKwSynGapItem& AGap) {
  if (AGap.Bitmap && AGap.Bitmap->Width() > 0) {
    // Centred in the gap, but a picture wider than the area starts at its left edge.
    const int x = std::max(ARect.Left, (ARect.Left + ARect.Right - AGap.Bitmap->Width()) / 2);
    const int y = (ARect.Top + ARect.Bottom - AGap.Bitmap->Height()) / 2;
    C.Draw(x, y, *AGap.Bitmap);
    return;
  }
  if (OnDrawGap) OnDrawGap(*this, C, ARect, AGap);
}

void TKwSynEdit::DoPaintMargins(TCanvas& C) {
  auto margin = [&](int AColumn, TColor AColor) {
    const int x = RectMain.Left + (AColumn - ScrollHorz.NPos) * CharSize.X;
    if (x < RectMain.Left || x >= RectMain.Right) return;
    C.SetPen({AColor, psSolid, 1, pmCopy});
    C.Line(x, RectMain.Top, x, RectMain.Bottom);
  };
  if (FOptMarginRight > 1) margin(FOptMarginRight, Colors.MarginRight);
  for (int col : Margins) margin(col, Colors.MarginUser);
}

void TKwSynEdit::DoPaintMarkers(TCanvas& C) {
  C.SetPen({Colors.Markers, psSolid, 1, pmCopy});
  C.SetBrush({Colors.Markers, bsSolid});
  const int size = OptMarkersSize;
  for (const TKwMarkerItem& m : Markers.Raw()) {
    if (m.CoordX < 0 || m.CoordY < 0 || !RectMain.Contains(m.CoordX, m.CoordY)) continue;
    const int base = m.CoordY + CharSize.Y - 1;
    // A triangle with its tip up at the marker's column: for x 50, base 100 and size 4 the corners
    // are (50, 96), (46, 100) and (54, 100).
    const TPixelPoint pts[] = {{m.CoordX, base - size}, {m.CoordX - size, base}, {m.CoordX + size, base}};
    C.Polygon(pts);
  }
}

// ---- Carets ----

void TKwSynEdit::DoPaintCarets(TCanvas& ACanvas, bool AWithInvalidate) {
  // With the focus gone and carets still on the picture, one more toggle is let through to erase
  // them; after that nothing is drawn.
  if (IsCaretHiddenUnfocused() && !CaretsDrawn) return;
  // Carets are drawn by inverting pixels, so the same call with the same places and shape takes
  // them off again. A change of either between two calls would leave traces until the next full
  // picture.
  CaretsDrawn = !CaretsDrawn;
  const TKwSynCaretShape shape = ReadOnly() ? FOptCaretShapeRO : (OverwriteMode ? FOptCaretShapeOvr : FOptCaretShape);
  const int cw = CharSize.X, lh = CharSize.Y;
  // Percentages in integers: the same pixels on every machine.
  static constexpr int kPercents[] = {10, 15, 20, 25, 30, 35, 40, 50};
  for (int i = 0; i < Carets.Count(); ++i) {
    const TKwCaretItem* c = Carets.Items(i);
    if (c->CoordX < 0 || c->CoordY < 0) continue;
    TRect r{c->CoordX, c->CoordY, c->CoordX + cw, c->CoordY + lh};
    // The branches count on the shape constants being consecutive: the second vertical pixel shape
    // gives a width of 2, and the second percentage shape takes the second entry of the table.
    if (shape >= cCaretShapeVertPixels1 && shape <= cCaretShapeVertPixels4) {
      r.Right = r.Left + (shape - cCaretShapeVertPixels1 + 1);
    } else if (shape >= cCaretShapeVertPercents10 && shape <= cCaretShapeVertPercents50) {
      r.Right = r.Left + cw * kPercents[shape - cCaretShapeVertPercents10] / 100;
    } else if (shape >= cCaretShapeHorzPixels1 && shape <= cCaretShapeHorzPixels5) {
      r.Top = r.Bottom - (shape - cCaretShapeHorzPixels1 + 1);
    } else if (shape >= cCaretShapeHorzPercents10 && shape <= cCaretShapeHorzPercents50) {
      // For a row height of 20 and a share of 25 percent the caret takes the lowest 5 pixels.
      r.Top = r.Bottom - lh * kPercents[shape - cCaretShapeHorzPercents10] / 100;
    }
    r = IntersectRect(r, RectMain);
    if (r.IsEmpty()) continue;
    CanvasInvertRect(ACanvas, r, Colors.Caret);
    // Inverting the inner part a second time restores it, which leaves a frame one pixel wide.
    if (shape == cCaretShapeFrameFull) {
      const TRect inner = r.Inflated(-1, -1);
      if (!inner.IsEmpty()) CanvasInvertRect(ACanvas, inner, Colors.Caret);
    }
    if (AWithInvalidate && Host()) Host()->InvalidateRect(r);
  }
}

void TKwSynEdit::ShowCaretsNow() {
  CaretVisible = true;
  PaintFlags |= cPaintFlagCaretBlink;
  if (Host()) Host()->InvalidateRect(RectMain);
}
// An editor without a host counts as not focused.
bool TKwSynEdit::IsCaretHiddenUnfocused() const { return OptCaretStopUnfocused && !(Host() && Host()->Focused()); }

// ---- Line colours ----

void TKwSynEdit::DoCalcLineEntireColor(int ALine, int ACoordTop, bool& AColorForced, TColor& AColor,
                                       bool ALineWithCaret) {
  const TKwStrings& s = GetStrings();
  // The later rule wins: a bookmark colour gives way to the current line, and that to a marked
  // range. clNone serves as "nothing chosen" until the end, where the text background replaces it
  // and AColorForced stays false.
  AColor = clNone;
  if (s.IsIndexValid(ALine)) {
    if (const uint8_t kind = s.GetLineBookmark(ALine); kind != 0) {
      AColor = Colors.BookmarkBG;
      if (OnCalcBookmarkColor) OnCalcBookmarkColor(*this, kind, AColor);
    }
  }
  if (OptShowCurLine && (!OptShowCurLineOnlyFocused || (Host() && Host()->Focused()))) {
    const bool current = ALineWithCaret && (!OptShowCurLineMinimal || HasCaretOnRow(ALine, ACoordTop));
    if (current) AColor = Colors.CurrentLineBG;
  }
  // A marked range exists only with exactly two markers, taken as first and last line in this
  // order, both included.
  if (MarkedRange.Count() == 2 && MarkedRange.Items(0)->PosY <= ALine && ALine <= MarkedRange.Items(1)->PosY)
    AColor = Colors.MarkedLinesBG;
  AColorForced = AColor != clNone;
  if (!AColorForced) AColor = GetColorTextBG();
}

void TKwSynEdit::DoCalcPosColor(int AX, int AY, TColor& AColor) {
  if (AdapterHilite) AdapterHilite->CalcPosColor(*this, AX, AY, AColor);
}

void TKwSynEdit::DoCalcLineHilite(const TKwSynWrapItem& AItem, TKwLineParts& AParts, int ACharsSkipped, int ACharsMax,
                                  TColor AColorBG, bool AColorForced, TColor& AColorAfterEol) {
  const int line = AItem.NLineIndex;
  const int len = AItem.NLength;
  // Still counted from 1: a row from character 1 with 2 characters skipped starts at 3. Offsets in
  // the parts are counted from this character.
  const int charIndex = AItem.NCharIndex + ACharsSkipped;
  const int count = std::max(0, std::min(ACharsMax, len - ACharsSkipped));
  const TColor textFont = GetColorTextFont();
  AParts.Clear();

  if (AdapterHilite) {
    HiliteCache.SetEnabled(!AdapterHilite->IsDynamicHiliteActive(GetStrings().Count()));
    // Only the adapter's own colours are cached. Handler colours, line background, marks and
    // selection are laid over a copy for each row, so they may change without emptying the cache.
    if (!HiliteCache.Get(line, charIndex, len, AParts, AColorAfterEol)) {
      AdapterHilite->CalcLineColors(*this, AParts, line, charIndex, len, AColorAfterEol);
      HiliteCache.Add(line, charIndex, len, AParts, AColorAfterEol);
    }
  }
  if (OnCalcHilite) OnCalcHilite(*this, AParts, line, charIndex, len, AColorAfterEol);
  // Characters that the colours leave out are still drawn and selectable.
  DoPartsFillGaps(AParts, count, textFont, clNone);
  DoPartSetColorBG(AParts, AColorBG, AColorForced);
  // A forced line colour also wins beyond the end of the text, over what the adapter or the
  // handler gave.
  if (AColorForced) AColorAfterEol = AColorBG;

  for (int i = 0; i < Attribs.Count(); ++i) {
    const TKwMarkerItem* m = Attribs.Items(i);
    if (m->PosY != line || !m->Ptr) continue;
    const auto* style = dynamic_cast<const TKwLinePartClass*>(m->Ptr.get());
    if (!style) continue;
    // A first part of length 0 means an empty list. One plain part over the whole row is put in,
    // so that the text around the mark keeps its colours.
    if (AParts[0].Len == 0) {
      TKwLinePart base;
      base.Offset = 0;
      base.Len = count;
      base.ColorFont = textFont;
      base.ColorBG = AColorBG;
      AParts[0] = base;
    }
    TKwLinePart p = style->Data;
    // From a position in the line to one in the row: a mark at 10 in a row starting at character 5
    // gets offset 6. It is negative when the mark began before this row.
    p.Offset = m->PosX - (charIndex - 1);
    p.Len = m->LenX;
    if (p.ColorBG == clNone) p.ColorBG = AColorBG;
    DoPartInsert(AParts, p, false);
  }

  if (!Carets.IsSelection()) {
    if (AParts[0].Len == 0) {
      TKwLinePart p;
      p.Len = count + 1;
      p.ColorFont = textFont;
      p.ColorBG = AColorBG;
      AParts[0] = p;
    }
    return;
  }
  // Selection over the positions 0..count (the last one just after the
  // last character).
  const int base = charIndex - 1;
  auto selected = [&](int APos) { return Carets.IsPosSelected(base + APos, line); };
  // With parts present, each run of selected positions is laid over them as one part. With
  // positions 3 to 5 selected, that is a single part of offset 3 and length 3.
  if (AParts[0].Len > 0) {
    int pos = 0;
    while (pos < count) {
      if (!selected(pos)) {
        ++pos;
        continue;
      }
      int end = pos + 1;
      while (end < count && selected(end)) ++end;
      TKwLinePart p;
      p.Offset = pos;
      p.Len = end - pos;
      p.ColorFont = Colors.TextSelFont;
      p.ColorBG = Colors.TextSelBG;
      DoPartInsert(AParts, p, true);
      pos = end;
    }
    return;
  }
  int n = 0, pos = 0;
  // With no parts the row is split into alternating selected and plain runs, including the
  // position after the last character. The bound on n keeps within the fixed number of parts.
  while (pos <= count && n <= TKwLineParts::cMaxFilled - 1) {
    const bool sel = selected(pos);
    int end = pos + 1;
    while (end <= count && selected(end) == sel) ++end;
    TKwLinePart p;
    p.Offset = pos;
    p.Len = end - pos;
    p.ColorFont = sel ? Colors.TextSelFont : textFont;
    p.ColorBG = sel ? Colors.TextSelBG : AColorBG;
    AParts[n++] = p;
    pos = end;
  }
}

// Treats the line as one unwrapped row and sends it through the same colouring as the screen, the
// current selection included. False means no such line; an empty line gives true with no parts.
bool TKwSynEdit::DoCalcLineHiliteEx(int ALineIndex, TKwLineParts& AParts, TColor AColorBG, TColor& AColorAfterEol) {
  const TKwStrings& s = GetStrings();
  if (!s.IsIndexValid(ALineIndex)) return false;
  AParts.Clear();
  const int len = s.GetLineLength(ALineIndex);
  if (len == 0) return true;
  TKwSynWrapItem item;
  item.NLineIndex = ALineIndex;
  item.NCharIndex = 1;
  item.NLength = len;
  item.NIndent = 0;
  item.NFinal = cWrapItemFinal;
  AColorAfterEol = AColorBG;
  DoCalcLineHilite(item, AParts, 0, kLineExCharsMax, AColorBG, false, AColorAfterEol);
  return true;
}

// ---- Links ----

void TKwSynEdit::UpdateLinksAttribs() {
  FPaintLineIndex = -1;  // the text may have changed since the last picture
  // Links are rebuilt for each picture. The old ones go before the checks below, so switching
  // links off also removes those already shown.
  Attribs.DeleteWithTag(cMarkerTagLink);
  if (!OptShowURLs || FLinkState == cLinkFailed || !LinkFinderFactory) return;
  if (FLinkState == cLinkNotCompiled) {
    // Compiled once per expression; a malformed one turns links off instead
    // of failing in every paint.
    try {
      FLinkFinder = LinkFinderFactory(FOptShowURLsRegex);
      // A factory that returns nothing counts as a failure as well, and the failed state keeps
      // later pictures from trying the same expression again.
      FLinkState = FLinkFinder ? cLinkReady : cLinkFailed;
    } catch (...) {
      FLinkFinder.reset();
      FLinkState = cLinkFailed;
      return;
    }
    if (!FLinkFinder) return;
  }
  const TKwStrings& s = GetStrings();
  std::vector<TKwLinkMatch> matches;
  const int from = LineTop(), to = from + GetVisibleLines();
  const int firstRow = std::max(0, ScrollVert.NPos), lastRow = firstRow + GetVisibleLines() + 1;
  std::vector<int64_t> scratch;
  for (int line = from; line <= to && s.IsIndexValid(line); ++line) {
    matches.clear();
    const std::u16string& text = PaintLineText(line);
    if (text.size() <= kLinkWholeLineMax) {
      FLinkFinder->FindAll(text, matches);
    } else {
      // A huge line is searched only around the characters in view.
      size_t a = text.size(), b = 0;
      // The range starts out empty, a at the end and b at 0, and grows to span the visible rows of
      // this line. If no row belongs to it, it stays empty and nothing is searched.
      for (int r = firstRow; r <= lastRow && r < WrapInfo.Count(); ++r) {
        const TKwSynWrapItem item = WrapInfo.Items(r);
        if (item.NLineIndex != line) continue;
        size_t first = static_cast<size_t>(std::max(0, item.NCharIndex - 1));
        size_t len = static_cast<size_t>(item.NLength);
        // Follows the scrolling of the first row in DoPaintTextTo, so that the characters searched
        // are those drawn.
        if (item.NCharIndex <= 1 && ScrollHorz.NPos > 0) {
          int cells = 0;
          const int skipped = CharsStartingBefore(std::u16string_view(text).substr(0, len), FOptTabSize,
                                                  ScrollHorz.NPos, scratch, cells);
          first += static_cast<size_t>(skipped);
          len = std::min<size_t>(len - std::min<size_t>(len, skipped), kRowCharsMax);
        }
        a = std::min(a, first);
        b = std::max(b, std::min(text.size(), first + std::min<size_t>(len, kRowCharsMax)));
      }
      if (a < b) {
        // Visible characters 50000 to 51000 widen to 48000 to 53000, so a link that reaches into
        // view from outside is still found whole. Subtracting the smaller of the two values keeps
        // a from wrapping below zero.
        a -= std::min(a, kLinkWindowMargin);
        b = std::min(text.size(), b + kLinkWindowMargin);
        FLinkFinder->FindAll(std::u16string_view(text).substr(a, b - a), matches);
        // Matches are counted from the start of the searched piece and are moved back to positions
        // in the line.
        for (auto& m : matches) m.Start += static_cast<int>(a);
      }
    }
    for (const auto& m : matches) {
      auto style = std::make_unique<TKwLinePartClass>();
      style->Data.ColorFont = Colors.Links;
      // No background of its own: DoCalcLineHilite puts the line's background in its place.
      style->Data.ColorBG = clNone;
      style->Data.ColorBorder = Colors.Links;
      style->Data.BorderDown = cLineStyleSolid;
      Attribs.Add(m.Start, line, cMarkerTagLink, m.Length, 0, std::move(style));
    }
  }
}

}  // namespace palimpa
