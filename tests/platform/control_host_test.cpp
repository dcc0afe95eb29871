/*
 * Feeds hand-made Qt events to the widget of a TQtControlHost and checks which handlers of the
 * control run, in what order and with what arguments. TLogControl is that control: its handlers
 * append a line of text to Log, so a test compares a whole sequence at once. The fixture's helpers
 * deliver events synchronously, so the log is complete when they return. The last test turns to
 * layout instead: scroll bars that take client width, a child host aligned beside them, and a
 * parent destroyed before its child.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_control_host.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

// The letters come in a fixed order, so a double click with the left button reads "l2". A state
// with none of these flags gives an empty text, which is why the right press is expected as "down
// 1  10,12" with two blanks.
std::string ShiftText(TShiftState S) {
  std::string R;
  if (S & ssShift) R += "S";
  if (S & ssCtrl) R += "C";
  if (S & ssAlt) R += "A";
  if (S & ssLeft) R += "l";
  if (S & ssDouble) R += "2";
  if (S & ssTriple) R += "3";
  return R;
}

// Logs the handler calls it receives; paints itself red.
class TLogControl : public TControl {
 public:
  std::vector<std::string> Log;
  // Fills the whole client area rather than the rectangle asked for, so that a test may look at
  // any corner of the picture.
  void Paint(TCanvas& C, const TRect&) override {
    C.FillRect({0, 0, Host()->ClientWidth(), Host()->ClientHeight()}, clRed);
    Log.push_back("paint");
  }
  void Resize() override { Log.push_back("resize " + std::to_string(Host()->ClientWidth())); }
  void KeyDown(uint16_t& AKey, TShiftState S) override {
    Log.push_back("key " + std::to_string(AKey) + " " + ShiftText(S));
    // AKey is a reference: setting it to 0 tells the host that the key was used, and no character
    // follows. The key test therefore expects "key 66 " without "char b".
    if (AKey == 'B') AKey = 0;  // as a command would
  }
  void UTF8KeyPress(std::string& AChar) override { Log.push_back("char " + AChar); }
  bool WantsKey(uint16_t AKey, TShiftState) override { return AKey == VK_TAB; }
  void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
    Log.push_back("down " + std::to_string(B) + " " + ShiftText(S) + " " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseUp(TMouseButton B, TShiftState, int, int) override { Log.push_back("up " + std::to_string(B)); }
  void Click() override { Log.push_back("click"); }
  void DblClick() override { Log.push_back("dblclick"); }
  void TripleClick() override { Log.push_back("tripleclick"); }
  bool ImeComposition(const std::u16string& AText, bool AIsResult) override {
    Log.push_back(std::string("ime ") + (AIsResult ? "result " : "compose ") +
                  QString::fromStdU16String(AText).toStdString());
    return false;  // results are to be typed
  }
  bool MouseWheel(TShiftState, int D, int, int) override {
    Log.push_back("wheel " + std::to_string(D));
    return true;
  }
};

// Builds a fresh host of 100 x 50 pixels around the logging control for each test.
class QtControlHost : public testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is made, so this comes before the
    // host.
    test::TestApplication();
    Host = std::make_unique<TQtControlHost>(Ctl, nullptr, &Drag);
    Host->Widget()->resize(100, 50);
    // Creating and resizing the host may already have logged calls; the tests compare the whole
    // log and need it empty.
    Ctl.Log.clear();
  }
  void Send(QEvent&& E) { QApplication::sendEvent(Host->Widget(), &E); }
  // B is the button that changed and Held the buttons down after the event, so a release of the
  // last button passes Qt::NoButton as Held.
  void Mouse(QEvent::Type T, Qt::MouseButton B, Qt::MouseButtons Held, QPoint P) {
    Send(QMouseEvent(T, QPointF(P), Host->Widget()->mapToGlobal(QPointF(P)), B, Held, Qt::NoModifier));
  }
  void Key(int AKey, Qt::KeyboardModifiers M, quint32 AScan, const QString& AText) {
    Send(QKeyEvent(QEvent::KeyPress, AKey, M, AScan, 0, 0, AText));
  }
  // Ctl and Drag are declared before Host because the host is given references to both; members
  // are destroyed in reverse order, so the host goes first.
  TLogControl Ctl;
  TDragManager Drag;
  std::unique_ptr<TQtControlHost> Host;
};

// Qt sends the second press as MouseButtonDblClick and the third as a plain press, so the triple
// click is the host's own finding. The left button gives "click" after each release; the right
// one, released outside the widget, gives none.
TEST_F(QtControlHost, ClicksDoubleAndTripleClicksInOrder) {
  const QPoint P(10, 12);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, P);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P);
  Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, P);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, P);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, P);
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, P);
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(200, 200));
  EXPECT_EQ(Ctl.Log,
            (std::vector<std::string>{"down 0 l 10,12", "up 0", "click", "down 0 l2 10,12", "dblclick", "up 0", "click",
                                      "down 0 l3 10,12", "tripleclick", "up 0", "click", "down 1  10,12", "up 1"}));
  EXPECT_EQ(Host->CursorPos(), (TPixelPoint{200, 200}));
}

// The scan codes are X11 key codes: 38 is A, 54 is C, 56 is B, 23 is Tab and 26 is E. Ctrl with
// Cyrillic 0x0421 must still arrive as 67, the Latin C, and the euro sign as key 69 followed by
// its character.
TEST_F(QtControlHost, KeysBecomeVirtualKeysAndTypedCharacters) {
  Key(Qt::Key_A, Qt::NoModifier, 38, "a");
  Key(0x0421, Qt::ControlModifier, 54, QString(QChar(0x0441)));  // Ctrl+C, Cyrillic layout
  Key(Qt::Key_B, Qt::NoModifier, 56, "b");                       // handled: not typed
  Key(Qt::Key_Tab, Qt::NoModifier, 23, "\t");                    // wanted, not a focus move
  Key(0x20AC, Qt::NoModifier, 26, QString(QChar(0x20AC)));       // AltGr+E
  EXPECT_EQ(Ctl.Log, (std::vector<std::string>{"key 65 ", "char a", "key 67 C", "key 66 ", "key 9 ", "key 69 ",
                                               "char \xE2\x82\xAC"}));
}

// ImeComposition returns false, so the committed text is typed after it is reported: two
// characters give two "char" lines.
TEST_F(QtControlHost, InputMethodCompositionAndResult) {
  Send(QInputMethodEvent(QString::fromUtf16(u"\u304B"), {}));
  QInputMethodEvent Done;
  Done.setCommitString(QString::fromUtf16(u"\u6F22\u5B57"));
  Send(std::move(Done));
  EXPECT_EQ(Ctl.Log, (std::vector<std::string>{"ime compose \xE3\x81\x8B", "ime result \xE6\xBC\xA2\xE5\xAD\x97",
                                               "char \xE6\xBC\xA2", "char \xE5\xAD\x97"}));
}

TEST_F(QtControlHost, WheelGathersNotchesAndPaintCopiesThePicture) {
  const QPointF P(5, 5), G = Host->Widget()->mapToGlobal(P);
  // A notch is 120 units. The first two events of 60 make one call with 120; the third leaves 60
  // waiting and logs nothing.
  for (int i = 0; i < 3; ++i)
    Send(QWheelEvent(P, G, QPoint(), QPoint(0, 60), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
  EXPECT_EQ(Ctl.Log, (std::vector<std::string>{"wheel 120"}));

  QImage Shot = Host->Widget()->grab().toImage();
  // The mask drops the alpha byte, leaving plain RGB to compare.
  EXPECT_EQ(Shot.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Shot.pixel(99, 49) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Ctl.Log.back(), "paint");
}

TEST_F(QtControlHost, PlatformBarsNarrowTheClientAndChildrenAlign) {
  TPlatformScrollBar& V = Host->ScrollBar(sbVertical);
  EXPECT_FALSE(V.Visible());
  // With range 0 to 99 and page 20, the last position is 99 - 20 + 1 = 80, so the 95 asked for
  // becomes 80.
  V.SetScrollInfo({0, 99, 20, 95});
  EXPECT_TRUE(V.Visible());
  EXPECT_EQ(V.ScrollInfo().Pos, 80);
  const int T = V.Thickness();
  EXPECT_GT(T, 0);
  EXPECT_EQ(Host->ClientWidth(), 100 - T);

  std::vector<std::pair<TScrollCode, int>> Got;
  V.OnScroll = [&](TScrollCode C, int Pos) { Got.push_back({C, Pos}); };
  auto* Bar = static_cast<TQtScrollBar&>(V).Widget();
  // One page back from 80 is 80 - 20 = 60; the next action goes to the minimum, 0.
  Bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  Bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(Got, (std::vector<std::pair<TScrollCode, int>>{{scrPageUp, 60}, {scrTop, 0}}));

  TLogControl Child;
  std::unique_ptr<TControlHost> ChildHost = Host->CreateChildHost(Child);
  ChildHost->SetBounds({0, 0, 14, 10});
  ChildHost->SetAlign(alRight);
  // Right alignment keeps the width of 14, takes the full height of 50 and ends where the vertical
  // bar begins.
  EXPECT_EQ(ChildHost->BoundsRect(), (TRect{100 - T - 14, 0, 100 - T, 50}));

  V.SetScrollInfo({0, 99, 100, 0});  // everything fits: the bar goes away
  EXPECT_FALSE(V.Visible());
  EXPECT_EQ(Host->ClientWidth(), 100);
  // The child has moved to the freed edge, 100 - 14 = 86, without a new SetAlign call.
  EXPECT_EQ(ChildHost->BoundsRect(), (TRect{86, 0, 100, 50}));

  // The parent going first leaves the child host harmless.
  Host.reset();
  ChildHost->Invalidate();
  EXPECT_EQ(ChildHost->ClientWidth(), 0);
}

}  // namespace
}  // namespace palimpa
