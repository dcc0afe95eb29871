// Folding in the editor: the line marks of folds (hidden lines, fold-from
// columns) for each fold style, nested ranges on one line, restoring after a
// parse, folding to a level, all held against the plain definitions on
// random ranges; the rows, carets and commands over folded lines; the
// folding band's menu.
#include "editor/folding.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "command_cases.h"
#include "editor_internals.h"
#include "fold_reference_fixture.h"
#include "platform/base/manual_platform.h"
#include "platform/base/recording_canvas.h"

namespace palimpa {
namespace {

std::vector<std::u16string> Lines(int ACount) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < ACount; ++i) lines.push_back(u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
  return lines;
}

std::string Marks(TKwSynEdit& AEdit) { return BufferLineMarks(AEdit.GetStrings(), AEdit.EditorIndex); }

TEST(Folding, UnfoldingAnOuterRangeKeepsTheInnerFold) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.OptFoldStyle = cFoldHereWithDots;
  rig.SetLines(Lines(45));
  e.FoldRanges.Add(1, 9, 39, false, "");   // 10..40
  e.FoldRanges.Add(3, 14, 19, false, "");  // 15..20
  e.DoRangeFold(1);
  e.DoRangeFold(0);
  e.DoRangeUnfold(0);
  const std::string m = Marks(e);
  // Lines 11..15 and 21..40 shown, 16..20 hidden, line 15 keeps its mark.
  EXPECT_EQ(std::string(14, '.') + "3|" + std::string(5, 'h') + std::string(25, '.'), m);
  e.Update(true);
  rig.Paint();
  int from, to;
  e.WrapInfo.FindIndexesOfLineNumber(15, from, to);
  EXPECT_EQ(-1, from);
  EXPECT_EQ(e.WrapInfo.Count(), 45 - 5);
  EXPECT_TRUE(e.IsHiddenBlockBeforeRow(15) == false);  // the line above the gap has its mark
}

TEST(Folding, NestedRangesOnOneLineKeepTheirOwnState) {
  // Outer R (x5) and inner N (x9) start on line 2.
  for (TKwFoldStyle style : {cFoldHereWithDots, cFoldFromEndOfLine, cFoldFromEndOfLineAlways}) {
    SCOPED_TRACE(static_cast<int>(style));
    TEditorRig rig;
    TKwSynEdit& e = rig.Edit;
    e.OptFoldStyle = style;
    rig.SetLines(Lines(12));
    e.FoldRanges.Add(5, 2, 9, false, "");
    e.FoldRanges.Add(9, 2, 5, false, "");
    e.DoRangeFold(1);
    e.DoRangeFold(0);
    e.DoRangeUnfold(0);
    // Only N is folded: its own mark is on the line, its lines stay hidden.
    EXPECT_EQ(PlainLineMarks(e.FoldRanges, e.GetStrings(), style), Marks(e));
    EXPECT_FALSE(e.FoldRanges.Items(0).Folded);
    EXPECT_TRUE(e.FoldRanges.Items(1).Folded);
    // A parse brings the same ranges: N folds again, R stays open.
    e.FoldRanges.SetAllFolded(false);
    e.RestoreFoldedRanges();
    EXPECT_FALSE(e.FoldRanges.Items(0).Folded);
    EXPECT_TRUE(e.FoldRanges.Items(1).Folded);
    EXPECT_EQ("..", Marks(e).substr(0, 2));
    // The plus of the line opens what is folded there, the next click folds
    // the outer range.
    e.ToggleFoldAtLine(2);
    EXPECT_EQ(std::string(12, '.'), Marks(e));
    e.ToggleFoldAtLine(2);
    EXPECT_TRUE(e.FoldRanges.Items(0).Folded);
    EXPECT_EQ(PlainLineMarks(e.FoldRanges, e.GetStrings(), style), Marks(e));
  }
}

