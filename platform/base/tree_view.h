// TTreeView: the platform's tree view as a control. It owns the nodes
// (tree_nodes.h), the selection and which nodes are expanded; a window of
// the platform (TTreeViewWindow, made by TPlatformServices::TreeViews: a
// model/view tree on Qt, a headless one otherwise) shows them inside the
// control's own window, scrolls by pixels and takes the user's input, which
// it hands back to the control's handlers. Subclasses hook the virtual
// operations that follow expanding, collapsing, selecting, the wheel and
// the platform's change notification.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/font.h"
#include "platform/base/image_list.h"
#include "platform/base/menu.h"
#include "platform/base/platform_services.h"
#include "platform/base/system_colors.h"
#include "platform/base/tree_nodes.h"
#include "platform/base/win_control.h"

namespace palimpa {

class TTreeView;

// How the tree looks: colours, lines, the expand signs and selection.
struct TTreeViewLook {
  TColor FontColor = clWindowText;
  TColor BgColor = clWindow;
  TColor SelFontColor = clHighlightText;
  TColor SelBgColor = clHighlight;
  TColor LineColor = clGrayText;
  TColor SignColor = clWindowText;
  bool ShowLines = true;    // lines from parents to children
  bool ShowButtons = true;  // expand signs at nodes with children
  bool ShowRoot = true;     // lines and signs at the top level too
  bool RowSelect = false;   // the selection fills the whole row, not the text only
  bool HideSelection = true;
  bool RightClickSelect = false;  // a right press selects the node under it
  bool ToolTips = true;           // the whole text of a cut node under the pointer
  int Indent = 16;                // pixels per level
  friend bool operator==(const TTreeViewLook&, const TTreeViewLook&) = default;
};

// The platform's part: shows the tree's nodes in the control's window.
// Geometry is in the control's client pixels; the scrolled top is the pixel
// row of the content at the top of the view, from 0 to MaxScrollTop.
class TTreeViewWindow : public TTreeNodesListener {
 public:
  // Where the rows are shown inside the control.
  virtual void SetBounds(const TRect& ARect) = 0;
  // Height of the rows' area.
  virtual int ViewHeight() const = 0;
  virtual int ItemHeight() const = 0;
  virtual int ScrolledTop() const = 0;
  // Clamped to 0..MaxScrollTop.
  virtual void SetScrolledTop(int APixels) = 0;
  virtual int MaxScrollTop() const = 0;
  // The tree changed the node's expanded flag. Inside a batch the window
  // may take this, the selection and the scroll only at the batch's end.
  virtual void ExpandedChanged(TTreeNode ANode) = 0;
  // The tree's selection changed (or may differ from what the window shows).
  virtual void SelectionChanged() = 0;
  // Scrolls the least that shows the node's row (its parents are expanded).
  virtual void ScrollIntoView(TTreeNode ANode) = 0;
  virtual TTreeNode NodeAt(int X, int Y) const = 0;
  // The node's row across the view; empty when it is not shown (folded).
  virtual TRect NodeRect(TTreeNode ANode) const = 0;
  // Look, font, images or the scroll bars changed.
  virtual void LookChanged() = 0;
  // While on, the window shows no change (a batch); off again, it catches up.
  virtual void SetUpdating(bool AOn) = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
};

using TTreeViewEvent = std::function<void(TTreeView* Sender)>;
using TTreeViewNodeEvent = std::function<void(TTreeView* Sender, TTreeNode ANode)>;
using TTreeViewKeyEvent = std::function<void(TTreeView* Sender, uint16_t& AKey, TShiftState AShift)>;
using TTreeViewMouseEvent =
    std::function<void(TTreeView* Sender, TMouseButton AButton, TShiftState AShift, int X, int Y)>;
using TTreeViewMouseMoveEvent = std::function<void(TTreeView* Sender, TShiftState AShift, int X, int Y)>;
using TTreeViewContextPopupEvent = std::function<void(TTreeView* Sender, TPixelPoint APos, bool& AHandled)>;

class TTreeView : public TWinControl, private TTreeNodesListener {
 public:
  // Rows a wheel notch scrolls where the desktop says nothing.
  static constexpr int cDefaultWheelLines = 3;

  explicit TTreeView(const TPlatformServices& AServices = {});
  ~TTreeView() override;

  TTreeNodes& Items() { return FItems; }
  const TTreeNodes& Items() const { return FItems; }

  TTreeViewEvent OnSelectionChanged;
  TTreeViewNodeEvent OnExpanded;
  TTreeViewNodeEvent OnCollapsed;
  TTreeViewEvent OnClick;
  TTreeViewEvent OnDblClick;
  TTreeViewKeyEvent OnKeyDown;
  TTreeViewMouseEvent OnMouseDown;
  TTreeViewMouseEvent OnMouseUp;
  TTreeViewMouseMoveEvent OnMouseMove;
  TTreeViewContextPopupEvent OnContextPopup;
  TPopupMenu* PopupMenu = nullptr;  // not owned

