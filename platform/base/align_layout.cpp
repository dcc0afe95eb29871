/*
 * Lays out children by cutting strips off a shrinking free rectangle. Realign walks the ordered
 * list once per alignment and DockInto takes each child's strip, so among children of one side the
 * earlier entry lies nearer the edge. ResizeTarget relies on that same order to find a splitter's
 * neighbour. The list holds plain pointers that Realign dereferences, so a control must be removed
 * before it is destroyed.
 */
#include "platform/base/align_layout.h"

#include <algorithm>

namespace palimpa {

namespace {
bool Shown(const TWinControl* C) { return C && C->Host() && C->Host()->Visible(); }
}  // namespace

// Removing first keeps one entry per control; a second entry would dock it twice and use up room
// twice.
void TAlignedChildren::Add(TWinControl& AControl, TAlign AAlign) {
  Remove(AControl);
  FEntries.push_back({&AControl, AAlign});
}

void TAlignedChildren::Remove(const TWinControl& AControl) {
  std::erase_if(FEntries, [&](const TEntry& E) { return E.Control == &AControl; });
}

TAlign TAlignedChildren::AlignOf(const TWinControl& AControl) const {
  for (const TEntry& E : FEntries)
    if (E.Control == &AControl) return E.Align;
  return alNone;
}

void TAlignedChildren::SetAlign(const TWinControl& AControl, TAlign AAlign) {
  for (TEntry& E : FEntries)
    if (E.Control == &AControl) E.Align = AAlign;
}

bool TAlignedChildren::Contains(const TWinControl& AControl) const {
  return std::any_of(FEntries.begin(), FEntries.end(), [&](const TEntry& E) { return E.Control == &AControl; });
}

TRect DockInto(TRect& AFree, TAlign AAlign, int AWidth, int AHeight) {
  TRect R;
  switch (AAlign) {
    case alTop:
      R = {AFree.Left, AFree.Top, AFree.Right, AFree.Top + AHeight};
      AFree.Top = R.Bottom;
      break;
    case alBottom:
      R = {AFree.Left, AFree.Bottom - AHeight, AFree.Right, AFree.Bottom};
      AFree.Bottom = R.Top;
      break;
    case alLeft:
      R = {AFree.Left, AFree.Top, AFree.Left + AWidth, AFree.Bottom};
      AFree.Left = R.Right;
      break;
    case alRight:
      R = {AFree.Right - AWidth, AFree.Top, AFree.Right, AFree.Bottom};
      AFree.Right = R.Left;
      break;
    default:
      R = AFree;
      break;
  }
  // Only the result is clamped, not AFree. With a free height of 10, a top child of height 20
  // moves AFree.Top 10 past AFree.Bottom; a client child then gets height 0 instead of a negative
  // one.
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

void TAlignedChildren::Realign(const TRect& AClient) {
  TRect Free = AClient;
  // The pass order gives top and bottom children the full width, and left and right children the
  // height between them.
  for (TAlign Pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (const TEntry& E : FEntries) {
      if (E.Align != Pass || !Shown(E.Control)) continue;
      const TRect Old = E.Control->BoundsRect();
      E.Control->SetBounds(DockInto(Free, Pass, Old.Width(), Old.Height()));
      E.Control->AlignControls();
    }
    if (Pass == alRight) FFree = Free;
  }
  for (const TEntry& E : FEntries)
    if (E.Align == alNone && Shown(E.Control)) E.Control->AlignControls();
}

TWinControl* TAlignedChildren::ResizeTarget(const TWinControl& AControl) const {
  TAlign A = AlignOf(AControl);
  if (A == alNone || A == alClient) return nullptr;
  TWinControl* Found = nullptr;
  for (const TEntry& E : FEntries) {
    // Found is overwritten on the way, so on reaching AControl it holds the nearest match before
    // it: for left children A, B, splitter, that is B.
    if (E.Control == &AControl) return Found;
    if (E.Align == A && Shown(E.Control)) Found = E.Control;
  }
  return nullptr;
}

}  // namespace palimpa
