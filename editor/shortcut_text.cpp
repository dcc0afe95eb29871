// Names of keys and modifiers for the text form of shortcuts.
#include "editor/shortcut_text.h"

#include <array>
#include <cctype>

namespace palimpa {

namespace {

// Key code (virtual-key numbering) and its name.
struct TKeyName {
  // Kept as one byte, matching the low byte of a shortcut. KeyCode returns it as a non-negative
  // int, so -1 stays free to mean "no such key".
  uint8_t Code;
  const char* Name;
};

constexpr TKeyName kNamedKeys[] = {
    {8, "Bksp"},      {9, "Tab"},       {13, "Enter"},    {27, "Esc"},      {32, "Space"},   {33, "PgUp"},
    {34, "PgDn"},     {35, "End"},      {36, "Home"},     {37, "Left"},     {38, "Up"},      {39, "Right"},
    {40, "Down"},     {45, "Ins"},      {46, "Del"},      {96, "Num 0"},    {97, "Num 1"},   {98, "Num 2"},
    {99, "Num 3"},    {100, "Num 4"},   {101, "Num 5"},   {102, "Num 6"},   {103, "Num 7"},  {104, "Num 8"},
    {105, "Num 9"},   {106, "Num *"},   {107, "Num +"},   {109, "Num -"},   {110, "Num ."},  {111, "Num /"},
    {186, ";"},       {187, "="},       {188, ","},       {189, "-"},       {190, "."},      {191, "/"},
    {192, "`"},       {219, "["},       {220, "\\"},      {221, "]"},       {222, "'"},
};

// Table order is output order: scCtrl | scShift | 'K' is 0x604B and is written "Ctrl+Shift+K".
// Reading accepts the prefixes in any order.
constexpr std::array<std::pair<TShortCut, const char*>, 4> kModifiers = {{
    {scCtrl, "Ctrl+"}, {scShift, "Shift+"}, {scAlt, "Alt+"}, {scMeta, "Meta+"}}};

std::string KeyName(uint8_t ACode) {
  if ((ACode >= '0' && ACode <= '9') || (ACode >= 'A' && ACode <= 'Z')) return std::string(1, char(ACode));
  // Code 112 is F1 (112 - 111) and 135 is F24.
  if (ACode >= 112 && ACode <= 135) return "F" + std::to_string(ACode - 111);
  for (const auto& k : kNamedKeys)
    if (k.Code == ACode) return k.Name;
  return {};
}

bool EqualNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i]))) return false;
  return true;
}

// Inverse of KeyName, ignoring case; -1 when the name is unknown or empty.
int KeyCode(std::string_view AName) {
  if (AName.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(AName[0])));
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
  }
  // A name that starts with F but is no function key falls through to the table.
  if (AName.size() >= 2 && (AName[0] == 'F' || AName[0] == 'f')) {
    int n = 0;
    bool digits = true;
    for (char c : AName.substr(1)) {
      if (c < '0' || c > '9') digits = false;
      else n = n * 10 + (c - '0');
    }
    // "F5" gives 111 + 5 = 116; "F25" is out of range and ends as -1.
    if (digits && n >= 1 && n <= 24) return 111 + n;
  }
  for (const auto& k : kNamedKeys)
    if (EqualNoCase(AName, k.Name)) return k.Code;
  return -1;
}

}  // namespace

std::string ShortCutToText(TShortCut AKey) {
  const std::string name = KeyName(static_cast<uint8_t>(AKey & 0xFF));
  // Checked before the modifiers are written, so that a code without a name does not leave a bare
  // "Ctrl+".
  if (name.empty()) return {};
  std::string s;
  for (const auto& [flag, text] : kModifiers)
    if (AKey & flag) s += text;
  return s + name;
}

TShortCut TextToShortCut(std::string_view AText) {
  TShortCut mods = 0;
  // Each pass over the table strips the prefixes it meets in table order; another pass runs while
  // something was found. "Alt+Ctrl+K" loses "Alt+" in the first pass and "Ctrl+" in the second,
  // giving 0xC04B.
  for (;;) {
    bool found = false;
    for (const auto& [flag, text] : kModifiers) {
      const std::string_view t(text);
      // A lone "+" or "-" after the modifiers is the key itself.
      if (AText.size() > t.size() && EqualNoCase(AText.substr(0, t.size()), t)) {
        mods |= flag;
        AText.remove_prefix(t.size());
        found = true;
      }
    }
    if (!found) break;
  }
  // What is left must be a key name. "Ctrl+" alone is not stripped, matches no key and gives 0.
  const int code = KeyCode(AText);
  return code < 0 ? 0 : static_cast<TShortCut>(mods | code);
}

}  // namespace palimpa
