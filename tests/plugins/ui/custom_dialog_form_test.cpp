// The custom dialog on the offscreen platform: built from descriptions,
// pressed and typed into by a script while it is up, and the result it
// hands back. A sample dialog is also drawn to custom_dialog_sample.png in
// the test's working folder, to be looked at.
#include "plugins/host/custom_dialog_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "plugins/host/custom_dialog_shown.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

// Builds one line of a description: the properties joined by \x01 and closed by a newline. Calls
// can therefore be chained with +, and each one that names a single type adds a single control.
std::string Line(std::initializer_list<const char*> AProps) {
  std::string r;
  for (const char* p : AProps) r += (r.empty() ? "" : "\x01") + std::string(p);
  return r + "\n";
}

// Holding the application as a member makes sure it exists before a test body creates a widget.
// Run gives each script a live dialog to act on.
class CustomDialogForm : public ::testing::Test {
 protected:
  QApplication& App = test::TestApplication();

  // Runs the dialog; AScript acts on it once it is up, with its controls in
  // creation order.
  TCustomDialogRun Run(const std::string& AText, const std::function<void(QDialog&, QList<QWidget*>)>& AScript,
                       int AFocused = -1) {
    // The locals captured by reference stay valid because DoDialogCustom does not return until the
    // dialog is closed. A failed ASSERT inside the lambda leaves only the lambda, so ran is what
    // tells the test that the script was reached.
    bool ran = false;
    // Queued before the dialog exists, the timer fires once the dialog's own event loop runs.
    // Queued after the blocking call, it would come too late to press anything.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ShownWhileUp = IsDialogCustomShown();
      ran = true;
      // Only direct children are taken, so the inner widgets of a group or drop-down do not shift
      // the indices: c[4] is the fifth control described.
      AScript(*dialog, dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
      // A script that closes nothing leaves the dialog to Escape.
      if (dialog->isVisible()) dialog->done(cCustomDialogCancel);
    });
    TCustomDialogRun r = DoDialogCustom("Sample", 300, 200, AText, AFocused);
    EXPECT_TRUE(ran);
    return r;
  }

  // Sends the key straight to the widget, handled before the call returns, without going through
  // the window system.
  static void Press(QWidget* AWidget, int AKey) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
  }

  bool ShownWhileUp = false;
};

TEST_F(CustomDialogForm, ButtonPressReturnsItsIndexAndEveryState) {
  // Indices follow the order here: check 0, edit 1, First 2, listbox 3, Second 4, memo 5,
  // checkgroup 6, listview 7, spinedit 8, combo_ro 9, label 10. In the list view, tabs part the
  // header from the rows and \r parts the cells.
  const std::string text = Line({"type=check", "cap=&Name", "val=?"}) + Line({"type=edit", "val=one", "props=1"}) +
                           Line({"type=button", "cap=First"}) + Line({"type=listbox", "items=a\t\tb", "val=0"}) +
                           Line({"type=button", "cap=Second"}) + Line({"type=memo", "val=x\ty"}) +
                           Line({"type=checkgroup", "items=p\tq\tr", "val=1,0,1"}) +
                           Line({"type=listview", "items=Name=L120\rSize=R60\ta\r1\tb\r2", "val=1"}) +
                           Line({"type=spinedit", "props=0,50,5", "val=77"}) + Line({"type=combo_ro", "items=u\tv"}) +
                           Line({"type=label", "cap=plain"});
  const TCustomDialogRun r = Run(text, [](QDialog&, QList<QWidget*> c) {
    ASSERT_EQ(c.size(), 11);
    // A greyed box, a read-only monospaced bordered edit.
    EXPECT_EQ(static_cast<QCheckBox*>(c[0])->checkState(), Qt::PartiallyChecked);
    auto* edit = static_cast<QLineEdit*>(c[1]);
    // One flag is given, yet all three properties are expected on, as flags left out of props
    // count as set.
    EXPECT_TRUE(edit->isReadOnly() && edit->hasFrame());
    EXPECT_TRUE(edit->font().fixedPitch() || edit->font().families().contains("monospace"));
    // Two columns, left 120 and right 60 pixels, two rows.
    auto* view = static_cast<QTreeWidget*>(c[7]);
    ASSERT_EQ(view->columnCount(), 2);
    EXPECT_EQ(view->columnWidth(0), 120);
    EXPECT_EQ(view->columnWidth(1), 60);
    // The alignment may carry a vertical flag as well, so the right bit is tested instead of
    // comparing the whole value.
    EXPECT_TRUE(Qt::Alignment(view->headerItem()->textAlignment(1)) & Qt::AlignRight);
    EXPECT_EQ(view->topLevelItemCount(), 2);
    static_cast<QPushButton*>(c[4])->click();
  });
  EXPECT_TRUE(ShownWhileUp);
  EXPECT_FALSE(IsDialogCustomShown());
  EXPECT_EQ(r.ButtonIndex, 4);
  // One line per control, then the focus. The spin value 77 is held to its maximum of 50, the
  // drop-down without a val gives -1, and buttons and labels give an empty line.
  EXPECT_EQ(r.State,
            "?\n"
            "one\n"
            "\n"
            "0\n"
            "\n"
            "x\ty\n"
            "1,0,1,\n"
            "1\n"
            "50\n"
            "-1\n"
            "\n"
            "focused=7\n");
}

