// Editor procedures on a headless editor: options and a theme applied and
// read back, status texts, bookmarks.
#include "app/settings/editor_procs.h"

#include <gtest/gtest.h>

#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "editor/canvas_proc.h"
#include "tests/app/settings/settings_fixture.h"
#include "tests/editor/editor_rig.h"
#include "text/string_settings.h"

namespace palimpa {
namespace {

// Drives one editor through the settings procedures and reads the outcome back from the editor,
// from its strings and from globals such as MaxTabColumn and UnprintableReplacement, which belong
// to no single editor. Options and theme colours go in first and are compared property by
// property. Two derived fixtures repeat a check over a table, one for option values out of range
// and one for status templates. The bookmark test is a chain: each step starts from the marks and
// the caret line that the step before it left.
class EditorProcs : public test::SettingsTest {
 protected:
  TEditorRig Rig{40, 10};
  // Refers into Rig, so Rig has to stay declared above it: members are initialised in declaration
  // order.
  TKwSynEdit& Ed = Rig.Edit;
};

TEST_F(EditorProcs, OptionsReachTheEditorAndTheSharedDrawingSettings) {
  TEditorOps ops;
  ops.font_name = "Noto Mono";
  ops.font_size = 13;
  ops.tab_size = 4;
  ops.tab_spaces = true;
  ops.margin = 100;
  ops.margin_string = "40 60";
  ops.numbers_center = false;
  // Enumerated options are plain integers in the record and come back as enumerators: 2 is read as
  // cNumbersEach10th here, 5 as cCaretShapeVertPercents10 and an indent_kind of 3 as
  // cIndentTabsOnly.
  ops.numbers_style = 2;
  ops.gutter_fold = false;
  ops.caret_shape = 5;
  ops.caret_multi = false;
  ops.key_page_size = 2;
  ops.indent_kind = 3;
  ops.word_chars = u"$-";
  // Unlike word_chars, which is read back from the editor, this ends up in the global
  // ExtraSpecialChars.
  ops.hex_chars = u"\u00A0";
  ops.tab_max_pos_expanded = 120;
  ops.unprinted_replace_spec = true;
  // The text is read as hex digits without a prefix: B7 gives the character U+00B7.
  ops.unprinted_replace_to_code = "B7";
  ops.unprinted_space_dot_scale = 40;
  ops.wrap_mode = 2;
  ops.unprinted_show = true;
  // With true as the last argument the wrap mode and the unprinted switches are applied too; with
  // false they are left alone.
  EditorApplyOps(Ed, ops, true);
  EXPECT_EQ(Ed.Font.Name, u"Noto Mono");
  EXPECT_EQ(Ed.Font.Size, 13);
  EXPECT_EQ(Ed.OptTabSize(), 4);
  EXPECT_TRUE(Ed.OptTabSpaces);
  EXPECT_EQ(Ed.OptMarginRight(), 100);
  EXPECT_EQ(Ed.OptMarginString(), "40 60");
  EXPECT_EQ(Ed.OptNumbersAlignment, taRightJustify);
  EXPECT_EQ(Ed.OptNumbersStyle, cNumbersEach10th);
  EXPECT_FALSE(Ed.Gutter.Items(GutterBandFolding)->Visible);
  EXPECT_EQ(Ed.OptCaretShape(), cCaretShapeVertPercents10);
  EXPECT_FALSE(Ed.OptCaretManyAllowed());
  EXPECT_EQ(Ed.OptKeyPageUpDownSize, cPageSizeHalf);
  EXPECT_EQ(Ed.OptAutoIndentKind, cIndentTabsOnly);
  EXPECT_EQ(Ed.OptWordChars, u"$-");
  EXPECT_EQ(ExtraSpecialChars, u"\u00A0");
  EXPECT_EQ(MaxTabColumn, 120);
  EXPECT_TRUE(ShowUnprintable);
  EXPECT_EQ(UnprintableReplacement, u'\u00B7');
  EXPECT_EQ(OptUnprintedSpaceDotScale, 40);
  EXPECT_EQ(Ed.OptWrapMode(), cWrapAtMargin);
  EXPECT_TRUE(Ed.OptUnprintedVisible);
}

// Enumerated options outside their range leave the property as it was.
struct TOutOfRangeCase {
  const char* Name;
  int Above;  // the first value past the range
  // Plain function pointers, so the lambdas in the table must not capture anything.
  void (*Set)(TEditorOps&, int);
  int (*Get)(const TKwSynEdit&);
};

class EditorProcsRange : public EditorProcs, public ::testing::WithParamInterface<TOutOfRangeCase> {};

TEST_P(EditorProcsRange, ValuesOutsideTheRangeKeepTheProperty) {
  const TOutOfRangeCase& c = GetParam();
  TEditorOps ops;
  // A known value inside the range goes in first. The check on it is an ASSERT, because "kept"
  // means nothing below if 1 never arrived.
  c.Set(ops, 1);
  EditorApplyOps(Ed, ops, true);
  ASSERT_EQ(c.Get(Ed), 1) << c.Name;
  // One value below the range, the first one above it and one far above. The last valid value is
  // not tried, so a range that became too narrow would go unnoticed here.
  for (int v : {-1, c.Above, 1000}) {
    c.Set(ops, v);
    EditorApplyOps(Ed, ops, true);
    EXPECT_EQ(c.Get(Ed), 1) << c.Name << " " << v;
  }
}

// The number in each row is tied to the range of its option. If 7 became a valid numbers_style,
// applying it would change the property and the row would fail until its number is raised.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorProcsRange,
    ::testing::Values(TOutOfRangeCase{"numbers_style", 7, [](TEditorOps& o, int v) { o.numbers_style = v; },
                                      [](const TKwSynEdit& e) { return int(e.OptNumbersStyle); }},
                      TOutOfRangeCase{"caret_shape", 27, [](TEditorOps& o, int v) { o.caret_shape = v; },
                                      [](const TKwSynEdit& e) { return int(e.OptCaretShape()); }},
                      TOutOfRangeCase{"wrap_mode", 3, [](TEditorOps& o, int v) { o.wrap_mode = v; },
                                      [](const TKwSynEdit& e) { return int(e.OptWrapMode()); }},
                      TOutOfRangeCase{"fold_style", 5, [](TEditorOps& o, int v) { o.fold_style = v; },
                                      [](const TKwSynEdit& e) { return int(e.OptFoldStyle); }},
                      TOutOfRangeCase{"indent_kind", 4, [](TEditorOps& o, int v) { o.indent_kind = v; },
                                      [](const TKwSynEdit& e) { return int(e.OptAutoIndentKind); }},
                      TOutOfRangeCase{"caret_after_paste_column", 6,
                                      [](TEditorOps& o, int v) { o.caret_after_paste_column = v; },
                                      [](const TKwSynEdit& e) { return int(e.OptCaretPosAfterPasteColumn); }}));

TEST_F(EditorProcs, ReapplyingWithoutViewOptionsKeepsWrapAndUnprintedSwitches) {
  // These three are the opposite of what the options record holds, so a switch that is copied
  // after all shows up.
  Ed.SetOptWrapMode(cWrapOn);
  Ed.OptUnprintedVisible = true;
  Ed.OptUnprintedEnds = false;
  TEditorOps ops;  // wrap off, unprinted hidden, ends shown
  // The tab size is no view option and must still arrive; without it a call that did nothing would
  // pass.
  ops.tab_size = 2;
  EditorApplyOps(Ed, ops, false);
  EXPECT_EQ(Ed.OptWrapMode(), cWrapOn);
  EXPECT_TRUE(Ed.OptUnprintedVisible);
  EXPECT_FALSE(Ed.OptUnprintedEnds);
  EXPECT_EQ(Ed.OptTabSize(), 2);
}

TEST_F(EditorProcs, ReplacementCodeThatIsNoHexNumberKeepsTheCharacter) {
  UnprintableReplacement = u'\u00A4';
  TEditorOps ops;
  // The first two hold no hex digits. The last two are hex numbers but no characters: 110000 is
  // one past the highest code point, 10FFFF, and D800 is a surrogate.
  for (const char* bad : {"zz", "", "110000", "D800"}) {
    ops.unprinted_replace_to_code = bad;
    EditorApplyOps(Ed, ops, true);
    EXPECT_EQ(UnprintableReplacement, u'\u00A4') << bad;
  }
}

TEST_F(EditorProcs, ThemeColoursAreCopiedAndReadByIdPaintingStillWorks) {
  // Loading comes before EditorApplyTheme, which takes only the editor and gets its colours from
  // the shared AppTheme. A failed load stops the test, as the comparisons below would then say
  // nothing about this theme.
  ASSERT_TRUE(
      ThemeLoadFromFile(std::string(PALIMPA_SOURCE_DIR) + "/data/themes/nocturne.plim-theme-ui", AppTheme, true));
  EditorApplyTheme(Ed);
  EXPECT_EQ(Ed.Colors.TextBG, GetAppColor("EdTextBg"));
  // A fixed value beside the comparison with GetAppColor, since two equally wrong lookups would
  // agree with each other.
  EXPECT_EQ(Ed.Colors.TextBG, RGBToColor(0x1E, 0x21, 0x27));
  EXPECT_EQ(Ed.Colors.BorderLine, GetAppColor("EdBorder"));
  EXPECT_EQ(Ed.Colors.GutterPlusBG, GetAppColor("EdFoldPlusBg"));
  // Widened to a signed 64-bit number because -1 is the answer for an id that cannot be read.
  EXPECT_EQ(EditorGetColorById(Ed, "EdGutterBg"), int64_t(GetAppColor("EdGutterBg")));
  // EdBorder is themed but not reachable by id; unknown ids do nothing.
  EXPECT_EQ(EditorGetColorById(Ed, "EdBorder"), -1);
  EXPECT_EQ(EditorGetColorById(Ed, "Nonsense"), -1);
  EditorSetColorById(Ed, "EdCaret", 0x0000FF);
  EXPECT_EQ(Ed.Colors.Caret, 0x0000FFu);
  EditorSetColorById(Ed, "EdBorder", 0x00FF00);
  // Holds only while the theme's own border colour differs from this one.
  EXPECT_NE(Ed.Colors.BorderLine, 0x00FF00u);
  Rig.SetLines({u"int main() {", u"\treturn 0;", u"}"});
  Rig.Paint();
  // Shows that painting issued drawing calls, not which colours they used.
  EXPECT_FALSE(Rig.Canvas.Calls.empty());
}

// Status texts with carets placed as (x, y, end x, end y).
struct TStatusCase {
  // An end of -1, -1 means a caret without a selection. Positions count from 0, while the status
  // texts count from 1.
  std::vector<std::array<int, 4>> Carets;
  const char* Template;
  const char* Expected;
  int Kind;
};

class EditorStatus : public EditorProcs, public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(EditorStatus, PlaceholdersAndSelectionKind) {
  Rig.SetLines({u"line 1", u"line 2", u"line 3", u"abcdefgh", u"\tab", u"last"});
  // The {xx} row depends on this size: in "\tab" a caret at index 2 stands after a tab of 4
  // columns and one letter, at column 5 from 0, so {x} is 3 and {xx} is 6.
  Ed.SetOptTabSize(4);
  // Removes any caret already there, so a row has exactly its own carets, and the last row has
  // none and gets an empty text.
  Ed.Carets.Clear();
  for (const auto& c : GetParam().Carets) Ed.Carets.Add(c[0], c[1], c[2], c[3]);
  EXPECT_EQ(EditorFormatStatus(Ed, GetParam().Template), GetParam().Expected);
  EXPECT_EQ(EditorGetSelectionKind(Ed), GetParam().Kind);
}

// A line that the selection only touches at column 0 is not counted by {sel}. From (2,3) to (0,4)
// it gives 1 line, although {yb}-{ye} still reads 4-5; from (0,1) to (0,3) it gives 2. The first
// of these is of the small kind, the second of the stream kind. A placeholder is replaced once, so
// the second {y} stays in the text.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorStatus,
    ::testing::Values(TStatusCase{{{5, 3, -1, -1}}, "{x} {y} {yb} {ye} {cols} {sel}", "6 4 4 0 0 0", cSelKindNone},
                      TStatusCase{{{0, 4, 2, 3}}, "{sel} lines, {yb}-{ye}", "1 lines, 4-5", cSelKindSmall},
                      TStatusCase{{{2, 3, 6, 3}}, "{cols} chars", "4 chars", cSelKindSmall},
                      TStatusCase{{{0, 3, 0, 1}}, "{sel}", "2", cSelKindStream},
                      TStatusCase{{{2, 4, -1, -1}}, "{x}:{xx}", "3:6", cSelKindNone},
                      TStatusCase{{{0, 0, -1, -1}, {1, 2, 3, 2}},
                                  "{carets} carets, {y2}, {sel} sel, {count}",
                                  "2 carets, 3, 1 sel, 6",
                                  cSelKindCarets},
                      TStatusCase{{{1, 1, -1, -1}}, "{y}:{y}", "2:{y}", cSelKindNone},
                      TStatusCase{{}, "Ln {y}", "", cSelKindNone}));

