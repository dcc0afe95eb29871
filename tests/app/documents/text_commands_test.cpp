// The application's editor text commands, as tables of text before, command
// and text after in the caret notation ("ab|c", "[de]f").
#include "app/documents/text_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/documents/file_state.h"
#include "platform/base/manual_platform.h"
#include "platform/base/recording_canvas.h"
#include "tests/editor/caret_notation_fixture.h"

namespace palimpa {
namespace {

// Fold ranges given by their start lines (each of several lines).
class TFakeFolds final : public TEditorFoldRanges {
 public:
  // FStarts is declared before FFolded and so is initialised first. That order matters: the flags
  // take their count from FStarts, as AStarts has been moved from by then.
  explicit TFakeFolds(std::vector<int> AStarts) : FStarts(std::move(AStarts)), FFolded(FStarts.size(), false) {}
  int Count() const override { return int(FStarts.size()); }
  int StartLine(int I) const override { return FStarts[size_t(I)]; }
  bool Folded(int I) const override { return FFolded[size_t(I)]; }
  void SetFolded(int I, bool F) override { FFolded[size_t(I)] = F; }
  // Gives the index of the first range that starts at the line, or -1 when none does.
  int RangeWithPlusAtLine(int ALine) const override {
    for (size_t i = 0; i < FStarts.size(); ++i)
      if (FStarts[i] == ALine) return int(i);
    return -1;
  }

