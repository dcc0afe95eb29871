// The texts the program shows in message boxes, the status bar, dialog
// buttons and a few menu items: global texts with English initial values,
// read at the moment they are shown, so a translation takes effect at once.
// Texts with "%s" and "%d" are filled by FormatMessage, never by printf: a
// translation is outside input, and one whose placeholders differ from the
// English text's is not used.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "app/settings/message_texts.inc"

namespace palimpa {

#define PALIMPA_DECLARE_TEXT(AName, AText) extern std::string AName;
PALIMPA_MESSAGE_TEXTS(PALIMPA_DECLARE_TEXT)
#undef PALIMPA_DECLARE_TEXT

inline constexpr int cMessageTextCount = 111;

// The variable of a text by its name (such as "txtUntitled"), null when
// there is none; and its English text.
std::string* FindMessageText(std::string_view AName);
const char* MessageTextEnglish(std::string_view AName);
// The kinds of the placeholders of a text in order ("ds" for "%d of %s");
// "%%" is none.
std::string MessagePlaceholders(std::string_view AText);
// Gives a text a translation; refused (false, the text unchanged) when the
// translation's placeholders are not those of the English text.
bool SetMessageText(std::string_view AName, const std::string& AValue);
// Every text back to English.
void ResetMessageTexts();
// The names in table order.
const std::string_view* MessageTextNames();

// One value for a placeholder: "%s" takes a text, "%d" a number.
struct TFormatArg {
  std::variant<std::string, int64_t> Value;
  TFormatArg(std::string_view AText) : Value(std::string(AText)) {}  // NOLINT: arguments read as values
  TFormatArg(const char* AText) : Value(std::string(AText)) {}       // NOLINT
  TFormatArg(const std::string& AText) : Value(AText) {}             // NOLINT
  TFormatArg(int64_t ANumber) : Value(ANumber) {}                    // NOLINT
  TFormatArg(int ANumber) : Value(int64_t(ANumber)) {}               // NOLINT
};

// Fills the "%s" and "%d" of a text in order ("%%" is a percent sign; any
// other "%" stays as it is). When the text is one of the message texts and
// its placeholders differ from its English text's, the English text is
// filled instead. Missing arguments leave their placeholders empty.
std::string FormatMessage(const std::string& AText, std::initializer_list<TFormatArg> AArgs);
// The same with the English text given.
std::string FormatMessageChecked(const std::string& AText, std::string_view AEnglish,
                                 std::initializer_list<TFormatArg> AArgs);

// "Untitled1", "Untitled2", ... (txtUntitled and a counter that only grows).
std::string GetUntitledCaption();

}  // namespace palimpa
