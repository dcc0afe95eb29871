// The code tree's view, icons, fold menu and timers.
#include "app/window/code_tree_panel.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/window/toolbar_images.h"
#include "app/window/window_panels.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// The coordinates in DrawIcon are literals for a 16-pixel square and do not follow this constant,
// so another size needs the shapes drawn anew.
constexpr int kIconSize = 16;
// Shapes that tell kinds of nodes apart at 16 pixels; lexers' tree rules
// pick them by index.
constexpr int kIconCount = 10;

// AIndex must lie in 0 to kIconCount - 1: it indexes kColors unchecked, although the switch itself
// would take any number through its default. Indexes 0 and 1 share both shape and colour.
void DrawIcon(QPainter& P, int AIndex) {
  static const QColor kColors[kIconCount] = {{200, 160, 60}, {200, 160, 60}, {60, 110, 200}, {150, 70, 170},
                                             {60, 150, 90},  {200, 100, 50}, {90, 90, 100},  {50, 130, 160},
                                             {180, 60, 80},  {110, 110, 40}};
  const QColor c = kColors[AIndex];
  P.setPen(QPen(c.darker(140), 1));
  P.setBrush(c);
  switch (AIndex) {
    case 0:  // a group
    case 1:
      P.drawRect(QRectF(2, 5, 12, 8));
      P.drawRect(QRectF(2, 3, 5, 2));
      break;
    case 2:  // a class or a section
      P.drawRect(QRectF(3, 3, 10, 10));
      break;
    case 3:  // a function
      P.drawEllipse(QRectF(3, 3, 10, 10));
      break;
    case 4: {  // a method
      const QPointF d[] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
      P.drawPolygon(d, 4);
      break;
    }
    case 5: {  // a type
      const QPointF t[] = {{8, 2}, {14, 13}, {2, 13}};
      P.drawPolygon(t, 3);
      break;
    }
    case 6:  // a variable
      P.drawEllipse(QRectF(5, 5, 6, 6));
      break;
    case 7:  // a heading
      P.drawRect(QRectF(2, 6, 12, 4));
      break;
    case 8:  // a tag
      P.drawRoundedRect(QRectF(2, 4, 12, 8), 3, 3);
      break;
    default:  // a directive
      P.drawLine(QPointF(6, 2), QPointF(5, 14));
      P.drawLine(QPointF(11, 2), QPointF(10, 14));
      P.drawLine(QPointF(2, 6), QPointF(14, 6));
      P.drawLine(QPointF(2, 10), QPointF(14, 10));
      break;
  }
}

// The pictures are added in the order of DrawIcon's indexes, so a new shape belongs at the end,
// with its colour in kColors and kIconCount raised; put in between, it would shift the icons after
// it.
std::unique_ptr<TImageList> MakeTreeImages() {
  auto list = std::make_unique<TImageList>(kIconSize, kIconSize);
  const QColor key(255, 0, 255);  // left out when drawn (the bottom-left pixel's colour)
  for (int i = 0; i < kIconCount; ++i)
    list->Add(std::make_shared<TQtImage>(DrawnPicture(kIconSize, key, [i](QPainter& P) { DrawIcon(P, i); })));
  return list;
}

// AParent owns the timer and is also the context of the connection, so neither the timer nor a
// call to AOnTimeout outlives it. The timer is returned stopped, its interval left to the caller.
QTimer* SingleShotTimer(QObject* AParent, const std::function<void()>& AOnTimeout) {
  auto* t = new QTimer(AParent);
  t->setSingleShot(true);
  QObject::connect(t, &QTimer::timeout, AParent, AOnTimeout);
  return t;
}

}  // namespace

