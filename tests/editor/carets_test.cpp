/*
 * Checks the caret list and its position helpers directly, with no editor around them. Lists are
 * built from rows of four numbers through Add, changed by one call and compared as one string, so
 * a failure shows the whole list. A caret's selection runs between its position and its anchor in
 * either direction. Add neither sorts nor joins, so a test that needs order calls Sort itself.
 * Change notices are counted by a local counter that OnCaretChanged captures.
 */
#include "editor/carets.h"

#include <gtest/gtest.h>

#include <string>

namespace palimpa {
namespace {

// Position first, then anchor, the order Add takes and Dump prints; an anchor of -1, -1 means no
// selection.
struct C {
  int x, y, ex, ey;
};

TKwCarets Make(std::initializer_list<C> AList) {
  TKwCarets c;
  for (auto& i : AList) c.Add(i.x, i.y, i.ex, i.ey);
  return c;
}

std::string Dump(const TKwCarets& ACarets) {
  std::string s;
  for (int i = 0; i < ACarets.Count(); ++i) {
    auto* c = ACarets.Items(i);
    s += "(" + std::to_string(c->PosX) + "," + std::to_string(c->PosY) + ";" + std::to_string(c->EndX) + "," +
         std::to_string(c->EndY) + ")";
  }
  return s;
}

TEST(Carets, PositionProcedures) {
  // The line decides before the column, so (5,1) comes before (0,2). The last flag only settles
  // equal positions.
  EXPECT_TRUE(IsPosSorted(5, 1, 0, 2, false));
  EXPECT_FALSE(IsPosSorted(3, 2, 3, 2, false));
  EXPECT_TRUE(IsPosSorted(3, 2, 3, 2, true));
  int x, y;
  MinMaxPos(4, 1, 2, 3, true, x, y);
  EXPECT_EQ(TPoint(2, 3), (TPoint{x, y}));
  MinMaxPos(4, 1, 2, 3, false, x, y);
  EXPECT_EQ(TPoint(4, 1), (TPoint{x, y}));
  // Range start belongs to the range, its end does not.
  EXPECT_EQ(0, GetPosRelativeToRange(1, 1, 2, 1, 5, 1));
  EXPECT_EQ(1, GetPosRelativeToRange(2, 1, 2, 1, 5, 1));
  EXPECT_EQ(2, GetPosRelativeToRange(5, 1, 2, 1, 5, 1));
}

TEST(Carets, ItemRangeAndSelLines) {
  TKwCaretItem c;
  c.PosX = 2, c.PosY = 3, c.EndX = 0, c.EndY = 6;
  int f, t;
  c.GetSelLines(f, t, false);
  EXPECT_EQ(3, f);
  EXPECT_EQ(5, t);
  c.PosX = 0, c.PosY = 4, c.EndX = 0, c.EndY = 3;
  c.GetSelLines(f, t, false);
  EXPECT_EQ(3, f);
  EXPECT_EQ(3, t);
  c.EndX = c.EndY = -1;
  // Without an anchor the flag chooses between "no lines" (-1) and the caret's own line, here 4.
  c.GetSelLines(f, t, false);
  EXPECT_EQ(-1, f);
  c.GetSelLines(f, t, true);
  EXPECT_EQ(4, f);
  EXPECT_EQ(4, t);

  int x1, y1, x2, y2;
  bool sel;
  c.PosX = 7, c.PosY = 2, c.EndX = 1, c.EndY = 2;
  // The range comes out in text order: position 7 and anchor 1 give x1 = 1 and x2 = 7.
  c.GetRange(x1, y1, x2, y2, sel);
  EXPECT_TRUE(sel);
  EXPECT_EQ(1, x1);
  EXPECT_EQ(7, x2);
  c.EndX = 7;  // anchor at the position: no selection, values as stored
  c.GetRange(x1, y1, x2, y2, sel);
  EXPECT_FALSE(sel);

  TKwCaretItem s;
  s.PosX = 3, s.PosY = 1, s.EndX = -1, s.EndY = -1;
  // With no anchor yet, the old position (3,1) becomes the anchor before the caret moves to (9,4).
  s.SelectToPoint(9, 4);
  EXPECT_EQ(3, s.EndX);
  EXPECT_EQ(1, s.EndY);
  EXPECT_EQ(9, s.PosX);
}

// Sort and join over small lists; each row is a list before Sort and the
// expected list after it.
TEST(Carets, SortJoinsTable) {
  // The lists behind "in" live as long as the array initialized with them. A Row copied out of
  // this function would point at a list that is gone.
  struct Row {
    const char* name;
    std::initializer_list<C> in;
    const char* out;
  };
  const Row rows[] = {
      {"coinciding keeps first", {{4, 2, 0, 2}, {4, 2, 9, 2}}, "(4,2;0,2)"},
      {"point inside selection", {{0, 5, 10, 5}, {4, 5, -1, -1}}, "(0,5;10,5)"},
      {"point at selection end stays", {{0, 1, 5, 1}, {5, 1, -1, -1}}, "(0,1;5,1)(5,1;-1,-1)"},
      {"point at selection start joins", {{2, 1, -1, -1}, {8, 1, 2, 1}}, "(8,1;2,1)"},
      {"touching, later forward", {{5, 1, 0, 1}, {9, 1, 5, 1}}, "(9,1;0,1)"},
      {"touching, later backward", {{5, 1, 0, 1}, {5, 1, 9, 1}}, "(5,1;0,1)"},
      {"touching, later at start", {{0, 1, 5, 1}, {5, 1, 9, 1}}, "(0,1;9,1)"},
      {"unsorted input", {{1, 3, -1, -1}, {1, 0, -1, -1}, {0, 2, -1, -1}}, "(1,0;-1,-1)(0,2;-1,-1)(1,3;-1,-1)"},
      // One forward selection covering two later carets swallows both.
      {"selection covers two carets", {{0, 0, 100, 0}, {5, 0, -1, -1}, {50, 0, -1, -1}}, "(0,0;100,0)"},
      // A backward selection at the end covering three earlier carets.
      {"backward selection covers earlier carets",
       {{2, 0, -1, -1}, {5, 0, -1, -1}, {7, 0, 6, 0}, {10, 0, 0, 0}},
       "(10,0;0,0)"},
      {"chain of overlaps across lines",
       {{3, 0, 0, 1}, {0, 1, 2, 1}, {2, 1, 4, 2}, {9, 5, -1, -1}},
       "(3,0;4,2)(9,5;-1,-1)"},
  };
  for (const auto& r : rows) {
    TKwCarets c = Make(r.in);
    c.Sort();
    EXPECT_EQ(r.out, Dump(c)) << r.name;
  }
}

TEST(Carets, AddRules) {
  int calls = 0;
  TKwCarets c;
  c.OnCaretChanged = [&](TKwCarets&) { ++calls; };
  c.ManyAllowed = false;
  c.Add(1, 1);
  // Refused without a notice, because one caret is there already.
  c.Add(2, 2);
  EXPECT_EQ(1, c.Count());
  EXPECT_EQ(1, calls);

  TKwCarets o;
  o.OneLine = true;
  o.Add(3, 7, 1, 7);
  o.Add(3, 7, -1, -1);
  EXPECT_EQ("(3,0;1,0)(3,0;-1,-1)", Dump(o));

  c.Clear();  // no notification
  EXPECT_EQ(1, calls);
  EXPECT_EQ(nullptr, c.Items(0));
  c.Delete(5);
  EXPECT_EQ(1, calls);
}

TEST(Carets, ArrayRoundTripAndAssign) {
  TKwCarets c = Make({{1, 0, -1, -1}, {4, 2, 0, 2}, {7, 9, 7, 11}});
  TKwPointArray a;
  c.SaveToArray(a);
  // Each of the three carets is stored as two points.
  ASSERT_EQ(6u, a.size());
  int calls = 0;
  TKwCarets d;
  d.OnCaretChanged = [&](TKwCarets&) { ++calls; };
  d.LoadFromArray(a);
  EXPECT_EQ(Dump(c), Dump(d));
  EXPECT_EQ(1, calls);
  a.pop_back();  // five points: the odd last one is ignored
  d.LoadFromArray(a);
  EXPECT_EQ(2, d.Count());

  TKwCarets one;
  one.ManyAllowed = false;
  // With one caret allowed, only the first of the source's three is taken over.
  one.Assign(c);
  EXPECT_EQ("(1,0;-1,-1)", Dump(one));
  const std::string before = Dump(c);
  // Assigning a list to itself must not empty it before it is read.
  c.Assign(c);
  EXPECT_EQ(before, Dump(c));
}

TEST(Carets, Lookups) {
  TKwCarets c = Make({{4, 1, -1, -1}, {2, 3, 0, 2}, {2, 5, -1, -1}, {8, 5, 12, 5}});
  c.Sort();
  EXPECT_EQ(1, c.IndexOfPosXY(2, 3));
  EXPECT_EQ(-1, c.IndexOfPosXY(3, 3));
  // The extra flag also accepts an anchor: (0,2) is where the caret at (2,3) is anchored.
  EXPECT_EQ(1, c.IndexOfPosXY(0, 2, true));
  EXPECT_EQ(2, c.IndexOfFirstFromLine(4));
  EXPECT_EQ(-1, c.IndexOfFirstFromLine(6));
  EXPECT_TRUE(c.IsLineListed(5));
  EXPECT_FALSE(c.IsLineListed(2));
  EXPECT_TRUE(c.IsSelection());
  EXPECT_TRUE(c.IsPosSelected(0, 2));
  EXPECT_TRUE(c.IsPosSelected(1, 3));
  EXPECT_FALSE(c.IsPosSelected(2, 3));  // the end is excluded
  EXPECT_TRUE(c.IsPosSelected(11, 5));
  EXPECT_FALSE(c.IsPosSelected(12, 5));
  EXPECT_FALSE(c.IsPosSelected(5, 5));
  EXPECT_EQ(3, c.IndexOfCaretSelectingPos(8, 5));

  TKwCarets lr = Make({{4, 0, -1, -1}, {2, 1, -1, -1}, {2, 2, -1, -1}});
  // Columns are 4, 2 and 2. The tie for leftmost goes to the later caret, index 2.
  EXPECT_EQ(2, lr.IndexOfLeftRight(true));
  EXPECT_EQ(0, lr.IndexOfLeftRight(false));
  EXPECT_EQ(TPoint(2, 2), lr.GetCaretPosByEdge(2));
  EXPECT_EQ(TPoint(2, 2), lr.GetCaretPosByEdge(1));
  EXPECT_EQ(TPoint(0, 0), TKwCarets().GetCaretPosByEdge(0));
}

TEST(Carets, ClampAndSavedX) {
  int calls = 0;
  TKwCarets c = Make({{3, 12, 0, 11}, {1, 2, -1, -1}});
  c.OnCaretChanged = [&](TKwCarets&) { ++calls; };
  c.ClampToLine(9);
  EXPECT_EQ("(3,9;0,9)(1,2;-1,-1)", Dump(c));
  EXPECT_EQ(1, calls);
  c.ClampToLine(9);
  EXPECT_EQ(1, calls);
  // The last line of an empty buffer is -1: carets go to line 0, not below.
  c.ClampToLine(-1);
  EXPECT_EQ("(3,0;0,0)(1,0;-1,-1)", Dump(c));
  EXPECT_EQ(2, calls);

  c.Items(0)->CoordX = 40;
  c.Items(1)->CoordX = 70;
  c.Items(1)->SavedX = 5;
  // True fills SavedX from CoordX only where it is still 0, so 5 is kept; false clears it.
  c.UpdateSavedX(true);
  EXPECT_EQ(40, c.Items(0)->SavedX);
  EXPECT_EQ(5, c.Items(1)->SavedX);
  c.UpdateSavedX(false);
  EXPECT_EQ(0, c.Items(1)->SavedX);
}

}  // namespace
}  // namespace palimpa
