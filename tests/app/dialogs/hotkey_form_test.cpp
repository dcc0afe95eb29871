// The hotkey dialogs as the user drives them: keys captured at the form
// (Esc, Enter and Tab too, modifiers alone ignored), the sequences edited,
// saved to the user's or the lexer's key file, and the single-key dialog.
#include "app/dialogs/hotkey_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "app/settings/app_paths.h"
#include "app/settings/key_files.h"
#include "app/settings/plugin_tables.h"
#include "platform/base/ini_file.h"
#include "platform/base/json_config.h"
#include "tests/app/dialogs/modal_script.h"
#include "tests/app/settings/settings_fixture.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

using test::OnNextModalOf;
using test::SendKey;

// One key press as Qt reports it. A modifier pressed alone comes as a key of its own with its own
// flag set, such as Key_Control with ControlModifier.
struct TPress {
  int Key;
  Qt::KeyboardModifiers Mods = Qt::NoModifier;
};

// Add key 1 with the keys pressed while the form waits, then AThen.
void AddKeyThen(TfmKeys& AForm, std::vector<TPress> AKeys, const std::function<void()>& AThen) {
  // The presses are queued before the click, because the click waits in a nested event loop until
  // a key is captured; the timer fires inside that loop. Sent after the click, they would never be
  // reached.
  QTimer::singleShot(0, [&AForm, AKeys] {
    for (const TPress& p : AKeys) SendKey(AForm.panelPress, p.Key, p.Mods);
  });
  // When click() returns the wait is over, so AThen may press OK or read the captured keys.
  AForm.bAdd1->click();
  if (AThen) AThen();
}

// The key map holds a command with one sequence, one with two sequences (the second of two keys),
// a lexer command and a plug-in command. The fixture's settings folder receives the key files that
// the dialogs write.
class Hotkeys : public test::SettingsTest {
 protected:
  void SetUp() override {
    test::TestApplication();
    SettingsTest::SetUp();
    Keymap.Add(2501, "file: open file", {"Ctrl+O"});
    Keymap.Add(2590, "find, next", {"F3"}, {"Ctrl+K", "N"});
    Keymap.Add(6000, "lexer: C", {});
    // The plug-in tables are global, so they are cleared before they are filled here and again in
    // TearDown.
    AppPluginTables.Clear();
    // This entry gives the command 6400 below its module and method, by which the plug-in dialog
    // finds it.
    AppPluginTables.Commands[0].PluginModule = "mod";
    AppPluginTables.Commands[0].PluginMethod = "run";
    Keymap.Add(6400, "plugin: Run", {});
  }
  void TearDown() override {
    AppPluginTables.Clear();
    SettingsTest::TearDown();
  }
  static void AddKey1(TfmKeys& AForm, std::vector<TPress> AKeys) { AddKeyThen(AForm, std::move(AKeys), nullptr); }
  // Reads a string list from a key file and joins it with blanks: the keys "Ctrl+K" and "N" give
  // "Ctrl+K N". A key that is absent gives "(none)", which keeps it apart from a sequence saved
  // empty, "".
  static std::string Member(const std::string& AFile, const std::string& AKey) {
    TJsonConfig c;
    c.LoadFile(AFile);
    std::string r;
    for (const std::string& s : c.GetStringList(AKey)) r += (r.empty() ? "" : " ") + s;
    return c.Exists(AKey) ? r : "(none)";
  }

  TKwKeymap Keymap;
};

TEST_F(Hotkeys, CaptureTakesTheFirstKeyThatIsNotAModifierAlone) {
  const struct {
    std::vector<TPress> Keys;
    const char* Captured;
  } cases[] = {
      {{{Qt::Key_Escape}}, "Esc"},  // not a Cancel while waiting
      {{{Qt::Key_Return}}, "Enter"},
      {{{Qt::Key_Tab}}, "Tab"},
      {{{Qt::Key_Backtab, Qt::ShiftModifier}}, "Shift+Tab"},
      {{{Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_K, Qt::ControlModifier}}, "Ctrl+K"},
      {{{Qt::Key_Shift, Qt::ShiftModifier},
        {Qt::Key_Alt, Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_F5, Qt::AltModifier | Qt::ShiftModifier}},
       "Shift+Alt+F5"},
  };
  for (const auto& c : cases) {
    // Each case needs a new form, because a captured key is appended to the sequence already
    // there.
    TfmKeys form;
    form.show();
    AddKey1(form, c.Keys);
    EXPECT_EQ(KeyArrayToString(form.Keys1), c.Captured);
    EXPECT_EQ(form.labelKey1->text().toStdString(), std::string("1) ") + c.Captured);
    // Esc and Enter would normally close a dialog; captured as hotkeys they must leave it open.
    EXPECT_TRUE(form.isVisible()) << c.Captured;
    // The two panels take turns: the prompt shows during the wait, the input panel after it.
    EXPECT_FALSE(form.panelPress->isVisible());
    EXPECT_TRUE(form.panelInput->isVisible());
  }
}

