// The completion popup over a headless editor: keys, typed characters,
// choosing and inserting, row painting, and what reaches the form.
#include "editor/completion_popup.h"

#include <gtest/gtest.h>

#include "platform/base/recording_canvas.h"
#include "tests/editor/completion_rig.h"

namespace palimpa::test {
namespace {

// The form as the popup sees it; records what it was told.
struct TFakeView : IKwCompletionView {
  // The number of rows that Page Up and Page Down move by.
  int Visible = 10;
  bool Shown = false;
  TPixelPoint At;
  std::u16string Hint;
  int Hides = 0;
  void ShowForm(TKwSynEdit&, TPixelPoint APos, int, int) override {
    Shown = true;
    At = APos;
  }
  void HideForm() override {
    Shown = false;
    ++Hides;
  }
  void ListChanged() override {}
  int VisibleItems() const override { return Visible; }
  void ShowItemHint(const std::u16string& AText) override { Hint = AText; }
  // A marker instead of an empty text, so a test can tell a hidden hint from one that was never
  // set.
  void HideItemHint() override { Hint = u"<hidden>"; }
  void EditorDestroyed(const TKwSynEdit&) override { ++Destroyed; }
  int Destroyed = 0;
};

// A provider offering the words of a fixed list that begin with the word
// left of the caret, as providers do.
struct TWordsProvider {
  std::vector<std::string> Words;
  int Calls = 0;
  // Appends the matching words, one per line, and reports through L and R how many characters
  // around the caret belong to the word, which is what an insertion will replace.
  void operator()(TKwSynEdit& E, std::string& AText, TKwCharsLeft& L, TKwCharsRight& R) {
    // Counted so that a test can tell whether a key made the popup ask for its list again.
    ++Calls;
    std::u16string word;
    EditorGetCurrentWord(E, u"", word, L, R);
    for (const std::string& w : Words)
      if (w.compare(0, word.size(), Utf16ToUtf8(word)) == 0) AText += w + "\r\n";
  }
};

class CompletionPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The options are global and tests change them freely; TearDown puts this copy back.
    Saved = CompletionOps;
    Popup.SetView(&View);
  }
  void TearDown() override { CompletionOps = Saved; }

  // Opens the popup with the id "snip", row 0 selected and column 1 as the text to insert.
  void Open(const std::string& AText, std::vector<std::string> AWords, TKwCompletionResultEvent AOnResult = {}) {
    Rig.SetText(AText);
    Rig.Paint();  // the caret's pixel position is known once painted
    Words = std::make_shared<TWordsProvider>();
    Words->Words = std::move(AWords);
    // The provider is held by shared pointer, so the copy stored in the popup and the test's Words
    // are one object with one call count.
    auto words = Words;
    Popup.Open(
        Rig.Edit, [words](TKwSynEdit& E, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) { (*words)(E, T, L, R); },
        std::move(AOnResult), "snip", 0, 1);
  }
  // Returns whether the popup took the key.
  bool Key(uint16_t AKey, TShiftState AShift = 0) {
    // The popup sets the key to 0 when it handles it; a key left as it was goes on to the editor.
    uint16_t key = AKey;
    Popup.FormKeyDown(key, AShift);
    return key == 0;
  }
  // Taken by value because the popup empties the string once it has used the character.
  bool Type(std::string AChar) {
    Popup.FormUTF8KeyPress(AChar);
    return AChar.empty();
  }

  // Members are destroyed in reverse order: the rig's editor goes first, while the popup is still
  // there, and the popup goes before the view it points to.
  TKwCompletionOps Saved;
  TFakeView View;
  TKwCompletionPopup Popup;
  TCompletionRig Rig;
  std::shared_ptr<TWordsProvider> Words;
};

