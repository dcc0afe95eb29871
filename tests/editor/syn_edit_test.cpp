// The editor object: option clamps, events, the shared buffer, loading,
// links, pages and the off-screen picture.
#include "editor/syn_edit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "editor_internals.h"
#include "editor_rig.h"
#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

TEST(SynEdit, OptionClamps) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  struct Row {
    int in, tab, margin, blink;
  } rows[] = {{0, 1, 20, 300}, {100, 64, 100, 300}, {5, 5, 20, 300}, {50, 50, 50, 300}, {5000, 64, 5000, 2000}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "written " << r.in);
    e.SetOptTabSize(r.in);
    e.SetOptMarginRight(r.in);
    e.SetOptCaretBlinkTime(r.in);
    EXPECT_EQ(r.tab, e.OptTabSize()) << r.in;
    EXPECT_EQ(r.margin, e.OptMarginRight()) << r.in;
    EXPECT_EQ(r.blink, e.OptCaretBlinkTime()) << r.in;
    EXPECT_EQ(r.blink, e.TimerBlink().Interval());
  }
  e.SetOptMarginString("1 2 x 120");
  EXPECT_EQ((std::vector<int>{2, 120}), e.Margins);
  EXPECT_EQ("2 120", e.OptMarginString());
  e.SetOptMarginString("+5 -7 + 9");  // a leading sign belongs to the number
  EXPECT_EQ((std::vector<int>{5, 9}), e.Margins);
  e.SetOptMarginString("");
  EXPECT_TRUE(e.Margins.empty());

  // A changed tab size rebuilds the wrap table at the next paint.
  rig.SetLines({u"\tx"});
  rig.Paint();
  EXPECT_FALSE(e.WrapUpdateNeeded);
  e.SetOptTabSize(4);
  EXPECT_TRUE(e.WrapUpdateNeeded);
}

TEST(SynEdit, DefaultsAndOneLineMode) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  EXPECT_EQ(cWrapOn, e.OptWrapMode());
  EXPECT_EQ(cPageSizeFullMinus1, e.OptKeyPageUpDownSize);
  EXPECT_EQ(1, e.Carets.Count());
  EXPECT_EQ(RGBToColor(0xF0, 0xF0, 0xE0), e.Colors.CurrentLineBG);
  EXPECT_TRUE(e.TimerBlink().Enabled());
  EXPECT_FALSE(e.TimerScroll().Enabled());
  // The own popup menu exists; those of the application are not set yet.
  EXPECT_NE(nullptr, e.PopupTextDefault);
  for (TPopupMenu* m : {e.PopupText, e.PopupGutterBm, e.PopupGutterNum, e.PopupGutterFold, e.PopupMinimap,
                        e.PopupMicromap, e.PopupRuler})
    EXPECT_EQ(nullptr, m);
  EXPECT_EQ(crIBeam, e.CursorText);
  EXPECT_EQ(crHandPoint, e.CursorBm);
  // Painting goes through the picture when the platform can make one.
  EXPECT_TRUE(e.DoubleBuffered());
  EXPECT_FALSE(TKwSynEdit().DoubleBuffered());

  e.SetOneLine(true);
  e.SetOneLine(false);
  EXPECT_FALSE(e.OptGutterVisible);
  EXPECT_FALSE(e.OptRulerVisible);
  EXPECT_EQ(cWrapOff, e.OptWrapMode());
  EXPECT_EQ(1000, e.OptMarginRight());
  EXPECT_EQ(200, e.OptUndoLimit());
  EXPECT_FALSE(e.OptCaretManyAllowed());
}

TEST(SynEdit, EventsAndMarkedLines) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  int changes = 0;
  e.OnChange = [&](TKwSynEdit&) { ++changes; };
  e.SetModified(false);
  EXPECT_EQ(0, changes);
  e.SetModified(true);
  EXPECT_EQ(1, changes);
  EXPECT_TRUE(e.Modified());

  int from, to;
  e.SetMarkedLines(5, 3);
  e.GetMarkedLines(from, to);
  EXPECT_EQ(-1, from);
  e.SetMarkedLines(3, 5);
  e.GetMarkedLines(from, to);
  EXPECT_EQ(3, from);
  EXPECT_EQ(5, to);

  e.OptAllowReadOnly = false;
  e.SetReadOnly(true);
  EXPECT_FALSE(e.ReadOnly());
  e.OptAllowReadOnly = true;
  e.SetReadOnly(true);
  EXPECT_TRUE(e.ReadOnly());
}

