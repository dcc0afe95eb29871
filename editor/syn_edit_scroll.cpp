// Scrolling from the scroll bars: the scroll infos and both kinds of bars
// after a paint (the platform's and the editor's own child bars), the scroll
// messages they send, and the hint with the top line while the thumb is
// dragged.
#include <algorithm>
#include <string>

#include "editor/syn_edit.h"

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

void TKwSynEdit::HostChanged() {
  ScrollbarVert->SetParentHost(Host());
  ScrollbarHorz->SetParentHost(Host());
  if (TControlHost* h = ScrollbarVert->BarHost()) {
    h->SetBounds({0, 0, ScrollbarWidth, TKwScroll::cInitialWidth});
    h->SetAlign(alRight);
    h->SetCursor(crArrow);
  }
  if (TControlHost* h = ScrollbarHorz->BarHost()) {
    h->SetBounds({0, 0, TKwScroll::cInitialWidth, ScrollbarWidth});
    h->SetAlign(alBottom);
    h->SetCursor(crArrow);
  }
  FHintShown = false;
}

bool TKwSynEdit::CustomScrollbarVisible(TScrollBarKind AKind) const {
  const TKwScroll* bar = AKind == sbVertical ? ScrollbarVert.get() : ScrollbarHorz.get();
  const TControlHost* h = bar ? bar->BarHost() : nullptr;
  return h && h->Visible();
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
    auto apply = [&](TScrollBarKind AKind, const TKwSynScrollInfo& AInfo) {
      TPlatformScrollBar& bar = h->ScrollBar(AKind);
      const bool wasVisible = bar.Visible();
      ScrollbarsUpdating = true;
      if (!bar.OnScroll)
        bar.OnScroll = [this, AKind](TScrollCode ACode, int APos) { OnPlatformScroll(AKind, ACode, APos); };
      // A page past the range hides the platform bar behind the own one.
      const int page = OptScrollbarsNew ? AInfo.NMax + 1 : AInfo.NPage;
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
    if (OptAllowScrollbarVert) {
      applyOwn(*ScrollbarVert, ScrollVert, OptScrollbarsNew);
      apply(sbVertical, ScrollVert);
    } else {
      changed = ShowCustomBar(*ScrollbarVert, false) || changed;
    }
    if (OptAllowScrollbarHorz) {
      applyOwn(*ScrollbarHorz, ScrollHorz,
               OptScrollbarsNew && ScrollHorz.NPage < int64_t(ScrollHorz.NMax) - ScrollHorz.NMin);
      apply(sbHorizontal, ScrollHorz);
    } else {
      changed = ShowCustomBar(*ScrollbarHorz, false) || changed;
    }
  }
  if (!ScrollHorz.SameAs(PrevScrollHorz) || !ScrollVert.SameAs(PrevScrollVert)) {
    PrevScrollHorz = ScrollHorz;
    PrevScrollVert = ScrollVert;
    // Inside a paint the event waits until the paint is over.
    if (FPainting)
      FScrollEventPending = true;
    else
      DoEventScroll();
  }
  return changed;
}

bool TKwSynEdit::ApplyScrollMessage(const TKwScrollMessage& AMsg, TKwSynScrollInfo& AInfo) {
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
      hint = &AInfo == &ScrollVert;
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

void TKwSynEdit::DoScrollMessage(TScrollBarKind AKind, const TKwScrollMessage& AMsg) {
  PaintFlags |= cPaintFlagCaretCoords;
  ApplyScrollMessage(AMsg, AKind == sbVertical ? ScrollVert : ScrollHorz);
  Invalidate();
}

void TKwSynEdit::OnPlatformScroll(TScrollBarKind AKind, TScrollCode ACode, int APos) {
  if (ScrollbarsUpdating) return;
  DoScrollMessage(AKind, {cScrollMsgPlatform, ACode, APos});
}

void TKwSynEdit::OnCustomScrollbarChange(TKwScroll& ABar) {
  if (ScrollbarsUpdating) return;  // the editor moving its own bars
  const TScrollBarKind kind = &ABar == ScrollbarVert.get() ? sbVertical : sbHorizontal;
  DoScrollMessage(kind, {cScrollMsgOwnBar, scrThumbPosition, ABar.Position()});
  if (kind == sbVertical) ShowScrollHint();
}

void TKwSynEdit::ShowScrollHint() {
  if (!OptShowScrollHint) return;
  TControlHost* h = Host();
  if (!h) return;
  const std::u16string text = MsgScrollHintLine + u" " + DecimalText(int64_t(LineTop()) + 1);
  const TPixelPoint size = h->HintSize(text, kScrollHintMaxWidth);
  h->ShowHintNow(text, ClientWidth() - size.X - kScrollHintOffset, kScrollHintOffset);
  FHintShown = true;
  Invalidate();
}

void TKwSynEdit::HideHint() {
  if (!FHintShown) return;
  FHintShown = false;
  if (TControlHost* h = Host()) h->ShowHintNow(u"", 0, 0);
}

}  // namespace palimpa