TEST(Folding, FoldStylesMarkTheFirstLine) {
  const std::u16string longLine = u"    if (x) {" + std::u16string(188, u'z');  // 200 characters
  struct TCase {
    TKwFoldStyle Style;
    const char* Hint;
    int Mark;  // fold-from of the first line
    const char* HintAfter;
  };
  const std::string truncated = "{" + std::string(49, 'z') + "...";
  const TCase cases[] = {
      {cFoldHereWithDots, "", 12, ""},
      {cFoldHereWithTruncatedText, "", 12, truncated.c_str()},
      {cFoldHereWithTruncatedText, "hint", 12, "hint"},
      {cFoldFromEndOfLine, "", 201, ""},
      {cFoldFromEndOfLine, "hint", 12, "hint"},
      {cFoldFromEndOfLineAlways, "hint", 201, "..."},
      {cFoldFromNextLine, "", 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Style) + " " + c.Hint);
    TEditorRig rig;
    TKwSynEdit& e = rig.Edit;
    e.OptFoldStyle = c.Style;
    rig.SetLines({u"a", longLine, u"b", u"c", u"}", u"d"});
    e.FoldRanges.Add(12, 1, 4, true, c.Hint);
    e.DoRangeFold(0);
    EXPECT_EQ(c.Mark, e.GetStrings().GetLineFoldFrom(1, 0));
    for (int line = 0; line < 6; ++line) EXPECT_EQ(line >= 2 && line <= 4, e.IsLineHiddenInView(line, false)) << line;
    EXPECT_EQ(c.HintAfter, e.FoldRanges.Hint(0));
    EXPECT_EQ(*c.HintAfter ? c.HintAfter : "...", e.GetFoldMarkText(1));
    // A second fold keeps the hint it made.
    e.DoRangeUnfold(0);
    e.GetStrings().SetLine(1, u"    if (y) {");
    e.DoRangeFold(0);
    EXPECT_EQ(c.HintAfter, e.FoldRanges.Hint(0));
    // After a parse the fold comes back, also for the style without a mark.
    e.FoldRanges.SetAllFolded(false);
    e.RestoreFoldedRanges();
    EXPECT_TRUE(e.FoldRanges.Items(0).Folded);
  }
}

TEST(Folding, FoldsFarRightInLongLinesSurviveAParse) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  for (TKwFoldStyle style : {cFoldHereWithDots, cFoldFromEndOfLineAlways}) {
    e.OptFoldStyle = style;
    rig.SetLines({std::u16string(7000, u'x') + u"{", u"a", u"}"});
    e.FoldRanges.Clear();
    e.FoldRanges.Add(7001, 0, 2, false, "");
    e.DoRangeFold(0);
    EXPECT_EQ(style == cFoldHereWithDots ? 7001 : 7002, e.GetStrings().GetLineFoldFrom(0, 0));
    e.FoldRanges.SetAllFolded(false);
    e.RestoreFoldedRanges();
    EXPECT_TRUE(e.FoldRanges.Items(0).Folded);
    e.Update(true);
    rig.Paint();
    EXPECT_EQ(cWrapItemCollapsed, e.WrapInfo.Items(0).NFinal);
    EXPECT_EQ(e.GetStrings().GetLineFoldFrom(0, 0) - 1, e.WrapInfo.Items(0).NLength);
  }
}

TEST(Folding, RestoreShowsLinesNoFoldAccountsFor) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.OptFoldStyle = cFoldHereWithDots;
  rig.SetLines(Lines(10));
  e.FoldRanges.Add(1, 2, 6, false, "");
  e.DoRangeFold(0);
  ASSERT_EQ("..1|hhhh...", Marks(e));
  // The block went away in the edit: the next parse has no range there.
  e.FoldRanges.Clear();
  e.FoldRanges.Add(1, 7, 9, false, "");
  e.RestoreFoldedRanges();
  EXPECT_EQ(std::string(10, '.'), Marks(e));
}