TEST(SynEdit, PageLinesAtLeastOne) {
  struct Row {
    int rows;
    TKwPageUpDownSize size;
    int want;
  } table[] = {{20, cPageSizeFull, 20},     {20, cPageSizeFullMinus1, 19}, {20, cPageSizeHalf, 10},
               {1, cPageSizeFullMinus1, 1}, {1, cPageSizeHalf, 1},         {0, cPageSizeFull, 1}};
  for (const auto& r : table) {
    TEditorRig rig(40, r.rows);
    rig.Paint();
    rig.Edit.OptKeyPageUpDownSize = r.size;
    EXPECT_EQ(r.want, rig.Edit.GetPageLines()) << r.rows << " " << r.size;
  }
  TEditorRig rig;
  rig.Edit.OptKeyPageUpDownSize = static_cast<TKwPageUpDownSize>(7);
  try {
    rig.Edit.GetPageLines();
    FAIL();
  } catch (const std::runtime_error& ex) {
    EXPECT_STREQ("Unknown pagesize", ex.what());
  }
}

TEST(SynEdit, BitmapFollowsTheControlSize) {
  TEditorRig rig;
  EXPECT_EQ(nullptr, rig.Edit.Bitmap()) << "made by the first paint";
  struct Row {
    int w, h, bw, bh;
  } rows[] = {{1050, 100, 1200, 200}, {900, 700, 1000, 800}, {300, 200, 1000, 800}, {1999, 150, 2000, 200}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
    rig.Host.SetSize(r.w, r.h);
    rig.Edit.DoPaint(-1);
    ASSERT_NE(nullptr, rig.Edit.Bitmap());
    EXPECT_EQ(r.bw, rig.Edit.Bitmap()->Width()) << r.w << "x" << r.h;
    EXPECT_EQ(r.bh, rig.Edit.Bitmap()->Height()) << r.w << "x" << r.h;
    EXPECT_GE(rig.Edit.Bitmap()->Height(), r.h);
  }
}

TEST(SynEdit, SharedBufferOutlivesTheFirstView) {
  TManualPlatform platform;
  auto second = std::make_unique<TKwSynEdit>(platform.Services());
  TManualControlHost host2(*second, 320, 160);  // goes before the editor
  {
    TKwSynEdit first(platform.Services());
    TManualControlHost host1(first, 320, 160);
    first.GetStrings().SetLinesFromUtf16(u"alpha\nbeta\ngamma");
    second->SetStringsExternal(first.GetStringsShared());
    second->EditorIndex = 1;
    first.Update(true);
    TRecordingCanvas c;
    host1.PaintTo(c);
    host2.PaintTo(c);
    EXPECT_EQ(3, second->WrapInfo.Count());
  }
  // The first view is gone; the second still edits, re-wraps and undoes.
  TKwStrings& s = second->GetStrings();
  s.InsertLine(1, u"inserted");
  second->DoCaretSingle(2, 1);
  s.SetLine(0, u"ALPHA");
  s.Undo(false);
  second->Update(true);
  TRecordingCanvas c;
  host2.PaintTo(c);
  EXPECT_EQ(4, second->WrapInfo.Count());
  EXPECT_EQ(u"alpha", s.GetLine(0));
}

TEST(SynEdit, BothViewsFollowLineInsertions) {
  TEditorRig a(40, 10), b(40, 10);
  std::vector<std::u16string> lines(300, u"text");
  a.SetLines(lines);
  b.Edit.SetStringsExternal(a.Edit.GetStringsShared());
  a.Paint();
  b.Paint();
  a.Edit.GetStrings().InsertLine(10, std::u16string(100, u'q'));  // three rows at 40 columns
  a.Edit.Update(true);
  b.Edit.Update(true);
  a.Paint();
  b.Paint();
  EXPECT_EQ(a.Rows(), b.Rows());
  EXPECT_EQ(303, a.Edit.WrapInfo.Count());
  EXPECT_LE(WrapRowsBuiltLastUpdate(b.Edit), 3);
}

