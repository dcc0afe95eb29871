// Scrolling from the scroll bars: the scroll infos and both kinds of bars
// after a paint (the platform's and the editor's own child bars), the scroll
// messages they send, and the hint with the top line while the thumb is
// dragged.
#include "editor/view_scroller.h"

#include <algorithm>
#include <string>

#include "editor/syn_edit.h"
#include "editor/text_view.h"

namespace palimpa {

namespace {

// The hint may wrap its text at this width (pixels).
constexpr int kScrollHintMaxWidth = 500;
// The hint sits this far left of the text's right edge and below the top.
constexpr int kScrollHintOffset = 5;

std::u16string DecimalText(int64_t AValue) {
  const std::string s = std::to_string(AValue);
  return {s.begin(), s.end()};
}

// Shows or hides a bar's window; whether that changed anything.
bool ShowCustomBar(TKwScroll& ABar, bool AShow) {
  TControlHost* h = ABar.BarHost();
  if (!h || h->Visible() == AShow) return false;
  h->SetVisible(AShow);
  return true;
}

}  // namespace

TKwViewScroller::TKwViewScroller(TKwSynEdit& AEdit, TKwTextView& AView, TKwDisplayRows& ARows)
    : FEdit(AEdit), FView(AView), FRows(ARows) {}

void TKwViewScroller::HostChanged() {
  FEdit.ScrollbarVert->SetParentHost(FEdit.Host());
  FEdit.ScrollbarHorz->SetParentHost(FEdit.Host());
  if (TControlHost* h = FEdit.ScrollbarVert->BarHost()) {
    h->SetBounds({0, 0, ScrollbarWidth, TKwScroll::cInitialWidth});
    h->SetAlign(alRight);
    h->SetCursor(crArrow);
  }
  if (TControlHost* h = FEdit.ScrollbarHorz->BarHost()) {
    h->SetBounds({0, 0, TKwScroll::cInitialWidth, ScrollbarWidth});
    h->SetAlign(alBottom);
    h->SetCursor(crArrow);
  }
  FHintShown = false;
}

bool TKwViewScroller::CustomScrollbarVisible(TScrollBarKind AKind) const {
  const TKwScroll* bar = AKind == sbVertical ? FEdit.ScrollbarVert.get() : FEdit.ScrollbarHorz.get();
  const TControlHost* h = bar ? bar->BarHost() : nullptr;
  return h && h->Visible();
}

bool TKwViewScroller::UpdateScrollbars() {
  TKwSynScrollInfo &vert = FView.ScrollVert, &horz = FView.ScrollHorz;
  // Sums in 64 bits: row counts near the 32-bit limit must not wrap around.
  // While rows are still being built the range is estimated.
  const int64_t rows = FRows.EstimatedRowCount();
  vert.NMin = 0;
  vert.NPage = std::max(1, FView.GetVisibleLines()) - 1;
  const int64_t vmax = FEdit.OptLastLineOnTop ? rows + vert.NPage - 1 : rows - 1;
  vert.NMax = static_cast<int32_t>(std::clamp<int64_t>(vmax, 1, INT32_MAX));
  vert.NPosLast = std::max(vert.NMin, vert.NMax - vert.NPage);

  horz.NMin = 0;
  horz.NPage = std::max(1, FView.GetVisibleColumns());
  if (FEdit.OptWrapMode() == cWrapOn) horz.NMax = horz.NPage;
  horz.NPosLast = std::max(horz.NMin, horz.NMax - horz.NPage);
  // Past what can be scrolled the view shows none of the text: after a
  // layout change, and always while rows wrap at the view's width (nothing
  // to scroll then), the position keeps within the range. A changed position
  // needs the picture painted again, as a bar that appears does.
  bool changed = false;
  if (FView.TakeHorzClampDue() || FEdit.OptWrapMode() == cWrapOn) {
    const int32_t pos = std::clamp(horz.NPos, horz.NMin, horz.NPosLast);
    changed = pos != horz.NPos;
    horz.NPos = pos;
  }
  if (TControlHost* h = FEdit.Host()) {
    auto apply = [&](TScrollBarKind AKind, const TKwSynScrollInfo& AInfo) {
      TPlatformScrollBar& bar = h->ScrollBar(AKind);
      const bool wasVisible = bar.Visible();
      ScrollbarsUpdating = true;
      if (!bar.OnScroll)
        bar.OnScroll = [this, AKind](TScrollCode ACode, int APos) { OnPlatformScroll(AKind, ACode, APos); };
      // A page past the range hides the platform bar behind the own one.
      const int page = FEdit.OptScrollbarsNew ? AInfo.NMax + 1 : AInfo.NPage;
      bar.SetScrollInfo({AInfo.NMin, AInfo.NMax, page, AInfo.NPos});
      ScrollbarsUpdating = false;
      changed = changed || wasVisible != bar.Visible();
    };
    auto applyOwn = [&](TKwScroll& ABar, const TKwSynScrollInfo& AInfo, bool AShow) {
      // The own bars take client room too: a change needs another pass.
      changed = ShowCustomBar(ABar, AShow) || changed;
      if (!AShow) return;
      ScrollbarsUpdating = true;
      ABar.SetMin(AInfo.NMin);
      ABar.SetMax(AInfo.NMax);
      ABar.SetPageSize(AInfo.NPage);
      ABar.SetPosition(AInfo.NPos);
      ABar.Invalidate();
      ScrollbarsUpdating = false;
    };
    // A bar that is not allowed shows in neither form.
    if (FEdit.OptAllowScrollbarVert) {
      applyOwn(*FEdit.ScrollbarVert, vert, FEdit.OptScrollbarsNew);
      apply(sbVertical, vert);
    } else {
      changed = ShowCustomBar(*FEdit.ScrollbarVert, false) || changed;
    }
    if (FEdit.OptAllowScrollbarHorz) {
      applyOwn(*FEdit.ScrollbarHorz, horz, FEdit.OptScrollbarsNew && horz.NPage < int64_t(horz.NMax) - horz.NMin);
      apply(sbHorizontal, horz);
    } else {
      changed = ShowCustomBar(*FEdit.ScrollbarHorz, false) || changed;
    }
  }
  if (!horz.SameAs(FPrevScrollHorz) || !vert.SameAs(FPrevScrollVert)) {
    FPrevScrollHorz = horz;
    FPrevScrollVert = vert;
    // Inside a paint the event waits until the paint is over.
    if (FView.Painting())
      FView.DeferScrollEvent();
    else
      FEdit.DoEventScroll();
  }
  return changed;
}

bool TKwViewScroller::ApplyScrollMessage(const TKwScrollMessage& AMsg, TKwSynScrollInfo& AInfo) {
  if (int64_t(AInfo.NMax) - AInfo.NMin < AInfo.NPage) {  // everything fits
    AInfo.Reset();
    return true;
  }
  int64_t pos = AInfo.NPos;
  bool hint = false;
  switch (AMsg.ScrollCode) {
    case scrLineUp:
      pos -= 1;
      break;
    case scrLineDown:
      pos += 1;
      break;
    // A page of one row still moves (NPage is 0 when one row is visible).
    case scrPageUp:
      pos -= std::max(1, AInfo.NPage);
      break;
    case scrPageDown:
      pos += std::max(1, AInfo.NPage);
      break;
    case scrThumbPosition:
      // The platform's drag already moved the text by its track messages.
      if (AMsg.Msg == cScrollMsgOwnBar) pos = AMsg.Pos;
      break;
    case scrThumbTrack:
      pos = AMsg.Pos;
      hint = &AInfo == &FView.ScrollVert;
      break;
    case scrTop:
      pos = AInfo.NMin;
      break;
    case scrBottom:
      pos = AInfo.NPosLast;
      break;
    case scrEndScroll:
      HideHint();
      break;
  }
  pos = std::min<int64_t>(pos, AInfo.NPosLast);
  pos = std::max<int64_t>(pos, AInfo.NMin);
  AInfo.NPos = static_cast<int32_t>(pos);
  if (hint) ShowScrollHint();  // with the new top line
  return AMsg.ScrollCode != scrThumbTrack;
}

void TKwViewScroller::DoScrollMessage(TScrollBarKind AKind, const TKwScrollMessage& AMsg) {
  FView.PaintFlags |= cPaintFlagCaretCoords;
  ApplyScrollMessage(AMsg, AKind == sbVertical ? FView.ScrollVert : FView.ScrollHorz);
  FEdit.Invalidate();
}

void TKwViewScroller::OnPlatformScroll(TScrollBarKind AKind, TScrollCode ACode, int APos) {
  if (ScrollbarsUpdating) return;
  DoScrollMessage(AKind, {cScrollMsgPlatform, ACode, APos});
}

void TKwViewScroller::OnCustomScrollbarChange(TKwScroll& ABar) {
  if (ScrollbarsUpdating) return;  // the editor moving its own bars
  const TScrollBarKind kind = &ABar == FEdit.ScrollbarVert.get() ? sbVertical : sbHorizontal;
  DoScrollMessage(kind, {cScrollMsgOwnBar, scrThumbPosition, ABar.Position()});
  if (kind == sbVertical) ShowScrollHint();
}

void TKwViewScroller::ShowScrollHint() {
  if (!FEdit.OptShowScrollHint) return;
  TControlHost* h = FEdit.Host();
  if (!h) return;
  const std::u16string text = MsgScrollHintLine + u" " + DecimalText(int64_t(FEdit.LineTop()) + 1);
  const TPixelPoint size = h->HintSize(text, kScrollHintMaxWidth);
  h->ShowHintNow(text, FEdit.ClientWidth() - size.X - kScrollHintOffset, kScrollHintOffset);
  FHintShown = true;
  FEdit.Invalidate();
}

void TKwViewScroller::HideHint() {
  if (!FHintShown) return;
  FHintShown = false;
  if (TControlHost* h = FEdit.Host()) h->ShowHintNow(u"", 0, 0);
}

}  // namespace palimpa