// Until a parse brings new ranges, the ranges follow the lines inserted and
// deleted, so that fold marks, icons and hidden lines stay on their text.
TEST(Folding, RangesFollowInsertedAndDeletedLines) {
  const struct {
    const char* Name;
    std::function<void(TKwSynEdit&)> Edit;
    const char* Ranges;  // "Y-Y2", + when folded
  } cases[] = {
      {"two lines inserted above them all: one move",
       [](TKwSynEdit& e) {
         e.GetStrings().InsertLine(1, u"x");
         e.GetStrings().InsertLine(2, u"y");
       },
       "4-8 6-7 12-16+"},
      {"a line inserted inside the outer range, above the inner one",
       [](TKwSynEdit& e) { e.GetStrings().InsertLine(3, u"x"); }, "2-7 5-6 11-15+"},
      {"a line inserted after the outer range", [](TKwSynEdit& e) { e.GetStrings().InsertLine(7, u"x"); },
       "2-6 4-5 11-15+"},
      {"the inner range's lines deleted: it shrinks to one line",
       [](TKwSynEdit& e) { e.GetStrings().DeleteLines(4, 2, false); }, "2-4 4-4 8-12+"},
      {"the outer range's first line deleted", [](TKwSynEdit& e) { e.GetStrings().DeleteLine(2, false); },
       "2-5 3-4 9-13+"},
      {"deletions apart from each other",
       [](TKwSynEdit& e) {
         e.GetStrings().DeleteLine(17, false);
         e.GetStrings().DeleteLine(0, false);
       },
       "1-5 3-4 9-13+"},
      {"a line break typed inside the outer range",
       [](TKwSynEdit& e) {
         e.DoCaretSingle(6, 3);
         e.DoCommand(cCmdInsertLineBreakEnter, u"");
       },
       "2-7 5-6 11-15+"},
      {"new ranges came after the edit: they stay as they are",
       [](TKwSynEdit& e) {
         e.GetStrings().InsertLine(0, u"x");
         e.FoldRanges.Clear();
         e.FoldRanges.Add(1, 3, 7, false, "");
       },
       "3-7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorRig rig;
    TKwSynEdit& e = rig.Edit;
    e.OptFoldStyle = cFoldHereWithDots;
    rig.SetLines(Lines(20));
    rig.Paint();
    e.FoldRanges.Add(1, 2, 6, false, "");
    e.FoldRanges.Add(1, 4, 5, false, "");
    e.FoldRanges.Add(1, 10, 14, false, "");
    e.DoRangeFold(2);
    c.Edit(e);
    rig.Paint();
    std::string ranges;
    for (const TKwSynRange& r : e.FoldRanges.All()) {
      ranges += (ranges.empty() ? "" : " ") + std::to_string(r.Y) + "-" + std::to_string(r.Y2) + (r.Folded ? "+" : "");
      if (!r.Folded) continue;
      // The folded range still covers exactly the hidden lines.
      EXPECT_EQ(r.X, e.GetStrings().GetLineFoldFrom(r.Y, 0));
      for (int line = r.Y - 1; line <= r.Y2 + 1; ++line)
        EXPECT_EQ(line > r.Y && line <= r.Y2, e.GetStrings().GetLineHidden(line, 0)) << line;
    }
    EXPECT_EQ(c.Ranges, ranges);
  }
}

// A parse that finds nothing folded skips the lines from then on, until
// something folds: the next parse's ranges fold there again.
TEST(Folding, AFoldAfterAParseWithoutFoldsIsRestored) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.OptFoldStyle = cFoldHereWithDots;
  rig.SetLines(Lines(12));
  rig.Paint();
  // A parse hands over the same range anew.
  auto parse = [&] {
    e.FoldRanges.Clear();
    e.FoldRanges.Add(1, 2, 5, false, "");
    e.RestoreFoldedRanges();
  };
  parse();  // nothing folded anywhere
  EXPECT_EQ(std::string(12, '.'), Marks(e));
  e.DoRangeFold(0);
  const std::string folded = Marks(e);
  ASSERT_NE(std::string(12, '.'), folded);
  for (int i = 0; i < 2; ++i) {
    parse();
    EXPECT_TRUE(e.FoldRanges.Items(0).Folded);
    EXPECT_EQ(folded, Marks(e));
  }
  // Unfolded, then a parse: the lines are swept clean once more.
  e.DoRangeUnfold(0);
  parse();
  EXPECT_FALSE(e.FoldRanges.Items(0).Folded);
  EXPECT_EQ(std::string(12, '.'), Marks(e));
}

