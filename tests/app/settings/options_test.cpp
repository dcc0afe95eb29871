// The option records and the options files: defaults, fixture user.json
// files compared with golden dumps, the error message of a broken file,
// lexer-specific files, the reload, and the shipped default.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/settings/option_records.h"
#include "app/settings/option_table.h"
#include "app/settings/options_file.h"
#include "platform/base/json_config.h"
#include "tests/app/settings/settings_fixture.h"
#include "tests/editor/editor_rig.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using test::TTempFolder;

// Loads option files into the two global option records and checks the records, the messages shown
// and the editors they are applied to. The main tool is a dump of the options that differ from
// their defaults, which is compared with a stored golden file or with an empty result. Later tests
// hand the records to a fake frame with two editors, first the general options and then those of a
// lexer. Each test relies on the fixture for records that hold their defaults at the start.
const std::string kData = std::string(PALIMPA_TEST_DATA) + "/options/";

// The options that differ from the defaults, as JSON of their kinds.
std::string ChangedOptionsJson(const TEditorOps& AEditor, const TUiOps& AUi, const std::vector<std::string>& ABad) {
  // Fresh records with the defaults serve as the reference, so the dump does not depend on what
  // earlier loads did to the global ones.
  TEditorOps de;
  TUiOps du;
  SetEditorOpsDefaults(de);
  SetUiOpsDefaults(du);
  TJsonConfig c;
  // Written even when the list is empty, so that a golden file also states that no value was
  // refused.
  c.SetStringList("bad values", ABad);
  for (const TOptionInfo& o : OptionTable()) {
    const std::string now = OptionValueText(o, AEditor, AUi);
    // Values are compared as text, which lets one loop handle options of different types.
    if (now == OptionValueText(o, de, du)) continue;
    const TJsonKey key = TJsonKey::Members({"changed", o.Key});
    // The text is turned back into the JSON type of the option, so that numbers and booleans stand
    // in the dump without quotes.
    switch (o.Kind()) {
      case TOptionKind::Integer:
        c.SetInt(key, std::stoll(now));
        break;
      case TOptionKind::Boolean:
        c.SetBool(key, now == "true");
        break;
      case TOptionKind::Real:
        c.SetDouble(key, std::stod(now));
        break;
      case TOptionKind::Text:
        c.SetString(key, now);
        break;
    }
  }
  return c.ToText();
}

class Options : public test::SettingsTest {};

TEST_F(Options, WithoutAFileEveryOptionHasItsDefault) {
  const TOptionsLoadResult r = LoadOptions(Dir.Path("settings/user.json"), AppEditorOps);
  // A missing file is no error: the load counts as parsed and no message is shown.
  EXPECT_TRUE(r.Parsed);
  EXPECT_TRUE(r.BadValues.empty());
  EXPECT_TRUE(Box.Shown.empty());
  EXPECT_EQ(ChangedOptionsJson(AppEditorOps, AppUiOps, {}), "{\n  \"bad values\": []\n}\n");
  EXPECT_EQ(AppUiOps.py_change_slow, 2000);
  EXPECT_EQ(AppUiOps.ui_tab_size_x, 170);
  EXPECT_EQ(AppUiOps.ui_tab_size_y, 25);
  // The tab height is one less than the strip height: 25 - 1 = 24.
  EXPECT_EQ(AppUiOps.TabHeight, 24);
  EXPECT_EQ(AppUiOps.ui_max_history_files, 25);
  EXPECT_EQ(AppEditorOps.links_regex, "\\b(https?://|ftp://|magnet:\\?|www\\.)\\w[^<>'\"\\s\\(\\)]+");
}

// No key may repeat, the number of keys equals that of the table, and each table key is found.
// Together this proves that both hold the same keys, so an option added to the table but not to
// the read order fails here.
TEST_F(Options, ReadOrderHoldsEveryKeyOnce) {
  std::set<std::string> seen;
  for (const std::string& k : OptionsReadOrder()) EXPECT_TRUE(seen.insert(k).second) << k;
  EXPECT_EQ(seen.size(), OptionTable().size());
  for (const TOptionInfo& o : OptionTable()) EXPECT_TRUE(seen.count(o.Key)) << o.Key;
  // The total of 182 is fixed on purpose: adding or removing an option means changing this number
  // too.
  EXPECT_EQ(OptionTable().size(), 105u + 77u);
}

