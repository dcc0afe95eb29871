// Pictures for picture tabs, read by the UI toolkit's image readers (BMP,
// PNG, JPEG, GIF, ICO).
#pragma once

#include "app/documents/editor_frame.h"

namespace palimpa {

// Reads a picture file; null when it cannot be read as a picture.
TPictureLoader PictureFileLoader();

}  // namespace palimpa
