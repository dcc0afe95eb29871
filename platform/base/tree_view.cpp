/*
 * Joins the nodes, the window that shows them and the program's event handlers. Changes made to
 * the nodes come back through the listener methods, which pass them on to the window and then
 * settle the selection. What the user does in the window arrives through UserSelect and
 * UserExpand, which update the state and raise the events without telling the window again.
 * FWindow is never null between construction and destruction: a TManualTreeWindow fills in when
 * the platform gives none.
 */
#include "platform/base/tree_view.h"

#include <algorithm>
#include <vector>

#include "platform/base/manual_tree_window.h"

namespace palimpa {

TTreeView::TTreeView(const TPlatformServices& AServices)
    : FServices(AServices), FWindow(std::make_unique<TManualTreeWindow>(*this)) {
  // FWindow is already made here, so the listener methods can use it without a null check.
  FItems.SetListener(this);
  SetBounds({0, 0, 200, 300});
}

TTreeView::~TTreeView() {
  // The headless window put in here goes with FWindow, which is declared last and so is destroyed
  // before FItems.
  ReleaseWindow();
  FItems.SetListener(nullptr);
}

// The old window goes after FWindow points to its successor, so that
// whatever it reports on its way finds a window to ask.
void TTreeView::ReleaseWindow() { FWindow = std::make_unique<TManualTreeWindow>(*this); }

void TTreeView::HostChanged() {
  ReleaseWindow();
  // TreeViews may be unset or return null; the headless window from ReleaseWindow then stays in
  // use.
  if (Host() && FServices.TreeViews)
    if (auto W = FServices.TreeViews(*this, *Host())) FWindow = std::move(W);
  FWindow->SetBounds(TreeRect());
  // A window made in the middle of a batch must join it, because the last EndUpdate will switch
  // its updating off.
  if (FUpdateDepth > 0) FWindow->SetUpdating(true);
}

void TTreeView::Resize() { FWindow->SetBounds(TreeRect()); }

void TTreeView::Paint(TCanvas& ACanvas, const TRect& AClip) {
  // What the rows leave of the client area.
  ACanvas.FillRect(AClip, ColorToRGB(FLook.BgColor));
}

void TTreeView::SetLook(const TTreeViewLook& ALook) {
  if (ALook == FLook) return;
  FLook = ALook;
  FWindow->LookChanged();
}

void TTreeView::SetFont(const TFont& AFont) {
  if (AFont == FFont) return;
  FFont = AFont;
  FWindow->LookChanged();
}

void TTreeView::SetImages(TImageList* AImages) {
  if (AImages == FImages) return;
  FImages = AImages;
  FWindow->LookChanged();
}

void TTreeView::SetShowScrollBars(bool AShow) {
  if (AShow == FShowScrollBars) return;
  FShowScrollBars = AShow;
  FWindow->LookChanged();
}

// --- Selection ---

void TTreeView::SetSelected(TTreeNode ANode) {
  if (ANode && !FItems.Valid(ANode)) return;
  // Compared with Selected(), not FSelected, so a selection whose node was deleted counts as none.
  if (ANode == Selected()) return;
  FSelected = ANode;
  // The window is told first, so that handlers of the event find it informed of the new selection.
  FWindow->SelectionChanged();
  DoSelectionChanged();
}

void TTreeView::UserSelect(TTreeNode ANode) {
  // Unlike in SetSelected, a stale handle here clears the selection instead of being ignored.
  if (ANode && !FItems.Valid(ANode)) ANode = {};
  if (ANode == Selected()) return;
  FSelected = ANode;
  DoSelectionChanged();
}

void TTreeView::DoSelectionChanged() {
  if (OnSelectionChanged) OnSelectionChanged(this);
}

void TTreeView::DropStaleSelection() {
  // Needed after a reset, where no NodesRemoved tells which nodes went.
  if (!FSelected || FItems.Valid(FSelected)) return;
  FSelected = {};
  DoSelectionChanged();
}

// --- Expanding ---

bool TTreeView::ChangeExpanded(TTreeNode ANode, bool AExpanded) {
  // False also when the flag already has this value, so callers raise OnExpanded or OnCollapsed
  // only for real changes.
  if (FItems.Expanded(ANode) == AExpanded || !FItems.SetExpandedFlag(ANode, AExpanded)) return false;
  FWindow->ExpandedChanged(ANode);
  return true;
}

void TTreeView::SetExpanded(TTreeNode ANode, bool AExpanded, bool ARecursive) {
  if (!FItems.Valid(ANode)) return;
  if (!ARecursive) {
    if (ChangeExpanded(ANode, AExpanded)) AExpanded ? Expand(ANode) : Collapse(ANode);
    return;
  }
  BeginUpdate();
  // The node first, then the nodes below it in tree order.
  const TTreeNode Stop = [&] {
    // Stop is the first node after the whole subtree: the next sibling of ANode or of its nearest
    // ancestor that has one. For the last branch it is none, and the walk runs to the end.
    for (TTreeNode P = ANode; P; P = FItems.Parent(P))
      if (TTreeNode S = FItems.NextSibling(P)) return S;
    return TTreeNode{};
  }();
  // Next ignores the expanded flags, so folded nodes are reached too.
  for (TTreeNode N = ANode; N && N != Stop; N = FItems.Next(N))
    if (ChangeExpanded(N, AExpanded)) AExpanded ? Expand(N) : Collapse(N);
  EndUpdate();
}

void TTreeView::FullExpand() { FoldToLevel(INT32_MAX); }

void TTreeView::FullCollapse() { FoldToLevel(0); }

void TTreeView::FoldToLevel(int ADepth) {
  BeginUpdate();
  // Depths by walking in tree order: a child is one deeper than its parent.
  std::vector<TTreeNode> Path;
  for (TTreeNode N = FItems.First(); N; N = FItems.Next(N)) {
    // Path holds the ancestors of N once the nodes that are not its parent are popped, so its size
    // is the depth. With ADepth 1, top-level A finds it empty and opens; its child A1 finds only A
    // there, and 1 < 1 fails, so A1 is collapsed.
    const TTreeNode P = FItems.Parent(N);
    while (!Path.empty() && Path.back() != P) Path.pop_back();
    const bool Open = int(Path.size()) < ADepth;
    if (ChangeExpanded(N, Open)) Open ? Expand(N) : Collapse(N);
    Path.push_back(N);
  }
  EndUpdate();
}

void TTreeView::UserExpand(TTreeNode ANode, bool AExpanded) {
  // The window is not told, since the report came from it. A report that matches the flag raises
  // no event.
  if (FItems.Expanded(ANode) == AExpanded || !FItems.SetExpandedFlag(ANode, AExpanded)) return;
  AExpanded ? Expand(ANode) : Collapse(ANode);
}

void TTreeView::Expand(TTreeNode ANode) {
  if (OnExpanded) OnExpanded(this, ANode);
}

void TTreeView::Collapse(TTreeNode ANode) {
  if (OnCollapsed) OnCollapsed(this, ANode);
}

void TTreeView::MakeVisible(TTreeNode ANode) {
  if (!FItems.Valid(ANode)) return;
  std::vector<TTreeNode> Parents;
  for (TTreeNode P = FItems.Parent(ANode); P; P = FItems.Parent(P)) Parents.push_back(P);
  // From the outermost parent inwards, so each node opens under a parent that is already open.
  for (auto It = Parents.rbegin(); It != Parents.rend(); ++It) SetExpanded(*It, true);
  // A window not shown yet may not have heard of its size (platforms tell
  // hidden windows when they are shown); the scroll needs it now.
  FWindow->SetBounds(TreeRect());
  FWindow->ScrollIntoView(ANode);
}

// --- Batches ---

void TTreeView::BeginUpdate() {
  if (FUpdateDepth++ == 0) FWindow->SetUpdating(true);
  FItems.BeginUpdate();
}

void TTreeView::EndUpdate() {
  if (FUpdateDepth == 0) return;
  // The nodes' batch ends first, so their reset reaches the window while it still holds back its
  // display; only then may it catch up.
  FItems.EndUpdate();
  if (--FUpdateDepth > 0) return;
  FWindow->SetUpdating(false);
  ChangeNotification();
}

// --- Changes of the nodes, handed to the window ---

void TTreeView::NodesInserting(TTreeNode AParent, int AFirst, int ALast) {
  FWindow->NodesInserting(AParent, AFirst, ALast);
}

void TTreeView::NodesInserted(TTreeNode AParent, int AFirst, int ALast) {
  FWindow->NodesInserted(AParent, AFirst, ALast);
}

void TTreeView::NodesRemoving(TTreeNode AParent, int AFirst, int ALast) {
  FWindow->NodesRemoving(AParent, AFirst, ALast);
}

void TTreeView::NodesRemoved(TTreeNode AParent, int AFirst, int ALast) {
  FWindow->NodesRemoved(AParent, AFirst, ALast);
  // Asking Valid also covers a selected node that lay deeper below the deleted one.
  const bool Lost = FSelected && !FItems.Valid(FSelected);
  if (Lost) FSelected = {};
  // The window may have moved its own selection off the deleted node.
  FWindow->SelectionChanged();
  if (Lost) DoSelectionChanged();
}

void TTreeView::NodeChanged(TTreeNode ANode) { FWindow->NodeChanged(ANode); }

void TTreeView::NodesReordering() { FWindow->NodesReordering(); }

void TTreeView::NodesReordered() { FWindow->NodesReordered(); }

void TTreeView::NodesResetting() { FWindow->NodesResetting(); }

void TTreeView::NodesReset() {
  // The window takes the reset before the selection is dropped, so a handler of that event does
  // not meet it halfway through.
  FWindow->NodesReset();
  DropStaleSelection();
}

// --- Input ---

void TTreeView::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // AKey goes by reference, so the handler can change it for the caller.
  if (OnKeyDown) OnKeyDown(this, AKey, AShift);
}

