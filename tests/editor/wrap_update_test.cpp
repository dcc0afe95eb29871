// The editor's wrap table upkeep: row building rules, full and partial
// rebuilds, and rows shifted for inserted and deleted lines.
#include <gtest/gtest.h>

#include <random>

#include "editor/commands.h"
#include "editor_internals.h"
#include "editor_rig.h"
#include "text/string_settings.h"

namespace palimpa {
TEST(WrapUpdate, RowRulesTable) {
  struct Row {
    const char* name;
    int columns;
    bool indented;
    int tabSize;
    std::u16string line;
    const char* rows;
  };
  const std::u16string a200(200, u'a'), a30(30, u'a');
  const Row rows[] = {
      {"200 letters at 81 columns", 81, true, 8, a200, "0:1:80:0:m 0:81:80:0:m 0:161:40:0:f"},
      // 10 visible columns: the wrap width is 20, but a row never holds more
      // characters than are visible.
      {"narrow view", 10, true, 8, a30, "0:1:10:0:m 0:11:10:0:m 0:21:10:0:f"},
      {"empty line", 40, true, 8, u"", "0:1:0:0:f"},
      {"tab indent", 41, true, 4, u"\t" + std::u16string(60, u'b'), "0:1:37:0:m 0:38:24:4:f"},
      {"tab indent capped", 22, true, 4, u"\t" + std::u16string(30, u'b'), "0:1:18:0:m 0:19:13:2:f"},
      {"not indented", 41, false, 4, u"\t" + std::u16string(60, u'b'), "0:1:37:0:m 0:38:24:0:f"},
      {"words break at blanks", 21, true, 8, u"aaaa bbbb cccc dddd eeee ffff", "0:1:20:0:m 0:21:9:0:f"},
  };
  for (const auto& r : rows) {
    TEditorRig rig(r.columns, 10);
    rig.Edit.SetOptWrapIndented(r.indented);
    rig.Edit.SetOptTabSize(r.tabSize);
    rig.SetLines({r.line});
    rig.Paint();
    // The trailing fake line is absent: the text has no final line end.
    EXPECT_EQ(r.rows, rig.Rows()) << r.name;
  }
  TEditorRig narrow(10, 5);
  narrow.Paint();
  EXPECT_EQ(20, narrow.Edit.WrapColumn);
}

// The indent of continued rows is 16-bit: a wider indent in a wide view
// is capped, not wrapped around.
TEST(WrapUpdate, HugeIndentIsCapped) {
  TEditorRig rig(40, 10);
  const std::u16string line = std::u16string(70000, u' ') + u"xyz";
  rig.SetLines({line});
  rig.Paint();
  std::vector<TKwSynWrapItem> rows;
  rig.Edit.BuildWrapItemsForLine(0, 100000, rows);
  ASSERT_GT(rows.size(), 2u);
  EXPECT_EQ(0, rows[0].NIndent);
  for (size_t i = 1; i < rows.size(); ++i) ASSERT_EQ(65535, rows[i].NIndent) << i;
  size_t chars = 0;
  for (const auto& r : rows) chars += static_cast<size_t>(r.NLength);
  EXPECT_EQ(line.size(), chars);
}

TEST(WrapUpdate, FoldedAndHiddenLines) {
  TEditorRig rig(80, 10);
  rig.SetLines({u"0123456789abcdef", u"hidden", u"short", u"last"});
  TKwStrings& s = rig.Edit.GetStrings();
  s.SetLineFoldFrom(0, 0, 10);
  s.SetLineHidden(1, 0, true);
  s.SetLineFoldFrom(2, 0, 10);
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_EQ("0:1:9:0:c 2:1:5:0:c 3:1:4:0:f", rig.Rows());
  int from, to;
  rig.Edit.WrapInfo.FindIndexesOfLineNumber(1, from, to);
  EXPECT_EQ(-1, from);
  // The other view's marks do not count here.
  s.SetLineHidden(3, 1, true);
  rig.Edit.SetWrapFullRebuildNeeded();
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_EQ("0:1:9:0:c 2:1:5:0:c 3:1:4:0:f", rig.Rows());
}

static std::vector<std::u16string> NumberedLines(int ACount) {
  std::vector<std::u16string> v;
  for (int i = 0; i < ACount; ++i) v.push_back(std::u16string(static_cast<size_t>(i % 37), u'x'));
  return v;
}

TEST(WrapUpdate, SmallDocumentsRebuildWholly) {
  TEditorRig rig(20, 10);
  rig.SetLines(NumberedLines(100));
  rig.Paint();
  const int rows = rig.Edit.WrapInfo.Count();
  rig.Edit.GetStrings().SetLine(5, u"changed");
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_EQ(rows, rig.Edit.WrapInfo.Count());
  EXPECT_EQ(rows, WrapRowsBuiltLastUpdate(rig.Edit));  // every row was built again
}

// Edits of every kind between paints leave the same table as a rebuild from
// scratch, while touching only the lines that changed.
TEST(WrapUpdate, PartialUpdateMatchesFullRebuild) {
  TEditorRig rig(20, 10);
  rig.SetLines(NumberedLines(400));
  rig.Paint();
  TKwStrings& s = rig.Edit.GetStrings();
  std::mt19937 rng(11);
  for (int round = 0; round < 60; ++round) {
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const int line = static_cast<int>(rng() % (s.Count() - 1));
      const std::u16string text(rng() % 50, u'a' + static_cast<char16_t>(round % 26));
      const int op = static_cast<int>(rng() % 3);
      switch (op) {
        case 0:
          s.SetLine(line, text);
          break;
        case 1:
          s.InsertLine(line, text);
          break;
        default:
          s.DeleteLine(line, true);
          break;
      }
    }
    rig.Edit.Update(true);
    rig.Paint();
    ASSERT_LT(WrapRowsBuiltLastUpdate(rig.Edit), 40) << round;  // far fewer than the ~1000 rows
    const std::string partial = rig.Rows();
    rig.Edit.SetWrapFullRebuildNeeded();
    rig.Edit.Update(true);
    rig.Paint();
    ASSERT_EQ(rig.Edit.WrapInfo.Count(), WrapRowsBuiltLastUpdate(rig.Edit));
    ASSERT_EQ(rig.Rows(), partial) << round;
  }
}

