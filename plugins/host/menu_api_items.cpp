// Entries, filter and keys of the plug-in menu dialog.
#include "plugins/host/menu_api_items.h"

#include <algorithm>

#include "app/settings/string_helpers.h"
#include "platform/base/case_map.h"
#include "text/utf_convert.h"

namespace palimpa {

// Keeps a menu's entry lines in original and lower-case form and, for each filter text, rebuilds
// the list of entry indexes that pass. SetText fills both line lists in step, so one index
// addresses the same entry in either, and it empties the filtered list, which stays empty until
// Fill runs. The free functions hold no state: they work out the selected row, the row height and
// the value a dialog call returns.
void TMenuApiItems::SetText(std::string_view AText) {
  FItemLines.clear();
  FLowerLines.clear();
  FFiltered.clear();
  while (!AText.empty()) {
    const size_t end = AText.find('\n');
    const std::string_view line = AText.substr(0, end);
    if (line.empty()) break;
    FItemLines.push_back(Utf8ToUtf16(line));
    FLowerLines.push_back(ToLowerCase(FItemLines.back()));
    // The last line may lack a line feed. Without this exit, end + 1 would wrap to 0, remove
    // nothing and loop forever.
    if (end == std::string_view::npos) break;
    AText.remove_prefix(end + 1);
  }
}

std::u16string TMenuApiItems::TrimFilter(std::u16string_view AFilter) {
  while (!AFilter.empty() && AFilter.front() < 33) AFilter.remove_prefix(1);
  while (!AFilter.empty() && AFilter.back() < 33) AFilter.remove_suffix(1);
  return std::u16string(AFilter);
}

void TMenuApiItems::SplitLine(std::u16string_view ALine, std::u16string& AName, std::u16string& AHint) {
  const size_t tab = ALine.find(u'\t');
  AName = std::u16string(ALine.substr(0, tab));
  AHint.clear();
  // Without this return, tab + 1 would wrap to 0 and the hint would repeat the whole line.
  if (tab == std::u16string_view::npos) return;
  const std::u16string_view rest = ALine.substr(tab + 1);
  AHint = std::u16string(rest.substr(0, rest.find(u'\t')));
}

namespace {

// The fuzzy test on lines already in lower case: every character of the
// filter found in order.
bool ContainsInOrder(std::u16string_view ALowerLine, std::u16string_view ALowerFilter) {
  size_t from = 0;
  for (char16_t c : ALowerFilter) {
    const size_t at = ALowerLine.find(c, from);
    if (at == std::u16string_view::npos) return false;
    // Searching on past the match makes a repeated character need its own occurrence: "aa" fails
    // on "abc".
    from = at + 1;
  }
  return true;
}

}  // namespace

void TMenuApiItems::Fill(std::u16string_view AFilter, bool AFuzzy) {
  const std::u16string filter = TrimFilter(AFilter);
  const std::u16string lowerFilter = ToLowerCase(filter);
  FFiltered.clear();
  for (size_t i = 0; i < FItemLines.size(); ++i) {
    const bool passes = filter.empty() ||
                        (AFuzzy ? ContainsInOrder(FLowerLines[i], lowerFilter) : MatchAllWords(FItemLines[i], filter));
    if (passes) FFiltered.push_back(static_cast<int>(i));
  }
}

int MenuApiRowAfterKey(uint16_t AKey, int ARow, int ACount, int APageRows) {
  if (ACount <= 0) return -1;
  const int last = ACount - 1;
  const int page = std::max(1, APageRows);
  // Row -1 stands for no selection: Down then gives 0 and Up gives the last row. A row beyond a
  // shortened list counts as the last.
  ARow = std::clamp(ARow, -1, last);
  switch (AKey) {
    case mkDown:
      return ARow >= last ? 0 : ARow + 1;
    case mkUp:
      return ARow <= 0 ? last : ARow - 1;
    case mkHome:
      return 0;
    case mkEnd:
      return last;
    case mkPageDown:
      return std::min(last, ARow + page);
    case mkPageUp:
      return std::max(0, ARow - page);
    default:
      return ARow;
  }
}

int MenuApiRowHeight(int AItemHeight, bool AMultiline) {
  // 1.85 rows, in integers so that the truncation is exact: the name and,
  // half a row lower, the hint text.
  return AMultiline ? AItemHeight * 185 / 100 : AItemHeight;
}

std::optional<int> DlgMenu(int AId, const std::string& AText, int AFocused, const TMenuApiShow& AShow) {
  if (AId != 0 && AId != 1) return std::nullopt;
  const int result = AShow(AText, AId == 1, AFocused);
  if (result < 0) return std::nullopt;
  return result;
}

}  // namespace palimpa
