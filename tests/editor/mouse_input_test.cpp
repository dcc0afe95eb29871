// The editor's mouse with fixed metrics (cells of 8 x 16 pixels, text from
// the client's top-left): clicks, multi-clicks, drags inside and between
// editors, the gutter, the wheel, middle-button scrolling, the minimap,
// line hints, the popup menus and input-method composition.
#include "editor/mouse_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "caret_notation_fixture.h"
#include "editor/commands.h"
#include "editor/syn_edit.h"
#include "editor_internals.h"
#include "platform/base/manual_platform.h"

namespace palimpa {
namespace {

// An editor with a manual platform whose popper records what it shows.
struct TMouseRig {
  // The order of these members matters: MakeServices() reads Platform, Edit takes Services and
  // Host takes Edit, so each must be built before the next.
  TManualPlatform Platform;
  TPlatformServices Services = MakeServices();
  TKwSynEdit Edit{Services};
  TManualControlHost Host{Edit, 40 * 8, 10 * 16};
  TRecordingCanvas Canvas;
  // The menu most recently asked for, not owned. ShownCount tells a second request for the same
  // menu from no request.
  TPopupMenu* Shown = nullptr;
  int ShownCount = 0;

  // At() counts on text rows of 16 pixels, so no extra line spacing may be added. The host gets
  // the platform's own drag manager, which lets a test query or cancel a drag through Platform.
  TMouseRig() {
    Host.DragManager = &Platform.DragManager;
    Edit.OptGutterVisible = false;
    Edit.OptRulerVisible = false;
    Edit.SetOptCharSpacingY(0);
  }
  // Runs while the rig is still being built, when Platform is the one member ready for use. The
  // handler keeps the rig's address, so a rig must stay where it was created.
  TPlatformServices MakeServices() {
    TPlatformServices S = Platform.Services();
    S.PopupMenu = [this](TPopupMenu& AMenu, TPixelPoint) {
      Shown = &AMenu;
      ++ShownCount;
    };
    return S;
  }
  // Loads text, carets and selections from the notation, then updates and paints so that the areas
  // and gutter bands the tests read belong to the new text. Compute pixel positions after this
  // call.
  void Set(std::string_view ANotation) {
    SetCaretText(Edit, ANotation);
    Edit.Update(true, true);
    Paint();
  }
  std::string Get() const { return GetCaretText(Edit); }
  void Paint() { Host.PaintTo(Canvas); }

