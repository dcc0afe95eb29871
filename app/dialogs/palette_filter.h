// What the command palette and the list chooser decide without a screen:
// which key-map items pass the palette's filter (in key-map order: rows are
// never ranked by match quality, so a command keeps its place as the user
// types), the hotkey text at the right of a row, and where the row
// selection goes for a navigation key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/keymap.h"
#include "platform/base/keys.h"

namespace palimpa {

// The edit's text without the characters below code 33 at either end.
std::u16string PaletteFilterText(std::u16string_view AText);

// Keys1 as text, then " / " and Keys2 as text when Keys2 is not empty.
std::string PaletteHotkeyText(const TKwKeymapItem& AItem);

// The palette's items with the texts the filter compares, made once when the
// palette fills from a key map: a keystroke then converts and allocates
// nothing per item, which keeps typing responsive over a few thousand
// entries (commands, lexers, plug-ins).
class TPaletteFilter {
 public:
  // Takes the key map's items as they are now; the items stay the key map's
  // (call again after the key map changed).
  void SetKeymap(const TKwKeymap& AKeymap);
  // The items that pass the filter text (as typed; trimmed here), in
  // key-map order. AFuzzy: every character of the filter in order, any
  // letter case; else every blank-separated word anywhere.
  void Apply(std::u16string_view AText, bool AFuzzy);
  const std::vector<const TKwKeymapItem*>& Items() const { return FItems; }
  int Count() const { return static_cast<int>(FItems.size()); }

 private:
  struct TEntry {
    const TKwKeymapItem* Item;
    std::u16string Name;       // UTF-16 of the item's name
    std::u16string NameLower;  // its simple lower case: same length, same indexes
    std::string Keys1Lower, Keys2Lower;
  };
  std::vector<TEntry> FEntries;
  std::vector<const TKwKeymapItem*> FItems;
};

// The row a navigation key selects in a list of ACount rows with ARow
// selected; Down and Up wrap around, Home and End go to the ends, Page Down
// and Page Up move by APage rows and stop at the ends (only when
// APageKeys). -1: the key is not one of them, or the list is empty.
int ListRowAfterKey(uint16_t AKey, int ARow, int ACount, int APage, bool APageKeys);

}  // namespace palimpa
