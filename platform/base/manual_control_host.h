// A control host without a window, for tests and headless use: it keeps the
// size, cursor, hint, capture and focus it is given, counts repaint
// requests, and paints the control on demand onto any canvas.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/control.h"
#include "platform/base/drag_manager.h"

namespace palimpa {

class TManualScrollBar final : public TPlatformScrollBar {
 public:
  void SetScrollInfo(const TScrollInfo& AInfo) override {
    FInfo = NormalizeScrollInfo(AInfo);
    FVisible = ScrollBarNeeded(FInfo);
  }
  TScrollInfo ScrollInfo() const override { return FInfo; }
  bool Visible() const override { return FVisible; }
  int Thickness() const override { return 16; }
  // What the user's action would do: moves the position and reports it.
  void UserScroll(TScrollCode ACode, int APos) {
    FInfo.Pos = NormalizeScrollInfo({FInfo.Min, FInfo.Max, FInfo.Page, APos}).Pos;
    if (OnScroll) OnScroll(ACode, FInfo.Pos);
  }

 private:
  TScrollInfo FInfo;
  bool FVisible = false;
};

class TManualControlHost final : public TControlHost {
 public:
  explicit TManualControlHost(TControl& AControl, int AWidth = 200, int AHeight = 20)
      : FControl(AControl), FBounds{0, 0, AWidth, AHeight} {
    AControl.AttachHost(this);
  }
  ~TManualControlHost() override {
    if (TDragManager* DM = Drags()) DM->ControlDestroyed(&FControl);
    if (FControl.Host() == this) FControl.AttachHost(nullptr);
    for (TManualControlHost* C : Children) {
      C->DragManager = C->Drags();
      C->FParent = nullptr;
    }
    if (FParent) std::erase(FParent->Children, this);
  }

  void Invalidate() override {
    ++InvalidateCount;
    InvalidRect = ClientRect();
    KeepInvalidRect(ClientRect());
  }
  void InvalidateRect(const TRect& ARect) override {
    ++InvalidateCount;
    InvalidRect = UnionRect(InvalidRect, IntersectRect(ARect, ClientRect()));
    KeepInvalidRect(IntersectRect(ARect, ClientRect()));
  }
  int ClientWidth() const override { return FBounds.Width(); }
  int ClientHeight() const override { return FBounds.Height(); }
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  TRect BoundsRect() const override { return FBounds; }
  // Like a window: a changed size reaches the control's Resize.
  void SetBounds(const TRect& ARect) override {
    bool Resized = ARect.Width() != FBounds.Width() || ARect.Height() != FBounds.Height();
    FBounds = ARect;
    if (Resized) FControl.Resize();
  }
  void SetSize(int AWidth, int AHeight) { SetBounds(RectOfSize(FBounds.Left, FBounds.Top, AWidth, AHeight)); }
  void SetAlign(TAlign AAlign) override { FAlign = AAlign; }
  TAlign Align() const override { return FAlign; }
  bool Visible() const override { return FVisible; }
  // Like a window: the control and the visible children inside it hear when
  // they come onto the screen or leave it.
  void SetVisible(bool AVisible) override {
    if (AVisible == FVisible) return;
    const bool WasShowing = Showing();
    FVisible = AVisible;
    if (Showing() != WasShowing) NotifyShowing(!WasShowing);
  }
  bool Showing() const { return FVisible && (!FParent || FParent->Showing()); }
  bool Enabled() const override { return FEnabled; }
  void SetEnabled(bool AEnabled) override { FEnabled = AEnabled; }
  bool HandleAllocated() const override { return HandleAllocatedValue; }
  void SetCursor(TCursor ACursor) override { FCursor = ACursor; }
  TCursor Cursor() const override { return FCursor; }
  void SetHint(const std::u16string& AHint) override { Hint = AHint; }
  void SetShowHint(bool AShow) override { ShowHint = AShow; }
  void ShowHintNow(const std::u16string& AText, int X, int Y, int AMaxWidth = 0) override {
    ShownHint = AText;
    ShownHintMaxWidth = AMaxWidth;
    ShownHintPos = {X, Y};
  }
  // Cells of 8 x 16 pixels per character and a 4-pixel frame on each side.
  TPixelPoint HintSize(const std::u16string& AText, int AMaxWidth) const override {
    const int64_t w = int64_t(AText.size()) * 8 + 8;
    return {int(std::min<int64_t>(w, std::max(AMaxWidth, 1))), 24};
  }
  void SetMouseCapture(bool ACapture) override { FCapture = ACapture; }
  bool MouseCapture() const override { return FCapture; }
  bool Focused() const override { return FFocused; }
  void SetFocus() override {
    if (FFocused) return;
    FFocused = true;
    FControl.DoEnter();
  }
  void KillFocus() {
    if (!FFocused) return;
    FFocused = false;
    FControl.DoExit();
  }
  void SetTabStop(bool ATabStop) override { TabStop = ATabStop; }
  TPixelPoint CursorPos() const override { return MousePos; }
  TPixelPoint ClientToScreen(TPixelPoint P) const override {
    const TPixelPoint O = Origin();
    return {P.X + O.X, P.Y + O.Y};
  }
  TPixelPoint ScreenToClient(TPixelPoint P) const override {
    const TPixelPoint O = Origin();
    return {P.X - O.X, P.Y - O.Y};
  }
  // Where the client area's top-left lies on the screen: ScreenOrigin for a
  // top level, the place in the parent for a child.
  TPixelPoint Origin() const { return FParent ? FParent->ClientToScreen({FBounds.Left, FBounds.Top}) : ScreenOrigin; }
  TPlatformScrollBar& ScrollBar(TScrollBarKind AKind) override { return AKind == sbVertical ? VertBar : HorzBar; }
  TManualScrollBar& ManualScrollBar(TScrollBarKind AKind) { return AKind == sbVertical ? VertBar : HorzBar; }
  void BeginDrag(bool AImmediate, int AThreshold = -1) override {
    if (TDragManager* DM = Drags()) DM->BeginDrag(&FControl, ClientToScreen(MousePos), AImmediate, AThreshold);
  }
  void CancelDrag() override {
    if (Dragging()) Drags()->CancelDrag();
  }
  bool Dragging() const override { return Drags() && Drags()->DragSource() == &FControl; }
  std::unique_ptr<TControlHost> CreateChildHost(TControl& AChild) override {
    auto H = std::make_unique<TManualControlHost>(AChild);
    H->FParent = this;
    Children.push_back(H.get());
    return H;
  }
  TControlHost* ParentHost() const override { return FParent; }
  bool SetParentHost(TControlHost* AParent) override {
    auto* P = dynamic_cast<TManualControlHost*>(AParent);
    if (AParent && !P) return false;
    if (P == FParent) return true;
    if (FParent) std::erase(FParent->Children, this);
    FParent = P;
    if (P) P->Children.push_back(this);
    return true;
  }
  void SetRedraw(bool AOn) override {
    RedrawOff = !AOn;
    if (AOn) Invalidate();
  }

