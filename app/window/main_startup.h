// The settings part of a start of the main window, shared by the program
// and the tests that start the window in process: the settings unit
// (folders, option defaults, the key map with the application commands),
// the default theme and the user's options.
#pragma once

#include "app/settings/app_paths.h"

namespace palimpa {

// A user options file that does not parse is reported through the message
// box already set, and the defaults stay (false).
bool StartMainSettings(const TAppDirsSetup& ADirs = {});

}  // namespace palimpa
