/*
 * Shows a tree control's nodes in a QTreeView and keeps the two in step. Changes of the nodes
 * reach TQtTreeWindow, which passes them to the model as Qt's row, layout and reset signals. User
 * input goes the other way: the widget's event handlers call the tree control, and the view's
 * expand, collapse and selection signals become UserExpand and UserSelect unless FSyncing says the
 * window caused them. Inside a batch or a reset, layout and scrolling wait until its end. Handlers
 * may destroy the tree, so the widget counts its running events and is then deleted later.
 */
#include "platform/ui/qt_tree_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "platform/ui/key_translate.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_control_host.h"

namespace palimpa {

// --- TQtTreeModel ---

TQtTreeModel::TQtTreeModel(const TTreeNodes& ANodes, QObject* AParent) : QAbstractItemModel(AParent), FNodes(ANodes) {}

// The handle goes into the internal id, while the row is looked up afresh. An invalid node gives
// the invalid index, which Qt reads as the root.
QModelIndex TQtTreeModel::IndexOf(TTreeNode ANode) const {
  if (!FNodes.Valid(ANode)) return {};
  return createIndex(FNodes.IndexOf(ANode), 0, quintptr(ANode.Id));
}

// The row in AIndex is not used, so an index whose row is out of date still finds its node. An
// index of another model, or one whose handle is no longer valid, gives none.
TTreeNode TQtTreeModel::NodeOf(const QModelIndex& AIndex) const {
  if (!AIndex.isValid() || AIndex.model() != this) return {};
  const TTreeNode N{AIndex.internalId()};
  return FNodes.Valid(N) ? N : TTreeNode{};
}

QModelIndex TQtTreeModel::index(int ARow, int AColumn, const QModelIndex& AParent) const {
  if (AColumn != 0) return {};
  const TTreeNode P = NodeOf(AParent);
  // A valid parent index without a node is stale. Going on would look up the child of none, which
  // means a top-level node.
  if (AParent.isValid() && !P) return {};
  const TTreeNode C = FNodes.Child(P, ARow);
  return C ? createIndex(ARow, 0, quintptr(C.Id)) : QModelIndex();
}

// For a top-level node Parent gives none, and IndexOf turns that into the invalid index Qt
// expects.
QModelIndex TQtTreeModel::parent(const QModelIndex& AChild) const { return IndexOf(FNodes.Parent(NodeOf(AChild))); }

int TQtTreeModel::rowCount(const QModelIndex& AParent) const {
  if (!AParent.isValid()) return FNodes.ChildCount({});
  if (AParent.column() != 0) return 0;
  const TTreeNode P = NodeOf(AParent);
  // A stale parent has no rows; it must not fall back to the count of the top level.
  return P ? FNodes.ChildCount(P) : 0;
}

int TQtTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TQtTreeModel::hasChildren(const QModelIndex& AParent) const { return rowCount(AParent) > 0; }

QVariant TQtTreeModel::data(const QModelIndex& AIndex, int ARole) const {
  // The text is served for Qt's own uses, such as finding a row by typing. Painting reads the tree
  // directly, so fonts, colours and pictures have no role here.
  if (ARole != Qt::DisplayRole) return {};
  const TTreeNode N = NodeOf(AIndex);
  return N ? QVariant(QString::fromStdU16String(FNodes.Text(N))) : QVariant();
}

Qt::ItemFlags TQtTreeModel::flags(const QModelIndex& AIndex) const {
  return NodeOf(AIndex) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TQtTreeModel::Changed(TTreeNode ANode) {
  const QModelIndex I = IndexOf(ANode);
  if (I.isValid()) emit dataChanged(I, I);
}

// Call before the siblings move, and Reordered after. The signal goes out first because views make
// persistent indexes in answer to it, and the list taken next must include those.
void TQtTreeModel::Reordering() {
  emit layoutAboutToBeChanged();
  FReordered = persistentIndexList();
}

void TQtTreeModel::Reordered() {
  // The nodes kept their handles: each persistent index follows its node.
  QModelIndexList Now;
  // A node that moved from row 0 to row 2 has an old index with row 0 and its handle. NodeOf reads
  // the handle and IndexOf gives row 2, so selection and expanded state stay with the node.
  Now.reserve(FReordered.size());
  for (const QModelIndex& I : FReordered) Now.push_back(IndexOf(NodeOf(I)));
  changePersistentIndexList(FReordered, Now);
  FReordered.clear();
  emit layoutChanged();
}

// The flag covers the whole reset: it is set before Qt's first signal and cleared after the last,
// so a current row change that Qt reports in between is not taken for the user's choice.
void TQtTreeModel::BeginReset() {
  FResetting = true;
  beginResetModel();
}

void TQtTreeModel::EndReset() {
  endResetModel();
  FResetting = false;
}

// --- TQtTreeWidget ---

namespace {

// Rows the text and the picture fit, with 2 pixels above and below.
constexpr int kRowPadding = 4;
// Between the picture and the text, and before the text.
constexpr int kTextGap = 3;

// Counts a running handler for as long as it is in scope, on early returns too. The counter
// belongs to the widget, which must therefore outlive the guard; that is why the window does not
// delete a widget that is InHandler.
class TDepth {
 public:
  explicit TDepth(int& ADepth) : FDepth(ADepth) { ++FDepth; }
  ~TDepth() { --FDepth; }
  TDepth(const TDepth&) = delete;
  TDepth& operator=(const TDepth&) = delete;

 private:
  int& FDepth;
};

}  // namespace

// Only the rows' height: the rows paint themselves (drawRow).
class TQtTreeDelegate final : public QStyledItemDelegate {
 public:
  explicit TQtTreeDelegate(TQtTreeWidget& AView) : QStyledItemDelegate(&AView), FView(AView) {}
  // The width of 1 is a placeholder, since drawRow paints across the viewport whatever the column
  // says.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, FView.RowHeight()}; }

 private:
  TQtTreeWidget& FView;
};

TQtTreeWidget::TQtTreeWidget(TTreeView& ATree, TQtTreeModel& AModel, TQtControlHost& AHost, QWidget* AParent)
    : QTreeView(AParent), FTree(&ATree), FModel(AModel), FHost(&AHost) {
  setHeaderHidden(true);
  // One height for all rows: laying out and scrolling never measure rows.
  setUniformRowHeights(true);
  setVerticalScrollMode(ScrollPerPixel);
  setHorizontalScrollMode(ScrollPerPixel);
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectRows);
  setEditTriggers(NoEditTriggers);
  setFrameShape(QFrame::NoFrame);
  setAnimated(false);
  setAllColumnsShowFocus(true);
  // Without tracking, Qt would send moves only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setItemDelegate(new TQtTreeDelegate(*this));
  setModel(&AModel);
  ApplyLook();
  show();
}

int TQtTreeWidget::RowHeight() const {
  int H = QFontMetrics(font()).height() + kRowPadding;
  // A font 16 pixels high gives rows of 20; pictures 24 high raise that to 28.
  if (FTree && FTree->Images()) H = std::max(H, FTree->Images()->Height() + kRowPadding);
  return H;
}

void TQtTreeWidget::ApplyLook() {
  if (!FTree) return;
  const TTreeViewLook& L = FTree->Look();
  setFont(ToQFont(FTree->Font()));
  // At least 1, because drawBranches divides by the indentation.
  setIndentation(std::max(L.Indent, 1));
  setRootIsDecorated(L.ShowRoot);
  QPalette P = palette();
  P.setColor(QPalette::Base, ToQColor(ColorToRGB(L.BgColor)));
  P.setColor(QPalette::Text, ToQColor(ColorToRGB(L.FontColor)));
  setPalette(P);
  const Qt::ScrollBarPolicy Bars = FTree->ShowScrollBars() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  setVerticalScrollBarPolicy(Bars);
  setHorizontalScrollBarPolicy(Bars);
  // The row height may have changed with the font or the pictures.
  scheduleDelayedItemsLayout();
  viewport()->update();
}

// With Level 2, a decorated root and an indentation of 20, the text starts 3 * 20 + 3 = 63 pixels
// in; pictures 16 wide move it to 82. drawRow adds up the same parts, so a change to one belongs
// in the other.
int TQtTreeWidget::TextLeft(const QModelIndex& AIndex, int ARowLeft) const {
  const int Cells = FTree->Items().Level(FModel.NodeOf(AIndex)) + (rootIsDecorated() ? 1 : 0);
  int X = ARowLeft + Cells * indentation() + kTextGap;
  if (FTree->Images()) X += FTree->Images()->Width() + kTextGap;
  return X;
}

// AText is filled in for any valid node, whether or not its text is cut.
bool TQtTreeWidget::TextCut(const QModelIndex& AIndex, QString& AText) const {
  const TTreeNode N = FModel.NodeOf(AIndex);
  if (!N) return false;
  AText = QString::fromStdU16String(FTree->Items().Text(N));
  const int Room = viewport()->width() - TextLeft(AIndex, columnViewportPosition(0)) - kTextGap;
  return QFontMetrics(font()).horizontalAdvance(AText) > Room;
}

// Paints the whole row in place of Qt's version, in this order: background, branches, picture,
// text. The branches and the text highlight are drawn over the background, so it has to come
// first.
void TQtTreeWidget::drawRow(QPainter* P, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const {
  if (!FTree) return;
  const TTreeViewLook& L = FTree->Look();
  const TTreeNode N = FModel.NodeOf(AIndex);
  const QRect Row(0, AOption.rect.top(), viewport()->width(), AOption.rect.height());
  // The selection is the tree's, not the one Qt holds. With HideSelection it shows only while the
  // widget has the focus.
  const bool Sel = N && N == FTree->Selected() && (!L.HideSelection || hasFocus());
  const QColor Bg = ToQColor(ColorToRGB(L.BgColor)), SelBg = ToQColor(ColorToRGB(L.SelBgColor));
  P->fillRect(Row, Sel && L.RowSelect ? SelBg : Bg);
  if (!N) return;
  const int Left = columnViewportPosition(0);
  const int Cells = FTree->Items().Level(N) + (rootIsDecorated() ? 1 : 0);
  drawBranches(P, QRect(Left, Row.top(), Cells * indentation(), Row.height()), AIndex);
  int X = Left + Cells * indentation() + kTextGap;
  if (TImageList* Images = FTree->Images()) {
    int Image = FTree->Items().ImageIndex(N);
    // A negative SelectedIndex means no picture of its own for the selected state, so the usual
    // one stays.
    if (Sel && FTree->Items().SelectedIndex(N) >= 0) Image = FTree->Items().SelectedIndex(N);
    TQtCanvas C(P, viewport()->width(), viewport()->height());
    Images->Draw(C, X, Row.top() + (Row.height() - Images->Height()) / 2, Image);
    X += Images->Width() + kTextGap;
  }
  const QFontMetrics M(font());
  const QString Text = QString::fromStdU16String(FTree->Items().Text(N));
  // In a viewport 200 wide the last pixel is 199; with X at 63 this leaves 199 - 63 - 3 = 133
  // pixels. Longer text ends in an ellipsis, and a row with no space left gets 0 instead of a
  // negative width.
  const int Room = std::max(0, Row.right() - X - kTextGap);
  const QString Shown = M.elidedText(Text, Qt::ElideRight, Room);
  const QRect TextRect(X, Row.top(), std::min(Room, M.horizontalAdvance(Shown)), Row.height());
  // Without RowSelect the highlight hugs the shown text, 2 pixels wider on either side.
  if (Sel && !L.RowSelect) P->fillRect(TextRect.adjusted(-2, 0, 2, 0), SelBg);
  P->setFont(font());
  P->setPen(ToQColor(ColorToRGB(Sel ? L.SelFontColor : L.FontColor)));
  P->drawText(TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Shown);
}

// ARect is split into cells one indentation wide, the last of which is the node's own. A width of
// 60 with an indentation of 20 gives 3 cells, and the node's lines and arrow centre on x = 50.
void TQtTreeWidget::drawBranches(QPainter* P, const QRect& ARect, const QModelIndex& AIndex) const {
  if (!FTree || ARect.width() <= 0) return;
  const TTreeViewLook& L = FTree->Look();
  const TTreeNodes& T = FTree->Items();
  const TTreeNode N = FModel.NodeOf(AIndex);
  const int Ind = indentation();
  const int Cells = ARect.width() / Ind;
  const int Top = ARect.top(), Bottom = ARect.bottom(), Mid = Top + ARect.height() / 2;
  auto CellX = [&](int c) { return ARect.left() + c * Ind + Ind / 2; };
  const int Own = Cells - 1;  // the node's own cell
  if (L.ShowLines) {
    P->setPen(QPen(ToQColor(ColorToRGB(L.LineColor)), 0));
    // Parents with siblings below them carry their line through this row.
    int c = Own - 1;
    // Walks up from the parent, one cell to the left per level. The test on c ends the walk when
    // the root is not decorated, since top-level nodes then have no cell.
    for (TTreeNode A = T.Parent(N); A && c >= 0; A = T.Parent(A), --c)
      if (T.NextSibling(A)) P->drawLine(CellX(c), Top, CellX(c), Bottom);
    const int X = CellX(Own);
    // The very first top-level node has nothing above it, so its line starts at the middle.
    // Likewise a last sibling's line ends there, forming a corner.
    const bool FirstOfAll = !T.Parent(N) && T.IndexOf(N) == 0;
    P->drawLine(X, FirstOfAll ? Mid : Top, X, T.NextSibling(N) ? Bottom : Mid);
    P->drawLine(X, Mid, ARect.left() + Cells * Ind - 2, Mid);
  }
  if (!L.ShowButtons || !T.HasChildren(N)) return;
  // A filled arrow: right while folded, down while expanded.
  const int X = CellX(Own);
  // An indentation of 20 and a row 18 high give S = 18 / 4 = 4, and a cleared square of 2 * 4 + 3
  // = 11 pixels.
  const int S = std::max(2, std::min(Ind, ARect.height()) / 4);
  const bool Sel = N == FTree->Selected() && L.RowSelect && (!L.HideSelection || hasFocus());
  // Wipes the lines behind the arrow. The colour has to match what drawRow filled the row with, or
  // the square would show.
  P->fillRect(QRect(X - S - 1, Mid - S - 1, 2 * S + 3, 2 * S + 3),
              ToQColor(ColorToRGB(Sel ? L.SelBgColor : L.BgColor)));
  QPolygonF Arrow;
  if (T.Expanded(N))
    Arrow << QPointF(X - S, Mid - S / 2.0) << QPointF(X + S + 1, Mid - S / 2.0) << QPointF(X + 0.5, Mid + S / 2.0 + 1);
  else
    Arrow << QPointF(X - S / 2.0, Mid - S) << QPointF(X - S / 2.0, Mid + S + 1) << QPointF(X + S / 2.0 + 1, Mid + 0.5);
  // drawRow goes on with the same painter for picture and text, so smoothing, pen and brush must
  // not leak out.
  P->save();
  P->setRenderHint(QPainter::Antialiasing);
  P->setPen(Qt::NoPen);
  P->setBrush(ToQColor(ColorToRGB(L.SignColor)));
  P->drawPolygon(Arrow);
  P->restore();
}

bool TQtTreeWidget::viewportEvent(QEvent* E) {
  if (E->type() == QEvent::ToolTip) {
    // Only a text cut at the edge shows itself whole.
    auto* H = static_cast<QHelpEvent*>(E);
    QString Text;
    // FTree is tested first because TextCut uses it unchecked.
    if (FTree && FTree->Look().ToolTips && TextCut(indexAt(H->pos()), Text))
      QToolTip::showText(H->globalPos(), Text, viewport());
    else
      QToolTip::hideText();
    // Handled in either case, so that Qt does not look for a tooltip of its own.
    return true;
  }
  return QTreeView::viewportEvent(E);
}

QPoint TQtTreeWidget::ToControl(QPoint AViewportPos) const {
  QWidget* W = FHost ? FHost->Widget() : nullptr;
  return W ? viewport()->mapTo(W, AViewportPos) : AViewportPos;
}

// If AStep destroys the tree, the window's destructor calls Detach, which clears FTree, and leaves
// this object alive because the depth is above 0. After false a caller must not touch FTree or
// FHost.
template <class F>
bool TQtTreeWidget::Call(F AStep) {
  if (!FTree) return false;
  TDepth D(FHandlerDepth);
  AStep();
  // The tree may have gone (this widget then goes later: InHandler).
  return FTree != nullptr;
}

void TQtTreeWidget::keyPressEvent(QKeyEvent* E) {
  if (!FTree) return;  // going: nothing reaches the tree any more
  // Covers Qt's handler below as well as Call: moving the current row there reaches UserSelect
  // through the window, and that too may destroy the tree.
  TDepth D(FHandlerDepth);
  const TTranslatedKey T = TranslateKeyEvent({E->key(), uint32_t(E->modifiers().toInt()), E->nativeScanCode(), {}});
  // A copy the tree may set to 0 to swallow the key. A key without a translation is 0 from the
  // start and goes straight to Qt.
  uint16_t Key = T.Key;
  // The owner's handler first; a key it takes goes no further.
  if (Key && (!Call([&] { FTree->KeyDown(Key, T.Shift); }) || Key == 0)) {
    E->accept();
    return;
  }
  QTreeView::keyPressEvent(E);
}

void TQtTreeWidget::mousePressEvent(QMouseEvent* E) {
  if (!FTree) return;
  TDepth D(FHandlerDepth);
  const QPoint P = ToControl(E->position().toPoint());
  // Must come before Qt's handler, which may select a row and so run code that detaches the widget
  // and clears FHost.
  FHost->SetLastMousePos(P);
  // Unless RightClickSelect is set, Qt never sees a right press, so the selection stays put. The
  // tree still gets its MouseDown.
  const bool RightStays = E->button() == Qt::RightButton && FTree && !FTree->Look().RightClickSelect;
  if (!RightStays) QTreeView::mousePressEvent(E);
  FLeftPressed = E->button() == Qt::LeftButton;
  TMouseButton B;
  if (QtMouseButton(E->button(), B))
    Call([&] { FTree->MouseDown(B, QtMouseShift(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

// Qt sends this in place of the second press, so it reports a MouseDown itself, marked ssDouble,
// before DblClick. Setting FLeftPressed lets the release that follows count as a click too.
void TQtTreeWidget::mouseDoubleClickEvent(QMouseEvent* E) {
  if (!FTree) return;
  TDepth D(FHandlerDepth);
  const QPoint P = ToControl(E->position().toPoint());
  FHost->SetLastMousePos(P);
  QTreeView::mouseDoubleClickEvent(E);
  FLeftPressed = E->button() == Qt::LeftButton;
  TMouseButton B;
  if (!QtMouseButton(E->button(), B)) return;
  const TShiftState S = QtMouseShift(E->modifiers(), E->buttons()) | ssDouble;
  if (!Call([&] { FTree->MouseDown(B, S, P.x(), P.y()); })) return;
  if (B == mbLeft) Call([&] { FTree->DblClick(); });
}

void TQtTreeWidget::mouseMoveEvent(QMouseEvent* E) {
  if (!FTree) return;
  TDepth D(FHandlerDepth);
  const QPoint P = ToControl(E->position().toPoint());
  FHost->SetLastMousePos(P);
  QTreeView::mouseMoveEvent(E);
  Call([&] { FTree->MouseMove(QtMouseShift(E->modifiers(), E->buttons()), P.x(), P.y()); });
}

void TQtTreeWidget::mouseReleaseEvent(QMouseEvent* E) {
  if (!FTree) return;
  TDepth D(FHandlerDepth);
  const QPoint P = ToControl(E->position().toPoint());
  FHost->SetLastMousePos(P);
  QTreeView::mouseReleaseEvent(E);
  TMouseButton B;
  if (!QtMouseButton(E->button(), B)) return;
  if (!Call([&] { FTree->MouseUp(B, QtMouseShift(E->modifiers(), E->buttons()), P.x(), P.y()); })) return;
  // A click needs a left press that this widget saw and a release inside the viewport. It is
  // reported after MouseUp, and the flag is cleared first so that one press cannot give two
  // clicks.
  const bool Clicked = B == mbLeft && FLeftPressed && viewport()->rect().contains(E->position().toPoint());
  FLeftPressed = false;
  if (Clicked) Call([&] { FTree->Click(); });
}

// Qt's own wheel handling is not called; the turn goes to the tree's MouseWheel. A full notch the
// tree does not handle is left unaccepted, so Qt offers it to the parent widget.
void TQtTreeWidget::wheelEvent(QWheelEvent* E) {
  if (!FTree) return;
  TDepth D(FHandlerDepth);
  const QPoint Due = FWheel.Take(E->angleDelta());
  const QPoint P = ToControl(E->position().toPoint());
  bool Handled = false;
  if (Due.y())
    Call([&] { Handled = FTree->MouseWheel(QtMouseShift(E->modifiers(), E->buttons()), Due.y(), P.x(), P.y()); });
  // Turns short of a notch are kept; they belong to this view too.
  E->setAccepted(Handled || !Due.y());
}

void TQtTreeWidget::contextMenuEvent(QContextMenuEvent* E) {
  if (!FTree) return;
  TDepth D(FHandlerDepth);
  const QPoint P = ToControl(E->pos());
  bool Handled = false;
  Call([&] { FTree->ContextPopup(P.x(), P.y(), Handled); });
  // An unhandled request is ignored, which lets Qt pass it on to the parent widget.
  E->setAccepted(Handled);
}

void TQtTreeWidget::focusInEvent(QFocusEvent* E) {
  if (!FTree) return;
  TDepth D(FHandlerDepth);
  QTreeView::focusInEvent(E);
  viewport()->update();  // the selection may show only with the focus
  // Last, because the handler may take the tree away.
  Call([&] { FTree->DoEnter(); });
}

void TQtTreeWidget::focusOutEvent(QFocusEvent* E) {
  if (!FTree) return;
  TDepth D(FHandlerDepth);
  QTreeView::focusOutEvent(E);
  viewport()->update();
  Call([&] { FTree->DoExit(); });
}

// --- TQtTreeWindow ---

TQtTreeWindow::TQtTreeWindow(TTreeView& ATree, TQtControlHost& AHost)
    : FTree(ATree),
      FHost(AHost),
      FModel(std::make_unique<TQtTreeModel>(ATree.Items())),
      FContext(std::make_unique<QObject>()) {
  // The host's widget owns the view. If Qt destroys that widget first, the QPointer turns null,
  // hence the checks of FView in the methods below.
  FView = new TQtTreeWidget(ATree, *FModel, AHost, AHost.Widget());
  // Focus given to the host's widget lands on the view.
  AHost.Widget()->setFocusProxy(FView);
  QObject* Ctx = FContext.get();
  // The scroll range and position: the platform's change notification.
  auto Changed = [this] {
    // In a batch the scroll range may change many times, so reports are held back.
    if (!FUpdating) FTree.ChangeNotification();
  };
  QObject::connect(FView->verticalScrollBar(), &QAbstractSlider::rangeChanged, Ctx, Changed);
  QObject::connect(FView->verticalScrollBar(), &QAbstractSlider::valueChanged, Ctx, Changed);
  QObject::connect(FView, &QTreeView::expanded, Ctx, [this](const QModelIndex& I) {
    if (!FSyncing) FTree.UserExpand(FModel->NodeOf(I), true);
  });
  QObject::connect(FView, &QTreeView::collapsed, Ctx, [this](const QModelIndex& I) {
    if (!FSyncing) FTree.UserExpand(FModel->NodeOf(I), false);
  });
  QObject::connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, Ctx,
                   [this](const QModelIndex& ACurrent, const QModelIndex&) {
                     // During a reset the current row vanishes without the user having chosen
                     // anything.
                     if (!FSyncing && !FModel->InReset()) FTree.UserSelect(FModel->NodeOf(ACurrent));
                   });
  // The nodes may have been there before the window.
  Resync();
}

TQtTreeWindow::~TQtTreeWindow() {
  FContext.reset();  // no more reports to the tree
  if (FView) {
    if (QWidget* W = FHost.Widget(); W && W->focusProxy() == FView) W->setFocusProxy(nullptr);
    // Detach comes before the remaining steps, so that events they raise, such as losing the focus
    // on hiding, find no tree. The model is taken off the view before it is destroyed below.
    FView->Detach();
    FView->setModel(nullptr);
    if (FView->InHandler()) {
      // The tree went from inside one of the view's own events.
      FView->hide();
      // Without a parent the view survives the host's widget until its event has returned;
      // deleteLater then frees it from the event loop.
      FView->setParent(nullptr);
      FView->deleteLater();
    } else {
      delete FView.data();
    }
  }
  FModel.reset();
}

TTreeViewWindowFactory TQtTreeWindow::Factory() {
  return [](TTreeView& ATree, TControlHost& AHost) -> std::unique_ptr<TTreeViewWindow> {
    auto* Q = dynamic_cast<TQtControlHost*>(&AHost);
    // A host that is not Qt's, or has no widget yet, gets no window.
    if (!Q || !Q->Widget()) return nullptr;
    return std::make_unique<TQtTreeWindow>(ATree, *Q);
  };
}

// Inside a batch this does nothing, as laying out at once would defeat the single layout at its
// end.
void TQtTreeWindow::Settle() const {
  if (FView && !FUpdating && !FModel->InReset()) FView->Flush();
}

void TQtTreeWindow::SetBounds(const TRect& R) {
  if (!FView) return;
  const QSize Old = FView->size();
  FView->setGeometry(R.Left, R.Top, std::max(R.Width(), 0), std::max(R.Height(), 0));
  // A view not shown yet gets its resize only when shown; until then its rows
  // area would keep its first size, and scrolling to a node would be wrong.
  if (!FView->isVisible() && FView->size() != Old) {
    QResizeEvent E(FView->size(), Old);
    QCoreApplication::sendEvent(FView, &E);
  }
}

int TQtTreeWindow::ViewHeight() const { return FView ? FView->viewport()->height() : 0; }

// Without a view this is 1, so dividing by it stays defined.
int TQtTreeWindow::ItemHeight() const { return FView ? FView->RowHeight() : 1; }

int TQtTreeWindow::ScrolledTop() const { return FView ? FView->verticalScrollBar()->value() : 0; }

void TQtTreeWindow::SetScrolledTop(int APixels) {
  if (!FView) return;
  // The scroll bar clamps to its current range. With rows added but not laid out, a maximum still
  // at 0 would turn 300 into 0.
  Settle();
  FView->verticalScrollBar()->setValue(APixels);
}

int TQtTreeWindow::MaxScrollTop() const {
  if (!FView) return 0;
  Settle();
  return FView->verticalScrollBar()->maximum();
}

void TQtTreeWindow::ExpandedChanged(TTreeNode ANode) {
  // Within a reset the view knows no nodes yet; the reset's end gives it all.
  if (!FView || FModel->InReset()) return;
  Synced([&] {
    // Keeps a layout pending, so that expand and collapse just record the state.
    if (FUpdating) FView->DelayLayout();
    const QModelIndex I = FModel->IndexOf(ANode);
    if (FTree.Items().Expanded(ANode))
      FView->expand(I);
    else
      FView->collapse(I);
  });
}

void TQtTreeWindow::ShowSelection() {
  if (!FView || FModel->InReset()) return;
  const QModelIndex I = FModel->IndexOf(FTree.Selected());
  // No selection gives an invalid index, which clears Qt's current row.
  if (I != FView->currentIndex())
    Synced([&] {
      // Selecting does not scroll; showing the node is MakeVisible's.
      const bool Auto = FView->hasAutoScroll();
      FView->setAutoScroll(false);
      FView->selectionModel()->setCurrentIndex(
          I, I.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
      FView->setAutoScroll(Auto);
    });
  // Needed even if Qt's current row was right already, because drawRow paints the tree's
  // selection.
  FView->viewport()->update();
}

void TQtTreeWindow::SelectionChanged() { ShowSelection(); }

void TQtTreeWindow::ScrollIntoView(TTreeNode ANode) {
  if (!FView) return;
  if (FUpdating || FModel->InReset()) {
    // One node is remembered: a later request replaces an earlier one.
    FPendingScroll = ANode;
    return;
  }
  Settle();
  FView->scrollTo(FModel->IndexOf(ANode), QAbstractItemView::EnsureVisible);
}

// X and Y are relative to the host's widget. Points outside the rows' area, such as on a scroll
// bar, give none.
TTreeNode TQtTreeWindow::NodeAt(int X, int Y) const {
  if (!FView || !FHost.Widget()) return {};
  Settle();
  const QPoint P = FView->viewport()->mapFrom(FHost.Widget(), QPoint(X, Y));
  if (!FView->viewport()->rect().contains(P)) return {};
  return FModel->NodeOf(FView->indexAt(P));
}

TRect TQtTreeWindow::NodeRect(TTreeNode ANode) const {
  if (!FView || !FHost.Widget()) return {};
  Settle();
  const QRect R = FView->visualRect(FModel->IndexOf(ANode));
  // A node inside a folded parent has no row and gives an empty rectangle.
  if (R.isEmpty()) return {};
  const QPoint O = FView->viewport()->mapTo(FHost.Widget(), QPoint(0, R.top()));
  // Spans the viewport, not just the text. A row 20 high at 40, in a viewport 200 wide at the
  // origin, gives 0, 40, 200, 60.
  return {O.x(), O.y(), O.x() + FView->viewport()->width(), O.y() + R.height()};
}

void TQtTreeWindow::LookChanged() {
  if (FView) FView->ApplyLook();
}

// Batches do not nest: a repeated call with the same value is ignored, and the first false ends
// the batch.
void TQtTreeWindow::SetUpdating(bool AOn) {
  if (!FView || AOn == FUpdating) return;
  FUpdating = AOn;
  // Disabling updates keeps the view from painting half a batch; enabling
  // them repaints it once.
  FView->setUpdatesEnabled(!AOn);
  if (AOn) {
    FView->DelayLayout();
    return;
  }
  // Works here because FUpdating is already false; the rows need their final places before the
  // scroll. The remembered node may have been removed during the batch, hence the check of Valid.
  Settle();
  if (const TTreeNode N = std::exchange(FPendingScroll, {}); FTree.Items().Valid(N))
    FView->scrollTo(FModel->IndexOf(N), QAbstractItemView::EnsureVisible);
}

void TQtTreeWindow::SetFocus() {
  if (FView) FView->setFocus(Qt::OtherFocusReason);
}

bool TQtTreeWindow::Focused() const { return FView && FView->hasFocus(); }

// Qt wants this before the nodes change and NodesInserted after, in matching pairs.
void TQtTreeWindow::NodesInserting(TTreeNode AParent, int AFirst, int ALast) {
  FModel->Inserting(AParent, AFirst, ALast);
}

void TQtTreeWindow::NodesInserted(TTreeNode, int, int) {
  Synced([&] { FModel->Inserted(); });
}

void TQtTreeWindow::NodesRemoving(TTreeNode AParent, int AFirst, int ALast) {
  // The view moves its current row off the rows going; the tree decides.
  Synced([&] { FModel->Removing(AParent, AFirst, ALast); });
}

void TQtTreeWindow::NodesRemoved(TTreeNode AParent, int, int) {
  Synced([&] {
    FModel->Removed();
    // A node left without children is not expanded: the view must forget
    // it too, or it would open again with the next child.
    if (FView && AParent && !FTree.Items().HasChildren(AParent)) FView->collapse(FModel->IndexOf(AParent));
  });
}

void TQtTreeWindow::NodesReordering() {
  Synced([&] { FModel->Reordering(); });
}

void TQtTreeWindow::NodesReordered() {
  Synced([&] { FModel->Reordered(); });
}

void TQtTreeWindow::NodesResetting() {
  Synced([&] { FModel->BeginReset(); });
}

void TQtTreeWindow::NodesReset() {
  Synced([&] { FModel->EndReset(); });
  // A reset makes the view forget its expanded rows and current row, and calls of ExpandedChanged
  // during it were skipped.
  Resync();
}

void TQtTreeWindow::Resync() {
  if (!FView) return;
  Synced([&] {
    // With the layout pending, expanding only records the node: one layout
    // follows for all of them.
    FView->DelayLayout();
    const TTreeNodes& T = FTree.Items();
    for (TTreeNode N = T.First(); N; N = T.Next(N))
      if (T.Expanded(N)) FView->expand(FModel->IndexOf(N));
    // Opens a Synced of its own inside this one; FSyncing then returns to true, not false.
    ShowSelection();
  });
  // Picks up a scroll asked for during the reset. In a batch it stays for SetUpdating.
  if (!FUpdating && FPendingScroll) ScrollIntoView(std::exchange(FPendingScroll, {}));
}

}  // namespace palimpa
