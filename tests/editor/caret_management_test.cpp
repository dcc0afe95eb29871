// The editor's caret list operations.
#include <gtest/gtest.h>

#include <string>

#include "editor_internals.h"
#include "editor_rig.h"

namespace palimpa {
namespace {

std::string Dump(const TKwCarets& ACarets) {
  std::string s;
  for (int i = 0; i < ACarets.Count(); ++i) {
    const TKwCaretItem* c = ACarets.Items(i);
    s += "(" + std::to_string(c->PosX) + "," + std::to_string(c->PosY);
    if (c->HasAnchor()) s += ";" + std::to_string(c->EndX) + "," + std::to_string(c->EndY);
    s += ")";
  }
  return s;
}

TEST(CaretManagement, ToggleKeepsTheListSorted) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.DoCaretSingle(0, 5);
  e.ToggleCaretAtPos(0, 9);
  e.ToggleCaretAtPos(0, 1);
  e.ToggleCaretAtPos(2, 5);
  EXPECT_EQ("(0,1)(0,5)(2,5)(0,9)", Dump(e.Carets));
  // Found again by the sorted lookup, so the second toggle removes it.
  e.ToggleCaretAtPos(0, 1);
  EXPECT_EQ("(0,5)(2,5)(0,9)", Dump(e.Carets));
  // A toggled caret inside a selection joins it.
  e.DoCaretSingle(8, 2, 0, 2);
  e.ToggleCaretAtPos(4, 2);
  EXPECT_EQ("(8,2;0,2)", Dump(e.Carets));
  // The only caret stays.
  e.DoCaretSingle(3, 3);
  e.ToggleCaretAtPos(3, 3);
  EXPECT_EQ("(3,3)", Dump(e.Carets));
}

TEST(CaretManagement, SingleExtendCollapse) {
  TEditorRig rig;
  rig.SetLines(std::vector<std::u16string>(6, u"abcdef"));
  TKwSynEdit& e = rig.Edit;
  e.DoCaretSingle(2, 4);
  e.ExtendCaretsVertically(true, 3);  // second-to-last line: one more caret
  EXPECT_EQ("(2,4)(2,5)", Dump(e.Carets));
  e.ExtendCaretsVertically(false, 2);
  EXPECT_EQ("(2,2)(2,3)(2,4)(2,5)", Dump(e.Carets));
  e.DoCaretsDeleteOnSameLines();
  EXPECT_EQ(4, e.Carets.Count());
  e.Carets.Add(4, 3);
  e.SortCarets();
  e.DoCaretsDeleteOnSameLines();
  EXPECT_EQ("(2,2)(2,3)(2,4)(2,5)", Dump(e.Carets));
  {
    // Runs of carets on one line keep their first; one change notice.
    TEditorRig rig2;
    TKwCarets& c = rig2.Edit.Carets;
    for (TPoint p : {TPoint{0, 2}, TPoint{7, 3}, TPoint{5, 3}, TPoint{9, 3}, TPoint{1, 5}, TPoint{2, 5}})
      c.Add(p.X, p.Y);
    rig2.Edit.SortCarets();
    int notices = 0;
    c.OnCaretChanged = [&](TKwCarets&) { ++notices; };
    rig2.Edit.DoCaretsDeleteOnSameLines();
    EXPECT_EQ("(0,0)(0,2)(5,3)(1,5)", Dump(c));
    EXPECT_EQ(1, notices);
    rig2.Edit.DoCaretsDeleteOnSameLines();
    EXPECT_EQ(1, notices);  // nothing left to delete
  }
  e.DoCaretSingleAsIs();
  EXPECT_EQ("(2,2)", Dump(e.Carets));
  e.DoCaretSingleAtPos(5, 1, false);
  EXPECT_EQ("(5,1)", Dump(e.Carets));

  struct Row {
    TPoint pos, anchor;
    bool left, swapAndSelect;
    const char* want;
  } rows[] = {
      {{5, 1}, {1, 1}, true, false, "(1,1)"},     // swapped, anchor removed
      {{5, 1}, {1, 1}, false, false, "(5,1)"},    // already at the end
      {{5, 1}, {1, 1}, true, true, "(1,1;5,1)"},  // swapped and kept selected
      {{1, 1}, {5, 1}, true, true, "(1,1)"},      // at the start: anchor removed
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "caret " << r.pos.X << "," << r.pos.Y << " anchor " << r.anchor.X << ","
                                    << r.anchor.Y << (r.left ? " left" : " right")
                                    << (r.swapAndSelect ? ", kept" : ""));
    e.OptKeyLeftRightSwapSelAndSelect = r.swapAndSelect;
    e.DoCaretSingle(r.pos.X, r.pos.Y, r.anchor.X, r.anchor.Y);
    EXPECT_TRUE(e.CollapseSelectionToEdge(r.left));
    EXPECT_EQ(r.want, Dump(e.Carets));
  }
  e.DoCaretSingle(1, 1);
  EXPECT_FALSE(e.CollapseSelectionToEdge(true));

  TKwCarets empty;
  e.AssignCarets(empty);
  EXPECT_EQ("(0,0)", Dump(e.Carets));
}

