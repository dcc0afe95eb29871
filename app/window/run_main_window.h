// Runs the program as the main window: settings, the window with the
// command-line files, the message loop; or, with a picture path, the window
// drawn offscreen into a PNG file.
#pragma once

#include <string>
#include <vector>

namespace palimpa {

class TSingleInstance;

struct TMainRunOptions {
  std::vector<std::string> Files;
  bool ReadOnly = false;
  std::string ScreenshotPath;  // non-empty: write the picture and quit
  // Set: the window listens there for the files of later starts.
  TSingleInstance* Instance = nullptr;
};

int RunMainWindow(int argc, char** argv, const TMainRunOptions& AOptions);

}  // namespace palimpa