TEST(SynEdit, FailedLoadKeepsTextAndFileName) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.LoadFromFile(std::string(PALIMPA_TEST_DATA) + "/sample.txt");
  EXPECT_EQ(std::string(PALIMPA_TEST_DATA) + "/sample.txt", e.FileName);
  EXPECT_EQ(u"first line", e.GetStrings().GetLine(0));
  e.DoCaretSingle(3, 2);
  int events = 0;
  e.OnChange = [&](TKwSynEdit&) { ++events; };
  e.OnChangeCaretPos = [&](TKwSynEdit&) { ++events; };
  const std::u16string before = e.Text();
  EXPECT_ANY_THROW(e.LoadFromFile(std::string(PALIMPA_TEST_DATA) + "/no such file.txt"));
  EXPECT_EQ(before, e.Text());
  EXPECT_EQ(std::string(PALIMPA_TEST_DATA) + "/sample.txt", e.FileName);
  EXPECT_EQ(0, e.PaintLocked);
  EXPECT_EQ(0, events);
  EXPECT_EQ(3, e.Carets.Items(0)->PosX);
}

// A file loaded into a buffer that two views show takes the buffer's place
// whole: both views show it, what loading found (encoding, mark, line ends)
// is kept, nothing is left to undo, and saving writes the bytes back.
TEST(SynEdit, LoadIntoSharedBufferKeepsWhatLoadingFound) {
  test::TTempFolder dir;
  struct TFile {
    const char* Name;
    std::string Bytes;
    TKwTextEncoding Encoding;
    TKwLineEnds DefaultEnd;
    int Lines;
  } files[] = {
      {"mixed ends", "one\r\ntwo\nthree\rfour", cTextEncUtf8, cEndWin, 4},
      {"UTF-16LE with mark",
       std::string("\xFF\xFE"
                   "a\0\n\0b\0\n\0",
                   10),
       cTextEncUtf16LE, cEndUnix, 3},
  };
  for (const TFile& f : files) {
    SCOPED_TRACE(f.Name);
    TEditorRig a(40, 10), b(40, 10);
    a.SetLines({u"old text", u"more"});
    b.Edit.SetStringsExternal(a.Edit.GetStringsShared());
    a.Paint();
    b.Paint();
    a.Edit.GetStrings().SetLine(0, u"edited");
    const std::string path = dir.Write(f.Name, f.Bytes);
    a.Edit.LoadFromFile(path);
    const TKwStrings& s = b.Edit.GetStrings();
    EXPECT_EQ(f.Lines, s.Count());
    EXPECT_EQ(f.Encoding, s.Encoding);
    EXPECT_EQ(f.DefaultEnd, s.DefaultLineEnd);
    EXPECT_FALSE(s.Modified);
    const std::u16string first = s.GetLine(0);
    b.Edit.GetStrings().Undo(false);
    EXPECT_EQ(first, s.GetLine(0));
    EXPECT_EQ(f.Lines, s.Count());
    b.Edit.Update(true);  // the other view is told by its owner
    a.Paint();
    b.Paint();
    EXPECT_EQ(a.Rows(), b.Rows());
    EXPECT_EQ(f.Lines, b.Edit.WrapInfo.Count());
    const std::string out = dir.Path(std::string(f.Name) + " saved");
    a.Edit.SaveToFile(out);
    EXPECT_EQ(f.Bytes, test::TTempFolder::Read(out));
  }
}

TEST(SynEdit, LinksAndMalformedLinkExpression) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  rig.SetLines({u"see http://example.org/x and www.test.com.", u"none"});
  rig.Paint();
  EXPECT_EQ(u"http://example.org/x", e.GetLinkAtPos(6, 0));
  EXPECT_EQ(u"www.test.com.", e.GetLinkAtPos(30, 0));
  EXPECT_EQ(u"", e.GetLinkAtPos(1, 0));
  EXPECT_EQ(u"", e.GetLinkAtPos(0, 9));

  // A broken expression is compiled once and turns links off.
  int compiles = 0;
  auto inner = e.LinkFinderFactory;
  e.LinkFinderFactory = [&](std::u16string_view AExpr) {
    ++compiles;
    return inner(AExpr);
  };
  e.SetOptShowURLsRegex(u"(unclosed");
  for (int i = 0; i < 3; ++i) {
    e.Invalidate();
    EXPECT_NO_THROW(rig.Paint());
  }
  EXPECT_EQ(1, compiles);
  EXPECT_TRUE(e.LinkRegexFailed());
  EXPECT_EQ(0, e.Attribs.Count());
  e.SetOptShowURLsRegex(u"\\d+");
  e.Invalidate();
  rig.Paint();
  EXPECT_FALSE(e.LinkRegexFailed());
  EXPECT_EQ(0, e.Attribs.Count());  // no digits in the text
}

