/*
 * Converts between 16-bit shortcuts, separate key and modifier values, and text such as
 * "Ctrl+Shift+Z". The text functions are built on two lookups: KeyCodeName turns a code into its
 * name, and KeyFromName turns a name into its code. Both read cKeyNames, so a name written out can
 * be read back, while cKeyAliases is consulted for reading alone. Nothing keeps state between
 * calls, and 0 or an empty string stands for "no key" throughout.
 */
#include "platform/base/keys.h"

#include <array>
#include <cctype>

namespace palimpa {

namespace {

struct TKeyName {
  uint16_t Key;
  const char* Name;
};

// Canonical names first; the parser also takes the aliases below.
constexpr TKeyName cKeyNames[] = {
    {VK_BACK, "Bksp"},       {VK_TAB, "Tab"},           {VK_RETURN, "Enter"},
    {VK_PAUSE, "Pause"},     {VK_CAPITAL, "CapsLock"},  {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},     {VK_PRIOR, "PgUp"},        {VK_NEXT, "PgDn"},
    {VK_END, "End"},         {VK_HOME, "Home"},         {VK_LEFT, "Left"},
    {VK_UP, "Up"},           {VK_RIGHT, "Right"},       {VK_DOWN, "Down"},
    {VK_SNAPSHOT, "PrtScr"}, {VK_INSERT, "Ins"},        {VK_DELETE, "Del"},
    {VK_HELP, "Help"},       {VK_APPS, "Menu"},         {VK_CLEAR, "Clear"},
    {VK_MULTIPLY, "Num *"},  {VK_ADD, "Num +"},         {VK_SEPARATOR, "Num Sep"},
    {VK_SUBTRACT, "Num -"},  {VK_DECIMAL, "Num ."},     {VK_DIVIDE, "Num /"},
    {VK_NUMLOCK, "NumLock"}, {VK_SCROLL, "ScrollLock"}, {VK_OEM_1, ";"},
    {VK_OEM_PLUS, "="},      {VK_OEM_COMMA, ","},       {VK_OEM_MINUS, "-"},
    {VK_OEM_PERIOD, "."},    {VK_OEM_2, "/"},           {VK_OEM_3, "`"},
    {VK_OEM_4, "["},         {VK_OEM_5, "\\"},          {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},         {VK_OEM_102, "<"},
};

// Several rows may share a key, since these spellings are accepted but never produced: "PageUp"
// reads as VK_PRIOR, which is written as "PgUp".
constexpr TKeyName cKeyAliases[] = {
    {VK_BACK, "Backspace"}, {VK_BACK, "BkSp"},     {VK_RETURN, "Return"},   {VK_ESCAPE, "Escape"},
    {VK_PRIOR, "PageUp"},   {VK_PRIOR, "Page Up"}, {VK_NEXT, "PageDown"},   {VK_NEXT, "Page Down"},
    {VK_NEXT, "PgDown"},    {VK_INSERT, "Insert"}, {VK_DELETE, "Delete"},   {VK_SNAPSHOT, "Print"},
    {VK_OEM_PLUS, "+"},     {VK_OEM_PLUS, "Plus"}, {VK_OEM_MINUS, "Minus"}, {VK_APPS, "Apps"},
};

bool EqualNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i]))) return false;
  return true;
}

bool StartsWithNoCase(std::string_view S, std::string_view Prefix) {
  return S.size() >= Prefix.size() && EqualNoCase(S.substr(0, Prefix.size()), Prefix);
}

// The unsigned casts matter where char is signed: UTF-8 bytes from 0x80 up would otherwise be
// negative and be cut off as blanks. Control characters count as blanks too.
std::string_view Trim(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.remove_suffix(1);
  return S;
}

