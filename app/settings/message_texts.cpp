// The message texts, their table by name and the checked formatter.
#include "app/settings/message_texts.h"

#include <array>
#include <vector>

namespace palimpa {

// Expands one macro list of texts three ways: into the global variables, into a table that ties
// each name to its English text and its variable, and into a plain array of names. Lookups,
// translation and reset go through the table. A variable can be changed directly as well as
// through SetMessageText, so FormatMessage compares the placeholders again and falls back to
// English when they differ.
#define PALIMPA_DEFINE_TEXT(AName, AText) std::string AName = AText;
PALIMPA_MESSAGE_TEXTS(PALIMPA_DEFINE_TEXT)
#undef PALIMPA_DEFINE_TEXT

namespace {

struct TTextEntry {
  std::string_view Name;
  const char* English;
  std::string* Variable;
};

#define PALIMPA_TEXT_ENTRY(AName, AText) TTextEntry{#AName, AText, &AName},
// The array size must equal the length of the list: a longer list does not compile, and a shorter
// one leaves entries with a null Variable, which ResetMessageTexts would write through.
const std::array<TTextEntry, cMessageTextCount> cTexts = {PALIMPA_MESSAGE_TEXTS(PALIMPA_TEXT_ENTRY)};
#undef PALIMPA_TEXT_ENTRY

#define PALIMPA_TEXT_NAME(AName, AText) std::string_view(#AName),
const std::array<std::string_view, cMessageTextCount> cNames = {PALIMPA_MESSAGE_TEXTS(PALIMPA_TEXT_NAME)};
#undef PALIMPA_TEXT_NAME

int UntitledCounter = 0;

const TTextEntry* EntryOf(std::string_view AName) {
  for (const TTextEntry& e : cTexts)
    if (e.Name == AName) return &e;
  return nullptr;
}

std::string Fill(std::string_view AText, std::initializer_list<TFormatArg> AArgs) {
  std::string r;
  auto arg = AArgs.begin();
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    const char k = i + 1 < AText.size() ? AText[i + 1] : '\0';
    if (c != '%' || (k != 's' && k != 'd' && k != '%')) {
      r += c;
      continue;
    }
    // Steps over the second character too, so "%%d" gives "%d" and uses up no argument.
    ++i;
    if (k == '%') {
      r += '%';
      continue;
    }
    if (arg == AArgs.end()) continue;
    if (auto s = std::get_if<std::string>(&arg->Value))
      r += *s;
    else
      r += std::to_string(std::get<int64_t>(arg->Value));
    ++arg;
  }
  return r;
}

}  // namespace

// Must step over the same pairs as Fill, or the check and the filling would disagree: "%%d %s"
// gives "s".
std::string MessagePlaceholders(std::string_view AText) {
  std::string r;
  for (size_t i = 0; i + 1 < AText.size(); ++i) {
    if (AText[i] != '%') continue;
    const char k = AText[i + 1];
    if (k == 's' || k == 'd') r += k;
    if (k == 's' || k == 'd' || k == '%') ++i;
  }
  return r;
}

std::string* FindMessageText(std::string_view AName) {
  const TTextEntry* e = EntryOf(AName);
  return e ? e->Variable : nullptr;
}

const char* MessageTextEnglish(std::string_view AName) {
  const TTextEntry* e = EntryOf(AName);
  return e ? e->English : nullptr;
}

bool SetMessageText(std::string_view AName, const std::string& AValue) {
  const TTextEntry* e = EntryOf(AName);
  // Order counts: "%s of %d" gives "sd", which does not match the "ds" of "%d of %s".
  if (!e || MessagePlaceholders(AValue) != MessagePlaceholders(e->English)) return false;
  *e->Variable = AValue;
  return true;
}

void ResetMessageTexts() {
  for (const TTextEntry& e : cTexts) *e.Variable = e.English;
}

const std::string_view* MessageTextNames() { return cNames.data(); }

std::string FormatMessageChecked(const std::string& AText, std::string_view AEnglish,
                                 std::initializer_list<TFormatArg> AArgs) {
  if (MessagePlaceholders(AText) != MessagePlaceholders(AEnglish)) return Fill(AEnglish, AArgs);
  return Fill(AText, AArgs);
}

std::string FormatMessage(const std::string& AText, std::initializer_list<TFormatArg> AArgs) {
  for (const TTextEntry& e : cTexts)
    if (e.Variable == &AText) return FormatMessageChecked(AText, e.English, AArgs);
  return Fill(AText, AArgs);
}

std::string GetUntitledCaption() { return txtUntitled + std::to_string(++UntitledCounter); }

}  // namespace palimpa
