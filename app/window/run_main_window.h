// Runs the program as the main window: settings, the window with the
// command-line files, the message loop; or, with a picture path, the window
// drawn offscreen into a PNG file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace palimpa {

class TfmMain;
class TQtPlatform;
class TSingleInstance;
class TWindowPluginHook;

struct TMainRunOptions {
  std::vector<std::string> Files;
  bool ReadOnly = false;
  std::string ScreenshotPath;  // non-empty: write the picture and quit
  // The settings are started and the options read (StartMainSettings), so
  // the window does not read them again.
  bool SettingsStarted = false;
  // Set: the window listens there for the files of later starts.
  TSingleInstance* Instance = nullptr;
  // Makes the plug-in host of the window before it shows (the host installs
  // itself as the window's hook); empty: none. The host goes before the
  // window.
  std::function<std::unique_ptr<TWindowPluginHook>(TfmMain& AForm, TQtPlatform& APlatform)> MakePluginHook;
};

int RunMainWindow(int argc, char** argv, const TMainRunOptions& AOptions);

}  // namespace palimpa
