// The colour and hotkey dialogs opened from the main window by their
// commands and closed with OK or Cancel: what each answer leaves in the
// window, the theme, the key map and the files.
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <filesystem>

#include "app/dialogs/color_setup_form.h"
#include "app/dialogs/hotkey_form.h"
#include "app/dialogs/palette_form.h"
#include "app/settings/app_theme.h"
#include "app/settings/key_files.h"
#include "app/settings/message_texts.h"
#include "app/settings/settings_unit.h"
#include "app/window/main_menus.h"
#include "lexer/syntax_format.h"
#include "platform/base/json_config.h"
#include "tests/app/dialogs/modal_script.h"
#include "tests/app/window/main_window_fixture.h"

namespace palimpa::test {
namespace {

// Drives modal dialogs from within: a test queues a callback for the next dialog of a type, then
// runs the command that opens it, and the callback must close the dialog for the command to
// return. Box gives out the prepared answers to message boxes and records their texts. The theme
// and the key map are global, so results are checked there as well as in the window, and the theme
// is put back after each test.
class ColorsWindow : public MainWindow {
 protected:
  void TearDown() override {
    // The window goes before the global theme is reset, so no open window is left showing a theme
    // that changes under it.
    Form.reset();
    ThemeInitDefault(AppTheme);
    MainWindow::TearDown();
  }
  // The colour list of the dialog has its rows in the order of Colors, so one index serves for
  // both. An unknown name gives -1, which must not be used to index Colors.
  static int RowOf(const TAppTheme& ATheme, const std::string& AId) {
    for (size_t i = 0; i < ATheme.Colors.size(); ++i)
      if (ATheme.Colors[i].Name == AId) return int(i);
    return -1;
  }
  // In the colour dialog: the row of AId gets AColor through the picker.
  static void ChangeColor(TfmColorSetup& D, const std::string& AId, TColor AColor) {
    D.PickColor = [AColor](TColor) -> std::optional<TColor> { return AColor; };
    D.List.SetItemIndex(RowOf(D.Theme, AId));
    D.bChange->click();
  }
  TColor TabBgShown() { return Form->Groups().Pages(1).Tabs.ColorBg; }
  // Bare file names in directory order, which is unspecified, so only lists of at most one name
  // can be compared directly. A folder that does not exist yet counts as empty.
  std::vector<std::string> Themes() const {
    std::vector<std::string> r;
    if (std::filesystem::exists(Dir.Path("data/themes")))
      for (const auto& e : std::filesystem::directory_iterator(Dir.Path("data/themes")))
        r.push_back(e.path().filename().string());
    return r;
  }
};

TEST_F(ColorsWindow, ApplyShowsTheColourAtOnceAndCancelAfterwardsKeepsIt) {
  TfmMain& W = Open();
  const TColor blue = RGBToColor(0, 0, 200);
  bool uiPage = false;
  TColor shownWhileOpen = 0;
  // Queued before DoCommand, which comes back only after the dialog has closed; the locals
  // captured by reference are therefore still alive when the callback runs.
  OnNextModalOf<TfmColorSetup>([&](TfmColorSetup& D) {
    uiPage = D.PanelUi->isVisible() && !D.PanelSyntax->isVisible();
    ChangeColor(D, "TabBg", blue);
    D.bApply->click();
    // Read before the dialog closes, to tell a colour shown by Apply from one shown only on
    // closing.
    shownWhileOpen = TabBgShown();
    D.bCancel->click();
  });
  W.DoCommand(cmd_DialogConfigUiTheme);
  EXPECT_TRUE(uiPage);
  EXPECT_EQ(shownWhileOpen, blue);
  EXPECT_EQ(TabBgShown(), blue);
  EXPECT_EQ(GetAppColor("TabBg"), blue);
  EXPECT_TRUE(Box.Shown.empty());  // no save question after Cancel
}

TEST_F(ColorsWindow, CancelWithoutApplyLeavesTheThemeAsItWas) {
  TfmMain& W = Open();
  const TColor before = GetAppColor("TabBg");
  const TColor styleBefore = AppTheme.Styles[0]->Font().Color;
  bool syntaxPage = false;
  OnNextModalOf<TfmColorSetup>([&](TfmColorSetup& D) {
    syntaxPage = D.PanelSyntax->isVisible() && !D.PanelUi->isVisible();
    ChangeColor(D, "TabBg", RGBToColor(1, 1, 1));
    TvdFont font = D.Theme.Styles[0]->Font();
    font.Color = RGBToColor(2, 2, 2);
    // Styles are reached through pointers, so a dialog working on a shallow copy of the theme
    // would change AppTheme here too. The last check of this test would catch that.
    D.Theme.Styles[0]->SetFont(font);
    D.reject();  // the window's close button
  });
  W.DoCommand(cmd_DialogConfigSyntaxTheme);
  EXPECT_TRUE(syntaxPage);
  EXPECT_EQ(GetAppColor("TabBg"), before);
  EXPECT_EQ(TabBgShown(), before);
  EXPECT_EQ(AppTheme.Styles[0]->Font().Color, styleBefore);
}

TEST_F(ColorsWindow, OkThenNoSaveKeepsTheColoursAndWritesNoFile) {
  TfmMain& W = Open();
  OnNextModalOf<TfmColorSetup>([&](TfmColorSetup& D) {
    D.List.SetItemIndex(RowOf(D.Theme, "TabCloseBg"));
    // Acts on the selected row, so the selection has to come first. ChangeColor then moves the
    // selection to another row, and both changes must survive OK.
    D.bNone->click();
    ChangeColor(D, "TabBg", RGBToColor(5, 6, 7));
    D.bOk->click();
  });
  // This answers the question about saving, which follows OK. Cancel there declines only the file;
  // the colours are already in use.
  Box.Answers = {cIdCancel};
  W.DoCommand(cmd_DialogConfigUiTheme);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, txtAskSaveTheme);
  EXPECT_EQ(GetAppColor("TabCloseBg"), clNone);
  EXPECT_EQ(W.Groups().Pages(1).Tabs.ColorCloseBg, clNone);
  EXPECT_EQ(TabBgShown(), RGBToColor(5, 6, 7));
  EXPECT_TRUE(Themes().empty());
}

TEST_F(ColorsWindow, SavedThemeTakesTheTrimmedNameAndJoinsTheMenuUnchecked) {
  TfmMain& W = Open();
  const struct {
    const char* Typed;
    const char* File;  // null: nothing written
    bool Error;
  } cases[] = {
      {"  My theme  ", "My theme.plim-theme-ui", false},
      {" \t ", nullptr, false},
      {"../outside", nullptr, true},
  };
  // The rows share one window and one folder, so the file from the first is still there during the
  // other two. That is why rows without a file skip the folder check, and the menu text at the end
  // shows that they added nothing.
  for (const auto& c : cases) {
    OnNextModalOf<TfmColorSetup>([&](TfmColorSetup& D) {
      ChangeColor(D, "TabBg", RGBToColor(8, 8, 8));
      D.bOk->click();
    });
    Box.Answers = {cIdOk};
    // A refused name brings a second box after the save question, and that one needs an answer of
    // its own.
    if (c.Error) Box.Answers.push_back(cIdOk);
    OnNextModalOf<QInputDialog>([&](QInputDialog& D) {
      EXPECT_EQ(D.windowTitle(), "Palimpa");
      EXPECT_EQ(D.labelText().toStdString(), txtThemeNamePrompt);
      D.setTextValue(c.Typed);
      D.accept();
    });
    Box.Shown.clear();
    W.DoCommand(cmd_DialogConfigUiTheme);
    EXPECT_EQ(Box.Shown.size(), c.Error ? 2u : 1u) << c.Typed;
    if (c.File) {
      EXPECT_EQ(Themes(), std::vector<std::string>{c.File}) << c.Typed;
    }
  }
  // From data/themes, the typed "../outside" would lead one folder up, to this path.
  EXPECT_FALSE(std::filesystem::exists(Dir.Path("data/outside.plim-theme-ui")));
  EXPECT_EQ(W.ThemeUi, "");
  // A star marks the checked entry. The saved theme appears in lower case and without its
  // extension, and the default stays checked because saving does not select.
  std::string menu;
  for (QAction* a : W.Menus().Menu("mnuThemesUI")->actions())
    menu += a->text().toStdString() + (a->isChecked() ? "*" : "") + ";";
  EXPECT_EQ(menu, "(default)*;my theme;");
  // The saved file holds the colours.
  TAppTheme read;
  ThemeInitDefault(read);
  ASSERT_TRUE(ThemeLoadFromFile(Dir.Path("data/themes/My theme.plim-theme-ui"), read, true));
  EXPECT_EQ(read.Colors[size_t(RowOf(read, "TabBg"))].Color, RGBToColor(8, 8, 8));
}

TEST_F(ColorsWindow, PaletteF9SetsAHotkeyAndOffersToTakeItFromItsOwner) {
  TfmMain& W = Open();
  // The test depends on this owner: without it no question about taking the key would come.
  ASSERT_EQ(KeyArrayToString(AppKeymap.Items(AppKeymap.IndexOf(cmd_FileOpenFile))->Keys1), "Ctrl+O");
  OnNextModalOf<TfmCommands>([&](TfmCommands& P) {
    // The row of "file: new file".
    const auto& rows = P.Filtered().Items();
    // The list index is a position in the filtered rows, not a command code, so the row has to be
    // searched for.
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->Command == cmd_FileNewFile) P.list.SetItemIndex(int(i));
    // Queued inside the palette's callback because the key dialog opens only on F9. The F9 call
    // returns once that dialog is closed, and Escape then ends the palette.
    OnNextModalOf<TfmKeys>([](TfmKeys& K) {
      // Emptied first so that Ctrl+O becomes the whole of the first hotkey instead of joining the
      // keys already there.
      K.bClear1->click();
      // Posted before the click on bAdd1, which waits for a key press; the zero timer fires during
      // that wait.
      QTimer::singleShot(0, [&K] { SendKey(K.panelPress, Qt::Key_O, Qt::ControlModifier); });
      K.bAdd1->click();
      K.bOk->click();
    });
    SendKey(P.focusProxy(), Qt::Key_F9);
    SendKey(P.focusProxy(), Qt::Key_Escape);
  });
  Box.Answers = {cIdOk};
  W.DoCommand(cmd_DialogCommandList);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_NE(Box.Shown[0].Text.find("file: open file"), std::string::npos);
  // A "|" follows the first hotkey, so "Ctrl+O|" in the first seven characters means exactly that
  // key, and a leading "|" means that the first hotkey is empty.
  EXPECT_EQ(GetCommandHotkeys(AppKeymap, std::to_string(cmd_FileNewFile)).substr(0, 7), "Ctrl+O|");
  EXPECT_EQ(GetCommandHotkeys(AppKeymap, std::to_string(cmd_FileOpenFile)).substr(0, 1), "|");
  TJsonConfig keys;
  // Read afresh from disk, so the lines below check what was written and not the key map in
  // memory.
  keys.LoadFile(GetAppPath(cPathKeysJson));
  EXPECT_EQ(keys.GetStringList("/" + std::to_string(cmd_FileNewFile) + "/s1"), std::vector<std::string>{"Ctrl+O"});
  EXPECT_EQ(keys.GetStringList("/" + std::to_string(cmd_FileOpenFile) + "/s1"), std::vector<std::string>{});
  // The menus show the new keys.
  EXPECT_TRUE(W.Menus().Item("mnuFileNew")->text().endsWith("\tCtrl+O"))
      << W.Menus().Item("mnuFileNew")->text().toStdString();
  EXPECT_FALSE(W.Menus().Item("mnuFileOpen")->text().contains("Ctrl+O"));
}

}  // namespace
}  // namespace palimpa::test
