// TKwPages: one editor group: a tab strip above a page area that holds one
// control per tab, of which only the active tab's is shown.
#pragma once

#include "platform/base/panel.h"
#include "widgets/tabs.h"

namespace palimpa {

class TKwPages : public TPanel {
 public:
  // The group strip's modified mark, a bullet.
  static constexpr const char16_t* cModifiedMark = u"\u2022";

  explicit TKwPages(const TPlatformServices& AServices = {});

  TKwTabs Tabs;
  // False: losing the last tab asks the owner for a new one (group 1).
  bool AllowEmpty = true;

  // The active tab's control was shown (Sender: the strip).
  TKwTabNotifyEvent OnTabFocus;
  TKwTabNotifyEvent OnTabEmpty;
  TKwTabOverEvent OnTabOver;
  TKwTabMoveEvent OnTabMove;
  // Installed on the strip as its close and plus-tab events.
  void SetOnTabClose(TKwTabCloseEvent AEvent);
  void SetOnTabAdd(TKwTabNotifyEvent AEvent);
  const TKwTabCloseEvent& OnTabClose() const { return FOnTabClose; }
  const TKwTabNotifyEvent& OnTabAdd() const { return FOnTabAdd; }

  // Appends a tab showing AControl (which moves into the page area and
  // fills it) and selects it. AControl may be null for a tab without one.
  void AddTab(TWinControl* AControl, const std::u16string& ACaption, TTabModified AModified, TTabColor AColor);
  void AddTab(TWinControl* AControl, const std::u16string& ACaption, TTabColor AColor, TTabModified AModified) {
    AddTab(AControl, ACaption, AModified, AColor);
  }
  // Shows the active tab's control and hides the others; then, when it is
  // on the screen, OnTabFocus.
  void TabClick();

  // The strip's height for its tab height and top indent.
  int StripHeight() const { return Tabs.TabHeight + Tabs.TabIndentTop + 1; }

 private:
  TKwTabCloseEvent FOnTabClose;
  TKwTabNotifyEvent FOnTabAdd;
};

}  // namespace palimpa