TEST(CaretManagement, ShiftAfterEditTable) {
  struct Row {
    const char* name;
    int ax, ay, sx, sy;
    TPoint after;
    int below;
    TPoint caret, anchor;  // anchor -1: none
    const char* want;
  } rows[] = {
      {"typing moves later carets", 5, 2, 1, 0, {6, 2}, 0, {8, 2}, {-1, -1}, "(9,2)"},
      {"typing leaves the caret at the edit", 5, 2, 1, 0, {6, 2}, 0, {5, 2}, {-1, -1}, "(5,2)"},
      {"joined line break", 7, 2, 0, -1, {7, 2}, 7, {3, 3}, {-1, -1}, "(10,2)"},
      {"lines below move up", 7, 2, 0, -1, {7, 2}, 7, {0, 7}, {-1, -1}, "(0,6)"},
      {"no line change leaves lower lines", 5, 2, 1, 0, {6, 2}, 0, {3, 3}, {-1, -1}, "(3,3)"},
      // An anchor after the edit moves although its caret stands before it.
      {"far anchor follows", 5, 2, 4, 0, {9, 2}, 0, {0, 1}, {8, 2}, "(0,1;12,2)"},
      {"anchor on the next line", 7, 2, 0, -1, {7, 2}, 7, {0, 1}, {2, 3}, "(0,1;9,2)"},
      // Enter before a caret on the same line carries it to the new line.
      {"split line", 4, 2, -4, 1, {0, 3}, 0, {6, 2}, {-1, -1}, "(2,3)"},
  };
  for (const auto& r : rows) {
    TEditorRig rig;
    rig.Edit.DoCaretSingle(r.caret.X, r.caret.Y, r.anchor.X, r.anchor.Y);
    rig.Edit.ShiftCaretsAfterEdit(r.ax, r.ay, r.sx, r.sy, r.after, r.below);
    EXPECT_EQ(r.want, Dump(rig.Edit.Carets)) << r.name;
  }
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  e.Markers.Add(5, 2);
  e.Markers.Add(9, 2);
  e.Attribs.Add(1, 6);
  e.MarkedRange.Add(0, 1);
  e.ShiftCaretsAfterEdit(5, 2, 3, 1, {2, 3}, 0);  // a line break with text typed
  EXPECT_EQ((TPoint{2, 3}), (TPoint{e.Markers.Items(0)->PosX, e.Markers.Items(0)->PosY}));
  EXPECT_EQ((TPoint{6, 3}), (TPoint{e.Markers.Items(1)->PosX, e.Markers.Items(1)->PosY}));
  EXPECT_EQ(7, e.Attribs.Items(0)->PosY);
  EXPECT_EQ(1, e.MarkedRange.Items(0)->PosY);
  e.ShiftCaretsAfterEdit(-1, 2, 3, 1, {2, 3}, 0);  // ignored
  EXPECT_EQ(7, e.Attribs.Items(0)->PosY);
}

TEST(CaretManagement, FixPositions) {
  TEditorRig rig;
  rig.SetLines({u"zero", u"folded here", u"hidden", u"three"});
  TKwSynEdit& e = rig.Edit;
  e.DoCaretSingle(9, 1);
  e.Carets.Add(4, 2);
  e.Carets.Add(1, 12, 0, 11);
  e.DoCaretsFixIncorrectPos();
  EXPECT_EQ("(9,1)(4,2)(1,3;0,3)", Dump(e.Carets));

  TKwStrings& s = e.GetStrings();
  s.SetLineFoldFrom(1, 0, 7);
  s.SetLineHidden(2, 0, true);
  e.FixCaretsInFolds();
  // After the fold mark: before it; on the hidden line: to the folding line.
  EXPECT_EQ("(6,1)(1,3;0,3)", Dump(e.Carets));
}

TEST(CaretManagement, UndoKeepsCaretsThroughTheBuffer) {
  TEditorRig rig;
  rig.SetLines({u"one", u"two"});
  TKwSynEdit& e = rig.Edit;
  e.DoCaretSingle(2, 1);
  e.GetStrings().SetLine(1, u"TWO");
  e.DoCaretSingle(0, 0);
  e.GetStrings().Undo(false);
  EXPECT_EQ(u"two", e.GetStrings().GetLine(1));
  EXPECT_EQ("(2,1)", Dump(e.Carets));
  // The caret change after the edit was remembered for "go to last edit".
  EXPECT_FALSE(e.GetStrings().LastEditCarets.empty());
}

TEST(CaretManagement, BlinkAndShapes) {
  TEditorRig rig;
  TKwSynEdit& e = rig.Edit;
  auto& timer = static_cast<TManualTimer&>(e.TimerBlink());
  EXPECT_TRUE(timer.Fire());
  EXPECT_TRUE(e.PaintFlags & cPaintFlagCaretBlink);
  e.SetOptCaretShape(cCaretShapeFull);
  EXPECT_TRUE(timer.Enabled());
  e.SetOptCaretBlinkEnabled(false);
  EXPECT_FALSE(timer.Enabled());
  e.SetOptCaretShape(cCaretShapeVertPixels2);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_TRUE(e.IsCaretHiddenUnfocused());
  rig.Host.SetFocus();
  EXPECT_FALSE(e.IsCaretHiddenUnfocused());
  e.ShowCaretsNow();
  EXPECT_TRUE(TextViewOf(e).CaretVisible());
}

}  // namespace
}  // namespace palimpa
