// Key sequences and the key map lookup.
#include "editor/keymap.h"

namespace palimpa {

// Counts non-zero slots instead of stopping at the first zero, so the result marks the slot after
// the last key only while the keys fill the array from the first slot. IsMatchingKey and
// AddToHistory index by it and rely on that.
int KeyArrayLength(const TKwKeyArray& AKeys) {
  int n = 0;
  for (auto k : AKeys)
    if (k != 0) ++n;
  return n;
}

void KeyArrayClear(TKwKeyArray& AKeys) { AKeys.fill(0); }

std::string KeyArrayToString(const TKwKeyArray& AKeys) {
  std::string s;
  for (auto k : AKeys) {
    if (k == 0) continue;
    if (!s.empty()) s += " * ";
    s += ShortCutToText(k);
  }
  return s;
}

namespace {

// Without the cast, a signed char would make UTF-8 bytes above 127 negative and they would be
// trimmed as blanks.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view S) {
  while (!S.empty() && IsTrimmed(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsTrimmed(S.back())) S.remove_suffix(1);
  return S;
}

// Whether a "*" ending the piece AText belongs to the key name ("Num *").
bool StarIsKeyPart(std::string_view APiece) {
  APiece = Trim(APiece);
  return APiece.size() >= 3 && (APiece.substr(APiece.size() - 3) == "Num" || APiece.substr(APiece.size() - 3) == "num");
}

}  // namespace

void StringToKeyArray(TKwKeyArray& AKeys, std::string_view AText) {
  KeyArrayClear(AKeys);
  int slot = 0;
  size_t start = 0;
  // An unreadable piece still uses up one of the three turns, though it takes no slot.
  for (int piece = 0; piece < 3 && start <= AText.size(); ++piece) {
    size_t pos = start;
    size_t star;
    // A star that belongs to a keypad key is stepped over and the search goes on behind it. In
    // "Num * * A" the star at 4 follows "Num", so the star at 6 ends the piece and the key text is
    // "Num *"; the next piece gives "A".
    for (;;) {
      star = AText.find('*', pos);
      if (star == std::string_view::npos || !StarIsKeyPart(AText.substr(start, star - start))) break;
      pos = star + 1;
    }
    const size_t end = star == std::string_view::npos ? AText.size() : star;
    const TShortCut key = TextToShortCut(Trim(AText.substr(start, end - start)));
    if (key != 0) AKeys[slot++] = key;
    if (star == std::string_view::npos) break;
    start = star + 1;
  }
}

bool KeyArraysEqual(const TKwKeyArray& A, const TKwKeyArray& B) {
  if (A[0] == 0 || B[0] == 0) return false;
  return A == B;
}

void TKwKeymap::Add(int ACmd, std::string_view AName, std::initializer_list<std::string_view> AKeys1,
                    std::initializer_list<std::string_view> AKeys2) {
  TKwKeymapItem item;
  item.Command = ACmd;
  item.Name = AName;
  auto fill = [](TKwKeyArray& AKeys, std::initializer_list<std::string_view> ATexts) {
    int i = 0;
    for (auto t : ATexts) {
      if (i == 3) break;
      AKeys[i++] = TextToShortCut(t);
    }
  };
  fill(item.Keys1, AKeys1);
  fill(item.Keys2, AKeys2);
  FItems.push_back(std::move(item));
}

void TKwKeymap::Delete(int N) {
  if (IsIndexValid(N)) FItems.erase(FItems.begin() + N);
}

int TKwKeymap::IndexOf(int ACmd) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[i].Command == ACmd) return i;
  return -1;
}

TShortCut TKwKeymap::GetShortcutFromCommand(int ACmd) const {
  const int n = IndexOf(ACmd);
  return n < 0 ? 0 : FItems[n].Keys1[0];
}

bool TKwKeymap::IsMatchingKey(const TKwKeyArray& AKeys, TShortCut AKey, bool AAllowOneKey) const {
  const int c = KeyArrayLength(AKeys);
  if (c == 0) return false;
  if (c == 1) return AAllowOneKey && AKeys[0] == AKey;
  if (AKeys[c - 1] != AKey) return false;
  const int held = KeyArrayLength(History);
  if (held < c - 1) return false;
  // Only the newest c - 1 keys are compared. With c = 2 and two keys held, History[1] must equal
  // AKeys[0], and the older key does not matter.
  for (int i = 0; i < c - 1; ++i)
    if (History[held - (c - 1) + i] != AKeys[i]) return false;
  return true;
}

int TKwKeymap::GetCommandFromShortcut(TShortCut AKey) {
  // The first pass matches only sequences of two or three keys, the second lets single keys in;
  // within a pass the earliest item wins.
  for (bool allowOne : {false, true})
    for (const auto& item : FItems)
      if (IsMatchingKey(item.Keys1, AKey, allowOne) || IsMatchingKey(item.Keys2, AKey, allowOne)) {
        ClearHistory();
        return item.Command;
      }
  if (AKey != 0) AddToHistory(AKey);
  return 0;
}

void TKwKeymap::AddToHistory(TShortCut AKey) {
  int n = KeyArrayLength(History);
  // A full history is dropped, not shifted, so a fourth key starts again in slot 0.
  if (n >= 3) {
    ClearHistory();
    n = 0;
  }
  History[n] = AKey;
}

TKwKeymap& EditorKeymap() {
  static TKwKeymap map;
  return map;
}

}  // namespace palimpa