  // The pixel inside the cell of a text position.
  TPixelPoint At(int ACol, int ALine) const {
    // One pixel into the cell and half way down the row: with the text at the client's origin,
    // At(5, 0) is (41, 8). Scrolling is not counted, so the position is relative to the first
    // visible column and row.
    return {Edit.RectMain.Left + ACol * 8 + 1, Edit.RectMain.Top + ALine * 16 + 8};
  }
  // Right wins over middle, and a state without either of them counts as left.
  static TMouseButton ButtonOf(TShiftState AShift) {
    return (AShift & ssRight) ? mbRight : (AShift & ssMiddle) ? mbMiddle : mbLeft;
  }
  // MousePos is set before the event, as in the two methods below, so that code asking the host
  // for the pointer finds the same point as the event's arguments.
  void DownPx(TShiftState AShift, TPixelPoint P) {
    Host.MousePos = P;
    Edit.MouseDown(ButtonOf(AShift), AShift, P.X, P.Y);
  }
  void MovePx(TShiftState AShift, TPixelPoint P) {
    Host.MousePos = P;
    Edit.MouseMove(AShift, P.X, P.Y);
  }
  void UpPx(TShiftState AShift, TPixelPoint P) {
    Host.MousePos = P;
    // AShift must still name the button, since ButtonOf() reads it, but the editor gets a state
    // without button flags: the button is already up. Ctrl, Shift and Alt pass through.
    Edit.MouseUp(ButtonOf(AShift), AShift & ~(ssLeft | ssRight | ssMiddle), P.X, P.Y);
  }
  void Click(TShiftState AShift, int ACol, int ALine) {
    DownPx(AShift, At(ACol, ALine));
    UpPx(AShift, At(ACol, ALine));
  }
  // A press at one position, moves on the way, the release at the last.
  void Drag(TShiftState AShift, TPoint AFrom, TPoint ATo) {
    DownPx(AShift, At(AFrom.X, AFrom.Y));
    // The midpoint is rounded by integer division: a drag from {3, 0} to {0, 0} passes {1, 0}.
    MovePx(AShift, At((AFrom.X + ATo.X) / 2, (AFrom.Y + ATo.Y) / 2));
    MovePx(AShift, At(ATo.X, ATo.Y));
    UpPx(AShift, At(ATo.X, ATo.Y));
  }
  void Undo() { Edit.DoCommand(cCmdPerformUndo, u""); }
};

TEST(MouseInput, ClicksPlaceToggleAndExtendCarets) {
  struct Case {
    const char* Name;
    const char* Before;
    TShiftState Shift;
    int Col, Line;
    const char* After;
  } cases[] = {
      {"click", "ab|c\ndef\nghi", ssLeft, 1, 1, "abc\nd|ef\nghi"},
      {"click clears a selection", "[ab]c\ndef\nghi", ssLeft, 2, 2, "abc\ndef\ngh|i"},
      {"shift extends from the caret", "a|bc\ndef\nghi", ssShift | ssLeft, 2, 1, "a[bc\nde]f\nghi"},
      {"ctrl adds a caret", "a|bc\ndef\nghi", ssCtrl | ssLeft, 2, 1, "a|bc\nde|f\nghi"},
      {"ctrl removes a caret", "a|bc\nde|f\nghi", ssCtrl | ssLeft, 1, 0, "abc\nde|f\nghi"},
      {"ctrl keeps the only caret", "a|bc\ndef\nghi", ssCtrl | ssLeft, 1, 0, "a|bc\ndef\nghi"},
      {"ctrl+shift adds a column", "a|bc\ndef\nghi", ssShift | ssCtrl | ssLeft, 1, 2, "a|bc\nd|ef\ng|hi"},
      {"a lock key is no modifier", "ab|c\ndef\nghi", ssLeft | ssNum, 0, 2, "abc\ndef\n|ghi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMouseRig rig;
    rig.Set(c.Before);
    rig.Click(c.Shift, c.Col, c.Line);
    EXPECT_EQ(c.After, rig.Get());
  }
}

TEST(MouseInput, MultiClicksSelectWordThenLineAndDragByWords) {
  TMouseRig rig;
  rig.Set("one two three\nnext|");
  const TPixelPoint p = rig.At(5, 0);
  // The second and third press carry their flags: they are not plain
  // presses inside the selection that would start a drag.
  rig.DownPx(ssLeft, p);
  rig.UpPx(ssLeft, p);
  rig.DownPx(ssLeft | ssDouble, p);
  // DownPx() sends just the press, so the test calls DblClick() itself, after the flagged press
  // and before the release.
  rig.Edit.DblClick();
  EXPECT_EQ("one [two] three\nnext", rig.Get());
  EXPECT_FALSE(rig.Edit.MouseDragDropPending());
  rig.UpPx(ssLeft, p);
  rig.DownPx(ssLeft | ssTriple, p);
  rig.Edit.TripleClick();
  rig.UpPx(ssLeft, p);
  // The line break belongs to the selected line, so the selection ends at the start of "next".
  EXPECT_EQ("[one two three\n]next", rig.Get());
  // A drop inside a selection beeps, so silence shows that none of these presses was taken for a
  // drag.
  EXPECT_EQ(0, rig.Platform.Beeps);

  // A plain click on the other line clears the line selection first, so that the next double click
  // starts from a bare caret.
  rig.DownPx(ssLeft, rig.At(0, 1));
  rig.UpPx(ssLeft, rig.At(0, 1));
  rig.DownPx(ssLeft | ssDouble, p);
  rig.Edit.DblClick();
  rig.MovePx(ssLeft, rig.At(10, 0));  // inside "three": the whole word joins
  EXPECT_EQ("one [two three]\nnext", rig.Get());
}

TEST(MouseInput, DoubleClickSelectsTheLineWhenAsked) {
  TMouseRig rig;
  rig.Edit.OptMouse2ClickSelectsLine = true;
  rig.Set("ab cd\nef|");
  rig.DownPx(ssLeft | ssDouble, rig.At(1, 0));
  rig.Edit.DblClick();
  EXPECT_EQ("[ab cd\n]ef", rig.Get());
}

TEST(MouseInput, ClickInsideASelectionPlacesTheCaret) {
  TMouseRig rig;
  rig.Set("ab[cdef]gh");
  // Press and release 2 pixels apart: less than the drag distance.
  const TPixelPoint p = rig.At(4, 0);
  rig.DownPx(ssLeft, p);
  // A press inside the selection leaves the caret alone and the drag pending. The release decides:
  // nearby it is a click, after a real drag it is a drop.
  EXPECT_TRUE(rig.Edit.MouseDragDropPending());
  rig.UpPx(ssLeft, {p.X + 2, p.Y});
  EXPECT_EQ("abcd|efgh", rig.Get());
  EXPECT_EQ(0, rig.Platform.Beeps);
  // Dragged away and back to the press: a drop inside the selection.
  rig.Set("ab[cdef]gh");
  rig.DownPx(ssLeft, p);
  // Column 8 is far enough from the press at column 4 to start the drag. Coming back then no
  // longer counts as a click but as a refused drop, with one beep and the text unchanged.
  rig.MovePx(ssLeft, rig.At(8, 0));
  rig.UpPx(ssLeft, {p.X + 1, p.Y});
  EXPECT_EQ("abcdefgh", StripCarets(rig.Get()));
  EXPECT_EQ(1, rig.Platform.Beeps);
}

// Both edges of the rule for refusing a drop are covered: at column 4, the very end of [cd], the
// drop is accepted silently and changes nothing, while column 5 within [cdef] beeps and collapses
// the selection to its end at column 6.
TEST(MouseInput, DragMovesTheSelectionInOneUndoStep) {
  struct Case {
    const char* Name;
    const char* Before;
    TPoint From, To;
    const char* After;
    int Beeps;
  } cases[] = {
      {"after", "ab[cd]ef", {2, 0}, {6, 0}, "abef[cd]", 0},
      {"before", "ab[cd]ef", {3, 0}, {0, 0}, "[cd]abef", 0},
      {"after, on a later line", "a[b\nc]d\nxy", {1, 0}, {1, 2}, "ad\nx[b\nc]y", 0},
      {"before, from a later line", "xy\na[b\nc]d", {1, 1}, {1, 0}, "x[b\nc]y\nad", 0},
      {"at the end of the selection", "ab[cd]ef", {2, 0}, {4, 0}, "ab[cd]ef", 0},
      {"inside the selection", "ab[cdef]gh", {2, 0}, {5, 0}, "abcdef|gh", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMouseRig rig;
    rig.Set(c.Before);
    const std::u16string before = rig.Edit.Text();
    rig.Drag(ssLeft, c.From, c.To);
    EXPECT_EQ(c.After, rig.Get());
    EXPECT_EQ(c.Beeps, rig.Platform.Beeps);
    // One undo must take back both the removal and the insertion. After a drop that changed
    // nothing it must leave the text alone too.
    rig.Undo();
    EXPECT_EQ(before, rig.Edit.Text());
  }
}

TEST(MouseInput, CancelledDragDoesNotMoveText) {
  TMouseRig rig;
  rig.Set("ab[cd]ef");
  rig.DownPx(ssLeft, rig.At(3, 0));
  // The host hands the pointer to the drag manager while a drag is pending.
  rig.Host.MousePos = rig.At(6, 0);
  // Goes to the manager directly, because MovePx() would call the editor and bypass the route a
  // host uses here.
  rig.Platform.DragManager.MouseMove(&rig.Edit, rig.At(6, 0), rig.Host.ClientToScreen(rig.At(6, 0)));
  ASSERT_TRUE(rig.Platform.DragManager.IsDragging());
  rig.Platform.DragManager.CancelDrag();  // Escape
  // The button is still down when the drag is cancelled, so its release arrives afterwards and
  // must not be taken for a drop.
  rig.UpPx(ssLeft, rig.At(6, 0));
  EXPECT_EQ("abcdef", StripCarets(rig.Get()));
}

TEST(MouseInput, AltDragSelectsAColumnBlock) {
  TMouseRig rig;
  rig.Set("0123456789\n0123456789\n0123456789\n0123456789\n0123456789|");
  rig.Drag(ssAlt | ssLeft, {2, 1}, {6, 4});
  EXPECT_EQ(4, rig.Edit.Carets.Count());
  EXPECT_EQ((TRect{2, 1, 6, 4}), rig.Edit.SelRect);
  EXPECT_EQ("0123456789\n01[2345]6789\n01[2345]6789\n01[2345]6789\n01[2345]6789", rig.Get());
  // Expanded columns: a tab on a line counts as its width.
  rig.Set("a\tbcdefgh\n0123456789\n0123456789|");
  rig.Drag(ssAlt | ssLeft, {9, 1}, {10, 2});
  EXPECT_EQ((TRect{9, 1, 10, 2}), rig.Edit.SelRect);
}

TEST(MouseInput, DragExtendsTheCtrlClickedCaret) {
  TMouseRig rig;
  rig.Set("abcdef\nghijkl|");
  rig.Drag(ssCtrl | ssLeft, {1, 0}, {4, 0});
  EXPECT_EQ("a[bcd]ef\nghijkl|", rig.Get());
}

TEST(MouseInput, GutterSelectsLinesAndFolds) {
  TMouseRig rig;
  rig.Edit.OptGutterVisible = true;
  rig.Set("l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7|");
  const TKwGutterItem* numbers = rig.Edit.Gutter.Items(GutterBandNumbers);
  ASSERT_TRUE(numbers && numbers->Visible);
  // The column comes from the band and the row from the text area, as both share the same rows.
  auto gutterAt = [&](int ALine) { return TPixelPoint{numbers->Left + 1, rig.At(0, ALine).Y}; };
  rig.DownPx(ssLeft, gutterAt(7));
  EXPECT_EQ(7, rig.Edit.MouseGutterDragLine());
  rig.MovePx(ssLeft, gutterAt(5));
  rig.MovePx(ssLeft, gutterAt(4));
  rig.UpPx(ssLeft, gutterAt(4));
  EXPECT_EQ("l0\nl1\nl2\nl3\n]l4\nl5\nl6\nl7[", rig.Get());

  // The folding band toggles the fold of the line pressed.
  rig.Edit.FoldRanges.Add(1, 2, 5, false, "");
  rig.Edit.Update(true, true);
  rig.Paint();
  const TKwGutterItem* fold = rig.Edit.Gutter.Items(GutterBandFolding);
  ASSERT_TRUE(fold && fold->Visible);
  const TPixelPoint p{fold->Left + 1, rig.At(0, 2).Y};
  rig.DownPx(ssLeft, p);
  rig.UpPx(ssLeft, p);
  EXPECT_TRUE(rig.Edit.IsLineHiddenInView(3, false));
  rig.Paint();
  rig.DownPx(ssLeft, p);
  rig.UpPx(ssLeft, p);
  EXPECT_FALSE(rig.Edit.IsLineHiddenInView(3, false));

  // Entering and leaving the gutter repaints it (fold marks shown on hover).
  rig.Edit.OptGutterShowFoldAlways = false;
  rig.MovePx(0, rig.At(3, 3));
  rig.Paint();
  // Taken after a paint, so that the two crossings of the gutter's edge account for at least two
  // new requests.
  const int before = rig.Host.InvalidateCount;
  rig.MovePx(0, p);
  EXPECT_TRUE(TKwSynEditInternals::Mouse(rig.Edit).OverGutter);
  rig.MovePx(0, rig.At(3, 3));
  EXPECT_FALSE(TKwSynEditInternals::Mouse(rig.Edit).OverGutter);
  EXPECT_GE(rig.Host.InvalidateCount, before + 2);
}

TEST(MouseInput, WheelScrollsZoomsOrPassesOn) {
  TMouseRig rig;
  rig.Edit.SetOptWrapMode(cWrapOff);
  std::string text;
  for (int i = 0; i < 100; ++i) text += std::string(200, 'x') + "\n";
  rig.Set(text + "|");
  // One notch is 120 units and scrolls three lines, so -240 moves the top from 0 to 6. The text
  // has 100 lines of 200 letters to leave room in both directions.
  EXPECT_TRUE(rig.Edit.MouseWheel(0, -240, 10, 10));  // two notches down
  EXPECT_EQ(6, rig.Edit.LineTop());
  EXPECT_TRUE(rig.Edit.MouseWheel(ssShift, -120, 10, 10));
  EXPECT_EQ(30, rig.Edit.ColumnLeft());
  const int size = rig.Edit.Font.Size;
  EXPECT_TRUE(rig.Edit.MouseWheel(ssCtrl, 120, 10, 10));
  EXPECT_EQ(size + 1, rig.Edit.Font.Size);
  EXPECT_TRUE(rig.Edit.MouseWheelHorz(0, -120, 10, 10));  // a swipe to the right
  // 30 columns from the Shift wheel plus 30 from this swipe; the zoom in between does not move the
  // view sideways.
  EXPECT_EQ(60, rig.Edit.ColumnLeft());
  // False tells the caller that the wheel was not used, so it may pass it on. The same holds below
  // for a disabled mouse and for a one-line editor.
  EXPECT_FALSE(rig.Edit.MouseWheel(ssAlt, 120, 10, 10));
  rig.Edit.OptMouseEnableAll = false;
  EXPECT_FALSE(rig.Edit.MouseWheel(0, -120, 10, 10));
  EXPECT_EQ(6, rig.Edit.LineTop());

  TMouseRig one;
  one.Edit.SetOneLine(true);
  one.Set("abc|");
  EXPECT_FALSE(one.Edit.MouseWheel(0, -120, 10, 10));
  EXPECT_FALSE(one.Edit.MouseWheel(ssShift, -120, 10, 10));
}

TEST(MouseInput, MiddleButtonScrollsOnItsTimer) {
  TMouseRig rig;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line\n";
  rig.Set(text + "|");
  const TPixelPoint origin{50, 40};
  rig.DownPx(ssMiddle, origin);
  rig.UpPx(ssMiddle, origin);
  // The mode outlasts the button: press and release have both happened, and from here the timer
  // reads the pointer from Host.MousePos without further mouse events.
  ASSERT_TRUE(rig.Edit.IsNiceScrollActive());
  // The cast to a reference throws if the platform supplied another kind of timer. Fire() then
  // stands for one tick, so the test needs no waiting.
  auto& timer = dynamic_cast<TManualTimer&>(rig.Edit.TimerNiceScroll());
  rig.Host.MousePos = {origin.X + 5, origin.Y + 10};  // inside the dead zone
  timer.Fire();
  EXPECT_EQ(0, rig.Edit.LineTop());
  EXPECT_EQ(cCursorMoveAll, rig.Host.Cursor());
  rig.Host.MousePos = {origin.X, origin.Y + 40};
  timer.Fire();
  // The first 16 pixels are the dead zone and each further full row adds speed: 40 pixels give 24
  // / 16 + 1 = 2 rows a tick, so the second tick reaches row 4.
  EXPECT_EQ((40 - 16) / 16 + 1, rig.Edit.LineTop());
  EXPECT_EQ(cCursorMoveDown, rig.Host.Cursor());
  timer.Fire();
  EXPECT_EQ(2 * ((40 - 16) / 16 + 1), rig.Edit.LineTop());
  // The next press of any button ends it and moves nothing.
  const std::string carets = rig.Get();
  rig.DownPx(ssLeft, rig.At(1, 3));
  EXPECT_FALSE(rig.Edit.IsNiceScrollActive());
  EXPECT_EQ(carets, rig.Get());
  // Zero metrics (no font yet) do not divide by zero.
  rig.DownPx(ssMiddle, origin);
  // The pointer is then put 60 pixels to the right and 60 above, so that the cell's width and its
  // height are both covered.
  rig.Edit.CharSize = {0, 0};
  rig.Host.MousePos = {origin.X + 60, origin.Y};
  timer.Fire();
  rig.Host.MousePos = {origin.X, origin.Y - 60};
  timer.Fire();
}

TEST(MouseInput, MinimapClickCentresTheRow) {
  TMouseRig rig;
  rig.Edit.SetOptMinimapVisible(true);
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\n";
  rig.Set(text + "|");
  const TRect m = rig.Edit.RectMinimap;
  ASSERT_FALSE(m.IsEmpty());
  const int h = rig.Edit.CharSizeMinimap.Y;
  ASSERT_GT(h, 0);
  // A row below the middle of the minimap, so that centring it needs a real scroll: 160 pixels
  // with rows of 2 pixels give 160 / 2 / 2 + 20 = 60.
  const int row = m.Height() / h / 2 + 20;
  ASSERT_LT((row - rig.Edit.ScrollVertMinimap.NPos) * h, m.Height());
  rig.DownPx(ssLeft, {m.Left + 2, m.Top + row * h + h / 2});
  rig.UpPx(ssLeft, {m.Left + 2, m.Top + row * h + h / 2});
  // The pixel was computed as row * h from the minimap's top, which names the document's row only
  // while the minimap itself is not scrolled.
  ASSERT_EQ(0, rig.Edit.ScrollVertMinimap.NPos);
  // Half a page goes above the clicked row: with 10 visible rows, a click on row 60 puts row 55 at
  // the top.
  EXPECT_EQ(row - rig.Edit.GetVisibleLines() / 2, rig.Edit.LineTop());
  rig.Edit.CharSizeMinimap = {0, 0};
  rig.Edit.MinimapClickScroll(m.Top + 5);  // no division by zero
}

TEST(MouseInput, LineHintsAreShownBesideThePointer) {
  TMouseRig rig;
  rig.Edit.OptGutterVisible = true;
  rig.Set("a\nb\nc|");
  rig.Edit.GetStrings().SetLineHint(1, u"<b>hint</b>");
  const TKwGutterItem* bm = rig.Edit.Gutter.Items(GutterBandBookmarks);
  ASSERT_TRUE(bm && bm->Visible);
  const TPixelPoint p{bm->Left + 1, rig.At(0, 1).Y};
  rig.MovePx(0, p);
  EXPECT_EQ(u"<b>hint</b>", rig.Host.ShownHint);
  // The hint stands 6 pixels right of and 16 below the pointer.
  EXPECT_EQ((TPixelPoint{p.X + 6, p.Y + 16}), rig.Host.ShownHintPos);
  EXPECT_EQ(500, rig.Host.ShownHintMaxWidth);
  EXPECT_EQ(rig.Edit.CursorBm, rig.Host.Cursor());
  rig.MovePx(0, {bm->Left + 1, rig.At(0, 0).Y});  // no hint on that line
  EXPECT_EQ(u"", rig.Host.ShownHint);
  // Shows the hint again, so that MouseLeave() has something to hide.
  rig.MovePx(0, p);
  rig.Edit.MouseLeave();
  EXPECT_EQ(u"", rig.Host.ShownHint);
}

TEST(MouseInput, MouseOffChangesNothingButDropsStillWork) {
  TMouseRig a, b;
  a.Set("ab[cd]ef");
  b.Set("xy|");
  b.Edit.OptMouseEnableAll = false;
  int events = 0;
  // Set after the text is loaded, so that it counts caret changes from the mouse input alone.
  b.Edit.OnChangeCaretPos = [&](TKwSynEdit&) { ++events; };
  b.Drag(ssLeft, {0, 0}, {2, 0});
  b.Edit.DblClick();
  EXPECT_EQ("xy|", b.Get());
  EXPECT_EQ(0, events);
  // The option blocks the editor's own mouse events, not a drop from elsewhere. The drop is a full
  // move: "cd" also leaves the source.
  b.Edit.DragDrop(&a.Edit, b.At(1, 0).X, b.At(1, 0).Y);
  EXPECT_EQ("xcd|y", b.Get());
  EXPECT_EQ("ab|ef", a.Get());
}

TEST(MouseInput, DropsBetweenEditors) {
  struct Case {
    const char* Name;
    bool Ctrl, Overwrite;
    const char* Source;
    const char* Target;
  } cases[] = {
      {"move", false, false, "ab|ef", "xcd|yz"},
      {"copy with ctrl", true, false, "ab[cd]ef", "xcd|yz"},
      {"overwrite mode still inserts", false, true, "ab|ef", "xcd|yz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMouseRig a, b;
    a.Set("ab[cd]ef");
    b.Set("x|yz");
    b.Edit.OverwriteMode = c.Overwrite;
    // DragDrop() has no shift argument, so Ctrl is supplied through the platform of the target,
    // not of the source.
    b.Platform.Modifiers = c.Ctrl ? ssCtrl : 0;
    bool accept = false;
    b.Edit.DragOver(&a.Edit, b.At(1, 0).X, b.At(1, 0).Y, dsDragMove, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ((TPixelPoint{1, 0}), TKwSynEditInternals::Mouse(b.Edit).DropPos);  // marked there
    b.Edit.DragDrop(&a.Edit, b.At(1, 0).X, b.At(1, 0).Y);
    EXPECT_EQ(c.Source, a.Get());
    EXPECT_EQ(c.Target, b.Get());
    EXPECT_TRUE(b.Host.Focused());
    EXPECT_EQ(c.Overwrite, b.Edit.OverwriteMode);
    // The drop mark must go back to {-1, -1}, or the target would keep a stale drop position after
    // the drag.
    EXPECT_EQ((TPixelPoint{-1, -1}), TKwSynEditInternals::Mouse(b.Edit).DropPos);
  }
  TMouseRig a, ro;
  a.Set("ab[cd]ef");
  ro.Set("x|");
  ro.Edit.SetReadOnly(true);
  // Starts as true, so that the read-only editor has to refuse the drag actively.
  bool accept = true;
  ro.Edit.DragOver(&a.Edit, 0, 0, dsDragMove, accept);
  EXPECT_FALSE(accept);
}

TEST(MouseInput, DropBetweenTwoViewsOfOneBufferIsOneMove) {
  struct Case {
    const char* Name;
    bool Ctrl;
    TPoint To;
    const char* After;
    int Beeps;
    const char* Source;  // the source view's text and caret afterwards
  } cases[] = {
      {"before the selection", false, {0, 0}, "cdabef\nxyz", 0, "cdab|ef\nxyz"},
      {"after the selection", false, {1, 1}, "abef\nxcdyz", 0, "ab|ef\nxcdyz"},
      {"copy", true, {0, 1}, "abcdef\ncdxyz", 0, "ab|cdef\ncdxyz"},
      {"copy before the selection", true, {1, 0}, "acdbcdef\nxyz", 0, "acdb|cdef\nxyz"},
      {"inside the selection", false, {3, 0}, "abcdef\nxyz", 1, "ab[cd]ef\nxyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMouseRig a, b;
    a.Set("ab[cd]ef\nxyz");
    // Both views now edit one buffer, so an insertion made by the target moves the text that the
    // source still has selected.
    b.Edit.SetStringsExternal(a.Edit.GetStringsShared());
    b.Edit.Update(true, true);
    b.Paint();
    b.Platform.Modifiers = c.Ctrl ? ssCtrl : 0;
    int changes = 0;
    b.Edit.OnChange = [&](TKwSynEdit&) { ++changes; };
    // In the first case "cd" goes in at column 0 and the text becomes "cdabcdef". The old "cd" has
    // moved from column 2 to 4 and must be removed there to give "cdabef".
    b.Edit.DragDrop(&a.Edit, b.At(c.To.X, c.To.Y).X, b.At(c.To.X, c.To.Y).Y);
    EXPECT_EQ(c.After, StripCarets(b.Get()));
    // The source's selection collapses to its start, shifted by what was inserted before it:
    // copying two letters to column 1 moves it from column 2 to 4. A refused drop keeps the
    // selection.
    EXPECT_EQ(c.Source, a.Get());
    EXPECT_EQ(c.Beeps, b.Platform.Beeps);
    // A move counts as one change although it removes and inserts, and a refused drop reports
    // none.
    EXPECT_EQ(c.Beeps ? 0 : 1, changes);
    if (!c.Beeps) {
      EXPECT_EQ(u"cd", b.Edit.GetTextSelected());
      b.Undo();
      EXPECT_EQ(u"abcdef\nxyz", b.Edit.Text());
    }
  }
}

TEST(MouseInput, RightButtonAndMenuKeyShowTheTextPopup) {
  TMouseRig rig;
  rig.Set("abc|");
  rig.DownPx(ssRight, rig.At(1, 0));
  EXPECT_EQ(0, rig.ShownCount);  // shown at the release
  rig.UpPx(ssRight, rig.At(1, 0));
  EXPECT_EQ(1, rig.ShownCount);
  EXPECT_EQ(rig.Edit.PopupTextDefault.get(), rig.Shown);
  EXPECT_EQ("abc|", rig.Get());  // the caret stays unless asked to move

  TPopupMenu own;
  rig.Edit.PopupText = &own;
  // KeyDown() takes the key by reference and sets it to 0 once the key is used.
  uint16_t key = VK_APPS;
  rig.Edit.KeyDown(key, 0);
  EXPECT_EQ(0, key);
  EXPECT_EQ(&own, rig.Shown);

  rig.Edit.OptMouseDownForPopup = true;
  rig.Edit.OptMouseRightClickMovesCaret = true;
  rig.DownPx(ssRight, rig.At(1, 0));
  // The third request, after the release and the menu key above, now comes at the press. The
  // release that follows must not show the menu again.
  EXPECT_EQ(3, rig.ShownCount);
  rig.UpPx(ssRight, rig.At(1, 0));
  EXPECT_EQ(3, rig.ShownCount);
  EXPECT_EQ("a|bc", rig.Get());
  bool handled = false;
  rig.Edit.ContextPopup(1, 1, handled);  // the platform's own request
  // The request is reported as handled, so the platform adds no menu of its own, while the count
  // stays at 3.
  EXPECT_TRUE(handled);
  EXPECT_EQ(3, rig.ShownCount);
}

TEST(MouseInput, EachAreaShowsItsMenu) {
  TMouseRig rig;
  rig.Edit.OptGutterVisible = true;
  rig.Edit.OptRulerVisible = true;
  rig.Edit.SetOptMinimapVisible(true);
  rig.Set("abc\ndef|");
  // The editor receives just the addresses of these menus. PopupText stays unset until after the
  // loop, since the first case expects the default menu.
  TPopupMenu text, bookmarks, numbers, minimap, ruler;
  rig.Edit.PopupGutterBm = &bookmarks;
  rig.Edit.PopupGutterNum = &numbers;
  rig.Edit.PopupMinimap = &minimap;
  rig.Edit.PopupRuler = &ruler;
  const TKwSynEdit& e = rig.Edit;
  const int y = rig.At(0, 1).Y;
  struct Case {
    const char* Name;
    TPixelPoint At;
    TPopupMenu* Menu;
  } cases[] = {
      {"text without its own menu", rig.At(1, 1), e.PopupTextDefault.get()},
      {"bookmark band", {e.Gutter.Items(GutterBandBookmarks)->Left + 1, y}, &bookmarks},
      {"number band", {e.Gutter.Items(GutterBandNumbers)->Left + 1, y}, &numbers},
      {"minimap", {e.RectMinimap.Left + 2, y}, &minimap},
      {"ruler", {e.RectMain.Left + 4, e.RectRuler.Top + 1}, &ruler},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    rig.Shown = nullptr;
    rig.Click(ssRight, 0, 0);  // settles the press state
    // The settling click shows a menu as well, so the pointer is cleared again; otherwise a press
    // that shows nothing could pass with a leftover menu.
    rig.Shown = nullptr;
    rig.DownPx(ssRight, c.At);
    rig.UpPx(ssRight, c.At);
    EXPECT_EQ(c.Menu, rig.Shown);
  }
  rig.Edit.PopupText = &text;
  rig.DownPx(ssRight, rig.At(1, 1));
  rig.UpPx(ssRight, rig.At(1, 1));
  EXPECT_EQ(&text, rig.Shown);
}

TEST(MouseInput, DragBelowTheTextScrollsOnItsTimer) {
  TMouseRig rig;
  std::string text;
  for (int i = 0; i < 50; ++i) text += "line\n";
  rig.Set(text + "|");
  rig.DownPx(ssLeft, rig.At(1, 2));
  // Below the client area, where no row can be hit, so the selection can grow further only by
  // scrolling.
  const TPixelPoint below{rig.At(1, 0).X, rig.Host.ClientHeight() + 20};
  rig.MovePx(ssLeft, below);
  EXPECT_TRUE(rig.Edit.TimerScroll().Enabled());
  EXPECT_EQ(4, rig.Edit.MouseDragDirection());
  auto& timer = dynamic_cast<TManualTimer&>(rig.Edit.TimerScroll());
  timer.Fire();
  timer.Fire();
  // Each tick scrolls one line.
  EXPECT_EQ(2, rig.Edit.LineTop());
  // The selection follows to the last visible row.
  const TKwCaretItem* c = rig.Edit.Carets.Items(0);
  EXPECT_EQ(2, c->EndY);
  EXPECT_EQ(2 + rig.Edit.GetVisibleLines() - 1, c->PosY);
  rig.UpPx(ssLeft, below);
  EXPECT_FALSE(rig.Edit.TimerScroll().Enabled());
}

// Visible and enabled items as "caption" or "(caption)" when disabled,
// with the keys after a tab.
std::string PopupState(TKwSynEdit& AEdit) {
  TPopupMenu& m = *AEdit.PopupTextDefault;
  // This handler brings the items up to date, so it must run before they are read, or the string
  // would describe an earlier state.
  if (m.OnPopup) m.OnPopup(m);
  std::string s;
  for (const TMenuItem& it : m.Items) {
    if (!it.Visible) continue;
    // Narrows each UTF-16 unit to a char, which is enough for the ASCII captions and keys compared
    // here.
    std::string caption(it.Caption.begin(), it.Caption.end());
    if (!it.ShortCutText.empty()) caption += "\t" + std::string(it.ShortCutText.begin(), it.ShortCutText.end());
    s += (s.empty() ? "" : " | ") + (it.Enabled ? caption : "(" + caption + ")");
  }
  return s;
}

TEST(MouseInput, TextPopupFollowsStateAndKeys) {
  TMouseRig rig;
  rig.Set("abc|");
  EXPECT_EQ(
      "(Undo\tCtrl+Z) | (Redo\tCtrl+Shift+Z) | - | Cut\tCtrl+X | Copy\tCtrl+C | (Paste\tCtrl+V) | (Delete) | - | "
      "Select all\tCtrl+A",
      PopupState(rig.Edit));
  // Three changes for three items: typing makes Undo available, selecting text enables Delete, and
  // text on the clipboard enables Paste.
  rig.Edit.DoCommand(cCmdTyping, u"d");
  rig.Edit.DoCommand(cCmdSelectionSelectAll, u"");
  rig.Platform.Clipboard.SetText(u"x");
  EXPECT_EQ(
      "Undo\tCtrl+Z | (Redo\tCtrl+Shift+Z) | - | Cut\tCtrl+X | Copy\tCtrl+C | Paste\tCtrl+V | Delete | - | Select "
      "all\tCtrl+A",
      PopupState(rig.Edit));

  // A copy, so that the new key does not alter the keymap the editor was using.
  TKwKeymap keys = *rig.Edit.Keymap;
  const int undo = keys.IndexOf(cCmdPerformUndo);
  ASSERT_GE(undo, 0);
  keys.Items(undo)->Keys1 = {TextToShortCut("Alt+Bksp"), 0, 0};
  rig.Edit.Keymap = &keys;
  // Position 0 proves two things: Undo is still first, and it is enabled, as a disabled item would
  // begin with a bracket.
  EXPECT_EQ(0u, PopupState(rig.Edit).find("Undo\tAlt+Bksp"));

  rig.Edit.SetReadOnly(true);
  EXPECT_EQ("Copy\tCtrl+C | Select all\tCtrl+A", PopupState(rig.Edit));

  // A chosen item runs its command.
  rig.Edit.SetReadOnly(false);
  TPopupMenu& m = *rig.Edit.PopupTextDefault;
  // The items were last updated for a read-only editor, so they are refreshed before one is
  // chosen. The whole text is still selected, which is why Delete leaves it empty.
  m.OnPopup(m);
  TMenuItem* del = rig.Edit.PopupItemDelete();
  ASSERT_NE(nullptr, del);
  del->OnClick(m, *del);
  EXPECT_EQ(u"", rig.Edit.Text());
}

TEST(MouseInput, InputMethodComposesOutsideTheBuffer) {
  for (bool overwriteSel : {true, false}) {
    SCOPED_TRACE(overwriteSel);
    TMouseRig rig;
    rig.Edit.OptOverwriteSel = overwriteSel;
    rig.Set("ab|cd");
    std::vector<int> commands;
    rig.Edit.OnCommand = [&](TKwSynEdit&, int ACmd, const std::string&, bool&) { commands.push_back(ACmd); };
    // False means still composing: the string is kept apart as the preedit, and the next call
    // replaces it instead of adding to it. True commits it to the buffer.
    EXPECT_TRUE(rig.Edit.ImeComposition(u"ni", false));
    EXPECT_TRUE(rig.Edit.ImeComposition(u"\u306B\u307B", false));
    EXPECT_EQ(u"abcd", rig.Edit.Text());
    EXPECT_EQ(u"\u306B\u307B", rig.Edit.ImePreedit());
    EXPECT_TRUE(rig.Edit.ImeComposition(u"\u65E5\u672C", true));
    EXPECT_EQ(u"ab\u65E5\u672Ccd", rig.Edit.Text());
    EXPECT_EQ(u"", rig.Edit.ImePreedit());
    // The two preedit calls issue no command; the commit issues a single one, which also makes it
    // a single undo step.
    EXPECT_EQ((std::vector<int>{cCmdTyping}), commands);
    EXPECT_EQ(2, rig.Edit.Carets.Items(0)->PosX - 2);
    rig.Undo();
    EXPECT_EQ(u"abcd", rig.Edit.Text());
  }
}

TEST(MouseInput, InputMethodCancelSeveralCaretsOverwriteReadOnly) {
  TMouseRig rig;
  rig.Set("[ab]cd");
  rig.Edit.ImeComposition(u"x", false);
  // An empty preedit ends the composition, and the selection must survive because nothing has
  // replaced it yet.
  rig.Edit.ImeComposition(u"", false);  // cancelled
  EXPECT_EQ("[ab]cd", rig.Get());

  rig.Set("a|b\nc|d");
  rig.Edit.ImeComposition(u"\u3042", false);
  rig.Edit.ImeComposition(u"\u3042", true);
  EXPECT_EQ("a\u3042|b\nc\u3042|d", rig.Get());

  rig.Set("|abcd");
  rig.Edit.OverwriteMode = true;
  rig.Edit.ImeComposition(u"xy", false);
  EXPECT_EQ(u"abcd", rig.Edit.Text());
  // Overwriting waits for the commit: "xy" then replaces "ab", two letters for two.
  rig.Edit.ImeComposition(u"xy", true);
  EXPECT_EQ("xy|cd", rig.Get());

  rig.Set("ab|");
  rig.Edit.SetReadOnly(true);
  // The call still returns true in a read-only editor, but neither the buffer nor the preedit
  // keeps the string.
  EXPECT_TRUE(rig.Edit.ImeComposition(u"x", false));
  EXPECT_TRUE(rig.Edit.ImeComposition(u"x", true));
  EXPECT_EQ(u"ab", rig.Edit.Text());
  EXPECT_EQ(u"", rig.Edit.ImePreedit());
}

TEST(MouseInput, PreeditIsPaintedAtTheCaret) {
  TMouseRig rig;
  rig.Set("ab|cd");
  rig.Edit.ImeComposition(u"\u306B", false);
  // The text is painted into the editor's own bitmap, so its calls are read from that canvas and
  // not from the rig's. The cast gives null if the bitmap has another kind of canvas.
  auto* picture = dynamic_cast<TRecordingCanvas*>(&rig.Edit.Bitmap()->Canvas());
  ASSERT_NE(nullptr, picture);
  // Drops earlier calls, so that the text found below comes from the next paint.
  picture->Calls.clear();
  rig.Paint();
  bool found = false;
  for (const TCanvasCall& call : picture->OfKind(ccTextOut))
    if (call.Text == u"\u306B") {
      found = true;
      EXPECT_EQ(rig.Edit.Carets.Items(0)->CoordX, call.Points.at(0).X);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(u"abcd", rig.Edit.Text());
}

TEST(MouseInput, TabStopIsSet) {
  TMouseRig rig;
  EXPECT_TRUE(rig.Host.TabStop);
  rig.Set("abc|");
  rig.Click(ssLeft, 1, 0);
  EXPECT_TRUE(rig.Host.Focused());
}

}  // namespace
}  // namespace palimpa
