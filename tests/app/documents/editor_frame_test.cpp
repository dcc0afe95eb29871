// The frame of one tab: a new document's state, captions, the split, the
// change and slow-change events, automatic completion, and what it paints
// into its editors (colour underlines, bookmark marks, the micromap).
#include "app/documents/editor_frame.h"

#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/syntax_manager.h"
#include "platform/base/image_list.h"
#include "platform/base/manual_timer.h"
#include "platform/base/recording_canvas.h"
#include "tests/app/documents/documents_fixture.h"
#include "widgets/groups.h"

namespace palimpa::test {
namespace {

class EditorFrame : public DocumentsTest {
 protected:
  static void Type(TKwSynEdit& E, const std::u16string& AText) {
    for (char16_t c : AText) E.DoCommand(150, std::u16string(1, c));
  }
  static TManualTimer& Manual(TTimer& T) { return static_cast<TManualTimer&>(T); }
};

TEST_F(EditorFrame, NewDocumentFollowsTheOptions) {
  AppUiOps.newdoc_eol = 3;
  AppUiOps.newdoc_encoding = "cp1251";
  AppUiOps.newdoc_lexer = "NoSuchLexer";
  TEditorFrame& F = NewFrame();
  EXPECT_EQ(F.GetLineEnds(), cEndMac);
  EXPECT_EQ(F.GetEncodingName(), "cp1251");
  EXPECT_EQ(F.GetLexer(), nullptr);
  EXPECT_FALSE(F.Modified);
  EXPECT_TRUE(F.IsEmpty());
  EXPECT_TRUE(F.IsText());
  TEditorFrame& G = NewFrame();
  EXPECT_EQ(G.TabId, F.TabId + 1);
}

TEST_F(EditorFrame, CaptionChanges) {
  TEditorFrame& F = NewFrame();
  int captions = 0;
  F.OnChangeCaption = [&](TEditorFrame&) { ++captions; };
  F.SetTabCaption("?");
  EXPECT_EQ(captions, 0);
  EXPECT_EQ(CountEvents(cEventOnState), 0);
  F.SetTabCaption("a");
  F.SetTabCaption("a");
  EXPECT_EQ(captions, 2);
  EXPECT_EQ(CountEvents(cEventOnState), 1);
  EXPECT_EQ(PyCalls.back().Params, std::vector<std::string>{"2"});
}

TEST_F(EditorFrame, SplitKeepsItsFractionAndAtLeastTenPixels) {
  TEditorFrame& F = NewFrame(400, 300);
  F.SetSplitPos(0.02);
  F.SetSplitted(true);
  EXPECT_EQ(F.Ed2->Host()->ParentHost()->BoundsRect().Height(), 10);
  F.SetSplitPos(0.5);
  EXPECT_EQ(F.Ed2->Host()->ParentHost()->BoundsRect().Height(), 150);
  EXPECT_EQ(&F.Ed2->GetStrings(), &F.Ed1->GetStrings());
  F.SetSplitHorz(false);
  F.SetSplitPos(0.25);
  EXPECT_EQ(F.Ed2->Host()->ParentHost()->BoundsRect().Width(), 100);
  F.SetSplitted(false);
  EXPECT_NE(&F.Ed2->GetStrings(), &F.Ed1->GetStrings());
}

TEST_F(EditorFrame, ChangeEventsComeFromTheFirstViewOnlyAndSlowChangeOnceAfterABurst) {
  AppUiOps.py_change_slow = 20;
  TEditorFrame& F = NewFrame();
  F.SetSplitted(true);
  Type(*F.Ed1, u"abc");
  EXPECT_EQ(CountEvents(cEventOnChange), 3);
  EXPECT_EQ(F.TimerChange().Interval(), 20);
  EXPECT_TRUE(F.TimerChange().Enabled());
  Manual(F.TimerChange()).FireUntilIdle();
  EXPECT_EQ(CountEvents(cEventOnChangeSlow), 1);
  Type(*F.Ed2, u"de");
  EXPECT_EQ(CountEvents(cEventOnChange), 3);
  EXPECT_FALSE(F.TimerChange().Enabled());
  EXPECT_EQ(F.Ed1->GetStrings().GetLine(0), u"deabc");
  // The modified mark changed once: on_state "3".
  int states = 0;
  for (const TPyCall& C : PyCalls) states += C.Event == cEventOnState && C.Params == std::vector<std::string>{"3"};
  EXPECT_EQ(states, 1);
  EXPECT_TRUE(F.Modified);
}

TEST_F(EditorFrame, NegativeSlowChangeDelayFiresAtOnce) {
  AppUiOps.py_change_slow = -5;
  TEditorFrame& F = NewFrame();
  Type(*F.Ed1, u"a");
  EXPECT_EQ(F.TimerChange().Interval(), 0);
}

TEST_F(EditorFrame, CompletionRules) {
  struct TCase {
    const char* Lexer;
    int AutoShow;
    const char16_t* Typed;
    int Expected;  // completion commands run
  };
  const TCase cases[] = {
      {"HTML", 0, u"<d", 1},                                     // after "<"
      {"HTML", 0, u" d", 0},                                     // after a blank
      {"HTML", 3, u"abc", 0},                                    // the HTML rule ends there, no count
      {"CSS", 0, u"a{ b", 1},                                    // after "{" and blanks
      {"CSS", 0, u"ab", 0},         {"Python", 3, u"abc", 1},    // the third word character
      {"Python", 3, u"abcdef", 2},                               // the count starts again after it opened
      {"Python", 3, u"abc.def", 2}, {"Other", 3, u"abcdef", 0},  // a lexer not in the list
      {"Python", 0, u"abc", 0},
  };
  AppUiOps.autocomplete_autoshow_lexers = "Python,CSS";
  for (const TCase& C : cases) {
    SCOPED_TRACE(std::string(C.Lexer) + " " + std::to_string(C.AutoShow));
    AppUiOps.autocomplete_autoshow_chars = C.AutoShow;
    TEditorFrame& F = NewFrame();
    const std::string lexer = C.Lexer;
    F.OnLexerNameAtPos = [lexer](TPoint) { return lexer; };
    int completions = 0;
    F.OnEditorCommand = [&](TKwSynEdit&, int ACmd, const std::string&, bool& AHandled) {
      if (ACmd == 2695) {
        ++completions;
        AHandled = true;
      }
    };
    Type(F.Editor(), C.Typed);
    EXPECT_EQ(completions, C.Expected);
  }
}

TEST_F(EditorFrame, EditorEventsBecomePluginEvents) {
  TEditorFrame& F = NewFrame();
  F.SetSplitted(true);
  int status = 0;
  F.OnUpdateStatus = [&](TEditorFrame&) { ++status; };
  // A key that a plug-in answers "False" to is swallowed.
  PyAnswers = {{cEventOnKey, "False"}};
  uint16_t key = 65;
  F.Ed1->KeyDown(key, ssCtrl);
  EXPECT_EQ(key, 0);
  ASSERT_EQ(CountEvents(cEventOnKey), 1);
  EXPECT_EQ(PyCalls.back().Params, (std::vector<std::string>{"65", "\"c\""}));
  // Key releases reach plug-ins only for the modifier keys.
  for (uint16_t k : {uint16_t(65), uint16_t(16), uint16_t(161)}) {
    uint16_t up = k;
    F.Ed1->KeyUp(up, 0);
  }
  EXPECT_EQ(CountEvents(cEventOnKeyUp), 2);
  // A click makes the clicked view the active one.
  F.Ed2->Click();
  EXPECT_TRUE(F.Editor2Active);
  EXPECT_EQ(&F.Editor(), F.Ed2.get());
  EXPECT_EQ(CountEvents(cEventOnClick), 1);
  EXPECT_GE(status, 1);
  // A click in the bookmarks band toggles a bookmark.
  F.Ed1->SetText(u"a\nb");
  F.Ed1->OnClickGutter(*F.Ed1, GutterBandBookmarks, 1);
  EXPECT_EQ(F.Ed1->GetStrings().GetLineBookmark(1), 1);
  F.Ed1->OnClickGutter(*F.Ed1, GutterBandBookmarks, 1);
  EXPECT_EQ(F.Ed1->GetStrings().GetLineBookmark(1), 0);
}

TEST_F(EditorFrame, LineEndsAndClosing) {
  TEditorFrame& F = NewFrame();
  F.Editor().SetText(u"a\nb\nc");
  F.Editor().SetModified(false);
  F.UpdateModifiedState();
  F.SetLineEnds(cEndWin);
  EXPECT_EQ(F.GetLineEnds(), cEndWin);
  EXPECT_EQ(F.Editor().GetStrings().GetLineEnd(0), cEndWin);
  EXPECT_TRUE(F.Modified);
  F.Editor().GetStrings().Undo(true);
  EXPECT_EQ(F.Editor().GetStrings().GetLineEnd(0), cEndUnix);
  // Closing raises on_close, except while the program ends.
  Hosts.clear();
  Frames.clear();
  EXPECT_EQ(CountEvents(cEventOnClose), 1);
  bool terminating = true;
  Setup.Terminating = [&] { return terminating; };
  NewFrame();
  Hosts.clear();
  Frames.clear();
  EXPECT_EQ(CountEvents(cEventOnClose), 1);
}

TEST_F(EditorFrame, TabColourGoesToItsTab) {
  TEditorFrame& F = NewFrame();
  TKwGroups groups(Setup.Services);
  TManualControlHost host(groups, 1200, 800);
  F.Groups = &groups;
  F.SetTabColor(0x123456);  // not in a group yet: nothing changes
  EXPECT_EQ(F.TabColor, 0x1FFFFFFFu);
  groups.Pages(2).Tabs.AddTab(-1, u"a", &F);
  F.SetTabColor(0x123456);
  EXPECT_EQ(F.TabColor, 0x123456u);
  EXPECT_EQ(groups.Pages(2).Tabs.GetTabData(0)->TabColor, 0x123456u);
  groups.Pages(2).Tabs.DeleteTab(0, false, false);
}

TEST_F(EditorFrame, ColourCodesAreUnderlined) {
  AppEditorOps.underline_color_files = "css";
  AppEditorOps.underline_color_size = 3;
  TEditorFrame& F = NewFrame();
  F.SetFileName(Dir.Write("s.css", ""));
  struct TCase {
    std::u16string Line;
    std::vector<TRect> Rects;
  };
  // Characters 10 pixels wide, cells 16 high, drawn at (100, 50).
  const TCase cases[] = {
      {u"#abc x", {{100, 63, 140, 66}}},
      {u"a #A1b2C3;", {{120, 63, 190, 66}}},
      {u"#12345 #1234567", {}},
      {u"#GG0000", {}},
  };
  for (const TCase& C : cases) {
    TKwIntArray ends;
    for (size_t i = 0; i < C.Line.size(); ++i) ends.push_back(int(10 * (i + 1)));
    TRecordingCanvas canvas;
    F.DrawLineUnderlines(canvas, 100, 50, C.Line, {10, 16}, ends);
    std::vector<TRect> rects;
    for (const auto& call : canvas.Calls) rects.push_back(call.Rect);
    EXPECT_EQ(rects, C.Rects) << std::string(C.Line.begin(), C.Line.end());
  }
  F.SetFileName(Dir.Write("s.txt", ""));
  TRecordingCanvas canvas;
  F.DrawLineUnderlines(canvas, 0, 0, u"#abc", {10, 16}, {10, 20, 30, 40});
  EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(EditorFrame, BookmarkMarks) {
  TEditorFrame& F = NewFrame();
  TKwSynEdit& E = F.Editor();
  E.SetText(u"a\nb\nc");
  E.GetStrings().SetLineBookmark(0, 1);
  E.GetStrings().SetLineBookmark(1, 5);
  TRecordingCanvas canvas;
  F.DrawBookmarkIcon(E, canvas, 0, {0, 10, 20, 26});
  ASSERT_EQ(canvas.Calls.size(), 1u);
  EXPECT_EQ(canvas.Calls[0].Kind, ccPolygon);
  EXPECT_EQ(canvas.Calls[0].Points, (std::vector<TPixelPoint>{{4, 11}, {10, 17}, {4, 23}}));
  // A kind whose picture is missing draws nothing and does not fail; with
  // the list's first picture (the index a kind gets when none was set) it
  // draws that one.
  canvas.Calls.clear();
  F.DrawBookmarkIcon(E, canvas, 1, {0, 10, 20, 26});
  EXPECT_TRUE(canvas.Calls.empty());
  struct TIcon : TBitmap {
    int Width() const override { return 16; }
    int Height() const override { return 16; }
  };
  const auto icon = std::make_shared<TIcon>();
  const TImageList saved = AppBookmarkImagelist;
  AppBookmarkImagelist = TImageList(16, 16);
  AppBookmarkImagelist.Add(icon);
  F.DrawBookmarkIcon(E, canvas, 1, {0, 10, 20, 26});
  AppBookmarkImagelist = saved;
  ASSERT_EQ(canvas.Calls.size(), 1u);
  EXPECT_EQ(canvas.Calls[0].Kind, ccDraw);
  EXPECT_EQ(canvas.Calls[0].Bitmap, icon.get());
  TColor color = 0;
  AppBookmarkSetup[5].Color = 0x123456;
  F.CalcBookmarkColor(5, color);
  EXPECT_EQ(color, 0x123456u);
}

TEST_F(EditorFrame, MicromapRowsAndMarks) {
  TEditorFrame& F = NewFrame();
  TKwSynEdit& E = F.Editor();
  std::u16string text;
  for (int i = 0; i < 100; ++i) text += u"line\n";
  E.SetText(text);
  E.GetStrings().SetAllLineStates(true);  // saved
  E.GetStrings().SetLineState(50, cEditStateChanged);
  E.DoCaretSingle(0, 10, 0, 20);  // lines 10..19 selected
  E.Attribs.Add(0, 70, 101, 1, 0);
  TRecordingCanvas canvas;
  const TRect R{0, 0, 12, 202};  // 2 pixels a line (101 lines)
  F.DrawMicromap(E, canvas, R);
  auto filled = [&](TColor AColor) {
    std::vector<TRect> r;
    for (const auto& c : canvas.Calls)
      if (c.Color == AColor) r.push_back(c.Rect);
    return r;
  };
  EXPECT_EQ(filled(E.Colors.StateChanged), (std::vector<TRect>{{0, 100, 4, 102}}));
  EXPECT_EQ(filled(E.Colors.TextSelBG), (std::vector<TRect>{{8, 20, 12, 40}}));
  EXPECT_EQ(filled(GetAppColor("EdMicromapOccur")), (std::vector<TRect>{{8, 140, 12, 142}}));
  // Saved lines 0..49 and 51..100 as two runs, in the left column only.
  EXPECT_EQ(filled(E.Colors.StateSaved), (std::vector<TRect>{{0, 0, 4, 100}, {0, 102, 4, 202}}));
}

TEST_F(EditorFrame, MicromapStatesAreBuiltOncePerTextChange) {
  TKwStrings S;
  std::u16string text;
  for (int i = 0; i < 1000; ++i) text += u"x\n";
  S.SetTextString(text);
  S.SetAllLineStates(true);
  TMicromapCache cache;
  cache.StateRows(S, 100, 0);
  cache.StateRows(S, 100, 0);
  EXPECT_EQ(cache.Builds(), 1);
  S.SetLine(10, u"y");
  const auto& rows = cache.StateRows(S, 100, 0);
  EXPECT_EQ(cache.Builds(), 2);
  // Ten lines a pixel: the last line's state wins where rows overlap
  // (lines 0..10 alone reach pixel 0).
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[0], cEditStateChanged);
  cache.StateRows(S, 50, 0);
  EXPECT_EQ(cache.Builds(), 3);
}

}  // namespace
}  // namespace palimpa::test

