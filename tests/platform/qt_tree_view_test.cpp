// The tree view on Qt: the model stays consistent for Qt's own model checker
// through every kind of change, the view shows the tree's expanded nodes and
// selection (also after a batch rebuilt everything), and the user's clicks,
// keys and wheel reach the tree control.
#include "platform/ui/qt_tree_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "platform/base/tree_view.h"
#include "platform/ui/qt_platform.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

std::u16string Name(const char* APrefix, int N) {
  return QString::fromStdString(APrefix + std::to_string(N)).toStdU16String();
}

struct TQtTreeRig {
  QApplication& App = test::TestApplication();
  TQtPlatform Platform;
  TTreeView Tree{Platform.Services()};
  std::unique_ptr<TControlHost> Host = Platform.CreateHost(Tree);
  std::vector<std::string> Events;
  TQtTreeRig() {
    QWidget* W = TQtPlatform::HostWidget(*Host);
    W->resize(300, 200);
    W->show();
    QApplication::processEvents();
    Tree.OnSelectionChanged = [this](TTreeView* T) {
      Events.push_back("sel " + QString::fromStdU16String(T->Items().Text(T->Selected())).toStdString());
    };
    Tree.OnExpanded = [this](TTreeView* T, TTreeNode N) {
      Events.push_back("expanded " + QString::fromStdU16String(T->Items().Text(N)).toStdString());
    };
    Tree.OnDblClick = [this](TTreeView*) { Events.push_back("dblclick"); };
    Tree.OnClick = [this](TTreeView*) { Events.push_back("click"); };
  }
  ~TQtTreeRig() { Host.reset(); }
  TQtTreeWindow& Window() { return dynamic_cast<TQtTreeWindow&>(Tree.Window()); }
  QTreeView& View() { return *Window().Widget(); }
  QModelIndex Index(TTreeNode N) { return Window().Model().IndexOf(N); }
  // Groups g<i> of AChildren children each.
  void Fill(int AGroups, int AChildren) {
    for (int g = 0; g < AGroups; ++g) {
      const TTreeNode G = Tree.Items().Add({}, Name("g", g));
      for (int c = 0; c < AChildren; ++c) Tree.Items().Add(G, Name("c", g * 100 + c));
    }
  }
  // The view agrees with the tree on every node's expanded state and on
  // the selection.
  void ExpectInStep(const char* AStep) {
    const TTreeNodes& T = Tree.Items();
    for (TTreeNode N = T.First(); N; N = T.Next(N))
      EXPECT_EQ(View().isExpanded(Index(N)), T.Expanded(N)) << AStep << ": " << T.Level(N) << "/" << T.IndexOf(N);
    EXPECT_EQ(View().currentIndex(), Index(Tree.Selected())) << AStep;
  }
  void Mouse(QEvent::Type AType, QPoint APos, Qt::MouseButton AButton = Qt::LeftButton) {
    const Qt::MouseButtons Held = AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(AButton);
    QMouseEvent E(AType, QPointF(APos), QPointF(View().viewport()->mapToGlobal(APos)), AButton, Held, Qt::NoModifier);
    QApplication::sendEvent(View().viewport(), &E);
  }
  void Key(int AKey) {
    QKeyEvent E(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(&View(), &E);
  }
  QPoint RowPoint(TTreeNode N, int X) { return {X, View().visualRect(Index(N)).center().y()}; }
  std::vector<std::string> Take() { return std::exchange(Events, {}); }
};

TEST(QtTreeView, ModelStaysConsistentThroughEveryKindOfChange) {
  TQtTreeRig R;
  QAbstractItemModelTester Checker(&R.Window().Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  TTreeNodes& T = R.Tree.Items();
  R.Fill(5, 4);
  R.Tree.SetExpanded(T.Child({}, 1), true);
  R.Tree.SetExpanded(T.Child({}, 3), true);
  R.Tree.SetSelected(T.Child(T.Child({}, 1), 2));
  R.ExpectInStep("filled");
  T.Add(T.Child({}, 1), u"first", 0);
  T.Add({}, u"middle", 2);
  R.ExpectInStep("added");
  // The selected node goes, or its parent: no selection, in the view too
  // (which would have moved to a neighbour).
  T.Delete(R.Tree.Selected());
  EXPECT_FALSE(R.Tree.Selected());
  R.ExpectInStep("deleted the selection");
  R.Tree.SetSelected(T.Child(T.Child({}, 1), 1));
  T.Delete(T.Child({}, 1));
  EXPECT_FALSE(R.Tree.Selected());
  R.ExpectInStep("deleted the selection's parent");
  R.Tree.SetSelected(T.Child({}, 0));
  R.Tree.SetSelected({});
  R.ExpectInStep("selection cleared");
  // The last child of an expanded node goes: it is no longer expanded, and
  // does not open again when it gets a child.
  const TTreeNode G3 = T.FindChild({}, u"g3");
  R.Tree.SetSelected(G3);
  while (T.HasChildren(G3)) T.Delete(T.Child(G3, 0));
  T.Add(G3, u"again");
  R.ExpectInStep("emptied and refilled g3");
  T.Move(G3, 0);
  T.Sort({}, true, [&](TTreeNode A, TTreeNode B) { return T.Text(A) > T.Text(B); });
  R.ExpectInStep("moved and sorted");
  EXPECT_EQ(R.Index(G3).row(), T.IndexOf(G3));
  T.SetText(G3, u"renamed");
  EXPECT_EQ(R.Index(G3).data().toString(), QStringLiteral("renamed"));
  // A batch that rebuilds everything, expanding and selecting on the way.
  R.Tree.BeginUpdate();
  R.Tree.Clear();
  R.Fill(50, 3);
  R.Tree.FoldToLevel(1);
  R.Tree.SetExpanded(T.Child({}, 4), false);
  R.Tree.SetSelected(T.Child(T.Child({}, 7), 1));
  R.Tree.EndUpdate();
  R.ExpectInStep("rebuilt in a batch");
  EXPECT_EQ(R.View().model()->rowCount(), 50);
  R.Tree.Clear();
  R.ExpectInStep("cleared");
}

TEST(QtTreeView, ClicksKeysAndTheWheelReachTheTree) {
  TQtTreeRig R;
  TTreeNodes& T = R.Tree.Items();
  R.Fill(20, 3);
  R.View().doItemsLayout();
  const TTreeNode G0 = T.Child({}, 0), G1 = T.Child({}, 1);
  // A click on the text selects; on the sign it expands.
  R.Mouse(QEvent::MouseButtonPress, R.RowPoint(G1, 60));
  R.Mouse(QEvent::MouseButtonRelease, R.RowPoint(G1, 60));
  EXPECT_EQ(R.Tree.Selected(), G1);
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"sel g1", "click"}));
  const QPoint Sign = R.RowPoint(G0, R.View().indentation() / 2);
  R.Mouse(QEvent::MouseButtonPress, Sign);
  R.Mouse(QEvent::MouseButtonRelease, Sign);
  EXPECT_TRUE(R.Tree.Expanded(G0));
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"expanded g0", "click"}));
  // Keys: the view's own navigation, unless the owner takes the key first.
  R.Key(Qt::Key_Down);
  EXPECT_EQ(R.Tree.Selected(), T.NextSibling(G1));
  R.Key(Qt::Key_Right);
  EXPECT_TRUE(R.Tree.Expanded(T.NextSibling(G1)));
  R.Take();
  R.Tree.OnKeyDown = [&](TTreeView* Tr, uint16_t& K, TShiftState) {
    if (K != VK_RETURN && K != VK_DOWN) return;
    if (K == VK_RETURN) Tr->DblClick();
    K = 0;
  };
  const TTreeNode Before = R.Tree.Selected();
  R.Key(Qt::Key_Down);
  R.Key(Qt::Key_Return);
  EXPECT_EQ(R.Tree.Selected(), Before);
  EXPECT_EQ(R.Take(), (std::vector<std::string>{"dblclick"}));
  // A wheel notch: the desktop's lines of rows.
  R.Tree.SetScrolledTop(0);
  const QPoint P(50, 50);
  QWheelEvent W(QPointF(P), QPointF(R.View().viewport()->mapToGlobal(P)), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(R.View().viewport(), &W);
  EXPECT_EQ(R.Tree.ScrolledTop(), QApplication::wheelScrollLines() * R.Tree.ItemHeight());
  EXPECT_EQ(R.View().verticalScrollBar()->value(), R.Tree.ScrolledTop());
  // A double click on a row.
  R.Mouse(QEvent::MouseButtonPress, R.RowPoint(G1, 60));
  R.Mouse(QEvent::MouseButtonRelease, R.RowPoint(G1, 60));
  R.Mouse(QEvent::MouseButtonDblClick, R.RowPoint(G1, 60));
  R.Mouse(QEvent::MouseButtonRelease, R.RowPoint(G1, 60));
  const auto Events = R.Take();
  EXPECT_NE(std::find(Events.begin(), Events.end(), "dblclick"), Events.end());
}

