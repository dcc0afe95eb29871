// The application's side of the UI platform: the Qt application object with
// the platform services on it, top-level windows for hosted controls, the
// message loop, and pictures of a window. What runs the program (app/) asks
// this for windows and the loop instead of calling Qt itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/control.h"
#include "platform/base/platform_services.h"

class QApplication;

namespace palimpa {

class TQtPlatform;

class TQtApplication {
 public:
  // AHeadless: no display is needed (pictures are still drawn). Otherwise
  // a missing display throws std::runtime_error "cannot open a display
  // (...)"; a window system that cannot be reached prints that line after
  // the program's name and ends the process with status 1 (Qt offers no
  // way back from a platform that failed to start).
  TQtApplication(int argc, char** argv, const std::string& AName, bool AHeadless);
  ~TQtApplication();
  TQtApplication(const TQtApplication&) = delete;
  TQtApplication& operator=(const TQtApplication&) = delete;

  TPlatformServices Services();
  // The platform the services come from (hosts inside Qt widgets).
  TQtPlatform& Platform() { return *FPlatform; }
  // A top-level window showing the control, AWidth x AHeight pixels of
  // client area, titled ATitle (UTF-8).
  std::unique_ptr<TControlHost> ShowWindow(TControl& AControl, const std::string& ATitle, int AWidth, int AHeight);
  // The message loop until the last window closes; its exit code.
  int Run();
  // Handles what is pending now (layout, resizes, paints), ATimes rounds.
  void ProcessEvents(int ATimes = 1);
  // The window's picture as a PNG file; false when it cannot be written.
  bool SaveWindowPicture(TControlHost& AHost, const std::string& APath);

 private:
  int FArgc;  // QApplication keeps a reference to it
  std::unique_ptr<QApplication> FApp;
  std::unique_ptr<TQtPlatform> FPlatform;
};

}  // namespace palimpa
