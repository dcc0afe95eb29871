// TKwScroll: a self-drawn scroll bar in the program's colours (track, two
// arrow buttons in one of four placements, thumb with grip, optional corner
// square, highlighted page area), with a repeat timer for held arrows and
// page areas. Every element can be drawn by the owner instead.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/canvas.h"
#include "platform/base/control.h"
#include "platform/base/platform_services.h"
#include "platform/base/timer.h"

namespace palimpa {

enum TKwScrollArrowsKind : uint8_t {
  asaArrowsNormal = 0,  // one arrow at each end
  asaArrowsBelow = 1,   // both at the start (horizontal) or at the bottom (vertical)
  asaArrowsAbove = 2,   // both at the end (horizontal) or at the top (vertical)
  asaArrowsHidden = 3,
};

enum TKwScrollElemType : uint8_t {
  aseArrowUp = 0,
  aseArrowDown = 1,
  aseArrowLeft = 2,
  aseArrowRight = 3,
  aseScrollThumbV = 4,
  aseScrollThumbH = 5,
  aseScrollAreaH = 6,
  aseScrollAreaV = 7,
  aseScrolledAreaH = 8,
  aseScrolledAreaV = 9,
  aseCorner = 10,
};

// Colours of all scroll bars, read at paint time; the theme may change them.
inline TColor ScrollColorBG = RGBToColor(0xD0, 0xD0, 0xD0);
inline TColor ScrollColorBorder = RGBToColor(0xC0, 0xC0, 0xC0);
inline TColor ScrollColorThumbBorder = RGBToColor(0x80, 0x80, 0x80);
inline TColor ScrollColorThumbFill = RGBToColor(0xC0, 0xC0, 0xC0);
inline TColor ScrollColorArrowBorder = RGBToColor(0x80, 0x80, 0x80);
inline TColor ScrollColorArrowFill = RGBToColor(0xC0, 0xC0, 0xC0);
inline TColor ScrollColorArrowSign = RGBToColor(0x40, 0x40, 0x40);
inline TColor ScrollColorScrolled = RGBToColor(0xB0, 0xB0, 0xD0);

class TKwScroll;

using TKwScrollNotifyEvent = std::function<void(TKwScroll* Sender)>;
// Called before each element is drawn; ACanDraw enters true and the bar
// draws the element itself only when it stays true.
using TKwScrollDrawEvent = std::function<void(TKwScroll* Sender, TKwScrollElemType AType, TCanvas& ACanvas,
                                              const TRect& ARect, bool& ACanDraw)>;
using TKwScrollContextPopupEvent = std::function<void(TKwScroll* Sender, TPixelPoint AMousePos, bool& AHandled)>;

class TKwScroll final : public TControl {
 public:
  // Initial size of a new bar.
  static constexpr int cInitialWidth = 200;
  static constexpr int cInitialHeight = 20;
  // Initial size of the double buffer; it grows with the bar.
  static constexpr int cBitmapWidth = 1600;
  static constexpr int cBitmapHeight = 60;
  // Below this track length there is no thumb; the thumb is never shorter.
  static constexpr int cMinThumbSize = 10;
  // Grip lines only on thumbs longer than this.
  static constexpr int cGripMinThumbSize = 20;

  // AParentHost: the host of the control that holds the bar (null for a bar
  // of its own, or one painted only through DoPaintTo).
  explicit TKwScroll(const TPlatformServices& AServices, TControlHost* AParentHost = nullptr);
  ~TKwScroll() override;
  TKwScroll(const TKwScroll&) = delete;
  TKwScroll& operator=(const TKwScroll&) = delete;

  // --- Properties ---
  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind AValue);
  TKwScrollArrowsKind KindArrows() const { return FKindArrows; }
  void SetKindArrows(TKwScrollArrowsKind AValue);
  int IndentBorder = 1;     // pixels of border colour around the track
  int IndentCorner = 0;     // corner square: > 0 at the end, < 0 at the start
  int IndentArrow = 3;      // half size of the arrow triangle
  int IndentArrLonger = 0;  // added to the length of each arrow button
  int TimerDelay() const { return FTimerDelay; }
  void SetTimerDelay(int AMs);
  bool DoubleBuffered = true;

  int Position() const { return FPosition; }
  void SetPosition(int AValue);
  int Min() const { return FMin; }
  void SetMin(int AValue);
  int Max() const { return FMax; }
  void SetMax(int AValue);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int AValue);

  TKwScrollNotifyEvent OnChange;
  TKwScrollDrawEvent OnOwnerDraw;
  TKwScrollNotifyEvent OnResize;
  TKwScrollContextPopupEvent OnContextPopup;

  // --- Window ---
  TControlHost* BarHost() const { return FHost.get(); }
  // Makes the bar a child of another control's host (null: no window), in
  // place of the window it had; the new window starts hidden.
  void SetParentHost(TControlHost* AParentHost);
  int ClientWidth() const;
  int ClientHeight() const;
  // Repaints (through the host; nothing without one).
  void Invalidate();
  TRasterImage* Bitmap() const { return FBitmap.get(); }
  TTimer& RepeatTimer() { return *FTimer; }

  // The whole picture on a canvas; computes the element rectangles.
  void DoPaintTo(TCanvas& C);

  // Element rectangles of the last picture.
  const TRect& RectMain() const { return FRectMain; }
  const TRect& RectArrUp() const { return FRectArrUp; }
  const TRect& RectArrDown() const { return FRectArrDown; }
  const TRect& RectThumb() const { return FRectThumb; }
  const TRect& RectCorner() const { return FRectCorner; }
  const TRect& RectPageUp() const { return FRectPageUp; }
  const TRect& RectPageDown() const { return FRectPageDown; }

  bool MouseIsDown() const { return FMouseDown; }
  bool MouseDownOnThumb() const { return FMouseDownOnThumb; }
  int MouseDragOffset() const { return FMouseDragOffset; }

  // --- Control handlers ---
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void Resize() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void ContextPopup(int X, int Y, bool& AHandled) override;
  // One tick of the repeat timer.
  void TimerTick();

 private:
  bool CanDraw(TKwScrollElemType AType, TCanvas& C, const TRect& R);
  void DoPaintArrow(TCanvas& C, const TRect& R, TKwScrollElemType AType);
  void DoUpdateThumbRect();
  void DoScrollBy(int ADelta);
  bool IsHorz() const { return FKind == sbHorizontal; }

  std::unique_ptr<TControlHost> FHost;
  std::unique_ptr<TRasterImage> FBitmap;
  std::unique_ptr<TTimer> FTimer;

  TScrollBarKind FKind = sbHorizontal;
  TKwScrollArrowsKind FKindArrows = asaArrowsNormal;
  int FTimerDelay = 80;
  int FPosition = 0;
  int FMin = 0;
  int FMax = 100;
  int FPageSize = 20;

  TRect FRectMain, FRectArrUp, FRectArrDown, FRectThumb, FRectCorner, FRectPageUp, FRectPageDown;

  bool FMouseDown = false;
  int FMouseDragOffset = 0;
  bool FMouseDownOnUp = false;
  bool FMouseDownOnDown = false;
  bool FMouseDownOnThumb = false;
  bool FMouseDownOnPageUp = false;
  bool FMouseDownOnPageDown = false;
};

}  // namespace palimpa
