/*
 * Keeps the link text and the hover look in step with host events: the pointer's entry and exit
 * rewrite the font and repaint, and a click passes the text to the platform's URL opener.
 */
#include "widgets/link_label.h"

namespace palimpa {

TLinkLabel::TLinkLabel(const TPlatformServices& AServices) : FServices(AServices) {
  ShowHint = true;
  Font.Color = ColorLinkNormal;
}

void TLinkLabel::HostChanged() {
  TLabel::HostChanged();
  if (Host()) Host()->SetCursor(crHandPoint);
}

void TLinkLabel::SetLink(const std::u16string& AValue) {
  if (AValue == FLink) return;
  FLink = AValue;
  SetHint(AValue);
}

void TLinkLabel::Click() {
  if (!FLink.empty() && FServices.OpenUrl) FServices.OpenUrl(FLink);
}

void TLinkLabel::MouseEnter() {
  Font.Color = ColorLinkMouseover;
  Font.Style |= fsUnderline;
  Invalidate();
}

void TLinkLabel::MouseLeave() {
  Font.Color = ColorLinkNormal;
  Font.Style &= TFontStyles(~fsUnderline);
  Invalidate();
}

TKwColorPanel::TKwColorPanel(const TPlatformServices& AServices) : TPanel(AServices) {}

void TKwColorPanel::Paint(TCanvas& C, const TRect& /*AClip*/) {
  PaintPanel(C);
  TRect R{0, 0, ClientWidth(), ClientHeight()};
  const TColor Frame = ColorToRGB(BorderColor);
  // Draws one-pixel rings inwards: width 3 in a 100 by 40 panel frames insets 0, 1 and 2, and a
  // rectangle shrunk to nothing ends the loop early.
  for (int i = 0; i < BorderWidth && !R.IsEmpty(); ++i) {
    C.FrameRect(R, Frame);
    R = R.Inflated(-1, -1);
  }
}

void TKwColorPanel::Click() {
  if (OnClick) OnClick(this);
}

}  // namespace palimpa