namespace palimpa::test {
namespace {

// A file opened in a frame gets its lexer by name, and both views are
// coloured and folded by the frame's one adapter.
TEST_F(EditorFrame, OpenedFileIsColouredAndFoldedInBothViews) {
  TvdSyntaxManager library;
  library.ReadErrorPrompt = [](const std::string&) { return recAll; };
  ASSERT_TRUE(library.LoadLexerFolder(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib").empty());
  Setup.Library = &library;
  TEditorFrame& F = NewFrame();
  F.SetSplitted(true);
  const std::string path = Dir.Write("a.cpp", "int f() {\n  return 1;\n}\n// note\n");
  F.DoFileOpen(path, true);
  ASSERT_NE(F.GetLexer(), nullptr);
  EXPECT_EQ(F.GetLexerName(), "C++");
  ASSERT_EQ(F.Adapter->EditorCount(), 2);
  F.Adapter->ParseUpToLine(F.Ed1->GetStrings().Count(), true);
  EXPECT_EQ(F.Ed1->FoldRanges.Count(), 1);
  EXPECT_EQ(F.Ed2->FoldRanges.Count(), 1);
  TPoint p1, p2;
  std::string text, style;
  F.Adapter->GetTokenPropsAtPos({3, 3}, p1, p2, text, style);
  EXPECT_EQ(text, "// note");
  EXPECT_EQ(style, "Comment");
  // An edit starts a parse the frame's end must stop cleanly (before the
  // library goes).
  Type(*F.Ed1, u"x");
  Hosts.clear();
  Frames.clear();
}

}  // namespace
}  // namespace palimpa::test