TEST_F(CustomDialogForm, ControlsThatCloseAndControlsThatDoNot) {
  const struct {
    const char* Name;
    std::string Text;
    std::function<void(QList<QWidget*>)> Script;
    int Index;  // -1: cancelled
  } cases[] = {
      {"an active read-only drop-down closes on a pick",
       Line({"type=edit"}) + Line({"type=combo_ro", "items=a\tb", "val=0", "act=1"}),
       [](QList<QWidget*> c) { static_cast<QComboBox*>(c[1])->setCurrentIndex(1); }, 1},
      {"a drop-down not marked active does not", Line({"type=combo_ro", "items=a\tb"}) + Line({"type=button"}),
       [](QList<QWidget*> c) {
         // Had this pick closed the dialog, the index would be 0; the expected 1 can only come
         // from the button clicked next.
         static_cast<QComboBox*>(c[0])->setCurrentIndex(1);
         static_cast<QPushButton*>(c[1])->click();
       },
       1},
      {"an active radio group never closes", Line({"type=radiogroup", "items=a\tb", "act=1"}) + Line({"type=button"}),
       [](QList<QWidget*> c) {
         // The radio buttons are children of the group, not of the dialog, so they have to be
         // looked up from c[0].
         c[0]->findChildren<QRadioButton*>()[1]->click();
         static_cast<QPushButton*>(c[1])->click();
       },
       1},
      {"an active check box", Line({"type=label"}) + Line({"type=check", "act=1"}),
       [](QList<QWidget*> c) { static_cast<QCheckBox*>(c[1])->click(); }, 1},
      {"Escape in a focused drop-down", Line({"type=combo", "items=a\tb"}) + Line({"type=button", "props=1"}),
       [](QList<QWidget*> c) {
         c[0]->setFocus();
         // Without an active window Qt may report no focus widget; the key then goes to the
         // drop-down itself.
         Press(QApplication::focusWidget() ? QApplication::focusWidget() : c[0], Qt::Key_Escape);
       },
       -1},
  };
  for (const auto& c : cases) {
    const TCustomDialogRun r = Run(c.Text, [&](QDialog&, QList<QWidget*> w) { c.Script(w); });
    EXPECT_EQ(r.ButtonIndex, c.Index) << c.Name;
    // State has to be empty exactly when the dialog was cancelled, so both sides are compared as
    // booleans.
    EXPECT_EQ(r.State.empty(), c.Index < 0) << c.Name;
  }
}

TEST_F(CustomDialogForm, PropertiesApplyInTheirOrder) {
  // "val" before "items" indexes lines that are not there yet.
  const TCustomDialogRun r = Run(Line({"type=listbox", "val=1", "items=a\tb"}) +
                                     Line({"type=listbox", "items=a\tb", "val=1"}) + Line({"type=button"}),
                                 [](QDialog&, QList<QWidget*> c) { static_cast<QPushButton*>(c[2])->click(); });
  EXPECT_EQ(r.State, "-1\n1\n\nfocused=-1\n");
}

