// The marker, attribute, bookmark, gap and folding functions of the API on
// the window's editors.
#include <gmock/gmock.h>

#include <QImage>

#include "app/documents/editor_frame.h"
#include "app/settings/settings_unit.h"
#include "editor/syn_edit.h"
#include "platform/base/image_list.h"
#include "plugins/engine/py_engine.h"
#include "tests/plugins/window/editor_api_window.h"
#include "text/line_store.h"

namespace palimpa::test {
namespace {

using EditorMarksApi = EditorApiWindow;

// The fixture accepts the script's report only when at least one case passed and none failed, so a
// script that runs no cases at all fails this test too.
TEST_F(EditorMarksApi, CasesOnTheCurrentEditor) { ExpectCasesPass("editor_marks_cases.py"); }

TEST_F(EditorMarksApi, GapPicturesGoWithTheirEditor) {
  TEditorFrame* frame = Form->DoFileNew();
  ASSERT_NE(frame, nullptr);
  frame->Editor().GetStrings().SetTextString(u"a\nb\nc");
  // The new tab is addressed by its own handle, not by 0 for the current editor, so the gap calls
  // reach this editor whichever tab is current.
  const std::string h = Handle(frame->Editor());
  // One picture placed in a gap, one made and never placed.
  ASSERT_TRUE(WindowProcess().Engine->ExecStatements("_placed = _api.ed_gap(" + h +
                                                     ", GAP_MAKE_BITMAP, 30, 12, 0)\n"
                                                     "_loose = _api.ed_gap(" +
                                                     h + ", GAP_MAKE_BITMAP, 30, 12, 0)"));
  EXPECT_EQ(Eval("_api.ed_gap(" + h + ", GAP_ADD, 1, _placed[0], 5)"), "True");
  // GAP_MAKE_BITMAP answers with a pair: entry 0 is the bitmap's handle, which GAP_ADD takes, and
  // entry 1 is the handle of the canvas that draws on it. The two are registered under different
  // kinds, so each check must ask for the matching one.
  const int64_t placed = std::stoll(Eval("_placed[1]")), loose = std::stoll(Eval("_loose[0]"));
  EXPECT_TRUE(Plugins->Handles().IsLive(placed, THandleKind::Canvas));
  EXPECT_TRUE(Plugins->Handles().IsLive(loose, THandleKind::Bitmap));

  // Deleting the gap frees its picture: the canvas handle names nothing.
  EXPECT_EQ(Eval("_api.ed_gap(" + h + ", GAP_DELETE, 1, 1, 0)"), "None");
  EXPECT_FALSE(Plugins->Handles().IsLive(placed, THandleKind::Canvas));

  // A gap still placed when the tab closes goes with the text, and the
  // loose picture with the editor.
  ASSERT_TRUE(WindowProcess().Engine->ExecStatements("_again = _api.ed_gap(" + h +
                                                     ", GAP_MAKE_BITMAP, 9, 9, 0)\n"
                                                     "_api.ed_gap(" +
                                                     h + ", GAP_ADD, 2, _again[0], 0)"));
  const int64_t again = std::stoll(Eval("_again[0]"));
  // Placing a picture in a gap does not retire its bitmap handle. Without this check, the later
  // one could pass because the handle had died at GAP_ADD and not at the close.
  ASSERT_TRUE(Plugins->Handles().IsLive(again, THandleKind::Bitmap));
  // With the text marked as unmodified, the close has no unsaved changes to ask about.
  frame->Editor().GetStrings().Modified = false;
  ASSERT_TRUE(Form->DoFileClose(*frame));
  // Work that the close leaves to the event loop is done before the handles are looked at.
  Pump();
  EXPECT_FALSE(Plugins->Handles().IsLive(again, THandleKind::Bitmap));
  // The handle in h belonged to the closed tab, so calls now pass 0. The loose picture is checked
  // only after this further ed_gap call; keep the call ahead of the check, since the test does not
  // show that the handle is dead any earlier.
  Eval("_api.ed_gap(0, GAP_GET_LIST, 0, 0, 0)");
  EXPECT_FALSE(Plugins->Handles().IsLive(loose, THandleKind::Bitmap));
  // A dead bitmap handle is refused with False, not with a Python exception.
  EXPECT_EQ(Eval("_api.ed_gap(0, GAP_ADD, 0, _loose[0], 0)"), "False");
}

TEST_F(EditorMarksApi, DeletingAFoldedRangeShowsItsLines) {
  TKwSynEdit& ed = *Form->CurrentEditor();
  ed.GetStrings().SetTextString(u"a\nb\nc\nd\ne");
  EXPECT_EQ(Eval("_api.ed_folding(0, FOLDING_ADD, -1, 0, 0, 3, 0, 'hint')"), "True");
  Eval("_api.ed_folding(0, FOLDING_FOLD, 0, 0, 0, 0, 0, '')");
  ASSERT_TRUE(ed.IsLineFolded(2));
  Eval("_api.ed_folding(0, FOLDING_DELETE, 0, 0, 0, 0, 0, '')");
  EXPECT_FALSE(ed.IsLineFolded(2));
  EXPECT_EQ(ed.FoldRanges.Count(), 0);

  Eval("_api.ed_folding(0, FOLDING_ADD, -1, 0, 1, 4, 0, '')");
  Eval("_api.ed_folding(0, FOLDING_FOLD, 0, 0, 0, 0, 0, '')");
  ASSERT_TRUE(ed.IsLineFolded(3));
  Eval("_api.ed_folding(0, FOLDING_DELETE_ALL, 0, 0, 0, 0, 0, '')");
  EXPECT_FALSE(ed.IsLineFolded(3));
}

// Columns, lengths and margins as far out as the functions take them: the
// editor paints them, wrapped and not, without an overflow of its pixel sums.
TEST_F(EditorMarksApi, FarOutPositionsPaintSoundly) {
  // Three lines of three characters leave the columns below far past the text. The value
  // 1073741823 is 2^30 - 1: a column and a length of that size add up to 2147483646, which still
  // fits a signed 32-bit number, but multiplying either by a character width of a few pixels does
  // not.
  Form->CurrentEditor()->GetStrings().SetTextString(u"abc\ndef\nghi");
  const std::string far = "1073741823";
  ASSERT_TRUE(WindowProcess().Engine->ExecStatements(
      "_api.ed_attr(0, TEXTATTR_ADD, 1, " + far + ", 1, " + far + ", 255, 0, 0, 1, 0, 0, 1, 1, 1, 1)\n" +
      "_api.ed_attr(0, TEXTATTR_ADD, 1, 1, 0, " + far + ", 255, 0, 0, 1, 0, 0, 1, 1, 1, 1)\n" +
      "_api.ed_markers(0, MARKERS_ADD, " + far + ", 2, 0, " + far + ", 0)\n" +
      "_api.ed_markers(0, MARKERS_ADD, 1, 0, 0, " + far + ", 1)\n" + "_api.ed_folding(0, FOLDING_ADD, -1, " + far +
      ", 0, 2, 1, 'x')\n" +
      "_api.ed_set_prop(0, EDPROP_MARKED_RANGE, '0,2147483000')\n"
      "_api.ed_set_prop(0, EDPROP_COLUMN_LEFT, '2147483000')\n"
      "_api.ed_set_prop(0, EDPROP_MARGIN, '2147483000')\n"
      "_api.ed_set_prop(0, EDPROP_MARGIN_STRING, '2147483000 99999999999 40')\n"));
  // The same marks are painted in each wrap mode, since wrapping changes how columns turn into
  // pixel positions.
  for (const char* wrap : {"0", "2", "1"}) {
    Eval(std::string("_api.ed_set_prop(0, EDPROP_WRAP, '") + wrap + "')");
    Pump();
    // Grabbing renders the window into a picture at once, so the paint code runs without waiting
    // for a paint event. The picture is dropped: the test is that painting gets through, not what
    // it shows.
    Form->grab();
  }
  // Of the three margins given, only 40 is kept. 99999999999 does not fit 32 bits, but 2147483000
  // does and is dropped as well, so the limit is tighter than the number type.
  EXPECT_EQ(Eval("_api.ed_get_prop(0, EDPROP_MARGIN_STRING, '')"), "40");
}

TEST_F(EditorMarksApi, BookmarkHintsGoWithTheirBookmarkOrAllAtOnce) {
  TKwStrings& st = Form->CurrentEditor()->GetStrings();
  st.SetTextString(u"a\nb\nc");
  Eval("_api.ed_bookmark(0, BOOKMARK_SET, 1, 5, 0, 'why \u00e9')");
  Eval("_api.ed_bookmark(0, BOOKMARK_SET, 2, 1, 0, 'other')");
  EXPECT_EQ(st.GetLineHint(1), u"why \u00e9");
  Eval("_api.ed_bookmark(0, BOOKMARK_CLEAR, 2, 0, 0, '')");
  EXPECT_EQ(st.GetLineBookmark(2), 0);
  EXPECT_EQ(st.GetLineHint(2), u"");
  Eval("_api.ed_bookmark(0, BOOKMARK_DELETE_HINTS, 0, 0, 0, '')");
  EXPECT_EQ(st.GetLineHint(1), u"");
  EXPECT_EQ(st.GetLineBookmark(1), 5);
}

TEST_F(EditorMarksApi, BookmarkKindTakesAPictureAndAColour) {
  const std::string png = Dir / "kind.png";
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  // The image list is global and may already hold pictures, so the checks count from its present
  // size. If it holds 3, the new picture gets index 3 and the count becomes 4.
  const int before = AppBookmarkImagelist.Count();
  Eval("_api.ed_bookmark(0, BOOKMARK_SETUP, 0, 42, 0x00FF00, r'" + png + "')");
  EXPECT_EQ(AppBookmarkImagelist.Count(), before + 1);
  EXPECT_EQ(AppBookmarkSetup[42].ImageIndex, before);
  EXPECT_EQ(AppBookmarkSetup[42].Color, 0x00FF00u);
  // A picture larger than the gutter's cell is made to fit it.
  const std::string big = Dir / "big.bmp";
  ASSERT_TRUE(QImage(64, 32, QImage::Format_RGB32).save(QString::fromStdString(big)));
  Eval("_api.ed_bookmark(0, BOOKMARK_SETUP, 0, 43, 0, r'" + big + "')");
  const TBitmap* icon = AppBookmarkImagelist.Get(AppBookmarkSetup[43].ImageIndex);
  ASSERT_NE(icon, nullptr);
  // The 64 by 32 picture is scaled by its longer side and keeps its proportions, so it fills the
  // cell's width and half its height.
  EXPECT_EQ(icon->Width(), cAppBookmarkImageSize);
  EXPECT_EQ(icon->Height(), cAppBookmarkImageSize / 2);
  // A file of another kind, or none, leaves the kind without a picture.
  Eval("_api.ed_bookmark(0, BOOKMARK_SETUP, 0, 42, 0, r'" + (Dir / "kind.txt") + "')");
  EXPECT_EQ(AppBookmarkSetup[42].ImageIndex, -1);
  // The two added pictures are kind.png and big.bmp. Taking the picture away from kind 42 does not
  // shrink the list, so the indexes held by other kinds do not shift.
  EXPECT_EQ(AppBookmarkImagelist.Count(), before + 2);
}

}  // namespace
}  // namespace palimpa::test
