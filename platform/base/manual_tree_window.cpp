/*
 * Works out the rows of a tree afresh for each query by walking the shown nodes from the first
 * one; no row list is kept, so the cost grows with the rows walked. The setters store their value
 * and then call Notify, which clamps the scrolled top and tells the tree only when the range or
 * the top differs from the last report. While updating is on, Notify does nothing, so the top can
 * lie outside the range until updating ends.
 */
#include "platform/base/manual_tree_window.h"

#include <algorithm>

namespace palimpa {

namespace {

// The next shown node after ANode: its first child when it is expanded, else
// the next sibling of the node or of its nearest parent that has one.
TTreeNode NextShown(const TTreeNodes& N, TTreeNode ANode) {
  if (N.Expanded(ANode)) return N.Child(ANode, 0);
  for (TTreeNode P = ANode; P; P = N.Parent(P))
    if (TTreeNode S = N.NextSibling(P)) return S;
  return {};
}

}  // namespace

TTreeViewWindowFactory TManualTreeWindow::Factory() {
  return [](TTreeView& ATree, TControlHost&) -> std::unique_ptr<TTreeViewWindow> {
    return std::make_unique<TManualTreeWindow>(ATree);
  };
}

int TManualTreeWindow::RowCount() const {
  int Rows = 0;
  for (TTreeNode N = FTree.Items().First(); N; N = NextShown(FTree.Items(), N)) ++Rows;
  return Rows;
}

int TManualTreeWindow::RowOf(TTreeNode ANode) const {
  const TTreeNodes& Items = FTree.Items();
  if (!Items.Valid(ANode)) return -1;
  // A folded ancestor at any level hides the node, even when its direct parent is expanded.
  for (TTreeNode P = Items.Parent(ANode); P; P = Items.Parent(P))
    if (!Items.Expanded(P)) return -1;
  int Row = 0;
  for (TTreeNode N = Items.First(); N && N != ANode; N = NextShown(Items, N)) ++Row;
  return Row;
}

int TManualTreeWindow::MaxScrollTop() const { return std::max(0, RowCount() * FItemHeight - ViewHeight()); }

void TManualTreeWindow::Notify() {
  if (FUpdating) return;
  const int Max = MaxScrollTop();
  FTop = std::clamp(FTop, 0, Max);
  if (Max == FReportedMax && FTop == FReportedTop) return;
  // Stored before the call, so that a Notify nested inside ChangeNotification with nothing new to
  // report returns at once.
  FReportedMax = Max;
  FReportedTop = FTop;
  FTree.ChangeNotification();
}

void TManualTreeWindow::SetBounds(const TRect& ARect) {
  FBounds = ARect;
  Notify();
}

void TManualTreeWindow::SetItemHeight(int APixels) {
  FItemHeight = std::max(1, APixels);
  Notify();
}

void TManualTreeWindow::SetScrolledTop(int APixels) {
  FTop = APixels;
  Notify();
}

void TManualTreeWindow::ScrollIntoView(TTreeNode ANode) {
  const int Row = RowOf(ANode);
  if (Row < 0) return;
  const int Y = Row * FItemHeight;
  // A row already in full view leaves FTop alone. With rows of 18 pixels, a view of 100 and FTop
  // 0, row 9 ends at 180, so FTop becomes 80.
  if (Y < FTop)
    FTop = Y;
  else if (Y + FItemHeight > FTop + ViewHeight())
    FTop = Y + FItemHeight - ViewHeight();
  Notify();
}

TTreeNode TManualTreeWindow::NodeAt(int X, int Y) const {
  if (!FBounds.Contains({X, Y})) return {};
  int Row = (Y - FBounds.Top + FTop) / FItemHeight;
  TTreeNode N = FTree.Items().First();
  for (; N && Row > 0; --Row) N = NextShown(FTree.Items(), N);
  return N;
}

TRect TManualTreeWindow::NodeRect(TTreeNode ANode) const {
  const int Row = RowOf(ANode);
  if (Row < 0) return {};
  const int Top = FBounds.Top + Row * FItemHeight - FTop;
  return {FBounds.Left, Top, FBounds.Right, Top + FItemHeight};
}

void TManualTreeWindow::SetUpdating(bool AOn) {
  FUpdating = AOn;
  Notify();
}

}  // namespace palimpa
