// A plug-in's custom dialog on Qt: the window built from a checked
// description with Qt's standard controls, shown modally, and its state
// text read back when a button (or a control marked active) closed it.
#pragma once

#include <stdexcept>
#include <string>

class QDialog;

namespace palimpa {

// A description the reader refused; the message names the line and why.
class ECustomDialogDescription : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The result code of a control that closes the dialog: 100 + its index.
inline constexpr int cCustomDialogFirstResult = 100;
// Escape and the close box.
inline constexpr int cCustomDialogCancel = 2;

struct TCustomDialogRun {
  int ButtonIndex = -1;  // -1 when cancelled
  std::string State;     // empty when cancelled
};

// Builds the dialog (client size ASizeX by ASizeY design pixels, centred on
// the screen), focuses control AFocused when it can take focus, shows it
// modally with IsDialogCustomShown set, and frees it. Throws
// ECustomDialogDescription (before any window exists) for a malformed
// description.
TCustomDialogRun DoDialogCustom(const std::string& ACaption, int ASizeX, int ASizeY, const std::string& AText,
                                int AFocused);

// The height the system gives a control of that type ("button", "label",
// "combo", "combo_ro", "edit", "spinedit", "check", "radio",
// "checkbutton"); 0 for any other name.
int DoDialogCustomGetControlHeight(const std::string& ATypeName);

}  // namespace palimpa
