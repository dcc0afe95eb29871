// The state text a custom dialog hands back: one line per control in
// creation order, then "focused=" and the index of the focused control
// (-1 for none); every line, the last one too, ends with LF. Plug-ins cut
// it apart by those separators, so each control's form is fixed.
#pragma once

#include <string>
#include <vector>

#include "plugins/host/custom_dialog_parse.h"

namespace palimpa {

// What a control holds when the dialog closes, read from its window.
struct TCustomControlState {
  TCustomControlType Type = TCustomControlType::Label;
  // "check": 0 unchecked, 1 checked, 2 the third (greyed) state;
  // "radio", "checkbutton": 0 or 1.
  int Checked = 0;
  // "edit", "combo": the text; "memo": the text with its line breaks.
  std::string Text;
  // The selected line, button, tab, entry or row (-1 for none); "spinedit":
  // its number.
  int Index = -1;
  // "checkgroup", "checklistbox", "checklistview": one per box, line or row.
  std::vector<bool> Flags;
};

// The line of one control, without its LF.
std::string CustomControlStateText(const TCustomControlState& AState);
std::string ComposeCustomDialogState(const std::vector<TCustomControlState>& AStates, int AFocused);

}  // namespace palimpa
