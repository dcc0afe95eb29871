// The message box: flag values to buttons, icons and the Esc answer; line
// breaks of message texts; the scripted responder; the Qt box itself.
#include "platform/base/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/qt_message_box.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

// One table row: a flag value and what the three query functions must make of it.
struct TFlagsCase {
  int Flags;
  std::vector<int> Buttons;
  TMessageIcon Icon;
  int Escape;
};

class MessageBoxFlags : public ::testing::TestWithParam<TFlagsCase> {};

TEST_P(MessageBoxFlags, GiveButtonsIconAndEscapeAnswer) {
  const TFlagsCase& c = GetParam();
  // The flag value is a sum of two choices. For example, 35 is 32 + 3, where 32 selects the
  // question icon and 3 the Yes, No and Cancel buttons; 36 keeps the icon and changes the buttons.
  EXPECT_EQ(MessageBoxButtons(c.Flags), c.Buttons) << c.Flags;
  EXPECT_EQ(MessageBoxIcon(c.Flags), c.Icon) << c.Flags;
  // Esc answers Cancel where that button exists. Otherwise it gives the last button of the row: No
  // for 36, and OK for a box that has only OK.
  EXPECT_EQ(MessageBoxEscapeResult(c.Flags), c.Escape) << c.Flags;
}

// The flag values the program's messages use.
INSTANTIATE_TEST_SUITE_P(Table, MessageBoxFlags,
                         ::testing::Values(TFlagsCase{0, {cIdOk}, TMessageIcon::None, cIdOk},
                                           TFlagsCase{16, {cIdOk}, TMessageIcon::Error, cIdOk},
                                           TFlagsCase{33, {cIdOk, cIdCancel}, TMessageIcon::Question, cIdCancel},
                                           TFlagsCase{
                                               35, {cIdYes, cIdNo, cIdCancel}, TMessageIcon::Question, cIdCancel},
                                           TFlagsCase{36, {cIdYes, cIdNo}, TMessageIcon::Question, cIdNo},
                                           TFlagsCase{48, {cIdOk}, TMessageIcon::Warning, cIdOk},
                                           TFlagsCase{49, {cIdOk, cIdCancel}, TMessageIcon::Warning, cIdCancel},
                                           TFlagsCase{64, {cIdOk}, TMessageIcon::Information, cIdOk}));

TEST(MessageBox, CarriageReturnsBecomeLineBreaks) {
  // Two carriage returns in a row stay two breaks, so the blank line between the paragraphs
  // survives.
  EXPECT_EQ(MessageBoxDisplayText("Tab is modified:\ra.txt\r\rSave it first?"),
            "Tab is modified:\na.txt\n\nSave it first?");
  // A CR LF pair counts as one break, not two. A lone LF passes through, and a CR at the very end
  // still becomes a break.
  EXPECT_EQ(MessageBoxDisplayText("a\r\nb\nc\r"), "a\nb\nc\n");
}

TEST(MessageBox, ScriptedResponderAnswersInOrderThenAsEsc) {
  TScriptedMessageBox box;
  // Only one answer is queued, so the second Show finds the list used up and falls back to the Esc
  // answer for flags 35, which is Cancel.
  box.Answers = {cIdYes};
  EXPECT_EQ(box.Show("Palimpa", "q1", 35), cIdYes);
  EXPECT_EQ(box.Show("Palimpa", "q2", 35), cIdCancel);
  // Must stop the test on failure, because the next line indexes the second entry.
  ASSERT_EQ(box.Shown.size(), 2u);
  EXPECT_EQ(box.Shown[1].Text, "q2");
}

TEST(QtMessageBox, ShowsTheTextOnLinesWithTheGivenCaptionsAndReturnsThePressedButton) {
  // Qt needs an application object before the first widget is made.
  test::TestApplication();
  TQtMessageBox box;
  // Captions are looked up by result id, so the click below can find the No button by its text.
  box.ButtonCaption = [](int r) { return r == cIdNo ? std::string("Nein") : std::string("Ja"); };
  std::string seenText, seenCaption;
  QStringList seenButtons;
  // Show does not return until the box is answered, so the timer is queued first and fires inside
  // the box's own event loop.
  QTimer::singleShot(0, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    seenText = shown->text().toStdString();
    seenCaption = shown->windowTitle().toStdString();
    for (QAbstractButton* b : shown->buttons()) seenButtons << b->text();
    // Clicking comes last because it ends the box; the texts were copied into locals beforehand
    // for the checks after Show.
    for (QAbstractButton* b : shown->buttons())
      if (b->text() == "Nein") b->click();
  });
  EXPECT_EQ(box.Show("Palimpa", "Reload it?\rfile.txt", cMbYesNo | cMbIconQuestion), cIdNo);
  EXPECT_EQ(seenText, "Reload it?\nfile.txt");
  EXPECT_EQ(seenCaption, "Palimpa");
  EXPECT_TRUE(seenButtons.contains("Ja") && seenButtons.contains("Nein"));
}

}  // namespace
}  // namespace palimpa