void TTreeView::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, AButton, AShift, X, Y);
}

void TTreeView::MouseMove(TShiftState AShift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, AShift, X, Y);
}

void TTreeView::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, AButton, AShift, X, Y);
}

void TTreeView::Click() {
  if (OnClick) OnClick(this);
}

void TTreeView::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TTreeView::MouseWheel(TShiftState AShift, int AWheelDelta, int X, int Y) {
  return DoMouseWheel(AShift, AWheelDelta, X, Y);
}

bool TTreeView::DoMouseWheel(TShiftState /*AShift*/, int AWheelDelta, int /*X*/, int /*Y*/) {
  int L = FServices.WheelScrollLines ? FServices.WheelScrollLines() : 0;
  // Covers a missing service as well as an answer of 0 or less.
  if (L <= 0) L = cDefaultWheelLines;
  // 120 per notch; a wheel turned away from the user scrolls up.
  const int64_t Pixels = int64_t(AWheelDelta) * L * ItemHeight() / 120;
  // With 3 lines of 20 pixels, a delta of 120 gives 60: a top of 100 becomes 40, and one of 30
  // stops at 0. The 64-bit sum is clamped before it is narrowed to int; the lower limit at the end
  // of the content is the window's own.
  SetScrolledTop(int(std::clamp<int64_t>(ScrolledTop() - Pixels, 0, INT32_MAX)));
  return true;
}

void TTreeView::ContextPopup(int X, int Y, bool& AHandled) {
  if (OnContextPopup) OnContextPopup(this, {X, Y}, AHandled);
  // The handler runs first and can keep the menu away by setting AHandled. A host is needed to
  // turn the position into screen coordinates.
  if (AHandled || !PopupMenu || !FServices.PopupMenu || !Host()) return;
  AHandled = true;
  FServices.PopupMenu(*PopupMenu, Host()->ClientToScreen({X, Y}));
}

}  // namespace palimpa
