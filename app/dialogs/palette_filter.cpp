// The palette's filter over key-map items, and row moves for list keys.
#include "app/dialogs/palette_filter.h"

#include <algorithm>

#include "app/settings/string_helpers.h"
#include "platform/base/case_map.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Changes the bytes A to Z alone, so the bytes of longer UTF-8 characters pass through untouched.
// SetKeymap folds the key texts with it and Apply the typed text after the @, so a plain find
// compares them without regard to case.
std::string AsciiLower(std::string AText) {
  for (char& c : AText)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return AText;
}

// Every character of AFilter occurs in AText in the same order.
bool HasInOrder(std::u16string_view AText, std::u16string_view AFilter) {
  // Where the next search starts, one past the last match, so one character of the text cannot
  // serve two of the filter. In "open file" the filter "oe" finds o at 0, then e at 2; "oo" fails
  // because no o follows index 0.
  size_t from = 0;
  for (char16_t c : AFilter) {
    const size_t p = AText.find(c, from);
    if (p == std::u16string_view::npos) return false;
    from = p + 1;
  }
  return true;
}

}  // namespace

std::u16string PaletteFilterText(std::u16string_view AText) {
  size_t b = 0, e = AText.size();
  while (b < e && AText[b] < 33) ++b;
  while (e > b && AText[e - 1] < 33) --e;
  return std::u16string(AText.substr(b, e - b));
}

std::string PaletteHotkeyText(const TKwKeymapItem& AItem) {
  std::string r = KeyArrayToString(AItem.Keys1);
  if (KeyArrayLength(AItem.Keys2) > 0) r += " / " + KeyArrayToString(AItem.Keys2);
  return r;
}

void TPaletteFilter::SetKeymap(const TKwKeymap& AKeymap) {
  FEntries.clear();
  FItems.clear();
  FEntries.reserve(size_t(AKeymap.Count()));
  for (int i = 0; i < AKeymap.Count(); ++i) {
    const TKwKeymapItem* item = AKeymap.Items(i);
    TEntry e{item,
             Utf8ToUtf16(item->Name),
             {},
             AsciiLower(KeyArrayToString(item->Keys1)),
             AsciiLower(KeyArrayToString(item->Keys2))};
    e.NameLower = ToLowerCase(e.Name);
    FEntries.push_back(std::move(e));
  }
}

void TPaletteFilter::Apply(std::u16string_view AText, bool AFuzzy) {
  FItems.clear();
  const std::u16string filter = PaletteFilterText(AText);
  if (filter.empty()) {
    for (const TEntry& e : FEntries) FItems.push_back(e.Item);
    return;
  }
  if (filter[0] == u'@') {
    const std::string keys = AsciiLower(Utf16ToUtf8(std::u16string_view(filter).substr(1)));
    // A lone @ lists nothing; without this return the empty search text would be found in every
    // entry.
    if (keys.empty()) return;
    for (const TEntry& e : FEntries)
      if (e.Keys1Lower.find(keys) != std::string::npos || e.Keys2Lower.find(keys) != std::string::npos)
        FItems.push_back(e.Item);
    return;
  }
  if (AFuzzy) {
    const std::u16string lower = ToLowerCase(filter);
    for (const TEntry& e : FEntries)
      if (HasInOrder(e.NameLower, lower)) FItems.push_back(e.Item);
    return;
  }
  for (const TEntry& e : FEntries)
    if (MatchAllWords(e.Name, filter)) FItems.push_back(e.Item);
}

int ListRowAfterKey(uint16_t AKey, int ARow, int ACount, int APage, bool APageKeys) {
  // Must come before the clamp, which needs a range whose low end is not above its high end.
  if (ACount <= 0) return -1;
  const int last = ACount - 1;
  const int row = std::clamp(ARow, 0, last);
  switch (AKey) {
    case VK_DOWN:
      // Tests ARow and not the clamped row, so with nothing selected (-1) Down gives the first row
      // and Up the last.
      return ARow >= last || ARow < 0 ? 0 : row + 1;
    case VK_UP:
      return ARow <= 0 || ARow > last ? last : row - 1;
    case VK_HOME:
      return 0;
    case VK_END:
      return last;
    case VK_NEXT:
      // A page counts as one row at least, so the key still moves when APage is 0. From row 3 of
      // 10, a page of 4 goes to 7 and a page of 20 stops at 9.
      return APageKeys ? std::min(last, row + std::max(1, APage)) : -1;
    case VK_PRIOR:
      return APageKeys ? std::max(0, row - std::max(1, APage)) : -1;
    default:
      return -1;
  }
}

}  // namespace palimpa