// Each fixture <name>.json read over the defaults gives <name>.golden.json
// (PALIMPA_UPDATE_GOLDEN=1 writes the goldens instead).
class OptionsGolden : public Options, public ::testing::WithParamInterface<const char*> {};

TEST_P(OptionsGolden, FixtureGivesTheGoldenChanges) {
  const std::string name = GetParam();
  const TOptionsLoadResult r = LoadOptions(kData + name + ".json", AppEditorOps);
  EXPECT_TRUE(r.Parsed);
  EXPECT_TRUE(Box.Shown.empty());
  const std::string actual = ChangedOptionsJson(AppEditorOps, AppUiOps, r.BadValues);
  const std::string goldenPath = kData + name + ".golden.json";
  // The stream is a temporary that is closed at the end of this statement, so the comparison below
  // already reads the new file. Binary mode keeps the line ends as they are in the dump.
  if (std::getenv("PALIMPA_UPDATE_GOLDEN")) std::ofstream(goldenPath, std::ios::binary) << actual;
  EXPECT_EQ(actual, TTempFolder::Read(goldenPath)) << name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OptionsGolden,
                         ::testing::Values("only_tab_size", "comments_trailing_comma_bom", "clamps", "conversions",
                                           "tab_height"));

TEST_F(Options, BrokenFileIsReportedAndChangesNothing) {
  // The text stops inside a string, after a complete and usable "tab_size". That value must not be
  // applied, so the file has to be parsed as a whole before any option is set.
  const std::string file = WriteSetting("user.json", "{\n  \"tab_size\": 4,\n  \"font_name\": \"Cons");
  const TOptionsLoadResult r = LoadOptions(file, AppEditorOps);
  EXPECT_FALSE(r.Parsed);
  EXPECT_EQ(AppEditorOps.tab_size, 8);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Caption, "Palimpa");
  EXPECT_EQ(Box.Shown[0].Flags, 16);
  // Lines and columns count from 1. The third line has 20 characters, so column 21 is the place
  // just behind the last one, where the quote is missing.
  EXPECT_EQ(Box.Shown[0].Text,
            "Error in config file\r" + file + "\r\rline 3, column 21: Missing a closing quotation mark in string.");
}

TEST_F(Options, TabHeightFollowsTheStripHeightButTheStatusBarDoesNot) {
  LoadOptions(kData + "tab_height.json", AppEditorOps);
  EXPECT_EQ(AppUiOps.ui_tab_size_y, 30);
  // Derived again when the file is loaded: 30 - 1 = 29.
  EXPECT_EQ(AppUiOps.TabHeight, 29);
  EXPECT_EQ(AppUiOps.ui_statusbar_height, 25);
}

TEST_F(Options, ReadingAgainMergesOverTheCurrentValues) {
  const std::string file = WriteSetting("user.json", R"({"tab_size": 4, "margin": 100})");
  LoadOptions(file, AppEditorOps);
  WriteSetting("user.json", R"({"margin": 120})");
  LoadOptions(file, AppEditorOps);
  EXPECT_EQ(AppEditorOps.tab_size, 4);  // removed from the file: kept
  EXPECT_EQ(AppEditorOps.margin, 120);
}

TEST_F(Options, PluginInterfaceSetsByKeyWithTheSameConversionsAndClamps) {
  EXPECT_TRUE(SetOptionFromText(*FindOption("ui_tab_angle"), "25", AppEditorOps, AppUiOps));
  // A number out of range is limited and counts as success: 25 becomes 10. Text that is no number,
  // as below, is refused and the old value stays.
  EXPECT_EQ(AppUiOps.ui_tab_angle, 10);
  EXPECT_FALSE(SetOptionFromText(*FindOption("tab_size"), "x", AppEditorOps, AppUiOps));
  EXPECT_EQ(AppEditorOps.tab_size, 8);
  EXPECT_TRUE(SetOptionFromText(*FindOption("word_chars"), "\xC3\xA4-", AppEditorOps, AppUiOps));
  // The text comes in as UTF-8 and is stored as UTF-16, so the two bytes C3 A4 become one
  // character. Reading the option turns it back.
  EXPECT_EQ(AppEditorOps.word_chars, u"\u00E4-");
  EXPECT_EQ(OptionValueText(*FindOption("word_chars"), AppEditorOps, AppUiOps), "\xC3\xA4-");
  EXPECT_EQ(FindOption("no_such_key"), nullptr);
}

