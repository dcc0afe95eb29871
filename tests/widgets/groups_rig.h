// Editor groups at 1200 x 800 on manual hosts, with document controls for
// their tabs and a log of the groups' events.
#pragma once

#include <string>
#include <vector>

#include "widget_rig.h"
#include "widgets/groups.h"

namespace palimpa::test {

struct TGroupsRig {
  TManualPlatform Platform;
  TKwGroups Groups{Platform.Services()};
  std::unique_ptr<TManualControlHost> Host;
  std::vector<std::unique_ptr<TPanel>> Docs;
  TEventLog Events;
  std::u16string CancelAt;  // the tab whose close question is cancelled

  explicit TGroupsRig(int W = 1200, int H = 800) {
    Host = MakeHost(Platform, Groups, W, H);
    Groups.OnTabFocus = [this](TKwTabs* S) { Events.Add("focus " + std::to_string(GroupOf(S))); };
    Groups.OnTabAdd = [this](TKwTabs* S) { Events.Add("add " + std::to_string(GroupOf(S))); };
    Groups.OnTabPopup = [this](TKwGroups*) { Events.Add("popup"); };
    Groups.OnTabClose = [this](TKwTabs* S, int I, bool&, bool& Continue) {
      const std::u16string Name = S->GetTabData(I)->TabCaption;
      Events.Add("close " + std::string(Name.begin(), Name.end()));
      if (Name == CancelAt) Continue = false;
    };
  }
  int GroupOf(const TKwTabs* S) {
    for (int i = 1; i <= 6; ++i)
      if (&Groups.Pages(i).Tabs == S) return i;
    return -1;
  }
  // A tab holding a document control, named after it.
  TPanel& AddDoc(int AGroup, const std::u16string& AName) {
    Docs.push_back(std::make_unique<TPanel>(Platform.Services()));
    TPanel& D = *Docs.back();
    D.Caption = AName;
    Groups.Pages(AGroup).AddTab(&D, AName, TTabModified(false), TTabColor(clNone));
    return D;
  }
  // Tabs named "<group><letter>".
  void Fill(int AGroup, int ACount) {
    for (int t = 0; t < ACount; ++t) AddDoc(AGroup, {char16_t(u'0' + AGroup), char16_t(u'a' + t)});
  }
  std::vector<std::u16string> Captions(int AGroup) {
    std::vector<std::u16string> R;
    TKwTabs& T = Groups.Pages(AGroup).Tabs;
    for (int i = 0; i < T.TabCount(); ++i) R.push_back(T.GetTabData(i)->TabCaption);
    return R;
  }
};

}  // namespace palimpa::test
