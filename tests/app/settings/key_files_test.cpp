// Key-binding files over the key map: keys.json, lexer overlays with their
// undo list, the plug-in interface's hotkey texts, plug-in default keys,
// taking keys from other commands, and broken files.
#include "app/settings/key_files.h"

#include <gtest/gtest.h>

#include "app/settings/settings_unit.h"
#include "editor/commands.h"
#include "platform/base/json_config.h"
#include "tests/app/settings/settings_fixture.h"

namespace palimpa {
namespace {

using test::TTempFolder;

// Moves key bindings between the key map in memory and the JSON files, and checks both sides.
// Rebuild lays keys.json and then the current lexer's file over the map; what the lexer file
// changed is noted in Undo and taken back at the next Rebuild, so calls within a test act like
// switching documents. Keys reads a command back as two sequences with a bar between them, the
// steps of one sequence being joined by " * ". Plug-in commands are named in files by module,
// method and parameter.
class KeyFiles : public test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    FillDefaultKeymap(Keymap);
    Keymap.Add(2500, "file: new file", {"Ctrl+N"});
    Keymap.Add(2501, "file: open file", {"Ctrl+O"});
    Keymap.Add(2590, "find, next", {"F3"});
    AppPluginTables.Clear();
    AppPluginTables.Commands[0].PluginModule = "mod";
    AppPluginTables.Commands[0].PluginMethod = "run";
    // The slash is deliberate: a path such as "/2500/s1" splits at slashes, so this name is
    // reached through TJsonKey::Members instead.
    AppPluginTables.Commands[0].MethodParam = "a/b";
    // Code 6400 belongs to entry 0 of the plug-in table, which is how "mod,run,a/b" and 6400 name
    // the same command.
    Keymap.Add(6400, "plugin: Run", {});
    Reports.OnReport = [this](const std::string& AText) { Reported.push_back(AText); };
  }
  // For codes known to be in the map; the result of the search is used unchecked.
  const TKwKeymapItem& Item(int ACode) { return *Keymap.Items(Keymap.IndexOf(ACode)); }
  std::string Keys(int ACode) { return GetCommandHotkeys(Keymap, std::to_string(ACode)); }
  void Rebuild(const std::string& ALexer) { LoadKeymap(Keymap, Undo, ALexer, &Reports); }

  TKwKeymap Keymap;
  TKwKeymapUndoList Undo;
  TKeyFileReports Reports;
  std::vector<std::string> Reported;
};

TEST_F(KeyFiles, KeysJsonReplacesBothSequencesOfTheCommandsItNames) {
  WriteSetting("keys.json", R"({
    "2500": {"name": "file: new file", "s1": ["Ctrl+Alt+N"]},
    "2501": {"s2": ["Ctrl+K", "O", "", "X"]},
    "2590": {"s1": ["Nonsense+Q", "F4"]},
    "9999": {"s1": ["F9"]},
    "mod,gone,": {"s1": ["F10"]}
  })");
  // Commands the map does not know, here 9999 and "mod,gone,", are passed over without a report.
  Rebuild("");
  EXPECT_EQ(Keys(2500), "Ctrl+Alt+N|");
  // Naming only s2 empties the first sequence, so the default Ctrl+O is gone. Reading stops at the
  // empty text, which drops the X after it.
  EXPECT_EQ(Keys(2501), "|Ctrl+K * O");
  // An unreadable text leaves its slot empty.
  EXPECT_EQ(Item(2590).Keys1[0], 0);
  EXPECT_EQ(ShortCutToText(Item(2590).Keys1[1]), "F4");
  EXPECT_TRUE(Reported.empty());
}