TEST(SynEdit, LockedPaintShowsWaitNotice) {
  TEditorRig rig;
  rig.Edit.BeginUpdate();
  rig.Edit.BeginUpdate();
  rig.Paint();
  ASSERT_FALSE(rig.Canvas.Calls.empty());
  // The notice is the last thing drawn: no stale picture is copied over it.
  EXPECT_EQ(u"Wait...", rig.Canvas.Calls.back().Text);
  rig.Edit.EndUpdate();
  rig.Edit.EndUpdate();
  rig.Edit.EndUpdate();
  EXPECT_EQ(0, rig.Edit.PaintLocked);
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

TEST(SynEdit, UpdateCycleFlagsAndAdapter) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  rig.Paint();
  EXPECT_EQ(0u, e.PaintFlags & cPaintFlagBitmap);
  const int before = rig.Host.InvalidateCount;
  e.PaintFlags = 0;
  e.Update(false, false);
  EXPECT_EQ(cPaintFlagScrollbars | cPaintFlagBitmap, e.PaintFlags);
  e.Update(true, true);
  EXPECT_TRUE(e.PaintFlags & cPaintFlagCaretCoords);
  EXPECT_TRUE(e.WrapUpdateNeeded);
  EXPECT_EQ(before + 2, rig.Host.InvalidateCount);
  rig.Paint();
  // Painting clears only the picture and blink bits.
  EXPECT_EQ(cPaintFlagScrollbars | cPaintFlagCaretCoords, e.PaintFlags);

  std::vector<std::string> calls;
  struct TRecordingAdapter final : TKwAdapterHilite {
    std::vector<std::string>* Calls = nullptr;
    void EditorTextChanged(TKwSynEdit&) override { Calls->push_back("text"); }
    void EditorCaretsMoved(TKwSynEdit&) override { Calls->push_back("caret"); }
    void EditorScrolled(TKwSynEdit&) override { Calls->push_back("scroll"); }
  } adapter;
  adapter.Calls = &calls;
  e.AdapterHilite = &adapter;
  e.OnChange = [&](TKwSynEdit&) { calls.push_back("OnChange"); };
  e.OnChangeCaretPos = [&](TKwSynEdit&) { calls.push_back("OnChangeCaretPos"); };
  e.OnScroll = [&](TKwSynEdit&) { calls.push_back("OnScroll"); };
  e.DoEventChange();
  e.DoEventCarets();
  e.DoEventScroll();
  EXPECT_EQ((std::vector<std::string>{"text", "OnChange", "caret", "OnChangeCaretPos", "scroll", "OnScroll"}), calls);
  e.AdapterHilite = nullptr;

  // Commands reach the application's events; a handled one stops there.
  std::vector<std::string> cmds;
  e.OnCommand = [&](TKwSynEdit&, int ACmd, const std::string& AText, bool& AHandled) {
    cmds.push_back(std::to_string(ACmd) + ":" + AText);
    AHandled = ACmd == 1;
  };
  e.OnCommandAfter = [&](TKwSynEdit&, int ACmd, const std::string&) {
    cmds.push_back("after " + std::to_string(ACmd));
  };
  e.DoCommand(1, u"x");
  e.DoCommand(150, u"\u00E9");
  EXPECT_EQ((std::vector<std::string>{"1:x", "150:\xC3\xA9", "after 150"}), cmds);
}