TEST_F(CustomDialogForm, FocusAndTheLabelsAccelerator) {
  const std::string text = Line({"type=label", "cap=&Name"}) + Line({"type=edit", "cap=x"}) + Line({"type=button"});
  // 1 is the edit, 0 the label, and 7 lies past the three controls.
  for (const int focused : {1, 0, 7}) {
    const TCustomDialogRun r = Run(
        text,
        [](QDialog&, QList<QWidget*> c) {
          EXPECT_EQ(static_cast<QLabel*>(c[0])->buddy(), c[1]);
          static_cast<QPushButton*>(c[2])->click();
        },
        focused);
    // A label takes no focus and an index past the controls is ignored:
    // then the window's own first focus decides.
    EXPECT_TRUE(r.State.starts_with("\nx\n\nfocused=")) << r.State;
    // For 0 and 7 the test does not pin down which control gets the focus, only that the refused
    // index is not reported back.
    if (focused == 1)
      EXPECT_TRUE(r.State.ends_with("focused=1\n")) << r.State;
    else
      EXPECT_FALSE(r.State.ends_with("focused=0\n") || r.State.ends_with("focused=7\n")) << r.State;
  }
}

TEST_F(CustomDialogForm, SizesBeyondTheScreenAreKeptOnIt) {
  const QSize room = QApplication::primaryScreen()->availableGeometry().size();
  for (const auto& [x, y] : {std::pair{1000000, 1000000}, {-50, 120}}) {
    QSize shown;
    bool ran = false;
    // Run always asks for 300 by 200, so this test queues its own script. The size is read before
    // done closes the dialog.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
          shown = d->size();
          ran = true;
          d->done(cCustomDialogCancel);
        }
    });
    DoDialogCustom("Big", x, y, Line({"type=button"}), -1);
    // Must come before the size checks: an unset QSize is -1 by -1 and would pass both upper
    // limits.
    ASSERT_TRUE(ran);
    EXPECT_LE(shown.width(), room.width()) << x;
    EXPECT_LE(shown.height(), room.height()) << y;
    EXPECT_GE(shown.width(), 1);
    EXPECT_GE(shown.height(), 1);
  }
}

TEST_F(CustomDialogForm, MalformedDescriptionShowsNoDialog) {
  // The first line is valid and the second names cap before its type, so one bad line refuses
  // both. No script is queued, since no dialog should open to need closing.
  EXPECT_THROW(DoDialogCustom("Bad", 100, 100, Line({"type=check"}) + Line({"cap=x", "type=edit"}), -1),
               ECustomDialogDescription);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(IsDialogCustomShown());
}

TEST_F(CustomDialogForm, NaturalHeights) {
  EXPECT_EQ(DoDialogCustomGetControlHeight("button"), 23);
  EXPECT_EQ(DoDialogCustomGetControlHeight("checkbutton"), 23);
  for (const char* type : {"label", "combo", "combo_ro", "edit", "spinedit", "check", "radio"})
    EXPECT_GT(DoDialogCustomGetControlHeight(type), 0) << type;
  // Zero stands for no natural height. Type names are case-sensitive: "button" gives 23, "Button"
  // gives 0.
  for (const char* type : {"listbox", "memo", "Button", ""}) EXPECT_EQ(DoDialogCustomGetControlHeight(type), 0);
}

TEST_F(CustomDialogForm, SampleDialogDrawn) {
  // pos reads left, top, right, bottom, so the edit spans 100 to 290 across.
  const std::string text =
      Line({"type=label", "cap=&Find what:", "pos=8,10,100,0"}) + Line({"type=edit", "val=needle", "pos=100,8,290,0"}) +
      Line({"type=check", "cap=&Case sensitive", "val=1", "pos=8,40,150,0"}) +
      Line({"type=check", "cap=&Whole words", "val=?", "pos=150,40,290,0"}) +
      Line({"type=radiogroup", "cap=Direction", "items=Up\tDown", "val=1", "pos=8,66,140,140"}) +
      Line({"type=listview", "items=Name=L80\rSize=R50\ta.txt\r12\tb.txt\r7", "val=1", "pos=150,66,290,140"}) +
      Line({"type=button", "cap=OK", "props=1", "pos=110,165,200,0"}) +
      Line({"type=button", "cap=Cancel", "pos=205,165,290,0"});
  const TCustomDialogRun r = Run(text, [](QDialog& d, QList<QWidget*> c) {
    // The picture has to be taken before the click below, which closes the dialog.
    EXPECT_TRUE(d.grab().save("custom_dialog_sample.png"));
    static_cast<QPushButton*>(c[6])->click();
  });
  EXPECT_EQ(r.ButtonIndex, 6);
  // The list view whose row was chosen has the focus.
  EXPECT_EQ(r.State, "\nneedle\n1\n?\n1\n1\n\n\nfocused=5\n");
}

}  // namespace
}  // namespace palimpa