TEST_F(KeyFiles, LexerFileBindsOnlyWhileItsLexerIsCurrent) {
  WriteSetting("keys.json", R"({"2590": {"s1": ["F5"]}})");
  WriteSetting("keys lexer Python.json", R"({"2501": {"s1": ["F5"]}})");
  Rebuild("Python");
  EXPECT_EQ(Keys(2501), "F5|");
  // The same key in a lexer file does not take F5 away from the command that has it through
  // keys.json.
  EXPECT_EQ(Keys(2590), "F5|");
  Rebuild("Python");  // another document of the same lexer
  EXPECT_EQ(Keys(2501), "F5|");
  // Still one entry: the second rebuild took the overlay back before laying it again, instead of
  // noting it twice.
  EXPECT_EQ(Undo.Count(), 1);
  Rebuild("C");
  EXPECT_EQ(Keys(2501), "Ctrl+O|");
  EXPECT_EQ(Undo.Count(), 0);
}

TEST_F(KeyFiles, PluginMemberWithSlashInItsParameterRoundTrips) {
  // A copy, so the map itself gets the keys only when Rebuild reads the saved file.
  TKwKeymapItem item = Item(6400);
  StringToKeyArray(item.Keys1, "Ctrl+Shift+R");
  SaveKeymapItemToFile(item, "mod,run,a/b", "");
  TJsonConfig c;
  c.LoadFile(GetAppPath(cPathKeysJson));
  EXPECT_EQ(c.MemberNames(TJsonKey::Members({})), (std::vector<std::string>{"mod,run,a/b"}));
  Rebuild("");
  EXPECT_EQ(GetCommandHotkeys(Keymap, "mod,run,a/b"), "Ctrl+Shift+R|");
  EXPECT_EQ(GetCommandHotkeys(Keymap, "mod,other,"), "");
}

TEST_F(KeyFiles, PluginInterfaceTexts) {
  EXPECT_EQ(Keys(2590), "F3|");
  // An unknown command gives an empty text, while a known one without keys gives a single bar.
  EXPECT_EQ(GetCommandHotkeys(Keymap, "7777"), "");
  Keymap.Add(2700, "no keys", {});
  EXPECT_EQ(Keys(2700), "|");
  // The text is the command, its first sequence and its second, split by bars. The empty last part
  // clears the second sequence, and the change is written to keys.json at once.
  ASSERT_TRUE(SetCommandHotkeys(Keymap, "2500|Ctrl+K * Ctrl+N|"));
  EXPECT_EQ(ShortCutToText(Item(2500).Keys1[0]), "Ctrl+K");
  EXPECT_EQ(ShortCutToText(Item(2500).Keys1[1]), "Ctrl+N");
  EXPECT_EQ(Item(2500).Keys2[0], 0);
  TJsonConfig c;
  c.LoadFile(GetAppPath(cPathKeysJson));
  EXPECT_EQ(c.GetStringList("/2500/s1"), (std::vector<std::string>{"Ctrl+K", "Ctrl+N"}));
  EXPECT_EQ(c.GetString("/2500/name"), "file: new file");
  EXPECT_FALSE(SetCommandHotkeys(Keymap, "7777|F1|"));
  EXPECT_FALSE(SetCommandHotkeys(Keymap, "mod,none,|F1|"));
}

TEST_F(KeyFiles, HotkeyInUseAsFirstOrSecondSequence) {
  StringToKeyArray(Keymap.Items(Keymap.IndexOf(2501))->Keys2, "Ctrl+K * Ctrl+O");
  EXPECT_TRUE(IsHotkeyInUse(Keymap, "Ctrl+N", "|"));
  // Here the bar separates the steps of one sequence, not two sequences as in the texts above.
  EXPECT_TRUE(IsHotkeyInUse(Keymap, "Ctrl+K|Ctrl+O", "|"));
  EXPECT_FALSE(IsHotkeyInUse(Keymap, "Alt+F12", "|"));
  // Both keys occur in the map, but not in this order.
  EXPECT_FALSE(IsHotkeyInUse(Keymap, "Ctrl+O|Ctrl+K", "|"));
  EXPECT_FALSE(IsHotkeyInUse(Keymap, "", "|"));
}