// Text put into a fresh buffer and then flagged modified (a tab restored
// from the session with unsaved text) must stay modified when an edit made
// after it is undone: the load's unmodified point is not the file's state.
TEST(SynEdit, ModifiedFlagSurvivesUndoPastTextSetByCaller) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.SetText(u"unsaved text");
  e.SetModified(true);
  e.DoCommand(cCmdTyping, u"x");
  EXPECT_EQ(u"xunsaved text", e.GetStrings().GetLine(0));
  for (int cmd : {cCmdPerformUndo, cCmdPerformRedo, cCmdPerformUndo}) {
    e.DoCommand(cmd, u"");
    EXPECT_TRUE(e.Modified()) << cmd;
  }
  EXPECT_EQ(u"unsaved text", e.GetStrings().GetLine(0));

  // A state that was really loaded still clears the flag on undo.
  e.SetText(u"loaded");
  e.SetModified(false);
  e.DoCommand(cCmdTyping, u"x");
  EXPECT_TRUE(e.Modified());
  e.DoCommand(cCmdPerformUndo, u"");
  EXPECT_FALSE(e.Modified());
}

TEST(SynEdit, ScrollMessagesStayInRange) {
  TEditorRig rig(40, 10);
  rig.SetLines(std::vector<std::u16string>(100, u"x"));
  rig.Paint();
  TKwSynEdit& e = rig.Edit;
  e.OptShowScrollHint = true;
  TManualScrollBar& bar = rig.Host.ManualScrollBar(sbVertical);
  ASSERT_TRUE(bar.OnScroll);
  struct Row {
    TScrollCode code;
    int pos, want;
    const char16_t* hint;  // shown afterwards
  } rows[] = {{scrBottom, 0, 90, u""},
              {scrLineDown, 0, 90, u""},
              {scrPageUp, 0, 81, u""},
              {scrLineUp, 0, 80, u""},
              {scrTop, 0, 0, u""},
              {scrLineUp, 0, 0, u""},
              {scrThumbTrack, 50, 50, u"Line 51"},
              {scrThumbTrack, 2000000000, 90, u"Line 91"},
              // The platform's final thumb position changes nothing: its
              // track messages moved the text already.
              {scrThumbPosition, 10, 90, u"Line 91"},
              {scrEndScroll, 0, 90, u""}};
  for (const auto& r : rows) {
    bar.OnScroll(r.code, r.pos);
    EXPECT_EQ(r.want, e.ScrollVert.NPos) << int(r.code);
    EXPECT_EQ(std::u16string(r.hint), rig.Host.ShownHint) << int(r.code);
  }
  // The hint stands right of the text, below the top.
  bar.OnScroll(scrThumbTrack, 3);
  EXPECT_EQ(rig.Host.ShownHint, u"Line 4");
  EXPECT_EQ(40 * 8 - rig.Host.HintSize(u"Line 4", 500).X - 5, rig.Host.ShownHintPos.X);
  EXPECT_EQ(5, rig.Host.ShownHintPos.Y);

  // A message while everything fits resets the info.
  rig.SetLines({u"a", u"b"});
  rig.Paint();
  e.ScrollVert.NPos = 1;
  bar.OnScroll(scrLineDown, 0);
  EXPECT_EQ(0, e.ScrollVert.NPos);
  EXPECT_EQ(1, e.ScrollVert.NMax);
  EXPECT_EQ(1, e.ScrollVert.NPage);
}