// Up and Down are taken without modifiers, even when there is nowhere to move, and are left alone
// with Shift or Ctrl. Home and End are taken with them too. With no row selected (-1), Up wraps to
// the last row, 2. Page keys stop at the ends: one page down from 0 would be 10, and gives 2.
TEST_F(CompletionPopupTest, RowKeysWithTheirModifiers) {
  struct Case {
    uint16_t Key;
    TShiftState Shift;
    bool Wrap;
    int From, Want;
    bool Taken;
  } cases[] = {
      {VK_UP, 0, true, 0, 2, true},         {VK_UP, 0, false, 0, 0, true},        {VK_DOWN, 0, true, 2, 0, true},
      {VK_DOWN, 0, false, 2, 2, true},      {VK_DOWN, 0, true, 0, 1, true},       {VK_UP, ssShift, true, 1, 1, false},
      {VK_DOWN, ssCtrl, true, 1, 1, false}, {VK_NEXT, 0, true, 0, 2, true},       {VK_PRIOR, 0, true, 2, 0, true},
      {VK_END, ssCtrl, true, 0, 2, true},   {VK_HOME, ssShift, true, 2, 0, true}, {VK_UP, 0, true, -1, 2, true},
  };
  for (const Case& c : cases) {
    CompletionOps.WrapUpDown = c.Wrap;
    Open("|", {"one", "two", "three"});
    Popup.SetItemIndex(c.From);
    EXPECT_EQ(Key(c.Key, c.Shift), c.Taken) << c.Key << " from " << c.From;
    EXPECT_EQ(Popup.ItemIndex(), c.Want) << c.Key << " from " << c.From;
  }
}

TEST_F(CompletionPopupTest, PagesMoveByTheVisibleRows) {
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back("w" + std::to_string(i));
  View.Visible = 10;
  Open("|", many);
  Key(VK_NEXT);
  EXPECT_EQ(Popup.ItemIndex(), 10);
  Key(VK_NEXT);
  Key(VK_NEXT);
  // Rows go 10, 20, then 30, which is held at the last row, 29. One page back from there is 19.
  EXPECT_EQ(Popup.ItemIndex(), 29);
  Key(VK_PRIOR);
  EXPECT_EQ(Popup.ItemIndex(), 19);
}

// The keys edit the editor's text, and the list is then asked for again with the new word left of
// the caret.
TEST_F(CompletionPopupTest, TypingBackspaceAndArrowsEditAndRefilter) {
  Open("x |", {"alpha", "alpine", "beta"});
  EXPECT_EQ(Popup.ItemCount(), 3);
  EXPECT_TRUE(Type("a"));
  EXPECT_TRUE(Type("l"));
  EXPECT_TRUE(Type("p"));
  EXPECT_EQ(Rig.Text(), "x alp|");
  EXPECT_EQ(Popup.SList, (std::vector<std::string>{"alpha", "alpine"}));
  EXPECT_TRUE(Type("\b"));
  EXPECT_EQ(Rig.Text(), "x al|");
  EXPECT_TRUE(Key(VK_LEFT));
  EXPECT_EQ(Rig.Text(), "x a|l");
  EXPECT_EQ(Popup.SList, (std::vector<std::string>{"alpha", "alpine"}));
  EXPECT_TRUE(Key(VK_RIGHT));
  EXPECT_EQ(Rig.Text(), "x al|");
  // The key is not zeroed and the caret has not moved.
  EXPECT_FALSE(Key(VK_LEFT, ssShift));  // selecting is the editor's business
  EXPECT_EQ(Rig.Text(), "x al|");
  // A multi-byte character is typed like any other; nothing matches: closed.
  EXPECT_TRUE(Type("\xC3\xA9"));
  EXPECT_EQ(Rig.Text(), "x al\xC3\xA9|");
  EXPECT_FALSE(Popup.Shown());
  EXPECT_FALSE(View.Shown);
}

TEST_F(CompletionPopupTest, ControlCharactersAreNeverTyped) {
  Open("ab|", {"abc"});
  // A refused character must not refresh the list either, so the provider's call count has to stay
  // the same.
  const int calls = Words->Calls;
  // DEL, the first and last of the C1 controls in their two-byte form, Escape and U+0001.
  for (std::string c : {std::string("\x7F"), std::string("\xC2\x80"), std::string("\xC2\x9F"), std::string("\x1B"),
                        std::string("\x01")}) {
    EXPECT_FALSE(Type(c)) << int(static_cast<unsigned char>(c.back()));
  }
  EXPECT_EQ(Rig.Text(), "ab|");
  EXPECT_EQ(Words->Calls, calls);
  EXPECT_TRUE(Popup.Shown());
  // U+00A0 is the first character above the C1 controls: typed.
  EXPECT_TRUE(Type("\xC2\xA0"));
  EXPECT_EQ(Rig.Text(), "ab\xC2\xA0|");
}