TEST(Folding, RangesPastTheTextEndFoldWhatThereIs) {
  // Ranges of a parse before lines were deleted reach past the last line.
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.OptFoldStyle = cFoldHereWithTruncatedText;
  rig.SetLines(Lines(5));
  e.FoldRanges.Add(1, 2, 50, true, "");
  e.FoldRanges.Add(1, 40, 60, true, "");
  e.DoRangeFold(0);
  e.DoRangeFold(1);
  EXPECT_EQ("..1|hh", Marks(e));
  EXPECT_EQ("line c...", e.GetFoldMarkText(2));
  e.DoCommand(cCmdFoldingFoldAll, {});
  e.FoldRanges.SetAllFolded(false);
  e.RestoreFoldedRanges();
  EXPECT_EQ("..1|hh", Marks(e));
  e.Update(true, true);
  rig.Paint();
  EXPECT_EQ(3, e.WrapInfo.Count());
  EXPECT_EQ(u"line a\nline b\nline c\nline d\nline e", e.Text());
  e.DoCommand(cCmdFoldingUnfoldAll, {});
  EXPECT_EQ(".....", Marks(e));
}

TEST(Folding, FoldToLevelAndTheFoldCommands) {
  // 0..20 { 2..8 { 3..5 }, 10..18 { 12..14 } }, 22..25
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.OptFoldStyle = cFoldHereWithDots;
  rig.SetLines(Lines(27));
  for (auto [y, y2] : std::vector<std::pair<int, int>>{{0, 20}, {2, 8}, {3, 5}, {10, 18}, {12, 14}, {22, 25}})
    e.FoldRanges.Add(1, y, y2, false, "");
  auto folded = [&] {
    std::string s;
    for (int i = 0; i < e.FoldRanges.Count(); ++i) s += e.FoldRanges.Items(i).Folded ? '+' : '-';
    return s;
  };
  struct TCase {
    int Command;
    const char* Folded;
  };
  const TCase cases[] = {
      {cCmdFoldingFoldAll, "++++++"},    {cCmdFoldingUnfoldAll, "------"},  {cCmdFoldingFoldLevel1, "+----+"},
      {cCmdFoldingFoldLevel2, "-+-+--"}, {cCmdFoldingFoldLevel3, "--+-+-"}, {cCmdFoldingFoldLevel9, "------"},
  };
  for (const TCase& c : cases) {
    e.DoCommand(c.Command, {});
    EXPECT_EQ(c.Folded, folded()) << c.Command;
    EXPECT_EQ(PlainLineMarks(e.FoldRanges, e.GetStrings(), e.OptFoldStyle), Marks(e)) << c.Command;
  }
  // Fold all with a caret on a line it hides: one caret at the start.
  e.DoCommand(cCmdFoldingUnfoldAll, {});
  e.DoCaretSingle(1, 4);
  e.DoCommand(cCmdFoldingFoldAll, {});
  ASSERT_EQ(1, e.Carets.Count());
  EXPECT_EQ(0, e.Carets.Items(0)->PosY);
  // Turning folding off unfolds everything and drops the ranges.
  e.SetOptFoldEnabled(false);
  EXPECT_EQ(0, e.FoldRanges.Count());
  EXPECT_EQ(std::string(27, '.'), Marks(e));
}

