/*
 * Drives a TDragManager through its states: pending after BeginDrag, dragging once the mouse has
 * moved far enough, and idle again after a release, a cancel or the loss of the source. TTarget
 * serves as both source and target and logs into one static list, so the order of calls across
 * different controls can be compared. Mouse calls carry two points: the first is what the target
 * is told, the second is measured against the starting point.
 */
#include "platform/base/drag_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palimpa {
namespace {

// Records what the drag manager tells it.
class TTarget : public TControl {
 public:
  explicit TTarget(std::string AName, bool AAccept = true) : Name(std::move(AName)), Accept(AAccept) {}
  void DragOver(TControl* ASource, int X, int Y, TDragState AState, bool& AAccept) override {
    // Indexed by the value of TDragState, so the texts must stand in the order of that enum.
    static const char* cStates[] = {"enter", "leave", "move"};
    Log.push_back(Name + " " + cStates[AState] + " " + std::to_string(X) + "," + std::to_string(Y));
    EXPECT_NE(ASource, nullptr);
    AAccept = Accept;
  }
  void DragDrop(TControl*, int X, int Y) override {
    Log.push_back(Name + " drop " + std::to_string(X) + "," + std::to_string(Y));
  }
  void EndDrag(TControl* ATarget, int, int) override {
    // The cast holds because the controls dragged over in these tests are all TTarget.
    Log.push_back(Name + " end " + (ATarget ? static_cast<TTarget*>(ATarget)->Name : "none"));
  }
  std::string Name;
  bool Accept;
  static std::vector<std::string> Log;
};
std::vector<std::string> TTarget::Log;

class DragManager : public testing::Test {
 protected:
  // The log is static and outlives the fixture, so lines of an earlier test must be cleared.
  void SetUp() override { TTarget::Log.clear(); }
  TDragManager M;
  TTarget Source{"src"}, A{"a"}, Refuser{"r", false};
  std::vector<TCursor> Cursors;
};

TEST_F(DragManager, StartsOnlyAfterThresholdAndDropsOnAcceptingTarget) {
  M.OnCursorChange = [this](TCursor C) { Cursors.push_back(C); };
  M.BeginDrag(&Source, {100, 100});
  EXPECT_TRUE(M.IsPending());
  M.MouseMove(&A, {1, 1}, {104, 96});  // 4 px: still a click
  EXPECT_FALSE(M.IsDragging());
  EXPECT_TRUE(TTarget::Log.empty());
  // 5 px from the start begins the drag where 4 px did not; this same move already enters the
  // target.
  M.MouseMove(&A, {2, 2}, {105, 100});
  EXPECT_TRUE(M.IsDragging());
  M.MouseMove(&A, {3, 3}, {106, 100});
  M.MouseMove(&Refuser, {4, 4}, {107, 100});
  M.MouseMove(&A, {5, 5}, {108, 100});
  // The release first reports a move at its own point, then drops, and tells the source last.
  EXPECT_TRUE(M.MouseUp(&A, {6, 6}, {109, 100}));
  EXPECT_FALSE(M.IsDragging());
  EXPECT_EQ(M.DragSource(), nullptr);
  EXPECT_EQ(TTarget::Log,
            (std::vector<std::string>{"a enter 2,2", "a move 3,3", "a leave 4,4", "r enter 4,4", "r leave 5,5",
                                      "a enter 5,5", "a move 6,6", "a drop 6,6", "src end a"}));
  // The callback runs when the cursor changes, not on each move: moving on within "a" adds no
  // second crDrag.
  EXPECT_EQ(Cursors, (std::vector<TCursor>{crDrag, crNoDrop, crDrag, crDefault}));
}

TEST_F(DragManager, ReleaseOverRefusingTargetOrNothingDropsNothing) {
  M.BeginDrag(&Source, {0, 0}, /*AImmediate=*/true);
  EXPECT_TRUE(M.IsDragging());
  M.MouseMove(&Refuser, {1, 1}, {1, 1});
  // MouseUp returns true because a drag was running, even though nothing was dropped; the source
  // hears of it with no target.
  EXPECT_TRUE(M.MouseUp(&Refuser, {2, 2}, {2, 2}));
  M.BeginDrag(&Source, {0, 0}, true);
  EXPECT_TRUE(M.MouseUp(nullptr, {3, 3}, {3, 3}));
  EXPECT_EQ(TTarget::Log,
            (std::vector<std::string>{"r enter 1,1", "r move 2,2", "r leave 2,2", "src end none", "src end none"}));
}

TEST_F(DragManager, ClickWithoutMoveIsNoDragAndCancelEndsWithoutDrop) {
  M.BeginDrag(&Source, {10, 10}, false, 3);
  EXPECT_FALSE(M.MouseUp(&A, {0, 0}, {12, 12}));  // under the threshold of 3
  EXPECT_TRUE(TTarget::Log.empty());

  M.BeginDrag(&Source, {10, 10}, false, 3);
  // 13 - 10 = 3 reaches the threshold, so the drag starts here.
  M.MouseMove(&A, {7, 7}, {13, 10});
  M.CancelDrag();
  EXPECT_FALSE(M.IsDragging());
  // A cancel has no mouse point to pass on, so the target is left at 0,0.
  EXPECT_EQ(TTarget::Log, (std::vector<std::string>{"a enter 7,7", "a leave 0,0", "src end none"}));
  EXPECT_EQ(M.DragCursor(), crDefault);
}

TEST_F(DragManager, DestroyedControlsAreForgotten) {
  M.BeginDrag(&Source, {0, 0}, true);
  M.MouseMove(&A, {1, 1}, {1, 1});
  // The target gets no "leave" call, since it is being destroyed; the drag itself goes on.
  M.ControlDestroyed(&A);
  EXPECT_EQ(M.DragTarget(), nullptr);
  M.ControlDestroyed(&Source);  // no handler of the source may run now
  EXPECT_FALSE(M.IsDragging());
  EXPECT_FALSE(M.MouseUp(&A, {2, 2}, {2, 2}));
  EXPECT_EQ(TTarget::Log, (std::vector<std::string>{"a enter 1,1"}));
}

}  // namespace
}  // namespace palimpa