// The own scroll bars are child windows of the editor, shown in place of the
// platform's, and only they narrow the client area while shown.
TEST(SynEdit, CustomScrollbarsAreShownChildren) {
  TEditorRig rig(40, 10);
  TKwSynEdit& e = rig.Edit;
  rig.SetLines(std::vector<std::u16string>(100, u"x"));
  TControlHost* vert = e.ScrollbarVert->BarHost();
  TControlHost* horz = e.ScrollbarHorz->BarHost();
  ASSERT_TRUE(vert && horz);
  ASSERT_EQ(2u, rig.Host.Children.size());
  EXPECT_EQ(alRight, vert->Align());
  EXPECT_EQ(alBottom, horz->Align());
  EXPECT_EQ(ScrollbarWidth, vert->BoundsRect().Width());
  EXPECT_EQ(ScrollbarWidth, horz->BoundsRect().Height());
  EXPECT_EQ(crArrow, vert->Cursor());
  EXPECT_EQ(crArrow, horz->Cursor());

  // Switched on but not shown yet: the whole width is text.
  e.OptScrollbarsNew = true;
  EXPECT_FALSE(vert->Visible());
  EXPECT_EQ(40 * 8, e.ClientWidth());
  e.Update();
  rig.Paint();
  EXPECT_TRUE(vert->Visible());
  EXPECT_FALSE(horz->Visible());  // wrapped text needs no horizontal bar
  EXPECT_FALSE(rig.Host.ManualScrollBar(sbVertical).Visible());
  EXPECT_EQ(40 * 8 - ScrollbarWidth, e.ClientWidth());
  EXPECT_EQ(10 * 16, e.ClientHeight());
  EXPECT_EQ((40 * 8 - ScrollbarWidth) / 8, e.GetVisibleColumns());
  EXPECT_EQ(e.ScrollVert.NMax, e.ScrollbarVert->Max());
  EXPECT_EQ(e.ScrollVert.NPage, e.ScrollbarVert->PageSize());

  // Moving the own bar scrolls and shows the hint; the editor moving it
  // does not come back as a scroll.
  e.OptShowScrollHint = true;
  e.ScrollbarVert->SetPosition(10);
  EXPECT_EQ(10, e.ScrollVert.NPos);
  EXPECT_EQ(u"Line 11", rig.Host.ShownHint);
  e.ScrollVert.NPos = 20;
  e.Update();
  rig.Paint();
  EXPECT_EQ(20, e.ScrollbarVert->Position());
  EXPECT_EQ(20, e.ScrollVert.NPos);

  // A long line without wrapping brings the horizontal bar.
  rig.SetLines({std::u16string(300, u'x'), u"y"});
  e.SetOptWrapMode(cWrapOff);
  rig.Paint();
  EXPECT_TRUE(horz->Visible());
  EXPECT_EQ(10 * 16 - ScrollbarWidth, e.ClientHeight());
  e.ScrollbarHorz->SetPosition(7);
  EXPECT_EQ(7, e.ScrollHorz.NPos);

  // Not allowed, or switched off: hidden again.
  e.OptAllowScrollbarHorz = false;
  e.Update();
  rig.Paint();
  EXPECT_FALSE(horz->Visible());
  e.OptScrollbarsNew = false;
  e.Update();
  rig.Paint();
  EXPECT_FALSE(vert->Visible());
  EXPECT_EQ(40 * 8, e.ClientWidth());
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

TEST(SynEdit, SaveTrimsAndEndsTheLastLine) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.SetText(u"one  \ntwo\t");
  e.GetStrings().DefaultLineEnd = cEndUnix;
  e.OptSavingTrimSpaces = true;
  e.OptSavingForceFinalEol = true;
  std::vector<std::string> events;
  e.OnChange = [&](TKwSynEdit&) { events.push_back("change"); };
  e.OnChangeState = [&](TKwSynEdit&) { events.push_back("state"); };
  const auto path =
      std::filesystem::temp_directory_path() / ("palimpa_editor_save_" + std::to_string(::getpid()) + ".txt");
  e.SaveToFile(path.string());
  std::ifstream in(path, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  std::filesystem::remove(path);
  EXPECT_EQ("one\ntwo\n", got.str().substr(got.str().size() >= 3 && got.str()[0] == '\xEF' ? 3 : 0));
  EXPECT_EQ((std::vector<std::string>{"change", "state"}), events);
  EXPECT_EQ(path.string(), e.FileName);
  // Nothing to trim the second time: only the state event.
  events.clear();
  e.SaveToFile(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ((std::vector<std::string>{"state"}), events);
}

TEST(SynEdit, PageMoveKeepsTheFirstCaretRow) {
  TEditorRig rig(40, 10);
  rig.SetLines(std::vector<std::u16string>(100, u"line"));
  TKwSynEdit& e = rig.Edit;
  rig.Paint();
  e.DoCaretSingle(0, 3);
  e.RefreshCaretCoords();
  const int row = e.GetFirstCaretRow();
  EXPECT_EQ(3, row);
  e.DoCaretSingle(0, 3 + e.GetPageLines());  // a page down moved the caret
  e.RestoreFirstCaretRow(row);
  EXPECT_EQ(e.GetPageLines(), e.ScrollVert.NPos);
  e.RefreshCaretCoords();
  EXPECT_EQ(3, e.GetFirstCaretRow());
}

}  // namespace
}  // namespace palimpa
