// How the lines of a list-box panel of the bottom area name file positions
// (the Output and Validate lists and the log panels plug-ins add).
#pragma once

#include <string>

namespace palimpa {

class TKwListbox;

struct TAppPanelProps {
  TKwListbox* ListBox = nullptr;  // the panel's list (not owned)
  std::string Regex;              // matched at the start of a line; empty: no line names a file
  int LineGroup = 0;              // group numbers; 0: none
  int ColGroup = 0;
  int FileGroup = 0;
  std::string DefaultFile;  // when FileGroup is 0 or its group is empty
  bool ZeroBased = false;   // numbers in the lines count from 0
};

}  // namespace palimpa
