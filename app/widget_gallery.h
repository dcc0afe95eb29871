// The widget gallery: every control of the main window drawn in its main
// states on one picture, written to a PNG without a display; for looking
// at the widgets' look as a whole.
#pragma once

#include <string>

namespace palimpa {

// Renders the gallery to APath; returns the exit code.
int RenderWidgetGallery(int argc, char** argv, const std::string& APath);

}  // namespace palimpa
