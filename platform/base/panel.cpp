/*
 * Lays out child controls inside bevels and a border, and paints that frame with its caption.
 * FChildren holds the layout list and each child's FContainer points back to its panel, so
 * inserting and removing must change both. Changes of children, size or host end in AlignControls,
 * which does nothing until the panel has a window.
 */
#include "platform/base/panel.h"

namespace palimpa {

namespace {
int BevelWidth(TBevelCut ACut) { return ACut == bvNone ? 0 : 1; }
}  // namespace

TPanel::TPanel(const TPlatformServices& AServices) : FServices(AServices) {}

TPanel::~TPanel() {
  // Children that outlive the panel (those it does not own) lose their
  // windows with it, before the panel's own window goes.
  const std::vector<TAlignedChildren::TEntry> Left = FChildren.Entries();
  // The loop below walks the copy in Left, since this empties the panel's own list.
  FChildren.Clear();
  for (const TAlignedChildren::TEntry& E : Left) {
    E.Control->FContainer = nullptr;
    E.Control->SetParentWindow(nullptr);
  }
}

void TPanel::InsertControl(TWinControl& AChild, TAlign AAlign) {
  if (AChild.FContainer && AChild.FContainer != this) AChild.FContainer->RemoveControl(AChild);
  AChild.FContainer = this;
  FChildren.Add(AChild, AAlign);
  // The child is already listed, so one that looks up its own align, as TSplitter does, can find
  // it; its bounds are adjusted before the layout uses them.
  AChild.AlignChanged(AAlign);
  AChild.SetParentWindow(Host());
  AlignControls();
}

void TPanel::RemoveControl(TWinControl& AChild) {
  FChildren.Remove(AChild);
  if (AChild.FContainer == this) AChild.FContainer = nullptr;
  AlignControls();
}

void TPanel::SetChildAlign(TWinControl& AChild, TAlign AAlign) {
  FChildren.SetAlign(AChild, AAlign);
  AChild.AlignChanged(AAlign);
  AlignControls();
}

TRect TPanel::ChildArea() const {
  // One raised bevel and a BorderWidth of 2 give an inset of 3: a client area of 100 by 50 leaves
  // 3, 3, 97, 47.
  const int Inset = BevelWidth(BevelOuter) + BevelWidth(BevelInner) + BorderWidth;
  return TRect{0, 0, ClientWidth(), ClientHeight()}.Inflated(-Inset, -Inset);
}

void TPanel::AlignControls() {
  if (Host()) FChildren.Realign(ChildArea());
}

void TPanel::Resize() { AlignControls(); }

void TPanel::HostChanged() {
  for (const TAlignedChildren::TEntry& E : FChildren.Entries()) E.Control->SetParentWindow(Host());
  AlignControls();
}

void TPanel::Paint(TCanvas& ACanvas, const TRect& /*AClip*/) { PaintPanel(ACanvas); }

void TPanel::PaintPanel(TCanvas& C) {
  TRect R{0, 0, ClientWidth(), ClientHeight()};
  C.FillRect(R, ColorToRGB(Color));
  // Bevels: light on the top-left and shadow on the bottom-right for a
  // raised one, the other way round for a lowered one.
  for (TBevelCut Cut : {BevelOuter, BevelInner}) {
    if (Cut == bvNone) continue;
    const TColor Light = SystemColor(scBtnHighlight), Dark = SystemColor(scBtnShadow);
    const TColor TopLeft = Cut == bvRaised ? Light : Dark, BottomRight = Cut == bvRaised ? Dark : Light;
    C.FillRect({R.Left, R.Top, R.Right, R.Top + 1}, TopLeft);
    C.FillRect({R.Left, R.Top, R.Left + 1, R.Bottom}, TopLeft);
    // Drawn after the top and left strips, so this colour wins the two corners they share.
    C.FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom}, BottomRight);
    C.FillRect({R.Right - 1, R.Top, R.Right, R.Bottom}, BottomRight);
    R = R.Inflated(-1, -1);
  }
  if (Caption.empty()) return;
  C.SetFont(Font);
  C.SetBrush({ColorToRGB(Color), bsClear});
  const TSize S = C.TextExtent(Caption);
  // R has lost a pixel per bevel but not BorderWidth; a caption 40 wide in 100 starts at 30.
  C.TextRect(R, (R.Left + R.Right - S.cx) / 2, (R.Top + R.Bottom - S.cy) / 2, Caption, false);
}

}  // namespace palimpa