TEST(Folding, CaretsAndMovesOverFoldedLines) {
  TEditorRig rig(20, 10);
  TKwSynEdit& e = rig.Edit;
  e.OptFoldStyle = cFoldHereWithDots;
  e.OptCaretVirtual = false;
  PrepareCase(rig, "ab|cd {\none\ntwo\n}\nafter\nlast");
  e.FoldRanges.Add(6, 0, 3, false, "");
  // Toggling the fold with the caret on a line it hides moves the caret to
  // the fold's line, before the mark.
  e.DoCaretSingle(2, 2);
  e.ToggleFoldAtLine(0);
  EXPECT_EQ("abcd |{\none\ntwo\n}\nafter\nlast", GetCaretText(e));
  rig.Paint();
  e.RefreshCaretCoords();
  e.DoCommand(cCmdCaretLineDown, {});
  EXPECT_EQ("abcd {\none\ntwo\n}\nafter|\nlast", GetCaretText(e));
  e.DoCommand(cCmdCaretLineUp, {});
  EXPECT_EQ("abcd |{\none\ntwo\n}\nafter\nlast", GetCaretText(e));
  e.DoCommand(cCmdCaretCharRight, {});
  EXPECT_EQ("abcd {\none\ntwo\n}\n|after\nlast", GetCaretText(e));
  e.DoCommand(cCmdCaretCharLeft, {});
  EXPECT_EQ("abcd |{\none\ntwo\n}\nafter\nlast", GetCaretText(e));
  // Going to a folded position unfolds it.
  e.DoGotoPos({1, 2}, {-1, -1}, 0, 0, false);
  EXPECT_FALSE(e.FoldRanges.Items(0).Folded);
  EXPECT_EQ("abcd {\none\nt|wo\n}\nafter\nlast", GetCaretText(e));
}

TEST(Folding, WrappedLinesAroundAFold) {
  // Ten columns: the long lines wrap, the folded one is cut at its mark.
  TEditorRig rig(10, 10);
  TKwSynEdit& e = rig.Edit;
  e.OptFoldStyle = cFoldHereWithDots;
  e.SetOptWrapMode(cWrapOn);
  rig.SetLines({u"abcdefghijklmnop", u"x {abcdefghijklmnopq", u"hidden hidden hidden", u"}", u"tail tail tail"});
  e.FoldRanges.Add(3, 1, 3, false, "");
  e.DoRangeFold(0);
  e.Update(true);
  rig.Paint();
  const std::string rows = rig.Rows();
  EXPECT_NE(std::string::npos, rows.find("1:1:2:0:c")) << rows;
  EXPECT_EQ(std::string::npos, rows.find(" 2:")) << rows;
  EXPECT_EQ(std::string::npos, rows.find(" 3:")) << rows;
  e.ToggleFoldAtLine(1);
  rig.Paint();
  EXPECT_NE(std::string::npos, rig.Rows().find(" 2:")) << rig.Rows();
}

TEST(Folding, FoldMenuModel) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  rig.SetLines({u"a & b {", u"x", u"}", std::u16string(49, u'y') + u"\xD83D\xDE00z", u"1", u"2"});
  auto menu = e.FoldMenuEntries(1);
  ASSERT_EQ(3u, menu.size());
  for (const TKwFoldMenuEntry& m : menu) EXPECT_FALSE(m.Enabled);
  EXPECT_EQ(u"Fold all", menu[0].Caption);
  EXPECT_EQ(u"Unfold all", menu[1].Caption);
  EXPECT_EQ(u"Fold level", menu[2].Caption);
  e.FoldRanges.Add(7, 0, 2, false, "");
  e.FoldRanges.Add(1, 3, 5, false, "");
  e.DoRangeFold(1);
  menu = e.FoldMenuEntries(1);
  ASSERT_EQ(5u, menu.size());
  EXPECT_TRUE(menu[0].Enabled);
  EXPECT_EQ(TKwFoldMenuEntry::cSeparator, menu[3].Kind);
  EXPECT_EQ(u"Line 1: a & b {", menu[4].Caption);
  EXPECT_EQ(1, menu[4].ImageIndex);  // open: the minus
  menu = e.FoldMenuEntries(3);
  // The caption stops before a pair it would split.
  EXPECT_EQ(u"Line 4: " + std::u16string(49, u'y'), menu[4].Caption);
  EXPECT_EQ(0, menu[4].ImageIndex);
}

