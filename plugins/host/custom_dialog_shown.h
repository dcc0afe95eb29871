// Whether a plug-in's custom dialog is up. While one is, the main window
// takes no dropped files and no files handed over by a second instance: a
// document opened behind a modal dialog would run plug-in events while the
// dialog's own plug-in call is still waiting for its answer.
#pragma once

#include <string>
#include <vector>

namespace palimpa {

bool IsDialogCustomShown();

// Set from just before a custom dialog is shown until it is freed, also when
// the dialog's call ends with an error. Dialogs shown from a dialog's
// handlers nest: the flag clears when the outermost one is gone.
class TDialogCustomShownScope {
 public:
  TDialogCustomShownScope();
  ~TDialogCustomShownScope();
  TDialogCustomShownScope(const TDialogCustomShownScope&) = delete;
  TDialogCustomShownScope& operator=(const TDialogCustomShownScope&) = delete;
};

// The files of a drop or of a second instance's command line that the window
// opens now: none while a custom dialog is shown, else all of them.
std::vector<std::string> FilesToOpenFromOutside(std::vector<std::string> files);

}  // namespace palimpa