TEST_F(Hotkeys, ASequenceTakesThreeKeysThenAddIsDisabled) {
  TfmKeys form;
  form.show();
  for (int key : {Qt::Key_K, Qt::Key_L, Qt::Key_M}) {
    // Checked before each key, so Add has to stay enabled with zero, one and two keys held; only
    // the third disables it.
    EXPECT_TRUE(form.bAdd1->isEnabled());
    AddKey1(form, {{key, Qt::ControlModifier}});
  }
  EXPECT_EQ(form.labelKey1->text().toStdString(), "1) Ctrl+K * Ctrl+L * Ctrl+M");
  EXPECT_FALSE(form.bAdd1->isEnabled());
  // The limit counts for each sequence by itself, so the second one still accepts keys.
  EXPECT_TRUE(form.bAdd2->isEnabled());
  form.bClear1->click();
  EXPECT_EQ(form.labelKey1->text().toStdString(), "1) ");
  EXPECT_TRUE(form.bAdd1->isEnabled());
}

TEST_F(Hotkeys, ClosingTheDialogWhileWaitingEndsTheWait) {
  TfmKeys form;
  form.show();
  // The rejection arrives inside the wait started by the click below. If it did not end that wait,
  // click() would not return and the test would hang.
  QTimer::singleShot(0, [&form] { form.reject(); });
  form.bAdd1->click();
  EXPECT_EQ(KeyArrayLength(form.Keys1), 0);
  EXPECT_FALSE(form.Waiting());
}

TEST_F(Hotkeys, ConfirmedKeysGoToTheKeyMapAndTheUsersFile) {
  std::string caption;
  // Starts as true, so the false expected below also proves that the handler ran.
  bool lexerBox = true;
  OnNextModalOf<TfmKeys>([&](TfmKeys& F) {
    caption = F.windowTitle().toStdString();
    lexerBox = F.chkForLexer->isEnabled();
    // Without this F7 would be appended to the existing F3 instead of replacing it.
    F.bClear1->click();
    AddKeyThen(F, {TPress{Qt::Key_F7}}, [&F] { F.bOk->click(); });
  });
  ASSERT_TRUE(DoDialogHotkeys(nullptr, Keymap, 2590, ""));
  EXPECT_EQ(caption, "Hotkey - find, next");
  EXPECT_FALSE(lexerBox);
  // In this text "|" parts the two sequences and " * " the keys within one; the file keeps the
  // keys as a list. The untouched second sequence is saved along with the first.
  EXPECT_EQ(GetCommandHotkeys(Keymap, "2590"), "F7|Ctrl+K * N");
  EXPECT_EQ(Member(GetAppPath(cPathKeysJson), "/2590/s1"), "F7");
  EXPECT_EQ(Member(GetAppPath(cPathKeysJson), "/2590/s2"), "Ctrl+K N");
}

TEST_F(Hotkeys, ClearedSequenceIsSavedEmptyIntoTheLexersFile) {
  OnNextModalOf<TfmKeys>([](TfmKeys& F) {
    F.bClear1->click();
    // With the box checked the change goes to the lexer's file alone; the user's file gets no
    // entry for 2501.
    F.chkForLexer->setChecked(true);
    F.bOk->click();
  });
  ASSERT_TRUE(DoDialogHotkeys(nullptr, Keymap, 2501, "Python"));
  EXPECT_EQ(GetCommandHotkeys(Keymap, "2501"), "|");
  // Empty but present: the entry exists, so it differs from the "(none)" on the next line.
  EXPECT_EQ(Member(GetLexerKeysFilename("Python"), "/2501/s1"), "");
  EXPECT_EQ(Member(GetAppPath(cPathKeysJson), "/2501/s1"), "(none)");
}

