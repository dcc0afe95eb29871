// The minimal hotkey dialog that answers dlg_hotkey until the window has
// its own: keys typed into it by a script while it waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

#include "plugins/host/api_hotkeys.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

struct TKey {
  int Key;
  Qt::KeyboardModifiers Modifiers;
};

// What the dialog answers to the keys, typed in order; the dialog is
// cancelled when it is still up after them.
std::optional<std::string> Capture(std::vector<TKey> AKeys, std::string* ATitle = nullptr) {
  QTimer::singleShot(0, [AKeys, ATitle] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    if (ATitle) *ATitle = dialog->windowTitle().toStdString();
    for (const TKey& k : AKeys) {
      QKeyEvent press(QEvent::KeyPress, k.Key, k.Modifiers);
      QApplication::sendEvent(dialog, &press);
      if (!dialog->isVisible()) return;
    }
    static_cast<QDialog*>(dialog)->reject();
  });
  return MinimalHotkeyDialogs().KeyInput("Press for test");
}

TEST(HotkeyCapture, TakesTheFirstKeyWithItsModifiers) {
  test::TestApplication();
  std::string title;
  // Ctrl alone waits; Ctrl+K is taken.
  EXPECT_EQ(Capture({{Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_K, Qt::ControlModifier}}, &title), "Ctrl+K");
  EXPECT_EQ(title, "Press for test");
  EXPECT_EQ(Capture({{Qt::Key_Tab, Qt::NoModifier}}), "Tab");
  EXPECT_EQ(Capture({{Qt::Key_F5, Qt::ShiftModifier | Qt::AltModifier}}), "Shift+Alt+F5");
  EXPECT_EQ(Capture({{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_K, Qt::NoModifier}}), std::nullopt);
  EXPECT_EQ(Capture({{Qt::Key_Shift, Qt::ShiftModifier}}), std::nullopt);
}

}  // namespace
}  // namespace palimpa
