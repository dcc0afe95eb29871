// The editor driven through the Qt control host with synthetic key events:
// typed text, editing keys and the clipboard keys reach the commands, and a
// copied column block travels through the desktop clipboard with its marker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QWidget>
#include <memory>

#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "platform/ui/qt_platform.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

class EditorKeys : public testing::Test {
 protected:
  void SetUp() override {
    Host = Platform.CreateHost(Edit);
    Widget = TQtPlatform::HostWidget(*Host);
    Widget->resize(400, 200);
    Edit.SetText(u"");
    Edit.GetStrings().DefaultLineEnd = cEndUnix;  // copies end lines with LF
  }
  void TearDown() override { Host.reset(); }

  // A key as X11 sends it: Qt key, modifiers, xkb key code, text.
  void Key(int AKey, Qt::KeyboardModifiers AMods, quint32 AScan, const QString& AText = {}) {
    QKeyEvent press(QEvent::KeyPress, AKey, AMods, AScan, 0, 0, AText);
    QApplication::sendEvent(Widget, &press);
  }
  void Type(const QString& AText) {
    for (QChar c : AText) Key(0, Qt::NoModifier, 0, QString(c));
  }

  // The application exists before the platform and the editor.
  struct TAppFirst {
    TAppFirst() { test::TestApplication(); }
  } AppFirst;
  TQtPlatform Platform;
  TKwSynEdit Edit{Platform.Services()};
  std::unique_ptr<TControlHost> Host;
  QWidget* Widget = nullptr;
};

// xkb key codes of the keys used.
constexpr quint32 kBack = 22, kTab = 23, kReturn = 36, kDelete = 119, kC = 54, kV = 55, kX = 53, kInsert = 118;

TEST_F(EditorKeys, TypingAndEditingKeys) {
  Type("ab  cd");
  Key(Qt::Key_Backspace, Qt::ControlModifier, kBack);  // the word "cd"
  Key(Qt::Key_Backspace, Qt::NoModifier, kBack);
  Key(Qt::Key_Return, Qt::NoModifier, kReturn);
  Key(Qt::Key_Tab, Qt::NoModifier, kTab, "\t");
  Type(QString::fromUtf16(u"\u00E9x"));
  Key(Qt::Key_Backspace, Qt::NoModifier, kBack, "\b");  // its text is not typed
  EXPECT_EQ(Edit.Text(), u"ab \n\t\u00E9");
  // Alt and Ctrl with a letter type nothing.
  Key(Qt::Key_Q, Qt::AltModifier, 24, "q");
  Key(Qt::Key_Q, Qt::ControlModifier, 24, "q");
  EXPECT_EQ(Edit.Text(), u"ab \n\t\u00E9");
  EXPECT_EQ(Edit.RepeatCmdCode, cCmdDeleteCharLeftBackspace);
}

TEST_F(EditorKeys, ClipboardKeys) {
  Type("one");
  Key(Qt::Key_C, Qt::ControlModifier, kC);  // the caret's line
  EXPECT_EQ(QApplication::clipboard()->text(), QString("one\n"));
  Key(Qt::Key_V, Qt::ControlModifier, kV);
  Key(Qt::Key_Insert, Qt::ShiftModifier, kInsert);
  EXPECT_EQ(Edit.Text(), u"oneone\none\n");
  // Cut of a selection; Shift+Del cuts too.
  Edit.Carets.Items(0)->EndX = 0;
  Edit.Carets.Items(0)->EndY = 1;
  Key(Qt::Key_X, Qt::ControlModifier, kX);
  EXPECT_EQ(QApplication::clipboard()->text(), QString("one\n"));
  EXPECT_EQ(Edit.Text(), u"oneone\n");
  Key(Qt::Key_Delete, Qt::NoModifier, kDelete);  // nothing right of the caret
  EXPECT_EQ(Edit.Text(), u"oneone\n");
}

TEST_F(EditorKeys, ColumnBlockThroughTheDesktopClipboard) {
  const QString marker = QString::fromLatin1(cClipboardBlockFormat.data(), int(cClipboardBlockFormat.size()));
  Edit.SetText(u"abcd\nefgh\nijkl");
  Edit.GetStrings().DefaultLineEnd = cEndUnix;
  Edit.SelRect = {1, 0, 3, 1};
  Key(Qt::Key_C, Qt::ControlModifier, kC);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->hasFormat(marker));
  EXPECT_EQ(data->data(marker), QByteArray("\x00\x10\x00\x00", 4));
  EXPECT_EQ(data->text(), QString("bc\nfg\n"));

  // Pasting it inserts a rectangle, at the caret's column on each line.
  Edit.SelRect = {};
  Edit.DoCaretSingle(4, 1);
  Key(Qt::Key_V, Qt::ControlModifier, kV);
  EXPECT_EQ(Edit.Text(), u"abcd\nefghbc\nijklfg\n");

  // A plain copy replaces the marker.
  Key(Qt::Key_C, Qt::ControlModifier, kC);
  EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(marker));
}

}  // namespace
}  // namespace palimpa
