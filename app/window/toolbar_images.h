// The pictures of the main toolbar, drawn once at start: an image list of
// 20 by 20 pictures on the toolbar's background colour, which the list
// leaves out when it draws (the bottom-left pixel's colour).
#pragma once

#include <QColor>
#include <QImage>
#include <functional>
#include <memory>

class QPainter;

#include "platform/base/image_list.h"

namespace palimpa {

inline constexpr int cToolbarImageSize = 20;
// Indexes of the pictures the toolbar's buttons use.
enum TToolbarImage : int {
  tbiNew = 0,
  tbiOpen = 1,
  tbiSave = 2,
  tbiFind = 3,
  tbiGoto = 4,
  tbiCopy = 6,
  tbiCut = 7,
  tbiPaste = 8,
  tbiUndo = 11,
  tbiRedo = 12,
  tbiUnprinted = 14,
  tbiMinimap = 15,
  tbiBottomPanel = 16,
  tbiSidePanel = 17,
};
inline constexpr int cToolbarImageCount = 18;

// A square picture drawn antialiased by ADraw on AKey, its bottom-left pixel
// AKey (the colour an image list leaves out).
QImage DrawnPicture(int ASize, const QColor& AKey, const std::function<void(QPainter&)>& ADraw);

// The pictures in index order, then the same pictures greyed for disabled
// buttons (index + cToolbarImageCount).
std::unique_ptr<TImageList> MakeToolbarImages();

}  // namespace palimpa
