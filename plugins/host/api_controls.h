// The API's listbox_proc, tree_proc and canvas_proc: plug-ins fill and drive
// list boxes, tree views and canvases the program made for them. Every
// handle is looked up in the handle registry under its kind: whoever hands
// a plug-in such a control enters it as THandleKind::Listbox (a TKwListbox),
// THandleKind::Tree (a TTreeView) or THandleKind::Canvas (a TCanvas, such as
// a gap picture's). Tree items are the tree's own node handles, which go
// stale with their node. An unknown, stale or wrongly typed handle gives
// None and touches nothing.
#pragma once

#include <functional>
#include <optional>

#include "platform/base/graphics.h"
#include "platform/base/tree_nodes.h"

namespace palimpa {

class TCanvas;
class THandleRegistry;
class TPythonModule;
class TTreeView;

// What canvas_proc draws on for canvas handle 0: a panel across the top of
// the main window, hidden until a plug-in draws on it.
class IApiTestPanel {
 public:
  virtual ~IApiTestPanel() = default;
  // The panel shown (pending messages processed) and its canvas.
  virtual TCanvas& ShownCanvas() = 0;
  // Shows what was drawn.
  virtual void Repaint() = 0;
  // Hidden when AHeight is below 20, else shown that high (300 at most).
  virtual void SetPanelHeight(int AHeight) = 0;
  virtual TSize PanelSize() const = 0;
};

// The text range (x1, y1, x2, y2) a code-tree node stands for.
struct TApiTreeRange {
  int X1 = -1, Y1 = -1, X2 = -1, Y2 = -1;
};
using TApiTreeRangeOf = std::function<std::optional<TApiTreeRange>(const TTreeView& ATree, TTreeNode ANode)>;

class TControlsApi {
 public:
  // The module, the registry and the test panel (null: none) outlive this.
  TControlsApi(TPythonModule& AModule, const THandleRegistry& AHandles, IApiTestPanel* ATestPanel);
  ~TControlsApi();
  TControlsApi(const TControlsApi&) = delete;
  TControlsApi& operator=(const TControlsApi&) = delete;

  // tree_proc 14; nodes it knows nothing of have no range.
  TApiTreeRangeOf TreeRangeOf;

 private:
  TPythonModule& FModule;
  const THandleRegistry& FHandles;
  IApiTestPanel* FTestPanel;
};

}  // namespace palimpa
