// The editor's paint cycle: the off-screen picture, the layout of its areas,
// the background, scroll-bar upkeep and link markers. The rows of text, the
// gutter and the other layers are painted by the painting layer that plugs in
// after the background.
#include <algorithm>

#include "editor/syn_edit.h"
#include "text/char_classes.h"

namespace palimpa {

TColor TKwSynEdit::GetColorTextBG() const {
  const bool enabled = !Host() || Host()->Enabled();
  return enabled ? Colors.TextBG : Colors.TextDisabledBG;
}

TColor TKwSynEdit::GetColorTextFont() const {
  const bool enabled = !Host() || Host()->Enabled();
  return enabled ? Colors.TextFont : Colors.TextDisabledFont;
}

void TKwSynEdit::Paint(TCanvas& ACanvas, const TRect& AClip) {
  if (!Host() || !Host()->HandleAllocated()) return;
  DoPaint(-1, &ACanvas);
  if (FBitmap) ACanvas.CopyRect(AClip, *FBitmap, AClip);
}

void TKwSynEdit::DoPaint(int ALineFrom, TCanvas* ACanvas) {
  if (FPainting) {  // a handler asked for a paint while painting: later
    Invalidate();
    return;
  }
  if (PaintLocked >= 1) {
    if (!ACanvas) return;
    ACanvas->FillRect({0, 0, ClientWidth(), ClientHeight()}, Colors.LockedBG);
    ACanvas->SetFont(Font);
    ACanvas->SetBrush({Colors.LockedBG, bsSolid});
    ACanvas->TextOut(10, 10, u"Wait...");
    return;
  }
  TCanvas* target = FBitmap ? &FBitmap->Canvas() : ACanvas;
  if (!target) return;
  FPainting = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FPainting};
  for (int pass = 0; pass < 2; ++pass) {
    if (!FBitmap || (PaintFlags & cPaintFlagBitmap)) DoPaintAllTo(*target, PaintFlags, ALineFrom);
    const bool barsChanged = (PaintFlags & cPaintFlagScrollbars) && UpdateScrollbars();
    if (!barsChanged) break;
  }
  PaintFlags &= ~cPaintFlagBitmap;
  if (PaintFlags & cPaintFlagCaretBlink) PaintFlags &= ~cPaintFlagCaretBlink;
}

void TKwSynEdit::LayoutRects(TCanvas& C) {
  C.SetFont(Font);
  const TSize m = C.TextExtent(u"M");
  CharSize = {std::max(1, m.cx + CharSpacing.X), std::max(1, m.cy + CharSpacing.Y)};

  if (OptGutterVisible && OptNumbersAutosize) {
    // Room for the digits of the largest line number (at least two).
    const int w = C.TextExtent(u"0").cx;
    int digits = 0;
    for (int n = std::max(10, GetStrings().Count()); n > 0; n /= 10) ++digits;
    Gutter.Items(GutterBandNumbers)->Size = digits * w + OptNumbersIndentLeft + OptNumbersIndentRight;
    Gutter.Update();
  }
  if (FOptMinimapVisible) MinimapWidth = std::max(30, ClientWidth() / 5);

  const int cw = ClientWidth(), ch = ClientHeight();
  TextOffset = {OptTextOffsetLeft + (OptGutterVisible ? Gutter.Width() : 0),
                OptTextOffsetTop + (OptRulerVisible ? OptRulerSize : 0)};
  const int micro = FOptMicromapVisible ? OptMicromapWidth : 0;
  RectMinimap = {};
  if (FOptMinimapVisible) {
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
    RectGutter = {gutterLeft, top, gutterLeft, top};
  }
  RectMain = {gutterLeft + TextOffset.X, TextOffset.Y,
              cw - (FOptMinimapVisible && !OptMinimapAtLeft ? MinimapWidth : 0) - micro, ch};
  RectRuler = OptRulerVisible ? TRect{gutterLeft, 0, RectMain.Right, OptRulerSize} : TRect{};
}

void TKwSynEdit::DoPaintAllTo(TCanvas& C, TKwPaintFlags AFlags, int ALineFrom) {
  C.ResetClipRect();
  C.FillRect({0, 0, ClientWidth(), ClientHeight()}, GetColorTextBG());
  LayoutRects(C);
  UpdateWrapInfo();
  UpdateLinksAttribs();

  // The text area: background and the rows in view. Drawing of the rows
  // themselves belongs to the painting layer.
  if (ScrollVert.NPos > ScrollVert.NPosLast) ScrollVert.NPos = ScrollVert.NPosLast;
  if (ScrollVert.NPos < 0) ScrollVert.NPos = 0;
  C.FillRect(RectMain, GetColorTextBG());
  if (OptGutterVisible) C.FillRect(RectGutter, Colors.GutterBG);
  if (ALineFrom >= 0) SetLineTopRow(ALineFrom);
  if (AdapterHilite.OnEditorBeforeCalcColors) AdapterHilite.OnEditorBeforeCalcColors(*this);
  if (OnBeforeCalcHilite) OnBeforeCalcHilite(*this);
  const TKwStrings& s = GetStrings();
  int y = RectMain.Top;
  for (int r = ScrollVert.NPos; r >= 0 && r < WrapInfo.Count() && y < RectMain.Bottom; ++r) {
    const TKwSynWrapItem row = WrapInfo.Items(r);
    if (!s.IsIndexValid(row.NLineIndex)) break;
    LineBottom = row.NLineIndex;
    y += CharSize.Y;
    if (row.NFinal == cWrapItemFinal)
      if (const TKwSynGapItem* gap = s.Gaps().Find(row.NLineIndex, -1)) y += gap->Size;
  }
  if (OnDrawEditor) OnDrawEditor(*this, C, RectMain);

  if (AFlags & cPaintFlagCaretCoords) RefreshCaretCoords();
  if (OptBorderVisible) C.FrameRect({0, 0, ClientWidth(), ClientHeight()}, Colors.BorderLine);
  CaretsDrawn = false;
}

