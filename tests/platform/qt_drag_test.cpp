/*
 * Sends press, move and release events to one widget and checks, through a shared log, which
 * callbacks two controls get, in what order and with which coordinates. Both hosts share one drag
 * manager and one parent window, so a drag begun in a can end on b. The events all go to a's
 * widget, even with the pointer over b, as Qt delivers them while a button is held.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/qt_control_host.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

std::vector<std::string> Log;

class TDragPeer : public TControl {
 public:
  explicit TDragPeer(std::string AName) : Name(std::move(AName)) {}
  std::string Name;
  // A press makes Dragging() true at once, yet a release after a tiny move still ends as a click
  // with no drag callbacks.
  void MouseDown(TMouseButton, TShiftState, int, int) override { Host()->BeginDrag(false); }
  void MouseUp(TMouseButton, TShiftState, int, int) override { Log.push_back(Name + " up"); }
  void Click() override { Log.push_back(Name + " click"); }
  void DragOver(TControl* ASource, int X, int Y, TDragState AState, bool& AAccept) override {
    // Only the entry is logged, so further moves over the target would not change the expected
    // log. The cast holds because both controls here are TDragPeer.
    if (AState == dsDragEnter) Log.push_back(Name + " enter from " + static_cast<TDragPeer*>(ASource)->Name);
    (void)X;
    (void)Y;
    AAccept = true;
  }
  void DragDrop(TControl*, int X, int Y) override {
    Log.push_back(Name + " drop " + std::to_string(X) + "," + std::to_string(Y));
  }
  void EndDrag(TControl* ATarget, int, int) override {
    Log.push_back(Name + " end " + (ATarget ? static_cast<TDragPeer*>(ATarget)->Name : "none"));
  }
};

TEST(QtDrag, DragsBetweenControlsOfAWindowAndClicksWithoutMoving) {
  test::TestApplication();
  Log.clear();
  TDragManager Drag;
  QWidget Window;
  Window.setGeometry(100, 100, 200, 100);
  TDragPeer A("a"), B("b");
  TQtControlHost HostA(A, &Window, &Drag), HostB(B, &Window, &Drag);
  HostA.SetBounds({0, 0, 100, 100});
  HostB.SetBounds({100, 0, 200, 100});
  Window.show();
  QWidget* WA = HostA.Widget();
  auto Send = [&](QEvent::Type T, QPoint Local, QPoint Global, Qt::MouseButtons Held) {
    QMouseEvent E(T, QPointF(Local), QPointF(Global), Qt::LeftButton, Held, Qt::NoModifier);
    QApplication::sendEvent(WA, &E);
  };
  // Both points are in a's coordinates: b starts at x = 100, so (150, 40) is (50, 40) inside b.
  const QPoint Press(10, 10), OverB(150, 40);
  Send(QEvent::MouseButtonPress, Press, WA->mapToGlobal(Press), Qt::LeftButton);
  EXPECT_TRUE(HostA.Dragging());
  Send(QEvent::MouseMove, OverB, WA->mapToGlobal(OverB), Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, OverB, WA->mapToGlobal(OverB), Qt::NoButton);
  EXPECT_FALSE(HostA.Dragging());
  // The drop reaches b in its own coordinates; a gets its release but no click.
  EXPECT_EQ(Log, (std::vector<std::string>{"b enter from a", "b drop 50,40", "a end b", "a up"}));

  Log.clear();
  Send(QEvent::MouseButtonPress, Press, WA->mapToGlobal(Press), Qt::LeftButton);
  Send(QEvent::MouseMove, Press + QPoint(2, 1), WA->mapToGlobal(Press + QPoint(2, 1)), Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, Press, WA->mapToGlobal(Press), Qt::NoButton);
  EXPECT_EQ(Log, (std::vector<std::string>{"a up", "a click"}));
}

}  // namespace
}  // namespace palimpa