TEST_F(CompletionPopupTest, ShowAndCloseKeepTheCaretDrawnWhileOpen) {
  // Opening the popup clears this option and closing it gives the old value back, so it starts out
  // true to make both changes visible.
  Rig.Edit.OptCaretStopUnfocused = true;
  Open("ab|", {"abc"});
  EXPECT_TRUE(View.Shown);
  EXPECT_FALSE(Rig.Edit.OptCaretStopUnfocused);
  // Below the caret's line, back by the word's two cells of 8 pixels.
  const TKwCaretItem* caret = Rig.Edit.Carets.Items(0);
  EXPECT_EQ(View.At, (TPixelPoint{caret->CoordX - 16, caret->CoordY + 16}));
  EXPECT_TRUE(Key(VK_ESCAPE));
  EXPECT_FALSE(Popup.Shown());
  EXPECT_TRUE(Rig.Edit.OptCaretStopUnfocused);
  EXPECT_EQ(View.Hint, u"<hidden>");
  EXPECT_EQ(Rig.Text(), "ab|");
}

// ShowCompletionListbox uses the shared popup of CompletionPopup(), not the fixture's own. The
// three attempts differ in one condition each: read-only, two carets, then writable with one
// caret.
TEST_F(CompletionPopupTest, ShowingNeedsAWritableEditorWithOneCaret) {
  Rig.SetText("ab|");
  const auto provider = [](TKwSynEdit&, std::string& T, TKwCharsLeft&, TKwCharsRight&) { T = "abc"; };
  Rig.Edit.SetReadOnly(true);
  ShowCompletionListbox(Rig.Edit, provider, {}, "", 0);
  EXPECT_FALSE(CompletionPopup().Shown());
  Rig.Edit.SetReadOnly(false);
  Rig.Edit.Carets.Add(0, 0);
  ShowCompletionListbox(Rig.Edit, provider, {}, "", 0);
  EXPECT_FALSE(CompletionPopup().Shown());
  Rig.Edit.DoCaretSingle(2, 0);
  ShowCompletionListbox(Rig.Edit, provider, {}, "", 0);
  EXPECT_TRUE(CompletionPopup().Shown());
  // The shared popup outlives this test and has to be closed while its editor still exists.
  CompletionPopup().FormClose();
}

// The left and right counts say what is replaced: 3 and 2 around "abc|de" remove the whole word,
// and a left count of 10 with two characters present stops at the line's start. A third field that
// begins with "(" adds the bracket with the caret behind it, while "<T>" adds nothing. If there is
// nothing to insert, the word stays.
TEST_F(CompletionPopupTest, InsertionReplacesTheWordAndPlacesTheCaret) {
  // With \x01 as separator, A, B and C go in, the caret stands between B and C, and D is left out.
  // The literals are broken up behind \x01 because a hex escape takes in the hex digits that
  // follow it, B, C and D included.
  struct Case {
    std::string Text, Entry;
    int Left, Right;
    std::string Want;
  } cases[] = {
      {"x abc|de y", "f|name|(a)", 3, 2, "x name(| y"},
      {"x abc|de y", "f|name|<T>", 3, 2, "x name| y"},
      {"x abc|de y",
       "f|A\x01"
       "B\x01"
       "C\x01"
       "D",
       3, 2, "x AB|C y"},
      {"x abc|de y",
       "f|A\x01"
       "B",
       3, 2, "x AB| y"},
      {"ab|", "f|word", 10, 0, "word|"},
      {"ab|", "f||(x)", 2, 0, "(|"},
      {"ab|", "f||", 2, 0, "ab|"},
      {"ab|", "f|\xC3\xA9t\xC3\xA9", 2, 0, "\xC3\xA9t\xC3\xA9|"},
  };
  for (const Case& c : cases) {
    Rig.SetText(c.Text);
    // The provider captures these by reference, which holds because the popup is closed again
    // before the iteration ends.
    const std::string entry = c.Entry;
    const int left = c.Left, right = c.Right;
    Popup.Open(
        Rig.Edit,
        [&](TKwSynEdit&, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) {
          T = entry;
          L.Value = left;
          R.Value = right;
        },
        {}, "", 0, 1);
    ASSERT_TRUE(Popup.Shown());
    EXPECT_TRUE(Key(VK_TAB));
    EXPECT_EQ(Rig.Text(), c.Want) << c.Entry;
    EXPECT_FALSE(Popup.Shown());
  }
  // One undo step takes the whole insertion back.
  Rig.SetText("x abc|de y");
  Popup.Open(
      Rig.Edit,
      [](TKwSynEdit&, std::string& T, TKwCharsLeft& L, TKwCharsRight& R) {
        T = "f|name|(a)";
        L.Value = 3;
        R.Value = 2;
      },
      {}, "", 0, 1);
  Key(VK_RETURN);
  // Removing "abcde" and inserting "name(" must form a single step, as one undo command has to
  // restore the line.
  Rig.Edit.DoCommand(cCmdPerformUndo, {});
  EXPECT_EQ(Rig.Edit.GetStrings().GetLine(0), u"x abcde y");
}

