// Reading a custom dialog's description.
#include "plugins/host/custom_dialog_parse.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "text/string_items.h"

namespace palimpa {

namespace {

// Turns a dialog description into a flat list of typed controls, or refuses it as a whole with one
// error. ParseCustomDialog walks the text line by line and piece by piece, looks type names up in
// the table below and stores the other properties unread, apart from a check of "pos". The value
// readers further down turn those stored strings into numbers, bounds, columns and colours, and
// replace missing or unusable pieces with defaults instead of failing. They share no state and
// build on CustomInt and CustomList.
struct TTypeName {
  const char* Name;
  TCustomControlType Type;
};

// Searched in both directions: by name while parsing and by type in CustomControlTypeName. A type
// without a row here would be refused by the parser and would have an empty name.
constexpr TTypeName kTypeNames[] = {
    {"check", TCustomControlType::Check},
    {"radio", TCustomControlType::Radio},
    {"checkbutton", TCustomControlType::CheckButton},
    {"edit", TCustomControlType::Edit},
    {"memo", TCustomControlType::Memo},
    {"listbox", TCustomControlType::Listbox},
    {"spinedit", TCustomControlType::SpinEdit},
    {"label", TCustomControlType::Label},
    {"combo", TCustomControlType::Combo},
    {"combo_ro", TCustomControlType::ComboRo},
    {"button", TCustomControlType::Button},
    {"radiogroup", TCustomControlType::RadioGroup},
    {"checkgroup", TCustomControlType::CheckGroup},
    {"checklistbox", TCustomControlType::CheckListbox},
    {"listview", TCustomControlType::Listview},
    {"checklistview", TCustomControlType::CheckListview},
    {"linklabel", TCustomControlType::LinkLabel},
    {"tabs", TCustomControlType::Tabs},
    {"colorpanel", TCustomControlType::ColorPanel},
};

constexpr char kPropertySeparator = '\x01';

// Shown in the error text: control characters would vanish in the console.
std::string Shown(std::string_view AText) {
  // The cut counts input characters before escaping, so forty control characters still give 160
  // characters of output. A character 1 comes out as \x01.
  std::string r;
  for (char c : AText.substr(0, 40)) {
    if (static_cast<unsigned char>(c) < 32) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      r += "\\x";
      r += kHex[(c >> 4) & 15];
      r += kHex[c & 15];
    } else {
      r += c;
    }
  }
  if (AText.size() > 40) r += "...";
  return r;
}

// Checks the values the reading itself depends on; empty when sound.
std::string BadValue(const TCustomProperty& AProp) {
  if (AProp.Key == "pos") {
    // The list stops at its first empty piece, so "10,,50,30" yields one piece and is refused.
    // INT32_MIN serves as the mark for "not a number", which means that this one value is refused
    // as well. Negative numbers pass here and are dealt with later by CustomBounds.
    const std::vector<std::string> pieces = CustomList(AProp.Value, ',');
    bool numbers = pieces.size() == 4;
    for (const std::string& p : pieces) numbers = numbers && CustomInt(p, INT32_MIN) != INT32_MIN;
    if (!numbers) return "pos needs four integers (left,top,right,bottom), not \"" + Shown(AProp.Value) + "\"";
  }
  return {};
}

}  // namespace

std::optional<TCustomControlType> CustomControlTypeFromName(std::string_view AName) {
  for (const TTypeName& t : kTypeNames)
    if (AName == t.Name) return t.Type;
  return std::nullopt;
}

const char* CustomControlTypeName(TCustomControlType AType) {
  for (const TTypeName& t : kTypeNames)
    if (t.Type == AType) return t.Name;
  return "";
}

TCustomDialogDesc ParseCustomDialog(std::string_view AText) {
  TCustomDialogDesc desc;
  int lineNumber = 0;
  size_t lineStart = 0;
  // With "<=" the loop also visits the empty rest after a final LF. That pass adds no control,
  // because the inner loop skips empty lines, but blank lines still count towards the line number.
  while (lineStart <= AText.size()) {
    size_t lineEnd = AText.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = AText.size();
    const std::string_view line = AText.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    ++lineNumber;
    // Drops the controls of earlier lines too, so a refused description carries just its error.
    // Callers must test Ok() before they use the list.
    auto fail = [&](const std::string& AWhy) {
      desc.Controls.clear();
      desc.Error = "line " + std::to_string(lineNumber) + ": " + AWhy;
      return desc;
    };
    // Points into desc.Controls, which may reallocate on push_back. It is therefore set again
    // right after each push, and starts as null on each line so that properties can't leak onto
    // the control of the line before.
    TCustomControlDesc* current = nullptr;  // the control the line made last
    size_t propStart = 0;
    while (propStart <= line.size() && !line.empty()) {
      size_t propEnd = line.find(kPropertySeparator, propStart);
      if (propEnd == std::string_view::npos) propEnd = line.size();
      const std::string_view piece = line.substr(propStart, propEnd - propStart);
      propStart = propEnd + 1;
      // Doubled or trailing separators produce empty pieces, which are skipped without an error.
      if (piece.empty()) continue;
      const size_t eq = piece.find('=');
      if (eq == std::string_view::npos) return fail("property \"" + Shown(piece) + "\" is not key=value");
      TCustomProperty prop{std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1))};
      // A piece such as "=5" is dropped before the type check, so it is accepted even at the start
      // of a line.
      if (prop.Key.empty()) continue;
      if (prop.Key == "type") {
        const std::optional<TCustomControlType> type = CustomControlTypeFromName(prop.Value);
        if (!type) return fail("unknown control type \"" + Shown(prop.Value) + "\"");
        // A second "type" on the same line starts another control with the same line number, and
        // the properties after it go to that one.
        desc.Controls.push_back({*type, {}, lineNumber});
        current = &desc.Controls.back();
        continue;
      }
      if (!current) return fail("\"" + Shown(prop.Key) + "\" comes before the control's type");
      if (std::string why = BadValue(prop); !why.empty()) return fail(why);
      current->Props.push_back(std::move(prop));
    }
  }
  return desc;
}

