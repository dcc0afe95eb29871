// A plain container control: a background in its colour, optional bevels,
// a border and a centred caption, and child controls laid out by alignment
// inside the border. Custom-drawn controls that are panels at heart (tab
// strips, status bars, editor groups) build on it.
#pragma once

#include <string>

#include "platform/base/align_layout.h"
#include "platform/base/canvas.h"
#include "platform/base/platform_services.h"
#include "platform/base/system_colors.h"
#include "platform/base/win_control.h"

namespace palimpa {

enum TBevelCut : uint8_t { bvNone = 0, bvLowered = 1, bvRaised = 2 };

// The interface font where a control names none of its own.
inline constexpr const char16_t* cDefaultUiFont = u"DejaVu Sans";

class TPanel : public TWinControl {
 public:
  explicit TPanel(const TPlatformServices& AServices = {});
  ~TPanel() override;

  TColor Color = clBtnFace;
  std::u16string Caption;
  TFont Font{cDefaultUiFont, 8};
  // Pixels of Color between the bevels and the children.
  int BorderWidth = 0;
  TBevelCut BevelOuter = bvNone;
  TBevelCut BevelInner = bvNone;

  // Makes AChild a child of this panel with AAlign, taking it out of the
  // panel that held it; its window moves here. AAlign alNone keeps the
  // child where its bounds put it.
  void InsertControl(TWinControl& AChild, TAlign AAlign);
  // Takes AChild out of the layout; its window stays until it moves.
  void RemoveControl(TWinControl& AChild);
  void SetChildAlign(TWinControl& AChild, TAlign AAlign);
  const TAlignedChildren& Children() const { return FChildren; }

  // The client area less bevels and border: where children are laid out.
  TRect ChildArea() const;

  const TPlatformServices& Services() const { return FServices; }

  void AlignControls() override;
  void Resize() override;
  void HostChanged() override;
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;

 protected:
  // The panel's own look: background, bevels, caption.
  void PaintPanel(TCanvas& ACanvas);
  TPlatformServices FServices;

 private:
  friend class TWinControl;
  TAlignedChildren FChildren;
};

}  // namespace palimpa