// Typing at a caret on each of thousands of lines re-splits only those
// lines, in one pass, and leaves the table a rebuild would.
TEST(WrapUpdate, TypingAtManyCaretsRewrapsOnlyTheirLines) {
  TEditorRig rig(20, 10);
  rig.SetLines(NumberedLines(9000));
  rig.Edit.SetOptWrapMode(cWrapOn);
  rig.Paint();
  rig.Edit.Carets.Clear();
  for (int line = 0; line < 9000; line += 3) rig.Edit.Carets.Add(line % 40, line);
  rig.Edit.Carets.Sort();
  for (int key = 0; key < 4; ++key) {
    rig.Edit.DoCommand(cCmdTyping, u"ab");
    rig.Paint();
    int caretRows = 0;  // what re-splitting only the caret lines builds
    for (int line = 0; line < 9000; line += 3) {
      int from, to;
      rig.Edit.WrapInfo.FindIndexesOfLineNumber(line, from, to);
      caretRows += to - from + 1;
    }
    ASSERT_EQ(WrapRowsBuiltLastUpdate(rig.Edit), caretRows) << key;
    ASSERT_LT(caretRows, rig.Edit.WrapInfo.Count()) << key;
    const std::string partial = rig.Rows();
    rig.Edit.SetWrapFullRebuildNeeded();
    rig.Edit.Update(true);
    rig.Paint();
    ASSERT_EQ(rig.Edit.WrapInfo.Count(), WrapRowsBuiltLastUpdate(rig.Edit));
    ASSERT_EQ(rig.Rows(), partial) << key;
  }
}

TEST(WrapUpdate, EnterShiftsRowsInsteadOfRewrapping) {
  TEditorRig rig(40, 10);
  rig.SetLines(NumberedLines(5000));
  rig.Paint();
  TPoint shift, after;
  rig.Edit.GetStrings().SplitLine(3, 2000, false, u"", shift, after);  // Enter in the middle of a line
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_LE(WrapRowsBuiltLastUpdate(rig.Edit), 4);
  int from, to;
  rig.Edit.WrapInfo.FindIndexesOfLineNumber(4999, from, to);
  EXPECT_EQ(rig.Edit.WrapInfo.Count() - 2, to);  // the fake last line follows
}

TEST(WrapUpdate, WidthChangesRewrapWhileWrapping) {
  TEditorRig rig(30, 10);
  rig.SetLines({std::u16string(100, u'z')});
  rig.Paint();
  EXPECT_EQ(4, rig.Edit.WrapInfo.Count());
  rig.Host.SetSize(50 * 8, 160);
  rig.Paint();
  EXPECT_EQ(3, rig.Edit.WrapInfo.Count());
  rig.Edit.SetOptWrapMode(cWrapAtMargin);
  rig.Edit.SetOptMarginRight(60);
  rig.Paint();
  EXPECT_EQ("0:1:50:0:m 0:51:50:0:f", rig.Rows());
  // The text area narrows without a resize (as when line numbers gain a
  // digit): the margin is wider than the view, so the rows follow the view.
  rig.Edit.OptTextOffsetLeft = 10 * 8;
  rig.Edit.Invalidate();
  rig.Paint();
  EXPECT_EQ("0:1:40:0:m 0:41:40:0:m 0:81:20:0:f", rig.Rows());
  rig.Edit.SetOptWrapMode(cWrapOff);
  rig.Paint();
  EXPECT_EQ("0:1:100:0:f", rig.Rows());
}

}  // namespace palimpa

