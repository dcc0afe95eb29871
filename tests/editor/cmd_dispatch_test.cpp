// Keyboard input and command dispatch: keys to commands, typed characters,
// the command events, flag bits, the result work and repetition.
#include <gtest/gtest.h>

#include "caret_notation_fixture.h"
#include "editor/commands.h"
#include "editor_rig.h"

namespace palimpa {
namespace {

TEST(CommandDispatch, KeysToCommands) {
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    int Command;  // 0: none, and the key stays for the character handler
  };
  const TCase cases[] = {
      {VK_TAB, 0, cCmdTabulationKey},
      {VK_TAB, ssShift, cCmdUnindentSelection},
      {VK_A, 0, 0},
      {VK_A, ssShift, 0},
      {VK_A, ssCtrl, cCmdSelectionSelectAll},
      {VK_NUMPAD5, 0, 0},
      {VK_OEM_7, ssShift, 0},
      {VK_OEM_MINUS, 0, 0},  // looked up, nothing bound
      {VK_LEFT, 0, cCmdCaretCharLeft},
      {VK_LEFT, ssShift | ssAlt, cCmdColumnSelectLeft},
      {VK_BACK, 0, cCmdDeleteCharLeftBackspace},
      {VK_INSERT, ssShift, cCmdClipboardPaste},
      {VK_SHIFT, ssShift, 0},
      {VK_CONTROL, ssCtrl, 0},
      // Mouse buttons and lock states in the shift state do not matter.
      {VK_Z, ssCtrl | ssLeft | ssNum, cCmdPerformUndo},
  };
  TEditorRig rig;
  for (const TCase& c : cases) {
    // KeyToCommand takes the key by reference and sets it to 0 once it finds a command, so it
    // works on a copy and the table's value stays available for the check.
    uint16_t key = c.Key;
    EXPECT_EQ(rig.Edit.KeyToCommand(key, c.Shift), c.Command) << c.Key << " " << c.Shift;
    EXPECT_EQ(key, c.Command ? 0 : c.Key) << c.Key;
  }
  // A modifier pressed alone leaves the chord history alone.
  TKwKeymap& map = *rig.Edit.Keymap;
  map.ClearHistory();
  uint16_t key = VK_OEM_MINUS;
  rig.Edit.KeyToCommand(key, 0);
  key = VK_SHIFT;
  rig.Edit.KeyToCommand(key, ssShift);
  // The unbound minus key leaves one entry in the history. A length of 1 after Shift shows that
  // Shift neither added an entry nor cleared the list.
  EXPECT_EQ(KeyArrayLength(map.History), 1);
  map.ClearHistory();
}

TEST(CommandDispatch, TabIsTheEditorsOwnEvenWhenTheMapBindsIt) {
  TEditorRig rig;
  TKwKeymap map;
  // If the map were asked first, Tab would give cCmdDeleteLine.
  map.Add(cCmdDeleteLine, "delete line", {"Tab"});
  rig.Edit.Keymap = &map;
  uint16_t key = VK_TAB;
  EXPECT_EQ(rig.Edit.KeyToCommand(key, 0), cCmdTabulationKey);
}

TEST(CommandDispatch, KeysLeftToTheForm) {
  struct TCase {
    bool WantTabs, WantReturns;
    uint16_t Key;
    TShiftState Shift;
    const char* After;
  };
  // The forms with Shift and Ctrl have rows of their own, because an unwanted key must be left to
  // the form with its modifiers too, not only when pressed alone.
  const TCase cases[] = {
      {false, true, VK_TAB, 0, "a|b"},         {false, true, VK_TAB, ssShift, "a|b"},
      {false, true, VK_TAB, ssCtrl, "a|b"},    {true, false, VK_RETURN, 0, "a|b"},
      {true, false, VK_RETURN, ssCtrl, "a|b"}, {true, true, VK_TAB, 0, "a\t|b"},
      {true, true, VK_RETURN, 0, "a\n|b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.Key << " shift " << c.Shift << " want tabs " << c.WantTabs
                                    << " want returns " << c.WantReturns);
    TEditorRig rig;
    SetCaretText(rig.Edit, "a|b");
    rig.Edit.WantTabs = c.WantTabs;
    rig.Edit.WantReturns = c.WantReturns;
    uint16_t key = c.Key;
    rig.Edit.KeyDown(key, c.Shift);
    EXPECT_EQ(GetCaretText(rig.Edit), c.After) << c.Key << " " << c.Shift;
    // The expected text tells whether a command ran: if it stays "a|b", the key must come back
    // unchanged for the form. The std::string makes this compare characters and not two pointers.
    const bool ran = std::string(c.After) != "a|b";
    EXPECT_EQ(key, ran ? 0 : c.Key);
  }
}

TEST(CommandDispatch, TypedCharacters) {
  struct TCase {
    std::string Utf8;
    const char* After;
  };
  // The decoded character decides, not its bytes: "\xC2\x85" and "\xC3\xA9" are two bytes each,
  // yet the first is a control character and is refused while the second is typed.
  const TCase cases[] = {
      {"x", "ax|"},
      {"\xC3\xA9", "a\xC3\xA9|"},                  // é
      {"\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80|"},  // a character outside the BMP
      {"\t", "a|"},
      {"\r", "a|"},
      {"\x7F", "a|"},      // DEL is a control character
      {"\xC2\x85", "a|"},  // so are the C1 controls
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("typed: " + c.Utf8);
    TEditorRig rig;
    SetCaretText(rig.Edit, "a|");
    // UTF8KeyPress may empty the string it is given, so it gets a copy.
    std::string ch = c.Utf8;
    rig.Edit.UTF8KeyPress(ch);
    EXPECT_EQ(GetCaretText(rig.Edit), c.After);
    EXPECT_EQ(ch.empty(), std::string(c.After) != "a|") << "typed text is swallowed, control characters pass on";
  }
}

TEST(CommandDispatch, EventsAroundACommand) {
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  SetCaretText(ed, "|");
  std::vector<std::string> log;
  bool veto = false;
  // The handlers share one log, so their order is checked along with their number. AHandled set to
  // true stops the command: no change follows and no "after" event either.
  ed.OnCommand = [&](TKwSynEdit&, int ACmd, const std::string& AText, bool& AHandled) {
    log.push_back("cmd " + std::to_string(ACmd) + " " + AText);
    AHandled = veto;
  };
  ed.OnCommandAfter = [&](TKwSynEdit&, int ACmd, const std::string& AText) {
    log.push_back("after " + std::to_string(ACmd) + " " + AText);
  };
  ed.OnChange = [&](TKwSynEdit&) { log.push_back("change"); };
  ed.OnChangeCaretPos = [&](TKwSynEdit&) { log.push_back("carets"); };

  // The text goes in as UTF-16 and reaches the events as UTF-8, so one character arrives as two
  // bytes. The caret event comes before the change event.
  ed.DoCommand(cCmdTyping, u"\u00E9");
  EXPECT_EQ(log, (std::vector<std::string>{"cmd 150 \xC3\xA9", "carets", "change", "after 150 \xC3\xA9"}));
  log.clear();
  veto = true;
  ed.DoCommand(cCmdTyping, u"x");
  EXPECT_EQ(log, (std::vector<std::string>{"cmd 150 x"}));
  EXPECT_EQ(GetCaretText(ed), "\xC3\xA9|");
  log.clear();
  veto = false;
  // A code without a handler changes nothing, yet ends with its event.
  ed.DoCommand(2499, u"");
  EXPECT_EQ(log, (std::vector<std::string>{"cmd 2499 ", "after 2499 "}));
  log.clear();
  // Code 0 is dropped before any event, unlike the unknown code above.
  ed.DoCommand(0, u"x");
  EXPECT_TRUE(log.empty());
}

TEST(CommandDispatch, RepeatLastTextCommand) {
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  SetCaretText(ed, "|");
  ed.DoCommand(cCmdRepeatLastTextCommand, u"");  // nothing remembered yet
  EXPECT_EQ(GetCaretText(ed), "|");
  ed.DoCommand(cCmdTyping, u"x");
  ed.DoCommand(cCmdCaretCharLeft, u"");  // not a text change: not remembered
  // A repeat does not record itself, so cCmdTyping is still the remembered code after three in a
  // row.
  for (int i = 0; i < 3; ++i) ed.DoCommand(cCmdRepeatLastTextCommand, u"");
  EXPECT_EQ(ed.GetStrings().GetLine(0), u"xxxx");
  EXPECT_EQ(ed.RepeatCmdCode, cCmdTyping);
  EXPECT_EQ(ed.RepeatCmdText, u"x");
  ed.DoCommand(cCmdDeleteCharLeftBackspace, u"");
  // The repeats left "xxx|x". The backspace makes it "xx|x" and this repeat "x|x", two characters.
  ed.DoCommand(cCmdRepeatLastTextCommand, u"");
  EXPECT_EQ(ed.GetStrings().GetLine(0).size(), 2u);
  EXPECT_EQ(ed.RepeatCmdCode, cCmdDeleteCharLeftBackspace);
}

TEST(CommandDispatch, FlagBits) {
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  SetCaretText(ed, "abc|\nde");
  ed.RefreshCaretCoords();
  const int coordX = ed.Carets.Items(0)->CoordX;
  // 0 in SavedX means that no column is remembered, so the comparisons below prove something only
  // if the real coordinate is not 0.
  ASSERT_GT(coordX, 0);
  // Line up and down keep the remembered pixel column; other moves clear it.
  ed.DoCommand(cCmdCaretLineDown, u"");
  // "de" is shorter than "abc", so the caret lands left of where it was; the remembered column
  // lets the next move go back to the old place.
  EXPECT_EQ(ed.Carets.Items(0)->SavedX, coordX);
  ed.DoCommand(cCmdCaretLineUpSel, u"");
  EXPECT_EQ(ed.Carets.Items(0)->SavedX, coordX);
  ed.DoCommand(cCmdCaretPageDown, u"");
  EXPECT_EQ(ed.Carets.Items(0)->SavedX, 0);

  // Extending: a caret without anchor gets one at its own position first.
  SetCaretText(ed, "ab|c");
  // The flag bits sit on a bare number instead of a named command, so the result is the work of
  // the dispatch: the anchor becomes (2,0), the caret's own position.
  ed.DoCommand(cCmdFlagSelKeep | cCmdFlagCaret | 999, u"");
  EXPECT_EQ(ed.Carets.Items(0)->EndX, 2);
  EXPECT_EQ(ed.Carets.Items(0)->EndY, 0);
  // Resetting: selections go (cancel selection has no other work).
  SetCaretText(ed, "[ab]c\n]d[");
  ed.DoCommand(cCmdSelectionCancelSelection, u"");
  // The carets stay at the caret end of each selection: after "ab" for the forward one, before "d"
  // for the backward one.
  EXPECT_EQ(GetCaretText(ed), "ab|c\n|d");

  // A caret move starts a new undo step for the next change.
  SetCaretText(ed, "|");
  ed.DoCommand(cCmdTyping, u"a");
  ed.DoCommand(cCmdTyping, u"b");
  // The caret is at the end of the text and cannot move, yet the command still closes the undo
  // step. The first undo therefore takes back only "c", and the second takes "a" and "b" together.
  ed.DoCommand(cCmdCaretCharRight, u"");
  ed.DoCommand(cCmdTyping, u"c");
  ed.GetStrings().Undo(true);
  EXPECT_EQ(ed.GetStrings().GetLine(0), u"ab");
  ed.GetStrings().Undo(true);
  EXPECT_EQ(ed.GetStrings().GetLine(0), u"");
}

// Down, a text command, Down: the second move starts from the column the
// text command left the caret at.
TEST(CommandDispatch, TextChangesForgetTheRememberedColumn) {
  struct TCase {
    const char* Before;
    int Command;
    const char16_t* Text;
    const char* After;
  };
  // In the first row Down goes to column 1, typing "xyz" moves the caret to 4, and the next Down
  // lands on column 4; with the old column kept it would be 1. In the last row the tab ends at
  // cell 8, two beyond the six characters of the line below, hence "~~".
  const TCase cases[] = {
      {"a|bcdef\nabcdef\nabcdef", cCmdTyping, u"xyz", "abcdef\naxyzbcdef\nabcd|ef"},
      {"abc|def\nabcdef\nabcdef", cCmdDeleteCharLeftBackspace, u"", "abcdef\nabdef\nab|cdef"},
      {"abc|def\nabcdef\nabcdef", cCmdDeleteWordLeft, u"", "abcdef\ndef\n|abcdef"},
      {"a|bcdef\nabcdef\nabcdef", cCmdInsertTabChar, u"", "abcdef\na\tbcdef\nabcdef~~|"},  // the tab is 8 cells
  };
  for (const TCase& c : cases) {
    TEditorRig rig;
    TKwSynEdit& ed = rig.Edit;
    SetCaretText(ed, c.Before);
    rig.Paint();
    // The first Down remembers the pixel column it finds in CoordX, so that value must match the
    // new caret before the command runs.
    ed.RefreshCaretCoords();
    ed.DoCommand(cCmdCaretLineDown, u"");
    ed.DoCommand(c.Command, c.Text);
    ed.DoCommand(cCmdCaretLineDown, u"");
    EXPECT_EQ(GetCaretText(ed), c.After) << c.Command;
  }
}

TEST(CommandDispatch, ColumnBlockKeptOnlyWhenAsked) {
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  SetCaretText(ed, "abc|\ndef");
  const TRect block{1, 0, 2, 1};
  ed.SelRect = block;
  // The result step is called directly, so each flag can be tried without a command that happens
  // to return it.
  ed.ApplyCommandOutcome(cOutcomeShowLast | cOutcomeKeepBlock);
  EXPECT_EQ(ed.SelRect, block);
  ed.ApplyCommandOutcome(cOutcomeState);  // no caret or text flag: kept
  EXPECT_EQ(ed.SelRect, block);
  ed.ApplyCommandOutcome(cOutcomeCarets);
  EXPECT_EQ(ed.SelRect, TRect{});
  // The caret flag has just cleared the block, so it is set again for the text flag.
  ed.SelRect = block;
  ed.ApplyCommandOutcome(cOutcomeText);
  EXPECT_EQ(ed.SelRect, TRect{});
}

TEST(CommandDispatch, OutcomeSortsAndJoinsCarets) {
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  SetCaretText(ed, "ab|c|");
  ed.Carets.Items(1)->PosX = 0;  // a handler may leave them out of order
  ed.Carets.Add(2, 0);
  // The list now holds columns 2, 0 and 2. Sorting gives 0, 2, 2, and the equal pair becomes one
  // caret.
  ed.ApplyCommandOutcome(cOutcomeCarets);
  EXPECT_EQ(GetCaretText(ed), "|ab|c");
}

TEST(CommandDispatch, NoKeymap) {
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  std::vector<std::u16string> shown;
  ed.OnShowMessage = [&](TKwSynEdit&, const std::u16string& AText) { shown.push_back(AText); };
  ed.Keymap = nullptr;
  uint16_t key = VK_A;
  EXPECT_EQ(ed.KeyToCommand(key, 0), 0);
  EXPECT_TRUE(shown.empty());  // a letter never asks the map
  key = VK_LEFT;
  // An arrow key has to be looked up, so the missing map is reported. The key itself is kept, as
  // with a key that is not bound.
  EXPECT_EQ(ed.KeyToCommand(key, 0), 0);
  EXPECT_EQ(key, VK_LEFT);
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Keymap not assigned: cannot input keys"});
}

TEST(CommandDispatch, KeyEventsComeFirstAndMaySwallowTheKey) {
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  SetCaretText(ed, "ab|");
  // Both handlers get their argument by reference; setting the key to 0 or emptying the text
  // swallows the input before the editor acts on it.
  ed.OnKeyDown = [](TKwSynEdit&, uint16_t& AKey, TShiftState) {
    if (AKey == VK_BACK) AKey = 0;
  };
  ed.OnUTF8KeyPress = [](TKwSynEdit&, std::string& ACh) {
    if (ACh == "q") ACh.clear();
  };
  uint16_t key = VK_BACK;
  ed.KeyDown(key, 0);
  std::string q = "q", x = "x";
  ed.UTF8KeyPress(q);
  ed.UTF8KeyPress(x);
  EXPECT_EQ(GetCaretText(ed), "abx|");
}

TEST(CommandDispatch, KeyDownRunsTheBoundCommand) {
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  SetCaretText(ed, "ab|c");
  uint16_t key = VK_BACK;
  ed.KeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(GetCaretText(ed), "a|c");
  // KeyDown has set the variable to 0, so it is loaded again.
  key = VK_DELETE;
  ed.KeyDown(key, ssCtrl);
  EXPECT_EQ(GetCaretText(ed), "a|");
}

TEST(CommandDispatch, ZoomCommands) {
  struct TCase {
    int Size;
    bool Allowed;
    int Command;
    int SizeAfter;
  };
  const TCase cases[] = {
      {9, true, cCmdZoomIn, 10}, {9, true, cCmdZoomOut, 8},
      {7, true, cCmdZoomOut, 6}, {6, true, cCmdZoomOut, 6},  // never below 6
      {9, false, cCmdZoomIn, 9}, {9, false, cCmdZoomOut, 9},
  };
  for (const TCase& c : cases) {
    TEditorRig rig(40, 10);
    TKwSynEdit& ed = rig.Edit;
    std::vector<std::u16string> lines(100, u"line");
    rig.SetLines(lines);
    rig.Paint();
    // The top line is set away from 0, so a zoom that scrolled the text would show in the check of
    // LineTop.
    ed.SetLineTop(30);
    ed.Font.Size = c.Size;
    ed.OptAllowZooming = c.Allowed;
    int states = 0;
    ed.OnChangeState = [&](TKwSynEdit&) { ++states; };
    ed.DoCommand(c.Command, {});
    rig.Paint();
    EXPECT_EQ(ed.Font.Size, c.SizeAfter) << c.Size << " " << c.Command;
    EXPECT_EQ(ed.LineTop(), 30) << c.Size << " " << c.Command;
    // The state event comes once in every row, also where the size stays, as at 6 or with zooming
    // off.
    EXPECT_EQ(states, 1) << c.Size << " " << c.Command;
  }
}

}  // namespace
}  // namespace palimpa
