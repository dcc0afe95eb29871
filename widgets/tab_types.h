// The tab record of a tab strip and the argument types that keep a tab's
// modified flag and colour apart: the two are easy to swap where a caller
// passes them in another order, and a bool and a colour convert into each
// other without a word from the compiler.
#pragma once

#include <string>

#include "platform/base/control.h"
#include "platform/base/graphics.h"

namespace palimpa {

struct TTabModified {
  constexpr explicit TTabModified(bool AValue = false) : Value(AValue) {}
  bool Value;
};

struct TTabColor {
  constexpr explicit TTabColor(TColor AValue = clNone) : Value(AValue) {}
  TColor Value;
};

struct TKwTabData {
  std::u16string TabCaption;
  // Whatever the owner attached (the groups put the control the tab shows
  // there); never owned, freed or looked into by the strip, except that a
  // drop on another strip moves a windowed control to the target's parent.
  TControl* TabObject = nullptr;
  TColor TabColor = clNone;  // colour stripe; clNone: none
  bool TabModified = false;
  TRect TabRect;  // where the tab lies; recomputed before every paint
};

}  // namespace palimpa