namespace palimpa {

// Lines that need measuring (controls, DEL, tabs, wide characters) wrap the
// same whether or not the plain-ASCII shortcut looks at them first.
TEST(WrapUpdate, ShortcutAgreesWithMeasuring) {
  const std::vector<std::u16string> lines = {u"plain short",
                                             u"\ttab\tin the middle",
                                             u"\x01\x02\x03\x04\x05\x06\x07 controls take three cells",
                                             u"del\x7F char",
                                             u"\u4E00\u4E01\u4E02 wide",
                                             std::u16string(19, u'a'),
                                             std::u16string(20, u'a'),
                                             u"\t\t\t\t\tx",
                                             u"exactly nineteen ch"};
  auto rowsWith = [&](std::u16string AExtra) {
    const std::u16string saved = ExtraSpecialChars;
    ExtraSpecialChars = AExtra;
    TEditorRig rig(20, 10);
    rig.Edit.SetOptTabSize(4);
    rig.SetLines(lines);
    rig.Paint();
    ExtraSpecialChars = saved;
    return rig.Rows();
  };
  // A special character that the text does not hold turns the shortcut off.
  EXPECT_EQ(rowsWith(u"\uFFFF"), rowsWith(u""));
}

}  // namespace palimpa

namespace palimpa {

// The buffer has one line-change handler: one set before the editor keeps
// being called; one set after it makes the editor fall back to the buffer's
// list of edited lines, and the rows stay right either way.
TEST(WrapUpdate, ApplicationLineChangeHandler) {
  auto strings = std::make_shared<TKwStrings>();
  int seen = 0;
  strings->OnLineChange = [&](TKwStrings&, int32_t, TKwLineChangeKind) { ++seen; };
  TEditorRig rig(20, 10);
  rig.Edit.SetStringsExternal(strings);
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"row\n";
  strings->SetLinesFromUtf16(text);
  rig.Edit.Update(true);
  rig.Paint();
  strings->SetLine(7, std::u16string(50, u'w'));
  strings->InsertLine(9, u"new");
  EXPECT_GE(seen, 3);
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_LE(WrapRowsBuiltLastUpdate(rig.Edit), 4);
  EXPECT_EQ(300 + 1 + 1 + 2, rig.Edit.WrapInfo.Count());  // fake line, inserted line, two more rows

  strings->OnLineChange = nullptr;  // replaced behind the editor's back
  strings->SetLine(20, std::u16string(50, u'v'));
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_LE(WrapRowsBuiltLastUpdate(rig.Edit), 3);
  strings->DeleteLine(2, true);  // not describable without the log: rebuilt wholly
  rig.Edit.Update(true);
  rig.Paint();
  const std::string rows = rig.Rows();
  rig.Edit.SetWrapFullRebuildNeeded();
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_EQ(rows, rig.Rows());
}

// Pasting more lines than are replayed one by one keeps the rows before the
// first of them; the rows from there on are built again (here as the
// lookups reach them), and the table is the one a build from scratch gives.
TEST(WrapUpdate, ManyInsertedLinesRebuildFromTheFirstOfThem) {
  TEditorRig rig(20, 10);
  rig.SetLines(std::vector<std::u16string>(500, u"base"));
  rig.Paint();
  TKwStrings block;
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += u"pasted line number\n";
  block.SetLinesFromUtf16(text);
  rig.Edit.GetStrings().InsertLinesFrom(100, block, true);
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_EQ(0, WrapRowsBuiltLastUpdate(rig.Edit));
  EXPECT_EQ(100, rig.Edit.WrapInfo.PendingFrom());
  int from, to;
  rig.Edit.WrapInfo.FindIndexesOfLineNumber(3100, from, to);
  EXPECT_EQ(3100, from);
  const std::string rows = rig.Rows();
  rig.Edit.SetWrapFullRebuildNeeded();
  rig.Edit.Update(true);
  rig.Paint();
  EXPECT_EQ(rows, rig.Rows());
}

}  // namespace palimpa
