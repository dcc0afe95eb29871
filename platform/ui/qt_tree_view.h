// The tree view on Qt: TQtTreeModel presents a tree's nodes to Qt's
// model/view machinery without copying them (a node's handle is its model
// index's internal id), TQtTreeWidget is a QTreeView that scrolls by pixels,
// paints rows, lines and expand signs in the tree's look and hands input to
// the tree control, and TQtTreeWindow puts the widget into the control's
// window and keeps both sides in step.
#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QTreeView>
#include <memory>
#include <utility>

#include "platform/base/tree_view.h"
#include "platform/ui/qt_mouse.h"

namespace palimpa {

class TQtControlHost;

class TQtTreeModel final : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit TQtTreeModel(const TTreeNodes& ANodes, QObject* AParent = nullptr);

  QModelIndex IndexOf(TTreeNode ANode) const;
  // None for an index of a node that is gone.
  TTreeNode NodeOf(const QModelIndex& AIndex) const;
  bool InReset() const { return FResetting; }

  // The changes of the nodes, as the model's signals.
  void Inserting(TTreeNode AParent, int AFirst, int ALast) { beginInsertRows(IndexOf(AParent), AFirst, ALast); }
  void Inserted() { endInsertRows(); }
  void Removing(TTreeNode AParent, int AFirst, int ALast) { beginRemoveRows(IndexOf(AParent), AFirst, ALast); }
  void Removed() { endRemoveRows(); }
  void Changed(TTreeNode ANode);
  void Reordering();
  void Reordered();
  void BeginReset();
  void EndReset();

  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
  QModelIndex parent(const QModelIndex& AChild) const override;
  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  bool hasChildren(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

 private:
  const TTreeNodes& FNodes;
  bool FResetting = false;
  QModelIndexList FReordered;  // persistent indexes while siblings move
};

class TQtTreeWidget final : public QTreeView {
  Q_OBJECT
 public:
  TQtTreeWidget(TTreeView& ATree, TQtTreeModel& AModel, TQtControlHost& AHost, QWidget* AParent);
  // The tree and its window go: the widget takes no more input.
  void Detach() {
    FTree = nullptr;
    FHost = nullptr;
  }
  // Lays the rows out now if a layout is pending.
  void Flush() { executeDelayedItemsLayout(); }
  // Batches: expanding and collapsing only record the state, and the rows
  // are laid out once, afterwards.
  void DelayLayout() { scheduleDelayedItemsLayout(); }
  int RowHeight() const;
  // Applies the tree's look, font, images and scroll bars.
  void ApplyLook();
  // Calls from the tree's handlers may destroy the tree and this widget.
  bool InHandler() const { return FHandlerDepth > 0; }

 protected:
  void drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
  void drawBranches(QPainter* APainter, const QRect& ARect, const QModelIndex& AIndex) const override;
  bool viewportEvent(QEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override;
  void mousePressEvent(QMouseEvent* E) override;
  void mouseDoubleClickEvent(QMouseEvent* E) override;
  void mouseMoveEvent(QMouseEvent* E) override;
  void mouseReleaseEvent(QMouseEvent* E) override;
  void wheelEvent(QWheelEvent* E) override;
  void contextMenuEvent(QContextMenuEvent* E) override;
  void focusInEvent(QFocusEvent* E) override;
  void focusOutEvent(QFocusEvent* E) override;

 private:
  friend class TQtTreeDelegate;
  // Where the text of a row starts, and the node's image cell.
  int TextLeft(const QModelIndex& AIndex, int ARowLeft) const;
  bool TextCut(const QModelIndex& AIndex, QString& AText) const;
  // The event's point in the control's client coordinates.
  QPoint ToControl(QPoint AViewportPos) const;
  // Runs AStep on the tree control; false when the widget went meanwhile.
  template <class F>
  bool Call(F AStep);

  TTreeView* FTree;
  TQtTreeModel& FModel;
  TQtControlHost* FHost;
  TQtWheelNotches FWheel;
  int FHandlerDepth = 0;
  bool FLeftPressed = false;
};

class TQtTreeWindow final : public TTreeViewWindow {
 public:
  TQtTreeWindow(TTreeView& ATree, TQtControlHost& AHost);
  ~TQtTreeWindow() override;
  // Makes the window for hosts on Qt (none for other hosts).
  static TTreeViewWindowFactory Factory();

  TQtTreeWidget* Widget() const { return FView; }
  TQtTreeModel& Model() { return *FModel; }

  void SetBounds(const TRect& ARect) override;
  int ViewHeight() const override;
  int ItemHeight() const override;
  int ScrolledTop() const override;
  void SetScrolledTop(int APixels) override;
  int MaxScrollTop() const override;
  void ExpandedChanged(TTreeNode ANode) override;
  void SelectionChanged() override;
  void ScrollIntoView(TTreeNode ANode) override;
  TTreeNode NodeAt(int X, int Y) const override;
  TRect NodeRect(TTreeNode ANode) const override;
  void LookChanged() override;
  void SetUpdating(bool AOn) override;
  void SetFocus() override;
  bool Focused() const override;

  void NodesInserting(TTreeNode AParent, int AFirst, int ALast) override;
  void NodesInserted(TTreeNode AParent, int AFirst, int ALast) override;
  void NodesRemoving(TTreeNode AParent, int AFirst, int ALast) override;
  void NodesRemoved(TTreeNode AParent, int AFirst, int ALast) override;
  void NodeChanged(TTreeNode ANode) override { FModel->Changed(ANode); }
  void NodesReordering() override;
  void NodesReordered() override;
  void NodesResetting() override;
  void NodesReset() override;

 private:
  // Gives the view the tree's expanded nodes and selection again (after a
  // reset, or a batch).
  void Resync();
  void ShowSelection();
  // The view's geometry is up to date (except inside a batch).
  void Settle() const;
  // Runs AStep taking the view's signals meanwhile as the window's doing.
  template <class F>
  void Synced(F AStep) {
    const bool Was = std::exchange(FSyncing, true);
    AStep();
    FSyncing = Was;
  }

  TTreeView& FTree;
  TQtControlHost& FHost;
  std::unique_ptr<TQtTreeModel> FModel;
  // The receiver of the view's signals: gone first, so none reaches a tree
  // that is going.
  std::unique_ptr<QObject> FContext;
  QPointer<TQtTreeWidget> FView;
  // While set, the view's own signals are the window's doing, not the user's.
  bool FSyncing = false;
  bool FUpdating = false;
  TTreeNode FPendingScroll;  // shown once the batch ends
};

}  // namespace palimpa
