// dlg_custom, dlg_hotkey and dlg_hotkeys from Python in the main window:
// the custom dialog pressed by a script while the call waits, and the
// hotkey dialogs answered by the test through their seam.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/dialogs/hotkey_form.h"
#include "app/settings/app_paths.h"
#include "app/settings/plugin_tables.h"
#include "app/settings/settings_unit.h"
#include "platform/base/file_access.h"
#include "tests/plugins/window/dialogs_window.h"

namespace palimpa::test {
namespace {

using ::testing::HasSubstr;

class DialogsApi : public DialogsWindow {
 protected:
  // Evaluated while a script acts on the modal dialog the call shows.
  std::string EvalPressing(const std::string& AExpression, const std::function<void(QDialog&)>& AScript) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      AScript(*dialog);
    });
    return Eval(AExpression);
  }
  // The controls of a custom dialog in creation order.
  static QList<QWidget*> Controls(QDialog& ADialog) {
    return ADialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  }
};

// Controls joined as plug-ins join them: character 1 between properties.
const char* const kDescription =
    "'type=check\\x01cap=&Name\\x01val=1\\n"
    "type=edit\\x01val=text\\n"
    "type=button\\x01cap=One\\n"
    "type=checkgroup\\x01items=a\\tb\\x01val=0,1\\n"
    "type=button\\x01cap=Two\\n'";

TEST_F(DialogsApi, CustomDialogReturnsThePressedButtonAndTheState) {
  const std::string call = std::string("palimpa_api.dlg_custom('Caption', 300, 200, ") + kDescription + ", 1)";
  const std::string pressed = EvalPressing(call, [this](QDialog& d) {
    EXPECT_TRUE(Plugins->IsDialogCustomShown());
    EXPECT_EQ(d.windowTitle(), "Caption");
    static_cast<QPushButton*>(Controls(d)[4])->click();
  });
  EXPECT_EQ(pressed, "(4, '1\\ntext\\n\\n0,1,\\n\\nfocused=1\\n')");
  EXPECT_FALSE(Plugins->IsDialogCustomShown());
  // Escape gives nothing back.
  const std::string cancelled = EvalPressing(call, [](QDialog& d) { d.done(2); });
  EXPECT_EQ(cancelled, "None");
}

TEST_F(DialogsApi, MalformedCustomDialogIsReportedNotShown) {
  const std::string check =
      "r = None\ntry:\n  palimpa_api.dlg_custom('C', 100, 100, "
      "'type=check\\ncap=x\\x01type=edit', 0)\nexcept ValueError as e:\n  r = str(e)";
  ASSERT_TRUE(WindowProcess().Engine->ExecStatements(check));
  EXPECT_EQ(Eval("r"), "dlg_custom: line 2: \"cap\" comes before the control's type");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DialogsApi, HotkeyDialogsAnswerThroughTheirSeam) {
  THotkeyDialogs& d = Plugins->DialogsApi->Hotkeys.Dialogs;
  std::vector<std::string> titles;
  d.KeyInput = [&](const std::string& ATitle) -> std::optional<std::string> {
    titles.push_back(ATitle);
    if (ATitle == "cancel") return std::nullopt;
    return "Ctrl+K";
  };
  EXPECT_EQ(Eval("repr(palimpa_api.dlg_hotkey('Title'))"), "'Ctrl+K'");
  EXPECT_EQ(Eval("repr(palimpa_api.dlg_hotkey('cancel'))"), "None");
  EXPECT_EQ(titles, (std::vector<std::string>{"Title", "cancel"}));

  struct TAsked {
    int Command;
    std::string Text, Lexer;
  };
  std::vector<TAsked> asked;
  d.Hotkeys = [&](int ACommand, const std::string& AText, const std::string& ALexer) {
    asked.push_back({ACommand, AText, ALexer});
    return true;
  };
  ASSERT_GT(AppKeymap.Count(), 0);
  const int command = AppKeymap.Items(0)->Command;
  const int plugin = PluginCommandIndex("plim_a,run");
  ASSERT_GE(plugin, 0);
  const struct {
    std::string Command;
    const char* Answer;
  } cases[] = {
      {std::to_string(command), "True"},
      {"plim_a,run", AppKeymap.IndexOf(cmd_FirstPluginCommand + plugin) >= 0 ? "True" : "False"},
      {"6001", "False"},  // choosing a lexer takes no hotkeys
      {"999999", "False"},
      {"nomodule,nomethod", "False"},
      {"", "False"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Eval("palimpa_api.dlg_hotkeys('" + c.Command + "', 'Python')"), c.Answer) << c.Command;
  ASSERT_GE(asked.size(), 1u);
  EXPECT_EQ(asked[0].Command, command);
  EXPECT_EQ(asked[0].Text, std::to_string(command));
  EXPECT_EQ(asked[0].Lexer, "Python");
  if (asked.size() > 1) {
    EXPECT_EQ(asked[1].Command, cmd_FirstPluginCommand + plugin);
    EXPECT_EQ(asked[1].Text, "plim_a,run");
  }
  EXPECT_LE(asked.size(), 2u);
  EXPECT_THAT(Eval("repr(palimpa_api.dlg_hotkeys('" + std::to_string(command) + "', ''))"), HasSubstr("True"));
}

// Until the window has its own, dlg_hotkeys captures one combination and
// makes it the command's first sequence, in the key map and in keys.json.
TEST_F(DialogsApi, HotkeysDialogOfTheWindowSavesTheCapturedKey) {
  ASSERT_GT(AppKeymap.Count(), 1);
  TKwKeymapItem& item = *AppKeymap.Items(1);
  const TKwKeymapItem before = item;
  const std::string call = "palimpa_api.dlg_hotkeys('" + std::to_string(item.Command) + "', '')";
  const std::string answer = EvalPressing(call, [&](QDialog& d) {
    auto* keys = dynamic_cast<TfmKeys*>(&d);
    ASSERT_NE(keys, nullptr) << "not the window's hotkey dialog";
    EXPECT_THAT(d.windowTitle().toStdString(), HasSubstr(item.Name));
    keys->bClear1->click();
    // The key arrives while the dialog waits for it.
    QTimer::singleShot(0, [keys] {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
      QApplication::sendEvent(keys->panelPress, &key);
    });
    keys->bAdd1->click();
    keys->bOk->click();
  });
  EXPECT_EQ(answer, "True");
  EXPECT_EQ(KeyArrayToString(item.Keys1), "Ctrl+Shift+Alt+F11");
  EXPECT_EQ(item.Keys2, before.Keys2);
  const std::string keys = ReadWholeFile(GetAppPath(cPathKeysJson));
  EXPECT_THAT(keys, HasSubstr("F11"));
  // Cancelled: nothing changes.
  EXPECT_EQ(EvalPressing(call, [](QDialog& d) { d.reject(); }), "False");
  EXPECT_EQ(KeyArrayToString(item.Keys1), "Ctrl+Shift+Alt+F11");
  item = before;
}

}  // namespace
}  // namespace palimpa::test
