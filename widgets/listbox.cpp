/*
 * Turns keys, clicks, wheel turns and scroll bar actions into changes of the selected and top row,
 * which the next paint then draws. The setters for count, selection and top row refuse unusable
 * values, store the new one, raise a change hook and invalidate. Painting first brings the
 * platform bar in step with that state. The derived list overrides the hooks to copy the same
 * state into its attached bar, whose own changes come back through SetItemTop.
 */
#include "widgets/listbox.h"

#include <algorithm>

#include "platform/base/buffered_paint.h"

namespace palimpa {

TKwListbox::TKwListbox(const TPlatformServices& AServices) : FServices(AServices) {
  SetBounds({0, 0, 180, 150});
  if (FServices.Images) FBitmap = FServices.Images(cBitmapWidth, cBitmapHeight);
}

TKwListbox::~TKwListbox() = default;

void TKwListbox::HostChanged() {
  if (!Host()) return;
  Host()->SetTabStop(FCanGetFocus);
  Host()->ScrollBar(sbVertical).OnScroll = [this](TScrollCode ACode, int APos) { ScrollMessage(ACode, APos); };
}

void TKwListbox::Resize() { Invalidate(); }

// Integer division drops a partly visible row: a client height of 150 with 28-pixel rows gives 5.
int TKwListbox::VisibleItems() const { return ClientHeight() / FItemHeight; }

int TKwListbox::HighestTop() const { return std::max(0, FItemCount - VisibleItems()); }

int TKwListbox::LastVisible() const { return std::min(FItemCount - 1, FItemTop + VisibleItems() - 1); }

void TKwListbox::DoChangedSel() {
  if (OnChangedSel) OnChangedSel(this);
}

void TKwListbox::DoScroll() {
  if (OnScroll) OnScroll(this);
}

void TKwListbox::SetItemCount(int N) {
  if (N == FItemCount || N < 0) return;
  FItemCount = N;
  DoScroll();
  Invalidate();
}

// The top row is moved before DoChangedSel, so handlers already see the scrolled state. With 5
// visible rows and top 0, selecting row 7 makes the top 7 - 5 + 1 = 3. An index outside the list
// other than -1 is ignored.
void TKwListbox::SetItemIndex(int N) {
  if (N == FItemIndex) return;
  if (N != -1 && (N < 0 || N >= FItemCount)) return;
  FItemIndex = N;
  if (N >= 0) {
    // With no whole row visible the row still goes to the top, not past it.
    const int Visible = std::max(1, VisibleItems());
    if (N < FItemTop)
      FItemTop = N;
    else if (N > FItemTop + Visible - 1)
      FItemTop = std::max(0, N - Visible + 1);
  }
  DoChangedSel();
  Invalidate();
}

void TKwListbox::SetItemTop(int N) {
  // The early return also ends the loop between list and attached bar when the bar reports back
  // the position it was just given.
  if (N == FItemTop || N < 0 || N >= FItemCount) return;
  FItemTop = N;
  DoScroll();
  Invalidate();
}

void TKwListbox::SetItemHeight(int N) {
  N = std::max(1, N);
  if (N == FItemHeight) return;
  FItemHeight = N;
  Invalidate();
}

void TKwListbox::SetCanGetFocus(bool B) {
  if (B == FCanGetFocus) return;
  FCanGetFocus = B;
  if (Host()) Host()->SetTabStop(B);
}

void TKwListbox::SetShowScrollbar(bool B) {
  if (B == FShowScrollbar) return;
  FShowScrollbar = B;
  Invalidate();
}

// The list matches the keys KeyDown handles, so the two switches have to change together.
bool TKwListbox::WantsKey(uint16_t AKey, TShiftState /*AShift*/) {
  switch (AKey) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_RETURN:
      return true;
    default:
      return false;
  }
}

void TKwListbox::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (OnKeyDown) OnKeyDown(this, AKey, AShift);
  // The owner's handler swallows a key by setting it to 0.
  if (AKey == 0) return;
  // A page moves by one row less than is visible, but by one at least.
  const int Page = std::max(1, VisibleItems() - 1);
  // Keys only ever move to a row: no key takes the selection away.
  auto MoveTo = [this](int N) {
    if (N >= 0) SetItemIndex(N);
  };
  switch (AKey) {
    case VK_UP:
      MoveTo(FItemIndex - 1);
      break;
    case VK_DOWN:
      MoveTo(FItemIndex + 1);
      break;
    case VK_PRIOR:
      MoveTo(std::max(0, FItemIndex - Page));
      break;
    case VK_NEXT:
      // In an empty list this comes to -1, which MoveTo drops.
      MoveTo(std::min(FItemCount - 1, FItemIndex + Page));
      break;
    case VK_HOME:
      MoveTo(FItemCount > 0 ? 0 : -1);
      break;
    case VK_END:
      MoveTo(FItemCount - 1);
      break;
    case VK_RETURN:
      DblClick();
      break;
    default:
      return;
  }
  AKey = 0;
}

void TKwListbox::Click() {
  if (FCanGetFocus && Host()) Host()->SetFocus();
  if (Host()) {
    const TPixelPoint P = Host()->CursorPos();
    // Division truncates towards zero, so without the test a Y of -5 would pick the top row. Y 60
    // with 28-pixel rows and top 10 gives row 12; a spot below the last row is refused by
    // SetItemIndex.
    if (P.Y >= 0) SetItemIndex(P.Y / FItemHeight + FItemTop);
  }
  if (OnClick) OnClick(this);
}