// Tries single letters and digits, then F keys, keypad names, canonical names and aliases; 0 means
// no match. A form that fails its own branch falls through to the tables, which is how "NumLock"
// gets past the "Num" branch.
uint16_t KeyFromName(std::string_view AName) {
  if (AName.empty()) return 0;
  if (AName.size() == 1) {
    char C = AName[0];
    if (C >= 'a' && C <= 'z') return uint16_t(C - 'a' + 'A');
    if ((C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')) return uint16_t(C);
  }
  // F1..F24
  if ((AName[0] == 'F' || AName[0] == 'f') && AName.size() <= 3 && AName.size() >= 2) {
    int N = 0;
    bool Digits = true;
    for (char C : AName.substr(1)) {
      if (C < '0' || C > '9') Digits = false;
      // A non-digit spoils N, but Digits is then false and N is not used. For "F12", N goes 1, 12
      // and the result is 112 + 12 - 1 = 123.
      N = N * 10 + (C - '0');
    }
    if (Digits && N >= 1 && N <= 24) return uint16_t(VK_F1 + N - 1);
  }
  // Num 0..Num 9 (one blank or none after "Num")
  if (StartsWithNoCase(AName, "Num")) {
    std::string_view Rest = Trim(AName.substr(3));
    if (Rest.size() == 1 && Rest[0] >= '0' && Rest[0] <= '9') return uint16_t(VK_NUMPAD0 + (Rest[0] - '0'));
    // Both sides are compared without "Num" and blanks, so "Num+" finds "Num +".
    for (const TKeyName& K : cKeyNames)
      if (StartsWithNoCase(K.Name, "Num ") && EqualNoCase(Trim(std::string_view(K.Name).substr(3)), Rest)) return K.Key;
  }
  for (const TKeyName& K : cKeyNames)
    if (EqualNoCase(K.Name, AName)) return K.Key;
  for (const TKeyName& K : cKeyAliases)
    if (EqualNoCase(K.Name, AName)) return K.Key;
  return 0;
}

}  // namespace

// Keys above 0xFF are refused because their high bits could run into the modifier flags. Ctrl with
// Z (0x5A) gives 0x405A; mouse buttons and other states in AShift are dropped.
TShortCut ShortCut(uint16_t AKey, TShiftState AShift) {
  if (AKey == 0 || AKey > 0xFF) return 0;
  TShortCut R = AKey;
  if (AShift & ssShift) R |= scShift;
  if (AShift & ssCtrl) R |= scCtrl;
  if (AShift & ssAlt) R |= scAlt;
  if (AShift & ssMeta) R |= scMeta;
  return R;
}

void ShortCutToKey(TShortCut AShortCut, uint16_t& AKey, TShiftState& AShift) {
  AKey = AShortCut & 0xFF;
  AShift = 0;
  if (AShortCut & scShift) AShift |= ssShift;
  if (AShortCut & scCtrl) AShift |= ssCtrl;
  if (AShortCut & scAlt) AShift |= ssAlt;
  if (AShortCut & scMeta) AShift |= ssMeta;
}

std::string KeyCodeName(uint16_t AKey) {
  if ((AKey >= VK_0 && AKey <= VK_9) || (AKey >= VK_A && AKey <= VK_Z)) return std::string(1, char(AKey));
  if (AKey >= VK_F1 && AKey <= VK_F24) return "F" + std::to_string(AKey - VK_F1 + 1);
  if (AKey >= VK_NUMPAD0 && AKey <= VK_NUMPAD9) return "Num " + std::string(1, char('0' + AKey - VK_NUMPAD0));
  for (const TKeyName& K : cKeyNames)
    if (K.Key == AKey) return K.Name;
  return {};
}

// Modifiers without a named key give an empty text, not a dangling "Ctrl+".
std::string ShortCutToText(TShortCut AShortCut) {
  std::string Name = KeyCodeName(AShortCut & 0xFF);
  if (Name.empty()) return {};
  std::string R;
  if (AShortCut & scCtrl) R += "Ctrl+";
  if (AShortCut & scShift) R += "Shift+";
  if (AShortCut & scAlt) R += "Alt+";
  if (AShortCut & scMeta) R += "Meta+";
  return R + Name;
}

TShortCut TextToShortCut(std::string_view AText) {
  static constexpr std::array<std::pair<const char*, TShortCut>, 8> cModifiers = {{
      {"Ctrl+", scCtrl},
      {"Control+", scCtrl},
      {"Shift+", scShift},
      {"Alt+", scAlt},
      {"Meta+", scMeta},
      {"Win+", scMeta},
      {"Super+", scMeta},
      {"Cmd+", scMeta},
  }};
  std::string_view S = Trim(AText);
  TShortCut Mods = 0;
  // Each match restarts the scan, so modifiers may come in any order, and a repeated one changes
  // nothing. The loop ends because every match shortens S. "Ctrl++" leaves "+", an alias of
  // VK_OEM_PLUS, giving 0x40BB.
  for (bool Found = true; Found;) {
    Found = false;
    for (const auto& [Prefix, Flag] : cModifiers) {
      std::string_view P(Prefix);
      // A lone "+" after the modifiers is the key itself ("Ctrl++").
      if (S.size() > P.size() && StartsWithNoCase(S, P)) {
        Mods |= Flag;
        S.remove_prefix(P.size());
        S = Trim(S);
        Found = true;
        break;
      }
    }
  }
  uint16_t Key = KeyFromName(S);
  // An unknown key discards the modifiers already read, so the result never holds flags alone.
  if (Key == 0) return 0;
  return TShortCut(Key | Mods);
}

}  // namespace palimpa
