// The description of a plug-in's custom dialog, read into a list of controls
// before any window exists. One control a line (lines cut at LF), its
// properties cut at character 1, each property key=value split at the first
// "=". The reading is strict: a line that would be half built (a property
// before the line's type, an unknown type, a property that is no key=value,
// bounds that are not four numbers) makes the whole description refused
// with the line and the reason, so a plug-in never gets a dialog that is
// silently missing controls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

enum class TCustomControlType {
  Check,
  Radio,
  CheckButton,
  Edit,
  Memo,
  Listbox,
  SpinEdit,
  Label,
  Combo,
  ComboRo,
  Button,
  RadioGroup,
  CheckGroup,
  CheckListbox,
  Listview,
  CheckListview,
  LinkLabel,
  Tabs,
  ColorPanel,
};

// The type of a description's type name ("check", "combo_ro" ...).
std::optional<TCustomControlType> CustomControlTypeFromName(std::string_view AName);
const char* CustomControlTypeName(TCustomControlType AType);

struct TCustomProperty {
  std::string Key;
  std::string Value;
  friend bool operator==(const TCustomProperty&, const TCustomProperty&) = default;
};

// One control with its properties in the order written (they apply in that
// order: a "val" before the "items" it indexes selects nothing).
struct TCustomControlDesc {
  TCustomControlType Type = TCustomControlType::Label;
  std::vector<TCustomProperty> Props;  // "type" itself and empty keys left out
  int Line = 0;                        // of the description, from 1
};

struct TCustomDialogDesc {
  std::vector<TCustomControlDesc> Controls;  // in creation order: a control's index is its place here
  std::string Error;                         // "line N: ..." when the description was refused
  bool Ok() const { return Error.empty(); }
};

TCustomDialogDesc ParseCustomDialog(std::string_view AText);

// ---- Reading the values ----

// A decimal integer (optional sign, digits, nothing else); ADefault otherwise.
int CustomInt(std::string_view AText, int ADefault);
// The pieces of a list cut at ASep; the list ends at its first empty piece.
std::vector<std::string> CustomList(std::string_view AText, char ASep);
// Flag i of a comma list: on unless it is exactly "0"; missing flags are on.
bool CustomFlag(const std::vector<std::string>& AFlags, size_t AIndex);

// "pos": left, top, right, bottom. Empty when any is negative (the bounds
// are then left as they are).
struct TCustomBounds {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
std::optional<TCustomBounds> CustomBounds(std::string_view AText);

// A column of a list view's header piece: "title" or "title=width", the
// width led by alignment letters L, R, C (each taken once, in that order).
enum class TCustomAlign { Left, Right, Center };
struct TCustomColumn {
  std::string Title;
  int Width = 80;
  TCustomAlign Align = TCustomAlign::Left;
  friend bool operator==(const TCustomColumn&, const TCustomColumn&) = default;
};
TCustomColumn CustomColumn(std::string_view APart);

// "colorpanel" props: border width, fill, text and border colours (API
// colour numbers); nullopt keeps the control's default colour.
struct TCustomColorPanelProps {
  int BorderWidth = 0;
  std::optional<int> Fill, Font;
  int Border = 0;
};
TCustomColorPanelProps CustomColorPanelProps(std::string_view AText);

// "spinedit" props: minimum, maximum, increment.
struct TCustomSpinProps {
  int Min = 0, Max = 100, Step = 1;
};
TCustomSpinProps CustomSpinProps(std::string_view AText);

}  // namespace palimpa