TEST_F(KeyFiles, PluginDefaultHotkeyYieldsToTakenKeysAndToTheUsersBinding) {
  AddPluginHotkeyToKeysFile(Keymap, false, "Run", "mod,run", "Ctrl+N", "", "a/b");  // taken by 2500
  // A refused hotkey does not even create the file.
  EXPECT_FALSE(std::filesystem::exists(GetAppPath(cPathKeysJson)));
  AddPluginHotkeyToKeysFile(Keymap, false, "Run", "mod,run", "Ctrl+K|R", "", "a/b");
  TJsonConfig c;
  c.LoadFile(GetAppPath(cPathKeysJson));
  EXPECT_EQ(c.GetStringList(TJsonKey::Members({"mod,run,a/b", "s1"})), (std::vector<std::string>{"Ctrl+K", "R"}));
  EXPECT_EQ(c.GetString(TJsonKey::Members({"mod,run,a/b", "name"})), "Run");
  // The user rebinds it; installing again keeps the user's keys.
  WriteSetting("keys.json", R"({"mod,run,a/b": {"name": "Run", "s1": ["F7"]}})");
  AddPluginHotkeyToKeysFile(Keymap, false, "Run", "mod,run", "Ctrl+K|R", "", "a/b");
  c.LoadFile(GetAppPath(cPathKeysJson));
  EXPECT_EQ(c.GetStringList(TJsonKey::Members({"mod,run,a/b", "s1"})), (std::vector<std::string>{"F7"}));
  // A lexer name sends the keys to that lexer's file. The empty parameter leaves a comma at the
  // end of the stored name.
  AddPluginHotkeyToKeysFile(Keymap, false, "Run", "mod,run", "F8", "Python", "");
  c.LoadFile(GetLexerKeysFilename("Python"));
  EXPECT_EQ(c.GetStringList(TJsonKey::Members({"mod,run,", "s1"})), (std::vector<std::string>{"F8"}));
}

TEST_F(KeyFiles, DuplicateKeysAreTakenAwayOnlyWhenTheUserAgrees) {
  StringToKeyArray(Keymap.Items(Keymap.IndexOf(2501))->Keys1, "Ctrl+N");  // now both have Ctrl+N
  StringToKeyArray(Keymap.Items(Keymap.IndexOf(2590))->Keys2, "Ctrl+N");
  // Answers are used in the order of the questions: the first frees 2501, the second leaves 2590
  // as it was.
  Box.Answers = {cIdOk, cIdCancel};
  ResolveDuplicateHotkeys(Keymap, 2500, "Python");
  ASSERT_EQ(Box.Shown.size(), 2u);
  EXPECT_EQ(Box.Shown[0].Text, "Hotkey is already occupied by command:\rfile: open file\r\rOverwrite it?");
  EXPECT_EQ(Box.Shown[0].Flags, 49);
  EXPECT_EQ(Keys(2501), "|");
  EXPECT_EQ(Keys(2590), "F3|Ctrl+N");  // cancelled
  TJsonConfig c;
  c.LoadFile(GetAppPath(cPathKeysJson));
  EXPECT_EQ(c.GetStringList("/2501/s1"), std::vector<std::string>{});
  EXPECT_FALSE(c.Exists("2590"));
  c.LoadFile(GetLexerKeysFilename("Python"));
  // Giving a lexer saves the loss in its file too, besides keys.json.
  EXPECT_TRUE(c.Exists("2501"));
}

