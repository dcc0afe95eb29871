// A window with one editor control filling it, showing a file with the
// default options; or the same view rendered to a PNG file without a
// display. Serves until the main window exists.
#pragma once

#include <string>

namespace palimpa {

class TSingleInstance;

struct TEditorWindowOptions {
  std::string FileName;  // empty: an empty document
  int Width = 1000;
  int Height = 700;
  std::string RenderPath;  // non-empty: write the picture there and quit
  // Not owned; non-null: the window listens on it once the application
  // exists and shows the first existing file a later start hands over.
  TSingleInstance* Instance = nullptr;
};

// Runs the window's message loop (or renders); returns the exit code.
int RunEditorWindow(int argc, char** argv, const TEditorWindowOptions& AOptions);

}  // namespace palimpa
