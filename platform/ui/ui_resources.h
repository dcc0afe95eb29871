// UI services that code outside the UI layer may call without including Qt:
// pictures read from files and mouse cursors registered by number.
#pragma once

#include <memory>
#include <string>

#include "platform/base/canvas.h"
#include "platform/base/cursors.h"

namespace palimpa {

// Reads a picture file (PNG, BMP, JPEG, GIF, ICO), transparent pixels laid on
// white; null when it cannot be read. AFormat ("PNG", "BMP", ...) names the
// one reader to use; null: the reader is chosen by the file.
std::unique_ptr<TRasterImage> LoadRasterImage(const std::string& AFileName, const char* AFormat = nullptr);

// Registers a cursor shape under a number below crSizeAll, made from an
// image made by the UI layer; pixels of its bottom-left colour are
// transparent. (AHotX, AHotY) is the point that clicks.
void RegisterCursorImage(TCursor ANumber, const TBitmap& AImage, int AHotX, int AHotY);

}  // namespace palimpa
