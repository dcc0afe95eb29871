// Themes in the main window: every control takes the colour of its id, the
// theme menus follow the themes folder, picking a theme loads it (and asks
// about the syntax theme of the same name), the names survive a restart.
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <filesystem>

#include "app/dialogs/color_setup_form.h"
#include "app/settings/app_theme.h"
#include "app/settings/message_texts.h"
#include "app/settings/settings_unit.h"
#include "app/settings/startup_counters.h"
#include "app/window/code_tree_panel.h"
#include "app/window/main_menus.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_toolbar.h"
#include "app/window/panel_area.h"
#include "app/window/theme_apply.h"
#include "app/window/window_panels.h"
#include "editor/completion_popup.h"
#include "editor/scroll_bar.h"
#include "lexer/adapter/adapter_vandor.h"
#include "platform/base/tree_view.h"
#include "platform/ui/qt_canvas.h"
#include "tests/app/dialogs/modal_script.h"
#include "tests/app/window/main_window_fixture.h"
#include "widgets/buttons.h"
#include "widgets/gauge.h"

namespace palimpa::test {
namespace {

// Runs a real main window in process on a temporary folder and checks that theme colours reach
// what is shown. Some tests build a theme in memory and push it through FormColorsApply; others
// write theme files, open the window and pick an entry by triggering its menu action. Expected
// colours are looked up by id after the theme is in place. The theme, the scroll bar colour and
// the completion options outlive a window, so the fixture puts them back after each test. An
// answer for the message box has to be set before the click that raises the question.
class ThemeWindow : public MainWindow {
 protected:
  // The window is destroyed first, so no live control is left with colours that differ from the
  // globals. The theme is rebuilt from its defaults, while the other two globals return to the
  // values captured when the fixture was constructed.
  void TearDown() override {
    Form.reset();
    ThemeInitDefault(AppTheme);
    ScrollColorBG = FScrollBg;
    CompletionOps = FCompletion;
    MainWindow::TearDown();
  }
  // Every colour of the theme different from every other.
  static void DistinctColors(TAppTheme& ATheme) {
    // Entry 0 gets 0x200000, entry 1 0x200203, entry 2 0x200406. With no colour shared, a control
    // painted from the wrong id fails its comparison instead of passing by chance.
    for (size_t i = 0; i < ATheme.Colors.size(); ++i) ATheme.Colors[i].Color = TColor(0x200000 + i * 0x0203);
  }
  std::string WriteTheme(const std::string& AFile, const std::string& AJson) {
    return Dir.Write("data/themes/" + AFile, AJson);
  }
  // The menu's items as "caption" with a "*" for the checked one.
  std::string MenuText(const char* AName) {
    // Items are joined with single spaces in menu order, as in "(default)* dark zed", so a
    // comparison checks order, captions and the check mark together.
    std::string r;
    for (QAction* a : Form->Menus().Menu(AName)->actions())
      r += (r.empty() ? "" : " ") + a->text().toStdString() + (a->isChecked() ? "*" : "");
    return r;
  }
  void Click(const char* AMenu, const std::string& ACaption) {
    // Captions are matched exactly, and the menus show them in lower case: a file named Night is
    // picked as "night". The first match is triggered and ends the search; a missing caption fails
    // the test without stopping it.
    for (QAction* a : Form->Menus().Menu(AMenu)->actions())
      if (a->text().toStdString() == ACaption) return a->trigger();
    ADD_FAILURE() << "no item " << ACaption;
  }

