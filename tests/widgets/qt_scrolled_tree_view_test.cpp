// The tree view with the program's scroll bar on Qt, filled with 100,000
// nodes in one batch: the bar and the real tree's own scroll range agree
// after the fill and after each thing the user does to the content (wheel,
// keys, expanding with the mouse, resizing, dragging the bar's thumb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeView>
#include <QWheelEvent>

#include "platform/ui/qt_platform.h"
#include "platform/ui/qt_tree_view.h"
#include "tests/support/qt_test_app.h"
#include "widgets/scrolled_tree_view.h"

namespace palimpa {
namespace {

constexpr int kGroups = 2'000;
constexpr int kChildren = 49;  // 2,000 groups and 98,000 children

struct TQtScrolledRig {
  QApplication& App = test::TestApplication();
  TQtPlatform Platform;
  TKwScrolledTreeView Tree{Platform.Services()};
  std::unique_ptr<TControlHost> Host = Platform.CreateHost(Tree);
  QWidget* Window = TQtPlatform::HostWidget(*Host);
  TQtScrolledRig() {
    Window->resize(300, 400);
    Window->show();
    QApplication::processEvents();
  }
  ~TQtScrolledRig() { Host.reset(); }
  QTreeView& View() { return *dynamic_cast<TQtTreeWindow&>(Tree.Window()).Widget(); }
  QScrollBar& Own() { return *View().verticalScrollBar(); }
  void ExpectAgree(const char* AStep) {
    const int Page = View().viewport()->height();
    EXPECT_EQ(Tree.Scroll.Min(), 0) << AStep;
    EXPECT_EQ(Tree.Scroll.PageSize(), Page) << AStep;
    EXPECT_EQ(Tree.Scroll.Max(), Own().maximum() + Page) << AStep;
    EXPECT_EQ(Tree.Scroll.Position(), Own().value()) << AStep;
  }
};

TEST(QtScrolledTreeView, TheBarAndTheRealTreeAgreeAcross100000Nodes) {
  TQtScrolledRig R;
  TTreeNodes& T = R.Tree.Items();
  R.Tree.BeginUpdate();
  for (int g = 0; g < kGroups; ++g) {
    const TTreeNode G = T.Add({}, u"group");
    for (int c = 0; c < kChildren; ++c) T.Add(G, u"child");
    if (g % 10 == 0) R.Tree.SetExpanded(G, true);
  }
  R.Tree.EndUpdate();
  ASSERT_EQ(T.Count(), 100'000);
  EXPECT_FALSE(R.View().verticalScrollBar()->isVisible());
  EXPECT_EQ(R.View().viewport()->width(), 300 - cAttachedScrollWidth);
  // Every tenth group open: 2,000 + 200 x 49 rows.
  const int Rows = kGroups + kGroups / 10 * kChildren;
  EXPECT_EQ(R.Own().maximum(), Rows * R.Tree.ItemHeight() - R.View().viewport()->height());
  R.ExpectAgree("filled");

  QWheelEvent W(QPointF(50, 50), QPointF(R.View().viewport()->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -240),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(R.View().viewport(), &W);
  EXPECT_GT(R.Own().value(), 0);
  R.ExpectAgree("wheel");

  R.View().setFocus();
  R.Tree.SetSelected(T.First());
  QKeyEvent End(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QApplication::sendEvent(&R.View(), &End);
  EXPECT_EQ(R.Tree.Selected(), T.Child({}, kGroups - 1));
  EXPECT_GT(R.Own().value(), R.Own().maximum() - R.Tree.ItemHeight());  // at the bottom
  R.ExpectAgree("end key");

  // A click on the sign of the last group, now at the bottom, opens it.
  const QRect Last = R.View().visualRect(R.View().currentIndex());
  const QPoint Sign(R.View().indentation() / 2, Last.center().y());
  for (QEvent::Type E : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent M(E, QPointF(Sign), QPointF(R.View().viewport()->mapToGlobal(Sign)), Qt::LeftButton,
                  E == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(R.View().viewport(), &M);
  }
  EXPECT_TRUE(R.Tree.Expanded(T.Child({}, kGroups - 1)));
  R.ExpectAgree("expanded with the mouse");

  R.Window->resize(300, 250);
  QApplication::processEvents();
  R.ExpectAgree("resized");

  // Dragging our bar's thumb half way down scrolls the tree there.
  R.Tree.Scroll.SetPosition(R.Tree.Scroll.Max() / 2);
  EXPECT_EQ(R.Own().value(), R.Tree.Scroll.Max() / 2);
  R.ExpectAgree("bar moved");

  R.Tree.FullCollapse();
  EXPECT_EQ(R.Own().maximum(), kGroups * R.Tree.ItemHeight() - R.View().viewport()->height());
  R.ExpectAgree("all collapsed");
}

}  // namespace
}  // namespace palimpa
