// Key map: command codes bound to up to two key sequences of up to three keys
// each, and the history of keys pressed so far so that chords can complete
// over several presses.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/keys.h"

namespace palimpa {

// Three key slots filled from the first; unused slots are 0.
using TKwKeyArray = std::array<TShortCut, 3>;

int KeyArrayLength(const TKwKeyArray& AKeys);
void KeyArrayClear(TKwKeyArray& AKeys);
// Key texts joined by " * "; empty for an empty sequence.
std::string KeyArrayToString(const TKwKeyArray& AKeys);
// Reads up to three keys separated by "*" (blanks around them ignored). The
// "*" of the keypad key "Num *" is part of that key. Unreadable pieces are
// dropped, so the keys read always fill the first slots.
void StringToKeyArray(TKwKeyArray& AKeys, std::string_view AText);
// False when either sequence is empty.
bool KeyArraysEqual(const TKwKeyArray& A, const TKwKeyArray& B);

struct TKwKeymapItem {
  int Command = 0;
  std::string Name;
  TKwKeyArray Keys1{};
  TKwKeyArray Keys2{};
};

class TKwKeymap {
 public:
  // Keys pressed since the last recognised command, oldest first.
  TKwKeyArray History{};

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsIndexValid(int N) const { return N >= 0 && N < Count(); }
  TKwKeymapItem* Items(int N) { return IsIndexValid(N) ? &FItems[N] : nullptr; }
  const TKwKeymapItem* Items(int N) const { return IsIndexValid(N) ? &FItems[N] : nullptr; }

  // Frees the items; the history stays.
  void Clear() { FItems.clear(); }
  // The first three key texts of each list are used.
  void Add(int ACmd, std::string_view AName, std::initializer_list<std::string_view> AKeys1,
           std::initializer_list<std::string_view> AKeys2 = {});
  void Delete(int N);
  int IndexOf(int ACmd) const;
  // First key of Keys1 of the first item with the command; 0 if none.
  TShortCut GetShortcutFromCommand(int ACmd) const;
  // The command completed by a pressed key, 0 when none (the key then goes to
  // the history). Chords completed by the history win over single keys.
  int GetCommandFromShortcut(TShortCut AKey);
  void ClearHistory() { KeyArrayClear(History); }
  void AddToHistory(TShortCut AKey);

 private:
  bool IsMatchingKey(const TKwKeyArray& AKeys, TShortCut AKey, bool AAllowOneKey) const;

  std::vector<TKwKeymapItem> FItems;
};

// The shared map that new editors use unless given another one; the default
// commands are filled in by the editor's command table.
TKwKeymap& EditorKeymap();

}  // namespace palimpa
