// Composing a custom dialog's state text.
#include "plugins/host/custom_dialog_state.h"

namespace palimpa {

namespace {

// Turns the values read from a dialog's controls into the text the plug-in gets back.
// ComposeCustomDialogState asks CustomControlStateText for one line per control, in the order
// given, and appends the focus line. The control's type decides which field is read, and the flag
// and memo helpers format the two kinds of value that need more than a plain conversion.
std::string FlagsText(const std::vector<bool>& AFlags) {
  std::string r;
  // The comma follows each flag, the last one included: on, off gives "1,0,".
  for (bool f : AFlags) r += f ? "1," : "0,";
  return r;
}

// A memo's lines on one line: its tabs become character 2 first, so that
// the tabs that then stand for the line breaks are the only ones.
std::string MemoText(const std::string& AText) {
  std::string r;
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == '\t') {
      r += '\x02';
    } else if (c == '\r') {
      r += '\t';
      // CR LF counts as one break, so "a", CR, LF, "b" becomes "a", tab, "b" with a single tab.
      if (i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      r += '\t';
    } else {
      r += c;
    }
  }
  return r;
}

}  // namespace

std::string CustomControlStateText(const TCustomControlState& AState) {
  using T = TCustomControlType;
  switch (AState.Type) {
    case T::Check:
      return AState.Checked == 2 ? "?" : (AState.Checked ? "1" : "0");
    case T::Radio:
    case T::CheckButton:
      return AState.Checked ? "1" : "0";
    case T::Edit:
    case T::Combo:
      return AState.Text;
    case T::Memo:
      return MemoText(AState.Text);
    case T::Listbox:
    case T::RadioGroup:
    case T::Tabs:
    case T::ComboRo:
    case T::SpinEdit:
      return std::to_string(AState.Index);
    case T::CheckGroup:
      return FlagsText(AState.Flags);
    case T::CheckListbox:
      // With nothing selected this gives "-1;" before the flags, whereas the list views below
      // leave the number out and begin with ";".
      return std::to_string(AState.Index) + ";" + FlagsText(AState.Flags);
    case T::Listview:
      return AState.Index >= 0 ? std::to_string(AState.Index) : std::string();
    case T::CheckListview:
      return (AState.Index >= 0 ? std::to_string(AState.Index) : std::string()) + ";" + FlagsText(AState.Flags);
    case T::Label:
    case T::Button:
    case T::LinkLabel:
    case T::ColorPanel:
      // Controls without a value still get an empty line, which keeps a control's line number
      // equal to its index.
      return {};
  }
  return {};
}

std::string ComposeCustomDialogState(const std::vector<TCustomControlState>& AStates, int AFocused) {
  std::string r;
  for (const TCustomControlState& s : AStates) r += CustomControlStateText(s) + "\n";
  r += "focused=" + std::to_string(AFocused) + "\n";
  return r;
}

}  // namespace palimpa
