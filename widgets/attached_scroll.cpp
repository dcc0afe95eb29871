/*
 * Readies a scroll bar for docking inside another control; PlaceAttachedScroll does nothing until
 * the bar has a host, so call it again once there is one.
 */
#include "widgets/attached_scroll.h"

namespace palimpa {

TPlatformServices AttachedScrollServices(TPlatformServices AServices) {
  AServices.Hosts = nullptr;
  return AServices;
}

void SetUpAttachedScroll(TKwScroll& AScroll) {
  AScroll.SetKind(sbVertical);
  AScroll.IndentBorder = cAttachedScrollIndentBorder;
}

void PlaceAttachedScroll(TKwScroll& AScroll, int AWidth, int AHeight) {
  if (TControlHost* H = AScroll.BarHost()) {
    H->SetBounds({AWidth - cAttachedScrollWidth, 0, AWidth, AHeight});
    H->SetVisible(true);
  }
}

}  // namespace palimpa