void TKwListbox::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TKwListbox::MouseWheel(TShiftState /*AShift*/, int AWheelDelta, int /*X*/, int /*Y*/) {
  int L = FServices.WheelScrollLines ? FServices.WheelScrollLines() : 0;
  if (L <= 0) L = cDefaultWheelLines;
  const bool Up = AWheelDelta > 0;
  if (FShowScrollbar) {
    // The platform bar's way: line steps.
    for (int i = 0; i < L; ++i) ScrollMessage(Up ? scrLineUp : scrLineDown, 0);
    return true;
  }
  // With the platform bar off the move goes through SetItemTop, which raises DoScroll and so
  // updates an attached bar. With 20 rows, 5 visible, top 14 and 3 lines, scrolling down stops at
  // 15.
  if (Up)
    SetItemTop(std::max(0, FItemTop - L));
  else
    SetItemTop(std::max(0, std::min(FItemCount - VisibleItems(), FItemTop + L)));
  return true;
}

void TKwListbox::ScrollMessage(TScrollCode ACode, int APos) {
  const int Visible = VisibleItems();
  switch (ACode) {
    case scrLineUp:
      FItemTop = std::max(0, FItemTop - 1);
      break;
    case scrLineDown:
      FItemTop = std::min(HighestTop(), FItemTop + 1);
      break;
    case scrPageUp:
      FItemTop = std::max(0, FItemTop - Visible);
      break;
    case scrPageDown:
      FItemTop = std::min(HighestTop(), FItemTop + Visible);
      break;
    case scrThumbPosition:
    case scrThumbTrack:
      FItemTop = std::max(0, APos);
      break;
    case scrTop:
      FItemTop = 0;
      break;
    case scrBottom:
      FItemTop = HighestTop();
      break;
    default:
      return;
  }
  Invalidate();
}

void TKwListbox::ContextPopup(int X, int Y, bool& AHandled) {
  if (!PopupMenu || !FServices.PopupMenu || !Host()) return;
  AHandled = true;
  FServices.PopupMenu(*PopupMenu, Host()->ClientToScreen({X, Y}));
}

void TKwListbox::UpdatePlatformBar() {
  if (!Host()) return;
  TPlatformScrollBar& Bar = Host()->ScrollBar(sbVertical);
  // The disabled case reports a range of 1 with a page of 2, so there is nothing to scroll.
  if (FShowScrollbar)
    Bar.SetScrollInfo({0, FItemCount, VisibleItems(), FItemTop});
  else
    Bar.SetScrollInfo({0, 1, 2, 0});
}

void TKwListbox::Paint(TCanvas& ACanvas, const TRect& /*AClip*/) {
  // The setters do not touch the platform bar; it catches up with them here.
  UpdatePlatformBar();
  // The picture grows with the list, however tall it is made.
  PaintBuffered(ACanvas, FBitmap.get(), DoubleBuffered, ClientWidth(), ClientHeight(), [this](TCanvas& C) {
    C.SetFont(Font);
    PaintTo(C);
  });
}

void TKwListbox::PaintTo(TCanvas& C) {
  const int W = ClientWidth(), H = ClientHeight();
  C.FillRect({0, 0, W, H}, ColorToRGB(Color));
  for (int N = FItemTop; N < FItemCount; ++N) {
    const int Top = (N - FItemTop) * FItemHeight;
    // A partly visible last row is still drawn, though VisibleItems does not count it.
    if (Top >= H) break;
    const TRect R{0, Top, W, Top + FItemHeight};
    // An owner that draws gets the bare row, so marking the selected one is its task too.
    if (OnDrawItem) {
      OnDrawItem(this, C, N, R);
      continue;
    }
    if (N == FItemIndex) C.FillRect(R, RGBToColor(160, 160, 164));
    C.SetPen({RGBToColor(128, 128, 128), psSolid, 1, pmCopy});
    C.Line(R.Left, R.Bottom - 1, R.Right, R.Bottom - 1);
    C.SetBrush({ColorToRGB(Color), bsClear});
    std::u16string Text = u"(";
    for (char Ch : std::to_string(N)) Text += char16_t(Ch);
    Text += u")";
    C.TextOut(R.Left + 6, R.Top + 2, Text);
  }
}

// --- With the program's scroll bar ---

TKwScrolledListbox::TKwScrolledListbox(const TPlatformServices& AServices)
    : TKwListbox(AServices), Scroll(AttachedScrollServices(AServices)) {
  SetShowScrollbar(false);
  SetUpAttachedScroll(Scroll);
  Scroll.OnChange = [this](TKwScroll*) { SetItemTop(Scroll.Position()); };
  UpdateScroll();
}

TKwScrolledListbox::~TKwScrolledListbox() { Scroll.SetParentHost(nullptr); }

void TKwScrolledListbox::HostChanged() {
  TKwListbox::HostChanged();
  Scroll.SetParentHost(Host());
  PlaceAttachedScroll(Scroll, ClientWidth(), ClientHeight());
  UpdateScroll();
}

// The bar counts in rows, so its position can go to SetItemTop unconverted.
void TKwScrolledListbox::UpdateScroll() {
  Scroll.SetMin(0);
  Scroll.SetMax(ItemCount());
  Scroll.SetPageSize(VisibleItems());
  Scroll.SetPosition(ItemTop());
}

// SetItemIndex can move the top row without calling DoScroll, so the bar is updated here as well.
void TKwScrolledListbox::DoChangedSel() {
  TKwListbox::DoChangedSel();
  UpdateScroll();
}

void TKwScrolledListbox::DoScroll() {
  TKwListbox::DoScroll();
  UpdateScroll();
}

void TKwScrolledListbox::Resize() {
  TKwListbox::Resize();
  PlaceAttachedScroll(Scroll, ClientWidth(), ClientHeight());
  UpdateScroll();
}

}  // namespace palimpa