TEST_F(CompletionPopupTest, TextColumnIsFixedWhenOpened) {
  Rig.SetText("|");
  Popup.Open(
      Rig.Edit, [](TKwSynEdit&, std::string& T, TKwCharsLeft&, TKwCharsRight&) { T = "type|name"; }, {}, "", 0, 0);
  // Changed after opening, so it must have no effect: column 0, "type", goes in and not "name".
  CompletionOps.IndexOfText = 1;
  Key(VK_RETURN);
  EXPECT_EQ(Rig.Text(), "type|");
}

// With a result callback, Return reports the id given at opening and the row, and leaves the text
// alone. The row counts in the sorted list: "fig" was third as provided and is reported as 1.
TEST_F(CompletionPopupTest, ResultCallbackGetsTheSortedRowAndNothingIsInserted) {
  CompletionOps.SortItems = true;
  std::string gotId;
  int gotIndex = -1;
  Open("|", {"pear\tfruit", "Apple\ttree", "fig\tsmall"}, [&](TKwCompletionPopup&, const std::string& AId, int AIndex) {
    gotId = AId;
    gotIndex = AIndex;
  });
  EXPECT_EQ(Popup.SList, (std::vector<std::string>{"Apple\ttree", "fig\tsmall", "pear\tfruit"}));
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(gotId, "snip");
  EXPECT_EQ(gotIndex, 1);
  EXPECT_EQ(Rig.Text(), "|");
  EXPECT_FALSE(Popup.Shown());
}

TEST_F(CompletionPopupTest, SelectedIndexAppliesWhenShownOnly) {
  Rig.SetText("|");
  const auto provider = [](TKwSynEdit&, std::string& T, TKwCharsLeft&, TKwCharsRight&) { T = "a\nb\nc"; };
  Popup.Open(Rig.Edit, provider, {}, "", 2, 1);
  EXPECT_EQ(Popup.ItemIndex(), 2);
  // The starting row is used once; a later refresh selects row 0 again.
  Popup.DoUpdate();  // a refresh of the shown popup
  EXPECT_EQ(Popup.ItemIndex(), 0);
  Popup.FormClose();
  // Three rows have the indexes 0 to 2, so 7 falls back to 0.
  Popup.Open(Rig.Edit, provider, {}, "", 7, 1);  // not a row
  EXPECT_EQ(Popup.ItemIndex(), 0);
}

