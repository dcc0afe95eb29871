/*
 * Ties a tab strip to the controls its tabs carry. Empty, hover and move events pass through
 * lambdas that look up the group's handler when fired, so the owner may assign it later; close and
 * add handlers are copied onto the strip by their setters. TabClick walks the tabs, shows only the
 * active one's control, realigns the page area and then reports focus.
 */
#include "widgets/pages.h"

#include "platform/base/redraw_lock.h"

namespace palimpa {

TKwPages::TKwPages(const TPlatformServices& AServices) : TPanel(AServices), Tabs(AServices) {
  Tabs.OnTabClick = [this](TKwTabs*) { TabClick(); };
  Tabs.OnTabDrawBefore = [](TKwTabs*, TKwTabElemType, int, TCanvas&, const TRect&, bool& ACanDraw) { ACanDraw = true; };
  Tabs.OnTabEmpty = [this](TKwTabs* S) {
    if (OnTabEmpty) OnTabEmpty(S);
  };
  Tabs.OnTabOver = [this](TKwTabs* S, int I) {
    if (OnTabOver) OnTabOver(S, I);
  };
  Tabs.OnTabMove = [this](TKwTabs* S, int F, int T) {
    if (OnTabMove) OnTabMove(S, F, T);
  };
  Tabs.DragModeAutomatic = true;
  Tabs.SetTabAngle(0);
  Tabs.TabHeight = 24;
  Tabs.TabIndentTop = 1;
  Tabs.TabIndentInter = 0;
  Tabs.TabIndentXSize = 14;
  Tabs.TabIndentColor = 5;
  Tabs.TabWidthMin = 18;
  Tabs.TabShowModifiedText = cModifiedMark;
  Tabs.TabMiddleClickClose = true;
  Tabs.TabDoubleClickPlus = true;
  Tabs.ColorBg = clWindow;
  Tabs.ColorCloseX = RGBToColor(128, 128, 128);
  InsertControl(Tabs, alTop);
  // With the values above this is 24 + 1 + 1 = 26.
  Tabs.SetHeight(StripHeight());
}

void TKwPages::SetOnTabClose(TKwTabCloseEvent AEvent) {
  FOnTabClose = AEvent;
  Tabs.OnTabClose = std::move(AEvent);
}

void TKwPages::SetOnTabAdd(TKwTabNotifyEvent AEvent) {
  FOnTabAdd = AEvent;
  Tabs.OnTabPlusClick = std::move(AEvent);
}

void TKwPages::AddTab(TWinControl* AControl, const std::u16string& ACaption, TTabModified AModified, TTabColor AColor) {
  Tabs.AddTab(-1, ACaption, AControl, AModified, AColor);
  if (AControl) {
    // Hidden before insertion, so it does not show until TabClick finds it active.
    AControl->SetVisible(false);
    InsertControl(*AControl, alClient);
  }
  Tabs.SetTabIndex(Tabs.TabCount() - 1);
}

void TKwPages::TabClick() {
  {
    // The inner scope ends the lock before OnTabFocus is raised.
    TRedrawLock Lock(Host());
    for (int i = 0; i < Tabs.TabCount(); ++i)
      if (auto* W = dynamic_cast<TWinControl*>(Tabs.GetTabData(i)->TabObject)) W->SetVisible(i == Tabs.TabIndex());
    AlignControls();
  }
  const TKwTabData* D = Tabs.GetTabData(Tabs.TabIndex());
  auto* Active = D ? dynamic_cast<TWinControl*>(D->TabObject) : nullptr;
  if (Active && Active->Showing() && OnTabFocus) OnTabFocus(&Tabs);
}

}  // namespace palimpa
