// A tree view window without a display, for tests and headless use: rows of
// ItemHeight pixels, one per shown node (top-level nodes and the children
// of expanded nodes, in tree order), scrolled by pixels. It sends the
// change notification whenever the scroll range or the scrolled top moves,
// as a platform's tree does; it draws nothing and takes no input of its own.
#pragma once

#include "platform/base/tree_view.h"

namespace palimpa {

class TManualTreeWindow final : public TTreeViewWindow {
 public:
  static constexpr int cItemHeight = 18;

  explicit TManualTreeWindow(TTreeView& ATree) : FTree(ATree) {}
  static TTreeViewWindowFactory Factory();

  void SetBounds(const TRect& ARect) override;
  int ViewHeight() const override { return FBounds.Height(); }
  int ItemHeight() const override { return FItemHeight; }
  void SetItemHeight(int APixels);
  int ScrolledTop() const override { return FTop; }
  void SetScrolledTop(int APixels) override;
  int MaxScrollTop() const override;
  void ExpandedChanged(TTreeNode) override { Notify(); }
  void SelectionChanged() override {}
  void ScrollIntoView(TTreeNode ANode) override;
  TTreeNode NodeAt(int X, int Y) const override;
  TRect NodeRect(TTreeNode ANode) const override;
  void LookChanged() override { Notify(); }
  void SetUpdating(bool AOn) override;
  void SetFocus() override { FFocused = true; }
  bool Focused() const override { return FFocused; }

  void NodesInserted(TTreeNode, int, int) override { Notify(); }
  void NodesRemoved(TTreeNode, int, int) override { Notify(); }
  void NodesReset() override { Notify(); }

  // Shown rows; the row of a node, -1 when it is folded away or none.
  int RowCount() const;
  int RowOf(TTreeNode ANode) const;

 private:
  // Clamps the top to the range and reports a change of either.
  void Notify();

  TTreeView& FTree;
  TRect FBounds;
  int FItemHeight = cItemHeight;
  int FTop = 0;
  bool FUpdating = false;
  bool FFocused = false;
  // What the last change notification reported.
  int FReportedMax = 0;
  int FReportedTop = 0;
};

}  // namespace palimpa