TEST(QtTreeView, ATreeDestroyedByItsOwnHandlerLeavesTheViewSafely) {
  test::TestApplication();
  // The owner closes the panel from a press, the selection change of the
  // press or a click, as a plug-in may; the rest of the view's events
  // still arrive.
  for (const char* When : {"press", "selection", "click"}) {
    TQtPlatform Platform;
    auto Tree = std::make_unique<TTreeView>(Platform.Services());
    auto Host = Platform.CreateHost(*Tree);
    TQtPlatform::HostWidget(*Host)->resize(200, 100);
    TQtPlatform::HostWidget(*Host)->show();
    Tree->Items().Add({}, u"close me");
    QPointer<QTreeView> View = dynamic_cast<TQtTreeWindow&>(Tree->Window()).Widget();
    View->doItemsLayout();
    auto Close = [&] {
      Host.reset();
      Tree.reset();
    };
    const std::string W = When;
    if (W == "press") Tree->OnMouseDown = [&](TTreeView*, TMouseButton, TShiftState, int, int) { Close(); };
    if (W == "selection") Tree->OnSelectionChanged = [&](TTreeView*) { Close(); };
    if (W == "click") Tree->OnClick = [&](TTreeView*) { Close(); };
    const QPoint P(60, View->visualRect(View->model()->index(0, 0)).center().y());
    for (QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
      QMouseEvent E(T, QPointF(P), QPointF(P), Qt::LeftButton,
                    T == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      if (View) QApplication::sendEvent(View->viewport(), &E);
    }
    EXPECT_FALSE(Tree) << When;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(View.isNull()) << When;
  }
}

}  // namespace
}  // namespace palimpa
