// The flag of an open custom dialog.
#include "plugins/host/custom_dialog_shown.h"

namespace palimpa {

namespace {
// The one global the flag is: custom dialogs are modal on the main thread.
int gCustomDialogsShown = 0;
}  // namespace

bool IsDialogCustomShown() { return gCustomDialogsShown > 0; }

TDialogCustomShownScope::TDialogCustomShownScope() { ++gCustomDialogsShown; }

TDialogCustomShownScope::~TDialogCustomShownScope() { --gCustomDialogsShown; }

std::vector<std::string> FilesToOpenFromOutside(std::vector<std::string> files) {
  if (IsDialogCustomShown()) files.clear();
  return files;
}

}  // namespace palimpa
