// TCodeTreePanel: the code tree of the side panel (its first tab, "Tree"):
// the tree view showing the current document's code tree, its icons, its
// context menu with the fold commands, and the two timers that refill it
// after a parse and make it follow the caret. The window decides what fills
// it (UpdateTree); this keeps the view and the model it was filled from.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lexer/adapter/code_tree.h"
#include "platform/base/image_list.h"
#include "platform/base/menu.h"
#include "widgets/scrolled_tree_view.h"

class QTimer;
class QWidget;

namespace palimpa {

class TControlHost;
class TQtPlatform;
class TvdTextRange;

// The current theme's tree colours onto a tree (the code tree, plug-ins' trees).
void ApplyThemeToTree(TTreeView& ATree);

class TCodeTreePanel final : public QObject {
 public:
  // The fold-level items of the menu: levels 2 to 9.
  static constexpr int cFirstFoldLevel = 2, cLastFoldLevel = 9;

  // AHosted: the tree gets a window of the platform (the side panel's page).
  explicit TCodeTreePanel(TQtPlatform& APlatform, bool AHosted = true);
  ~TCodeTreePanel() override;

  TKwScrolledTreeView Tree;
  // The tree's icons: drawn once, indexed as the lexers' tree rules name them.
  TImageList& Images() { return *FImages; }
  // "Fold all", "Unfold all", "Fold level" with the levels 2 to 9.
  TPopupMenu PopupTree;
  // The menu's item of that name (`mnuTreeFoldAll`, `mnuTreeUnfoldAll`,
  // `mnuTreeFoldLevel`), null for any other name.
  TMenuItem* MenuItem(std::string_view AName);
  // The tree's window, for the side panel's page; null when not hosted.
  QWidget* Page() const;

  // The model of the last fill and the frame it came from (an identity
  // only, never read).
  TKwCodeTree Model;
  const void* FilledFrom = nullptr;
  // Replaces the nodes by the model's, in one batch. With AKeepExpanded
  // (the same document filled again) the nodes that were open and showing
  // open again, found by their texts from the top; else all are closed.
  void FillFromModel(bool AKeepExpanded = false);
  // The view's node of model node AIndex (none for a bad index).
  TTreeNode NodeOfModel(int AIndex) const;
  // Selects model node AIndex and scrolls it into view (its parents open).
  void SelectModelNode(int AIndex);
  // The text range of the node (null for group nodes and none).
  const TvdTextRange* RangeOf(TTreeNode ANode) const;

  void FoldAll() { Tree.FullCollapse(); }
  void UnfoldAll() { Tree.FullExpand(); }
  // Every node opened, then those at depth ALevel - 1 or more (top-level
  // nodes have depth 0) closed with all below them.
  void DoTreeFoldLevel(int ALevel);
  void SetShowIcons(bool AOn) { Tree.SetImages(AOn ? FImages.get() : nullptr); }
  void ApplyTheme() { ApplyThemeToTree(Tree); }

  // The timers, single-shot: a restart waits the whole interval again.
  QTimer& TimerTreeFill() const { return *FTimerFill; }
  QTimer& TimerTreeFocus() const { return *FTimerFocus; }
  std::function<void()> OnTimerTreeFill, OnTimerTreeFocus;
  // The pointer moved over the tree after it had been elsewhere: what a
  // pointer leaves behind on other controls may be cleared now.
  std::function<void()> OnPointerEntered;

 protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  std::unique_ptr<TImageList> FImages;
  std::unique_ptr<TControlHost> FHost;
  QTimer* FTimerFill;
  QTimer* FTimerFocus;
  // The open, showing nodes as the texts from the top, each preceded by \x01.
  std::unordered_set<std::u16string> ExpandedPaths() const;
  std::vector<TTreeNode> FNodes;  // by model index
  bool FPointerInside = false;
};

}  // namespace palimpa