TEST_F(KeyFiles, BrokenKeysFileIsReportedOnceKeepsTheBindingsAndIsNeverRewritten) {
  const std::string broken = "{\n  \"2500\": {\"s1\": [\"Ctrl+Alt+N\"]\n";
  const std::string file = WriteSetting("keys.json", broken);
  // Set in memory only, so it can survive the rebuilds only if the broken file leaves the map
  // alone.
  StringToKeyArray(Keymap.Items(Keymap.IndexOf(2590))->Keys1, "F6");
  Rebuild("");
  Rebuild("");
  EXPECT_EQ(Keys(2590), "F6|");
  EXPECT_EQ(Keys(2500), "Ctrl+N|");
  ASSERT_EQ(Reported.size(), 1u);
  EXPECT_EQ(Reported[0].rfind("Cannot read/parse config:\r" + file + "\r\rline 3, column 1: ", 0), 0u) << Reported[0];
  EXPECT_FALSE(SetCommandHotkeys(Keymap, "2500|F2|"));
  // Makes a real conflict with 2590, so that agreeing below would normally lead to a save.
  StringToKeyArray(Keymap.Items(Keymap.IndexOf(2501))->Keys1, "F6");
  Box.Answers = {cIdOk};
  ResolveDuplicateHotkeys(Keymap, 2590, "");
  AddPluginHotkeyToKeysFile(Keymap, true, "Run", "mod,run", "F11", "", "a/b");
  EXPECT_EQ(TTempFolder::Read(file), broken);
  // Mended, it is read; broken again, it is reported again.
  WriteSetting("keys.json", R"({"2500": {"s1": ["F2"]}})");
  Rebuild("");
  // A good read also ends the silence about this file, so the next broken state is reported.
  EXPECT_EQ(Keys(2500), "F2|");
  WriteSetting("keys.json", "[");
  Rebuild("");
  EXPECT_EQ(Reported.size(), 2u);
}

TEST_F(KeyFiles, CommandTexts) {
  EXPECT_EQ(CommandCodeFromString("2500"), 2500);
  EXPECT_EQ(CommandCodeFromString("25x"), -1);
  EXPECT_EQ(CommandCodeFromString(""), -1);
  EXPECT_EQ(CommandCodeFromString("mod,run,a/b"), 6400);
  // The parameter is part of the name: an empty one does not match "a/b".
  EXPECT_EQ(CommandCodeFromString("mod,run,"), -1);
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

// Plug-in command numbers change between runs: files name plug-in commands.
TEST_F(KeyFiles, PluginCommandLosingItsKeysIsSavedUnderItsName) {
  StringToKeyArray(Keymap.Items(Keymap.IndexOf(6400))->Keys1, "Ctrl+N");
  Box.Answers = {cIdOk};
  ResolveDuplicateHotkeys(Keymap, 2500, "");
  EXPECT_EQ(Keys(6400), "|");
  TJsonConfig c;
  c.LoadFile(GetAppPath(cPathKeysJson));
  // Only the command that lost its keys is written, not 2500, which keeps them.
  EXPECT_EQ(c.MemberNames(TJsonKey::Members({})), std::vector<std::string>{"mod,run,a/b"});
  EXPECT_EQ(KeymapCommandId(6400), "mod,run,a/b");
  EXPECT_EQ(KeymapCommandId(2500), "2500");
}

TEST_F(KeyFiles, UndoListNamesTheCommandsALexerFileChanged) {
  WriteSetting("keys lexer Python.json", R"({"mod,run,a/b": {"s1": ["F6"]}, "2500": {"s2": ["F7"]}})");
  Rebuild("Python");
  EXPECT_EQ(Keys(6400), "F6|");
  ASSERT_EQ(Undo.Count(), 2);
  std::vector<std::string> ids{Undo.Items(0).StrId, Undo.Items(1).StrId};
  // Sorted because the order within the undo list is left open.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"2500", "mod,run,a/b"}));
  // The plug-in is gone before the next rebuild: its item is skipped.
  AppPluginTables.Clear();
  // The map still holds 6400, but its name no longer leads to it. The other item must be restored
  // all the same, and the list emptied.
  Rebuild("");
  EXPECT_EQ(Keys(2500), "Ctrl+N|");
  EXPECT_EQ(Undo.Count(), 0);
}

}  // namespace
}  // namespace palimpa
