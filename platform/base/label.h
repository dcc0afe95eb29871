// A line of text on the parent's background: the plain label that dialogs
// and panels show, and the base of the link label.
#pragma once

#include <string>

#include "platform/base/canvas.h"
#include "platform/base/system_colors.h"
#include "platform/base/win_control.h"

namespace palimpa {

class TLabel : public TWinControl {
 public:
  TLabel() = default;

  std::u16string Caption;
  TFont Font{u"DejaVu Sans", 9};
  TColor Color = clBtnFace;
  bool ShowHint = false;
  const std::u16string& Hint() const { return FHint; }
  void SetHint(const std::u16string& AHint) {
    FHint = AHint;
    ApplyHint();
  }

  void Paint(TCanvas& C, const TRect& /*AClip*/) override {
    const TRect R{0, 0, ClientWidth(), ClientHeight()};
    C.FillRect(R, ColorToRGB(Color));
    TFont F = Font;
    F.Color = ColorToRGB(F.Color);
    C.SetFont(F);
    C.SetBrush({ColorToRGB(Color), bsClear});
    C.TextRect(R, 0, 0, Caption, false);
  }
  void HostChanged() override { ApplyHint(); }

 protected:
  void ApplyHint() {
    if (!Host()) return;
    Host()->SetHint(FHint);
    Host()->SetShowHint(ShowHint);
  }

 private:
  std::u16string FHint;
};

}  // namespace palimpa
