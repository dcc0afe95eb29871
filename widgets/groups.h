// TKwGroups: the document area of the main window: six editor groups (tab
// strip over a page area each), of which a layout mode shows 1, 2, 3, 4 or
// 6 side by side, stacked, one plus two, or in a grid of two rows, with
// splitters between them. Proportions survive resizes and mode switches;
// tabs of groups that a mode hides move to the last group shown. It also
// treats the six groups as one set of tabs: moving tabs between groups,
// closing sets of tabs, and lookups over all groups.
#pragma once

#include <array>
#include <memory>

#include "platform/base/menu.h"
#include "platform/base/panel.h"
#include "platform/base/splitter.h"
#include "widgets/pages.h"

namespace palimpa {

enum TKwGroupsMode : uint8_t {
  gmNone = 0,
  gmOne,
  gm2v,
  gm2h,
  gm3v,
  gm3h,
  gm1plus2v,
  gm1plus2h,
  gm4v,
  gm4h,
  gm4grid,
  gm6grid,
};

// Visible groups of each mode.
inline constexpr std::array<int, 12> cGroupsModeCount = {1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 6};

enum TKwGroupsTabOption : uint8_t {
  tabOptColorFont = 0,
  tabOptColorFontModified,
  tabOptColorBg,
  tabOptColorActive,
  tabOptColorPassive,
  tabOptColorOver,
  tabOptColorBorderActive,
  tabOptColorBorderPassive,
  tabOptColorCloseBg,
  tabOptColorCloseBgOver,
  tabOptColorCloseBorderOver,
  tabOptColorCloseX,
  tabOptColorCloseXOver,
  tabOptColorArrow,
  tabOptColorArrowOver,
  tabOptFontSize,
  tabOptAngle,
  tabOptBottom,
  tabOptVisible,
  tabOptShowClose,
  tabOptShowPlus,
  tabOptShowNumbers,
  tabOptShowEntireColor,
  tabOptDoubleClickClose,
  tabOptDragEnabled,
  tabOptStripHeight,
  tabOptTabHeight,
  tabOptWidthMin,
  tabOptWidthMax,
  tabOptIndentTop,
  tabOptIndentInit,
  tabOptIndentInter,
  tabOptIndentColor,
  tabOptIndentXRight,
  tabOptIndentXSize,
  tabOptModifiedMark,
};

enum TKwTabCloseId : uint8_t {
  tabCloseCurrent = 0,
  tabCloseOthersThisPage,
  tabCloseOthersAllPages,
  tabCloseLefterThisPage,
  tabCloseRighterThisPage,
  tabCloseAllThisPage,
  tabCloseAll,
};

class TKwGroups;
using TKwGroupsNotifyEvent = std::function<void(TKwGroups* Sender)>;

class TKwGroups : public TPanel {
 public:
  static constexpr int cSplitterMinSize = 60;

  explicit TKwGroups(const TPlatformServices& AServices = {});
  ~TKwGroups() override;

  // Declared before the groups: a group inside an inner panel goes first.
  TPanel Panel1;
  TPanel Panel2;
  TSplitter Splitter1, Splitter2, Splitter3, Splitter4, Splitter5;
  TKwPages Pages1, Pages2, Pages3, Pages4, Pages5, Pages6;
  // Pages(1) ... Pages(6).
  TKwPages& Pages(int N) { return *FPages[size_t(N - 1)]; }
  TSplitter& Splitter(int N) { return *FSplitters[size_t(N - 1)]; }
  TPopupMenu PopupSplitter;

  // Remembered proportions of the current mode (fractions of W or H).
  std::array<double, 5> SplitPos{};
  TKwGroupsMode Mode() const { return FMode; }
  // The group with the focus; kept up to date by the owner.
  TKwPages* PagesCurrent = nullptr;
  // Group and tab of the last tab context menu.
  TKwPages* PopupPages = nullptr;
  int PopupTabIndex = -1;

  TKwGroupsNotifyEvent OnTabPopup;
  TKwTabNotifyEvent OnTabFocus;
  TKwTabCloseEvent OnTabClose;
  TKwTabNotifyEvent OnTabAdd;
  TKwTabOverEvent OnTabOver;
  TKwTabMoveEvent OnTabMove;

  // --- Layout ---
  // A value past the last mode is ignored.
  void SetMode(TKwGroupsMode AMode);
  void MoveTab(TKwPages& AFromPages, int AFromIndex, TKwPages& AToPages, int AToIndex, bool AActivate);
  // 1 ... 6, or -1.
  int PagesIndexOf(const TKwPages* APages) const;
  int PagesVisibleCount() const { return cGroupsModeCount[FMode]; }
  void SetSplitPercent(int N);
  void SaveSplitPos();
  void RestoreSplitPos();
  void SetTabOption(TKwGroupsTabOption AId, int AValue);
  void SetTabFont(const TFont& AFont);

  // --- Tabs over all groups ---
  int FindNextPages(int AIndex, bool ANext, bool AEnableEmpty) const;
  bool FocusPages(int N);
  void FocusNextGroup(bool ANext);
  void MoveCurrentTabToNext(bool ANext);
  void MovePopupTabToNext(bool ANext);
  // False when the owner's close question was cancelled.
  bool CloseTabs(TKwTabCloseId AId, bool AForPopupMenu);
  int GetTabTotalCount() const;
  TKwTabData* GetTabDataOfTotalIndex(int N);
  bool SetPagesAndTabIndex(int APagesIndex, int ATabIndex);
  void PagesAndTabIndexOfControl(const TControl* AObject, int& APagesIndex, int& ATabIndex) const;

  void Resize() override;

 private:
  void TabEmpty(TKwTabs* ASender);
  void TabContextPopup(TKwTabs* ASender, TPixelPoint APos, bool& AHandled);
  void SplitterMoved(int N);
  // Sets a width or height unless the control fills its parent or the
  // value is 4 or less.
  void SetWidthGuarded(TWinControl& AControl, int AValue);
  void SetHeightGuarded(TWinControl& AControl, int AValue);
  void Arrange();
  struct TSplitSize {
    TWinControl* Control = nullptr;
    bool Width = true;  // else the height
  };
  std::array<TSplitSize, 5> SplitSizes();
  void CloseBeside(TKwPages& AGroup, int ATab, bool ARight, bool ALeft, bool& AOk);
  void CloseAll(TKwPages& AGroup, bool& AOk);
  bool Usable(int N) const { return N >= 1 && N <= PagesVisibleCount(); }
  TKwPages* PagesOfStrip(const TKwTabs* AStrip);

  std::array<TKwPages*, 6> FPages{};
  std::array<TSplitter*, 5> FSplitters{};
  TKwGroupsMode FMode = gmNone;
  int FPrevWidth = 0;
  int FPrevHeight = 0;
};

// Whether AScreenPoint lies in AControl's client area.
bool PtInControl(const TWinControl& AControl, TPixelPoint AScreenPoint);
inline bool PtInControl(TPixelPoint AScreenPoint, const TWinControl& AControl) {
  return PtInControl(AControl, AScreenPoint);
}

}  // namespace palimpa