bool TKwSynEdit::UpdateScrollbars() {
  // Sums in 64 bits: row counts near the 32-bit limit must not wrap around.
  const int64_t rows = WrapInfo.Count();
  ScrollVert.NMin = 0;
  ScrollVert.NPage = std::max(1, GetVisibleLines()) - 1;
  const int64_t vmax = OptLastLineOnTop ? rows + ScrollVert.NPage - 1 : rows - 1;
  ScrollVert.NMax = static_cast<int32_t>(std::clamp<int64_t>(vmax, 1, INT32_MAX));
  ScrollVert.NPosLast = std::max(ScrollVert.NMin, ScrollVert.NMax - ScrollVert.NPage);

  ScrollHorz.NMin = 0;
  ScrollHorz.NPage = std::max(1, GetVisibleColumns());
  if (FOptWrapMode == cWrapOn) ScrollHorz.NMax = ScrollHorz.NPage;
  ScrollHorz.NPosLast = std::max(ScrollHorz.NMin, ScrollHorz.NMax - ScrollHorz.NPage);

  bool changed = false;
  if (TControlHost* h = Host()) {
    auto apply = [&](TScrollBarKind AKind, const TKwSynScrollInfo& AInfo, bool AAllowed) {
      if (!AAllowed) return;
      TPlatformScrollBar& bar = h->ScrollBar(AKind);
      const bool wasVisible = bar.Visible();
      ScrollbarsUpdating = true;
      if (!bar.OnScroll)
        bar.OnScroll = [this, AKind](TScrollCode ACode, int APos) { OnPlatformScroll(AKind, ACode, APos); };
      const int page = OptScrollbarsNew ? AInfo.NMax + 1 : AInfo.NPage;
      bar.SetScrollInfo({AInfo.NMin, AInfo.NMax, page, AInfo.NPos});
      ScrollbarsUpdating = false;
      changed = changed || wasVisible != bar.Visible();
    };
    auto applyOwn = [&](TKwScroll& ABar, const TKwSynScrollInfo& AInfo) {
      ScrollbarsUpdating = true;
      ABar.SetMin(AInfo.NMin);
      ABar.SetMax(AInfo.NMax);
      ABar.SetPageSize(AInfo.NPage);
      ABar.SetPosition(AInfo.NPos);
      ABar.Invalidate();
      ScrollbarsUpdating = false;
    };
    if (OptScrollbarsNew && OptAllowScrollbarVert) applyOwn(*ScrollbarVert, ScrollVert);
    if (OptScrollbarsNew && OptAllowScrollbarHorz && ScrollHorz.NPage < ScrollHorz.NMax - ScrollHorz.NMin)
      applyOwn(*ScrollbarHorz, ScrollHorz);
    apply(sbVertical, ScrollVert, OptAllowScrollbarVert);
    apply(sbHorizontal, ScrollHorz, OptAllowScrollbarHorz);
  }
  if (!ScrollHorz.SameAs(PrevScrollHorz) || !ScrollVert.SameAs(PrevScrollVert)) {
    PrevScrollHorz = ScrollHorz;
    PrevScrollVert = ScrollVert;
    DoEventScroll();
  }
  return changed;
}

void TKwSynEdit::OnPlatformScroll(TScrollBarKind AKind, TScrollCode ACode, int APos) {
  if (ScrollbarsUpdating) return;
  TKwSynScrollInfo& info = AKind == sbVertical ? ScrollVert : ScrollHorz;
  int64_t pos = info.NPos;
  switch (ACode) {
    case scrLineUp: pos -= 1; break;
    case scrLineDown: pos += 1; break;
    case scrPageUp: pos -= std::max(1, info.NPage); break;
    case scrPageDown: pos += std::max(1, info.NPage); break;
    case scrThumbPosition:
    case scrThumbTrack: pos = APos; break;
    case scrTop: pos = info.NMin; break;
    case scrBottom: pos = info.NPosLast; break;
    default: return;
  }
  info.NPos = static_cast<int32_t>(std::clamp<int64_t>(pos, info.NMin, std::max(info.NMin, info.NPosLast)));
  Update(false, true);
}

void TKwSynEdit::UpdateLinksAttribs() {
  Attribs.DeleteWithTag(cMarkerTagLink);
  if (!OptShowURLs || FLinkState == cLinkFailed || !LinkFinderFactory) return;
  if (FLinkState == cLinkNotCompiled) {
    // Compiled once per expression; a malformed one turns links off instead
    // of failing in every paint.
    try {
      FLinkFinder = LinkFinderFactory(FOptShowURLsRegex);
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
  for (int line = from; line <= to && s.IsIndexValid(line); ++line) {
    matches.clear();
    FLinkFinder->FindAll(s.GetLine(line), matches);
    for (const auto& m : matches) Attribs.Add(m.Start, line, cMarkerTagLink, m.Length, 0);
  }
}

}  // namespace palimpa
