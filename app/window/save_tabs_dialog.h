// The save-tabs question as a Qt dialog: a check list of the unsaved tabs
// and the four buttons.
#pragma once

#include <memory>

#include "app/window/save_tabs.h"

class QWidget;

namespace palimpa {

std::unique_ptr<TSaveTabsDialog> MakeQtSaveTabsDialog(QWidget* AParent);

}  // namespace palimpa