TEST(Folding, AFoldInABigTextRebuildsOnlyItsRows) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  rig.SetLines(Lines(5000));
  rig.Paint();
  e.FoldRanges.Add(1, 2000, 2010, false, "");
  e.FoldRanges.Add(1, 10, 4000, false, "");
  e.DoRangeFold(1);
  e.Update(true);
  e.UpdateWrapInfo();
  EXPECT_LE(WrapRowsBuiltLastUpdate(e), 12);
  EXPECT_EQ(5000 - 10, e.WrapInfo.Count());
  int from, to;
  e.WrapInfo.FindIndexesOfLineNumber(2011, from, to);
  EXPECT_EQ(2001, from);
  // A block wider than the re-split limit builds its rows again from its
  // first line; the table is the same as a rebuilt one.
  e.DoRangeFold(0);
  e.Update(true);
  rig.Paint();
  EXPECT_EQ(5000 - 3990, e.WrapInfo.Count());
  e.WrapInfo.FindIndexesOfLineNumber(4001, from, to);
  EXPECT_EQ(11, from);
}

TEST(Folding, GutterFoldMenuShowsAndActs) {
  TManualPlatform platform;
  TPlatformServices services = platform.Services();
  TPopupMenu* shown = nullptr;
  services.PopupMenu = [&](TPopupMenu& AMenu, TPixelPoint) { shown = &AMenu; };
  TKwSynEdit e(services);
  TManualControlHost host(e, 640, 320);
  TRecordingCanvas canvas;
  e.OptFoldStyle = cFoldHereWithDots;
  e.SetText(u"a {\n b {\n }\n}\nz");
  e.FoldRanges.Add(3, 0, 3, false, "");
  e.FoldRanges.Add(4, 1, 2, false, "");
  e.DoRangeFold(1);
  e.Update(true, true);
  host.PaintTo(canvas);
  const TPixelPoint onLine1{e.RectMain.Left + 2, e.RectMain.Top + e.CharSize.Y + 2};
  e.ShowGutterFoldMenu(onLine1, {0, 0});
  ASSERT_NE(nullptr, shown);
  std::u16string captions;
  for (const TMenuItem& item : shown->Items) captions += item.Caption + (item.Checked ? u"[x]" : u"") + u"|";
  EXPECT_EQ(u"Fold all|Unfold all|Fold level|-|Line 1: a {|Line 2:  b {[x]|", captions);
  ASSERT_EQ(9u, shown->Items[2].SubItems.size());
  EXPECT_EQ(u"9", shown->Items[2].SubItems[8].Caption);
  // "2" folds the second level; the item of the open outer range folds it.
  const TMenuItem level2 = shown->Items[2].SubItems[1];
  level2.OnClick(*shown, level2);
  EXPECT_FALSE(e.FoldRanges.Items(0).Folded);
  EXPECT_TRUE(e.FoldRanges.Items(1).Folded);
  const TMenuItem outer = shown->Items[4];
  outer.OnClick(*shown, outer);
  EXPECT_TRUE(e.FoldRanges.Items(0).Folded);
  // The application's own menu takes the place of the default one.
  TPopupMenu own;
  e.PopupGutterFold = &own;
  e.ShowGutterFoldMenu(onLine1, {0, 0});
  EXPECT_EQ(&own, shown);
}

