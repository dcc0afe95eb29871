// How folding shows: the folding band of the gutter (strokes along the
// ranges, plus and minus or triangle icons where they start), the boxed
// fold-mark text after a folded line, and the staples left of the blocks.
#include <algorithm>
#include <climits>

#include "editor/display_rows.h"
#include "editor/edit_model.h"
#include "editor/margin_view.h"
#include "editor/mouse_state.h"
#include "editor/syn_edit.h"
#include "editor/text_view.h"
#include "text/tabs_indent.h"
#include "text/utf_convert.h"

namespace palimpa {

// ---- The folding band ----

int TKwMarginView::FoldBandState(int AWrapRow) const {
  // With the always option off, the band shows only while the mouse is over the gutter; the result
  // 0 makes DoPaintGutterFolding draw nothing.
  if (!FEdit.OptGutterShowFoldAlways && !FMouse.OverGutter) return 0;
  if (FEdit.FoldRanges.Count() == 0 || !FEdit.WrapInfo.HasRow(AWrapRow)) return 0;
  const TKwSynWrapItem item = FEdit.WrapInfo.Items(AWrapRow);
  const int line = item.NLineIndex;
  bool any = false, up = false, down = false, plus = false, begins = false, ends = false;
  FEdit.FoldRanges.ForEachSpanning(line, line, [&](int i) {
    const TKwSynRange& r = FEdit.FoldRanges.Items(i);
    any = true;
    if (r.Y < line) up = true;
    if (line < r.Y2) down = true;
    if (r.Y == line) {
      begins = true;
      if (r.Folded) plus = true;
    }
    if (r.Y2 == line) ends = true;
  });
  if (!any) return 0;
  // Where a range begins and another ends, the beginning is shown.
  int state = begins ? cFoldBandBegin : ends ? cFoldBandEnd : cFoldBandInside;
  // A wrapped line takes several rows but gets one icon: rows that start past its first character
  // show a plain stroke instead.
  if (state == cFoldBandBegin && item.NCharIndex > 1) state = cFoldBandMiddle;
  // The closing corner likewise waits for a later row when this one is marked cWrapItemMiddle.
  if (state == cFoldBandEnd && item.NFinal == cWrapItemMiddle) state = cFoldBandMiddle;
  return state | (up ? cFoldBandUp : 0) | (down ? cFoldBandDown : 0) | (plus ? cFoldBandPlus : 0);
}

void TKwMarginView::DoPaintGutterFolding(TCanvas& C, int AWrapRow, int AX1, int AX2, int AY1, int AY2) {
  const int bits = FoldBandState(AWrapRow);
  if (bits == 0) return;
  const bool up = bits & cFoldBandUp, down = bits & cFoldBandDown, plus = bits & cFoldBandPlus;
  const int state = bits & cFoldBandStateMask;
  // With fold lines off the strokes are still drawn, but in the GutterFoldBG colour, so the cases
  // below run the same either way.
  C.SetPen(
      {FEdit.OptGutterShowFoldLines ? FEdit.Colors.GutterFoldLine : FEdit.Colors.GutterFoldBG, psSolid, 1, pmCopy});
  const int xm = (AX1 + AX2) / 2, ym = (AY1 + AY2) / 2;
  auto upStroke = [&] {
    if (up) C.Line(xm, AY1, xm, ym);
  };
  auto downStroke = [&] {
    if (down) C.Line(xm, ym, xm, AY2);
  };
  switch (state) {
    case cFoldBandBegin:
      // The comma keeps both calls under the one if; as two statements, the second would run
      // without the option.
      if (FEdit.OptGutterShowFoldLinesAll) upStroke(), downStroke();
      // A folded range has its following lines collapsed, so no stroke leads down from a plus
      // unless the option above asked for it. The icon is painted last, over the strokes.
      if (!plus) downStroke();
      DoPaintGutterPlusMinus(C, xm, ym, plus);
      break;
    case cFoldBandEnd: {
      if (FEdit.OptGutterShowFoldLinesAll) upStroke(), downStroke();
      // The corner sits 3 pixels above the row's bottom: for a row from 0 to 20 the stroke runs
      // down to 17, then turns right by the icon size.
      C.Line(xm, AY1, xm, AY2 - 3);
      C.Line(xm, AY2 - 3, xm + FEdit.OptGutterPlusSize, AY2 - 3);
      break;
    }
    case cFoldBandMiddle:
      C.Line(xm, AY1, xm, AY2);
      break;
    default:
      // A line that neither begins nor ends a range lies strictly within one, so both bits are set
      // and the two halves join at ym into a full stroke.
      upStroke();
      downStroke();
      break;
  }
}

void TKwMarginView::DoPaintGutterPlusMinus(TCanvas& C, int AX, int AY, bool APlus) {
  const int s = FEdit.OptGutterPlusSize;
  const TKwSynEditColors& colors = FEdit.Colors;
  if (FEdit.OptGutterIcons == cGutterIconsTriangles) {
    // Each triangle is moved back by half its size along the direction it points, to keep it
    // centred on the given point; with size 8 and AX 10, the right one is anchored at 6.
    if (APlus)
      CanvasPaintTriangleRight(C, colors.GutterPlusBorder, {AX - s / 2, AY}, s);
    else
      CanvasPaintTriangleDown(C, colors.GutterPlusBorder, {AX, AY - s / 2}, s);
    return;
  }
  CanvasPaintPlusMinus(C, colors.GutterPlusBorder, colors.GutterPlusBG, {AX, AY}, s, APlus);
}

// ---- Fold marks ----

void TKwTextView::DoPaintFoldedMark(TCanvas& C, TPoint APos, TPixelPoint ACoord, const std::string& AMarkText) {
  std::u16string text = Utf8ToUtf16(AMarkText);
  // The mark is one row of text, so line breaks are dropped; this comes before the width is
  // measured, as the box must fit the text as drawn.
  std::erase_if(text, [](char16_t ch) { return ch == u'\n' || ch == u'\r'; });
  text = ExpandTabs(text, FEdit.OptTabSize());
  const TKwSynEditColors& colors = FEdit.Colors;
  const bool selected = FEdit.IsTextPosSelected(APos.X, APos.Y);
  C.SetFontColor(selected ? colors.TextSelFont : colors.CollapseMarkFont);
  C.SetBrush({selected ? colors.TextSelBG : colors.CollapseMarkBG, bsSolid});
  // The text starts 2 pixels inside the box, and the 4 added to the width below leave the same on
  // the right: a text 30 pixels wide gets a box of 34.
  C.TextOut(ACoord.X + 2, ACoord.Y + FEdit.OptTextOffsetFromLine, text);
  const int width = C.TextExtent(text).cx;
  C.SetPen({colors.CollapseMarkBorder, psSolid, 1, pmCopy});
  // The clear brush makes the rectangle a bare frame; with a solid one it would paint over the
  // text just drawn.
  C.SetBrush({clNone, bsClear});
  C.Rectangle({ACoord.X, ACoord.Y, ACoord.X + width + 4, ACoord.Y + CharSize.Y});
  C.SetBrush({colors.CollapseMarkBG, bsSolid});
}

// ---- Staples ----

void TKwTextView::CollectStaples(const TRect& ARect, TPixelPoint ACharSize, const TKwSynScrollInfo& AScrollHorz,
                                 int ALineBottom, std::vector<TKwStapleShape>& AOut) {
  // Cleared before the early return, so a caller that reuses its vector gets no staples from an
  // earlier call.
  AOut.clear();
  if (FEdit.OptShowStapleStyle == cLineStyleNone || FEdit.FoldRanges.Count() == 0) return;
  const TKwStrings& s = FModel.GetStrings();
  const int lineTop = FEdit.LineTop(), lineBottom = ALineBottom;
  const int cw = ACharSize.X, chh = ACharSize.Y;
  // Whether a line is shown whole; the pixel row of a line in view. Lines
  // past the view are not looked up (that would build their rows): their
  // staple edges lie outside the text area anyway.
  auto shownWhole = [&](int ALine) { return s.IsIndexValid(ALine) && !FModel.IsLineHiddenInView(ALine, true); };
  // Lines outside the view get a made-up row one line height beyond the text area, which counts as
  // known. A line in view whose position comes back negative is unknown, and its range gets no
  // staple.
  auto topOf = [&](int ALine, bool& AKnown) {
    AKnown = true;
    if (ALine < lineTop) return ARect.Top - chh;
    if (ALine > lineBottom) return ARect.Bottom + chh;
    const TPixelPoint p = CaretPosToClientPos({0, ALine});
    AKnown = p.Y >= 0;
    return p.Y;
  };
  FEdit.FoldRanges.ForEachSpanning(lineBottom, lineTop, [&](int i) {
    const TKwSynRange& r = FEdit.FoldRanges.Items(i);
    if (!r.WithStaple || r.Folded || !shownWhole(r.Y) || !shownWhole(r.Y2)) return;
    bool known1 = false, known2 = false;
    const int y1 = topOf(r.Y, known1), y2 = topOf(r.Y2, known2);
    if (!known1 || !known2) return;
    const int indent = IndentWidth(s.GetLine(r.Y), FEdit.OptTabSize());
    // The indent is in character cells and the scroll position is taken off in the same unit: with
    // ARect.Left 50, cells 10 wide, scroll 2 and indent 4, the edge is at 70 before the option's
    // offset.
    const int left = ARect.Left - AScrollHorz.NPos * cw + indent * cw + FEdit.OptShowStapleIndent;
    if (left < ARect.Left || left >= ARect.Right) return;
    // The bottom is the last pixel row of the range's last line, hence the chh - 1 added to that
    // line's top.
    const TRect staple{left, y1, left + FEdit.OptShowStapleWidthPercent * cw / 100, y2 + chh - 1};
    TColor color = FEdit.Colors.BlockStaple;
    // The handler runs after the checks above, so it is called just for ranges that get a staple.
    if (FEdit.OnCalcStaple) FEdit.OnCalcStaple(FEdit, r.Y, indent, color);
    AOut.push_back({staple, color});
  });
}

void TKwTextView::DoPaintStaples(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize,
                                 const TKwSynScrollInfo& AScrollHorz) {
  // The shapes stay in FPaintedStaples after the painting, until the next collection replaces
  // them.
  CollectStaples(ARect, ACharSize, AScrollHorz, LineBottom, FPaintedStaples);
  for (const TKwStapleShape& staple : FPaintedStaples) DoPaintStaple(C, staple.Rect, staple.Color);
}

void TKwTextView::DoPaintStaple(TCanvas& C, const TRect& ARect, TColor AColor) {
  const TKwLineStyle style = FEdit.OptShowStapleStyle;
  if (style == cLineStyleNone) return;
  // Edges outside the text area are left out, and the left edge kept to it,
  // so that a long block draws nothing over the ruler or below the rows.
  const TRect& area = RectMain;
  // The limits apply to the left edge alone; the tests for the top and bottom edges use the
  // unclipped values. With an area from 0 to 400, a staple from -20 to 99 has no top edge, a left
  // edge from -1 to 99 and a bottom edge at 99.
  const int top = std::max(ARect.Top, area.Top - 1), bottom = std::min(ARect.Bottom, area.Bottom);
  if (ARect.Top >= area.Top) CanvasLineEx(C, AColor, style, false, {ARect.Left, ARect.Top}, {ARect.Right, ARect.Top});
  if (top <= bottom) CanvasLineEx(C, AColor, style, false, {ARect.Left, top}, {ARect.Left, bottom});
  if (ARect.Bottom < area.Bottom)
    CanvasLineEx(C, AColor, style, true, {ARect.Left, ARect.Bottom}, {ARect.Right, ARect.Bottom});
}

}  // namespace palimpa