  // --- Look ---
  const TTreeViewLook& Look() const { return FLook; }
  void SetLook(const TTreeViewLook& ALook);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& AFont);
  // Pictures of the nodes' image indexes; not owned, null for none.
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* AImages);
  // The platform's own scroll bars, shown as needed; on at creation.
  bool ShowScrollBars() const { return FShowScrollBars; }
  void SetShowScrollBars(bool AShow);

  // --- Selection: one node or none ---
  // None also once the selected node was deleted.
  TTreeNode Selected() const { return FItems.Valid(FSelected) ? FSelected : TTreeNode{}; }
  // None clears the selection; a stale handle is ignored.
  void SetSelected(TTreeNode ANode);

  // --- Expanding ---
  bool Expanded(TTreeNode ANode) const { return FItems.Expanded(ANode); }
  // With ARecursive the nodes below follow. Expanding a node without
  // children does nothing.
  void SetExpanded(TTreeNode ANode, bool AExpanded, bool ARecursive = false);
  void FullExpand();
  void FullCollapse();
  // Nodes above ADepth (top-level nodes have depth 0) expanded, the others
  // collapsed with everything below them.
  void FoldToLevel(int ADepth);
  // Expands the node's parents and scrolls its row into view.
  void MakeVisible(TTreeNode ANode);

  // --- Scrolling and geometry, in pixels ---
  int ScrolledTop() const { return FWindow->ScrolledTop(); }
  void SetScrolledTop(int APixels) { FWindow->SetScrolledTop(APixels); }
  int MaxScrollTop() const { return FWindow->MaxScrollTop(); }
  int ViewHeight() const { return FWindow->ViewHeight(); }
  int ItemHeight() const { return FWindow->ItemHeight(); }
  TTreeNode NodeAt(int X, int Y) const { return FWindow->NodeAt(X, Y); }
  TRect NodeRect(TTreeNode ANode) const { return FWindow->NodeRect(ANode); }

  // A batch of changes (nested): the tree shows none of them until the last
  // EndUpdate, which ends with the change notification. An EndUpdate
  // without its BeginUpdate is ignored.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateDepth > 0; }
  void Clear() { FItems.Clear(); }

  void SetFocus() { FWindow->SetFocus(); }
  bool Focused() const { return FWindow->Focused(); }

  // --- Reports of the window ---
  // The user expanded or collapsed a node.
  void UserExpand(TTreeNode ANode, bool AExpanded);
  // The user selected a node (none: no selection).
  void UserSelect(TTreeNode ANode);
  // The platform's change notification: the scroll range or the scrolled
  // top changed.
  virtual void ChangeNotification() {}

  TTreeViewWindow& Window() const { return *FWindow; }

  // --- Control handlers (the window calls them with the user's input) ---
  void HostChanged() override;
  void Resize() override;
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void Click() override;
  void DblClick() override;
  bool MouseWheel(TShiftState AShift, int AWheelDelta, int X, int Y) override;
  void ContextPopup(int X, int Y, bool& AHandled) override;

 protected:
  // After ANode was expanded (by the user or the program): raises OnExpanded.
  virtual void Expand(TTreeNode ANode);
  // After ANode was collapsed: raises OnCollapsed.
  virtual void Collapse(TTreeNode ANode);
  // After the selection changed: raises OnSelectionChanged.
  virtual void DoSelectionChanged();
  // A wheel turn: scrolls by the desktop's wheel lines of rows per notch.
  virtual bool DoMouseWheel(TShiftState AShift, int AWheelDelta, int X, int Y);
  // Where the rows go inside the client area (all of it here).
  virtual TRect TreeRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  // Drops the platform's window for a headless one (subclasses call it
  // first when they go, so that no report reaches a half-destroyed tree).
  void ReleaseWindow();
  const TPlatformServices& Services() const { return FServices; }

 private:
  void NodesInserting(TTreeNode AParent, int AFirst, int ALast) override;
  void NodesInserted(TTreeNode AParent, int AFirst, int ALast) override;
  void NodesRemoving(TTreeNode AParent, int AFirst, int ALast) override;
  void NodesRemoved(TTreeNode AParent, int AFirst, int ALast) override;
  void NodeChanged(TTreeNode ANode) override;
  void NodesReordering() override;
  void NodesReordered() override;
  void NodesResetting() override;
  void NodesReset() override;
  // Sets the flag and tells the window; true when it changed.
  bool ChangeExpanded(TTreeNode ANode, bool AExpanded);
  // The selection went with its node: none is selected now.
  void DropStaleSelection();

  TPlatformServices FServices;
  TTreeNodes FItems;
  TTreeViewLook FLook;
  TFont FFont{u"DejaVu Sans", 9};
  TImageList* FImages = nullptr;
  bool FShowScrollBars = true;
  TTreeNode FSelected;
  int FUpdateDepth = 0;
  // Destroyed before the nodes it shows.
  std::unique_ptr<TTreeViewWindow> FWindow;
};

}  // namespace palimpa
