// The default key maps against their tables: codes, names, keys and order,
// the counts, no key bound twice, and the lookups that differ between maps.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

#include "editor/commands.h"

namespace palimpa {
namespace {

// One row of an expected key map, compared field by field with the item at the same index, so the
// order of the rows is checked along with their contents.
struct TExpectedRow {
  // Compared with the item's Command. Large codes are written in hex because they are a high part
  // added to a small number: 0x200AF is 0x20000 + 175, and 0x80066 and 0x90066 differ only in the
  // high part.
  int Code;
  const char* Name;
  // Must read exactly as ItemKeys builds it, with the key from Keys1 first. "Ctrl+Ins, Ctrl+C"
  // would fail for the copy command, although it names the same two keys.
  const char* Keys;
};

// The full table: code, display name, keys ("" none; two keys joined by ", ").
const TExpectedRow cExpectedFull[] = {
    {0x80066, "caret char left", "Left"},
    {0x90066, "caret char left + select", "Shift+Left"},
    {0x80067, "caret char right", "Right"},
    {0x90067, "caret char right + select", "Shift+Right"},
    {0xA0064, "caret line up", "Up"},
    {0x90064, "caret line up + select", "Shift+Up"},
    {0xA0065, "caret line down", "Down"},
    {0x90065, "caret line down + select", "Shift+Down"},
    {0xA0068, "caret to line start", "Home"},
    {0x90068, "caret to line start + select", "Shift+Home"},
    {0xA0069, "caret to line end", "End"},
    {0x90069, "caret to line end + select", "Shift+End"},
    {0xA006A, "caret page up", "PgUp"},
    {0x9006A, "caret page up + select", "Shift+PgUp"},
    {0xA006B, "caret page down", "PgDn"},
    {0x9006B, "caret page down + select", "Shift+PgDn"},
    {112, "column select: left", "Shift+Alt+Left"},
    {113, "column select: right", "Shift+Alt+Right"},
    {110, "column select: up", "Shift+Alt+Up"},
    {111, "column select: down", "Shift+Alt+Down"},
    {116, "column select: page up", "Shift+Alt+PgUp"},
    {117, "column select: page down", "Shift+Alt+PgDn"},
    {114, "column select: to line begin", "Shift+Alt+Home"},
    {115, "column select: to line end", "Shift+Alt+End"},
    {152, "delete char left (backspace)", "Bksp"},
    {153, "delete char right (delete)", "Del"},
    {154, "insert line-break (enter)", "Enter"},
    {155, "tabulation key", ""},
    {151, "insert tab char", ""},
    {171, "delete line", "Ctrl+Y"},
    {172, "duplicate line", "Ctrl+D"},
    {0xA00C8, "go to text begin", "Ctrl+Home"},
    {0x900C8, "go to text begin + select", "Ctrl+Shift+Home"},
    {0xA00C9, "go to text end", "Ctrl+End"},
    {0x900C9, "go to text end + select", "Ctrl+Shift+End"},
    {0xA00CB, "go to word left", "Ctrl+Left"},
    {0x900CB, "go to word left + select", "Ctrl+Shift+Left"},
    {0xA00CA, "go to word right", "Ctrl+Right"},
    {0x900CA, "go to word right + select", "Ctrl+Shift+Right"},
    {0xA0104, "selection: select all", "Ctrl+A"},
    {170, "selection: delete selected text", ""},
    {0x80108, "selection: invert selection", ""},
    {0x80109, "selection: split selection into lines", ""},
    {0x8010A, "selection: extend selection by line", "Ctrl+L"},
    {0xA0106, "selection: select words at carets", ""},
    {0xA0107, "selection: select lines at carets", ""},
    {0xA0105, "selection: cancel selection", ""},
    {2001, "selection: cancel carets, selection, drag-drop", "Esc"},
    {300, "toggle insert/overwrite mode", "Ins"},
    {301, "toggle read-only mode", "Ctrl+Shift+R"},
    {302, "toggle word-wrap mode", "Ctrl+U"},
    {303, "toggle unprinted chars: enable all", ""},
    {304, "toggle unprinted chars: spaces/tabs", ""},
    {305, "toggle unprinted chars: ends", ""},
    {306, "toggle unprinted chars: end details", ""},
    {307, "toggle show line numbers", ""},
    {308, "toggle show folding bar", ""},
    {309, "toggle show ruler", ""},
    {310, "toggle show mini-map", ""},
    {311, "toggle show micro-map", ""},
    {0x200B1, "delete word left", "Ctrl+Bksp"},
    {0x200B0, "delete word right", "Ctrl+Del"},
    {0x200AD, "delete to line start", ""},
    {0x200AE, "delete to line end", "Ctrl+K"},
    {0x200AF, "delete to text end", ""},
    {240, "indent selection", "Ctrl+I"},
    {241, "unindent selection", "Shift+Tab"},
    {0x200EB, "perform undo", "Ctrl+Z"},
    {0x200EC, "perform redo", "Ctrl+Shift+Z"},
    {1006, "clipboard: copy", "Ctrl+C, Ctrl+Ins"},
    {1007, "clipboard: copy/append", ""},
    {1008, "clipboard: cut", "Ctrl+X, Shift+Del"},
    {1000, "clipboard: paste", "Ctrl+V, Shift+Ins"},
    {1001, "clipboard: paste, select", ""},
    {1002, "clipboard: paste, keep caret", ""},
    {0x203EB, "clipboard: paste, force column block", ""},
    {0x203EC, "clipboard: paste, force column block, keep caret", ""},
    {250, "scroll line up", "Ctrl+Up"},
    {251, "scroll line down", "Ctrl+Down"},
    {252, "scroll to caret, top", ""},
    {253, "scroll to caret, bottom", ""},
    {254, "scroll to caret, left", ""},
    {255, "scroll to caret, right", ""},
    {0x8010C, "move selected lines up", "Alt+Up"},
    {0x8010D, "move selected lines down", "Alt+Down"},
    {0xA010E, "insert empty line above", ""},
    {0xA010F, "insert empty line below", ""},
    {2013, "carets extend: up a line", ""},
    {2014, "carets extend: up a page", ""},
    {2015, "carets extend: up to top", ""},
    {2010, "carets extend: down a line", ""},
    {2011, "carets extend: down a page", ""},
    {2012, "carets extend: down to end", ""},
    {2003, "zoom in", ""},
    {2004, "zoom out", ""},
    {1020, "convert case: lower case", ""},
    {1021, "convert case: upper case", ""},
    {1022, "convert case: title case", ""},
    {1023, "convert case: invert case", ""},
    {1024, "convert case: sentence case", ""},
    {1026, "trim spaces: left", ""},
    {1027, "trim spaces: right", ""},
    {1028, "trim spaces: all", ""},
    {2002, "repeat last text command", ""},
    {2006, "go to last editing pos", ""},
    {1030, "folding: fold all", ""},
    {1029, "folding: unfold all", ""},
    {1031, "folding: fold level 1", ""},
    {1032, "folding: fold level 2", ""},
    {1033, "folding: fold level 3", ""},
    {1034, "folding: fold level 4", ""},
    {1035, "folding: fold level 5", ""},
    {1036, "folding: fold level 6", ""},
    {1037, "folding: fold level 7", ""},
    {1038, "folding: fold level 8", ""},
    {1039, "folding: fold level 9", ""},
};

// The one-line map, in item order. Its last four rows carry the same codes as the plain caret rows
// of the full table and differ from them only in the "blocked: " names, so a lookup by key cannot
// tell them apart. Code 154 also differs between the tables, with another name and a second key.
const TExpectedRow cExpectedCombo[] = {
    {0x80066, "caret char left", "Left"},
    {0x90066, "caret char left + select", "Shift+Left"},
    {0x80067, "caret char right", "Right"},
    {0x90067, "caret char right + select", "Shift+Right"},
    {0xA0068, "caret to line start", "Home"},
    {0x90068, "caret to line start + select", "Shift+Home"},
    {0xA0069, "caret to line end", "End"},
    {0x90069, "caret to line end + select", "Shift+End"},
    {152, "delete char left (backspace)", "Bksp"},
    {153, "delete char right (delete)", "Del"},
    {154, "insert line-break (enter, ctrl+enter)", "Enter, Ctrl+Enter"},
    {155, "tabulation key", ""},
    {0xA00CB, "go to word left", "Ctrl+Left"},
    {0x900CB, "go to word left + select", "Ctrl+Shift+Left"},
    {0xA00CA, "go to word right", "Ctrl+Right"},
    {0x900CA, "go to word right + select", "Ctrl+Shift+Right"},
    {0xA0104, "selection: select all", "Ctrl+A"},
    {170, "selection: delete selected text", ""},
    {300, "toggle insert/overwrite mode", "Ins"},
    {0x200B1, "delete word left", "Ctrl+Bksp"},
    {0x200B0, "delete word right", "Ctrl+Del"},
    {0x200EB, "perform undo", "Ctrl+Z"},
    {0x200EC, "perform redo", "Ctrl+Shift+Z"},
    {1006, "clipboard: copy", "Ctrl+C, Ctrl+Ins"},
    {1007, "clipboard: copy/append", ""},
    {1008, "clipboard: cut", "Ctrl+X, Shift+Del"},
    {1000, "clipboard: paste", "Ctrl+V, Shift+Ins"},
    {2005, "combobox: recent items menu", "Alt+Down, Ctrl+Down"},
    {0xA0064, "blocked: caret line up", "Up"},
    {0xA0065, "blocked: caret line down", "Down"},
    {0xA006A, "blocked: caret page up", "PgUp"},
    {0xA006B, "blocked: caret page down", "PgDn"},
};

// Joins the texts of the item's two key arrays in the form the tables use: "Ctrl+C" in Keys1 and
// "Ctrl+Ins" in Keys2 give "Ctrl+C, Ctrl+Ins". An item without keys gives "". One with only Keys2
// set would give text starting with ", ", which matches no row, so a key placed in the wrong array
// shows up as a failure.
std::string ItemKeys(const TKwKeymapItem& AItem) {
  std::string s = KeyArrayToString(AItem.Keys1);
  const std::string k2 = KeyArrayToString(AItem.Keys2);
  if (!k2.empty()) s += ", " + k2;
  return s;
}

// N is deduced from the table passed in, so the expected count follows the rows, and a command
// added to a default map needs its row here at the same position.
template <size_t N>
void ExpectMapMatches(const TKwKeymap& AMap, const TExpectedRow (&AExpected)[N]) {
  // This check must be fatal: the loop dereferences Items(i) for every row, and a shorter map
  // would have no item there. ASSERT_EQ leaves only this function, so the calling test still runs
  // its remaining checks.
  ASSERT_EQ(AMap.Count(), static_cast<int>(N));
  for (size_t i = 0; i < N; ++i) {
    const TKwKeymapItem& item = *AMap.Items(static_cast<int>(i));
    // Adds the row number and name to the failures of this pass of the loop. One item inserted
    // early shifts the rows after it, and the first reported row then shows where the map and the
    // table part.
    SCOPED_TRACE("row " + std::to_string(i) + " " + AExpected[i].Name);
    EXPECT_EQ(item.Command, AExpected[i].Code);
    EXPECT_EQ(item.Name, AExpected[i].Name);
    EXPECT_EQ(ItemKeys(item), AExpected[i].Keys);
    // No default is a chord.
    EXPECT_LE(KeyArrayLength(item.Keys1), 1);
    EXPECT_LE(KeyArrayLength(item.Keys2), 1);
  }
}

// Records each key with the name of the command that took it first, and fails when a second
// binding wants the same key. Looking at the first key of an array is enough only because
// ExpectMapMatches has checked that no default array is longer than one key. With chords in a map,
// two of them sharing a first key would be reported here as a clash.
void ExpectNoKeyTwice(const TKwKeymap& AMap) {
  std::map<TShortCut, std::string> seen;
  for (int i = 0; i < AMap.Count(); ++i) {
    const TKwKeymapItem& item = *AMap.Items(i);
    // Both arrays feed the same map, so a key is also reported when it is the first key of one
    // command and the second key of another, or is given twice to one command.
    for (const TKwKeyArray* keys : {&item.Keys1, &item.Keys2}) {
      // Zero means that the array holds no key. Without this skip, the second command without keys
      // would be reported as a duplicate of the first.
      if ((*keys)[0] == 0) continue;
      // emplace leaves an existing entry alone and returns an iterator to it, so on a clash the
      // message can name both the earlier command and the current one.
      const auto [it, added] = seen.emplace((*keys)[0], item.Name);
      EXPECT_TRUE(added) << ShortCutToText((*keys)[0]) << " bound to \"" << it->second << "\" and \"" << item.Name
                         << "\"";
    }
  }
}

// The table checks go first because the duplicate check relies on what they establish, that every
// binding is a single key.
TEST(DefaultKeymaps, ContentsMatchTheTables) {
  ExpectMapMatches(EditorKeymap(), cExpectedFull);
  ExpectMapMatches(OneLineKeymap(), cExpectedCombo);
  ExpectNoKeyTwice(EditorKeymap());
  ExpectNoKeyTwice(OneLineKeymap());
}

// The codes in the tables are checked above; these constants name codes
// that commands send without a key.
TEST(DefaultKeymaps, NamedConstantsHoldTheTableCodes) {
  // Typing has no row in either table, so this is its only check here.
  EXPECT_EQ(cCmdTyping, 150);
  EXPECT_EQ(cCmdComboboxRecentItemsMenu, 2005);
  // The sums are the hex codes of the full table written another way: 0x20000 + 175 is 0x200AF,
  // 0x20000 + 1003 is 0x203EB and 0x80000 + 269 is 0x8010D.
  EXPECT_EQ(cCmdDeleteToTextEnd, 0x20000 + 175);
  EXPECT_EQ(cCmdClipboardPasteForceColumnBlock, 0x20000 + 1003);
  EXPECT_EQ(cCmdMoveSelectedLinesDown, 0x80000 + 269);
}

TEST(DefaultKeymaps, LookupsThatDifferBetweenTheMaps) {
  // A key as text and the command that each map must return for it, with 0 where the map does not
  // bind the key.
  struct TCase {
    const char* Key;
    int Full;
    int Combo;
  };
  // Tab gives 0 in both maps although both hold a "tabulation key" command, since that command has
  // no key. Up and PgDn give the same codes in both, because the blocked rows of the one-line map
  // keep the usual codes.
  const TCase cases[] = {
      {"Ctrl+Down", cCmdScrollLineDown, cCmdComboboxRecentItemsMenu},
      {"Alt+Down", cCmdMoveSelectedLinesDown, cCmdComboboxRecentItemsMenu},
      {"Enter", cCmdInsertLineBreakEnter, cCmdInsertLineBreakEnter},
      {"Ctrl+Enter", 0, cCmdInsertLineBreakEnter},
      {"Up", cCmdCaretLineUp, cCmdCaretLineUp},
      {"PgDn", cCmdCaretPageDown, cCmdCaretPageDown},
      {"Tab", 0, 0},
      {"Shift+Tab", cCmdUnindentSelection, 0},
      {"Ctrl+Y", cCmdDeleteLine, 0},
      {"Ctrl+Shift+Z", cCmdPerformRedo, cCmdPerformRedo},
      {"Shift+Ins", cCmdClipboardPaste, cCmdClipboardPaste},
      {"Esc", cCmdSelectionCancelCaretsSelectionDragDrop, 0},
  };
  // Copies: lookups keep a chord history in the map.
  TKwKeymap full, combo;
  FillDefaultKeymap(full);
  FillComboKeymap(combo);
  for (const TCase& c : cases) {
    const TShortCut key = TextToShortCut(c.Key);
    // Text that cannot be read parses to 0. Stopping here keeps a misspelled key from passing as a
    // key that is not bound, which is just what the rows expecting 0 look for.
    ASSERT_NE(key, 0) << c.Key;
    EXPECT_EQ(full.GetCommandFromShortcut(key), c.Full) << c.Key;
    EXPECT_EQ(combo.GetCommandFromShortcut(key), c.Combo) << c.Key;
    // A key without a command stays in the history as the possible start of a chord, as Ctrl+Enter
    // does in the full map. Clearing both maps after each case makes the next lookup start from a
    // single key, so the cases do not depend on their order.
    full.ClearHistory();
    combo.ClearHistory();
  }
  // The code returned for Up is the same in both maps, so the name is what shows that this is the
  // blocked entry.
  EXPECT_EQ(combo.Items(combo.IndexOf(cCmdCaretLineUp))->Name, "blocked: caret line up");
}

// Fills one map three times and checks that each fill drops what was there, including an item that
// neither default table has.
TEST(DefaultKeymaps, RefillingReplacesTheItems) {
  TKwKeymap map;
  FillComboKeymap(map);
  // Code 2600 occurs in neither table, so finding it after the next fill could only mean that an
  // old item survived.
  map.Add(2600, "application command", {"F5"});
  FillDefaultKeymap(map);
  // 116 is the number of rows in cExpectedFull. Had the fill appended to the 32 combo items and
  // the added one, the count would be 149.
  EXPECT_EQ(map.Count(), 116);
  EXPECT_EQ(map.IndexOf(2600), -1);
  FillComboKeymap(map);
  // 32 is the number of rows in cExpectedCombo; appending to the full map would give 148.
  EXPECT_EQ(map.Count(), 32);
}

}  // namespace
}  // namespace palimpa
