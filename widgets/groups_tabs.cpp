// The six groups as one set of tabs: the next usable group, moving tabs to
// it, emptied groups, the tab context menu, closing sets of tabs and
// lookups over all groups.
#include "widgets/groups.h"

namespace palimpa {

// A control without a host has no screen position, so no point lies in it.
bool PtInControl(const TWinControl& AControl, TPixelPoint AScreenPoint) {
  if (!AControl.Host()) return false;
  const TPixelPoint P = AControl.Host()->ScreenToClient(AScreenPoint);
  return TRect{0, 0, AControl.ClientWidth(), AControl.ClientHeight()}.Contains(P);
}

// Walks a ring of six whatever the mode and steps over hidden groups. With two groups shown, going
// forward from 2 passes 3 to 6 and returns 1. Coming back to AIndex gives -1. AIndex must be 1 to
// 6. Moving a tab accepts an empty group, while moving the focus does not.
int TKwGroups::FindNextPages(int AIndex, bool ANext, bool AEnableEmpty) const {
  const int Count = PagesVisibleCount();
  int N = AIndex;
  for (int Step = 0; Step < 6; ++Step) {
    N = ANext ? (N >= 6 ? 1 : N + 1) : (N <= 1 ? 6 : N - 1);
    if (N == AIndex) return -1;
    if (N > Count) continue;
    if (AEnableEmpty || FPages[size_t(N - 1)]->Tabs.TabCount() > 0) return N;
  }
  return -1;
}

// Refuses hidden and empty groups, so false means the focus did not move.
bool TKwGroups::FocusPages(int N) {
  if (!Usable(N) || Pages(N).Tabs.TabCount() == 0) return false;
  Pages(N).TabClick();
  return true;
}

void TKwGroups::FocusNextGroup(bool ANext) {
  const int N = PagesIndexOf(PagesCurrent);
  if (N < 0) return;
  const int M = FindNextPages(N, ANext, false);
  if (M >= 0) FocusPages(M);
}

void TKwGroups::MoveCurrentTabToNext(bool ANext) {
  const int N = PagesIndexOf(PagesCurrent);
  if (N < 0) return;
  const int M = FindNextPages(N, ANext, true);
  if (M < 0) return;
  MoveTab(*PagesCurrent, PagesCurrent->Tabs.TabIndex(), Pages(M), -1, true);
}

void TKwGroups::MovePopupTabToNext(bool ANext) {
  const int N = PagesIndexOf(PopupPages);
  if (N < 0) return;
  const int M = FindNextPages(N, ANext, true);
  if (M < 0) return;
  // Unlike the move of the current tab, this one does not ask MoveTab to select the tab in its new
  // group. An index that names no tab moves nothing, as MoveTab checks it.
  MoveTab(*PopupPages, PopupTabIndex, Pages(M), -1, false);
}

// A group that may not be empty asks for a new tab in group 1; another group hands over to group
// 1, provided that one has tabs.
void TKwGroups::TabEmpty(TKwTabs* ASender) {
  TKwPages* P = PagesOfStrip(ASender);
  if (!P) return;
  if (!P->AllowEmpty) {
    // The same request for a new tab as a click on group 1's plus tab.
    if (P->OnTabAdd()) P->OnTabAdd()(&Pages1.Tabs);
    return;
  }
  if (Pages1.Tabs.TabCount() > 0) Pages1.TabClick();
}

void TKwGroups::TabContextPopup(TKwTabs* ASender, TPixelPoint APos, bool& AHandled) {
  // Cleared first, so a click that hits no strip leaves no old target behind; CloseTabs and
  // MovePopupTabToNext then do nothing.
  PopupPages = nullptr;
  PopupTabIndex = -1;
  AHandled = true;  // the strip's own platform menu never shows
  if (!ASender->Host()) return;
  const TPixelPoint Screen = ASender->Host()->ClientToScreen(APos);
  // The point goes through screen coordinates because each strip has its own origin. Both popup
  // fields are set before OnTabPopup, whose handler can read them.
  for (TKwPages* P : FPages) {
    if (!P->Tabs.Host() || !PtInControl(P->Tabs, Screen)) continue;
    PopupPages = P;
    const TPixelPoint Local = P->Tabs.Host()->ScreenToClient(Screen);
    PopupTabIndex = P->Tabs.GetTabAt(Local.X, Local.Y);
    if (OnTabPopup) OnTabPopup(this);
    return;
  }
}

// Deletes from high to low so the indexes still to come stay valid: with 5 tabs and ATab 2 it
// removes 4, 3, 1, 0. The first refusal clears AOk and stops; tabs closed by then stay closed.
void TKwGroups::CloseBeside(TKwPages& AGroup, int ATab, bool ARight, bool ALeft, bool& AOk) {
  if (!AOk) return;
  TKwTabs& T = AGroup.Tabs;
  if (ARight)
    for (int i = T.TabCount() - 1; i > ATab; --i)
      if (!T.DeleteTab(i, true, true)) {
        AOk = false;
        return;
      }
  if (ALeft)
    for (int i = ATab - 1; i >= 0; --i)
      if (!T.DeleteTab(i, true, true)) {
        AOk = false;
        return;
      }
}

void TKwGroups::CloseAll(TKwPages& AGroup, bool& AOk) {
  if (!AOk) return;
  TKwTabs& T = AGroup.Tabs;
  // Selecting tab 0 makes the selected tab the last to go, as the loop runs down from the end. The
  // count is read once, so a tab added when the group runs empty is not closed in turn.
  T.SetTabIndex(0);
  for (int i = T.TabCount() - 1; i >= 0; --i)
    if (!T.DeleteTab(i, true, true)) {
      AOk = false;
      return;
    }
}

bool TKwGroups::CloseTabs(TKwTabCloseId AId, bool AForPopupMenu) {
  TKwPages* Ref = AForPopupMenu ? PopupPages : PagesCurrent;
  const int R = PagesIndexOf(Ref);
  // Without a group there is nothing to refer to; without a tab (a menu
  // over empty strip space, the plus tab or the arrow) nothing is closed
  // around it.
  if (R < 0) return true;
  const int T = AForPopupMenu ? PopupTabIndex : Ref->Tabs.TabIndex();
  // Depends on the order of TKwTabCloseId: the values up to this one work around a tab, the later
  // ones on whole groups. A new id must be placed accordingly.
  const bool NeedsTab = AId <= tabCloseRighterThisPage;
  if (NeedsTab && !Ref->Tabs.IsIndexOk(T)) return true;
  bool Ok = true;
  switch (AId) {
    case tabCloseCurrent:
      Ok = Ref->Tabs.DeleteTab(T, true, true);
      break;
    case tabCloseOthersThisPage:
      CloseBeside(*Ref, T, true, true, Ok);
      break;
    case tabCloseOthersAllPages:
      // Group 1 comes last, since emptying it requests a new tab. A refusal ends the loop through
      // Ok.
      for (int i = 6; i >= 1 && Ok; --i) {
        if (i == R)
          CloseBeside(Pages(i), T, true, true, Ok);
        else
          CloseAll(Pages(i), Ok);
      }
      break;
    case tabCloseLefterThisPage:
      CloseBeside(*Ref, T, false, true, Ok);
      break;
    case tabCloseRighterThisPage:
      CloseBeside(*Ref, T, true, false, Ok);
      break;
    case tabCloseAllThisPage:
      CloseAll(*Ref, Ok);
      break;
    case tabCloseAll:
      for (int i = 6; i >= 1 && Ok; --i) CloseAll(Pages(i), Ok);
      break;
  }
  return Ok;
}

int TKwGroups::GetTabTotalCount() const {
  int N = 0;
  for (const TKwPages* P : FPages) N += P->Tabs.TabCount();
  return N;
}

// Counts through the groups in order. With 3, 0 and 2 tabs, N = 3 becomes 0 after group 1, passes
// the empty group 2 and gives the first tab of group 3.
TKwTabData* TKwGroups::GetTabDataOfTotalIndex(int N) {
  if (N < 0) return nullptr;
  for (TKwPages* P : FPages) {
    if (N < P->Tabs.TabCount()) return P->Tabs.GetTabData(N);
    N -= P->Tabs.TabCount();
  }
  return nullptr;
}

// Groups count from 1 and tabs from 0. PagesCurrent is not changed here.
bool TKwGroups::SetPagesAndTabIndex(int APagesIndex, int ATabIndex) {
  if (APagesIndex < 1 || APagesIndex > PagesVisibleCount()) return false;
  TKwTabs& T = Pages(APagesIndex).Tabs;
  if (!T.IsIndexOk(ATabIndex)) return false;
  T.SetTabIndex(ATabIndex);
  return true;
}

void TKwGroups::PagesAndTabIndexOfControl(const TControl* AObject, int& APagesIndex, int& ATabIndex) const {
  APagesIndex = -1;
  ATabIndex = -1;
  // A null would match the first tab that has no object, so it is turned away with both results at
  // -1.
  if (!AObject) return;
  for (int g = 0; g < 6; ++g) {
    const TKwTabs& T = FPages[size_t(g)]->Tabs;
    for (int i = 0; i < T.TabCount(); ++i)
      if (T.GetTabData(i)->TabObject == AObject) {
        APagesIndex = g + 1;
        ATabIndex = i;
        return;
      }
  }
}

}  // namespace palimpa
