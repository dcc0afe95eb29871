// TKwListbox: an owner-drawn virtual list. It keeps no rows, only how many
// there are, which is selected (-1: none) and which is at the top; the
// owner paints each visible row. It scrolls by whole rows with the keys,
// the wheel and the platform scroll bar. TKwScrolledListbox has the
// program's own scroll bar at its right edge instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/scroll_bar.h"
#include "platform/base/menu.h"
#include "platform/base/system_colors.h"
#include "platform/base/win_control.h"
#include "widgets/attached_scroll.h"

namespace palimpa {

class TKwListbox;

using TKwListboxNotifyEvent = std::function<void(TKwListbox* Sender)>;
using TKwListboxDrawItemEvent = std::function<void(TKwListbox* Sender, TCanvas& C, int AIndex, const TRect& ARect)>;
using TKwListboxKeyEvent = std::function<void(TKwListbox* Sender, uint16_t& AKey, TShiftState AShift)>;

// A line of the owner's string list, with a value the owner attaches.
struct TKwListboxItem {
  std::u16string Text;
  intptr_t Data = 0;
};

class TKwListbox : public TWinControl {
 public:
  // The off-screen picture starts at this size and grows with the control.
  static constexpr int cBitmapWidth = 1600;
  static constexpr int cBitmapHeight = 1200;
  // Rows a wheel notch scrolls where the desktop says nothing.
  static constexpr int cDefaultWheelLines = 3;

  explicit TKwListbox(const TPlatformServices& AServices = {});
  ~TKwListbox() override;

  TKwListboxDrawItemEvent OnDrawItem;
  TKwListboxNotifyEvent OnChangedSel;
  TKwListboxNotifyEvent OnScroll;
  TKwListboxNotifyEvent OnClick;
  TKwListboxNotifyEvent OnDblClick;
  TKwListboxKeyEvent OnKeyDown;

  TColor Color = clSilver;
  TFont Font{u"DejaVu Sans", 9};
  bool DoubleBuffered = true;
  TPopupMenu* PopupMenu = nullptr;  // not owned
  // For the owner; the list box never reads it.
  std::vector<TKwListboxItem> Items;

  int ItemCount() const { return FItemCount; }
  void SetItemCount(int N);
  int ItemIndex() const { return FItemIndex; }
  // A row, or -1 for no selection.
  void SetItemIndex(int N);
  int ItemTop() const { return FItemTop; }
  void SetItemTop(int N);
  int ItemHeight() const { return FItemHeight; }
  // At least 1: rows are counted by dividing by it.
  void SetItemHeight(int N);
  bool CanGetFocus() const { return FCanGetFocus; }
  void SetCanGetFocus(bool B);
  bool ShowScrollbar() const { return FShowScrollbar; }
  void SetShowScrollbar(bool B);

  // Whole rows that fit the client height.
  int VisibleItems() const;
  TRasterImage* Bitmap() const { return FBitmap.get(); }

  // The platform scroll bar's action (or the same as if it came from it).
  void ScrollMessage(TScrollCode ACode, int APos);
  void PaintTo(TCanvas& ACanvas);

  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void HostChanged() override;
  void Resize() override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  bool WantsKey(uint16_t AKey, TShiftState AShift) override;
  void Click() override;
  void DblClick() override;
  bool MouseWheel(TShiftState AShift, int AWheelDelta, int X, int Y) override;
  void ContextPopup(int X, int Y, bool& AHandled) override;

 protected:
  virtual void DoChangedSel();
  virtual void DoScroll();
  const TPlatformServices& Services() const { return FServices; }

 private:
  int HighestTop() const;
  int LastVisible() const;
  void UpdatePlatformBar();

  TPlatformServices FServices;
  std::unique_ptr<TRasterImage> FBitmap;
  int FItemCount = 0;
  int FItemIndex = 0;
  int FItemHeight = 28;
  int FItemTop = 0;
  bool FCanGetFocus = false;
  bool FShowScrollbar = true;
};

class TKwScrolledListbox : public TKwListbox {
 public:
  static constexpr int cScrollWidth = cAttachedScrollWidth;

  explicit TKwScrolledListbox(const TPlatformServices& AServices = {});
  ~TKwScrolledListbox() override;

  TKwScroll Scroll;
  // The width rows are drawn in: the client width less the scroll bar.
  int ClientWidthWithoutScroll() const { return ClientWidth() - cScrollWidth; }

  void HostChanged() override;
  void Resize() override;

 protected:
  void DoChangedSel() override;
  void DoScroll() override;

 private:
  void UpdateScroll();
};

}  // namespace palimpa