TCodeTreePanel::TCodeTreePanel(TQtPlatform& APlatform, bool AHosted)
    : Tree(APlatform.Services()), FImages(MakeTreeImages()) {
  // The handler is looked up when the timer fires, not here, so it may be set after construction,
  // replaced later or left empty.
  FTimerFill = SingleShotTimer(this, [this] {
    if (OnTimerTreeFill) OnTimerTreeFill();
  });
  FTimerFocus = SingleShotTimer(this, [this] {
    if (OnTimerTreeFocus) OnTimerTreeFocus();
  });
  FTimerFill->setInterval(2000);
  FTimerFocus->setInterval(300);

  TMenuItem level;
  level.Caption = u"Fold level";
  for (int n = cFirstFoldLevel; n <= cLastFoldLevel; ++n) {
    TMenuItem item;
    item.Caption = Utf8ToUtf16(std::to_string(n));
    item.Tag = n;
    // The level travels in the item's Tag, so the handler needs nothing of the loop variable,
    // which is gone when the item is clicked.
    item.OnClick = [this](TPopupMenu&, const TMenuItem& AItem) { DoTreeFoldLevel(AItem.Tag); };
    level.SubItems.push_back(std::move(item));
  }
  TMenuItem foldAll, unfoldAll;
  foldAll.Caption = u"Fold all";
  foldAll.OnClick = [this](TPopupMenu&, const TMenuItem&) { FoldAll(); };
  unfoldAll.Caption = u"Unfold all";
  unfoldAll.OnClick = [this](TPopupMenu&, const TMenuItem&) { UnfoldAll(); };
  // MenuItem finds these entries by position: adding or moving one here needs the same change in
  // its list of names.
  PopupTree.Items = {std::move(foldAll), std::move(unfoldAll), std::move(level)};
  Tree.PopupMenu = &PopupTree;
  SetShowIcons(true);
  // The node at the caret shows while the text has the focus.
  TTreeViewLook look = Tree.Look();
  look.HideSelection = false;
  Tree.SetLook(look);

  if (AHosted) {
    FHost = APlatform.CreateHost(Tree, nullptr);
    FHost->SetTabStop(true);
    TQtPlatform::HostWidget(*FHost)->setObjectName("Tree");
    TQtPlatform::HostWidget(*FHost)->installEventFilter(this);
  }
  // Only the first move after a Leave event reports the pointer's entry. Later moves stop at the
  // flag until eventFilter clears it.
  Tree.OnMouseMove = [this](TTreeView*, TShiftState, int, int) {
    if (FPointerInside) return;
    FPointerInside = true;
    if (OnPointerEntered) OnPointerEntered();
  };
}

// The filter is removed first, so that events sent while the window is being destroyed no longer
// come to eventFilter.
TCodeTreePanel::~TCodeTreePanel() {
  if (FHost) TQtPlatform::HostWidget(*FHost)->removeEventFilter(this);
  // The tree's window goes before the tree.
  FHost.reset();
}

QWidget* TCodeTreePanel::Page() const { return FHost ? TQtPlatform::HostWidget(*FHost) : nullptr; }

// Only watches: the base class returns false, so the event still reaches the tree's window.
bool TCodeTreePanel::eventFilter(QObject* AObject, QEvent* AEvent) {
  if (AEvent->type() == QEvent::Leave) FPointerInside = false;
  return QObject::eventFilter(AObject, AEvent);
}

// Walks the tree with a stack of its own instead of recursion. An open "A" holding an open "B"
// gives "\x01A" and "\x01A\x01B". Siblings with equal texts share one path, so after a refill both
// open if either was open.
std::unordered_set<std::u16string> TCodeTreePanel::ExpandedPaths() const {
  std::unordered_set<std::u16string> paths;
  const TTreeNodes& items = Tree.Items();
  // Only what shows: the expanded nodes below expanded nodes.
  std::vector<std::pair<TTreeNode, std::u16string>> open;
  for (int i = 0; i < items.ChildCount({}); ++i) open.push_back({items.Child({}, i), u""});
  while (!open.empty()) {
    // The entry is moved out before the pop because the pushes below may reallocate the stack,
    // which would leave a reference into it dangling.
    auto [node, parentPath] = std::move(open.back());
    open.pop_back();
    if (!items.Expanded(node)) continue;
    std::u16string path = parentPath + u'\x01' + items.Text(node);
    for (int i = 0; i < items.ChildCount(node); ++i) open.push_back({items.Child(node, i), path});
    // Moved last, once each child on the stack has its own copy of the path.
    paths.insert(std::move(path));
  }
  return paths;
}

