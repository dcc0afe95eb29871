// Picture files for plug-ins: an icon file added to an image list (bookmark
// pictures, tree icons) and a picture file painted on a canvas. Read by the
// platform's image readers.
#pragma once

#include <string>

#include "platform/base/canvas.h"
#include "platform/base/image_list.h"

namespace palimpa {

// Adds a ".bmp" or ".png" file (extension compared with case) to the list,
// its bottom-left colour transparent; false without a list, for a missing
// file, another extension or a file the reader refuses.
bool ImageListAddFromFile(TImageList* AImageList, const std::string& AFileName);

// Paints a ".png", ".gif", ".bmp" or ".j..." (JPEG) file (extension in any
// case). Without AResize at the rectangle's top-left in its own size, its
// bottom-left colour transparent; with AResize stretched smoothly into the
// rectangle, the transparent colour white. False for a missing file, another
// extension or a file the reader refuses.
bool CanvasPaintImageFile(TCanvas& ACanvas, const std::string& AFileName, const TRect& ARect, bool AResize);

}  // namespace palimpa
