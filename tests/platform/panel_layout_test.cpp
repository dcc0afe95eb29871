// Panels laying out their children by alignment, windows that move with
// their controls between panels, and splitters dragged by the user.
#include <gtest/gtest.h>

#include "platform/base/manual_platform.h"
#include "platform/base/panel.h"
#include "platform/base/redraw_lock.h"
#include "platform/base/splitter.h"

namespace palimpa {
namespace {

// A bare control with a preset size, so a test can see which dimension docking keeps and which it
// stretches.
struct TBox : TWinControl {
  explicit TBox(int W, int H) { SetBounds({0, 0, W, H}); }
};

TEST(PanelLayout, ChildrenDockInOrderOfSideThenPlace) {
  TManualPlatform P;
  TPanel Panel(P.Services());
  TManualControlHost Host(Panel, 300, 200);
  TBox Top(10, 20), Left1(30, 10), Left2(40, 10), Right(50, 10), Bottom(10, 15), Fill(1, 1), Loose(7, 8);
  // Inserted in mixed order on purpose of the check: the result must depend on the side first, and
  // on insertion order only among children of the same side. Fill goes in second and still gets
  // what the others leave.
  Panel.InsertControl(Left1, alLeft);
  Panel.InsertControl(Fill, alClient);
  Panel.InsertControl(Top, alTop);
  Panel.InsertControl(Left2, alLeft);
  Panel.InsertControl(Right, alRight);
  Panel.InsertControl(Bottom, alBottom);
  Panel.InsertControl(Loose, alNone);
  // Top and bottom take the full width first, leaving rows 20 to 185. The left children then stack
  // from 0 to 30 and 30 to 70, the right one starts at 300 - 50 = 250, and the client child gets
  // 70 to 250.
  EXPECT_EQ(Top.BoundsRect(), (TRect{0, 0, 300, 20}));
  EXPECT_EQ(Bottom.BoundsRect(), (TRect{0, 185, 300, 200}));
  EXPECT_EQ(Left1.BoundsRect(), (TRect{0, 20, 30, 185}));
  EXPECT_EQ(Left2.BoundsRect(), (TRect{30, 20, 70, 185}));
  EXPECT_EQ(Right.BoundsRect(), (TRect{250, 20, 300, 185}));
  EXPECT_EQ(Fill.BoundsRect(), (TRect{70, 20, 250, 185}));
  EXPECT_EQ(Loose.BoundsRect(), (TRect{0, 0, 7, 8}));
  // Hidden children take no room; a border keeps its pixels.
  Left1.SetVisible(false);
  Panel.BorderWidth = 3;
  Panel.AlignControls();
  // With Left1 gone, Left2 starts at the border, 3. Its top is 3 + 20 = 23 and its bottom 200 - 3
  // - 15 = 182.
  EXPECT_EQ(Left2.BoundsRect(), (TRect{3, 23, 43, 182}));
  EXPECT_EQ(Fill.BoundsRect(), (TRect{43, 23, 247, 182}));
  // Too little room leaves the client child empty, never inside out.
  Host.SetSize(60, 30);
  // The borders leave 54 of the 60 pixels, while Left2 and Right together ask for 90.
  EXPECT_EQ(Fill.BoundsRect().Width(), 0);
}

TEST(PanelLayout, ControlsKeepSizeAndVisibilityWithoutAWindow) {
  TManualPlatform P;
  TPanel Outer(P.Services()), Inner(P.Services());
  TBox Child(25, 35);
  Child.SetVisible(false);
  Inner.InsertControl(Child, alNone);
  EXPECT_EQ(Child.Host(), nullptr);
  Outer.InsertControl(Inner, alClient);
  {
    // Giving the outermost panel a window creates the windows of the nested controls too, with the
    // size and visibility they were given earlier.
    TManualControlHost Host(Outer, 100, 80);
    ASSERT_NE(Child.Host(), nullptr);
    EXPECT_EQ(Child.Host()->ParentHost(), Inner.Host());
    EXPECT_EQ(Child.BoundsRect(), (TRect{0, 0, 25, 35}));
    EXPECT_FALSE(Child.Visible());
    EXPECT_FALSE(Child.Showing());
  }
  // The top window went: so did the children's.
  EXPECT_EQ(Child.Host(), nullptr);
  EXPECT_EQ(Inner.Host(), nullptr);
}

TEST(PanelLayout, AChildMovesItsWindowToAnotherPanel) {
  TManualPlatform P;
  TPanel Root(P.Services()), A(P.Services()), B(P.Services());
  TManualControlHost Host(Root, 200, 100);
  A.SetWidth(80);
  Root.InsertControl(A, alLeft);
  Root.InsertControl(B, alClient);
  TBox Doc(5, 5);
  A.InsertControl(Doc, alClient);
  TControlHost* Window = Doc.Host();
  // Inserted without being removed from A first: the insertion itself has to take the control out
  // of its old container.
  B.InsertControl(Doc, alClient);
  EXPECT_EQ(Doc.Host(), Window);  // the same window, moved
  EXPECT_EQ(Doc.Container(), &B);
  EXPECT_FALSE(A.Children().Contains(Doc));
  EXPECT_EQ(Window->ParentHost(), B.Host());
  // The client area of B is what A leaves, 200 - 80 = 120 pixels wide.
  EXPECT_EQ(Doc.BoundsRect(), (TRect{0, 0, 120, 100}));
  // A control that goes away leaves its panel's layout.
  {
    TBox Temp(10, 10);
    B.InsertControl(Temp, alTop);
  }
  // Only Doc remains. Temp removed itself on destruction, so the layout run below does not touch a
  // dead control and gives Doc the full height again.
  EXPECT_EQ(B.Children().Entries().size(), 1u);
  B.AlignControls();
  EXPECT_EQ(Doc.BoundsRect(), (TRect{0, 0, 120, 100}));
}

TEST(PanelLayout, RedrawLockSwitchesRedrawingOffForItsScope) {
  TManualPlatform P;
  TPanel Panel(P.Services());
  TManualControlHost Host(Panel, 10, 10);
  try {
    // The exception leaves this scope early, so redrawing can only come back on through the lock's
    // destructor.
    TRedrawLock Lock(&Host);
    EXPECT_TRUE(Host.RedrawOff);
    throw std::runtime_error("a step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(Host.RedrawOff);
}

// A panel 400 pixels wide with a child of 100, a 5-pixel bar beside it and a client child in the
// rest. The platform is declared first because the panel and the splitter take its services, and
// so it is also destroyed last.
struct TSplitRig {
  TManualPlatform P;
  TPanel Panel{P.Services()};
  TManualControlHost Host{Panel, 400, 100};
  TBox Left{100, 10}, Right{10, 10};
  TSplitter Split{P.Services()};
  int Moved = 0;
  explicit TSplitRig(TAlign AAlign = alLeft, TResizeStyle AStyle = rsUpdate) {
    Split.MinSize = 30;
    Split.ResizeStyle = AStyle;
    Split.AutoSnap = false;
    Split.OnMoved = [this](TSplitter*) { ++Moved; };
    // The bar must follow its child on the same side: it resizes the neighbour docked before it.
    Panel.InsertControl(Left, AAlign);
    Panel.InsertControl(Split, AAlign);
    Panel.InsertControl(Right, alClient);
  }
  // Only the distance from the pressed point counts. The release repeats the point of the move and
  // must not add a second shift: a drag of 50 turns 100 into 150, not 200.
  void Drag(int ADx) {
    Split.MouseDown(mbLeft, ssLeft, 2, 50);
    Split.MouseMove(ssLeft, 2 + ADx, 50);
    Split.MouseUp(mbLeft, 0, 2 + ADx, 50);
  }
};

TEST(Splitter, DragResizesTheChildBeforeItWithinTheMinimum) {
  struct {
    // From a width of 100, a drag of -90 would leave 10 and is held at the minimum of 30. A drag
    // of 1000 stops where the client child still has its 30 pixels, at 400 - 5 - 30 = 365.
    int Dx, Width;
  } Cases[] = {{50, 150}, {-60, 40}, {-90, 30}, {1000, 400 - 5 - 30}};
  for (const auto& C : Cases) {
    // A fresh rig for each case, so that widths start at 100 and the move counter at 0.
    TSplitRig R;
    R.Drag(C.Dx);
    EXPECT_EQ(R.Left.Width(), C.Width) << C.Dx;
    EXPECT_EQ(R.Split.BoundsRect().Left, C.Width);
    EXPECT_EQ(R.Right.BoundsRect().Left, C.Width + 5);
    EXPECT_EQ(R.Moved, 1);
  }
  TSplitRig R;
  R.Split.MouseDown(mbLeft, ssLeft, 2, 50);
  R.Split.MouseUp(mbLeft, 0, 2, 50);
  EXPECT_EQ(R.Moved, 0);  // a click without a move is no move
  EXPECT_EQ(R.Host.Children.size(), 3u);
  EXPECT_EQ(static_cast<TManualControlHost*>(R.Split.Host())->Cursor(), crHSplit);
}

TEST(Splitter, RightAlignedBarsGrowTheirChildLeftwards) {
  TSplitRig R(alRight);
  EXPECT_EQ(R.Left.BoundsRect(), (TRect{300, 0, 400, 100}));
  // The child lies to the right of the bar, so a move to the left widens it: 100 + 40 = 140.
  R.Drag(-40);
  EXPECT_EQ(R.Left.Width(), 140);
  // The position is the bar's left edge, so the child begins after the bar's thickness, at 350 + 5
  // = 355.
  R.Split.SetPosition(350);
  EXPECT_EQ(R.Left.BoundsRect(), (TRect{355, 0, 400, 100}));
}

TEST(Splitter, PatternStyleMovesOnlyTheBarUntilRelease) {
  TSplitRig R(alLeft, rsPattern);
  R.Split.MouseDown(mbLeft, ssLeft, 2, 50);
  R.Split.MouseMove(ssLeft, 42, 50);
  // During the drag the bar already stands at 100 + 40 = 140 while the child keeps its width; the
  // release below applies the new size.
  EXPECT_EQ(R.Left.Width(), 100);
  EXPECT_EQ(R.Split.BoundsRect().Left, 140);
  EXPECT_TRUE(R.Split.Dragging());
  R.Split.MouseUp(mbLeft, 0, 42, 50);
  EXPECT_EQ(R.Left.Width(), 140);
  EXPECT_EQ(R.Split.BoundsRect().Left, 140);
}

TEST(Splitter, TurnedAcrossItKeepsItsThickness) {
  TManualPlatform P;
  TPanel Panel(P.Services());
  TManualControlHost Host(Panel, 400, 300);
  TSplitter S(P.Services());
  Panel.InsertControl(S, alLeft);
  EXPECT_EQ(S.BoundsRect(), (TRect{0, 0, 5, 300}));
  // The 5 pixels move from the width to the height, and the bar now spans the panel's 400 pixels.
  // The cursor has to follow the new direction as well.
  Panel.SetChildAlign(S, alTop);
  EXPECT_EQ(S.BoundsRect(), (TRect{0, 0, 400, 5}));
  EXPECT_EQ(static_cast<TManualControlHost*>(S.Host())->Cursor(), crVSplit);
}

}  // namespace
}  // namespace palimpa