TEST_F(Hotkeys, PluginCommandsAreSavedUnderTheirNames) {
  OnNextModalOf<TfmKeys>([](TfmKeys& F) { AddKeyThen(F, {TPress{Qt::Key_F8}}, [&F] { F.bOk->click(); }); });
  // The command is given as module, method and an empty last part; the file entry is named
  // "mod,run", without the trailing comma and without the number 6400.
  ASSERT_TRUE(DoDialogHotkeysPlugin(nullptr, Keymap, "mod,run,", ""));
  EXPECT_EQ(Member(GetAppPath(cPathKeysJson), "/mod,run/s1"), "F8");
  // No method of that name is in the tables, so the call fails without opening a dialog; no
  // handler is waiting for one.
  EXPECT_FALSE(DoDialogHotkeysPlugin(nullptr, Keymap, "mod,gone,", ""));
}

TEST_F(Hotkeys, CancelAndCommandsWithoutHotkeysChangeNothing) {
  OnNextModalOf<TfmKeys>([](TfmKeys& F) {
    // Clearing touches only the form's own sequences, so Cancel has nothing to undo in the key
    // map.
    F.bClear1->click();
    F.bCancel->click();
  });
  EXPECT_FALSE(DoDialogHotkeys(nullptr, Keymap, 2501, ""));
  EXPECT_EQ(GetCommandHotkeys(Keymap, "2501"), "Ctrl+O|");
  // No dialog for these: a lexer selection, a code the key map lacks.
  EXPECT_FALSE(DoDialogHotkeys(nullptr, Keymap, 6000, ""));
  EXPECT_FALSE(DoDialogHotkeys(nullptr, Keymap, 4242, ""));
  // Refused and cancelled calls must not even create the key file.
  EXPECT_FALSE(std::filesystem::exists(GetAppPath(cPathKeysJson)));
}

TEST_F(Hotkeys, SingleKeyDialogGivesTheCombinationAndEscCancels) {
  const struct {
    std::vector<TPress> Keys;
    // No value means cancelled. Here Esc cancels, while in the sequence dialog it is a key that
    // can be captured.
    std::optional<std::string> Result;
  } cases[] = {
      {{{Qt::Key_Escape}}, std::nullopt},
      {{{Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_K, Qt::ShiftModifier | Qt::ControlModifier}}, "Ctrl+Shift+K"},
      {{{Qt::Key_Return}}, "Enter"},
  };
  for (const auto& c : cases) {
    std::string caption;
    OnNextModalOf<TfmKeyInput>([&](TfmKeyInput& F) {
      caption = F.windowTitle().toStdString();
      // The lone Shift is passed over and the dialog ends on K. The modifiers come out in a fixed
      // order, Ctrl before Shift, whichever was pressed first.
      for (const TPress& p : c.Keys) SendKey(F.PanelPress, p.Key, p.Mods);
    });
    EXPECT_EQ(AskHotkey(nullptr, "Key for my plug-in"), c.Result);
    EXPECT_EQ(caption, "Key for my plug-in");
  }
  OnNextModalOf<TfmKeyInput>([](TfmKeyInput& F) {
    // An empty caption falls back to the standard title.
    EXPECT_EQ(F.windowTitle(), "Hotkey");
    F.bCancel->click();
  });
  std::string text = "old";
  EXPECT_FALSE(DoDialogKeyInput(nullptr, "", text));
  // Cancelling empties the caller's text, so the old value is not kept.
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

TEST(HotkeyDialogTexts, TranslationReplacesTheKeysItHasAndKeepsTheRest) {
  // This test has no fixture, so it starts the application itself before creating widgets.
  test::TestApplication();
  TIniFile ini;
  ini.LoadText("[d_keys]\n_=Raccourci\nclr=Effacer\nwait=Appuyez...\n");
  TfmKeys keys;
  keys.Localize(ini);
  EXPECT_EQ(keys.windowTitle(), "Raccourci");
  EXPECT_EQ(keys.bClear1->text(), "Effacer");
  EXPECT_EQ(keys.bClear2->text(), "Effacer");  // the second row follows the first
  EXPECT_EQ(keys.bAdd2->text(), "Add key");    // no "add": the English text stays
  EXPECT_EQ(keys.panelPress->text(), "Appuyez...");
  EXPECT_EQ(keys.chkForLexer->text(), "For current lexer");
  TfmKeyInput input;
  // Both dialogs read the same ini section, so one translation of the title and the prompt serves
  // the two.
  input.Localize(ini);
  EXPECT_EQ(input.windowTitle(), "Raccourci");
  EXPECT_EQ(input.PanelPress->text(), "Appuyez...");
}

}  // namespace
}  // namespace palimpa
