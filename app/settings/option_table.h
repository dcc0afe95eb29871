// One descriptor per option key: which record and field it sets, its kind,
// the range a read value is clamped to and a line of documentation. The
// options reader, default.json and the plug-in interface's access by key
// all work from this table, so none of them can drift from the records.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/settings/option_records.h"

namespace palimpa {

class TJsonConfig;

enum class TOptionKind : uint8_t { Text, Integer, Boolean, Real };

struct TOptionInfo {
  using TField =
      std::variant<std::string TEditorOps::*, std::u16string TEditorOps::*, int TEditorOps::*, bool TEditorOps::*,
                   std::string TUiOps::*, int TUiOps::*, bool TUiOps::*, double TUiOps::*>;

  const char* Key;
  TField Field;
  // The read range (integer options); the full range when there is none.
  int Min = INT_MIN;
  int Max = INT_MAX;
  const char* Description = "";

  bool IsEditorOption() const { return Field.index() < 4; }
  TOptionKind Kind() const;
};

// Every keyed option: TEditorOps in record order, then TUiOps in record order.
const std::vector<TOptionInfo>& OptionTable();
// The descriptor of a key (exact spelling), null when there is none.
const TOptionInfo* FindOption(std::string_view AKey);

// The option's value as its JSON text form (a text quoted and escaped, a
// number, true or false).
std::string OptionValueJson(const TOptionInfo& AInfo, const TEditorOps& AEditor, const TUiOps& AUi);
// The value as plain text (texts unquoted), for the plug-in interface.
std::string OptionValueText(const TOptionInfo& AInfo, const TEditorOps& AEditor, const TUiOps& AUi);

// Reads the option's key from the configuration into the record it belongs
// to: an absent key keeps the value; a value that does not convert keeps it
// and returns false; the read range is applied to what is stored.
bool ReadOption(const TOptionInfo& AInfo, const TJsonConfig& AConfig, TEditorOps& AEditor, TUiOps& AUi);
// Sets the option from a text (the plug-in interface); false when the text
// does not convert, leaving the value as it was.
bool SetOptionFromText(const TOptionInfo& AInfo, std::string_view AText, TEditorOps& AEditor, TUiOps& AUi);

// The documented defaults file: every option with its default and its
// description as a comment, in table order.
std::string DefaultOptionsJson();

}  // namespace palimpa
