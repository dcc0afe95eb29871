// TKwTabs: a custom-drawn strip of tabs: one common tab width, trapezoid
// tabs with anti-aliased slanted sides, the active tab joined to the page,
// close crosses, a plus tab after the last tab and a menu arrow at the
// right end. Tabs can be reordered by dragging, and dragged to another strip
// through the in-process drag manager. The look is all in the public fields,
// which the owner restyles and then repaints.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/canvas.h"
#include "platform/base/menu.h"
#include "platform/base/panel.h"
#include "widgets/tab_types.h"

namespace palimpa {

enum TKwTabShowClose : uint8_t { tbShowNone = 0, tbShowAll = 1, tbShowActive = 2, tbShowMouseOver = 3 };

// What a drawing event is about.
enum TKwTabElemType : uint8_t {
  aeBackground = 0,
  aeTabActive,
  aeTabPassive,
  aeTabPassiveOver,
  aeTabPlus,
  aeTabPlusOver,
  aeXButton,
  aeXButtonOver,
};

// Hit-test results besides tab indexes.
inline constexpr int cTabNone = -1;
inline constexpr int cTabPlus = -2;
inline constexpr int cTabArrow = -3;

class TKwTabs;

using TKwTabNotifyEvent = std::function<void(TKwTabs* Sender)>;
using TKwTabCloseEvent = std::function<void(TKwTabs* Sender, int ATabIndex, bool& ACanClose, bool& ACanContinue)>;
using TKwTabMenuEvent = std::function<void(TKwTabs* Sender, bool& ACanShow)>;
using TKwTabOverEvent = std::function<void(TKwTabs* Sender, int ATabIndex)>;
using TKwTabMoveEvent = std::function<void(TKwTabs* Sender, int NFrom, int NTo)>;
using TKwTabChangeQueryEvent = std::function<void(TKwTabs* Sender, int ANewTabIndex, bool& ACanChange)>;
using TKwTabDrawEvent = std::function<void(TKwTabs* Sender, TKwTabElemType AElemType, int ATabIndex, TCanvas& ACanvas,
                                           const TRect& ARect, bool& ACanDraw)>;
using TKwTabContextPopupEvent = std::function<void(TKwTabs* Sender, TPixelPoint AMousePos, bool& AHandled)>;

class TKwTabs : public TPanel {
 public:
  // Size of the off-screen picture at start; it grows with the strip.
  static constexpr int cBitmapWidth = 1600;
  static constexpr int cBitmapHeight = 60;
  // A press must move the pointer further than this to start a drag.
  static constexpr int cDragThreshold = 10;
  // Tabs narrower than this show no close cross.
  static constexpr int cTabWidthCloseMin = 55;

  explicit TKwTabs(const TPlatformServices& AServices = {});
  ~TKwTabs() override;

  // --- Look ---
  TColor ColorBg = RGBToColor(0, 0, 0);
  TColor ColorDrop = RGBToColor(224, 96, 96);
  TColor ColorBorderActive = RGBToColor(160, 160, 160);
  TColor ColorBorderPassive = RGBToColor(112, 112, 160);
  TColor ColorTabActive = RGBToColor(128, 128, 128);
  TColor ColorTabPassive = RGBToColor(104, 104, 120);
  TColor ColorTabOver = RGBToColor(128, 128, 160);
  TColor ColorFontModified = RGBToColor(0, 0, 160);
  TColor ColorCloseBg = clNone;
  TColor ColorCloseBgOver = RGBToColor(224, 96, 96);
  TColor ColorCloseBorderOver = RGBToColor(224, 96, 96);
  TColor ColorCloseX = RGBToColor(192, 192, 192);
  TColor ColorCloseXOver = RGBToColor(255, 255, 255);
  TColor ColorArrow = RGBToColor(153, 153, 153);
  TColor ColorArrowOver = RGBToColor(224, 224, 224);

  // Put before each caption; "%d" stands for the 1-based tab number.
  std::u16string TabNumPrefix;
  bool TabBottom = false;
  int TabAngle() const { return FTabAngle; }
  void SetTabAngle(int N);
  int TabHeight = 24;
  int TabWidthMin = 20;
  int TabWidthMax = 130;
  int TabWidthCloseMin = cTabWidthCloseMin;
  int TabIndentDropI = 4;
  int TabIndentInter = 0;
  int TabIndentInit = 4;
  int TabIndentLeft = 6;
  int TabIndentTop = 5;
  int TabIndentXRight = 10;
  int TabIndentXInner = 3;
  int TabIndentXSize = 12;
  int TabIndentColor = 3;
  int TabIndentArrowSize = 4;
  int TabIndentArrowLeft = 4;  // kept for themes; no effect
  int TabIndentArrowRight = 20;
  TKwTabShowClose TabShowClose = tbShowAll;
  bool TabShowPlus = true;
  std::u16string TabShowPlusText = u" + ";
  std::u16string TabShowModifiedText = u"*";
  bool TabShowMenu = true;
  bool TabShowBorderActiveLow = false;
  bool TabShowEntireColor = false;
  bool TabMiddleClickClose = false;
  bool TabDoubleClickClose = true;
  bool TabDoubleClickPlus = false;
  bool TabDragEnabled = true;
  bool TabDragOutEnabled = true;
  // Paint through the off-screen picture (needed for the anti-aliased
  // sides, which read pixels back).
  bool DoubleBuffered = true;
  // Tabs may be dragged to other strips through the drag manager.
  bool DragModeAutomatic = false;

