// The entries of the plug-in menu dialog (dlg_menu): what the plug-in gave,
// which entries pass the filter typed above the list, how a navigation key
// moves the selected row, and the call's rules (which ids show a dialog,
// what a cancelled one returns). Kept apart from the window so the rules are
// the same wherever the dialog is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

class TMenuApiItems {
 public:
  // Entries separated by line feeds; the list ends at the first empty line.
  void SetText(std::string_view AText);
  const std::vector<std::u16string>& ItemLines() const { return FItemLines; }
  // Indexes into ItemLines of the entries that pass, in item order.
  const std::vector<int>& Filtered() const { return FFiltered; }
  // Fills Filtered for the filter text (no ranking): an entry passes when
  // the trimmed filter is empty, or has every character in order (fuzzy) or
  // every blank-separated word, case-insensitive, anywhere in the whole line
  // (name, tab and hint text).
  void Fill(std::u16string_view AFilter, bool AFuzzy);

  // The filter without the characters below code 33 at both ends.
  static std::u16string TrimFilter(std::u16string_view AFilter);
  // The name and the hint text of an entry line (split at the first two tabs;
  // anything after the second is ignored).
  static void SplitLine(std::u16string_view ALine, std::u16string& AName, std::u16string& AHint);

 private:
  std::vector<std::u16string> FItemLines;
  // The lines in lower case (simple case mapping keeps every index), made
  // once: each keystroke then compares without converting or allocating.
  std::vector<std::u16string> FLowerLines;
  std::vector<int> FFiltered;
};

// Navigation keys of the dialog (Win32 virtual-key codes, as the platform's
// key events carry them).
enum TMenuApiKey : uint16_t {
  mkPageUp = 33,
  mkPageDown = 34,
  mkEnd = 35,
  mkHome = 36,
  mkUp = 38,
  mkDown = 40,
};

// The row selected after a navigation key, from row among count rows; a page
// is pageRows rows. Up and Down wrap around. -1 when there are no rows.
int MenuApiRowAfterKey(uint16_t AKey, int ARow, int ACount, int APageRows);

// Row height: the item height of the interface font, times 1.85 (truncated)
// when the hint texts go on a second line.
int MenuApiRowHeight(int AItemHeight, bool AMultiline);

// dlg_menu (id, text, focused): id 0 shows one-line rows, id 1 two-line rows,
// any other id nothing. AShow shows the dialog (entries text, multi-line,
// initial row) and returns the chosen entry's index or -1. The result: that
// index, or nothing (None) for a cancelled dialog or an unknown id.
using TMenuApiShow = std::function<int(const std::string& AText, bool AMultiline, int AInitialIndex)>;
std::optional<int> DlgMenu(int AId, const std::string& AText, int AFocused, const TMenuApiShow& AShow);

}  // namespace palimpa