 private:
  // These initialisers run when the fixture object is built, before the test body can apply a
  // theme, so they hold the values from before the test.
  TColor FScrollBg = ScrollColorBG;
  TKwCompletionOps FCompletion = CompletionOps;
};

TEST_F(ThemeWindow, EveryControlTakesTheColourOfItsId) {
  TfmMain& W = Open();
  // The layout has two groups, yet the rows below also look at pages 3 and 6: groups outside the
  // layout must be coloured too.
  W.DoCommand(cmd_Groups2GroupsVert);
  TAppTheme theme = CopyTheme(AppTheme);
  DistinctColors(theme);
  W.FormColorsApply(theme);
  TEditorFrame& F = *W.CurrentFrame();
  TKwTabs& bottom = W.Panels().Bottom().Tabs();
  TKwTabs& side = W.Panels().Side().Tabs();
  // Shown is a copy taken while the table is built, so the table has to come after
  // FormColorsApply; built earlier it would hold the old colours.
  const struct {
    const char* Id;
    TColor Shown;
  } rows[] = {
      {"ScrollBack", ScrollColorBG},
      {"ScrollFill", ScrollColorThumbFill},
      {"ScrollArrow", ScrollColorArrowSign},
      {"ListBg", W.Panels().ListboxOut.Color},
      {"ListBg", W.Panels().ListboxVal.Color},
      {"EdBookmarkBg", AppBookmarkSetup[245].Color},
      {"TabBg", W.Toolbar().Toolbar().Color},
      {"StatusFont", W.Status().Font.Color},
      {"StatusBg", W.Status().Color},
      {"StatusLines", W.Status().ColorBorderTop},
      {"StatusAltBg", W.StatusBar().StatusAlt().Color},
      {"StatusLines", W.StatusBar().StatusAlt().ColorBorderR},
      {"GaugeFill", W.StatusBar().Gauge().ForeColor()},
      {"GaugeBg", W.StatusBar().Gauge().BackColor()},
      {"StatusFont", W.StatusBar().Gauge().Font.Color},
      {"ButtonBgOver", ButtonTheme.ColorBgOver},
      {"TabArrow", ButtonTheme.ColorArrows},
      {"ButtonBorderFocused", ButtonTheme.ColorBorderFocused},
      {"TabFont", W.Groups().Pages(2).Tabs.Font.Color},
      {"TabFontMod", W.Groups().Pages(2).Tabs.ColorFontModified},
      {"TabCloseXOver", W.Groups().Pages(6).Tabs.ColorCloseXOver},
      {"TabArrowOver", W.Groups().Pages(1).Tabs.ColorArrowOver},
      {"TabBg", W.Groups().Pages(3).Color},
      {"TabPassive", bottom.ColorTabPassive},
      {"TabBorderActive", bottom.ColorBorderActive},
      {"TabPassive", side.ColorTabPassive},
      {"TabFont", side.Font.Color},
      {"SplitGroups", W.Groups().Splitter(1).Color},
      {"EdTextFont", F.Ed1->Colors.TextFont},
      {"EdTextBg", F.Ed2->Colors.TextBG},
      {"ListSelBg", CompletionOps.ColorBgSel},
      {"ListCompletePrefix", CompletionOps.ColumnColors[0]},
      {"ListCompleteParams", CompletionOps.ColumnColors[size_t(CompletionOps.IndexOfParams)]},
  };
  // EXPECT rather than ASSERT, so one run names every id that is wrong.
  for (const auto& r : rows) EXPECT_EQ(r.Shown, GetAppColor(r.Id)) << r.Id;
  // The splitters beside the panels are painted in their colour.
  EXPECT_EQ(W.Panels().SplitterHorz()->handle(1)->palette().color(QPalette::Window),
            ToQColor(GetAppColor("SplitMain")));
}

TEST_F(ThemeWindow, PanelTreesAndListsUpToTheFirstFreeEntry) {
  // These lists are locals of the test body and die before TearDown runs, which is why the panel
  // tables that point to them are emptied at the end of the test.
  TKwListbox list, listAfterGap, bottomList;
  const TColor untouched = listAfterGap.Color;
  AppUiOps.ui_tree_show_lines = false;
  TfmMain& W = Open();
  // The window's tables start afresh with the code tree as entry 0.
  ASSERT_NE(AppPanels[0].TreeView, nullptr);
  TTreeView& tree = *AppPanels[0].TreeView;
  AppPanels[1] = {"?", nullptr, nullptr};  // removed: passed over
  AppPanels[2] = {"Plug", nullptr, &list};
  // Entry 3 stays free, and the walk over the table ends there. Entry 1 has a caption but no
  // controls and does not end it, so the list in entry 2 is coloured and this one in entry 4 keeps
  // its colour.
  AppPanels[4] = {"After a free entry", nullptr, &listAfterGap};
  AppBottomPanels[0] = {"Log", nullptr, &bottomList};
  TAppTheme theme = CopyTheme(AppTheme);
  DistinctColors(theme);
  W.FormColorsApply(theme);
  EXPECT_EQ(tree.Look().BgColor, GetAppColor("TreeBg"));
  EXPECT_EQ(tree.Look().SelFontColor, GetAppColor("TreeSelFont"));
  EXPECT_EQ(tree.Look().LineColor, GetAppColor("TreeLines"));
  EXPECT_FALSE(tree.Look().ShowLines);
  EXPECT_TRUE(tree.Look().RowSelect);
  EXPECT_FALSE(tree.Look().HideSelection);
  EXPECT_EQ(list.Color, GetAppColor("ListBg"));
  EXPECT_EQ(bottomList.Color, GetAppColor("ListBg"));
  EXPECT_EQ(listAfterGap.Color, untouched);
  // The pointers to the local lists go while the window still exists; the whole tables are cleared
  // only after it is gone, as the window itself filled entry 0.
  AppPanels[1] = AppPanels[2] = AppPanels[4] = {};
  AppBottomPanels[0] = {};
  Form.reset();
  AppPanels = {};
  AppBottomPanels = {};
}

TEST_F(ThemeWindow, RowsColouredBeforeAreColouredAgain) {
  std::filesystem::create_directories(Dir.Path("data/lexlib"));
  // With its style map: a lexer without one asks for it in a dialog first.
  for (const char* file : {"C.lcf", "C.plim-lexmap"})
    std::filesystem::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/" + file,
                               Dir.Path(std::string("data/lexlib/") + file));
  TfmMain& W = Open({Dir.Write("a.c", "int main() { return 0; } /* c */\nint x;\n")});
  TEditorFrame& F = *W.CurrentFrame();
  ASSERT_EQ(F.GetLexerName(), "C");
  F.Adapter->ParseUpToLine(2, true);
  // The row cache serves only while colours do not follow the caret.
  F.Adapter->DynamicHiliteEnabled = false;
  F.Ed1->Update();
  // Grabbing the widget paints it at once, without waiting for the event loop, and that painting
  // fills the row cache. Without it the later check for an empty cache would prove nothing.
  TQtPlatform::HostWidget(*F.Ed1->Host())->grab();
  ASSERT_GT(F.Ed1->HiliteCache.Count(), 0);
  // Styles confirmed in the colour dialog: the lexer's rows are coloured anew.
  OnNextModalOf<TfmColorSetup>([](TfmColorSetup& D) { D.bOk->click(); });
  TAppTheme theme = CopyTheme(AppTheme);
  ASSERT_TRUE(W.DoDialogColorSetup(theme, false));
  EXPECT_EQ(F.Ed1->HiliteCache.Count(), 0);
}

TEST_F(ThemeWindow, EveryThemeSwitchRepaintsThePanelSplittersAndTheCodeTree) {
  TfmMain& W = Open();
  // Both panels are opened so that each of the two splitters has a visible handle to paint.
  W.DoCommand(cmd_UiShowSidePanelSyntaxTree);
  W.Panels().SetShowBottom(true);
  Pump();
  // What the user sees: each handle as painted, off its grip in the middle.
  auto shown = [](QSplitter* S) {
    // Qt keeps handle 0 hidden; handle 1 is the one between the first two widgets.
    QSplitterHandle* handle = S->handle(1);
    return handle->grab().toImage().pixelColor(0, 0);
  };
  TTreeView& tree = W.Panels().CodeTree().Tree;
  // Two rounds, so that a control coloured only the first time is caught. Entry 0 becomes 0x302030
  // in the first round and 0x605060 in the second.
  for (TColor base : {TColor(0x102030), TColor(0x405060)}) {
    TAppTheme theme = CopyTheme(AppTheme);
    DistinctColors(theme);
    for (auto& c : theme.Colors) c.Color = TColor(c.Color + base);
    W.FormColorsApply(theme);
    Pump();
    EXPECT_EQ(shown(W.Panels().SplitterHorz()), ToQColor(GetAppColor("SplitMain")));
    EXPECT_EQ(shown(W.Panels().SplitterVert()), ToQColor(GetAppColor("SplitMain")));
    EXPECT_EQ(W.Groups().Splitter(1).Color, GetAppColor("SplitGroups"));
    EXPECT_EQ(tree.Look().BgColor, GetAppColor("TreeBg"));
    EXPECT_EQ(tree.Look().FontColor, GetAppColor("TreeFont"));
  }
}

TEST_F(ThemeWindow, OnlyTheFocusedGroupShowsItsActiveTabInTheActiveColour) {
  TfmMain& W = Open();
  TAppTheme theme = CopyTheme(AppTheme);
  DistinctColors(theme);
  W.FormColorsApply(theme);
  W.DoCommand(cmd_Groups2GroupsVert);
  // Group 2 needs a tab of its own before one can be selected there. Selecting a tab focuses its
  // group, so the two colours change places when group 1 is selected afterwards.
  W.DoFileNew(2);
  W.Groups().Pages(2).Tabs.SetTabIndex(0);
  EXPECT_EQ(W.Groups().Pages(2).Tabs.ColorTabActive, GetAppColor("TabActive"));
  EXPECT_EQ(W.Groups().Pages(1).Tabs.ColorTabActive, GetAppColor("TabActiveOthers"));
  W.Groups().Pages(1).Tabs.SetTabIndex(0);
  EXPECT_EQ(W.Groups().Pages(1).Tabs.ColorTabActive, GetAppColor("TabActive"));
  EXPECT_EQ(W.Groups().Pages(2).Tabs.ColorTabActive, GetAppColor("TabActiveOthers"));
}

TEST_F(ThemeWindow, MenusListTheThemesFolderOnceEachInLowerCase) {
  WriteTheme("Zed.plim-theme-ui", "{}");
  WriteTheme("zed.plim-theme-ui", "{}");  // same caption as the one before
  WriteTheme("(default).plim-theme-ui", "{}");
  WriteTheme("Dark.plim-theme-ui", R"({"TabBg": "#102030"})");
  WriteTheme("dark.plim-theme-syntax", "{}");
  WriteTheme("notes.txt", "{}");
  TfmMain& W = Open();
  // Five files end in the UI extension's place or beside it, but only two captions are added: the
  // Zed pair shares one, the file called "(default)" falls together with the built-in item, and
  // the text file is passed over.
  EXPECT_EQ(MenuText("mnuThemesUI"), "(default)* dark zed");
  EXPECT_EQ(MenuText("mnuThemesSyntax"), "(default)* dark");
  // The check follows the name whatever its case; no question: the syntax
  // file's name differs in case.
  Click("mnuThemesUI", "dark");
  // The stored name keeps the spelling of the file, not the lower-case caption that was clicked.
  EXPECT_EQ(W.ThemeUi, "Dark");
  EXPECT_EQ(MenuText("mnuThemesUI"), "(default) dark* zed");
  EXPECT_EQ(GetAppColor("TabBg"), RGBToColor(0x10, 0x20, 0x30));
  EXPECT_EQ(W.Groups().Pages(1).Tabs.ColorBg, RGBToColor(0x10, 0x20, 0x30));
  EXPECT_TRUE(Box.Shown.empty());
}

TEST_F(ThemeWindow, PickingAUiThemeOffersTheSyntaxThemeOfTheSameName) {
  WriteTheme("Night.plim-theme-ui", R"({"TabBg": "#010203"})");
  WriteTheme("Night.plim-theme-syntax", "{}");
  WriteTheme("Day.plim-theme-ui", R"({"TabBg": "#FFFFFF"})");
  TfmMain& W = Open();
  // Cancel: the syntax theme stays as it was.
  Box.Answers = {cIdCancel};
  Click("mnuThemesUI", "night");
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, txtAskApplySyntaxTheme);
  EXPECT_EQ(W.ThemeUi, "Night");
  EXPECT_EQ(W.ThemeSyntax, "");
  // The theme in use picked again: nothing loaded, nothing asked.
  const int applied = StartupCounters().ThemeApplications;
  Click("mnuThemesUI", "night");
  EXPECT_EQ(StartupCounters().ThemeApplications, applied);
  EXPECT_EQ(Box.Shown.size(), 1u);
  // Day has no syntax theme of its name, so no answer is needed here. It also makes the next pick
  // of "night" a real change, which a repeated pick would not be.
  Click("mnuThemesUI", "day");
  Box.Answers = {cIdOk};
  Click("mnuThemesUI", "night");
  EXPECT_EQ(W.ThemeSyntax, "Night");
  EXPECT_EQ(MenuText("mnuThemesSyntax"), "(default) night*");
  // "(default)" in the syntax menu resets both halves.
  Click("mnuThemesSyntax", "(default)");
  EXPECT_EQ(W.ThemeUi, "");
  EXPECT_EQ(W.ThemeSyntax, "");
  EXPECT_NE(GetAppColor("TabBg"), RGBToColor(1, 2, 3));
  EXPECT_EQ(MenuText("mnuThemesUI"), "(default)* day night");
}

// Only the syntax name is set when the UI default is picked, so the rule that a theme in use is
// not loaded again must not swallow this click.
TEST_F(ThemeWindow, DefaultInEitherMenuClearsBothNames) {
  WriteTheme("A.plim-theme-syntax", "{}");
  WriteTheme("A.plim-theme-ui", "{}");
  TfmMain& W = Open();
  Click("mnuThemesSyntax", "a");
  ASSERT_EQ(W.ThemeSyntax, "A");
  // The UI theme is at the defaults already; its "(default)" still resets.
  Click("mnuThemesUI", "(default)");
  EXPECT_EQ(W.ThemeSyntax, "");
  EXPECT_EQ(MenuText("mnuThemesSyntax"), "(default)* a");
}

TEST_F(ThemeWindow, ThemeNamesComeBackAfterARestartAndAMissingFileKeepsTheColours) {
  WriteTheme("Night.plim-theme-ui", R"({"TabBg": "#010203"})");
  Open();
  Click("mnuThemesUI", "night");
  Form->close();
  Form.reset();
  // With the colours back at the defaults, the colour found after the second Open can only come
  // from the theme file being loaded again.
  ThemeInitDefault(AppTheme);
  TfmMain& W = Open();
  EXPECT_EQ(W.ThemeUi, "Night");
  EXPECT_EQ(W.Groups().Pages(1).Tabs.ColorBg, RGBToColor(1, 2, 3));
  // A name whose file is gone is stored; the colours stay.
  W.SetThemeUi("Gone");
  EXPECT_EQ(W.ThemeUi, "Gone");
  EXPECT_EQ(GetAppColor("TabBg"), RGBToColor(1, 2, 3));
}

TEST_F(ThemeWindow, BrokenThemeFileIsReportedAndChangesNoColour) {
  // The text breaks off after a complete colour entry, so the test also shows that nothing read
  // before the error is applied.
  WriteTheme("Bad.plim-theme-ui", R"({"TabBg": "#010203",)");
  TfmMain& W = Open();
  const TColor before = GetAppColor("TabBg");
  Box.Answers = {cIdOk};
  Click("mnuThemesUI", "bad");
  ASSERT_EQ(Box.Shown.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
  // the rest of the message is left open.
  EXPECT_EQ(Box.Shown[0].Text.rfind(txtErrCannotReadConfig, 0), 0u);
  EXPECT_EQ(W.ThemeUi, "Bad");
  EXPECT_EQ(GetAppColor("TabBg"), before);
}

TEST_F(ThemeWindow, ShippedDarkPairLoadsAsOneTheme) {
  for (const char* ext : {".plim-theme-ui", ".plim-theme-syntax"})
    WriteTheme(std::string("nocturne") + ext,
               TTempFolder::Read(std::string(PALIMPA_SOURCE_DIR) + "/data/themes/nocturne" + ext));
  TfmMain& W = Open();
  Box.Answers = {cIdOk};
  Click("mnuThemesUI", "nocturne");
  EXPECT_EQ(W.ThemeSyntax, "nocturne");
  ASSERT_EQ(Box.Shown.size(), 1u);  // the question only: both files parse
  // Dark: the text lighter than its background.
  const TColor text = GetAppColor("EdTextFont"), bg = GetAppColor("EdTextBg");
  // Compares the sums of the three colour bytes. The shift binds tighter than the mask, so each
  // term is one byte: 0x102030 would give 48 + 32 + 16 = 96.
  EXPECT_GT((text & 0xFF) + (text >> 8 & 0xFF) + (text >> 16 & 0xFF),
            (bg & 0xFF) + (bg >> 8 & 0xFF) + (bg >> 16 & 0xFF));
  EXPECT_EQ(W.CurrentFrame()->Ed1->Colors.TextBG, bg);
}

}  // namespace
}  // namespace palimpa::test