TEST_F(EditorProcs, ColumnBlockIsKindThreeWithItsWidth) {
  Rig.SetLines({u"abcdef", u"abcdef", u"abcdef"});
  Ed.DoSelectColumnBlock(TPoint{1, 0}, TPoint{4, 2});
  EXPECT_EQ(EditorGetSelectionKind(Ed), cSelKindColumn);
  EXPECT_EQ(EditorFormatStatus(Ed, AppUiOps.ui_statusbar_col_sel), "3x3 column");
}

TEST_F(EditorProcs, TabSizeTemplate) {
  Ed.SetOptTabSize(4);
  Ed.OptTabSpaces = true;
  // The underscore stands for tabs entered as spaces and disappears when that option is off. Here,
  // unlike {y} in a status text, a repeated {tab} is replaced both times.
  EXPECT_EQ(EditorFormatTabsize(Ed, AppUiOps.ui_statusbar_tabsize), "Tab size 4_");
  Ed.SetOptTabSize(8);
  Ed.OptTabSpaces = false;
  EXPECT_EQ(EditorFormatTabsize(Ed, "{tab}/{tab}{_}"), "8/8");
}

TEST_F(EditorProcs, BookmarksToggleSetClearAndGoToTheNext) {
  std::vector<std::u16string> lines(10, u"text");
  Rig.SetLines(lines);
  TKwStrings& s = Ed.GetStrings();
  s.SetLineBookmark(4, 5);  // a plug-in's kind
  // Toggling a marked line clears it whatever kind the mark has: kind 5 goes, though kind 1 was
  // asked for. The next toggle finds no mark and sets kind 1 with its hint.
  EditorBookmarkSet(Ed, 4, 1, cBookmarkOpToggle, u"");
  EXPECT_EQ(s.GetLineBookmark(4), 0);
  EditorBookmarkSet(Ed, 4, 1, cBookmarkOpToggle, u"note");
  EXPECT_EQ(s.GetLineBookmark(4), 1);
  EXPECT_EQ(s.GetLineHint(4), u"note");
  EditorBookmarkSet(Ed, 1000, 1, cBookmarkOpSet, u"");  // outside the text
  EditorBookmarkClearAll(Ed);
  EXPECT_EQ(s.GetLineBookmark(4), 0);

  s.SetLineBookmark(8, 1);
  Ed.DoCaretSingle(0, 8);
  EditorBookmarkGotoNext(Ed, true);  // only the caret's own line: stays
  EXPECT_EQ(Ed.Carets.Items(0)->PosY, 8);
  s.SetLineBookmark(2, 1);
  EditorBookmarkGotoNext(Ed, true);  // wraps to line 2
  EXPECT_EQ(Ed.Carets.Items(0)->PosY, 2);
  EditorBookmarkGotoNext(Ed, false);
  EXPECT_EQ(Ed.Carets.Items(0)->PosY, 8);

  EditorBookmarkInvertAll(Ed);
  EXPECT_EQ(s.GetLineBookmark(8), 0);
  EXPECT_EQ(s.GetLineBookmark(0), 1);
}

}  // namespace
}  // namespace palimpa
