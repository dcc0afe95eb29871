// TLinkLabel: a label that behaves like a hyperlink: hand cursor, blue
// text, red and underlined under the pointer; a click opens its link with
// the system's handler (never through a shell). TKwColorPanel: a panel
// showing its colour inside a frame of a chosen colour and width.
#pragma once

#include <functional>
#include <string>

#include "platform/base/label.h"
#include "platform/base/panel.h"

namespace palimpa {

class TLinkLabel : public TLabel {
 public:
  explicit TLinkLabel(const TPlatformServices& AServices = {});

  TColor ColorLinkNormal = RGBToColor(0, 0, 255);
  TColor ColorLinkMouseover = RGBToColor(255, 0, 0);
  const std::u16string& Link() const { return FLink; }
  // Also the label's hint, so that the address shows as a tooltip.
  void SetLink(const std::u16string& AValue);

  void HostChanged() override;
  void Click() override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  TPlatformServices FServices;
  std::u16string FLink;
};

class TKwColorPanel;
using TKwColorPanelEvent = std::function<void(TKwColorPanel* Sender)>;

class TKwColorPanel : public TPanel {
 public:
  explicit TKwColorPanel(const TPlatformServices& AServices = {});

  TColor BorderColor = clBlack;
  TKwColorPanelEvent OnClick;

  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void Click() override;
};

}  // namespace palimpa