// Maps the model to tree nodes through FNodes, which has one entry per model index and so gives
// each child its parent's node. The same table later serves NodeOfModel.
void TCodeTreePanel::FillFromModel(bool AKeepExpanded) {
  // Read before Tree.Clear, since the paths come from the nodes it removes.
  const std::unordered_set<std::u16string> expanded =
      AKeepExpanded ? ExpandedPaths() : std::unordered_set<std::u16string>{};
  Tree.BeginUpdate();
  Tree.Clear();
  TTreeNodes& items = Tree.Items();
  FNodes.assign(static_cast<size_t>(Model.Count()), TTreeNode{});
  // The path of each node whose parent opens again (the others need none).
  std::vector<std::u16string> paths(expanded.empty() ? 0 : static_cast<size_t>(Model.Count()));
  // With nothing to reopen both tables are empty, and the closing loop over them does nothing.
  std::vector<char> reopened(paths.size(), 0);
  // Parents come before their children in the model, and siblings in order.
  for (int i = 0; i < Model.Count(); ++i) {
    const TKwCodeTreeNode& n = Model.Node(i);
    const TTreeNode parent = n.Parent >= 0 ? FNodes[static_cast<size_t>(n.Parent)] : TTreeNode{};
    std::u16string text = Utf8ToUtf16(n.Text);
    // Below a parent that stays closed no path can match, because ExpandedPaths does not descend
    // into closed nodes. With "\x01A" and "\x01A\x01B" recorded, A and its child B reopen; a C
    // under B gets a path that is not in the set and stays closed.
    if (!expanded.empty() && (n.Parent < 0 || reopened[static_cast<size_t>(n.Parent)])) {
      std::u16string path = (n.Parent < 0 ? u"" : paths[static_cast<size_t>(n.Parent)]) + u'\x01' + text;
      reopened[static_cast<size_t>(i)] = expanded.count(path) != 0;
      paths[static_cast<size_t>(i)] = std::move(path);
    }
    // The text is moved away here, so the path above has to be built first.
    const TTreeNode node = items.Add(parent, std::move(text));
    items.SetImages(node, n.ImageIndex, n.SelectedIndex);
    // Only the pointer is kept, as an integer that RangeOf casts back. It may be followed only
    // while the range it points to still exists.
    items.SetData(node, reinterpret_cast<intptr_t>(n.Range));
    FNodes[static_cast<size_t>(i)] = node;
  }
  // Parents first: a node opens once it has its children.
  for (size_t i = 0; i < reopened.size(); ++i)
    if (reopened[i]) Tree.SetExpanded(FNodes[i], true);
  Tree.EndUpdate();
}

// The bound is the table of the last fill, not Model.Count(), so an index stays within FNodes even
// if Model has changed since.
TTreeNode TCodeTreePanel::NodeOfModel(int AIndex) const {
  if (AIndex < 0 || AIndex >= static_cast<int>(FNodes.size())) return {};
  return FNodes[static_cast<size_t>(AIndex)];
}

void TCodeTreePanel::SelectModelNode(int AIndex) {
  const TTreeNode node = NodeOfModel(AIndex);
  if (!Tree.Items().Valid(node)) return;
  Tree.SetSelected(node);
  Tree.MakeVisible(node);
}

const TvdTextRange* TCodeTreePanel::RangeOf(TTreeNode ANode) const {
  return reinterpret_cast<const TvdTextRange*>(Tree.Items().Data(ANode));
}

// The result points into PopupTree.Items, so it must not be kept across a change to that list.
TMenuItem* TCodeTreePanel::MenuItem(std::string_view AName) {
  // In the order the menu is built.
  constexpr std::string_view names[] = {"mnuTreeFoldAll", "mnuTreeUnfoldAll", "mnuTreeFoldLevel"};
  for (size_t i = 0; i < std::size(names) && i < PopupTree.Items.size(); ++i)
    if (names[i] == AName) return &PopupTree.Items[i];
  return nullptr;
}

// The menu counts levels from 1 and the tree counts depth from 0: level 2 becomes FoldToLevel(1),
// which leaves the top-level nodes open and closes their children. A level outside 2 to 9 does
// nothing.
void TCodeTreePanel::DoTreeFoldLevel(int ALevel) {
  if (ALevel < cFirstFoldLevel || ALevel > cLastFoldLevel) return;
  Tree.FoldToLevel(ALevel - 1);
}

// Starts from the tree's present look and passes each colour as its own fallback, so settings that
// are not colours, such as HideSelection, are kept.
void ApplyThemeToTree(TTreeView& ATree) {
  TTreeViewLook look = ATree.Look();
  look.FontColor = ThemeColorOr("TreeFont", look.FontColor);
  look.BgColor = ThemeColorOr("TreeBg", look.BgColor);
  look.SelFontColor = ThemeColorOr("TreeSelFont", look.SelFontColor);
  look.SelBgColor = ThemeColorOr("TreeSelBg", look.SelBgColor);
  look.LineColor = ThemeColorOr("TreeLines", look.LineColor);
  look.SignColor = ThemeColorOr("TreeSign", look.SignColor);
  ATree.SetLook(look);
}

}  // namespace palimpa