// Random nested ranges (some starting on one line, some one-line) and a
// random walk of fold operations: after each the buffer's marks are those
// the folded ranges define, and the ranges folded are those the plain
// operations fold.
TEST(Folding, RandomOperationsMatchThePlainDefinitions) {
  std::mt19937 rng(99);
  auto gen = [&](auto&& self, TKwSynRanges& R, int ALo, int AHi, int AX, int ADepth) -> void {
    int line = ALo;
    while (line < AHi) {
      if (rng() % 4 == 0) {
        ++line;
        continue;
      }
      const int y2 = std::min(AHi, line + 1 + static_cast<int>(rng() % 10));
      const int x = AX + static_cast<int>(rng() % 3);
      R.Add(x, line, y2, false, "");
      if (rng() % 5 == 0) R.Add(x + 1, line, line, false, "");
      if (ADepth < 4) {
        const bool sameLine = rng() % 3 == 0;
        self(self, R, sameLine ? line : line + 1, y2 - static_cast<int>(rng() % 2), x + 4, ADepth + 1);
      }
      line = y2 + 1;
    }
  };
  for (int round = 0; round < 30; ++round) {
    TEditorRig rig;
    TKwSynEdit& e = rig.Edit;
    const TKwFoldStyle style = static_cast<TKwFoldStyle>(round % 5);
    e.OptFoldStyle = style;
    const int count = 20 + round * 3;
    std::vector<std::u16string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(std::u16string(static_cast<size_t>(rng() % 30), u'w'));
    rig.SetLines(lines);
    gen(gen, e.FoldRanges, 0, count - 1, 1, 0);
    TKwSynRanges plain;
    auto copyRanges = [&](TKwSynRanges& ATo, const TKwSynRanges& AFrom) {
      ATo.Clear();
      for (int i = 0; i < AFrom.Count(); ++i) {
        const TKwSynRange& r = AFrom.Items(i);
        ATo.Add(r.X, r.Y, r.Y2, r.WithStaple, AFrom.Hint(i));
        ATo.SetFolded(i, r.Folded);
      }
    };
    copyRanges(plain, e.FoldRanges);
    for (int step = 0; step < 60; ++step) {
      const int op = static_cast<int>(rng() % 8);
      const int line = static_cast<int>(rng() % static_cast<unsigned>(count));
      const int range = static_cast<int>(rng() % static_cast<unsigned>(plain.Count()));
      switch (op) {
        case 0:
        case 1: {
          // The click on a shown line's plus.
          if (e.IsLineHiddenInView(line, false)) break;
          e.ToggleFoldAtLine(line);
          const int first = plain.FindRangeWithPlusAtLine(line);
          if (first < 0) break;
          bool any = false;
          for (int i = first; i < plain.Count() && plain.Items(i).Y == line; ++i)
            if (plain.Items(i).Folded) plain.SetFolded(i, false), any = true;
          if (!any) plain.SetFolded(first, true);
          break;
        }
        case 2:
          e.DoUnfoldLine(line);
          for (int i : PlainFindRanges(plain, line, line, -1, true, false, cLineModeContaining))
            plain.SetFolded(i, false);
          break;
        case 3:
          if (e.IsLineHiddenInView(plain.Items(range).Y, false)) break;
          e.DoRangeFold(range);
          if (!plain.Items(range).IsSimple()) plain.SetFolded(range, true);
          break;
        case 4: {
          const int level = static_cast<int>(rng() % 4);
          e.FoldToLevel(level);
          PlainFoldToLevel(plain, count - 1, level);
          break;
        }
        case 5:
          e.DoCommand(rng() % 2 ? cCmdFoldingFoldAll : cCmdFoldingUnfoldAll, {});
          break;
        default: {
          // A parse: the same ranges anew, then the folds come back; what
          // the view shows stays as it was.
          const std::string before = Marks(e);
          TKwSynRanges fresh;
          copyRanges(fresh, e.FoldRanges);
          fresh.SetAllFolded(false);
          copyRanges(e.FoldRanges, fresh);
          e.RestoreFoldedRanges();
          ASSERT_EQ(before, Marks(e)) << "round " << round << " step " << step;
          break;
        }
      }
      if (op == 5 || op >= 6) copyRanges(plain, e.FoldRanges);
      for (int i = 0; i < plain.Count(); ++i)
        ASSERT_EQ(plain.Items(i).Folded, e.FoldRanges.Items(i).Folded)
            << "round " << round << " step " << step << " op " << op << " range " << i;
      ASSERT_EQ(PlainLineMarks(e.FoldRanges, e.GetStrings(), style), Marks(e))
          << "round " << round << " step " << step << " op " << op;
    }
  }
}

}  // namespace
}  // namespace palimpa