int CustomInt(std::string_view AText, int ADefault) {
  // std::from_chars accepts a leading minus but no plus, so the plus is removed first.
  if (!AText.empty() && AText.front() == '+') AText.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
  // Requiring the end pointer to reach the end of the text rejects trailing characters: "12px"
  // gives ADefault, not 12. A number too large for int sets the error and gives ADefault too.
  if (AText.empty() || error != std::errc() || end != AText.data() + AText.size()) return ADefault;
  return value;
}

std::vector<std::string> CustomList(std::string_view AText, char ASep) {
  std::vector<std::string> items;
  std::string rest(AText);
  const char sep[2] = {ASep, 0};
  while (!rest.empty()) {
    std::string item = TakeNextItem(rest, sep);
    if (item.empty()) break;
    items.push_back(std::move(item));
  }
  return items;
}

bool CustomFlag(const std::vector<std::string>& AFlags, size_t AIndex) {
  return AIndex >= AFlags.size() || AFlags[AIndex] != "0";
}

std::optional<TCustomBounds> CustomBounds(std::string_view AText) {
  const std::vector<std::string> pieces = CustomList(AText, ',');
  // Missing and non-numeric pieces become -1 and so fall under the same test as negative bounds:
  // "10,20,110" has no bottom and gives nullopt.
  auto at = [&](size_t i) { return i < pieces.size() ? CustomInt(pieces[i], -1) : -1; };
  const TCustomBounds b{at(0), at(1), at(2), at(3)};
  if (b.Left < 0 || b.Top < 0 || b.Right < 0 || b.Bottom < 0) return std::nullopt;
  return b;
}

TCustomColumn CustomColumn(std::string_view APart) {
  TCustomColumn column;
  const size_t eq = APart.find('=');
  // Without a "=", eq is npos and substr takes the whole text as the title; the width then stays
  // 80.
  column.Title = std::string(APart.substr(0, eq));
  if (eq == std::string_view::npos) return column;
  std::string_view width = APart.substr(eq + 1);
  constexpr std::pair<char, TCustomAlign> kLetters[] = {
      {'L', TCustomAlign::Left}, {'R', TCustomAlign::Right}, {'C', TCustomAlign::Center}};
  // One pass in the order L, R, C, where a later letter overrides an earlier one. "Size=R120"
  // gives Right and 120. In "Size=RL50" the L is still there after the pass, so the number can't
  // be read and the width is 80.
  for (const auto& [letter, align] : kLetters) {
    if (!width.empty() && width.front() == letter) {
      column.Align = align;
      width.remove_prefix(1);
    }
  }
  // A negative width would be a column folded into nothing: taken as none.
  column.Width = std::max(0, CustomInt(width, 80));
  return column;
}

TCustomColorPanelProps CustomColorPanelProps(std::string_view AText) {
  const std::vector<std::string> pieces = CustomList(AText, ',');
  // Returns nullopt for a missing or unreadable piece, so that a colour left out stays distinct
  // from colour 0. For "2,255" the border width is 2, Fill is 255, Font stays unset and Border is
  // 0.
  auto number = [&](size_t i) -> std::optional<int> {
    if (i >= pieces.size()) return std::nullopt;
    const int v = CustomInt(pieces[i], INT32_MIN);
    return v == INT32_MIN ? std::nullopt : std::optional<int>(v);
  };
  TCustomColorPanelProps p;
  p.BorderWidth = std::max(0, number(0).value_or(0));
  p.Fill = number(1);
  p.Font = number(2);
  p.Border = number(3).value_or(0);
  return p;
}

TCustomSpinProps CustomSpinProps(std::string_view AText) {
  const std::vector<std::string> pieces = CustomList(AText, ',');
  // Each piece falls back on its own: "5,x" gives minimum 5, maximum 100 and step 1.
  auto at = [&](size_t i, int ADefault) { return i < pieces.size() ? CustomInt(pieces[i], ADefault) : ADefault; };
  return {at(0, 0), at(1, 100), at(2, 1)};
}

}  // namespace palimpa