  // --- Events ---
  TKwTabNotifyEvent OnTabClick;
  TKwTabNotifyEvent OnTabPlusClick;
  TKwTabCloseEvent OnTabClose;
  TKwTabMenuEvent OnTabMenu;
  TKwTabDrawEvent OnTabDrawBefore;
  TKwTabDrawEvent OnTabDrawAfter;
  TKwTabNotifyEvent OnTabEmpty;
  TKwTabOverEvent OnTabOver;
  TKwTabMoveEvent OnTabMove;
  TKwTabChangeQueryEvent OnTabChangeQuery;
  // The context menu is asked for at a client point.
  TKwTabContextPopupEvent OnContextPopup;

  // --- State ---
  int TabWidth() const { return FTabWidth; }
  int TabIndex() const { return FTabIndex; }
  int TabIndexOver() const { return FTabIndexOver; }
  int TabIndexDrop() const { return FTabIndexDrop; }
  bool MouseDownFlag() const { return FMouseDown; }
  bool Dragging() const { return FDragging; }
  TPopupMenu* TabMenu() const { return FTabMenu.get(); }
  TRasterImage* Bitmap() const { return FBitmap.get(); }

  // --- Tabs ---
  int TabCount() const { return int(FTabList.size()); }
  bool IsIndexOk(int N) const { return N >= 0 && N < TabCount(); }
  // Inserts before tab AIndex, or appends when AIndex is not a tab.
  void AddTab(int AIndex, const std::u16string& ACaption, TControl* AObject = nullptr,
              TTabModified AModified = TTabModified(false), TTabColor AColor = TTabColor(clNone));
  // False only when the owner chose Cancel.
  bool DeleteTab(int AIndex, bool AAllowEvent, bool AWithCancelBtn);
  void SetTabIndex(int AIndex);
  TKwTabData* GetTabData(int AIndex);
  const TKwTabData* GetTabData(int AIndex) const;
  void MoveTab(int AFrom, int ATo, bool AActivateThen);
  void SwitchTab(bool ANext);
  void ShowTabMenu();
  // Moves the dragged tab into ATarget at APoint (ATarget's client
  // coordinates).
  void DropTabToOtherStrip(TKwTabs& ATarget, TPixelPoint APoint);

  // --- Geometry (as of the last paint, or of the last UpdateTabs) ---
  TRect GetTabRect(int N) const;
  TRect GetPlusTabRect() const;
  TRect GetCloseButtonRect(const TRect& ARect) const;
  TRect GetMenuArrowRect() const;
  bool IsCloseButtonShown(int N) const;
  int GetTabAt(int X, int Y) const;
  // The tab width and rectangles for the current size and tabs (the first
  // two steps of every paint).
  void UpdateTabs(TCanvas& ACanvas);

  // The whole picture onto ACanvas.
  void PaintTo(TCanvas& ACanvas);

  // --- Control handlers ---
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void Resize() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void DblClick() override;
  void MouseLeave() override;
  void ContextPopup(int X, int Y, bool& AHandled) override;
  void DragOver(TControl* ASource, int X, int Y, TDragState AState, bool& AAccept) override;
  void DragDrop(TControl* ASource, int X, int Y) override;
  void EndDrag(TControl* ATarget, int X, int Y) override;

 private:
  void UpdateTabWidth(TCanvas& C);
  void UpdateTabRects();
  int PlusTextWidth(TCanvas& C);
  std::u16string CaptionOf(int N) const;
  bool DrawEvent(TKwTabElemType AType, int AIndex, TCanvas& C, const TRect& R);
  void DrawEventAfter(TKwTabElemType AType, int AIndex, TCanvas& C, const TRect& R);
  void DrawTab(TCanvas& C, const TRect& R, const std::u16string& ACaption, TColor AFill, TColor ABorder,
               TColor APageLine, TColor AStripe, bool ACross, bool AModified, TColor ACloseBg, TColor ACloseBorder,
               TColor ACloseX);
  void DrawCloseButton(TCanvas& C, const TRect& R, TColor AFill, TColor ABg, TColor ABorder, TColor AX);
  void DrawMenuArrow(TCanvas& C, TColor AColor);
  void DrawDropMark(TCanvas& C);
  void DoTabDrop();
  void ResetDrag();
  void Repaint() { Invalidate(); }

  int FTabAngle = 5;
  int FTabWidth = 0;
  int FTabIndex = 0;
  int FTabIndexOver = cTabNone;
  int FTabIndexDrop = 0;
  bool FMouseDown = false;
  TPixelPoint FMouseDownPoint;
  bool FMouseDoubleClick = false;
  bool FDragging = false;
  // The tab a left press picked up for dragging; -1 when none.
  int FDragTab = -1;
  // The pointer as of the last move over the strip.
  TPixelPoint FMousePos{-1, -1};
  bool FMouseInside = false;
  int FPlusTextWidth = 0;
  std::vector<std::unique_ptr<TKwTabData>> FTabList;
  std::unique_ptr<TPopupMenu> FTabMenu;
  std::unique_ptr<TRasterImage> FBitmap;
};

// TabNumPrefix with its "%d" replaced by ANumber.
std::u16string FormatTabNumber(const std::u16string& APrefix, int ANumber);

}  // namespace palimpa