TEST_F(Options, ShippedDefaultsFileIsTheGeneratedOneAndHoldsTheDefaults) {
  const std::string shipped =
      TTempFolder::Read(std::string(PALIMPA_SOURCE_DIR) + "/data/settings_default/default.json");
  // The shipped file must equal the generated text byte for byte, so a changed default needs the
  // file to be written anew.
  EXPECT_EQ(shipped, DefaultOptionsJson()) << "regenerate with: palimpa --dump-default-json "
                                              "data/settings_default/default.json";
  const std::string copy = WriteSetting("default.json", shipped);
  // Set to something else first, so that the empty dump below shows that the file really writes
  // the default and does not merely leave it alone.
  AppEditorOps.tab_size = 3;
  const TOptionsLoadResult r = LoadOptions(copy, AppEditorOps);
  EXPECT_TRUE(r.Parsed && r.BadValues.empty());
  EXPECT_EQ(ChangedOptionsJson(AppEditorOps, AppUiOps, {}), "{\n  \"bad values\": []\n}\n");
}

// A frame of two headless editors.
struct TFakeFrame : TFrameOptionsTarget {
  TEditorRig Rig1, Rig2;
  std::string Lexer;
  bool Dynamic = false;
  int MaxLines = 0;
  int StatusUpdates = 0;
  TKwSynEdit& Editor1() override { return Rig1.Edit; }
  TKwSynEdit& Editor2() override { return Rig2.Edit; }
  bool Splitted() const override { return false; }
  std::string LexerName() const override { return Lexer; }
  void SetAdapterOptions(bool ADynamic, int AMaxLines, bool) override {
    Dynamic = ADynamic;
    MaxLines = AMaxLines;
  }
  void UpdateStatusbar() override { ++StatusUpdates; }
};

TEST_F(Options, LexerFileAppliesOnlyToDocumentsOfThatLexer) {
  WriteSetting("lexer L.json", R"({"tab_size": 4, "tab_spaces": true})");
  TFakeFrame withL, other;
  withL.Lexer = "L";
  other.Lexer = "M";
  // The general options must come first, because the lexer's own file is laid over them and would
  // otherwise be overwritten.
  DoApplyFrameOps(withL, AppEditorOps, true);
  DoApplyFrameOps(other, AppEditorOps, true);
  ApplyLexerSpecificOptions(withL);
  ApplyLexerSpecificOptions(other);
  EXPECT_EQ(withL.Rig1.Edit.OptTabSize(), 4);
  EXPECT_TRUE(withL.Rig2.Edit.OptTabSpaces);
  EXPECT_EQ(other.Rig1.Edit.OptTabSize(), 8);
  EXPECT_FALSE(other.Rig1.Edit.OptTabSpaces);
  // The lexer file changes the editors of the matching frame and not the shared record, or its
  // values would spread to documents of other lexers.
  EXPECT_EQ(AppEditorOps.tab_size, 8);
  EXPECT_EQ(withL.MaxLines, 2000);
  EXPECT_TRUE(withL.Dynamic);
  // The status bar has to be refreshed after the general options and again after those of the
  // lexer.
  EXPECT_GE(withL.StatusUpdates, 2);
}

TEST_F(Options, ReloadKeepsTheDocumentsWrapAndUnprintedChoices) {
  TFakeFrame frame;
  DoApplyFrameOps(frame, AppEditorOps, true);
  // Set directly on the editor after the options were applied, as a user's choice for this one
  // document would be.
  frame.Rig1.Edit.SetOptWrapMode(cWrapOn);
  frame.Rig1.Edit.OptUnprintedVisible = true;
  // The file asks for the opposite of both choices. The tab size is changed as well, to show that
  // the reload does reach this editor.
  WriteSetting("user.json", R"({"wrap_mode": 0, "unprinted_show": false, "tab_size": 3})");
  ReloadUserOptions({&frame});
  EXPECT_EQ(frame.Rig1.Edit.OptWrapMode(), cWrapOn);
  EXPECT_TRUE(frame.Rig1.Edit.OptUnprintedVisible);
  EXPECT_EQ(frame.Rig1.Edit.OptTabSize(), 3);
}

}  // namespace
}  // namespace palimpa
