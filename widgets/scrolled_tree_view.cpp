#include "widgets/scrolled_tree_view.h"

#include <algorithm>

namespace palimpa {

TKwScrolledTreeView::TKwScrolledTreeView(const TPlatformServices& AServices)
    : TTreeView(AServices), Scroll(AttachedScrollServices(AServices)) {
  SetShowScrollBars(false);
  SetUpAttachedScroll(Scroll);
  // The tree clamps the top to its range.
  Scroll.OnChange = [this](TKwScroll*) { SetScrolledTop(Scroll.Position()); };
  UpdateScroll();
}

TKwScrolledTreeView::~TKwScrolledTreeView() {
  // No report of the tree's window may reach the bar once it is going.
  ReleaseWindow();
  Scroll.SetParentHost(nullptr);
}

TRect TKwScrolledTreeView::TreeRect() const {
  return {0, 0, std::max(0, ClientWidth() - cAttachedScrollWidth), ClientHeight()};
}

void TKwScrolledTreeView::UpdateScroll() {
  // Inside a batch nothing is shown; its end brings the bar in step.
  if (Updating()) return;
  const int MaxTop = MaxScrollTop();
  const int Page = ViewHeight();
  const int Top = ScrolledTop();
  Scroll.SetMin(0);
  Scroll.SetPageSize(Page);
  Scroll.SetMax(MaxTop + Page);
  Scroll.SetPosition(Top);
}

void TKwScrolledTreeView::HostChanged() {
  TTreeView::HostChanged();
  Scroll.SetParentHost(Host());
  PlaceAttachedScroll(Scroll, ClientWidth(), ClientHeight());
  UpdateScroll();
}

void TKwScrolledTreeView::Resize() {
  TTreeView::Resize();
  PlaceAttachedScroll(Scroll, ClientWidth(), ClientHeight());
  UpdateScroll();
}

void TKwScrolledTreeView::ChangeNotification() {
  TTreeView::ChangeNotification();
  UpdateScroll();
}

void TKwScrolledTreeView::Expand(TTreeNode ANode) {
  TTreeView::Expand(ANode);
  UpdateScroll();
}

void TKwScrolledTreeView::Collapse(TTreeNode ANode) {
  TTreeView::Collapse(ANode);
  UpdateScroll();
}

void TKwScrolledTreeView::DoSelectionChanged() {
  TTreeView::DoSelectionChanged();
  UpdateScroll();
}

bool TKwScrolledTreeView::DoMouseWheel(TShiftState AShift, int AWheelDelta, int X, int Y) {
  const bool Handled = TTreeView::DoMouseWheel(AShift, AWheelDelta, X, Y);
  UpdateScroll();
  return Handled;
}

}  // namespace palimpa