  // Runs the control's paint onto ACanvas for the whole client area and
  // forgets the pending repaint.
  void PaintTo(TCanvas& ACanvas) {
    InvalidRect = {};
    InvalidRects.clear();
    FControl.Paint(ACanvas, ClientRect());
  }

  int InvalidateCount = 0;
  TRect InvalidRect;  // the union of the requests since the last paint
  // With RecordInvalidRects, each request since the last paint (the first
  // kKeptInvalidRects of them: a host never painted must not grow).
  static constexpr size_t kKeptInvalidRects = 64;
  bool RecordInvalidRects = false;
  std::vector<TRect> InvalidRects;
  std::u16string Hint;
  bool ShowHint = false;
  std::u16string ShownHint;
  TPixelPoint ShownHintPos;
  int ShownHintMaxWidth = 0;
  bool TabStop = false;
  bool HandleAllocatedValue = true;
  TPixelPoint MousePos;
  TPixelPoint ScreenOrigin;  // of a top-level host
  // Not owned; null: the parent's (children made inside a host share its
  // manager); none at all: drags do nothing.
  TDragManager* DragManager = nullptr;
  TDragManager* Drags() const { return DragManager ? DragManager : FParent ? FParent->Drags() : nullptr; }
  std::vector<TManualControlHost*> Children;  // not owned; each removes itself when destroyed
  bool RedrawOff = false;

 private:
  void NotifyShowing(bool AShowing) {
    FControl.ShowingChanged(AShowing);
    for (TManualControlHost* C : Children)
      if (C->FVisible) C->NotifyShowing(AShowing);
  }
  void KeepInvalidRect(const TRect& ARect) {
    if (RecordInvalidRects && InvalidRects.size() < kKeptInvalidRects) InvalidRects.push_back(ARect);
  }

  TControl& FControl;
  TManualControlHost* FParent = nullptr;
  TRect FBounds;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  TCursor FCursor = crDefault;
  bool FCapture = false;
  bool FFocused = false;
  TManualScrollBar VertBar;
  TManualScrollBar HorzBar;
};

}  // namespace palimpa
