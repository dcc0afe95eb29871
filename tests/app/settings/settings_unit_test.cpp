// The settings unit: its start and the plug-in command table operations.
#include "app/settings/settings_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/settings/option_records.h"
#include "editor/commands.h"
#include "platform/base/image_list.h"
#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

// Exercises the start and end of the settings unit, and the lookup, deletion and text import of
// plug-in commands, all on global tables. The fixture dirties several of these globals before it
// calls SettingsUnitStart, so a test can tell a real reset from a value that was at its default
// anyway. AddCommand fills the first entry with an empty module and CommandTexts stops at the
// first such entry, so both rely on used entries standing together at the front of the table.
void AddCommand(const char* AModule, const char* AMethod, const char* AParam) {
  for (TAppPluginCmd& c : AppPluginTables.Commands)
    if (c.PluginModule.empty()) {
      c = {AModule, AMethod, AParam, "", "", true, false};
      return;
    }
}

std::vector<std::string> CommandTexts() {
  std::vector<std::string> r;
  for (const TAppPluginCmd& c : AppPluginTables.Commands) {
    if (c.PluginModule.empty()) break;
    r.push_back(c.PluginModule + "," + c.PluginMethod + "," + c.MethodParam + (c.AddedByApi ? " api" : ""));
  }
  return r;
}

struct TPicture16 : TBitmap {
  int Width() const override { return 16; }
  int Height() const override { return 16; }
};

bool PanelTablesFree() {
  auto free = [](const TAppSidePanel& APanel) { return APanel.IsFree(); };
  return std::all_of(AppPanels.begin(), AppPanels.end(), free) &&
         std::all_of(AppBottomPanels.begin(), AppBottomPanels.end(), free);
}

class SettingsUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Dir.Path("data/lexlib"));
    TSettingsUnitSetup setup;
    setup.Dirs.ExecutablePath = Dir.Path("palimpa");
    // One extra command with a code of its own, so the start test can see that this callback ran
    // and where its entry landed.
    setup.FillApplicationCommands = [](TKwKeymap& AMap) { AMap.Add(2500, "file: new file", {"Ctrl+N"}); };
    AppEditorOps.tab_size = 3;
    AppPluginTables.Commands[0].PluginModule = "stale";
    AppBookmarkSetup[5] = {3, 0xC0DCC0};
    AppBookmarkImagelist.Add(std::make_shared<TPicture16>());
    AppPanels[1].Caption = "stale";
    AppBottomPanels[50].Caption = "?";
    // This must stay last: the stale values above only prove something if they are in place when
    // the start runs.
    SettingsUnitStart(setup);
  }
  test::TTempFolder Dir;
};

TEST_F(SettingsUnit, StartSetsEverythingUpInOrder) {
  EXPECT_TRUE(AppPortableMode());
  EXPECT_EQ(AppEditorOps.tab_size, 8);
  EXPECT_EQ(AppUiOps.ui_statusbar_height, 25);
  TKwKeymap editorOnly;
  FillDefaultKeymap(editorOnly);
  // The editor's own commands come first and the callback adds one behind them, hence the count
  // plus one and code 2500 in the last item.
  ASSERT_EQ(AppKeymap.Count(), editorOnly.Count() + 1);
  EXPECT_EQ(AppKeymap.Items(0)->Command, editorOnly.Items(0)->Command);
  EXPECT_EQ(AppKeymap.Items(AppKeymap.Count() - 1)->Command, 2500);
  EXPECT_TRUE(CommandTexts().empty());
  EXPECT_EQ(ShortCutToText(AppShortcutEscape), "Esc");
  EXPECT_EQ(AppBookmarkSetup[5].ImageIndex, 0);
  EXPECT_EQ(AppBookmarkImagelist.Count(), 0);
  EXPECT_EQ(AppBookmarkImagelist.Width(), cAppBookmarkImageSize);
  EXPECT_TRUE(PanelTablesFree());
  EXPECT_EQ(cAppPyEventNames[cEventOnOpenBefore], "on_open_pre");
  EXPECT_EQ(cAppPyEventNames[cEventOnMacro], "on_macro");
}

TEST_F(SettingsUnit, EndEmptiesTheKeyMapPicturesAndTables) {
  AddCommand("m", "f", "");
  AppBookmarkImagelist.Add(std::make_shared<TPicture16>());
  AppPanels[0].Caption = "Tree";
  SettingsUnitEnd();
  EXPECT_EQ(AppKeymap.Count(), 0);
  EXPECT_EQ(AppBookmarkImagelist.Count(), 0);
  EXPECT_TRUE(CommandTexts().empty());
  EXPECT_TRUE(PanelTablesFree());
}

TEST_F(SettingsUnit, CommandIndexNeedsModuleAndMethodAndMatchesAllThreeParts) {
  AddCommand("m", "f", "");
  AddCommand("m", "f", "a,b");
  EXPECT_EQ(PluginCommandIndex(",f,"), -1);
  EXPECT_EQ(PluginCommandIndex("m,,x"), -1);
  EXPECT_EQ(PluginCommandIndex("m,f"), 0);
  // Only the first two commas separate parts, so the parameter here is "a,b". The next check shows
  // that "a" alone does not match it as a prefix.
  EXPECT_EQ(PluginCommandIndex("m,f,a,b"), 1);
  EXPECT_EQ(PluginCommandIndex("m,f,a"), -1);
}

TEST_F(SettingsUnit, DeleteMovesTheLaterEntriesUp) {
  for (const char* p : {"1", "2", "3", "4", "5"}) AddCommand("m", "f", p);
  // Index 3 is the fourth entry, the one with parameter 4. The entry with parameter 5 moves from
  // index 4 to 3.
  PluginCommandDelete(3);
  EXPECT_EQ(CommandTexts(), (std::vector<std::string>{"m,f,1", "m,f,2", "m,f,3", "m,f,5"}));
  EXPECT_EQ(PluginCommandIndex("m,f,5"), 3);  // its code is one lower now
  // Indexes outside the table are ignored, so four entries remain.
  PluginCommandDelete(-1);
  PluginCommandDelete(401);
  EXPECT_EQ(CommandTexts().size(), 4u);
  // Enough calls to fill every index up to the maximum on top of the four entries left; AddCommand
  // silently drops what no longer fits.
  for (int i = 0; i <= cMaxPluginCommandIndex; ++i) AddCommand("x", "y", "z");
  PluginCommandDelete(400);
  EXPECT_TRUE(AppPluginTables.Commands[400].PluginModule.empty());
}

TEST_F(SettingsUnit, AddFromTextReplacesTheEarlierCallsCommands) {
  AddCommand("m", "f", "");  // from install.inf: kept
  PluginCommandsAddFromText("m;f;First\tp1\nSecond\tp2");
  // The second call removes First and Second, which the first call added, but keeps the entry made
  // by AddCommand. A line without a tab becomes a caption with no parameter, and the empty line
  // ends the reading, so p4 is not taken.
  PluginCommandsAddFromText("m;f;Third\tp3\nNo tab\n\nAfter the empty line\tp4");
  EXPECT_EQ(CommandTexts(), (std::vector<std::string>{"m,f,", "m,f,p3 api", "m,f, api"}));
  EXPECT_EQ(AppPluginTables.Commands[2].MenuCaption, "No tab");
}

}  // namespace
}  // namespace palimpa
