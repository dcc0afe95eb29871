// TKwScrolledTreeView: the platform's tree view with the program's own
// scroll bar at its right edge in place of the tree's bars. The bar shows
// the tree's pixel scroll range (a page is the view's height) and is brought
// in step after everything that moves the content: expanding, collapsing,
// selecting, resizing, the wheel and the platform's change notification.
// Moving the bar scrolls the tree.
#pragma once

#include "editor/scroll_bar.h"
#include "platform/base/tree_view.h"
#include "widgets/attached_scroll.h"

namespace palimpa {

class TKwScrolledTreeView : public TTreeView {
 public:
  explicit TKwScrolledTreeView(const TPlatformServices& AServices = {});
  ~TKwScrolledTreeView() override;

  TKwScroll Scroll;

  void HostChanged() override;
  void Resize() override;
  void ChangeNotification() override;

 protected:
  void Expand(TTreeNode ANode) override;
  void Collapse(TTreeNode ANode) override;
  void DoSelectionChanged() override;
  bool DoMouseWheel(TShiftState AShift, int AWheelDelta, int X, int Y) override;
  // The rows end where the bar begins.
  TRect TreeRect() const override;

 private:
  void UpdateScroll();
};

}  // namespace palimpa
