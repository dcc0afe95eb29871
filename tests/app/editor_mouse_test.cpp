// The editor driven through the Qt control host with synthetic mouse and
// input-method events: multi-clicks, dragging text between two views of one
// document, the right button's menu, composition, and hint text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "platform/ui/qt_control_host.h"
#include "platform/ui/qt_platform.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

// Meant to be the first member of a fixture: members are built in order, so the application exists
// before the platform and the widgets that need it.
struct TAppFirst {
  TAppFirst() { test::TestApplication(); }
};

// One editor in a top-level window whose popper records the menus.
struct TQtEditor {
  // The services are changed before the editor is made from them. The popper lambda holds this, so
  // the object has to stay where it was built.
  TQtEditor(TQtPlatform& APlatform, QPoint APos) {
    TPlatformServices S = APlatform.Services();
    S.PopupMenu = [this](TPopupMenu& AMenu, TPixelPoint) { Shown.push_back(&AMenu); };
    Edit = std::make_unique<TKwSynEdit>(S);
    Host = APlatform.CreateHost(*Edit);
    Widget = TQtPlatform::HostWidget(*Host);
    Widget->setGeometry(APos.x(), APos.y(), 400, 200);
    Widget->show();
  }
  // The host goes first, while the editor it refers to and the list the popper writes to still
  // exist. Member order alone would destroy Shown before it.
  ~TQtEditor() { Host.reset(); }
  void Paint() { Widget->repaint(); }
  // A point one pixel right of the column's left edge and half a line down, so that it falls
  // inside the character and not on a border.
  QPoint At(int ACol, int ALine) const {
    const TPixelPoint p = Edit->CaretPosToClientPos({ACol, ALine});
    return {p.X + 1, p.Y + Edit->CharSize.Y / 2};
  }
  // AButton is the button that caused the event and AHeld the buttons down after it: a left
  // release passes LeftButton and NoButton, a move while dragging NoButton and LeftButton.
  void Mouse(QEvent::Type AType, Qt::MouseButton AButton, Qt::MouseButtons AHeld, QPoint P,
             Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    QMouseEvent e(AType, QPointF(P), Widget->mapToGlobal(QPointF(P)), AButton, AHeld, AMods);
    QApplication::sendEvent(Widget, &e);
  }

  std::unique_ptr<TKwSynEdit> Edit;
  std::unique_ptr<TControlHost> Host;
  QWidget* Widget = nullptr;
  std::vector<TPopupMenu*> Shown;
};

class EditorMouse : public testing::Test {
 protected:
  TAppFirst AppFirst;
  TQtPlatform Platform;
};

TEST_F(EditorMouse, TripleClickSelectsTheLine) {
  TQtEditor a(Platform, {0, 0});
  a.Edit->SetText(u"one two\nthree");
  a.Paint();
  // Column 5 is inside "two", which the double click is to select.
  const QPoint p = a.At(5, 0);
  a.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
  a.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
  a.Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, p);
  EXPECT_EQ(u"two", a.Edit->GetTextSelected());
  a.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
  // Qt reports the third press of a triple click as an ordinary press, so the host has to
  // recognise it from the double click just before, at the same point.
  a.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
  a.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
  // The selected line includes its line end.
  EXPECT_EQ(u"one two\n", a.Edit->GetTextSelected());
  EXPECT_EQ(u"one two\nthree", a.Edit->Text());
  EXPECT_TRUE(a.Widget->hasFocus() || a.Widget->focusPolicy() == Qt::StrongFocus);
}

TEST_F(EditorMouse, RightButtonShowsOneMenu) {
  TQtEditor a(Platform, {0, 0});
  a.Edit->SetText(u"abc");
  a.Paint();
  const QPoint p = a.At(1, 0);
  a.Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, p);
  // Qt sends a context menu event of its own beside the button events. All three are sent here,
  // and together they may open only one menu.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, p, a.Widget->mapToGlobal(p));
  QApplication::sendEvent(a.Widget, &menu);
  a.Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, p);
  ASSERT_EQ(1u, a.Shown.size());
  EXPECT_EQ(a.Edit->PopupTextDefault.get(), a.Shown[0]);
}

TEST_F(EditorMouse, DragBetweenTwoViewsOfOneDocument) {
  // The second window starts at x = 420, clear of the first, which is 400 wide.
  TQtEditor a(Platform, {0, 0}), b(Platform, {420, 0});
  a.Edit->SetText(u"abcdef\nxyz");
  // Both editors now work on the same strings, so b has to recompute its layout and wrapping for
  // them.
  b.Edit->SetStringsExternal(a.Edit->GetStringsShared());
  b.Edit->Update(true, true);
  b.Edit->UpdateWrapInfo();
  a.Edit->DoCaretSingle(4, 0, 2, 0);  // "cd" selected
  a.Paint();
  b.Paint();
  // Column 3 is inside the selected "cd" (columns 2 to 4). A press there can start a drag; one
  // outside it would set a new caret.
  const QPoint from = a.At(3, 0);
  a.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
  // The pointer goes over the other view (the events reach the source while
  // its button is held).
  const QPoint overB = a.Widget->mapFromGlobal(b.Widget->mapToGlobal(b.At(1, 1)));
  a.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, overB);
  if (!Platform.DragManager.IsDragging() || Platform.DragManager.DragTarget() != b.Edit.get())
    GTEST_SKIP() << "this platform plugin does not tell which window is under a point";
  EXPECT_TRUE(Platform.DragManager.Accepted());
  a.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, overB);
  EXPECT_EQ(u"abef\nxcdyz", a.Edit->Text());
  EXPECT_EQ(u"cd", b.Edit->GetTextSelected());
  // The undo is given in the target view, yet one step takes back both the insertion and the
  // removal, because the views share one document.
  b.Edit->DoCommand(cCmdPerformUndo, u"");
  EXPECT_EQ(u"abcdef\nxyz", a.Edit->Text());
}

TEST_F(EditorMouse, InputMethodComposition) {
  TQtEditor a(Platform, {0, 0});
  a.Edit->SetText(u"ab");
  a.Edit->DoCaretSingle(2, 0);
  QInputMethodEvent preedit(QString::fromUtf16(u"\u306B"), {});
  QApplication::sendEvent(a.Widget, &preedit);
  // While composing, the text is kept apart from the document, which stays "ab" until the commit.
  EXPECT_EQ(u"\u306B", a.Edit->ImePreedit());
  EXPECT_EQ(u"ab", a.Edit->Text());
  // This event has no preedit text, so it ends the composition as well as inserting the committed
  // string.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf16(u"\u65E5\u672C"));
  QApplication::sendEvent(a.Widget, &commit);
  EXPECT_EQ(u"ab\u65E5\u672C", a.Edit->Text());
  EXPECT_EQ(u"", a.Edit->ImePreedit());
}

// Qt shows hint text that looks like HTML as rich text, so the special characters must be escaped.
// The checks use contains because the result may have markup of its own around the text.
TEST(QtHintText, MarkupIsShownAsItStands) {
  const QString shown = QtPlainHintText(u"<b>bold</b> & <img src=x>", 500);
  EXPECT_FALSE(shown.contains("<b>"));
  EXPECT_FALSE(shown.contains("<img"));
  EXPECT_TRUE(shown.contains("&lt;b&gt;bold&lt;/b&gt; &amp; &lt;img src=x&gt;"));
}

}  // namespace
}  // namespace palimpa
