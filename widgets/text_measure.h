// What the small controls share: the text alignments, and measuring text
// in a font outside painting (on a one-pixel picture of the platform's, so
// that measurements agree with what painting will draw).
#pragma once

#include <memory>
#include <string_view>

#include "editor/editor_types.h"
#include "platform/base/canvas.h"
#include "platform/base/platform_services.h"

namespace palimpa {

// Left, right, centre.
using TAlignment = TKwAlignment;

class TTextMeasure {
 public:
  explicit TTextMeasure(const TPlatformServices& AServices) : FImages(AServices.Images) {}
  // The size of AText in AFont; (0, 0) without a picture service.
  TSize Extent(const TFont& AFont, std::u16string_view AText) {
    if (!FImage && FImages) FImage = FImages(1, 1);
    if (!FImage) return {};
    TCanvas& C = FImage->Canvas();
    C.SetFont(AFont);
    return C.TextExtent(AText);
  }
  int Width(const TFont& AFont, std::u16string_view AText) { return Extent(AFont, AText).cx; }

 private:
  TRasterImageFactory FImages;
  std::unique_ptr<TRasterImage> FImage;
};

}  // namespace palimpa
