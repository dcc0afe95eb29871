// Small questions the application asks of Qt widgets: the focused control
// inside a container, the row height of list boxes for a font, and the
// keyboard modifiers held down now.
#pragma once

#include <string>

#include "platform/base/keys.h"

class QWidget;

namespace palimpa {

// The first child control (in child order, panels searched depth first)
// that has the focus; null when none has.
QWidget* FindFocusedControl(QWidget* AContainer);
// The height of the text "Pyj" in that font (name "default": the interface
// font; size in points at 96 dots per inch) plus 3 pixels.
int GetItemHeightForFont(const std::string& AFontName, int AFontSize);
// Shift, Alt, Ctrl and Meta (the Super key) held down now.
TShiftState GetKeyboardShiftState();

}  // namespace palimpa
