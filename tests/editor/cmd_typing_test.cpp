// Typing and deletion commands as tables of caret-notation cases: text and
// carets before, the command, text and carets after, and one undo back.
#include <gtest/gtest.h>

#include <string>

#include "command_case_fixture.h"
#include "editor/commands.h"

namespace palimpa {
namespace {

// Setup functions for the tables; the runner calls them once the text is set and before the
// command.
void Overwrite(TKwSynEdit& E) { E.OverwriteMode = true; }
void ReadOnly(TKwSynEdit& E) { E.SetReadOnly(true); }
auto Indent(TKwAutoIndentKind K, int ATab) {
  // The kind and tab size are captured by value, because the returned function runs after this
  // call has ended.
  return [=](TKwSynEdit& E) {
    E.OptAutoIndentKind = K;
    E.SetOptTabSize(ATab);
  };
}

// Carets are served from the last to the first, so an insertion does not shift those still to
// come: "a|b|c" gets its x at 2, then at 1, and the carets end at 4 and 2. Text is dealt out line
// by line when its line count equals the caret count, a final break not counting as another line:
// "1\r\n2\n3\n" gives three lines for three carets. Two lines for three carets go in whole at
// each.
TEST(TypingCommands, TextInsert) {
  const TCommandCase cases[] = {
      {"one caret", "ab|c", cCmdTyping, u"x", "abx|c"},
      {"carets on one line, last to first", "a|b|c", cCmdTyping, u"x", "ax|bx|c"},
      {"virtual space is padded", "ab~~|", cCmdTyping, u"x", "ab  x|"},
      {"a line per caret when counts match", "a|\nb|\nc|", cCmdTyping, u"1\r\n2\n3\n", "a1|\nb2|\nc3|"},
      {"whole text when counts differ", "a|\nb|\nc|", cCmdTyping, u"1\n2", "a1\n2|\nb1\n2|\nc1\n2|"},
      {"CR LF breaks at every caret", "a|b\nc|d", cCmdTyping, u"\r\n", "a\n|b\nc\n|d"},
      {"one character is never split", "a|\nb|", cCmdTyping, u"\n", "a\n|\nb\n|"},
      {"selection replaced", "[ab]c", cCmdTyping, u"x", "x|c"},
      {"backward selection replaced", "]ab[c", cCmdTyping, u"x", "x|c"},
      {"selection kept without OptOverwriteSel", "[ab]c", cCmdTyping, u"x", "abx|c",
       [](TKwSynEdit& E) { E.OptOverwriteSel = false; }},
      {"selections at two carets", "[a]b[c]", cCmdTyping, u"x", "x|bx|"},
      {"overwrite mode", "a|bc", cCmdTyping, u"x", "ax|c", Overwrite},
      {"overwrite at the line end appends", "ab|", cCmdTyping, u"x", "abx|", Overwrite},
      {"tab char overwrites too", "a|bc", cCmdInsertTabChar, u"", "a\t|c", Overwrite},
      {"read-only", "ab|c", cCmdTyping, u"x", "ab|c", ReadOnly},
      {"carets on following lines after a break", "a|\nb|", cCmdTyping, u"1\n2\n3", "a1\n2\n3|\nb1\n2\n3|"},
  };
  // The runner builds a new rig per case, so options set by one Setup cannot reach the next case.
  for (const auto& c : cases) RunCommandCase(c);
}

TEST(TypingCommands, TabKey) {
  const TCommandCase cases[] = {
      {"tab char", "a|b", cCmdTabulationKey, u"", "a\t|b"},
      {"spaces to the next stop by character index", "\tbcdef|", cCmdTabulationKey, u"", "\tbcdef  |",
       [](TKwSynEdit& E) {
         // The caret is at index 6, the tab counting as one character, so 2 spaces reach the stop
         // at 8. Counted in painted columns it would be at 9 and would need 3.
         E.OptTabSpaces = true;
         E.SetOptTabSize(4);
       }},
      {"spaces at every caret", "a|\nabcd|", cCmdTabulationKey, u"", "a   |\nabcd    |",
       [](TKwSynEdit& E) {
         // The number of spaces is worked out per caret: index 1 needs 3 to reach 4, while index 4
         // is already on a stop and gets a full 4.
         E.OptTabSpaces = true;
         E.SetOptTabSize(4);
       }},
      {"selection inside a line replaced", "a[bc]d", cCmdTabulationKey, u"", "a\t|d"},
      // Two selected lines indent (the indent command's work), never replace.
      {"selection over two lines is not replaced", "[ab\nc]d", cCmdTabulationKey, u"", "[ab\nc]d",
       [](TKwSynEdit& E) { E.SetReadOnly(true); }},
      {"two lines replaced when tab does not indent", "[ab\nc]d", cCmdTabulationKey, u"", "\t|d",
       [](TKwSynEdit& E) { E.OptKeyTabIndents = false; }},
  };
  for (const auto& c : cases) RunCommandCase(c);
}

// Backspace works from the first caret to the last, and later carets must follow each change. In
// "ab|cd|" removing b moves the second caret from 4 to 3, where it removes d. In "a\n|b\n|c" the
// first join moves the last caret's line up by one before it joins in turn.
TEST(TypingCommands, Backspace) {
  // Unindent applies when the caret stands right behind the indentation. It looks upwards for a
  // line with less indentation: from column 4 past a line indented by 4 to one indented by 2, so
  // two blanks go. With a limit of 2 lines the search ends before reaching "a", and one blank goes
  // as usual. In virtual space just the caret moves, which must leave no undo step.
  const TCommandCase cases[] = {
      {"one char", "ab|c", cCmdDeleteCharLeftBackspace, u"", "a|c"},
      {"carets first to last", "ab|cd|", cCmdDeleteCharLeftBackspace, u"", "a|c|"},
      {"joins at column 0", "ab\n|cd", cCmdDeleteCharLeftBackspace, u"", "ab|cd"},
      {"joins at two carets in a row", "a\n|b\n|c", cCmdDeleteCharLeftBackspace, u"", "a|b|c"},
      {"joins at carets on lines apart", "a\n|b\nc\n|d\n|e", cCmdDeleteCharLeftBackspace, u"", "a|b\nc|d|e"},
      {"nothing at the text start", "|ab", cCmdDeleteCharLeftBackspace, u"", "|ab"},
      {"selection deleted", "a[bc]d", cCmdDeleteCharLeftBackspace, u"", "a|d"},
      {"virtual space moves the caret", "ab~~|", cCmdDeleteCharLeftBackspace, u"", "ab~|"},
      {"unindent to the less indented line above", "  a\n    b\n    |c", cCmdDeleteCharLeftBackspace, u"",
       "  a\n    b\n  |c"},
      {"unindent counts tabs as characters", "a\n\t\t|b", cCmdDeleteCharLeftBackspace, u"", "a\n|b"},
      {"no unindent inside the indentation", "a\n  |  b", cCmdDeleteCharLeftBackspace, u"", "a\n |  b"},
      {"no less indented line within the limit", "a\n    b\n    c\n    |d", cCmdDeleteCharLeftBackspace, u"",
       "a\n    b\n    c\n   |d", [](TKwSynEdit& E) { E.OptMaxLinesToCountUnindent = 2; }},
      {"unindent off", "a\n    |b", cCmdDeleteCharLeftBackspace, u"", "a\n   |b",
       [](TKwSynEdit& E) { E.OptKeyBackspaceUnindent = false; }},
      {"read-only", "ab|", cCmdDeleteCharLeftBackspace, u"", "ab|", ReadOnly},
      {"an anchor at the caret does not become a selection", "ab[]", cCmdDeleteCharLeftBackspace, u"", "a|"},
  };
  for (const auto& c : cases) RunCommandCase(c);
}

// Delete also runs first to last. In "|ab|cd" removing a moves the second caret from 2 to 1, where
// it removes c.
TEST(TypingCommands, DeleteKey) {
  // A caret in virtual space pads its line before joining: "ab~|" becomes "ab " and then takes in
  // the next line. In the last case the first caret removes the empty line, the second then
  // deletes b, and both end at column 0 as one caret.
  const TCommandCase cases[] = {
      {"one char", "a|bc", cCmdDeleteCharRightDelete, u"", "a|c"},
      {"carets first to last", "|ab|cd", cCmdDeleteCharRightDelete, u"", "|b|d"},
      {"joins at the line end", "ab|\ncd", cCmdDeleteCharRightDelete, u"", "ab|cd"},
      // The second caret follows the join, then deletes its own character.
      {"a caret on the joined line follows", "ab|\nc|d", cCmdDeleteCharRightDelete, u"", "ab|c|"},
      {"joins behind virtual space", "ab~|\nc|d", cCmdDeleteCharRightDelete, u"", "ab |c|"},
      {"empty line removed", "a\n|\nb", cCmdDeleteCharRightDelete, u"", "a\n|b"},
      {"selection deleted", "a]bc[d", cCmdDeleteCharRightDelete, u"", "a|d"},
      {"nothing at the text end", "ab|", cCmdDeleteCharRightDelete, u"", "ab|"},
      {"a caret in the virtual space of a removed empty line", "a\n|~|\nb", cCmdDeleteCharRightDelete, u"", "a\n|"},
  };
  for (const auto& c : cases) RunCommandCase(c);
}

// The new line takes its indentation from the blanks left of the caret. With a tab size of 4, "\t
// " is 7 columns wide: tabs and spaces give one tab and 3 spaces, tabs only give 7 / 4 = 1 tab and
// drop the remaining 3. Spaces turn "\t " into 4 + 1 = 5.
TEST(TypingCommands, LineBreakAndAutoIndent) {
  const TCommandCase cases[] = {
      {"split", "ab|cd", cCmdInsertLineBreakEnter, u"", "ab\n|cd"},
      {"at column 0 inserts a line above", "|ab", cCmdInsertLineBreakEnter, u"", "\n|ab"},
      {"indent copied as is", " \tab|cd", cCmdInsertLineBreakEnter, u"", " \tab\n \t|cd"},
      {"inside the indentation only the blanks left of the caret", "  |  x", cCmdInsertLineBreakEnter, u"",
       "  \n  |  x"},
      {"tabs and spaces", "\t   ab|", cCmdInsertLineBreakEnter, u"", "\t   ab\n\t   |", Indent(cIndentTabsSpaces, 4)},
      {"spaces", "\t ab|", cCmdInsertLineBreakEnter, u"", "\t ab\n     |", Indent(cIndentSpaces, 4)},
      {"tabs only drop the rest", "\t   ab|", cCmdInsertLineBreakEnter, u"", "\t   ab\n\t|",
       Indent(cIndentTabsOnly, 4)},
      {"no auto-indent", "  ab|", cCmdInsertLineBreakEnter, u"", "  ab\n|",
       [](TKwSynEdit& E) { E.OptAutoIndent = false; }},
      {"every caret, last to first", "a|b|c\nd|", cCmdInsertLineBreakEnter, u"", "a\n|b\n|c\nd\n|"},
      {"carets on lines apart", "a|\nb\nc|\nd", cCmdInsertLineBreakEnter, u"", "a\n|\nb\nc\n|\nd"},
      {"selection replaced", "a[bc]d", cCmdInsertLineBreakEnter, u"", "a\n|d"},
      {"one-line mode does nothing", "ab|", cCmdInsertLineBreakEnter, u"", "ab|",
       [](TKwSynEdit& E) { E.SetOneLine(true); }},
  };
  for (const auto& c : cases) RunCommandCase(c);
}

// Enough carets for the one-pass split of their lines: a caret on every
// line, in the indentation, inside the text, at the line end and at
// column 0, over lines with and without a final line end.
TEST(TypingCommands, LineBreakAtManyCaretsOnTheirOwnLines) {
  // Entry i of the second array is what entry i of the first must become; the two have to be
  // changed together.
  static const char* const before[] = {" \tab|cd", "  |  x", "ab|", "|ab", "\tx|y"};
  static const char* const after[] = {" \tab\n \t|cd", "  \n  |  x", "ab\n|", "\n|ab", "\tx\n\t|y"};
  // With a final "\n" the text ends in an empty line that holds no caret, and it must stay that
  // way.
  for (const char* ending : {"", "\n"}) {
    std::string from, to;
    // The five shapes repeat 20 times, so each of the 100 lines has one caret and neighbouring
    // lines differ in indentation.
    for (int i = 0; i < 100; ++i) {
      const char* sep = i + 1 < 100 ? "\n" : ending;
      from += std::string(before[i % 5]) + sep;
      to += std::string(after[i % 5]) + sep;
    }
    // The case holds plain pointers into both strings, which must therefore live until the call
    // returns.
    RunCommandCase({"many carets", from.c_str(), cCmdInsertLineBreakEnter, u"", to.c_str()});
  }
}

TEST(TypingCommands, LineBreakWithAnUnknownIndentKindThrows) {
  TEditorRig rig;
  SetCaretText(rig.Edit, "  a|");
  // A value outside the known kinds; the line is indented, so there are blanks to convert.
  rig.Edit.OptAutoIndentKind = static_cast<TKwAutoIndentKind>(9);
  try {
    rig.Edit.DoCommand(cCmdInsertLineBreakEnter, u"");
    // Reached when the command returns normally; FAIL then leaves the test.
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unknown autoindent-kind");
  }
  // The command must fail without a trace: the text and caret are as before, and the undo group is
  // closed. A group left open would swallow the edits that follow into one step.
  EXPECT_EQ(GetCaretText(rig.Edit), "  a|");
  EXPECT_EQ(rig.Edit.GetStrings().UndoGroupLevel, 0);
}

// Deletions to the line's start or end use the first caret of a line and drop the others: "a|b|c"
// loses just "a" to the start, but "bc" to the end. Carets that land on the same place are merged,
// as in "ab |cd|", where one removes the blank, the other "cd", and both end at 2.
TEST(TypingCommands, Deletions) {
  const int del = cCmdSelectionDeleteSelectedText;
  // Word deletion treats a run of blanks as a stop of its own: "abc| def" loses the blank and
  // keeps "def". At column 0 or at the line's end it joins lines instead. From virtual space, word
  // left just brings the caret back to the line's end at 2, so no undo step may appear.
  const TCommandCase cases[] = {
      {"selections last to first", "a[bc]d\ne]f[g", del, u"", "a|d\ne|g"},
      {"selection over lines", "a[b\nc]d\ne", del, u"", "a|d\ne"},
      {"touching selections join", "[ab][cd]e", del, u"", "|e"},
      {"no selection: nothing", "ab|", del, u"", "ab|"},
      {"to line start", "ab|cd\nef|gh", cCmdDeleteToLineStart, u"", "|cd\n|gh"},
      {"to line start keeps the first caret of a line", "a|b|c", cCmdDeleteToLineStart, u"", "|bc"},
      {"to line end", "ab|cd\nef|gh", cCmdDeleteToLineEnd, u"", "ab|\nef|"},
      {"to line end from the first caret of a line", "a|b|c", cCmdDeleteToLineEnd, u"", "a|"},
      {"to text end", "a\nb\nc|c\nd\ne", cCmdDeleteToTextEnd, u"", "a\nb\nc|"},
      {"to text end drops the final line end", "a|\nb\n", cCmdDeleteToTextEnd, u"", "a|"},
      {"to text end keeps the first caret", "a|\nb|\nc", cCmdDeleteToTextEnd, u"", "a|"},
      {"word right", "|abc def", cCmdDeleteWordRight, u"", "| def"},
      {"word right keeps the blanks", "abc| def", cCmdDeleteWordRight, u"", "abc|def"},
      {"word left", "abc def|", cCmdDeleteWordLeft, u"", "abc |"},
      {"word left at column 0 joins", "ab\n|cd", cCmdDeleteWordLeft, u"", "ab|cd"},
      {"word right at the line end joins", "ab|\ncd", cCmdDeleteWordRight, u"", "ab|cd"},
      {"word right at the text end", "ab|", cCmdDeleteWordRight, u"", "ab|"},
      {"word left in virtual space goes to the end", "ab~~|", cCmdDeleteWordLeft, u"", "ab|"},
      {"carets that meet become one", "ab |cd|", cCmdDeleteWordLeft, u"", "ab|"},
      {"read-only", "ab|cd", cCmdDeleteToLineEnd, u"", "ab|cd", ReadOnly},
  };
  for (const auto& c : cases) RunCommandCase(c);
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

// One step of a many-caret edit keeps one snapshot of the carets (those from
// before the command) for all its items, not a copy per item.
TEST(TypingCommands, ManyCaretStepSharesOneCaretSnapshot) {
  struct TCase {
    const char* Before;
    int Command;
    std::u16string Text;
  };
  const TCase cases[] = {
      {"a|\nb|\nc|\nd|", cCmdTyping, u"x"},
      {"[a]\n[b]\n[c]", cCmdTyping, u"xy"},
      {"a|b\nc|d\ne|f", cCmdInsertLineBreakEnter, u""},
      {"ab|\ncd|\nef|", cCmdDeleteCharLeftBackspace, u""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Before);
    TEditorRig rig;
    SetCaretText(rig.Edit, c.Before);
    TKwPointArray before;
    // Saved before the command, since the snapshot in the undo items has to match these positions
    // and not those after the edit.
    rig.Edit.Carets.SaveToArray(before);
    rig.Edit.DoCommand(c.Command, c.Text);
    const TKwUndoList& undo = rig.Edit.GetStrings().UndoList();
    // Several items are needed, or there would be nothing to compare the first one with.
    ASSERT_GE(undo.Count(), 3);
    const TKwCaretSnapshot first = undo.GetItem(0)->Carets;
    // Stops the test here when there is no snapshot, as the next check dereferences it.
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, before);
    // Compares the pointers, not the contents: equal copies would pass a comparison by value but
    // still cost one caret array per item.
    for (int i = 1; i < undo.Count(); ++i) EXPECT_EQ(undo.GetItem(i)->Carets.get(), first.get()) << "item " << i;
  }
}

// An edit that changes nothing (overwriting a character by itself) followed
// by a caret move and two edits of the same line: one undo takes back both.
TEST(TypingCommands, StepAfterAnUnchangedLineUndoesWhole) {
  // The line goes from "abc" with b overwritten by b, through "abxc", to "abxyc". Both insertions
  // belong to one step.
  TEditorRig rig;
  TKwSynEdit& ed = rig.Edit;
  SetCaretText(ed, "a|bc");
  ed.OverwriteMode = true;
  // The text stays "abc" and the caret moves to column 2.
  ed.DoCommand(cCmdTyping, u"b");
  ed.OverwriteMode = false;
  // The mark has to come between the unchanged edit and the two insertions, because that order is
  // what is tested.
  ed.GetStrings().SetUndoSoftMark();  // as any caret move does
  ed.DoCommand(cCmdTyping, u"x");
  ed.DoCommand(cCmdTyping, u"y");
  EXPECT_EQ(GetCaretText(ed), "abxy|c");
  // A grouped undo; if the insertions had been split into two steps, "abxc" would remain here.
  ed.GetStrings().Undo(true);
  EXPECT_EQ(ed.GetStrings().GetLine(0), u"abc");
}

}  // namespace
}  // namespace palimpa