TEST(CompletionPopupLife, AnEditorDestroyedUnderTheOpenPopupIsForgotten) {
  // Held by pointer so that the editor can be destroyed in the middle of the test, with the popup
  // still open.
  auto rig = std::make_unique<TCompletionRig>("ab|");
  ShowCompletionListbox(
      rig->Edit, [](TKwSynEdit&, std::string& T, TKwCharsLeft&, TKwCharsRight&) { T = "abc"; }, {}, "", 0);
  ASSERT_TRUE(CompletionPopup().Shown());
  rig.reset();
  EXPECT_FALSE(CompletionPopup().Shown());
  EXPECT_EQ(CompletionPopup().Editor, nullptr);
  // Nothing the popup is asked now reaches the editor that went.
  uint16_t key = VK_RETURN;
  CompletionPopup().FormKeyDown(key, 0);
  std::string typed = "x";
  CompletionPopup().FormUTF8KeyPress(typed);
  CompletionPopup().DoUpdate();
  CompletionPopup().FormClose();
}

// Text outputs of one painted row as "text@x:colour:style".
std::vector<std::string> PaintedRow(TKwCompletionPopup& APopup, int ARow, int AWidth = 300) {
  // Painting goes to a canvas that records its calls; just the text outputs are kept, in the order
  // they were drawn.
  TRecordingCanvas canvas;
  APopup.ListDrawItem(canvas, ARow, {0, 20, AWidth, 37}, AWidth);
  std::vector<std::string> out;
  for (const TCanvasCall& c : canvas.Calls)
    if (c.Kind == ccTextOut)
      out.push_back(Utf16ToUtf8(c.Text) + "@" + std::to_string(c.Points[0].X) + ":" + std::to_string(c.Font.Color) +
                    ":" + std::to_string(c.Font.Style));
  return out;
}

// Each column starts one 8-pixel gap behind the previous one: "fn" at 4 is 16 wide, so "pr" is at
// 4 + 16 + 8 = 28 and "(int)" at 28 + 16 + 8 = 52. The part of the text column from \x01 on is not
// painted. Painting the selected row also sends its text behind the tab to the view as a hint.
TEST_F(CompletionPopupTest, RowsAreDrawnInColumnsWithTheDescriptionOfTheSelectedRow) {
  // Starts from default options, on which the colours and columns expected below depend.
  CompletionOps = TKwCompletionOps{};
  Rig.SetText("|");
  Popup.Open(
      Rig.Edit, [](TKwSynEdit&, std::string& T, TKwCharsLeft&, TKwCharsRight&) { T = "fn|pr\x01(x|(int)\tdoc\nv||ok"; },
      {}, "", 0, 1);
  const std::string purple = std::to_string(RGBToColor(128, 0, 128)), navy = std::to_string(RGBToColor(0, 0, 128));
  // 8-pixel cells: "fn" 16 wide, the shown part of the text column "pr" 16.
  EXPECT_EQ(PaintedRow(Popup, 0),
            (std::vector<std::string>{"fn@4:" + purple + ":1", "pr@28:0:0", "(int)@52:" + navy + ":0"}));
  EXPECT_EQ(View.Hint, u"doc");
  // An empty column still adds its gap.
  EXPECT_EQ(PaintedRow(Popup, 1), (std::vector<std::string>{"v@4:" + purple + ":1", "ok@28:" + navy + ":0"}));
  EXPECT_EQ(View.Hint, u"doc");  // not the selected row: no description
}

// With a result callback the tabs separate the row's fields: the first is drawn at the left, the
// second at the right edge. "kind" is 4 cells or 32 pixels wide and keeps a margin of 4, so in a
// row of 200 it starts at 164. The third field is neither painted nor given as a hint.
TEST_F(CompletionPopupTest, ResultRowsHaveARightAlignedField) {
  CompletionOps = TKwCompletionOps{};
  Open("|", {"name\tkind\tsnippet"}, [](TKwCompletionPopup&, const std::string&, int) {});
  // Cleared after opening, so the last check sees just what painting the row does.
  View.Hint.clear();
  EXPECT_EQ(PaintedRow(Popup, 0, 200), (std::vector<std::string>{"kind@" + std::to_string(200 - 32 - 4) + ":" +
                                                                     std::to_string(RGBToColor(128, 0, 128)) + ":1",
                                                                 "name@4:0:0"}));
  EXPECT_EQ(View.Hint, u"");
}

}  // namespace
}  // namespace palimpa::test
