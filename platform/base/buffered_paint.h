// Painting through an off-screen picture that only ever grows: the picture
// is drawn whole and its client part copied to the screen, so nothing
// flickers and pixels drawn can be read back.
#pragma once

#include <algorithm>
#include <functional>

#include "platform/base/canvas.h"

namespace palimpa {

// Grows APicture (when there is one) to at least AWidth x AHeight.
inline void GrowPicture(TRasterImage* APicture, int AWidth, int AHeight) {
  if (APicture && (APicture->Width() < AWidth || APicture->Height() < AHeight))
    APicture->SetSize(std::max(APicture->Width(), AWidth), std::max(APicture->Height(), AHeight));
}

// APaint draws the client area of AWidth x AHeight: into APicture, then
// copied onto ACanvas, when ABuffered and there is a picture; straight onto
// ACanvas otherwise.
inline void PaintBuffered(TCanvas& ACanvas, TRasterImage* APicture, bool ABuffered, int AWidth, int AHeight,
                          const std::function<void(TCanvas&)>& APaint) {
  if (!ABuffered || !APicture) {
    APaint(ACanvas);
    return;
  }
  GrowPicture(APicture, AWidth, AHeight);
  TCanvas& C = APicture->Canvas();
  C.ResetClipRect();
  APaint(C);
  const TRect Client{0, 0, AWidth, AHeight};
  ACanvas.CopyRect(Client, *APicture, Client);
}

}  // namespace palimpa
