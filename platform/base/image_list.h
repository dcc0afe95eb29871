// A list of pictures of one size (toolbar icons), drawn by index; and a
// single picture of any size that a control shows centred.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/bitmap.h"
#include "platform/base/canvas.h"

namespace palimpa {

class TImageList {
 public:
  TImageList(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return int(FImages.size()); }
  // The cell size the owner lays its buttons out for; the pictures keep
  // their own sizes.
  void SetSize(int AWidth, int AHeight) {
    FWidth = AWidth;
    FHeight = AHeight;
  }
  // Appends a picture (drawn at its own size from the top-left corner of
  // its cell); returns its index.
  int Add(std::shared_ptr<const TBitmap> AImage) {
    FImages.push_back(std::move(AImage));
    return Count() - 1;
  }
  // Removes picture AIndex (the later ones move down); nothing for an
  // invalid index.
  void Delete(int AIndex) {
    if (AIndex >= 0 && AIndex < Count()) FImages.erase(FImages.begin() + AIndex);
  }
  const TBitmap* Get(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FImages[size_t(AIndex)].get() : nullptr;
  }
  // Draws image AIndex with its top-left at (X, Y); the pixels of its
  // bottom-left colour are left out. Nothing for an invalid index.
  void Draw(TCanvas& ACanvas, int X, int Y, int AIndex) const {
    if (const TBitmap* B = Get(AIndex)) ACanvas.Draw(X, Y, *B, true);
  }

 private:
  int FWidth;
  int FHeight;
  std::vector<std::shared_ptr<const TBitmap>> FImages;
};

struct TPicture {
  std::shared_ptr<const TBitmap> Image;  // null: empty
  bool Empty() const { return !Image; }
  int Width() const { return Image ? Image->Width() : 0; }
  int Height() const { return Image ? Image->Height() : 0; }
  // Draws the picture centred in ARect, moved by (ADx, ADy).
  void DrawCentred(TCanvas& ACanvas, const TRect& ARect, int ADx = 0, int ADy = 0) const {
    if (!Image) return;
    ACanvas.Draw(ARect.Left + (ARect.Width() - Width()) / 2 + ADx, ARect.Top + (ARect.Height() - Height()) / 2 + ADy,
                 *Image, true);
  }
};

}  // namespace palimpa
