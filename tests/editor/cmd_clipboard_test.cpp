// Clipboard commands on the in-process clipboard: what copying puts there,
// cut, the paste forms (one line per caret, one-line mode, the end rule),
// and column blocks with their marker, padding and tabs.
#include <gtest/gtest.h>

#include "command_case_fixture.h"
#include "editor/commands.h"
#include "editor_rig.h"

namespace palimpa {
namespace {

const std::string cBlock(cClipboardBlockFormat);

// The returned function holds copies of its arguments, so a case table can store it and run it
// later, when the temporaries passed here are gone.
auto Clip(std::u16string AText, bool ABlock = false) {
  return [AText, ABlock](TKwSynEdit& E) {
    std::vector<TClipboardFormat> formats;
    if (ABlock) formats.push_back({cBlock, std::string(cClipboardBlockPayload)});
    E.Clipboard()->SetText(AText, formats);
  };
}

struct TCopyCase {
  const char* Name;
  const char* Text;
  int Command;
  std::u16string After;  // the clipboard text
  // Runs after the text and the clipboard are filled, just before the command, so it can still
  // change line ends or options.
  std::function<void(TKwSynEdit&)> Setup = {};
};

TEST(ClipboardCommands, CopiedText) {
  // One selection is copied bare. Several take a line end each, so "ab" and "cd" become
  // "ab\ncd\n", and a later paste can deal out one line per caret.
  const TCopyCase cases[] = {
      {"one selection, no line end", "[ab]c", cCmdClipboardCopy, u"ab"},
      {"two selections, each with a line end", "[ab]\nx]cd[", cCmdClipboardCopy, u"ab\ncd\n"},
      {"selection over lines", "a[b\nc]d", cCmdClipboardCopy, u"b\nc"},
      {"the buffer's line end", "[ab]\n[cd]", cCmdClipboardCopy, u"ab\r\ncd\r\n",
       [](TKwSynEdit& E) { E.GetStrings().DefaultLineEnd = cEndWin; }},
      {"caret line without selection", "a|b\nc", cCmdClipboardCopy, u"ab\n"},
      {"each caret line once, empty ones skipped", "a|b|\n|\nc|", cCmdClipboardCopy, u"ab\nc\n"},
      {"an empty line empties the clipboard", "|\nab", cCmdClipboardCopy, u""},
      {"no lines without the option", "a|b", cCmdClipboardCopy, u"",
       [](TKwSynEdit& E) { E.OptCopyLinesIfNoSel = false; }},
      {"append", "ab[cd]", cCmdClipboardCopyAppend, u"xycd"},
  };
  for (const TCopyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorRig rig;
    SetCaretText(rig.Edit, c.Text);
    // The old content gives append something to extend ("xy" and "cd" make "xycd"), and the old
    // marker shows whether a plain copy removes it.
    rig.Edit.Clipboard()->SetText(u"xy", {{cBlock, "old"}});
    if (c.Setup) c.Setup(rig.Edit);
    rig.Edit.DoCommand(c.Command, u"");
    EXPECT_EQ(rig.Edit.Clipboard()->AsText(), c.After);
    EXPECT_FALSE(rig.Edit.Clipboard()->HasFormat(cBlock)) << "a plain copy drops the block marker";
    // Setting the text cleared the undo list, so 0 means that copying added no step.
    EXPECT_EQ(rig.Edit.GetStrings().GetUndoCount(), 0);
  }
}

TEST(ClipboardCommands, ColumnBlockCopy) {
  struct TCase {
    const char* Name;
    const char* Text;
    TRect Block;
    int TabSize;
    std::u16string After;
  };
  // In the last row the tab covers cells 1 to 3 and "b" is cell 4, so the block takes "\tb", two
  // characters, where the line below gives the four characters "1234".
  const TCase cases[] = {
      {"short line padded", "0123456789\nabc\n0123456789", {5, 0, 8, 2}, 8, u"567\n   \n567\n"},
      {"beyond the text", "ab", {1, 0, 3, 1}, 8, u"b \n  \n"},
      // Columns are cells: a tab before the block shifts the characters.
      {"tabs count as cells", "\tab\n0123456", {4, 0, 6, 1}, 4, u"ab\n45\n"},
      {"a tab inside the block counts as one character", "a\tbc\n01234", {1, 0, 5, 1}, 4, u"\tb\n1234\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorRig rig;
    SetCaretText(rig.Edit, c.Text);
    rig.Edit.SetOptTabSize(c.TabSize);
    rig.Edit.SelRect = c.Block;
    rig.Edit.DoCommand(cCmdClipboardCopyAppend, u"");  // append is ignored for blocks
    EXPECT_EQ(rig.Edit.Clipboard()->AsText(), c.After);
    // The marker contains zero bytes, so the length has to be given; a string made from the bare
    // literal would end at the first zero.
    EXPECT_EQ(rig.Edit.Clipboard()->FormatData(cBlock), std::string("\x00\x10\x00\x00", 4));
  }
}

TEST(ClipboardCommands, CutAndPaste) {
  // The number of lines decides how a paste is dealt out. Three lines for three carets give each
  // caret one line without its break; three lines for two carets put the whole text at both.
  const TCommandCase cases[] = {
      {"cut selections", "a[bc]d\n[ef]", cCmdClipboardCut, u"", "a|d\n|"},
      {"cut without selection does nothing", "ab|", cCmdClipboardCut, u"", "ab|"},
      {"cut on read-only", "[ab]", cCmdClipboardCut, u"", "[ab]", [](TKwSynEdit& E) { E.SetReadOnly(true); }},
      {"paste", "a|b", cCmdClipboardPaste, u"", "axy|b", Clip(u"xy")},
      {"paste replaces the selection", "[ab]c", cCmdClipboardPaste, u"", "xy|c", Clip(u"xy")},
      {"paste lines", "a|b", cCmdClipboardPaste, u"", "ax\ny|b", Clip(u"x\r\ny")},
      {"a line per caret", "a|\nb|\nc|", cCmdClipboardPaste, u"", "a1|\nb2|\nc3|", Clip(u"1\n2\n3\n")},
      {"whole text per caret when counts differ", "a|\nb|", cCmdClipboardPaste, u"", "a1\n2\n3|\nb1\n2\n3|",
       Clip(u"1\n2\n3")},
      {"paste, select", "a|b", cCmdClipboardPasteSelect, u"", "a[xy]b", Clip(u"xy")},
      {"paste, keep caret", "a|b", cCmdClipboardPasteKeepCaret, u"", "a|xyb", Clip(u"xy")},
      {"empty clipboard deletes the selection", "[ab]c", cCmdClipboardPaste, u"", "|c", Clip(u"")},
      {"overwrite mode inserts on paste", "a|bcd", cCmdClipboardPaste, u"", "axy|bcd",
       [](TKwSynEdit& E) {
         Clip(u"xy")(E);
         // Overwrite mode alone does not affect a paste: "bcd" is pushed along and nothing is
         // lost.
         E.OverwriteMode = true;
       }},
      {"overwrite on paste when allowed", "a|bcd", cCmdClipboardPaste, u"", "axy|d",
       [](TKwSynEdit& E) {
         Clip(u"xy")(E);
         E.OverwriteMode = true;
         // With both switches on, the two pasted characters replace two, so "bcd" keeps only its
         // "d".
         E.OptOverwriteAllowedOnPaste = true;
       }},
      {"one-line mode joins the lines with spaces", "a|", cCmdClipboardPaste, u"", "ax y|",
       [](TKwSynEdit& E) {
         E.SetOneLine(true);
         Clip(u"x\ny")(E);
       }},
      {"a block does not paste in one-line mode", "a|", cCmdClipboardPaste, u"", "a|",
       [](TKwSynEdit& E) {
         E.SetOneLine(true);
         // The marker is what stops this paste; in the case above, plain text of two lines is
         // joined with a space.
         Clip(u"x\ny\n", true)(E);
       }},
      {"paste at the end keeps a final line end", "ab|", cCmdClipboardPaste, u"", "abx\n|", Clip(u"x\n")},
      {"read-only", "a|", cCmdClipboardPaste, u"", "a|",
       [](TKwSynEdit& E) {
         Clip(u"x")(E);
         E.SetReadOnly(true);
       }},
  };
  for (const auto& c : cases) RunCommandCase(c);
}

// Select all, copy, go to the end, paste, on a text of more lines than the
// wrap rows follow one by one and of more bytes than the buffer copies:
// the text is there twice, the rows are those of a build from scratch, and
// one undo gives the bytes back.
TEST(ClipboardCommands, PasteOfAWholeBigTextAndItsUndo) {
  TEditorRig rig(60, 20);
  rig.Edit.SetOptWrapMode(cWrapOn);
  std::vector<std::u16string> lines;
  // A long unbroken line every 1000 lines, and zero to eight accented letters after "line " on the
  // others, keep the lines unequal in length.
  for (int i = 0; i < 140000; ++i)
    lines.push_back(i % 1000 == 0 ? std::u16string(150, u'w') : u"line " + std::u16string(i % 9, u'\u00e9'));
  lines.push_back(u"");  // the text ends with a line end
  rig.SetLines(lines);
  rig.Paint();
  TKwStrings& s = rig.Edit.GetStrings();
  const std::u16string before = s.GetTextString();
  // Painting after every command brings the wrap rows up to date step by step, not once at the
  // end.
  for (int cmd : {cCmdSelectionSelectAll, cCmdClipboardCopy, cCmdGoToTextEnd, cCmdClipboardPaste}) {
    rig.Edit.DoCommand(cmd, u"");
    rig.Paint();
  }
  // EXPECT_TRUE and not EXPECT_EQ, because a failure would otherwise print both huge texts.
  EXPECT_TRUE(s.GetTextString() == before + before);
  // The paste starts on the empty last line, so that line and the first pasted one become one:
  // 140001 lines twice, less one, are 280001.
  EXPECT_EQ(2 * static_cast<int>(lines.size()) - 1, s.Count());
  EXPECT_EQ(s.Count() - 1, rig.Edit.Carets.Items(0)->PosY);
  // Taken before the forced rebuild, so it holds the rows as the edit left them. Taken later, it
  // would compare the rebuild with itself.
  const std::string pasted = rig.Rows();
  rig.Edit.SetWrapFullRebuildNeeded();
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_TRUE(rig.Rows() == pasted);
  rig.Edit.DoCommand(cCmdPerformUndo, u"");
  rig.Paint();
  EXPECT_TRUE(s.GetTextString() == before);
  EXPECT_EQ(static_cast<int>(lines.size()), s.Count());
  const std::string undone = rig.Rows();
  rig.Edit.SetWrapFullRebuildNeeded();
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_TRUE(rig.Rows() == undone);
}

TEST(ClipboardCommands, CutPutsTheTextOnTheClipboard) {
  TEditorRig rig;
  SetCaretText(rig.Edit, "a[bc]d\n[ef]");
  rig.Edit.DoCommand(cCmdClipboardCut, u"");
  EXPECT_EQ(rig.Edit.Clipboard()->AsText(), u"bc\nef\n");
  // A copy from N carets pastes back one item per caret.
  rig.Edit.DoCommand(cCmdClipboardPaste, u"");
  // The cut left "a|d" and an empty line with a caret. "bc" goes back to the first and "ef" to the
  // second, so the text is restored, with plain carets in place of the selections.
  EXPECT_EQ(GetCaretText(rig.Edit), "abc|d\nef|");
}

TEST(ClipboardCommands, PasteAtTheEndWithoutFinalEmptyLine) {
  struct TCase {
    const char* Text;
    std::u16string Clip;
    bool MakesFinalLine;
    const char* After;
  };
  // In these rows only a break in the pasted text makes a new last line: "x\n" after "ab" does,
  // while "x" adds none with the option off or on.
  const TCase cases[] = {
      {"ab|", u"x", false, "abx|"},    {"ab|", u"x\ny", false, "abx\ny|"}, {"ab\n|", u"x", false, "ab\nx|"},
      {"ab\n|", u"x", true, "ab\nx|"}, {"ab|", u"x\n", false, "abx\n|"},  // a text ending with a break keeps it
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TEditorRig rig;
    SetCaretText(rig.Edit, c.Text);
    rig.Edit.OptPasteAtEndMakesFinalEmptyLine = c.MakesFinalLine;
    rig.Edit.Clipboard()->SetText(c.Clip);
    rig.Edit.DoCommand(cCmdClipboardPaste, u"");
    EXPECT_EQ(GetCaretText(rig.Edit), c.After);
  }
}

TEST(ClipboardCommands, ColumnBlockRoundTrip) {
  TEditorRig source;
  SetCaretText(source.Edit, "0123456789\nabc\n0123456789");
  source.Edit.SelRect = {5, 0, 8, 2};
  // A real block copy supplies the data, so the pastes below are tested against what the copy
  // command puts there: "567", three blanks and "567", with the marker.
  source.Edit.DoCommand(cCmdClipboardCopy, u"");

  struct TCase {
    TKwPasteCaret CaretAfter;
    int Command;
    const char* After;
  };
  // Pasted at (4, 2) of a four-line text: lines 2, 3 and an appended one
  // (which takes a line end, so the text ends with an empty line).
  const TCase cases[] = {
      {cPasteCaretColumnRight, cCmdClipboardPaste, "a\nb\ncccc567|c\ndddd   |\n    567|\n"},
      {cPasteCaretColumnLeft, cCmdClipboardPaste, "a\nb\ncccc|567c\ndddd|   \n    |567\n"},
      {cPasteCaretNoChange, cCmdClipboardPasteForceColumnBlock, "a\nb\ncccc|567c\ndddd   \n    567\n"},
      {cPasteCaretLeftBottom, cCmdClipboardPaste, "a\nb\ncccc567c\ndddd   \n    |567\n"},
      {cPasteCaretRightBottom, cCmdClipboardPaste, "a\nb\ncccc567c\ndddd   \n    567|\n"},
      {cPasteCaretRightTop, cCmdClipboardPaste, "a\nb\ncccc567|c\ndddd   \n    567\n"},
      {cPasteCaretColumnRight, cCmdClipboardPasteForceColumnBlockKeepCaret, "a\nb\ncccc|567c\ndddd   \n    567\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.CaretAfter);
    TEditorRig rig;
    // Each rig has a clipboard of its own, so text and marker are carried over by hand. Without
    // the marker the plain paste command would insert three ordinary lines. The dereference relies
    // on the copy above having set it.
    rig.Platform.Clipboard.SetText(source.Platform.Clipboard.AsText(),
                                   {{cBlock, *source.Platform.Clipboard.FormatData(cBlock)}});
    SetCaretText(rig.Edit, "a\nb\ncccc|c\ndddd");
    rig.Edit.OptCaretPosAfterPasteColumn = c.CaretAfter;
    const std::string before = GetCaretText(rig.Edit);
    rig.Edit.DoCommand(c.Command, u"");
    // The notation shows the virtual columns of the carets with "~".
    std::string after = GetCaretText(rig.Edit);
    EXPECT_EQ(after, c.After);
    // This undo goes straight to the buffer, past the command dispatch and its sorting of carets,
    // so the list is sorted here before it is compared.
    rig.Edit.GetStrings().Undo(true);
    rig.Edit.Carets.Sort();
    EXPECT_EQ(GetCaretText(rig.Edit), before);
  }
}

TEST(ClipboardCommands, ForcedColumnPasteOfPlainText) {
  TEditorRig rig;
  SetCaretText(rig.Edit, "[ab]\ncd\nef");
  // No marker is set: the forced command makes rows from plain text. The final break does not
  // count as a third row, so "ef" stays untouched.
  rig.Edit.Clipboard()->SetText(u"x\ny\n");
  rig.Edit.DoCommand(cCmdClipboardPasteForceColumnBlock, u"");
  // The selection is dropped, not deleted; the block goes in at the caret.
  EXPECT_EQ(GetCaretText(rig.Edit), "abx|\ncdy|\nef");
  rig.Edit.Clipboard()->SetText(u"xy\nzw");
  // Carets end at the block's edge on each line, also after a tab.
  SetCaretText(rig.Edit, "a|b\n\tb");
  rig.Edit.DoCommand(cCmdClipboardPasteForceColumnBlock, u"");
  // Column 1 of the second line falls inside its tab, so "zw" goes in after the tab and that caret
  // ends up farther right than the one behind "xy".
  EXPECT_EQ(GetCaretText(rig.Edit), "axy|b\n\tzw|b\n");
  rig.Edit.Clipboard()->SetText(u"");
  SetCaretText(rig.Edit, "a|b");
  rig.Edit.DoCommand(cCmdClipboardPasteForceColumnBlock, u"");
  EXPECT_EQ(GetCaretText(rig.Edit), "a|b");
  // An empty clipboard leaves no empty undo step behind.
  EXPECT_EQ(rig.Edit.GetStrings().GetUndoCount(), 0);
}

}  // namespace
}  // namespace palimpa
