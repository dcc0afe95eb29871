// The application command table against the published table (code, name,
// hotkey, in key-map order), the key map it fills, and the two
// classifications the dispatcher relies on.
#include "app/window/app_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/keymap.h"
#include "platform/base/keys.h"

namespace palimpa {
namespace {

// Holds the program's command table against a published one read from a tab-separated fixture, row
// by row and by position. The same rows then serve to look up a key map filled by InitKeymapApp,
// both from code to hotkey and from hotkey to code. The classification test needs no fixture and
// runs chosen codes through three independent predicates.
struct TRow {
  int Code;
  std::string Name, Hotkey;
};

std::vector<TRow> ReadFixture() {
  std::ifstream in(std::string(PALIMPA_TEST_DATA) + "/app_commands.tsv");
  std::vector<TRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    TRow r;
    std::string code;
    std::getline(fields, code, '\t');
    std::getline(fields, r.Name, '\t');
    std::getline(fields, r.Hotkey, '\t');
    // stoi throws on a line that does not start with a number, so the fixture can have no heading
    // and no blank line.
    r.Code = std::stoi(code);
    rows.push_back(r);
  }
  return rows;
}

TEST(AppCommands, TableMatchesThePublishedOrderCodesNamesAndHotkeys) {
  const std::vector<TRow> expected = ReadFixture();
  // A fixture that cannot be opened gives no rows and stops the test here, before the loop indexes
  // both tables with one i.
  ASSERT_EQ(expected.size(), 194u);
  const auto table = AppCommands();
  ASSERT_EQ(table.size(), expected.size());
  std::set<int> codes;
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(table[i].Code, expected[i].Code);
    EXPECT_EQ(table[i].Name, expected[i].Name);
    EXPECT_EQ(table[i].Hotkey, expected[i].Hotkey);
    EXPECT_TRUE(codes.insert(table[i].Code).second) << "code used twice";
  }
  // The one name with a trailing blank keeps it.
  EXPECT_EQ(FindAppCommand(cmd_UrlOpenUrlAt1StCaret)->Name, "url: open url at 1st caret ");
  EXPECT_EQ(FindAppCommand(cmd_HelpHotkeys), nullptr);
  EXPECT_EQ(cmd_SplitTab30_70, 2622);
  EXPECT_EQ(cmd_Groups1_2GroupsHorz, 2629);
  EXPECT_EQ(cmd_MarkersGoToLastMarkerDonTDelete, 2801);
}

TEST(AppCommands, KeymapGetsTheCommandsInTableOrderAndTheirHotkeysDispatch) {
  TKwKeymap map;
  map.Add(1, "editor: first", {}, {});
  InitKeymapApp(map);
  // One command added by hand plus 194 from the table; the hand-made one keeps index 0, so the
  // table starts at index 1.
  ASSERT_EQ(map.Count(), 195);
  EXPECT_EQ(map.Items(1)->Name, "file: new file");
  EXPECT_EQ(map.Items(2)->Name, "file: open file");
  EXPECT_EQ(map.Items(3)->Name, "file: open file, ignore plugins");
  EXPECT_EQ(map.Items(4)->Name, "file: save file");
  // Each published hotkey reaches its command through the key map, the
  // only place keys are dispatched from.
  for (const TRow& r : ReadFixture()) {
    const TKwKeymapItem* item = map.Items(map.IndexOf(r.Code));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Keys2[0], 0) << r.Name;
    if (r.Hotkey.empty()) {
      EXPECT_EQ(item->Keys1[0], 0) << r.Name;
      continue;
    }
    const TShortCut key = TextToShortCut(r.Hotkey);
    // Zero is what an unset key slot holds, so a published hotkey must never convert to it.
    ASSERT_NE(key, 0) << r.Hotkey;
    EXPECT_EQ(map.GetShortcutFromCommand(r.Code), key) << r.Name;
    // Cleared before each lookup so that the keys of one row cannot bear on the next.
    map.ClearHistory();
    EXPECT_EQ(map.GetCommandFromShortcut(key), r.Code) << r.Hotkey;
  }
}

TEST(AppCommands, TimerMacroAndEditorClasses) {
  struct TCase {
    int Code;
    bool Timer, Macro, Editor;
  };
  // The classes are not exclusive: 2505 is both timer and macro, while its neighbour 2503 is in
  // none. The code -1 still counts as a macro command, but not as an editor one.
  const TCase cases[] = {
      {-1, false, true, false},    {150, false, true, true},   {655620, false, true, true},
      {131307, false, true, true}, {2500, true, false, false}, {2502, false, true, false},
      {2503, false, false, false}, {2504, false, true, false}, {2505, true, true, false},
      {2506, true, false, false},  {2510, true, false, false}, {2535, false, true, false},
      {2580, false, false, false}, {2581, true, false, false}, {2642, true, true, false},
      {2697, false, true, false},  {2707, false, true, false}, {2810, false, false, false},
      {6000, true, false, false},  {6399, true, false, false}, {6799, true, false, false},
      {2490, false, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(IsCommandNeedTimer(c.Code), c.Timer);
    EXPECT_EQ(IsCommandForMacros(c.Code), c.Macro);
    EXPECT_EQ(IsEditorCommandCode(c.Code), c.Editor);
  }
}

}  // namespace
}  // namespace palimpa
