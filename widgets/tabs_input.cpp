// The tab strip's operations, mouse handling and dragging.
#include <cstdlib>

#include "widgets/tabs.h"

namespace palimpa {

// --- Operations ---

void TKwTabs::AddTab(int AIndex, const std::u16string& ACaption, TControl* AObject, TTabModified AModified,
                     TTabColor AColor) {
  auto D = std::make_unique<TKwTabData>();
  D->TabCaption = ACaption;
  D->TabObject = AObject;
  D->TabModified = AModified.Value;
  D->TabColor = AColor.Value;
  // Hit-test codes below zero (cTabNone, cTabPlus, cTabArrow) fail this test too, so a tab dropped
  // beside the tabs is appended.
  if (IsIndexOk(AIndex)) {
    FTabList.insert(FTabList.begin() + AIndex, std::move(D));
  } else {
    FTabList.push_back(std::move(D));
    // The event below must report the place the tab really got, not the number passed in.
    AIndex = TabCount() - 1;
  }
  Repaint();
  // OnTabMove also reports insertions and deletions: from -1 means a new tab, to -1 a removed one.
  if (OnTabMove) OnTabMove(this, -1, AIndex);
}

// The result tells the caller whether to go on, not whether the tab is gone: a handler that clears
// CanClose keeps the tab, yet the result is true.
bool TKwTabs::DeleteTab(int AIndex, bool AAllowEvent, bool AWithCancelBtn) {
  FMouseDown = false;
  // Nobody is asked about a tab that is not there: the owner's handler
  // looks up what the tab holds.
  if (!IsIndexOk(AIndex)) return true;
  if (AAllowEvent && OnTabClose) {
    bool CanClose = true, CanContinue = AWithCancelBtn;
    OnTabClose(this, AIndex, CanClose, CanContinue);
    if (AWithCancelBtn && !CanContinue) return false;
    if (!CanClose) return true;
    // The handler may have changed the tabs.
    if (!IsIndexOk(AIndex)) return true;
  }
  FTabList.erase(FTabList.begin() + AIndex);
  if (FDragTab == AIndex) ResetDrag();
  // Keeps the same tab active where it can: with tab 3 active, deleting tab 1 selects 2, the same
  // tab's new number. Deleting the active last tab selects its left neighbour. Deleting an active
  // tab further left selects the same number again, so that OnTabClick announces the tab that slid
  // into its place. After the only tab goes, SetTabIndex finds nothing and FTabIndex stays 0.
  if (FTabIndex > AIndex)
    SetTabIndex(FTabIndex - 1);
  else if (FTabIndex == AIndex && FTabIndex > 0 && FTabIndex >= TabCount())
    SetTabIndex(FTabIndex - 1);
  else if (FTabIndex == AIndex)
    SetTabIndex(FTabIndex);
  Repaint();
  if (TabCount() == 0 && OnTabEmpty) OnTabEmpty(this);
  if (OnTabMove) OnTabMove(this, AIndex, -1);
  return true;
}

void TKwTabs::SetTabIndex(int AIndex) {
  // Callers may pass a raw hit-test result: the negative codes stop here, before any event.
  if (!IsIndexOk(AIndex)) return;
  bool CanChange = true;
  if (OnTabChangeQuery) OnTabChangeQuery(this, AIndex, CanChange);
  if (!CanChange) return;
  // There is no early exit when the number is unchanged; DeleteTab relies on that.
  FTabIndex = AIndex;
  Repaint();
  if (OnTabClick) OnTabClick(this);
}

void TKwTabs::MoveTab(int AFrom, int ATo, bool AActivateThen) {
  if (!IsIndexOk(AFrom) || !IsIndexOk(ATo) || AFrom == ATo) return;
  auto D = std::move(FTabList[size_t(AFrom)]);
  FTabList.erase(FTabList.begin() + AFrom);
  // ATo is the final position, counted after the removal: moving 0 to 2 in A B C D gives B C A D.
  // For the last position the insertion point is the end of the shortened list.
  FTabList.insert(FTabList.begin() + ATo, std::move(D));
  if (AActivateThen) SetTabIndex(ATo);
}

void TKwTabs::SwitchTab(bool ANext) {
  if (TabCount() < 2) return;
  if (ANext)
    SetTabIndex(FTabIndex + 1 < TabCount() ? FTabIndex + 1 : 0);
  else
    SetTabIndex(FTabIndex > 0 ? FTabIndex - 1 : TabCount() - 1);
}

void TKwTabs::ShowTabMenu() {
  if (TabCount() == 0) return;
  bool CanShow = true;
  if (OnTabMenu) OnTabMenu(this, CanShow);
  if (!CanShow) return;
  if (!FTabMenu) FTabMenu = std::make_unique<TPopupMenu>();
  // The menu is rebuilt on every call, since captions, order and the active tab may have changed
  // since the last one.
  FTabMenu->Items.clear();
  for (int i = 0; i < TabCount(); ++i) {
    TMenuItem Item;
    Item.Caption = FTabList[size_t(i)]->TabCaption;
    Item.Tag = i;
    Item.Checked = i == FTabIndex;
    Item.OnClick = [this](TPopupMenu&, const TMenuItem& AItem) { SetTabIndex(AItem.Tag); };
    FTabMenu->Items.push_back(std::move(Item));
  }
  // The items are already filled in by now, so TabMenu() gives a current menu even where no popup
  // can be shown.
  if (!FServices.PopupMenu || !Host()) return;
  const TRect A = GetMenuArrowRect();
  FServices.PopupMenu(*FTabMenu, Host()->ClientToScreen({A.Left, A.Bottom}));
}

// --- Mouse ---

void TKwTabs::ResetDrag() {
  FDragging = false;
  FDragTab = -1;
  FTabIndexDrop = cTabNone;
}

void TKwTabs::MouseDown(TMouseButton AButton, TShiftState /*AShift*/, int X, int Y) {
  FMouseDown = true;
  FMouseDownPoint = {X, Y};
  FMousePos = {X, Y};
  FDragTab = -1;
  FTabIndexOver = GetTabAt(X, Y);
  if (AButton == mbMiddle) {
    if (TabMiddleClickClose && FTabIndexOver >= 0) DeleteTab(FTabIndexOver, true, true);
    return;
  }
  if (AButton != mbLeft) return;
  if (FTabIndexOver == cTabArrow) {
    FMouseDown = false;
    if (Host()) Host()->CancelDrag();
    FTabIndexOver = cTabNone;
    Repaint();
    ShowTabMenu();
    return;
  }
  if (FTabIndexOver == cTabPlus) {
    FMouseDown = false;
    if (Host()) Host()->CancelDrag();
    FTabIndexOver = cTabNone;
    if (OnTabPlusClick) OnTabPlusClick(this);
    return;
  }
  // Tested before the selection below, so a click on the cross closes a passive tab without first
  // activating it.
  if (FTabIndexOver >= 0 && IsCloseButtonShown(FTabIndexOver) &&
      GetCloseButtonRect(GetTabRect(FTabIndexOver)).Contains(X, Y)) {
    if (Host()) Host()->CancelDrag();
    DeleteTab(FTabIndexOver, true, true);
    return;
  }
  // Kept in a local because the handlers that SetTabIndex calls may change FTabIndexOver.
  const int Pressed = FTabIndexOver;
  SetTabIndex(Pressed);
  // Only a tab that the press selected can be dragged: that is the tab
  // that moves, within the strip or to another one.
  if (Pressed >= 0 && Pressed == FTabIndex && FMouseDown) {
    FDragTab = Pressed;
    if (DragModeAutomatic && TabDragEnabled && TabDragOutEnabled && Host())
      Host()->BeginDrag(false, cDragThreshold + 1);
  }
}

void TKwTabs::MouseMove(TShiftState /*AShift*/, int X, int Y) {
  FMousePos = {X, Y};
  FMouseInside = true;
  FTabIndexOver = GetTabAt(X, Y);
  FTabIndexDrop = FTabIndexOver;
  if (OnTabOver) OnTabOver(this, FTabIndexOver);
  // Either axis is enough, and the distance must exceed the threshold: after a press at X = 100,
  // 110 is still a click and 111 starts the drag. Once set, FDragging stays on even if the pointer
  // comes back.
  if (FMouseDown && FDragTab >= 0 && TabDragEnabled && TabCount() > 0 &&
      (std::abs(X - FMouseDownPoint.X) > cDragThreshold || std::abs(Y - FMouseDownPoint.Y) > cDragThreshold))
    FDragging = true;
  Repaint();
}

void TKwTabs::MouseUp(TMouseButton /*AButton*/, TShiftState /*AShift*/, int /*X*/, int /*Y*/) {
  FMouseDown = false;
  FMouseDownPoint = {0, 0};
  if (Host()) Host()->SetCursor(crDefault);
  if (FDragging) {
    // Read before ResetDrag, which wipes FTabIndexDrop. A drag released off the tabs moves nothing
    // and goes on to the double-click check.
    const bool Drop = FTabIndexDrop >= 0;
    if (Drop) DoTabDrop();
    ResetDrag();
    Repaint();
    if (Drop) return;
  }
  FDragTab = -1;
  if (FMouseDoubleClick) {
    FMouseDoubleClick = false;
    if (TabDoubleClickClose && FTabIndexOver >= 0)
      DeleteTab(FTabIndexOver, true, true);
    else if (TabDoubleClickPlus && FTabIndexOver == cTabNone && OnTabPlusClick)
      OnTabPlusClick(this);
  }
}

// Only leaves a mark; MouseUp carries out the close or the plus action on release.
void TKwTabs::DblClick() { FMouseDoubleClick = true; }

void TKwTabs::MouseLeave() {
  FTabIndexOver = cTabNone;
  FMouseInside = false;
  Repaint();
}

void TKwTabs::ContextPopup(int X, int Y, bool& AHandled) {
  if (OnContextPopup) OnContextPopup(this, {X, Y}, AHandled);
}

void TKwTabs::DoTabDrop() {
  const int N = FDragTab;
  if (!IsIndexOk(N) || N == FTabIndexDrop || !IsIndexOk(FTabIndexDrop)) return;
  // SetTabIndex runs the owner's handlers, which may change FTabIndexDrop, so the target is copied
  // first. Dragging tab 3 onto tab 1 turns A B C D into A D B C and reports 3, 1.
  const int To = FTabIndexDrop;
  auto D = std::move(FTabList[size_t(N)]);
  FTabList.erase(FTabList.begin() + N);
  FTabList.insert(FTabList.begin() + To, std::move(D));
  SetTabIndex(To);
  if (OnTabMove) OnTabMove(this, N, To);
}

// --- Dragging between strips ---

void TKwTabs::DragOver(TControl* ASource, int X, int Y, TDragState AState, bool& AAccept) {
  auto* Source = dynamic_cast<TKwTabs*>(ASource);
  // A source that is not a tab strip, or is null, gives a null cast and is refused. The flags are
  // those of the strip under the pointer.
  AAccept = Source && TabDragEnabled && TabDragOutEnabled;
  if (Source == this) {
    // While the drag manager runs the drag, moves over the strip arrive
    // here instead of at MouseMove.
    if (AState == dsDragLeave) {
      FMouseInside = false;
      FTabIndexDrop = cTabNone;
    } else {
      FMousePos = {X, Y};
      FMouseInside = true;
      FTabIndexOver = GetTabAt(X, Y);
      FTabIndexDrop = FTabIndexOver;
      if (FDragTab >= 0) FDragging = true;
    }
    Repaint();
  }
}

void TKwTabs::DragDrop(TControl* ASource, int X, int Y) {
  auto* Source = dynamic_cast<TKwTabs*>(ASource);
  // A drop on the strip's own tabs is left to MouseUp, which reorders through DoTabDrop.
  if (Source && Source != this) Source->DropTabToOtherStrip(*this, {X, Y});
}

void TKwTabs::EndDrag(TControl* ATarget, int /*X*/, int /*Y*/) {
  // Dropped on another strip or nowhere: the release that follows must not
  // also reorder this strip.
  if (ATarget != this) ResetDrag();
  Repaint();
}

void TKwTabs::DropTabToOtherStrip(TKwTabs& ATarget, TPixelPoint APoint) {
  if (!ATarget.TabDragEnabled) return;
  // Without a picked-up tab the active one is sent.
  const int NFrom = IsIndexOk(FDragTab) ? FDragTab : FTabIndex;
  const TKwTabData* D = GetTabData(NFrom);
  if (!D) return;
  const int NTo = ATarget.GetTabAt(APoint.X, APoint.Y);
  // Copied by value, since AddTab and DeleteTab fire events whose handlers may change the list D
  // points into.
  const TKwTabData Copy = *D;
  ATarget.AddTab(NTo, Copy.TabCaption, Copy.TabObject, TTabModified(Copy.TabModified), TTabColor(Copy.TabColor));
  // A window that lay in this strip's page area goes to the target's.
  if (auto* W = dynamic_cast<TWinControl*>(Copy.TabObject)) {
    TPanel* Mine = Container();
    TPanel* Theirs = ATarget.Container();
    // The window keeps the alignment it had in the old container; one that lives elsewhere is left
    // where it is.
    if (Mine && Theirs && W->Container() == Mine) Theirs->InsertControl(*W, Mine->Children().AlignOf(*W));
  }
  ResetDrag();
  // OnTabClose is not asked, because the tab's object lives on in the target. OnTabMove, and
  // OnTabEmpty after the last tab, still fire.
  DeleteTab(NFrom, false, false);
  ATarget.SetTabIndex(NTo >= 0 ? NTo : ATarget.TabCount() - 1);
}

}  // namespace palimpa
