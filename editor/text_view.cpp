// The text view's paint cycle: the off-screen picture, the layout of the
// areas, the layers of one picture (text rows with their colours and marks,
// the margins' rows, margin lines, ruler, markers) and the carets.
//
// Painting always renders into the view's own picture, from anywhere on the
// main thread; a paint event only copies the part it was asked for.
#include "editor/text_view.h"

#include <algorithm>
#include <optional>

#include "editor/layout_canvas.h"
#include "editor/row_cells.h"
#include "editor/syn_edit.h"
#include "text/cell_widths.h"
#include "text/char_classes.h"
#include "text/char_replace.h"
#include "text/string_settings.h"

namespace palimpa {

namespace {

// The picture grows in steps of this many pixels.
constexpr int kBitmapStep = 200;

// Fills the part of a row from ALeft to ARight that lies in the text area:
// with horizontal scrolling a row's pieces may start left of it, where the
// gutter or the margin strip is.
void FillInRow(TCanvas& C, const TRect& AArea, int ALeft, int ARight, int ATop, int AHeight, TColor AColor) {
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

TKwTextView::TKwTextView(TKwSynEdit& AEdit, TKwEditModel& AModel, TKwDisplayRows& ARows, TKwMarginView& AMargins,
                         const TPlatformServices& AServices, const TKwMouseState& AMouse)
    : FEdit(AEdit), FModel(AModel), FRows(ARows), FMargins(AMargins), FMouse(AMouse), FImages(AServices.Images) {}

TKwTextView::~TKwTextView() = default;

TColor TKwTextView::GetColorTextBG() const {
  const bool enabled = !FEdit.Host() || FEdit.Host()->Enabled();
  return enabled ? FEdit.Colors.TextBG : FEdit.Colors.TextDisabledBG;
}

TColor TKwTextView::GetColorTextFont() const {
  const bool enabled = !FEdit.Host() || FEdit.Host()->Enabled();
  return enabled ? FEdit.Colors.TextFont : FEdit.Colors.TextDisabledFont;
}

// ---- The picture and the paint cycle ----

void TKwTextView::EnsureBitmap(bool AMake) {
  // Made by the first paint on the screen, not at a resize: an editor that
  // is laid out but never painted (a tab opened in the background, or
  // current only for a moment) costs no picture.
  if (!FImages || !FEdit.Host() || !FEdit.Host()->HandleAllocated()) return;
  if (!FBitmap && !AMake) return;
  const int cw = FEdit.Host()->ClientWidth(), ch = FEdit.Host()->ClientHeight();
  const int w = (cw / kBitmapStep + 1) * kBitmapStep, h = (ch / kBitmapStep + 1) * kBitmapStep;
  if (!FBitmap) {
    FBitmap = FImages(w, h);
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

void TKwTextView::ReleaseBitmap() {
  if (!FBitmap) return;
  FBitmap.reset();
  // Nothing painted survives: the next picture is a whole one, with the
  // carets not yet inverted on it.
  PaintFlags |= cPaintFlagBitmap;
  FCaretsDrawn = false;
  FDrawnCarets = {};
  FPainted.Valid = false;
  ForgetChanges();
}

void TKwTextView::Paint(TCanvas& ACanvas, const TRect& AClip) {
  if (!FEdit.Host() || !FEdit.Host()->HandleAllocated()) return;
  DoPaint(-1, &ACanvas);
  // While locked the notice went straight onto the canvas; the picture is stale.
  if (FBitmap && PaintLocked == 0) ACanvas.CopyRect(AClip, *FBitmap, AClip);
}

void TKwTextView::DoPaint(int ALineFrom, TCanvas* ACanvas, bool AMakePicture) {
  if (FPainting) {  // a handler asked for a paint while painting: later
    FEdit.Invalidate();
    return;
  }
  EnsureBitmap(AMakePicture || ACanvas);
  if (PaintLocked >= 1) {
    // Straight onto the control's canvas (the picture is not copied then).
    if (!ACanvas) return;
    ACanvas->FillRect({0, 0, FEdit.ClientWidth(), FEdit.ClientHeight()}, FEdit.Colors.LockedBG);
    ACanvas->SetFont(FEdit.Font);
    ACanvas->SetBrush({FEdit.Colors.LockedBG, bsSolid});
    ACanvas->TextOut(10, 10, MsgEditorWait);
    PaintFlags |= cPaintFlagBitmap;  // the text comes back once unlocked
    return;
  }
  TCanvas* target = FBitmap ? &FBitmap->Canvas() : ACanvas;
  std::optional<TKwLayoutCanvas> layoutOnly;
  if (!target && FImages && FEdit.Host() && FEdit.Host()->HandleAllocated()) {
    if (!FMeasureImage) FMeasureImage = FImages(1, 1);
    if (FMeasureImage) target = &layoutOnly.emplace(FMeasureImage->Canvas(), FEdit.ClientWidth(), FEdit.ClientHeight());
  }
  if (!target) return;
  {
    FPainting = true;
    struct TReset {
      bool& Flag;
      ~TReset() { Flag = false; }
    } reset{FPainting};
    // Cleared first: a repaint asked for while painting stays asked for.
    TKwPaintFlags flags = PaintFlags;
    PaintFlags &= ~cPaintFlagBitmap;
    for (int pass = 0; pass < 2; ++pass) {
      if (!FBitmap || (flags & cPaintFlagBitmap)) {
        DoPaintAllTo(*target, flags, ALineFrom);
        if (FBitmap) RememberPaintedState();
      } else if (pass == 0 && FRowsPending) {
        DoPaintBands(*target, flags);
      } else {
        break;
      }
      const bool barsChanged = (flags & cPaintFlagScrollbars) && FEdit.UpdateScrollbars();
      if (!barsChanged) break;
      if (!(flags & cPaintFlagBitmap)) {
        // Rows were repainted, but the client area changed: all of it.
        flags |= cPaintFlagBitmap;
        if (FEdit.Host()) FEdit.Host()->Invalidate();
      }
    }
    if (layoutOnly) {
      // Laid out, not painted: the picture is still owed to the next paint
      // on the screen, carets included.
      PaintFlags |= cPaintFlagBitmap;
    } else if (PaintFlags & cPaintFlagCaretBlink) {
      PaintFlags &= ~cPaintFlagCaretBlink;
      if (FBitmap || FCaretVisible) DoPaintCarets(*target, true);
    }
  }
  // Raised after the paint, so that a handler may scroll or paint again.
  if (FScrollEventPending) {
    FScrollEventPending = false;
    FEdit.DoEventScroll();
  }
}

void TKwTextView::DoPaintImePreedit(TCanvas& C, const TRect& AClip) {
  const std::u16string& text = FEdit.ImePreedit();
  TFont font = FEdit.Font;
  font.Color = GetColorTextFont();
  C.SetFont(font);
  const int w = std::max(1, C.TextExtent(text).cx);
  C.SetClipRect(AClip.IsEmpty() ? RectMain : IntersectRect(AClip, RectMain));
  C.SetPen({font.Color, psSolid, 1, pmCopy});
  for (int i = 0; i < FModel.Carets.Count(); ++i) {
    const TKwCaretItem* c = FModel.Carets.Items(i);
    if (c->CoordX < 0 || c->CoordY < 0) continue;
    const TRect r{c->CoordX, c->CoordY, c->CoordX + w, c->CoordY + CharSize.Y};
    C.FillRect(r, GetColorTextBG());
    C.TextOut(r.Left, r.Top, text);
    C.Line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
  }
  C.ResetClipRect();
}

void TKwTextView::BlinkCarets() {
  FCaretVisible = !FCaretVisible;
  if (FPainting) return;
  PaintFlags |= cPaintFlagCaretBlink;
  if (!FEdit.Host() || !FEdit.Host()->HandleAllocated()) return;
  if (FRowsPending) return;  // the paint asked for toggles them
  if (FBitmap && !(PaintFlags & cPaintFlagBitmap)) {
    // Only the carets change: toggle them on the picture and refresh their
    // rectangles.
    PaintFlags &= ~cPaintFlagCaretBlink;
    DoPaintCarets(FBitmap->Canvas(), true);
    return;
  }
  FEdit.Invalidate();
}

void TKwTextView::LayoutRects(TCanvas& C) {
  C.SetFont(FEdit.Font);
  const TPixelPoint m = GetCharSize(C);
  CharSize = {std::max(1, m.X + FEdit.CharSpacing.X), std::max(1, m.Y + FEdit.CharSpacing.Y)};
  if (FEdit.OptGutterVisible && FEdit.OptNumbersAutosize) FMargins.UpdateGutterAutosize(C);
  if (FEdit.OptMinimapVisible()) FEdit.UpdateMinimapAutosize();
  const int minimapWidth = FEdit.MinimapWidth;

  const int cw = FEdit.ClientWidth(), ch = FEdit.ClientHeight();
  TextOffset = {FEdit.OptTextOffsetLeft + (FEdit.OptGutterVisible ? FMargins.Gutter.Width() : 0),
                FEdit.OptTextOffsetTop + (FEdit.OptRulerVisible ? FEdit.OptRulerSize : 0)};
  const int micro = FEdit.MicromapWidth();
  RectMinimap = {};
  if (FEdit.OptMinimapVisible()) {
    const int left = FEdit.OptMinimapAtLeft ? 0 : cw - minimapWidth - micro;
    RectMinimap = {left, 0, left + minimapWidth, ch};
  }
  RectMicromap = FEdit.OptMicromapVisible() ? TRect{cw - micro, 0, cw, ch} : TRect{};
  const int gutterLeft = FEdit.OptMinimapVisible() && FEdit.OptMinimapAtLeft ? minimapWidth : 0;
  const int top = FEdit.OptRulerVisible ? FEdit.OptRulerSize : 0;
  if (FEdit.OptGutterVisible) {
    FMargins.Gutter.GutterLeft = gutterLeft;
    FMargins.Gutter.Update();
    RectGutter = {gutterLeft, top, gutterLeft + FMargins.Gutter.Width(), ch};
  } else {
    RectGutter = {gutterLeft, top, gutterLeft, top};
  }
  RectMain = {gutterLeft + TextOffset.X, TextOffset.Y,
              cw - (FEdit.OptMinimapVisible() && !FEdit.OptMinimapAtLeft ? minimapWidth : 0) - micro, ch};
  RectRuler = FEdit.OptRulerVisible ? TRect{gutterLeft, 0, RectMain.Right, FEdit.OptRulerSize} : TRect{};
}

void TKwTextView::DoPaintAllTo(TCanvas& C, TKwPaintFlags AFlags, int ALineFrom) {
  C.ResetClipRect();
  C.FillRect({0, 0, FEdit.ClientWidth(), FEdit.ClientHeight()}, GetColorTextBG());
  FFilledWith = GetColorTextBG();
  LayoutRects(C);
  FEdit.UpdateWrapInfo();
  UpdateLinksAttribs();
  if (FLayoutChanged) {
    // Widths measured before may not hold any more (another text, tab size,
    // wrapping, folds): this picture's rows measure them anew.
    FLayoutChanged = false;
    ScrollHorz.NMax = 1;
    FHorzClampDue = true;
  }
  DoPaintTextTo(C, RectMain, CharSize, FEdit.OptGutterVisible, true, ScrollHorz, ScrollVert, ALineFrom);
  DoPaintMargins(C);
  if (FEdit.TimerNiceScroll().Enabled())
    CanvasPaintScrollMark(C,
                          {FMouse.NiceScrollPos.X - kScrollMarkSize / 2, FMouse.NiceScrollPos.Y - kScrollMarkSize / 2});
  if (FEdit.OptRulerVisible) {
    FMargins.DoPaintRulerTo(C);
    if (FEdit.OnDrawRuler) FEdit.OnDrawRuler(FEdit, C, RectRuler);
  }
  if (FEdit.OnDrawEditor) FEdit.OnDrawEditor(FEdit, C, RectMain);
  if (FEdit.OptMinimapVisible()) FEdit.DoPaintMinimapTo(C);
  if (FEdit.OptMicromapVisible()) FEdit.DoPaintMicromapTo(C);
  if (FEdit.OptBorderVisible) C.FrameRect({0, 0, FEdit.ClientWidth(), FEdit.ClientHeight()}, FEdit.Colors.BorderLine);

  if (AFlags & cPaintFlagCaretCoords) {
    RefreshCaretCoords(false);
    if (FEdit.OptShowCurColumn && FModel.Carets.Count() > 0) {
      const int x = FModel.Carets.Items(0)->CoordX;
      C.SetPen({FEdit.Colors.MarginCaret, psSolid, 1, pmCopy});
      if (x >= RectMain.Left && x < RectMain.Right) C.Line(x, RectMain.Top, x, RectMain.Bottom);
    }
  }
  DoPaintMarkers(C);
  if (!FEdit.ImePreedit().empty()) DoPaintImePreedit(C);
  if (FMouse.DropPos.Y >= 0) {
    // Where dragged text would land: a bar of two pixels.
    const TPixelPoint p = FEdit.CaretPosToClientPos({FMouse.DropPos.X, FMouse.DropPos.Y});
    const TRect bar = IntersectRect({p.X - 1, p.Y, p.X + 1, p.Y + CharSize.Y}, RectMain);
    if (p.X >= 0 && !bar.IsEmpty()) C.FillRect(bar, FEdit.Colors.Caret);
  }
  FCaretsDrawn = false;
}

int64_t TKwTextView::RowWidthInCells(int ALine, int ACharIndex, std::u16string_view APiece, int ATabSize,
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
    if (FRowWidths.size() >= kRemembered) FRowWidths.erase(FRowWidths.begin());
    FRowWidths.push_back({ALine, ACharIndex, APiece.size(), FHiliteCacheResets, ATabSize, cells});
  }
  return cells;
}

const std::u16string& TKwTextView::PaintLineText(int ALine) {
  // A wrapped line gives many rows; it is converted once per picture.
  if (ALine != FPaintLineIndex) {
    FPaintLineText = FModel.GetStrings().GetLine(ALine);
    FPaintLineIndex = ALine;
  }
  return FPaintLineText;
}

void TKwTextView::DoPaintTextTo(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, bool AWithGutter, bool AMainText,
                                TKwSynScrollInfo& AScrollHorz, TKwSynScrollInfo& AScrollVert, int ALineFrom) {
  const TKwStrings& s = FModel.GetStrings();
  const TColor textBG = GetColorTextBG();
  if (AMainText) {
    // The last position from the fresh wrap table: after a large deletion the
    // one of the previous paint may lie past the end. The rows in view are
    // built first (the range is estimated while rows further on are not).
    const int page = std::max(1, ARect.Height() / std::max(1, ACharSize.Y)) - 1;
    FRows.WrapInfo.HasRow(
        static_cast<int>(std::min<int64_t>(int64_t(std::max(0, AScrollVert.NPos)) + page + 1, INT32_MAX)));
    const int64_t rows = FRows.EstimatedRowCount();
    const int64_t vmax = std::max<int64_t>(1, FEdit.OptLastLineOnTop ? rows + page - 1 : rows - 1);
    AScrollVert.NPosLast = static_cast<int32_t>(std::clamp<int64_t>(vmax - page, 0, INT32_MAX));
  }
  if (AScrollVert.NPos > AScrollVert.NPosLast) AScrollVert.NPos = AScrollVert.NPosLast;
  if (AScrollVert.NPos < 0) AScrollVert.NPos = 0;

  if (FFilledWith != textBG) C.FillRect(ARect, textBG);
  FFilledWith = clNone;
  if (AWithGutter) {
    C.FillRect(RectGutter, FEdit.Colors.GutterBG);
    auto band = [&](int ABand, TColor AColor) {
      if (const TKwGutterItem* b = FMargins.Gutter.Items(ABand); b && b->Visible)
        FMargins.DoPaintGutterBandBG(C, ABand, AColor, -1, 0);
    };
    band(GutterBandFolding, FEdit.Colors.GutterFoldBG);
    band(GutterBandSeparator, FEdit.Colors.GutterSeparatorBG);
    band(GutterBandEmpty, textBG);
  }

  if (AMainText && !FEdit.OptTextHint.empty() && (s.Count() == 0 || (s.Count() == 1 && s.GetLineLength(0) == 0))) {
    TFont f = FEdit.Font;
    f.Style = FEdit.OptTextHintFontStyle;
    f.Color = FEdit.Colors.TextHintFont;
    C.SetFont(f);
    C.SetBrush({textBG, bsSolid});
    const TSize ext = C.TextExtent(FEdit.OptTextHint);
    int x = RectMain.Left, y = RectMain.Top;
    if (FEdit.OptTextHintCenter) {
      x = (RectMain.Left + RectMain.Right) / 2 - ext.cx / 2;
      y = (RectMain.Top + RectMain.Bottom) / 2 - ext.cy / 2;
    }
    C.TextOut(x, y, FEdit.OptTextHint);
    C.SetFont(FEdit.Font);
    return;
  }

  if (ALineFrom >= 0 && &AScrollVert == &ScrollVert) SetLineTopRow(ALineFrom);
  if (FEdit.AdapterHilite) FEdit.AdapterHilite->EditorBeforeCalcColors(FEdit);
  if (FEdit.OnBeforeCalcHilite) FEdit.OnBeforeCalcHilite(FEdit);

  const int cw = ACharSize.X, chh = ACharSize.Y;
  // The minimap's rows have their own colour cache, large enough for all of
  // them; its marks end at its right edge, and so do the characters worth
  // colouring (a tab is at least one cell there).
  FRowCache = AMainText ? &HiliteCache : &HiliteCacheMinimap;
  int partsCharsMax = cRowPartsCharsMax;
  if (!AMainText) {
    const int rows = ARect.Height() / std::max(1, chh) + 2;
    HiliteCacheMinimap.MaxCount = std::max(HiliteCache.MaxCount, rows);
    partsCharsMax = std::clamp(ARect.Width() / std::max(1, cw), 0, cRowPartsCharsMax - 1) + 1;
  }
  struct TRestoreCache {
    TKwAdapterHiliteCache*& Cache;
    TKwAdapterHiliteCache* Main;
    ~TRestoreCache() { Cache = Main; }
  } restoreCache{FRowCache, &HiliteCache};
  const int tabSize = FEdit.OptTabSize();
  const bool anySelection = FModel.Carets.IsSelection();
  TKwLineParts parts;
  std::vector<int64_t> offsets;
  std::u16string display;
  if (AMainText && FPaintBand.IsEmpty()) FRowLooks.clear();
  int row = AScrollVert.NPos;
  int prevLine = row > 0 && FRows.WrapInfo.HasRow(row - 1) ? FRows.WrapInfo.LineOfRow(row - 1) : -1;
  int y = ARect.Top;
  while (y <= ARect.Bottom) {
    if (!FRows.WrapInfo.HasRow(row)) {
      if (row >= 0 && FEdit.OptUnprintedVisible && FEdit.OptUnprintedEof)
        DoPaintUnprintedArrow(C, {ARect.Left, y, ARect.Right, y + chh}, FEdit.Colors.UnprintedFont,
                              cw * OptUnprintedEofCharLength, false);
      break;
    }
    const TKwSynWrapItem item = FRows.WrapInfo.Items(row);
    const int line = item.NLineIndex;
    if (!s.IsIndexValid(line)) break;
    if (AMainText) LineBottom = line;

    if (prevLine >= 0 && FEdit.IsHiddenBlockBeforeRow(row)) {
      C.SetPen({FEdit.Colors.CollapseLine, psSolid, 1, pmCopy});
      C.Line(ARect.Left, y - 1, ARect.Right, y - 1);
    }
    prevLine = line;

    if (!FPaintBand.IsEmpty() && AMainText) {
      // A partial repaint: rows outside the band stay as they are.
      const TKwSynGapItem* gap = item.NFinal == cWrapItemFinal ? s.Gaps().Find(line, -1) : nullptr;
      const int rowBottom = y + chh + (gap ? gap->Size : 0);
      if (rowBottom <= FPaintBand.Top || y >= FPaintBand.Bottom) {
        y = rowBottom;
        ++row;
        continue;
      }
    }

    // The row's look as painted now, for telling later which rows changed
    // (worked out first: the paint's own colours then come from the cache).
    if (AMainText) NoteRowLook(row, RowLookKey(row, item, y));

    const std::u16string& lineText = PaintLineText(line);
    const size_t from = std::min<size_t>(lineText.size(), static_cast<size_t>(std::max(0, item.NCharIndex - 1)));
    std::u16string_view piece = std::u16string_view(lineText).substr(from, static_cast<size_t>(item.NLength));
    const uint8_t sepMark = s.GetLineSeparator(line);
    const bool lineWithCaret = FModel.Carets.IsLineListed(line);
    const bool eolSelected = anySelection && FModel.Carets.IsPosSelected(item.NCharIndex + item.NLength - 1, line);
    const bool firstRow = item.NCharIndex <= 1;
    const bool finalRow = item.NFinal == cWrapItemFinal;

    if (!piece.empty() && FEdit.OptWrapMode() != cWrapOn) {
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
        x += skippedCells * cw;
        if (piece.size() > static_cast<size_t>(kRowCharsMax)) piece = piece.substr(0, kRowCharsMax);
      }
      if (item.NIndent > 0) {
        TColor indentColor = textBG;
        DoCalcPosColor(item.NCharIndex - 1, line, indentColor);
        const int left = ARect.Left - AScrollHorz.NPos * cw;
        FillInRow(C, ARect, left, x, y, chh, indentColor);
        if (AMainText && FEdit.OptShowIndentLines)
          for (int i = 0; i < item.NIndent; i += std::max(1, tabSize))
            if (left + i * cw >= ARect.Left)
              CanvasDottedVertLine(C, FEdit.Colors.IndentVertLines, left + i * cw, y, y + chh - 1);
      }
      TColor afterEol = clNone;
      DoCalcLineHilite(item, parts, skipped, partsCharsMax, entire, colorForced, afterEol);
      bool overdrawn = false;
      if (FEdit.OptShowFullHilite && afterEol != clNone) {
        FillInRow(C, ARect, x, ARect.Right, y, chh, afterEol);
        overdrawn = true;
      }
      overdrawn =
          DoPaintSelectionBeyondText(C, ARect, ACharSize, line, y, x, AScrollHorz.NPos, eolSelected) || overdrawn;

      display = ShowUnprintable ? ReplaceCtrlChars(piece, UnprintableReplacement) : std::u16string(piece);
      if (AMainText) {
        CanvasTextOut(C, x, y, display, tabSize, ACharSize, true, FEdit.OptUnprintedVisible && FEdit.OptUnprintedSpaces,
                      FEdit.Colors.UnprintedFont, FEdit.Colors.UnprintedHexFont, skippedCells, parts,
                      AWithGutter ? FEdit.OnDrawLine : TKwSynEditDrawLineEvent{}, FEdit.OptTextOffsetFromLine,
                      FEdit.ClientWidth() + 2 * cw, drawnWidth, overdrawn ? clNone : entire);
      } else {
        CanvasTextOutMinimap(C, display, ARect, parts, tabSize, ACharSize, {x, y});
      }
      C.SetFontStyle(FEdit.Font.Style);
    } else {
      if (FEdit.OptShowFullHilite) {
        TColor c = clNone;
        DoCalcPosColor(0, line, c);
        if (c != clNone) C.FillRect({ARect.Left, y, ARect.Right, y + chh}, c);
      }
      DoPaintSelectionBeyondText(C, ARect, ACharSize, line, y, x, AScrollHorz.NPos, eolSelected);
    }

    const TPixelPoint after{x + drawnWidth, y};
    // A line end scrolled off to the left shows nothing.
    if (finalRow && after.X >= ARect.Left) {
      if (eolSelected) C.FillRect({after.X, y, after.X + cw, y + chh}, FEdit.Colors.TextSelBG);
      if (AMainText && FEdit.OptUnprintedVisible && FEdit.OptUnprintedEnds)
        DoPaintUnprintedEol(C, LineEndName(s.GetLineEnd(line)), after, ACharSize, FEdit.Colors.UnprintedFont,
                            FEdit.Colors.UnprintedBG, FEdit.OptUnprintedEndsDetails, &FShortText);
    }
    if (sepMark != 0) {
      const int ly = sepMark == 1 ? y : y + chh - 1;
      C.SetPen({FEdit.Colors.BlockSepLine, psSolid, 1, pmCopy});
      C.Line(ARect.Left, ly, ARect.Right, ly);
    }
    if (AMainText && item.NFinal == cWrapItemCollapsed && after.X >= ARect.Left)
      DoPaintFoldedMark(C, {s.GetLineFoldFrom(line, FModel.EditorIndex) - 1, line}, after, FEdit.GetFoldMarkText(line));
    if (AWithGutter) FMargins.DoPaintGutterOfRow(C, row, line, y, firstRow, lineWithCaret);

    y += chh;
    ++row;
    if (AMainText && finalRow)
      if (const TKwSynGapItem* gap = s.Gaps().Find(line, -1)) {
        DoPaintGap(C, {ARect.Left, y, ARect.Right, y + gap->Size}, *gap);
        y += gap->Size;
      }
  }
  if (AMainText) DoPaintStaples(C, ARect, ACharSize, AScrollHorz);
}

bool TKwTextView::DoPaintSelectionBeyondText(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, int ALine, int ATop,
                                             int ATextStart, int AScrollPos, bool AEolSelected) {
  if (!FModel.IsSelRectEmpty()) {
    const TRect& block = FModel.SelRect;
    if (ALine < block.Top || ALine > block.Bottom) return false;
    FillInRow(C, ARect, ARect.Left + (block.Left - AScrollPos) * ACharSize.X,
              ARect.Left + (block.Right - AScrollPos) * ACharSize.X, ATop, ACharSize.Y, FEdit.Colors.TextSelBG);
    return true;
  }
  if (!FEdit.OptShowFullSel || !AEolSelected) return false;
  FillInRow(C, ARect, ATextStart, ARect.Right, ATop, ACharSize.Y, FEdit.Colors.TextSelBG);
  return true;
}

void TKwTextView::DoPaintGap(TCanvas& C, const TRect& ARect, const TKwSynGapItem& AGap) {
  if (AGap.Bitmap && AGap.Bitmap->Width() > 0) {
    const int x = std::max(ARect.Left, (ARect.Left + ARect.Right - AGap.Bitmap->Width()) / 2);
    const int y = (ARect.Top + ARect.Bottom - AGap.Bitmap->Height()) / 2;
    C.Draw(x, y, *AGap.Bitmap);
    return;
  }
  if (FEdit.OnDrawGap) FEdit.OnDrawGap(FEdit, C, ARect, AGap);
}

void TKwTextView::DoPaintMargins(TCanvas& C) {
  auto margin = [&](int AColumn, TColor AColor) {
    const int x = RectMain.Left + (AColumn - ScrollHorz.NPos) * CharSize.X;
    if (x < RectMain.Left || x >= RectMain.Right) return;
    C.SetPen({AColor, psSolid, 1, pmCopy});
    C.Line(x, RectMain.Top, x, RectMain.Bottom);
  };
  if (FEdit.OptMarginRight() > 1) margin(FEdit.OptMarginRight(), FEdit.Colors.MarginRight);
  for (int col : FEdit.Margins) margin(col, FEdit.Colors.MarginUser);
}

void TKwTextView::DoPaintMarkers(TCanvas& C) {
  C.SetPen({FEdit.Colors.Markers, psSolid, 1, pmCopy});
  C.SetBrush({FEdit.Colors.Markers, bsSolid});
  const int size = FEdit.OptMarkersSize;
  for (const TKwMarkerItem& m : FModel.Markers.Raw()) {
    if (m.CoordX < 0 || m.CoordY < 0 || !RectMain.Contains(m.CoordX, m.CoordY)) continue;
    const int base = m.CoordY + CharSize.Y - 1;
    const TPixelPoint pts[] = {{m.CoordX, base - size}, {m.CoordX - size, base}, {m.CoordX + size, base}};
    C.Polygon(pts);
  }
}

// ---- Carets ----

void TKwTextView::DoPaintCarets(TCanvas& ACanvas, bool AWithInvalidate) {
  if (IsCaretHiddenUnfocused() && !FCaretsDrawn) return;
  FCaretsDrawn = !FCaretsDrawn;
  FDrawnCarets = {};
  const TKwSynCaretShape shape = FModel.GetStrings().ReadOnly
                                     ? FEdit.OptCaretShapeRO()
                                     : (FModel.OverwriteMode ? FEdit.OptCaretShapeOvr() : FEdit.OptCaretShape());
  const int cw = CharSize.X, lh = CharSize.Y;
  // Percentages in integers: the same pixels on every machine.
  static constexpr int kPercents[] = {10, 15, 20, 25, 30, 35, 40, 50};
  for (int i = 0; i < FModel.Carets.Count(); ++i) {
    const TKwCaretItem* c = FModel.Carets.Items(i);
    if (c->CoordX < 0 || c->CoordY < 0) continue;
    TRect r{c->CoordX, c->CoordY, c->CoordX + cw, c->CoordY + lh};
    if (shape >= cCaretShapeVertPixels1 && shape <= cCaretShapeVertPixels4) {
      r.Right = r.Left + (shape - cCaretShapeVertPixels1 + 1);
    } else if (shape >= cCaretShapeVertPercents10 && shape <= cCaretShapeVertPercents50) {
      r.Right = r.Left + cw * kPercents[shape - cCaretShapeVertPercents10] / 100;
    } else if (shape >= cCaretShapeHorzPixels1 && shape <= cCaretShapeHorzPixels5) {
      r.Top = r.Bottom - (shape - cCaretShapeHorzPixels1 + 1);
    } else if (shape >= cCaretShapeHorzPercents10 && shape <= cCaretShapeHorzPercents50) {
      r.Top = r.Bottom - lh * kPercents[shape - cCaretShapeHorzPercents10] / 100;
    }
    r = IntersectRect(r, RectMain);
    if (r.IsEmpty()) continue;
    if (FCaretsDrawn) FDrawnCarets = UnionRect(FDrawnCarets, r);
    CanvasInvertRect(ACanvas, r, FEdit.Colors.Caret);
    if (shape == cCaretShapeFrameFull) {
      const TRect inner = r.Inflated(-1, -1);
      if (!inner.IsEmpty()) CanvasInvertRect(ACanvas, inner, FEdit.Colors.Caret);
    }
    if (AWithInvalidate && FEdit.Host()) FEdit.Host()->InvalidateRect(r);
  }
}

void TKwTextView::ShowCaretsNow() {
  FCaretVisible = true;
  PaintFlags |= cPaintFlagCaretBlink;
  TControlHost* host = FEdit.Host();
  if (!host) return;
  // A repaint of the carets' cells (after a command, the rows it changed
  // hold them).
  TRect cells;
  for (int i = 0; i < FModel.Carets.Count(); ++i) {
    const TKwCaretItem* c = FModel.Carets.Items(i);
    if (c->CoordX < 0 || c->CoordY < 0) continue;
    cells = UnionRect(cells,
                      IntersectRect({c->CoordX, c->CoordY, c->CoordX + CharSize.X, c->CoordY + CharSize.Y}, RectMain));
  }
  if (!cells.IsEmpty()) host->InvalidateRect(cells);
}
bool TKwTextView::IsCaretHiddenUnfocused() const {
  return FEdit.OptCaretStopUnfocused && !(FEdit.Host() && FEdit.Host()->Focused());
}

}  // namespace palimpa