 private:
  std::vector<int> FStarts;
  std::vector<bool> FFolded;
};

// One row of the table below. Run is a std::function so that a row can name a command directly or
// hold a lambda that carries its arguments.
struct TCommandCase {
  const char* Name;
  const char* Before;
  std::function<void(TKwSynEdit&)> Run;
  const char* After;
};

// The order of the members matters: the editor takes its services from Platform and Host refers to
// the editor, so each is built after what it uses and destroyed before it.
class TextCommands : public ::testing::Test {
 protected:
  TManualPlatform Platform;
  TKwSynEdit Ed{Platform.Services()};
  TManualControlHost Host{Ed, 400, 300};
};

TEST_F(TextCommands, Table) {
  // These two helpers return commands with their arguments bound. The captures are by value, since
  // the parameters are gone when the row runs.
  auto bracket = [](char16_t c) { return [c](TKwSynEdit& E) { EditorAutoCloseBracket(E, c); }; };
  auto shift = [](const char* t, bool sel) {
    return [t, sel](TKwSynEdit& E) { EditorCaretShiftFromString(E, t, sel); };
  };
  // Tab size is 4 in every row. Two leading tabs become 8 spaces, but the tab after "a" starts at
  // column 1 and becomes only 3. Six leading spaces become a tab and 2 spaces, while the spaces
  // between "a" and "b" stay. A caret shift of "3,0" moves by 3 columns, from 1 to 4; with a line
  // shift, as in "5,-2", the first number is the column itself, and the tildes stand for columns
  // past the line's end.
  const TCommandCase cases[] = {
      {"tabs to spaces", "|\t\tx\na\tb", EditorConvertTabsToSpaces, "|        x\na   b"},
      {"leading spaces to tabs", "|      a  b\nx  y", EditorConvertLeadingSpacesToTabs, "|\t  a  b\nx  y"},
      {"bracket before a letter", "|x", bracket(u'('), "|x"},
      {"bracket before a blank", "| x", bracket(u'('), "(|) x"},
      {"bracket at the end", "a|", bracket(u'{'), "a{|}"},
      {"bracket after a backslash", "\\|", bracket(u'('), "\\|"},
      {"quote closes itself", "|", bracket(u'"'), "\"|\""},
      {"bracket around a selection", "[abc]", bracket(u'['), "[[abc]]"},
      {"bracket around a selection before a letter", "[ab]c", bracket(u'('), "([ab])c"},
      {"not a bracket", "|", bracket(u'a'), "|"},
      {"caret shift right", "a|bcde", shift("3,0", false), "abcd|e"},
      {"caret shift up to a column", "a\nb\nabcdef|", shift("5,-2", false), "a~~~~|\nb\nabcdef"},
      {"caret shift selecting", "|abc", shift("2,0", true), "[ab]c"},
      {"caret shift not a number", "a|b", shift("x,1", false), "a|b"},
  };
  for (const TCommandCase& C : cases) {
    SCOPED_TRACE(C.Name);
    SetCaretText(Ed, C.Before);
    Ed.SetOptTabSize(4);
    C.Run(Ed);
    EXPECT_EQ(GetCaretText(Ed), C.After);
  }
}

TEST_F(TextCommands, ConversionsAreOneUndoStep) {
  for (auto convert : {EditorConvertTabsToSpaces, EditorConvertLeadingSpacesToTabs}) {
    // The text has both tabs and leading spaces, so each of the two conversions has something to
    // change.
    SetCaretText(Ed, "\ta\n    b\n\tc|");
    Ed.SetOptTabSize(4);
    convert(Ed);
    EXPECT_NE(GetCaretText(Ed), "\ta\n    b\n\tc|");
    Ed.GetStrings().Undo(false);
    // Only the text is compared, so the test does not depend on where undo leaves the caret.
    EXPECT_EQ(StripCarets(GetCaretText(Ed)), "\ta\n    b\n\tc");
  }
}

TEST_F(TextCommands, BookmarkedLines) {
  SetCaretText(Ed, "a\n[b]\nc\nd\ne");
  // Without bookmarks the caret stays as it was.
  EditorBookmarksPlaceCarets(Ed);
  EXPECT_EQ(GetCaretText(Ed), "a\n[b]\nc\nd\ne");
  for (int line : {0, 2, 3}) Ed.GetStrings().SetLineBookmark(line, 1);
  EditorBookmarksPlaceCarets(Ed);
  // The old selection is gone, and each bookmarked line has a caret at its start.
  EXPECT_EQ(GetCaretText(Ed), "|a\nb\n|c\n|d\ne");
  EditorBookmarksCopyLines(Ed);
  EXPECT_EQ(Platform.Clipboard.AsText(), u"a\nc\nd\n");
  EditorBookmarksDeleteLines(Ed);
  EXPECT_EQ(StripCarets(GetCaretText(Ed)), "b\ne");
  // One undo brings back all three deleted lines, so the deletion is a single step.
  Ed.GetStrings().Undo(false);
  EXPECT_EQ(StripCarets(GetCaretText(Ed)), "a\nb\nc\nd\ne");
}

TEST_F(TextCommands, FoldingStateText) {
  SetCaretText(Ed, "0\n1\n2\n3\n4\n5\n6\n7\n8|");
  TFakeFolds folds({1, 3, 7});
  // The folding layer answers the editor's "unfold all".
  Ed.OnCommand = [&](TKwSynEdit&, int ACmd, const std::string&, bool& AHandled) {
    // Other commands are left unhandled for the editor to process itself.
    if (ACmd != 1029) return;
    for (int i = 0; i < folds.Count(); ++i) folds.SetFolded(i, false);
    AHandled = true;
  };
  EditorSetFoldingString(Ed, &folds, "3,abc,7,");
  // An item that is not a number is skipped, and reading goes on after it.
  EXPECT_EQ(EditorGetFoldingString(&folds), "3,7,");
  EditorSetFoldingString(Ed, &folds, "3,,7");
  // An empty item ends the reading, so the 7 after it is not folded. It was folded by the call
  // before, which shows that the old state is cleared first.
  EXPECT_EQ(EditorGetFoldingString(&folds), "3,");
  EditorSetFoldingString(Ed, &folds, "2,99,-1,1");  // lines without a range, or outside the text
  EXPECT_EQ(EditorGetFoldingString(&folds), "1,");
  EXPECT_EQ(EditorGetFoldingString(nullptr), "");

  // Op 0 folds, 1 unfolds, 2 toggles the range at the caret line.
  Ed.DoCaretSingle(0, 7);
  EditorFoldRangeAtCaretLine(Ed, &folds, 2);
  EXPECT_EQ(EditorGetFoldingString(&folds), "1,7,");
  EditorFoldRangeAtCaretLine(Ed, &folds, 0);
  // Folding a range that is already folded changes nothing; only op 2 would open it again.
  EXPECT_EQ(EditorGetFoldingString(&folds), "1,7,");
  EditorFoldRangeAtCaretLine(Ed, &folds, 1);
  EXPECT_EQ(EditorGetFoldingString(&folds), "1,");
}

TEST_F(TextCommands, TheEditorsOwnFoldRanges) {
  SetCaretText(Ed, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9|");
  Ed.FoldRanges.Add(1, 2, 5, false, "");
  Ed.FoldRanges.Add(1, 7, 9, false, "");
  TEditorOwnFoldRanges folds(Ed);
  EditorSetFoldingString(Ed, &folds, "7,");
  EXPECT_TRUE(Ed.FoldRanges.Items(1).Folded);
  // Hidden lines are kept per editor index, so the query has to name this editor's.
  EXPECT_TRUE(Ed.GetStrings().GetLineHidden(8, Ed.EditorIndex));
  // The editor's "unfold all" clears the old state before the new one.
  EditorSetFoldingString(Ed, &folds, "2,");
  EXPECT_EQ(EditorGetFoldingString(&folds), "2,");
  EXPECT_FALSE(Ed.GetStrings().GetLineHidden(8, Ed.EditorIndex));
  EXPECT_TRUE(Ed.GetStrings().GetLineHidden(3, Ed.EditorIndex));
  Ed.DoCaretSingle(0, 7);
  EditorFoldRangeAtCaretLine(Ed, &folds, 2);
  EXPECT_EQ(EditorGetFoldingString(&folds), "2,7,");
}

TEST_F(TextCommands, Markers) {
  SetCaretText(Ed, "abc|def\nghij");
  EditorMarkerDrop(Ed);
  Ed.DoCaretSingle(1, 1);
  EditorMarkerSwap(Ed);
  EXPECT_EQ(GetCaretText(Ed), "abc|def\nghij");
  EXPECT_EQ(Ed.Markers.Items(0)->PosY, 1);
  // Collecting a marker of tag 0 removes only it.
  Ed.Markers.Add(0, 0, 0, 2, 0);
  EditorMarkerGotoLast(Ed, true, 0, 0);
  // The marker's length of 2 comes back as the selection "ab" with the caret at its start, which
  // the notation shows by the reversed brackets.
  EXPECT_EQ(GetCaretText(Ed), "]ab[cdef\nghij");
  // The marker left by the swap is still there.
  EXPECT_EQ(Ed.Markers.Count(), 1);
  // Markers of one tag above 0 come back as carets together.
  EditorMarkerClearAll(Ed);
  Ed.Markers.Add(0, 0, 7);
  Ed.Markers.Add(1, 1, 7, 2, 0);
  Ed.Markers.Add(4, 0, 7);
  EditorMarkerGotoLast(Ed, true, 0, 0);
  // A single call took all three markers. The one with length 2 came back as the selection "hi",
  // the others as plain carets.
  EXPECT_EQ(Ed.Markers.Count(), 0);
  EXPECT_EQ(GetCaretText(Ed), "|abcd|ef\ng[hi]j");
}

TEST_F(TextCommands, Queries) {
  SetCaretText(Ed, "a {\n  b|\n");
  // The caret is at the end of its line, where there is no character, and the result is 0.
  EXPECT_EQ(EditorGetCharAtCaret(Ed), 0);
  EXPECT_TRUE(EditorIsAfterSemicolonOrBrace(Ed, 2, 1));
  EXPECT_FALSE(EditorIsAfterSemicolonOrBrace(Ed, 3, 1));
  EXPECT_FALSE(EditorIsAfterSemicolonOrBrace(Ed, 0, 9));
  SetCaretText(Ed, "x|y");
  EXPECT_EQ(EditorGetCharAtCaret(Ed), u'y');
  EXPECT_TRUE(IsBookmarkKindSaved(1));
  EXPECT_FALSE(IsBookmarkKindSaved(7));
  EXPECT_TRUE(IsBookmarkKindSaved(250));
}

TEST_F(TextCommands, LinksAtTheCaretAndUnderTheMouse) {
  Ed.OptShowURLs = true;
  SetCaretText(Ed, "see www.exa|mple.com/a now");
  TRecordingCanvas canvas;
  Ed.DoPaintAllTo(canvas, TKwPaintFlags(0xFF), 0);
  Ed.UpdateLinksAttribs();
  EXPECT_EQ(EditorGetLinkAtCaret(Ed), u"www.example.com/a");
  // Column 6 lies inside the link, which begins at column 4. The extra pixel each way moves the
  // point off the edge of the character's cell.
  const TPixelPoint p = Ed.CaretPosToClientPos({6, 0});
  const TPixelPoint screen = Host.ClientToScreen({p.X + 1, p.Y + 1});
  EXPECT_EQ(EditorGetLinkAtScreenCoord(Ed, screen), u"http://www.example.com/a");
  EXPECT_EQ(EditorGetLinkAtScreenCoord(Ed, Host.ClientToScreen(Ed.CaretPosToClientPos({1, 0}))), u"");
}

}  // namespace
}  // namespace palimpa
